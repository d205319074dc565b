#include "documents/wavelength_scan/FrmWLSConfig.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ScaleLimits.h"
#include "documents/common/TextExport.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

constexpr std::array<const char *, 11> kCheckNames = {
    "CheckPeak", "CheckValley", "CheckDetailPeak", "CheckDetailValley", "CheckGrid", "CheckDataTable",
    "CheckSmooth", "CheckPrintPicture", "CheckPrintPeakData", "CheckPrintAllData", "CheckPrintMaxMinAverage"};
constexpr std::array<int, 11> kCheckCaptions = {1201, 1202, 1203, 1204, 959, 1205, 1310, 1305, 1306, 1307, 1314};
constexpr int kPrintAllData = 9;
constexpr std::array<const char *, 5> kSwatchNames = {"PictureScale", "PictureCurve", "PictureMark", "PicturePeak",
                                                      "PictureValley"};
constexpr std::array<int, 5> kSwatchCaptions = {960, 961, 1197, 1198, 1199};

void Order(double &low, double &high)
{
    if (low > high)
        std::swap(low, high);
}

} // namespace

FrmWLSConfig::FrmWLSConfig(DocumentHost &main, FrmWLS *doc)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
    , m_doc(doc)
{
    setWindowTitle(ResString(968));
    BuildControls();
    setFixedSize(744, 310);
    Form_Load();
}

// Scale, test-mode and wavelength frames.
void FrmWLSConfig::BuildControls()
{
    auto *scale = Tight(new QGridLayout(DialogFrame(this, "FrameScaleSetup", 948, {8, 8, 177, 81})));
    m_scaleTop = Named(new QLineEdit, "ScaleTopText");
    m_scaleBottom = Named(new QLineEdit, "ScaleBottomText");
    m_topUnit = Named(new QLabel, "ScaleTopUnitLabel");
    m_bottomUnit = Named(new QLabel, "ScaleBottomUnitLabel");
    scale->addWidget(new QLabel(ResString(949)), 0, 0);
    scale->addWidget(m_scaleTop, 0, 1);
    scale->addWidget(m_topUnit, 0, 2);
    scale->addWidget(new QLabel(ResString(950)), 1, 0);
    scale->addWidget(m_scaleBottom, 1, 1);
    scale->addWidget(m_bottomUnit, 1, 2);
    connect(m_scaleBottom, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(true); });
    connect(m_scaleTop, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(false); });

    auto *mode = Tight(new QGridLayout(DialogFrame(this, "FrameTestMode", 944, {8, 96, 177, 177})));
    const std::array<const char *, 3> modeNames = {"OptionAbs", "OptionTrans", "OptionEnergy"};
    const std::array<int, 3> modeCaptions = {703, 705, 708};
    auto *modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_modes[size_t(i)] = Named(new QRadioButton(ResString(modeCaptions[size_t(i)])), modeNames[size_t(i)]);
        modeGroup->addButton(m_modes[size_t(i)]);
        mode->addWidget(m_modes[size_t(i)], i, 0, 1, 2);
        connect(m_modes[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionMode_Click(i + 1); });
    }
    m_amp = NamedList("AmpCombo", {ResString(962), "1", "2", "3", "4", "5", "6", "7", "8"});
    m_filter = NamedList("FilterCombo", {ResString(963), ResString(964)});
    m_lamp = NamedList("LampCombo", {ResString(965), ResString(966), ResString(967)});
    m_energyLabels = {Named(new QLabel(ResString(945)), "LabelGain"), Named(new QLabel(ResString(946)), "LabelFilter"),
                      Named(new QLabel(ResString(947)), "LabelLamp")};
    const std::array<QComboBox *, 3> energyLists = {m_amp, m_filter, m_lamp};
    for (int i = 0; i < 3; ++i) {
        mode->addWidget(m_energyLabels[size_t(i)], 3 + i, 0);
        mode->addWidget(energyLists[size_t(i)], 3 + i, 1);
    }

    auto *range = Tight(new QGridLayout(DialogFrame(this, "FrameWavelength", 951, {192, 8, 177, 105})));
    m_startWL = Named(new QLineEdit, "StartWLText");
    m_endWL = Named(new QLineEdit, "EndWLText");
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
    connect(m_interval, qOverload<int>(&QComboBox::activated), this, [this](int index) { m_w.IntervalWL = index; });

    BuildOptionFrames();
}

