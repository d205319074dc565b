/*
 * Edits a quantitation document's method in a dialog. BuildControls creates the widgets and wires
 * their signals, then Form_Load fills the lists and copies the document's method into them,
 * driving the enable rules that CalibrationChosen, ShowParameterFields and WaveLengthNoCombo_Click
 * apply. While editing, focus-out on a wavelength or coefficient field clamps its text. On OK,
 * ApplyToDocument copies every control back into the document, and WriteSection then saves the
 * document's values plus the wavelength field texts to the settings store, in that order.
 */
#include "documents/quantitation/FrmQuaConfig.h"

#include "app/CommonDialog.h"
#include "app/FormFont.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaSettings.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace halvex {
namespace {

// The upper end of the coefficient range, used as a symmetric bound: coefficient fields are kept
// within ±kCoefficientLimit.
constexpr double kCoefficientLimit = kQuaCoefficientRange.highest;

const QStringList &PresetUnits()
{
    // Built once on first call and shared. A custom unit from the settings is appended after these
    // in the unit list.
    static const QStringList units{QStringLiteral("\u03bcg/ml"), QStringLiteral("mg/ml"), QStringLiteral("mg/L"),
                                   QStringLiteral("g/L"), QStringLiteral("mM/L"), QStringLiteral("M/L"),
                                   QStringLiteral("ppm"), QStringLiteral("ppb"), QStringLiteral("%"),
                                   QStringLiteral("IU")};
    return units;
}

QGroupBox *Frame(const char *name, int caption)
{
    // A group box titled by a string-table caption, carrying name as its object name.
    return Named(new QGroupBox(ResString(caption)), name);
}

} // namespace

FrmQuaConfig::FrmQuaConfig(DocumentHost &main, FrmQua &doc)
    : ShellDialog(&doc, main.uiFont()), m_main(main), m_doc(doc)
{
    // The widgets must exist before the font is applied and before Form_Load fills them and reads
    // the document.
    BuildControls();
    ApplyFormFont(this, main.uiFont());
    Form_Load();
}

