/*
 * A settings dialog for a wavelength-scan document. It builds frames for scale, test mode,
 * wavelength range, curve marks, options, scan speed and printing. Form_Load puts defaults into
 * the controls and then, when a document is given, the document's values. Edits collect in the
 * working copy m_w (scale, display mode, interval index, speed, six option flags) through the
 * controls' signal handlers, while the gain, filter, lamp and print-interval lists are read
 * directly when the dialog is closed with OK. OK reapplies the box checks, validates the shown
 * pairs, orders the hidden ones, and writes first the document and then the settings section.
 * Without a document, OK only closes the dialog.
 */
#include "documents/wavelength_scan/FrmWLSConfig.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/ScaleLimits.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/WlsSettings.h"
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

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

// These are parallel arrays. Index k names and captions check box k, and the same k indexes
// m_checks and m_w.flags.
constexpr std::array<const char *, 6> kCheckNames = {"CheckDataTable",     "CheckSmooth",       "CheckPrintPicture",
                                                     "CheckPrintPeakData", "CheckPrintAllData", "CheckPrintMaxMinAverage"};
constexpr std::array<int, 6> kCheckCaptions = {1205, 1310, 1305, 1306, 1307, 1314};
// Indices of the boxes in kCheckNames.
constexpr size_t kDataTable = 0, kSmooth = 1, kPrintPicture = 2, kPrintPeakData = 3, kPrintAllData = 4,
                 kPrintMaxMinAverage = 5;

// Swaps so that low is not above high. Equal values stay as they are.
void Order(double &low, double &high)
{
    if (low > high)
        std::swap(low, high);
}

} // namespace

// BuildControls must run before Form_Load, which sets the controls it creates.
FrmWLSConfig::FrmWLSConfig(DocumentHost &main, FrmWLS *doc)
    : CurveSettingsDialog(main, 968)
    , m_doc(doc)
{
    BuildControls();
    // The size is 744 by 310, which fits the frame rectangles given below.
    setFixedSize(744, 310);
    Form_Load();
}