// Colours, display, peak, data, speed and print frames, and the two buttons.
void FrmWLSConfig::BuildOptionFrames()
{
    auto *colors = Tight(new QGridLayout(DialogFrame(this, "FrameColor", 958, {192, 120, 177, 153})));
    for (int i = 0; i < 5; ++i) {
        m_swatches[size_t(i)] = ColorSwatch(kSwatchNames[size_t(i)]);
        colors->addWidget(new QLabel(ResString(kSwatchCaptions[size_t(i)])), i, 0);
        colors->addWidget(m_swatches[size_t(i)], i, 1);
        connect(m_swatches[size_t(i)], &QPushButton::clicked, this, [this, i] { PictureColor_Click(i); });
    }

    for (int i = 0; i < 11; ++i) {
        m_checks[size_t(i)] = CaptionCheck(kCheckCaptions[size_t(i)], kCheckNames[size_t(i)]);
        connect(m_checks[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            m_w.flags[size_t(i)] = on;
            if (i == kPrintAllData)
                m_printInterval->setEnabled(on);
        });
    }
    auto *grid = Tight(new QVBoxLayout(DialogFrame(this, "FrameGrid", 1207, {376, 8, 177, 81})));
    grid->addWidget(m_checks[4]);
    grid->addWidget(m_checks[5]);
    auto *peak = Tight(new QVBoxLayout(DialogFrame(this, "FramePeak", 1200, {376, 96, 177, 120})));
    for (int i = 0; i < 4; ++i)
        peak->addWidget(m_checks[size_t(i)]);
    auto *operate = Tight(new QVBoxLayout(DialogFrame(this, "FrameDataOperation", 1309, {376, 220, 180, 53})));
    operate->addWidget(m_checks[6]);

    auto *speed = Tight(new QVBoxLayout(DialogFrame(this, "FrameScanSpeed", 955, {560, 8, 177, 97})));
    const std::array<const char *, 3> speedNames = {"OptionQuick", "OptionStandard", "OptionSlow"};
    const std::array<int, 3> speedCaptions = {957, 956, 1308};
    auto *speedGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_speeds[size_t(i)] = Named(new QRadioButton(ResString(speedCaptions[size_t(i)])), speedNames[size_t(i)]);
        speedGroup->addButton(m_speeds[size_t(i)]);
        speed->addWidget(m_speeds[size_t(i)]);
        connect(m_speeds[size_t(i)], &QRadioButton::clicked, this, [this, i] { m_w.WLS_Speed = i; });
    }

    auto *print = Tight(new QGridLayout(DialogFrame(this, "FramePrint", 1304, {560, 112, 177, 161})));
    print->addWidget(m_checks[7], 0, 0, 1, 2);
    print->addWidget(m_checks[8], 1, 0, 1, 2);
    print->addWidget(m_checks[10], 2, 0, 1, 2);
    print->addWidget(m_checks[9], 3, 0, 1, 2);
    m_printInterval = NamedList("ComboPrintInterval", {"1", "2", "5", "10", "20", "50", "100"});
    m_printInterval->setFixedWidth(52);
    auto *intervalLabel = Named(new QLabel(ResString(1700)), "LabelPrintInterval");
    intervalLabel->setWordWrap(true);
    print->addWidget(intervalLabel, 4, 0);
    print->addWidget(m_printInterval, 4, 1);

    auto *okCmd = Named(new QPushButton(ResString(712), this), "OKCmd");
    auto *cancelCmd = Named(new QPushButton(ResString(713), this), "CancelCmd");
    okCmd->setGeometry(512, 280, 81, 25);
    cancelCmd->setGeometry(608, 280, 81, 25);
    setDefaultButton(okCmd);
    connect(okCmd, &QPushButton::clicked, this, &FrmWLSConfig::OKCmd_Click);
    connect(cancelCmd, &QPushButton::clicked, this, &FrmWLSConfig::reject);
}