void FrmQuaConfig::BuildControls()
{
    setWindowTitle(ResString(1078));
    auto *fitting = Frame("FrameFittingMethod", 1061);
    auto *fitRow = new QHBoxLayout(fitting);
    fitRow->addWidget(Named(new QLabel(ResString(1302)), QStringLiteral("LabelFitting")));
    m_formular = Named(new QComboBox, QStringLiteral("FormularCombo"));
    fitRow->addWidget(m_formular);

    auto *unit = Frame("FrameConcUnit", 1062);
    auto *unitRow = new QHBoxLayout(unit);
    unitRow->addWidget(Named(new QLabel(ResString(1062)), QStringLiteral("LabelConcUnit")));
    m_concUnit = Named(new QComboBox, QStringLiteral("ConcUnitCombo"));
    // Editable, so a unit outside the list can be typed. NoInsert keeps typed text out of the item
    // list, which WriteSection relies on to spot a custom unit.
    m_concUnit->setEditable(true);
    m_concUnit->setInsertPolicy(QComboBox::NoInsert);
    unitRow->addWidget(m_concUnit);

    auto *calibration = Frame("FrameFitting", 1063);
    auto *calGrid = new QGridLayout(calibration);
    m_sampleOption = Named(new QRadioButton(ResString(1064)), QStringLiteral("SampleOption"));
    m_labelSampleNo = Named(new QLabel(ResString(1065)), QStringLiteral("LabelSampleNo"));
    m_sampleNo = Named(new QComboBox, QStringLiteral("SampleNoCombo"));
    m_parameterOption = Named(new QRadioButton(ResString(1066)), QStringLiteral("ParameterOption"));
    calGrid->addWidget(m_sampleOption, 0, 0, 1, 2);
    calGrid->addWidget(m_labelSampleNo, 1, 0);
    calGrid->addWidget(m_sampleNo, 1, 1);
    calGrid->addWidget(m_parameterOption, 2, 0, 1, 2);
    // Coefficient Kk sits at grid row 3 + k, under the two radio buttons and the sample row.
    for (int k = 0; k < 4; ++k) {
        m_labelPara[size_t(k)] = Named(new QLabel(QStringLiteral("K%1 =").arg(k)), QStringLiteral("LabelPara%1").arg(k));
        m_paraText[size_t(k)] = Named(new QLineEdit, QStringLiteral("ParaText%1").arg(k));
        // Only the wavelength and coefficient fields get the focus-out filter; the factor fields
        // (m_textPara) are never clamped.
        m_paraText[size_t(k)]->installEventFilter(this);
        calGrid->addWidget(m_labelPara[size_t(k)], 3 + k, 0);
        calGrid->addWidget(m_paraText[size_t(k)], 3 + k, 1);
    }

    auto *count = Frame("FrameWavelengthNo", 1067);
    auto *countRow = new QHBoxLayout(count);
    countRow->addWidget(Named(new QLabel(ResString(1301)), QStringLiteral("LabelWavelengthNo")));
    m_waveLengthNo = Named(new QComboBox, QStringLiteral("WaveLengthNoCombo"));
    countRow->addWidget(m_waveLengthNo);

    auto *wavelengths = Frame("FrameWavelength", 1068);
    auto *wlGrid = new QGridLayout(wavelengths);
    for (int n = 0; n < 3; ++n) {
        const size_t i = size_t(n);
        m_labelWavelength[i] = Named(new QLabel(ResString(1069 + n)), QStringLiteral("LabelWavelength%1").arg(n + 1));
        m_wavelengthText[i] = Named(new QLineEdit, QStringLiteral("WavelengthText%1").arg(n));
        m_wavelengthText[i]->installEventFilter(this);
        m_labelNm[i] = Named(new QLabel(QStringLiteral("nm")), QStringLiteral("Label1%1").arg(n + 1));
        m_textPara[i] = Named(new QLineEdit, QStringLiteral("TextPara%1").arg(n + 1));
        wlGrid->addWidget(m_labelWavelength[i], n, 0);
        wlGrid->addWidget(m_wavelengthText[i], n, 1);
        wlGrid->addWidget(m_labelNm[i], n, 2);
        wlGrid->addWidget(m_textPara[i], n, 3);
    }

    // OK runs OKCmd_Click, which decides itself whether to accept, reject or stay open.
    QHBoxLayout *buttons = okCancelRow([this] { OKCmd_Click(); });

    auto *left = new QVBoxLayout;
    left->addWidget(fitting);
    left->addWidget(unit);
    left->addWidget(calibration);
    auto *right = new QVBoxLayout;
    right->addWidget(count);
    right->addWidget(wavelengths);
    right->addStretch();
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    // A new fitting method changes which coefficients are editable, but only while coefficients,
    // not standards, are the calibration.
    connect(m_formular, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (m_parameterOption->isChecked())
            ShowParameterFields();
    });
    connect(m_sampleOption, &QRadioButton::toggled, this, &FrmQuaConfig::CalibrationChosen);
    // These signals are connected before Form_Load, so filling and selecting items there already
    // runs the handlers.
    connect(m_waveLengthNo, qOverload<int>(&QComboBox::currentIndexChanged), this, &FrmQuaConfig::WaveLengthNoCombo_Click);
}