// Scale, test-mode and wavelength frames.
void FrmWLSConfig::BuildControls()
{
    // The two scale boxes and their unit labels have no fixed meaning. OptionMode_Click points
    // them at the current display mode's pair.
    auto *scale = Tight(new QGridLayout(DialogFrame(this, "FrameScaleSetup", 948, {8, 8, 177, 81})));
    m_scale = {Named(new QLineEdit, "ScaleTopText"), Named(new QLineEdit, "ScaleBottomText"),
               Named(new QLabel, "ScaleTopUnitLabel"), Named(new QLabel, "ScaleBottomUnitLabel")};
    scale->addWidget(new QLabel(ResString(949)), 0, 0);
    scale->addWidget(m_scale.top, 0, 1);
    scale->addWidget(m_scale.topUnit, 0, 2);
    scale->addWidget(new QLabel(ResString(950)), 1, 0);
    scale->addWidget(m_scale.bottom, 1, 1);
    scale->addWidget(m_scale.bottomUnit, 1, 2);
    // Finishing an edit checks only the bound that was edited.
    connect(m_scale.bottom, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(true); });
    connect(m_scale.top, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(false); });

    auto *mode = Tight(new QGridLayout(DialogFrame(this, "FrameTestMode", 944, {8, 96, 177, 177})));
    const std::array<const char *, 3> modeNames = {"OptionAbs", "OptionTrans", "OptionEnergy"};
    const std::array<int, 3> modeCaptions = {703, 705, 708};
    auto *modeGroup = new QButtonGroup(this);
    // Button i reports mode i + 1, so display modes are 1-based. Mode 3 is the one that enables
    // the gain, filter and lamp lists.
    for (int i = 0; i < 3; ++i) {
        m_modes[size_t(i)] = Named(new QRadioButton(ResString(modeCaptions[size_t(i)])), modeNames[size_t(i)]);
        modeGroup->addButton(m_modes[size_t(i)]);
        mode->addWidget(m_modes[size_t(i)], i, 0, 1, 2);
        connect(m_modes[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionMode_Click(i + 1); });
    }
    // The stored gain value is the list index, so the first entry is 0 and "1" to "8" are 1 to 8.
    m_amp = NamedList("AmpCombo", {ResString(962), "1", "2", "3", "4", "5", "6", "7", "8"});
    m_filter = NamedList("FilterCombo", {ResString(963), ResString(964)});
    m_lamp = NamedList("LampCombo", {ResString(965), ResString(966), ResString(967)});
    m_energyLabels = {Named(new QLabel(ResString(945)), "LabelGain"), Named(new QLabel(ResString(946)), "LabelFilter"),
                      Named(new QLabel(ResString(947)), "LabelLamp")};
    // The three energy rows go in rows 3 to 5, below the mode buttons in rows 0 to 2.
    const std::array<QComboBox *, 3> energyLists = {m_amp, m_filter, m_lamp};
    for (int i = 0; i < 3; ++i) {
        mode->addWidget(m_energyLabels[size_t(i)], 3 + i, 0);
        mode->addWidget(energyLists[size_t(i)], 3 + i, 1);
    }

    auto *range = Tight(new QGridLayout(DialogFrame(this, "FrameWavelength", 951, {192, 8, 177, 105})));
    m_startWL = Named(new QLineEdit, "StartWLText");
    m_endWL = Named(new QLineEdit, "EndWLText");
    // List index i matches step i of FrmWLS::SetIntervalStep. For example, index 3, "1.0 nm",
    // gives 1000 thousandths of a nm.
    m_interval = NamedList("InternalWLCombo", {"0.1 nm", "0.2 nm", "0.5 nm", "1.0 nm", "2.0 nm", "5.0 nm"});
    range->addWidget(new QLabel(ResString(952)), 0, 0);
    range->addWidget(m_startWL, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("nm")), 0, 2);
    range->addWidget(new QLabel(ResString(953)), 1, 0);
    range->addWidget(m_endWL, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("nm")), 1, 2);
    range->addWidget(new QLabel(ResString(954)), 2, 0);
    range->addWidget(m_interval, 2, 1, 1, 2);
    connect(m_startWL, &QLineEdit::editingFinished, this, [this] { WLRangeText_LostFocus(true); });
    connect(m_endWL, &QLineEdit::editingFinished, this, [this] { WLRangeText_LostFocus(false); });
    // activated fires only on the user's choice, so the selection made in Form_Load does not touch
    // m_w.IntervalWL.
    connect(m_interval, qOverload<int>(&QComboBox::activated), this, [this](int index) { m_w.IntervalWL = index; });

    BuildOptionFrames();
}

