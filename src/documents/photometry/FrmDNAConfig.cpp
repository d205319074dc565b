/*
 * Runs the DNA/protein settings dialog, laid out in twips: a formula picture, three exclusive mode
 * buttons, three wavelength boxes and four factor boxes. Each showing starts with Form_Load. It
 * clears and enables all seven boxes, unchecks the modes and redraws the formulas, then checks the
 * document's mode and fills the boxes from the document. Picking a preset fills and locks every
 * box; Custom unlocks them. m_selectedMode follows the last choice. OK stays open while the
 * wavelengths do not read; otherwise it writes factors, wavelengths and mode to the document and
 * saves them.
 */
#include "documents/photometry/FrmDNAConfig.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/RetainedPicture.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/TwipsImage.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/FrmDNA.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <optional>
#include <vector>

namespace halvex {
namespace {

// A piece of a formula line: main text at 14 pt or a subscript at 8 pt.
struct FormulaPiece {
    bool subscript;
    QString text;
};

// Draws one line of pieces from x = 150 twips; a subscript stands half a main line lower.
void DrawFormulaLine(QPainter &p, const QFont &face, double top, const std::vector<FormulaPiece> &pieces)
{
    double x = 150;
    // Until a main piece is drawn, subscriptTop equals top, so a subscript placed first would sit
    // on the main line.
    double subscriptTop = top;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const FormulaPiece &piece = pieces[i];
        // Each piece sets its own size before it is measured, so the advance matches its font.
        p.setFont(FontInTwips(face, piece.subscript ? 8 : 14));
        const QFontMetricsF fm(p.font());
        DrawTextAt(p, x, piece.subscript ? subscriptTop : top, piece.text);
        // The last piece needs no advance.
        if (i + 1 == pieces.size())
            break;
        // The advance is rounded half to even to whole units, and the next piece starts there.
        x += double(RoundHalfEven(fm.horizontalAdvance(piece.text)));
        // Only a main piece moves the subscript line: half its rounded font height below top. A
        // height of 300 puts subscripts at top + 150.
        if (!piece.subscript)
            subscriptTop = top + double(RoundHalfEven(fm.height()) / 2);
    }
}

// The formulas' typeface, or the dialog's own where it is not installed.
QFont FormulaFace(const QFont &dialogFont)
{
    QFont face = dialogFont;
    const QString wanted = QStringLiteral("Comic Sans MS");
    // If the family is missing, the dialog font's family stays; bold and italic are cleared either
    // way.
    if (QFontDatabase::families().contains(wanted))
        face.setFamily(wanted);
    face.setBold(false);
    face.setItalic(false);
    return face;
}

} // namespace

FrmDNAConfig::FrmDNAConfig(DocumentHost &main, FrmDNA &doc)
    : ShellDialog(&doc, main.uiFont()), m_main(main), m_doc(doc)
{
    setWindowTitle(ResString(1041));
    BuildControls();
    setFixedSize(TwipsToPixels(7635), TwipsToPixels(3570));
}

void FrmDNAConfig::BuildControls()
{
    m_picFormular = new RetainedPicture(this);
    PlaceControl(m_picFormular, "PicFormular", {120, 120, 7335, 975});
    m_picFormular->setBackground(Qt::white);

    auto *modeFrame = new QGroupBox(ResString(1031), this);
    PlaceControl(modeFrame, "FrameMode", {120, 1200, 2295, 1815});
    auto *modeBox = new QWidget(modeFrame);
    PlaceControl(modeBox, "ModeContainer", {120, 360, 2055, 1215});
    m_item1 = new QRadioButton(ResString(1032), modeBox);
    PlaceControl(m_item1, "Item1Option", {0, 0, 1815, 375});
    m_item2 = new QRadioButton(ResString(1033), modeBox);
    PlaceControl(m_item2, "Item2Option", {0, 360, 1815, 375});
    m_custom = new QRadioButton(ResString(1034), modeBox);
    PlaceControl(m_custom, "CustomOption", {0, 720, 1815, 375});
    m_modes = new QButtonGroup(this);
    for (QRadioButton *option : {m_item1, m_item2, m_custom})
        m_modes->addButton(option);
    // clicked is not emitted by setChecked, so Form_Load calls the handlers itself after checking
    // a button.
    connect(m_item1, &QRadioButton::clicked, this, &FrmDNAConfig::Item1Option_Click);
    connect(m_item2, &QRadioButton::clicked, this, &FrmDNAConfig::Item2Option_Click);
    connect(m_custom, &QRadioButton::clicked, this, &FrmDNAConfig::CustomOption_Click);

    BuildWavelengthFrame();
    BuildParameterFrame();

    placeOkCancel(TwipsPlace({4080, 3120, 1335, 375}), TwipsPlace({5760, 3120, 1335, 375}), [this] { OKCmd_Click(); });
}