void FrmWLSConfig::Form_Load()
{
    m_amp->setCurrentIndex(0);
    m_interval->setCurrentIndex(3);
    m_printInterval->setCurrentIndex(m_doc ? m_doc->PrintDataIntervalIndex : -1);
    m_filter->setCurrentIndex(0);
    m_lamp->setCurrentIndex(2);
    m_modes[0]->setChecked(true);
    OptionMode_Click(1);
    m_printInterval->setEnabled(false);
    if (m_doc) {
        const FrmWLS &d = *m_doc;
        m_w.scale = m_doc->curve().configured;
        m_w.DisplayMode = m_doc->curve().displayMode;
        m_w.colors = {d.ScaleColor, d.CurveColor, d.MarkColor, d.PeakColor, d.ValleyColor};
        for (int i = 0; i < 5; ++i)
            FillSwatch(i);
        const std::array<bool, 11> flags = {d.PeakEnable, d.ValleyEnable, d.PeakDetailEnable, d.ValleyDetailEnable,
                                            d.GridEnable, d.DataTableEnable, d.SmoothEnable, d.PrintCurvePicture,
                                            d.PrintPeakValleyData, d.PrintAllData, d.PrintMaxMinAverage};
        for (int i = 0; i < 11; ++i) {
            m_checks[size_t(i)]->setChecked(flags[size_t(i)]);
            m_w.flags[size_t(i)] = flags[size_t(i)];
        }
        m_printInterval->setEnabled(d.PrintAllData);
        SelectIndex(m_amp, d.Energy_Amp);
        SelectIndex(m_filter, d.Energy_Filter);
        SelectIndex(m_lamp, d.Energy_Lamp);
        m_w.WLS_Speed = d.WLS_Speed;
        m_w.IntervalWL = d.IntervalWL;
        SelectIndex(m_interval, d.IntervalWL);
        m_interval->setEnabled(d.GetRecordNo() == 0);
        if (d.WLS_Speed >= 0 && d.WLS_Speed < 3)
            m_speeds[size_t(d.WLS_Speed)]->setChecked(true);
    }
    const int mode = m_w.DisplayMode >= 1 && m_w.DisplayMode <= 3 ? m_w.DisplayMode : 1;
    m_modes[size_t(mode - 1)]->setChecked(true);
    OptionMode_Click(mode);
    m_startWL->setText(FormatPattern(m_w.scale.xStart, QStringLiteral("0.0")));
    m_endWL->setText(FormatPattern(m_w.scale.xEnd, QStringLiteral("0.0")));
}

// Shows the scale pair of a display mode; the gain, filter and lamp lists serve energy only.
void FrmWLSConfig::OptionMode_Click(int mode)
{
    m_w.DisplayMode = mode;
    const bool energy = mode == 3;
    for (QLabel *label : m_energyLabels)
        label->setEnabled(energy);
    for (QComboBox *list : {m_amp, m_filter, m_lamp})
        list->setEnabled(energy);
    const DisplayMode &m = DisplayModeOrFirst(SpectrumDisplayModes(), mode);
    const ExportFormats formats = m_main.numberFormats();
    m_scaleBottom->setText(m.scaleText(m_w.scale.*m.bottom, formats));
    m_scaleTop->setText(m.scaleText(m_w.scale.*m.top, formats));
    m_topUnit->setText(m.unit);
    m_bottomUnit->setText(m_topUnit->text());
}

// The box keeps the text as typed; only the working value is clamped.
void FrmWLSConfig::ScaleText_LostFocus(bool bottom)
{
    const DisplayMode &mode = DisplayModeOrFirst(SpectrumDisplayModes(), m_w.DisplayMode);
    double *target = &(m_w.scale.*(bottom ? mode.bottom : mode.top));
    *target = bottom ? CheckScaleBottom(m_w.DisplayMode, m_scaleBottom->text(), *target)
                     : CheckScaleTop(m_w.DisplayMode, m_scaleTop->text(), *target);
}

void FrmWLSConfig::WLRangeText_LostFocus(bool start)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *box = start ? m_startWL : m_endWL;
    const WavelengthCheck check = CheckWavelength(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    (start ? m_w.scale.xStart : m_w.scale.xEnd) = check.value;
    if (check.rewrite)
        box->setText(FormatPattern(check.value, QStringLiteral("0.0")));
}

void FrmWLSConfig::PictureColor_Click(int swatch)
{
    if (PickColour(m_main, this, m_w.colors[size_t(swatch)]))
        FillSwatch(swatch);
}