// Colours, display, peak, data, speed and print frames, and the two buttons.
void FrmWLSConfig::BuildOptionFrames()
{
    // The mark frame and its switches come from the shared curve-settings base, using these
    // caption numbers and rectangle.
    buildMarkControls({958, {192, 120, 177, 153}, {960, 961, 1197, 1198, 1199}, {}, 959});
    for (size_t k = 0; k < m_checks.size(); ++k) {
        m_checks[k] = CaptionCheck(kCheckCaptions[k], kCheckNames[k]);
        // toggled also fires when setChecked changes the state in code. Each change therefore
        // reaches m_w.flags, and the print-all-data box enables or disables the print-interval
        // list.
        connect(m_checks[k], &QCheckBox::toggled, this, [this, k](bool on) {
            m_w.flags[k] = on;
            if (k == kPrintAllData)
                m_printInterval->setEnabled(on);
        });
    }
    auto *grid = Tight(new QVBoxLayout(DialogFrame(this, "FrameGrid", 1207, {376, 8, 177, 81})));
    grid->addWidget(markCheck(GridSwitch));
    grid->addWidget(m_checks[kDataTable]);
    auto *peak = Tight(new QVBoxLayout(DialogFrame(this, "FramePeak", 1200, {376, 96, 177, 120})));
    // The peak frame holds the four peak and valley mark switches, in this order.
    for (MarkSwitch which : {PeakSwitch, ValleySwitch, PeakDetailSwitch, ValleyDetailSwitch})
        peak->addWidget(markCheck(which));
    auto *operate = Tight(new QVBoxLayout(DialogFrame(this, "FrameDataOperation", 1309, {376, 220, 180, 53})));
    operate->addWidget(m_checks[kSmooth]);

    auto *speed = Tight(new QVBoxLayout(DialogFrame(this, "FrameScanSpeed", 955, {560, 8, 177, 97})));
    const std::array<const char *, 3> speedNames = {"OptionQuick", "OptionStandard", "OptionSlow"};
    const std::array<int, 3> speedCaptions = {957, 956, 1308};
    auto *speedGroup = new QButtonGroup(this);
    // Speed buttons 0 to 2 store their index in m_w.WLS_Speed.
    for (int i = 0; i < 3; ++i) {
        m_speeds[size_t(i)] = Named(new QRadioButton(ResString(speedCaptions[size_t(i)])), speedNames[size_t(i)]);
        speedGroup->addButton(m_speeds[size_t(i)]);
        speed->addWidget(m_speeds[size_t(i)]);
        connect(m_speeds[size_t(i)], &QRadioButton::clicked, this, [this, i] { m_w.WLS_Speed = i; });
    }

    auto *print = Tight(new QGridLayout(DialogFrame(this, "FramePrint", 1304, {560, 112, 177, 161})));
    print->addWidget(m_checks[kPrintPicture], 0, 0, 1, 2);
    print->addWidget(m_checks[kPrintPeakData], 1, 0, 1, 2);
    print->addWidget(m_checks[kPrintMaxMinAverage], 2, 0, 1, 2);
    print->addWidget(m_checks[kPrintAllData], 3, 0, 1, 2);
    // The print-interval list is read only by index.
    m_printInterval = NamedList("ComboPrintInterval", {"1", "2", "5", "10", "20", "50", "100"});
    m_printInterval->setFixedWidth(52);
    auto *intervalLabel = Named(new QLabel(ResString(1700)), "LabelPrintInterval");
    intervalLabel->setWordWrap(true);
    print->addWidget(intervalLabel, 4, 0);
    print->addWidget(m_printInterval, 4, 1);

    // OK runs OKCmd_Click. Cancel is left to the base dialog.
    placeOkCancel(QRect(512, 280, 81, 25), QRect(608, 280, 81, 25), [this] { OKCmd_Click(); });
}

void FrmWLSConfig::Form_Load()
{
    // Defaults come first: gain 0, interval 1.0 nm, filter 0, lamp 2, and the first display mode.
    // A document's values then overwrite them.
    m_amp->setCurrentIndex(0);
    m_interval->setCurrentIndex(3);
    // With no document the index is -1, so the list has no selection.
    m_printInterval->setCurrentIndex(m_doc ? m_doc->PrintDataIntervalIndex : -1);
    m_filter->setCurrentIndex(0);
    m_lamp->setCurrentIndex(2);
    m_modes[0]->setChecked(true);
    OptionMode_Click(1);
    m_printInterval->setEnabled(false);
    if (m_doc) {
        const FrmWLS &d = *m_doc;
        // The working scale starts from the document's configured scale, not the one shown.
        // Without a document it keeps its default values.
        m_w.scale = m_doc->curve().configured;
        m_w.DisplayMode = m_doc->curve().displayMode;
        loadMarks(d.marks);
        const std::array<bool, 6> flags = {d.DataTableEnable,     d.SmoothEnable, d.PrintCurvePicture,
                                           d.PrintPeakValleyData, d.PrintAllData, d.PrintMaxMinAverage};
        // Both the box and the flag are set, because toggled fires only when a box's state
        // actually changes.
        for (size_t k = 0; k < flags.size(); ++k) {
            m_checks[k]->setChecked(flags[k]);
            m_w.flags[k] = flags[k];
        }
        // The interval list is enabled explicitly, since unchecked boxes send no toggled signal.
        m_printInterval->setEnabled(d.PrintAllData);
        SelectIndex(m_amp, d.Energy_Amp);
        SelectIndex(m_filter, d.Energy_Filter);
        SelectIndex(m_lamp, d.Energy_Lamp);
        m_w.WLS_Speed = d.WLS_Speed;
        m_w.IntervalWL = d.IntervalWL;
        SelectIndex(m_interval, d.IntervalWL);
        // The interval is editable only while the document has no points. WriteDocument applies
        // the same condition.
        m_interval->setEnabled(d.GetRecordNo() == 0);
        // A speed outside 0 to 2 leaves every speed button unchecked.
        if (d.WLS_Speed >= 0 && d.WLS_Speed < 3)
            m_speeds[size_t(d.WLS_Speed)]->setChecked(true);
    }
    // A display mode outside 1 to 3 falls back to mode 1, and the scale boxes are refilled for it.
    const int mode = m_w.DisplayMode >= 1 && m_w.DisplayMode <= 3 ? m_w.DisplayMode : 1;
    m_modes[size_t(mode - 1)]->setChecked(true);
    OptionMode_Click(mode);
    // The box keeps its exact value with the formatted text, so NumberBoxUnchanged can later tell
    // the text has not been edited.
    FillNumberBox(m_startWL, m_w.scale.xStart, FormatPattern(m_w.scale.xStart, QStringLiteral("0.0")));
    FillNumberBox(m_endWL, m_w.scale.xEnd, FormatPattern(m_w.scale.xEnd, QStringLiteral("0.0")));
}

