#include "documents/time_scan/FrmTS.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/ClosingQuestions.h"
#include "documents/common/CommandItem.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/time_scan/FrmTSConfig.h"
#include "documents/time_scan/TsAxes.h"
#include "documents/time_scan/TsPlan.h"
#include "documents/time_scan/TsSettings.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"

#include <QCloseEvent>

#include <utility>

namespace halvex {
namespace {

// Blank of a window made while no instrument is connected: gain 1, dark 100, reference 30000.
constexpr Blank kPlaceholderBlank{30000, 100, 1};

// The record and peak lists: eight columns, their header texts and widths in twips.
DataPaneLayout PaneLayout()
{
    return {973, {974, 975}, {706, 714, 703, 705, 708, 710, 711, 707}, {900, 900, 1100, 1100, 1100, 1500, 1400, 700}};
}

CurveXAxis TimeAxis()
{
    CurveXAxis axis{&TimeLadder, true, QStringLiteral("0"), 714, 1, nullptr, &TsSecondReadout};
    axis.zoomRules = &TsRubberBandRules;
    return axis;
}

// The pop-up menu of the curve picture: command numbers, and whether a separator precedes.
const std::vector<CommandItem> &PopupEntries()
{
    static const std::vector<CommandItem> entries = {
        {304}, {305}, {315, true}, {316, true}, {317, true}, {402, true}, {403},
        {121, true}, {104}, {105}, {106}, {107}, {108},
    };
    return entries;
}

} // namespace

// Displays other than absorbance and %T draw as %T.
FrmTS::FrmTS(DocumentHost &main, QWidget *parent)
    : ScanDocumentWindow(main, {105, TimeAxis(), TsDisplayModes(), 2, TsSettingKeys::Marks, PopupEntries()}, parent)
{
    m_pointTimer.setSingleShot(true);
    m_pointTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pointTimer, &QTimer::timeout, this, &FrmTS::MeasureDuePoint);
    Form_Load();
}

FrmTS::~FrmTS() = default;

void FrmTS::Form_Load()
{
    LoadSettings();
    m_curve.keepDisplayedAsConfigured();
    DocumentBlank = m_main.connected() ? m_main.instrumentState().FrmMainBlank : kPlaceholderBlank;
    m_curve.attachDataPane(PaneLayout());
    SetIntervalStep();
    RedrawCurveView();
}

// The keys are read into the displayed scale, which the load then takes as the configured one.
void FrmTS::LoadSettings()
{
    TsSettings s;
    LoadTsSettings(m_main.settings(), s);
    WorkWL = s.WorkWL;
    CurveScale &shown = m_curve.displayed;
    shown.xStart = s.StartSecond;
    shown.xEnd = s.EndSecond;
    shown.absBottom = s.AbsBottom;
    shown.absTop = s.AbsTop;
    shown.transBottom = s.TransBottom;
    shown.transTop = s.TransTop;
    IntervalSecond = s.IntervalSecond;
    m_curve.displayMode = s.DisplayMode;
    marks = s.marks;
    PrintCurvePicture = s.PrintCurvePicture;
    PrintPeakValleyData = s.PrintPeakValleyData;
    PrintAllData = s.PrintAllData;
}

void FrmTS::ShowConfiguredScale()
{
    m_curve.showConfigured();
    CurveScale &shown = m_curve.displayed;
    shown.xStart = double(RoundHalfEven(shown.xStart));
    shown.xEnd = double(RoundHalfEven(shown.xEnd));
}

void FrmTS::SetIntervalStep()
{
    m_intervalMs = IntervalMsOf(IntervalSecond);
}

// Shows the settings dialog modally, then applies the configured settings whatever it did. A
// running test's plan (wavelength, times, interval) is not the dialog's to change.
void FrmTS::ShowConfigWindow()
{
    FrmTSConfig dialog(m_main, *this);
    m_curve.view().hideCursor();
    dialog.exec();
    ShowConfiguredScale();
    SetIntervalStep();
    applyMarkSwitches();
    RedrawCurveView();
}

TsPointsPlan FrmTS::PointsPlan() const
{
    return m_recordNo > 0 ? m_pointsPlan : SettingsPlan();
}

TsPointsPlan FrmTS::SettingsPlan() const
{
    return {WorkWL, IntervalSecond, m_curve.configured.xStart, m_curve.configured.xEnd};
}

double FrmTS::AbsOf(int i) const
{
    return CalcAbs(m_testEnergy[size_t(i)], DocumentBlank.referenceEnergy, DocumentBlank.darkEnergy);
}

double FrmTS::TransOf(int i) const
{
    return CalcTrans(m_testEnergy[size_t(i)], DocumentBlank.referenceEnergy, DocumentBlank.darkEnergy);
}

// A window inside an export, or whose stopped test is still ending, stays open. A running test
// is stopped on Yes, and the window stays open until the test has ended. Changed points are
// offered for saving; a save that is cancelled or fails keeps the window open.
void FrmTS::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (waitsBeforeClosing())
        return;
    bool stay = false;
    if (m_testRunning) {
        if (!AskToStopTest())
            return;
        StopRunningTest();
        stay = true;
    }
    if (askToSave() && !stay)
        event->accept();
}

bool FrmTS::askToSave()
{
    return SaveQuestionLetsClose(m_main.commonDialog(), this, m_dataModified, [this] { return SaveDocument(false); });
}

// A Yes to stopping the running test is carried out at once, as Stop Test does: whatever is
// answered after it, the test ends and keeps its points.
bool FrmTS::askToQuit()
{
    m_quitSavePath.clear();
    if (waitsBeforeClosing())
        return false;
    if (!m_testRunning)
        return askToSave();
    if (!AskToStopTest())
        return false;
    StopRunningTest();
    if (m_dataModified || m_recordNo > 0) {
        switch (AskToSaveChanges(m_main.commonDialog(), this)) {
        case SaveAnswer::KeepOpen: return false;
        case SaveAnswer::Discard: break;
        case SaveAnswer::Save:
            m_quitSavePath = ChooseDocumentPath(false);
            if (m_quitSavePath.isEmpty())
                return false;
            break;
        }
    }
    return true;
}

// The points are written once the stopped test's measuring has ended.
DocumentWindow::QuitStep FrmTS::carryOutQuit()
{
    if (m_measuring)
        return QuitStep::Waiting;
    const QString path = std::exchange(m_quitSavePath, QString());
    return path.isEmpty() || WriteDocumentFile(path) ? QuitStep::Done : QuitStep::Refused;
}

} // namespace halvex
