#include "documents/wavelength_scan/FrmWLS.h"

#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/CommandItem.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/TextExport.h"
#include "documents/common/WlsScale.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsSettings.h"

#include <QCloseEvent>

namespace halvex {
namespace {

// The record and peak lists: eight columns, their header texts and widths in twips.
DataPaneLayout PaneLayout()
{
    return {923, {924, 925}, {706, 702, 703, 705, 708, 710, 711, 707}, {900, 900, 1100, 1100, 1100, 1500, 1400, 700}};
}

CurveXAxis WavelengthAxis()
{
    return {&WavelengthLadder, true, QStringLiteral("0.0"), 701, 0.5, &ExportFormats::x};
}

// The pop-up menu of the curve picture: command numbers, and whether a separator precedes.
const std::vector<CommandItem> &PopupEntries()
{
    static const std::vector<CommandItem> entries = {
        {304}, {305}, {315, true}, {314}, {316, true}, {317, true}, {402, true}, {403},
        {405, true}, {121, true}, {104}, {105}, {106}, {107}, {108},
    };
    return entries;
}

} // namespace

FrmWLS::FrmWLS(DocumentHost &main, QWidget *parent)
    : ScanDocumentWindow(main, {106, WavelengthAxis(), SpectrumDisplayModes(), 0, WlsSettingKeys::Marks, PopupEntries()},
                         parent)
{
    Form_Load();
}

FrmWLS::~FrmWLS() = default;

void FrmWLS::Form_Load()
{
    LoadSettings();
    KeepShownScaleAsConfigured();
    DataTableEnable = true;
    m_curve.attachDataPane(PaneLayout());
    SetIntervalStep();
    DisplayRecordTable();
    RedrawCurveView();
}

void FrmWLS::LoadSettings()
{
    WlsSettings s;
    LoadWlsSettings(m_main.settings(), s);
    m_curve.displayed = WlsScaleOf(s);
    IntervalWL = s.IntervalWL;
    m_curve.displayMode = s.DisplayMode;
    Energy_Amp = s.Energy_Amp;
    Energy_Filter = s.Energy_Filter;
    Energy_Lamp = s.Energy_Lamp;
    WLS_Speed = s.WLS_Speed;
    marks = s.marks;
    SmoothEnable = s.SmoothEnable;
}

// The shown scale becomes the configured one (and the range the maximum search may use).
void FrmWLS::KeepShownScaleAsConfigured()
{
    m_curve.keepDisplayedAsConfigured();
    MaxStartWavelength = m_curve.displayed.xStart;
    MaxEndWavelength = m_curve.displayed.xEnd;
}

// Shows the settings dialog modally, then applies the configured settings whatever it did: the
// view returns to the configured scale, disabled lists are emptied, the pane follows its
// switch, and arrays, list and picture are rebuilt.
void FrmWLS::ShowConfigWindow()
{
    FrmWLSConfig dialog(m_main, this);
    m_curve.view().hideCursor();
    dialog.exec();
    m_curve.showConfigured();
    applyMarkSwitches();
    SetIntervalStep();
    CalcTransAbsData();
    DisplayRecordTable();
    RedrawCurveView();
}

void FrmWLS::SetIntervalStep()
{
    static constexpr std::array<int32_t, 6> kSteps = {100, 200, 500, 1000, 2000, 5000};
    m_intervalStep = IntervalWL >= 0 && IntervalWL < 6 ? kSteps[size_t(IntervalWL)] : 1000;
}

void FrmWLS::closeEvent(QCloseEvent *event)
{
    if (isBusy()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Record list: one row per point in storage order, or one empty row. Rows are made from the
// arrays when shown, in the display formats of this fill.
void FrmWLS::DisplayRecordTable()
{
    DataGrid &grid = m_curve.dataTable().grid(0);
    if (m_recordNo == 0) {
        grid.setRows(2);
        for (int c = 0; c < 8; ++c)
            grid.setText(1, c, QString());
        return;
    }
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    grid.setRowSource(m_recordNo, [this, absFormat, transFormat](int i, int col) {
        const size_t k = size_t(i);
        if (i >= m_recordNo || k >= m_wavelength.size() || k >= m_abs.size() || k >= m_trans.size())
            return QString();
        switch (col) {
        case 0: return FormatWhole(i + 1);
        case 1: return FormatPattern(m_wavelength[k], QStringLiteral("0.0"));
        case 2: return FormatPattern(m_abs[k], absFormat);
        case 3: return FormatPattern(m_trans[k], transFormat);
        case 4: return FormatWhole(m_sampleEnergy[k]);
        case 5: return FormatWhole(m_refEnergy[k]);
        case 6: return FormatWhole(m_darkEnergy[k]);
        case 7: return FormatWhole(m_gain[k]);
        default: return QString();
        }
    });
}

} // namespace halvex