// Shows the scale pair of a display mode; the gain, filter and lamp lists serve energy only.
void FrmWLSConfig::OptionMode_Click(int mode)
{
    // Only mode 3 enables the energy labels and lists. The scale boxes then show this mode's pair
    // from m_w.scale.
    m_w.DisplayMode = mode;
    const bool energy = mode == 3;
    for (QLabel *label : m_energyLabels)
        label->setEnabled(energy);
    for (QComboBox *list : {m_amp, m_filter, m_lamp})
        list->setEnabled(energy);
    showModeScale(DisplayModeOrFirst(SpectrumDisplayModes(), mode), m_w.scale, m_scale);
}

// The box keeps the text as typed; only the working value is clamped. A box as the dialog
// filled it leaves the working value exact.
void FrmWLSConfig::ScaleText_LostFocus(bool bottom)
{
    // An unedited box returns here, so the working value keeps its full precision.
    if (NumberBoxUnchanged(bottom ? m_scale.bottom : m_scale.top))
        return;
    const DisplayMode &mode = DisplayModeOrFirst(SpectrumDisplayModes(), m_w.DisplayMode);
    // The mode's member pointer picks the field of the working scale that this box edits, so one
    // pair of boxes serves every mode. The current value is passed along as the check's fallback.
    double *target = &(m_w.scale.*(bottom ? mode.bottom : mode.top));
    *target = bottom ? CheckScaleBottom(m_w.DisplayMode, m_scale.bottom->text(), *target)
                     : CheckScaleTop(m_w.DisplayMode, m_scale.top->text(), *target);
}

void FrmWLSConfig::WLRangeText_LostFocus(bool start)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *box = start ? m_startWL : m_endWL;
    if (NumberBoxUnchanged(box))
        return;
    // The typed wavelength is checked against the instrument's limits. The box is rewritten in
    // "0.0" form only when the check asks for it.
    const WavelengthCheck check = CheckWavelength(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    (start ? m_w.scale.xStart : m_w.scale.xEnd) = check.value;
    if (check.rewrite)
        box->setText(FormatPattern(check.value, QStringLiteral("0.0")));
}

