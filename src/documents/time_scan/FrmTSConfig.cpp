/*
 * Settings dialog of the time-scan document. Form_Load copies the document's plan, configured
 * scale, marks and flags into the working copy m_w, which the check boxes and mode buttons keep
 * current. OKCmd_Click reads the boxes into a copy of m_w and refuses a time range or scale that
 * does not rise. Only after those checks does it write the document (WriteDocument) and then the
 * settings section (WriteSection), both from m_w. While the document's test runs, the plan boxes
 * are disabled and their loaded values pass through OK unchanged.
 */
#include "documents/time_scan/FrmTSConfig.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsAxes.h"
#include "documents/time_scan/TsConfigRules.h"
#include "documents/time_scan/TsPlan.h"
#include "documents/time_scan/TsSettings.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace halvex {
namespace {

// Object names of the four check boxes; kCheckCaptions holds their caption strings at the same
// indices, and m_checks and m_w.flags follow the same order.
constexpr std::array<const char *, 4> kCheckNames = {"CheckDataTable", "CheckPrintPicture", "CheckPrintPeakData",
                                                     "CheckPrintAllData"};
constexpr std::array<int, 4> kCheckCaptions = {1205, 1305, 1306, 1307};
// Indices of the boxes in kCheckNames.
constexpr size_t kDataTable = 0, kPrintPicture = 1, kPrintPeakData = 2, kPrintAllData = 3;
// The interval list's index selected before the document's interval is applied in Form_Load.
constexpr int kDefaultInterval = 3; // " 1 Second"

// Wavelengths are shown with one decimal, seconds with none.
const QString kWavelengthFormat = QStringLiteral("0.0");
const QString kSecondsFormat = QStringLiteral("0");

} // namespace

FrmTSConfig::FrmTSConfig(DocumentHost &main, FrmTS &doc)
    : CurveSettingsDialog(main, 1007)
    , m_doc(doc)
{
    // The controls must exist before Form_Load fills them.
    BuildControls();
    setFixedSize(560, 310);
    Form_Load();
}

// Wavelength, time, mode and scale frames.
void FrmTSConfig::BuildControls()
{
    auto *wl = Tight(new QGridLayout(DialogFrame(this, "WLFrame", 998, {8, 8, 177, 53})));
    m_wl = Named(new QLineEdit, "WLText");
    wl->addWidget(Named(new QLabel(ResString(999)), "WavelengthLabel"), 0, 0);
    wl->addWidget(m_wl, 0, 1);
    wl->addWidget(Named(new QLabel(QStringLiteral("nm")), "Label7"), 0, 2);
    // editingFinished fires on Return or when the box loses focus, so each check runs as the user
    // leaves a box.
    connect(m_wl, &QLineEdit::editingFinished, this, &FrmTSConfig::WLText_LostFocus);

    auto *time = Tight(new QGridLayout(DialogFrame(this, "TimeFrame", 993, {8, 68, 177, 105})));
    m_startTime = Named(new QLineEdit, "StartTimeText");
    m_endTime = Named(new QLineEdit, "EndTimeText");
    QStringList entries;
    // One entry per interval index, so the combo's current index is the IntervalSecond value
    // itself.
    for (int i = 0; i < kIntervalCount; ++i)
        entries << IntervalEntryText(i);
    m_interval = NamedList("InternalTimeCombo", entries);
    time->addWidget(Named(new QLabel(ResString(994)), "StartTimeLabel"), 0, 0);
    time->addWidget(m_startTime, 0, 1);
    time->addWidget(Named(new QLabel(QStringLiteral("s")), "Label8"), 0, 2);
    time->addWidget(Named(new QLabel(ResString(995)), "EndTimeLabel"), 1, 0);
    time->addWidget(m_endTime, 1, 1);
    time->addWidget(Named(new QLabel(QStringLiteral("s")), "Label9"), 1, 2);
    time->addWidget(Named(new QLabel(ResString(996)), "InternalTimeLabel"), 2, 0);
    time->addWidget(m_interval, 2, 1, 1, 2);
    connect(m_startTime, &QLineEdit::editingFinished, this, &FrmTSConfig::StartTimeText_LostFocus);
    connect(m_endTime, &QLineEdit::editingFinished, this, &FrmTSConfig::EndTimeText_LostFocus);

    auto *mode = Tight(new QVBoxLayout(DialogFrame(this, "ModeFrame", 997, {192, 8, 177, 60})));
    const std::array<const char *, 2> modeNames = {"AbsOption", "TransOption"};
    const std::array<int, 2> modeCaptions = {703, 705};
    auto *modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_modes[size_t(i)] = Named(new QRadioButton(ResString(modeCaptions[size_t(i)])), modeNames[size_t(i)]);
        modeGroup->addButton(m_modes[size_t(i)]);
        mode->addWidget(m_modes[size_t(i)]);
        // Modes are 1-based: AbsOption passes 1, TransOption 2. The button group keeps the two
        // exclusive.
        connect(m_modes[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionMode_Click(i + 1); });
    }

    auto *scale = Tight(new QGridLayout(DialogFrame(this, "ScaleFrame", 990, {192, 75, 177, 81})));
    m_scale = {Named(new QLineEdit, "ScaleTopText"), Named(new QLineEdit, "ScaleBottomText"),
               Named(new QLabel, "ScaleTopUnit"), Named(new QLabel, "ScaleBottomUnit")};
    scale->addWidget(Named(new QLabel(ResString(991)), "ScaleTopLabel"), 0, 0);
    scale->addWidget(m_scale.top, 0, 1);
    scale->addWidget(m_scale.topUnit, 0, 2);
    scale->addWidget(Named(new QLabel(ResString(992)), "ScaleBottomLabel"), 1, 0);
    scale->addWidget(m_scale.bottom, 1, 1);
    scale->addWidget(m_scale.bottomUnit, 1, 2);

    BuildOptionFrames();
}