void FrmDNAConfig::BuildWavelengthFrame()
{
    auto *frame = new QGroupBox(ResString(1035), this);
    PlaceControl(frame, "FrameWavelength", {2520, 1200, 2415, 1815});
    auto *box = new QWidget(frame);
    PlaceControl(box, "WavelengthContainer", {120, 360, 2175, 1335});
    const std::array<const char *, 3> labelNames = {"WL1Label", "WL2Label", "WLRefLabel"};
    const std::array<const char *, 3> textNames = {"WL1Text", "WL2Text", "WLRefText"};
    const std::array<const char *, 3> unitNames = {"Label1", "Label2", "Label3"};
    for (size_t i = 0; i < 3; ++i) {
        // Rows are 480 twips apart, and labels sit 30 twips lower to line up with the boxes.
        const int top = 480 * int(i);
        // Strings 1036 to 1038 are the three wavelength captions; DrawFormula uses the same
        // strings as subscripts.
        PlaceControl(new QLabel(ResString(1036 + int(i)), box), labelNames[i], {0, top + 30, 855, 255});
        m_wlTexts[i] = new QLineEdit(box);
        PlaceControl(m_wlTexts[i], textNames[i], {840, top, 855, 285});
        PlaceControl(new QLabel(QStringLiteral("nm"), box), unitNames[i], {1800, top + 30, 495, 255});
        QLineEdit *text = m_wlTexts[i];
        // The box pointer is captured, so one handler serves all three boxes.
        connect(text, &QLineEdit::editingFinished, this, [this, text] { WavelengthText_LostFocus(text); });
    }
}

void FrmDNAConfig::BuildParameterFrame()
{
    auto *frame = new QGroupBox(ResString(1039), this);
    PlaceControl(frame, "FrameParameter", {5040, 1200, 2415, 1815});
    auto *box = new QWidget(frame);
    PlaceControl(box, "ParameterContainer", {360, 360, 1815, 1395});
    const std::array<const char *, 4> labelNames = {"f1Label", "f2Label", "f3Label", "f4Label"};
    const std::array<const char *, 4> textNames = {"F1Text", "F2Text", "F3Text", "F4Text"};
    for (size_t i = 0; i < 4; ++i) {
        const int top = 360 * int(i);
        // Builds the captions "F1=" to "F4=".
        const QString caption = QLatin1Char('F') + FormatWhole(int64_t(i) + 1) + QLatin1Char('=');
        PlaceControl(new QLabel(caption, box), labelNames[i], {120, top + 30, 495, 255});
        m_factorTexts[i] = new QLineEdit(box);
        PlaceControl(m_factorTexts[i], textNames[i], {600, top, 855, 285});
    }
}

std::array<QLineEdit *, 7> FrmDNAConfig::boxes() const
{
    // Wavelength boxes come first, then factors, so callers can clear or enable all seven in one
    // loop.
    return {m_wlTexts[0], m_wlTexts[1], m_wlTexts[2], m_factorTexts[0], m_factorTexts[1], m_factorTexts[2],
            m_factorTexts[3]};
}

void FrmDNAConfig::showModal()
{
    // Form_Load runs before each exec, so the boxes show the document's values, not edits left
    // from a cancelled showing.
    Form_Load();
    exec();
}

void FrmDNAConfig::Form_Load()
{
    for (QLineEdit *box : boxes()) {
        box->clear();
        box->setEnabled(true);
    }
    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
    // while all are unchecked.
    m_modes->setExclusive(false);
    for (QAbstractButton *option : m_modes->buttons())
        option->setChecked(false);
    m_modes->setExclusive(true);
    DrawFormula();

    // A mode other than 1, 2 or 3 checks no button and leaves m_selectedMode as it was (0 if never
    // chosen).
    const double mode = m_doc.DNA_Option;
    if (mode == 1) {
        m_item1->setChecked(true);
        // The preset locks the boxes; the fills below then replace the preset's text with the
        // document's own values, which stay locked.
        Item1Option_Click();
    } else if (mode == 2) {
        m_item2->setChecked(true);
        Item2Option_Click();
    } else if (mode == 3) {
        m_custom->setChecked(true);
        CustomOption_Click();
    }
    for (size_t i = 0; i < 3; ++i)
        FillNumberBox(m_wlTexts[i], m_doc.GetWaveLength(int(i)), FormatPattern(m_doc.GetWaveLength(int(i)), QStringLiteral("0.0")));
    const std::array<double, 4> factors = {m_doc.DNA_F1, m_doc.DNA_F2, m_doc.DNA_F3, m_doc.DNA_F4};
    for (size_t i = 0; i < 4; ++i)
        FillNumberBox(m_factorTexts[i], factors[i], FormatReal(factors[i]));
}