void FrmWLSConfig::OKCmd_Click()
{
    // All four checks run again so that text typed without leaving a box still counts. Boxes that
    // were not edited return early.
    ScaleText_LostFocus(true);
    ScaleText_LostFocus(false);
    WLRangeText_LostFocus(true);
    WLRangeText_LostFocus(false);
    if (m_doc) {
        const DisplayMode &mode = DisplayModeOrFirst(SpectrumDisplayModes(), m_w.DisplayMode);
        // Only the wavelength range and the pair of the mode being shown must rise. On failure the
        // dialog stays open and nothing is written.
        if (!CheckRisingPairs(m_main, this,
                              {{m_w.scale.xStart, m_w.scale.xEnd, m_endWL, kWavelengthErrorText},
                               {m_w.scale.*mode.bottom, m_w.scale.*mode.top, m_scale.top, kScaleTopErrorText}}))
            return;
        // The scales of the other modes, not shown, are kept in order.
        Order(m_w.scale.absBottom, m_w.scale.absTop);
        // The two hidden scale pairs are swapped silently instead of being rejected.
        Order(m_w.scale.transBottom, m_w.scale.transTop);
        Order(m_w.scale.energyBottom, m_w.scale.energyTop);
        // The document is updated before the settings section is written.
        WriteDocument();
        WriteSection();
    }
    // Accept runs even without a document, so OK always closes the dialog once the checks pass.
    accept();
}

void FrmWLSConfig::WriteDocument()
{
    FrmWLS &d = *m_doc;
    d.curve().configured = m_w.scale;
    d.curve().displayMode = m_w.DisplayMode;
    // The gain, filter and lamp come straight from the lists' current indices.
    d.Energy_Amp = m_amp->currentIndex();
    d.Energy_Filter = m_filter->currentIndex();
    d.Energy_Lamp = m_lamp->currentIndex();
    // While the document has points, its interval stays unchanged even if the working copy
    // differs.
    if (d.GetRecordNo() == 0)
        d.IntervalWL = m_w.IntervalWL;
    d.marks = marks();
    const std::array<bool, 6> &f = m_w.flags;
    d.DataTableEnable = f[kDataTable];
    d.SmoothEnable = f[kSmooth];
    d.WLS_Speed = m_w.WLS_Speed;
    d.PrintCurvePicture = f[kPrintPicture];
    d.PrintPeakValleyData = f[kPrintPeakData];
    d.PrintMaxMinAverage = f[kPrintMaxMinAverage];
    d.PrintAllData = f[kPrintAllData];
    // The print interval is stored as the list index, which is -1 when nothing is selected.
    d.PrintDataIntervalIndex = m_printInterval->currentIndex();
}

void FrmWLSConfig::WriteSection()
{
    namespace K = WlsSettingKeys;
    Settings &s = m_main.settings();
    // The batch lives until the method ends, so every write below falls inside it.
    const SettingsBatch batch(s);
    const std::array<bool, 6> &f = m_w.flags;
    s.write(K::StartWL, m_w.scale.xStart);
    s.write(K::EndWL, m_w.scale.xEnd);
    s.write(K::IntervalWL, m_w.IntervalWL);
    s.write(K::DisplayMode, m_w.DisplayMode);
    s.write(K::AbsBottom, m_w.scale.absBottom);
    s.write(K::AbsTop, m_w.scale.absTop);
    s.write(K::TransBottom, m_w.scale.transBottom);
    s.write(K::TransTop, m_w.scale.transTop);
    // The energy bounds are truncated toward zero. For example, 1234.9 is written as 1234.
    s.write(K::EnergyBottom, int32_t(m_w.scale.energyBottom));
    s.write(K::EnergyTop, int32_t(m_w.scale.energyTop));
    s.write(K::EnergyAmp, int32_t(m_amp->currentIndex()));
    s.write(K::EnergyFilter, int32_t(m_filter->currentIndex()));
    s.write(K::EnergyLamp, int32_t(m_lamp->currentIndex()));
    // The speed index is written under the QuickSpeed key.
    s.write(K::QuickSpeed, m_w.WLS_Speed);
    WriteCurveMarkSettings(s, K::Marks, marks());
    s.write(K::SmoothEnable, f[kSmooth]);
    // The three print switches are written as text through Settings::toText, while the smoothing
    // switch is written as a bool.
    s.write(K::PrintCurve, Settings::toText(f[kPrintPicture]));
    s.write(K::PrintPeakValley, Settings::toText(f[kPrintPeakData]));
    s.write(K::PrintDataList, Settings::toText(f[kPrintAllData]));
}

} // namespace halvex