// Colours, display, peak and print frames, and the two buttons.
void FrmTSConfig::BuildOptionFrames()
{
    buildMarkControls({1000, {376, 8, 177, 153}, {1002, 1003, 1197, 1198, 1199},
                       {"LableScale", "LabelCurve", "LabelMark", "LabelPeak", "LabelValley"}, 1001});
    for (size_t k = 0; k < m_checks.size(); ++k) {
        m_checks[k] = CaptionCheck(kCheckCaptions[k], kCheckNames[k]);
        // Each box writes its own flag into the working copy as it toggles, and k is captured by
        // value. The document and the section see the flag only on OK.
        connect(m_checks[k], &QCheckBox::toggled, this, [this, k](bool on) { m_w.flags[k] = on; });
    }
    // The data-table box goes in the grid frame beside the grid mark, the three print boxes in the
    // print frame.
    auto *peak = Tight(new QVBoxLayout(DialogFrame(this, "FramePeak", 1200, {8, 180, 177, 120})));
    for (MarkSwitch which : {PeakSwitch, ValleySwitch, PeakDetailSwitch, ValleyDetailSwitch})
        peak->addWidget(markCheck(which));
    auto *grid = Tight(new QVBoxLayout(DialogFrame(this, "FrameGrid", 1207, {192, 163, 177, 81})));
    grid->addWidget(markCheck(GridSwitch));
    grid->addWidget(m_checks[kDataTable]);
    auto *print = Tight(new QVBoxLayout(DialogFrame(this, "FramePrint", 1304, {376, 168, 177, 100})));
    for (size_t k : {kPrintPicture, kPrintPeakData, kPrintAllData})
        print->addWidget(m_checks[k]);

    // Only OKCmd_Click accepts the dialog, and only once its checks pass.
    placeOkCancel(QRect(384, 276, 81, 25), QRect(472, 276, 81, 25), [this] { OKCmd_Click(); });
}