void FrmWLSConfig::FillSwatch(int swatch)
{
    PaintSwatch(m_swatches[size_t(swatch)], m_w.colors[size_t(swatch)]);
}

void FrmWLSConfig::OKCmd_Click()
{
    ScaleText_LostFocus(true);
    ScaleText_LostFocus(false);
    WLRangeText_LostFocus(true);
    WLRangeText_LostFocus(false);
    if (m_doc) {
        const DisplayMode &mode = DisplayModeOrFirst(SpectrumDisplayModes(), m_w.DisplayMode);
        if (!CheckRisingPairs(m_main, this,
                              {{m_w.scale.xStart, m_w.scale.xEnd, m_endWL, kWavelengthErrorText},
                               {m_w.scale.*mode.bottom, m_w.scale.*mode.top, m_scaleTop, kScaleTopErrorText}}))
            return;
        // The scales of the other modes, not shown, are kept in order.
        Order(m_w.scale.absBottom, m_w.scale.absTop);
        Order(m_w.scale.transBottom, m_w.scale.transTop);
        Order(m_w.scale.energyBottom, m_w.scale.energyTop);
        WriteDocument();
        WriteSection();
    }
    accept();
}

void FrmWLSConfig::WriteDocument()
{
    FrmWLS &d = *m_doc;
    d.curve().configured = m_w.scale;
    d.curve().displayMode = m_w.DisplayMode;
    d.Energy_Amp = m_amp->currentIndex();
    d.Energy_Filter = m_filter->currentIndex();
    d.Energy_Lamp = m_lamp->currentIndex();
    if (d.GetRecordNo() == 0)
        d.IntervalWL = m_w.IntervalWL;
    d.ScaleColor = m_w.colors[0];
    d.CurveColor = m_w.colors[1];
    d.MarkColor = m_w.colors[2];
    d.PeakColor = m_w.colors[3];
    d.ValleyColor = m_w.colors[4];
    const std::array<bool, 11> &f = m_w.flags;
    d.PeakEnable = f[0];
    d.ValleyEnable = f[1];
    d.PeakDetailEnable = f[2];
    d.ValleyDetailEnable = f[3];
    d.GridEnable = f[4];
    d.DataTableEnable = f[5];
    d.SmoothEnable = f[6];
    d.WLS_Speed = m_w.WLS_Speed;
    d.PrintCurvePicture = f[7];
    d.PrintPeakValleyData = f[8];
    d.PrintMaxMinAverage = f[10];
    d.PrintAllData = f[9];
    d.PrintDataIntervalIndex = m_printInterval->currentIndex();
}

void FrmWLSConfig::WriteSection()
{
    namespace K = WlsSettingKeys;
    Settings &s = m_main.settings();
    const SettingsBatch batch(s);
    const std::array<bool, 11> &f = m_w.flags;
    s.write(K::StartWL, m_w.scale.xStart);
    s.write(K::EndWL, m_w.scale.xEnd);
    s.write(K::IntervalWL, m_w.IntervalWL);
    s.write(K::DisplayMode, m_w.DisplayMode);
    s.write(K::AbsBottom, m_w.scale.absBottom);
    s.write(K::AbsTop, m_w.scale.absTop);
    s.write(K::TransBottom, m_w.scale.transBottom);
    s.write(K::TransTop, m_w.scale.transTop);
    s.write(K::EnergyBottom, int32_t(m_w.scale.energyBottom));
    s.write(K::EnergyTop, int32_t(m_w.scale.energyTop));
    s.write(K::EnergyAmp, int32_t(m_amp->currentIndex()));
    s.write(K::EnergyFilter, int32_t(m_filter->currentIndex()));
    s.write(K::EnergyLamp, int32_t(m_lamp->currentIndex()));
    s.write(K::QuickSpeed, m_w.WLS_Speed);
    WriteCurveMarkChoices(s, K::Marks, m_w.colors, f.data());
    s.write(K::SmoothEnable, f[6]);
    s.write(K::PrintCurve, Settings::toText(f[7]));
    s.write(K::PrintPeakValley, Settings::toText(f[8]));
    s.write(K::PrintDataList, Settings::toText(f[9]));
}

} // namespace halvex