void FrmQuaConfig::Form_Load()
{
    // Sample numbers 1 to 20 at indices 0 to 19; ApplyToDocument stores index + 1.
    for (int n = 1; n <= 20; ++n)
        m_sampleNo->addItem(QStringLiteral("  ") + QString::number(n));
    m_formular->addItems({ResString(1073), ResString(1074), ResString(1075), ResString(1076)});
    m_formular->setCurrentIndex(1);
    m_waveLengthNo->addItems({ResString(1077), ResString(1303)});
    m_waveLengthNo->setCurrentIndex(0);
    m_concUnit->addItems(PresetUnits());
    // A custom unit saved by an earlier OK joins the list, so it can be chosen again.
    const QString custom = m_main.settings().read(QuaSettingKeys::CustomConcUnit);
    if (!custom.isEmpty())
        m_concUnit->addItem(custom);

    SelectIndex(m_formular, m_doc.QUA_FittingLine);
    SelectIndex(m_sampleNo, m_doc.QUA_SampleNO - 1);
    // Curve item 1 means calibration by standards; any other value selects the coefficient option.
    m_sampleOption->setChecked(m_doc.QUA_Curve_Item == 1);
    m_parameterOption->setChecked(m_doc.QUA_Curve_Item != 1);
    // Called directly because setChecked emits toggled only when the state changes, and the enable
    // state must hold even then. The method combo is already set, so ShowParameterFields sees the
    // document's method.
    CalibrationChosen();
    // A unit not in the list gives index -1, leaving no item selected; setEditText then still
    // shows the document's unit.
    const int unitIndex = m_concUnit->findText(m_doc.QUA_ConcUnit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_concUnit->setCurrentIndex(unitIndex);
    m_concUnit->setEditText(m_doc.QUA_ConcUnit);
    SelectIndex(m_waveLengthNo, m_doc.QUA_WaveLength_No - 1);
    // Called directly for the same reason as CalibrationChosen: the index may not have changed.
    WaveLengthNoCombo_Click();
    for (int n = 0; n < 3; ++n) {
        const double wl = m_doc.GetWaveLength(n);
        FillNumberBox(m_wavelengthText[size_t(n)], wl, FormatPattern(wl, QStringLiteral("0.0")));
    }
    const std::array<double, 4> k{m_doc.QUA_Curve_K0, m_doc.QUA_Curve_K1, m_doc.QUA_Curve_K2, m_doc.QUA_Curve_K3};
    for (size_t i = 0; i < 4; ++i)
        FillNumberBox(m_paraText[i], k[i], FormatAutoPrecision(k[i]));
    const std::array<double, 3> factors{m_doc.QUA_WavelengthPara1, m_doc.QUA_WavelengthPara2, m_doc.QUA_WavelengthPara3};
    for (size_t i = 0; i < 3; ++i)
        FillNumberBox(m_textPara[i], factors[i], FormatAutoPrecision(factors[i]));
    // The third wavelength is carried, never offered.
    m_labelWavelength[2]->hide();
    m_wavelengthText[2]->hide();
    m_labelNm[2]->hide();
    m_textPara[2]->hide();
}

void FrmQuaConfig::CalibrationChosen()
{
    // With standards the sample count is editable and every coefficient field is locked; otherwise
    // the method decides the coefficients.
    const bool standards = m_sampleOption->isChecked();
    m_labelSampleNo->setEnabled(standards);
    m_sampleNo->setEnabled(standards);
    if (standards) {
        for (size_t k = 0; k < 4; ++k) {
            m_labelPara[k]->setEnabled(false);
            m_paraText[k]->setEnabled(false);
        }
    } else {
        ShowParameterFields();
    }
}

// The coefficients the chosen fitting method uses.
void FrmQuaConfig::ShowParameterFields()
{
    const int method = m_formular->currentIndex();
    // Method 0 uses K1 only, method 1 K0 and K1, method 2 K0 to K2, method 3 all four. For
    // example, index 2 gives {true, true, true, false}.
    const std::array<bool, 4> used{method != 0, true, method >= 2, method == 3};
    for (size_t k = 0; k < 4; ++k) {
        m_labelPara[k]->setEnabled(used[k]);
        m_paraText[k]->setEnabled(used[k]);
    }
}

void FrmQuaConfig::WaveLengthNoCombo_Click()
{
    // Index 0 is one wavelength, index 1 two. The second row is editable only for two; the third
    // is always disabled.
    const bool two = m_waveLengthNo->currentIndex() == 1;
    m_labelWavelength[1]->setEnabled(two);
    m_wavelengthText[1]->setEnabled(two);
    m_textPara[1]->setEnabled(two);
    m_labelWavelength[2]->setEnabled(false);
    m_wavelengthText[2]->setEnabled(false);
    m_textPara[2]->setEnabled(false);
}

bool FrmQuaConfig::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched, never consumed; it always goes on to ShellDialog.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_wavelengthText[size_t(i)])
                WavelengthText_LostFocus(i);
        for (int i = 0; i < 4; ++i)
            if (watched == m_paraText[size_t(i)])
                ParaText_LostFocus(i);
    }
    return ShellDialog::eventFilter(watched, event);
}

// A wavelength outside the instrument's range (or not a number) becomes the nearest limit.
void FrmQuaConfig::WavelengthText_LostFocus(int index)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *field = m_wavelengthText[size_t(index)];
    if (NumberBoxUnchanged(field))
        return;
    const std::optional<double> v = ParseReal(field->text());
    // Text that is not a number becomes the maximum wavelength, not the nearer limit. For example,
    // with a range of 190 to 1100, "abc" shows 1100.0 and 150 shows 190.0.
    double shown = v ? *v : instrument.InstrumentMaxWL;
    if (shown > instrument.InstrumentMaxWL)
        shown = instrument.InstrumentMaxWL;
    else if (shown < instrument.InstrumentMinWL)
        shown = instrument.InstrumentMinWL;
    field->setText(FormatPattern(shown, QStringLiteral("0.0")));
}

void FrmQuaConfig::ParaText_LostFocus(int index)
{
    QLineEdit *field = m_paraText[size_t(index)];
    if (NumberBoxUnchanged(field))
        return;
    const std::optional<double> v = ParseReal(field->text());
    // Text that is not a number becomes +kCoefficientLimit; a value below -kCoefficientLimit
    // becomes -kCoefficientLimit. Both limits are shown with one decimal, while a value in range
    // keeps automatic precision.
    if (!v || *v > kCoefficientLimit)
        field->setText(FormatPattern(kCoefficientLimit, QStringLiteral("0.0")));
    else if (*v < -kCoefficientLimit)
        field->setText(FormatPattern(-kCoefficientLimit, QStringLiteral("0.0")));
    else
        field->setText(FormatAutoPrecision(*v));
}