// The working copy from the document; a mode other than absorbance opens in %T. While a test
// runs, its plan (wavelength, times, interval) is shown but not edited: the points go on being
// read with it, and a file of them must say so.
void FrmTSConfig::Form_Load()
{
    m_interval->setCurrentIndex(kDefaultInterval);
    m_w.WorkWL = m_doc.WorkWL;
    // The configured times are brought to whole seconds for the working copy and its boxes.
    m_w.TS_StartSecond = WholeSecond(m_doc.curve().configured.xStart);
    m_w.TS_EndSecond = WholeSecond(m_doc.curve().configured.xEnd);
    m_w.IntervalSecond = m_doc.IntervalSecond;
    // The whole configured scale is copied, so the pair of the mode not shown keeps its loaded
    // values through OK.
    m_w.scale = m_doc.curve().configured;
    loadMarks(m_doc.marks);
    const std::array<bool, 4> flags = {m_doc.DataTableEnable, m_doc.PrintCurvePicture, m_doc.PrintPeakValleyData,
                                       m_doc.PrintAllData};
    for (size_t k = 0; k < flags.size(); ++k) {
        // setChecked emits toggled only when the state changes, so the flag is also set directly
        // on the next line.
        m_checks[k]->setChecked(flags[k]);
        m_w.flags[k] = flags[k];
    }
    FillNumberBox(m_wl, m_w.WorkWL, FormatPattern(m_w.WorkWL, kWavelengthFormat));
    m_startTime->setText(FormatWhole(m_w.TS_StartSecond));
    m_endTime->setText(FormatWhole(m_w.TS_EndSecond));
    SelectIndex(m_interval, m_w.IntervalSecond);
    // A display mode of 1 opens the absorbance button; any other value opens %T. For example, a
    // mode of 3 opens as 2.
    const int mode = m_doc.curve().displayMode == 1 ? 1 : 2;
    m_modes[size_t(mode - 1)]->setChecked(true);
    // setChecked does not emit clicked, so the scale boxes are filled for the starting mode here.
    OptionMode_Click(mode);
    // OKCmd_Click reads the plan boxes only while this is false.
    m_planFixed = m_doc.TestRunning();
    for (QWidget *box : std::initializer_list<QWidget *>{m_wl, m_startTime, m_endTime, m_interval})
        box->setEnabled(!m_planFixed);
}

// The scale boxes show the working pair of the mode; what was typed there is not kept.
void FrmTSConfig::OptionMode_Click(int mode)
{
    m_w.DisplayMode = mode;
    showModeScale(DisplayModeOrFirst(TsDisplayModes(), mode), m_w.scale, m_scale);
}

void FrmTSConfig::StartTimeText_LostFocus()
{
    // The check gets both boxes' texts and returns a value together with an error flag.
    const TsBoxCheck check = CheckStartTime(m_startTime->text(), m_endTime->text());
    if (check.error)
        information(1005);
    // The box always gets the checked value back in the seconds format, replacing what was typed,
    // whether or not an error was reported.
    m_startTime->setText(FormatPattern(check.value, kSecondsFormat));
}

// An end time that is 0 or not above the start would plan a test over an empty range.
void FrmTSConfig::EndTimeText_LostFocus()
{
    const TsBoxCheck check = CheckEndTime(m_startTime->text(), m_endTime->text());
    if (check.error)
        information(1004);
    m_endTime->setText(FormatPattern(check.value, kSecondsFormat));
}

