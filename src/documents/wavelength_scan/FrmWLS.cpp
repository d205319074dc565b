#include "documents/wavelength_scan/FrmWLS.h"

#include "app/FormFont.h"
#include "app/NumberText.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"

#include <QDockWidget>

namespace halvex {
namespace {

// Widths of the eight list columns in twips, and their header texts.
constexpr std::array<int, 8> kColumnWidths = {900, 900, 1100, 1100, 1100, 1500, 1400, 700};
constexpr std::array<int, 8> kColumnHeaders = {706, 702, 703, 705, 708, 710, 711, 707};
constexpr int kPaneWidth = 300;
constexpr int kPaneHeight = 120;

} // namespace

FrmWLS::FrmWLS(FrmMain &main, QWidget *parent) : QMainWindow(parent), m_main(main)
{
    m_view = new CurveView(this);
    setCentralWidget(m_view);
    connect(m_view, &CurveView::zoomRectangle, this, &FrmWLS::ApplyZoomRectangle);
    connect(m_view, &CurveView::contextMenuRequested, this, &FrmWLS::ShowPopupMenu);
    connect(m_view, &CurveView::doubleClicked, this, &FrmWLS::DockDataTable);
    Form_Load();
}

FrmWLS::~FrmWLS() = default;

void FrmWLS::Form_Load()
{
    ApplyFormFont(this, m_main.uiFont());
    setWindowTitle(ResString(106));
    LoadSettings();
    KeepShownScaleAsConfigured();
    DataTableEnable = true;
    AttachDataTable();
    SetIntervalStep();
    DisplayRecordTable();
    RedrawCurveView();
}

void FrmWLS::LoadSettings()
{
    WlsSettings s;
    LoadWlsSettings(m_main.settings(), s);
    StartWL = s.StartWL;
    EndWL = s.EndWL;
    IntervalWL = s.IntervalWL;
    DisplayMode = s.DisplayMode;
    AbsBottom = s.AbsBottom;
    AbsTop = s.AbsTop;
    TransBottom = s.TransBottom;
    TransTop = s.TransTop;
    EnergyBottom = s.EnergyBottom;
    EnergyTop = s.EnergyTop;
    Energy_Amp = s.Energy_Amp;
    Energy_Filter = s.Energy_Filter;
    Energy_Lamp = s.Energy_Lamp;
    WLS_Speed = s.WLS_Speed;
    m_peakHeight = s.PeakHeight;
    ScaleColor = s.ScaleColor;
    CurveColor = s.CurveColor;
    MarkColor = s.MarkColor;
    PeakColor = s.PeakColor;
    ValleyColor = s.ValleyColor;
    PeakEnable = s.PeakEnable;
    ValleyEnable = s.ValleyEnable;
    PeakDetailEnable = s.PeakDetailEnable;
    ValleyDetailEnable = s.ValleyDetailEnable;
    GridEnable = s.GridEnable;
    SmoothEnable = s.SmoothEnable;
}

// Creates the docked pane with its two lists (records, peaks) of eight columns each.
void FrmWLS::AttachDataTable()
{
    m_dock = new QDockWidget(ResString(923), this);
    m_dock->setObjectName(QStringLiteral("DataTablePane"));
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dataTable = new FrmDataTabel(m_dock);
    m_dock->setWidget(m_dataTable);
    m_dataTable->SetTabNo(2);
    for (int g = 0; g < 2; ++g) {
        DataGrid &grid = m_dataTable->grid(g);
        grid.setCols(8);
        for (int c = 0; c < 8; ++c) {
            grid.setHeader(c, ResString(kColumnHeaders[size_t(c)]));
            grid.setColWidth(c, kColumnWidths[size_t(c)]);
        }
        grid.setRows(2);
    }
    m_dataTable->setTabCaption(1, ResString(924));
    m_dataTable->setTabCaption(2, ResString(925));
    m_dataTable->selectTab(1);
    addDockWidget(Qt::RightDockWidgetArea, m_dock);
    resizeDocks({m_dock}, {kPaneWidth}, Qt::Horizontal);
    resizeDocks({m_dock}, {kPaneHeight}, Qt::Vertical);
}

// Docks the pane again at the right edge and shows it.
void FrmWLS::DockDataTable()
{
    m_dock->setFloating(false);
    addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->show();
    resizeDocks({m_dock}, {kPaneWidth}, Qt::Horizontal);
}

// The shown scale becomes the configured one (and the range the maximum search may use).
void FrmWLS::KeepShownScaleAsConfigured()
{
    WLS_AbsTop = AbsTop;
    WLS_AbsBottom = AbsBottom;
    WLS_TransTop = TransTop;
    WLS_TransBottom = TransBottom;
    WLS_EnergyTop = EnergyTop;
    WLS_EnergyBottom = EnergyBottom;
    WLS_StartWavelength = StartWL;
    WLS_EndWavelength = EndWL;
    MaxStartWavelength = StartWL;
    MaxEndWavelength = EndWL;
}

void FrmWLS::ShowConfiguredScale()
{
    AbsTop = WLS_AbsTop;
    AbsBottom = WLS_AbsBottom;
    TransTop = WLS_TransTop;
    TransBottom = WLS_TransBottom;
    EnergyTop = WLS_EnergyTop;
    EnergyBottom = WLS_EnergyBottom;
    StartWL = WLS_StartWavelength;
    EndWL = WLS_EndWavelength;
}

// Shows the settings dialog modally, then applies the configured settings whatever it did: the
// view returns to the configured scale, disabled lists are emptied, the pane follows its
// switch, and arrays, list and picture are rebuilt.
void FrmWLS::ShowConfigWindow()
{
    FrmWLSConfig dialog(m_main, this);
    m_view->hideCursor();
    dialog.exec();
    ShowConfiguredScale();
    if (!PeakEnable)
        m_peakIndex.clear();
    if (!ValleyEnable)
        m_valleyIndex.clear();
    if (DataTableEnable)
        DockDataTable();
    else
        m_dock->hide();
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

void FrmWLS::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

// Record list: one row per point in storage order, or one empty row. Rows are made from the
// arrays when shown, in the display formats of this fill.
void FrmWLS::DisplayRecordTable()
{
    DataGrid &grid = m_dataTable->grid(0);
    if (m_recordNo == 0) {
        grid.setRows(2);
        for (int c = 0; c < 8; ++c)
            grid.setText(1, c, QString());
        return;
    }
    const QString absFormat = m_main.AbsStrFormat, transFormat = m_main.TransStrFormat;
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