void FrmDNAConfig::ApplyPreset(int32_t mode, const std::array<double, 3> &wavelengths, const std::array<double, 4> &factors)
{
    for (size_t i = 0; i < 3; ++i) {
        FillNumberBox(m_wlTexts[i], wavelengths[i], FormatPattern(wavelengths[i], QStringLiteral("0.0")));
        // Preset values cannot be edited until Custom is chosen.
        m_wlTexts[i]->setEnabled(false);
    }
    for (size_t i = 0; i < 4; ++i) {
        FillNumberBox(m_factorTexts[i], factors[i], FormatReal(factors[i]));
        m_factorTexts[i]->setEnabled(false);
    }
    // Only the mode number is recorded here; the document changes only on OK.
    m_selectedMode = mode;
}

void FrmDNAConfig::Item1Option_Click()
{
    ApplyPreset(kDnaMode1.mode, kDnaMode1.wavelengths, kDnaMode1.factors);
}

void FrmDNAConfig::Item2Option_Click()
{
    ApplyPreset(kDnaMode2.mode, kDnaMode2.wavelengths, kDnaMode2.factors);
}

void FrmDNAConfig::CustomOption_Click()
{
    // Custom unlocks the boxes but keeps whatever text they hold.
    for (QLineEdit *box : boxes())
        box->setEnabled(true);
    m_selectedMode = 3;
}

void FrmDNAConfig::WavelengthText_LostFocus(QLineEdit *box)
{
    // An untouched box is skipped, so its filled text is not rewritten.
    if (NumberBoxUnchanged(box))
        return;
    const InstrumentState &instrument = m_main.instrumentState();
    // The text is replaced by the result of checking it against the instrument's range.
    box->setText(CheckAnalysisWavelengthText(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL));
}

void FrmDNAConfig::OKCmd_Click()
{
    const std::optional<std::array<double, 3>> wavelengths =
        ReadAnalysisWavelengths(NumberBoxText(m_wlTexts[0]), NumberBoxText(m_wlTexts[1]), NumberBoxText(m_wlTexts[2]));
    // If the three texts do not read as wavelengths, nothing is written and the dialog stays open
    // after the message.
    if (!wavelengths) {
        m_main.commonDialog().information(this, windowTitle(), ResString(1040));
        return;
    }
    // Pointers to the document's fields let one loop write each factor; a factor that does not
    // parse keeps its old value.
    double *factors[4] = {&m_doc.DNA_F1, &m_doc.DNA_F2, &m_doc.DNA_F3, &m_doc.DNA_F4};
    for (size_t i = 0; i < 4; ++i) {
        if (const std::optional<double> f = ParseDialogNumber(NumberBoxText(m_factorTexts[i])))
            *factors[i] = *f;
    }
    // Wavelengths are written only after all three have read.
    for (size_t i = 0; i < 3; ++i)
        m_doc.SetWaveLength((*wavelengths)[i], int(i));
    // This is the last mode chosen in this dialog on any showing, or 0 if none ever was.
    m_doc.DNA_Option = m_selectedMode;
    // The settings receive the set-up just written, plus the mode.
    SaveDnaSettings(m_main.settings(), m_doc.currentSetup(), m_selectedMode);
    accept();
}

// The two formulas; the picture keeps them until the dialog is shown again.
void FrmDNAConfig::DrawFormula()
{
    const QFont face = FormulaFace(m_picFormular->font());
    // The formulas are inked in the palette's button-text colour.
    const QColor ink = palette().color(QPalette::ButtonText);
    const QString wl1 = ResString(1036), wl2 = ResString(1037), ref = ResString(1038);
    // Reads as C(DNA) = (Abs wl1 - Abs ref) x F1 - (Abs wl2 - Abs ref) x F2. The protein line
    // below swaps wl1 and wl2 and uses F3 and F4.
    const std::vector<FormulaPiece> dna = {
        {false, QStringLiteral("C")},   {true, QStringLiteral("DNA  ")},     {false, QStringLiteral("=(Abs")},
        {true, wl1},                    {false, QStringLiteral("-Abs")},     {true, ref},
        {false, QStringLiteral(")xF1-(Abs")}, {true, wl2},                   {false, QStringLiteral("-Abs")},
        {true, ref},                    {false, QStringLiteral(")xF2")}};
    const std::vector<FormulaPiece> protein = {
        {false, QStringLiteral("C")},   {true, QStringLiteral("Protein")},   {false, QStringLiteral("=(Abs")},
        {true, wl2},                    {false, QStringLiteral("-Abs")},     {true, ref},
        {false, QStringLiteral(")xF3-(Abs")}, {true, wl1},                   {false, QStringLiteral("-Abs")},
        {true, ref},                    {false, QStringLiteral(")xF4")}};
    // The picture is cleared first, so redrawing on each showing does not stack drawings.
    m_picFormular->clear();
    m_picFormular->draw([&](QPainter &p) {
        p.setPen(ink);
        // The two lines start 50 and 450 twips from the picture's top.
        DrawFormulaLine(p, face, 50, dna);
        DrawFormulaLine(p, face, 450, protein);
    });
}

} // namespace halvex