void FrmTSConfig::WLText_LostFocus()
{
    // When NumberBoxUnchanged holds for the box, nothing is checked or rewritten.
    if (NumberBoxUnchanged(m_wl))
        return;
    const InstrumentState &instrument = m_main.instrumentState();
    // The wavelength is checked against the connected instrument's minimum and maximum
    // wavelengths.
    const TsBoxCheck check = CheckWorkWavelength(m_wl->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    if (check.error)
        information(1006);
    // As with the time boxes, the checked value replaces the text even after an error message.
    m_wl->setText(FormatPattern(check.value, kWavelengthFormat));
}

// The boxes as they stand, read as the numbers they begin with (a running test's plan stays as
// it was loaded); a range or scale that does not rise is refused and nothing is written. Then
// the document and the section.
void FrmTSConfig::OKCmd_Click()
{
    // Working on a copy means a refusal below leaves m_w as it was; m_w takes the copy only after
    // both checks pass.
    Working w = m_w;
    if (!m_planFixed) {
        w.WorkWL = ReadRealBox(NumberBoxText(m_wl));
        w.TS_StartSecond = ReadSecondsBox(m_startTime->text(), w.TS_StartSecond);
        w.TS_EndSecond = ReadSecondsBox(m_endTime->text(), w.TS_EndSecond);
        // The combo index is the interval index (see the list built in BuildControls).
        w.IntervalSecond = m_interval->currentIndex();
    }
    // The mode's member pointers choose which bottom and top fields of the scale the two scale
    // boxes are read into. The other pair stays as loaded.
    const DisplayMode &m = DisplayModeOrFirst(TsDisplayModes(), w.DisplayMode);
    w.scale.*m.bottom = ReadRealBox(NumberBoxText(m_scale.bottom));
    w.scale.*m.top = ReadRealBox(NumberBoxText(m_scale.top));
    // A non-zero TimePlanError is refused at the end-time box. It is skipped while the plan is
    // fixed, because those values were loaded unchanged.
    if (const int planError = m_planFixed ? 0 : TimePlanError(w.TS_StartSecond, w.TS_EndSecond)) {
        RefuseBox(m_main, this, m_endTime, planError);
        return;
    }
    // A single pair, bottom below top; a refusal points at the top box.
    if (!CheckRisingPairs(m_main, this, {{w.scale.*m.bottom, w.scale.*m.top, m_scale.top, kScaleTopErrorText}}))
        return;
    m_w = w;
    // WriteDocument and WriteSection both read m_w, so m_w must be assigned first.
    WriteDocument();
    WriteSection();
    accept();
}

void FrmTSConfig::WriteDocument()
{
    FrmTS &d = m_doc;
    d.WorkWL = m_w.WorkWL; // the document's blank serves only the wavelength it was taken at
    CurveScale &configured = d.curve().configured;
    // These are whole seconds, as Form_Load and the seconds boxes produce.
    configured.xStart = m_w.TS_StartSecond;
    configured.xEnd = m_w.TS_EndSecond;
    configured.absBottom = m_w.scale.absBottom;
    configured.absTop = m_w.scale.absTop;
    configured.transBottom = m_w.scale.transBottom;
    configured.transTop = m_w.scale.transTop;
    d.IntervalSecond = m_w.IntervalSecond;
    d.curve().displayMode = m_w.DisplayMode;
    d.marks = marks();
    const std::array<bool, 4> &f = m_w.flags;
    d.DataTableEnable = f[kDataTable];
    d.PrintCurvePicture = f[kPrintPicture];
    d.PrintPeakValleyData = f[kPrintPeakData];
    d.PrintAllData = f[kPrintAllData];
}

void FrmTSConfig::WriteSection()
{
    namespace K = TsSettingKeys;
    Settings &s = m_main.settings();
    // The batch is held until the function returns, so the writes below are grouped.
    const SettingsBatch batch(s);
    const std::array<bool, 4> &f = m_w.flags;
    s.write(K::WorkWL, m_w.WorkWL);
    s.write(K::StartSecond, m_w.TS_StartSecond);
    s.write(K::EndSecond, m_w.TS_EndSecond);
    s.write(K::IntervalSecond, m_w.IntervalSecond);
    // The display mode is stored as a 16-bit integer.
    s.write(K::DisplayMode, int16_t(m_w.DisplayMode));
    s.write(K::AbsBottom, m_w.scale.absBottom);
    s.write(K::AbsTop, m_w.scale.absTop);
    s.write(K::TransBottom, m_w.scale.transBottom);
    s.write(K::TransTop, m_w.scale.transTop);
    WriteCurveMarkSettings(s, K::Marks, marks());
    // The data-table flag goes only to the document; just the three print flags are stored in the
    // section.
    s.write(K::PrintCurve, f[kPrintPicture]);
    s.write(K::PrintPeakValley, f[kPrintPeakData]);
    s.write(K::PrintDataList, f[kPrintAllData]);
}

} // namespace halvex