void FrmQuaConfig::OKCmd_Click()
{
    // A document with records cannot change its method: the user is offered a new document
    // instead, and nothing is applied. Answering No leaves the dialog open.
    if (m_doc.QUA_RecordNo != 0) {
        if (m_main.commonDialog().question(this, windowTitle(), ResString(1072), CommonDialog::Buttons::YesNo,
                                           CommonDialog::Icon::Information)
            != CommonDialog::Answer::Yes)
            return;
        // Rejected first, so the new document is created only after this dialog is gone.
        reject();
        // The new document opens once this dialog is gone.
        m_main.newDocumentLater(104); // a new quantitation
        return;
    }
    // The document must be updated first, because WriteSection reads most values back from it.
    ApplyToDocument();
    WriteSection();
    accept();
}

// Every field is applied, enabled or not; a field that holds no number leaves its value.
void FrmQuaConfig::ApplyToDocument()
{
    const auto number = [](QLineEdit *field, double &into) {
        if (const std::optional<double> v = ParseReal(NumberBoxText(field)))
            into = *v;
    };
    m_doc.QUA_FittingLine = m_formular->currentIndex();
    m_doc.QUA_SampleNO = m_sampleNo->currentIndex() + 1;
    // 1 for standards and 2 for coefficients; ConcFromAbs uses the entered coefficients only when
    // this is 2.
    m_doc.QUA_Curve_Item = m_sampleOption->isChecked() ? 1 : 2;
    // For the editable combo this is the edit text, so a typed unit is stored as typed.
    m_doc.QUA_ConcUnit = m_concUnit->currentText();
    m_doc.QUA_WaveLength_No = m_waveLengthNo->currentIndex() + 1;
    for (int i = 0; i < 3; ++i)
        if (const std::optional<double> v = ParseReal(NumberBoxText(m_wavelengthText[size_t(i)])))
            m_doc.SetWaveLength(*v, i);
    number(m_paraText[0], m_doc.QUA_Curve_K0);
    number(m_paraText[1], m_doc.QUA_Curve_K1);
    number(m_paraText[2], m_doc.QUA_Curve_K2);
    number(m_paraText[3], m_doc.QUA_Curve_K3);
    number(m_textPara[0], m_doc.QUA_WavelengthPara1);
    number(m_textPara[1], m_doc.QUA_WavelengthPara2);
    number(m_textPara[2], m_doc.QUA_WavelengthPara3);
}

void FrmQuaConfig::WriteSection()
{
    namespace K = QuaSettingKeys;
    Settings &settings = m_main.settings();
    // Held until the function returns, so every write below happens while the batch exists.
    SettingsBatch batch(settings);
    settings.write(K::FittingLine, m_doc.QUA_FittingLine);
    settings.write(K::SampleNumber, m_doc.QUA_SampleNO);
    settings.write(K::CurveItem, m_doc.QUA_Curve_Item);
    settings.write(K::CurveK0, m_doc.QUA_Curve_K0);
    settings.write(K::CurveK1, m_doc.QUA_Curve_K1);
    settings.write(K::CurveK2, m_doc.QUA_Curve_K2);
    settings.write(K::CurveK3, m_doc.QUA_Curve_K3);
    settings.write(K::ConcUnit, m_doc.QUA_ConcUnit);
    const QString unit = m_concUnit->currentText();
    // Text that is not a list item is a typed unit; it is saved as the custom unit that Form_Load
    // adds next time. A preset or already saved custom unit is not rewritten.
    if (m_concUnit->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        settings.write(K::CustomConcUnit, unit);
    settings.write(K::WaveLengthNumber, m_doc.QUA_WaveLength_No);
    const std::array<const SettingKey<double> *, 3> wavelengthKeys{&K::WaveLength1, &K::WaveLength2, &K::WaveLength3};
    // The wavelengths are parsed again from the fields rather than read from the document; a field
    // without a number leaves its setting unwritten.
    for (size_t i = 0; i < 3; ++i)
        if (const std::optional<double> v = ParseReal(NumberBoxText(m_wavelengthText[i])))
            settings.write(*wavelengthKeys[i], *v);
    settings.write(K::WaveLengthPara1, m_doc.QUA_WavelengthPara1);
    settings.write(K::WaveLengthPara2, m_doc.QUA_WavelengthPara2);
    settings.write(K::WaveLengthPara3, m_doc.QUA_WavelengthPara3);
}

} // namespace halvex
