/*
 * Tests the wavelength-scan settings dialog FrmWLSConfig and the free functions that check its
 * boxes. Table tests call CheckScaleBottom, CheckScaleTop and CheckWavelength directly. The
 * fixture tests build the dialog over a document from WlsWindowFixture and drive its widgets by
 * object name. They then compare the document's curve scale and fields, the "WaveLength Scanning"
 * settings and the bytes of config.ini. Text reaches a box through type(), which raises the signal
 * a user's leaving would, so each box's own check runs before OK reads the values.
 */
#include "../shell/ModalDriver.h"
#include "LeaveEveryBox.h"
#include "QtPrinters.h"
#include "TestLocale.h"
#include "app/NumberText.h"
#include "WlsWindowFixture.h"
#include "documents/common/ScaleLimits.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace halvex {
namespace {

// Mode 1 is clamped to -0.5..3, mode 2 to -1..200 and mode 3 to 0..65535. Mode 3 rounds halves to
// the even integer: 12.5 gives 12 and 13.5 gives 14. Text that does not parse takes the limit of
// its side, not the current value. Mode 3 text such as 1e12 or -1e12 leaves the current value (7,
// 9). A mode 1 bottom of 2 is kept, so neither function compares the value against the other side.
TEST(WlsConfigRules, ScaleBoxesClampToTheirModeLimits)
{
    struct Case {
        int mode;
        bool bottom;
        const char *text;
        double current;
        double expected;
    };
    const Case cases[] = {
        {1, true, "-1", 0, -0.5},      {1, true, "-0.5", 0, -0.5},   {1, false, "3", 0, 3.0},
        {1, false, "3.01", 0, 3.0},    {1, false, "", 1, 3.0},       {1, true, "abc", 1, -0.5},
        {1, true, "2", 0, 2.0},        {2, true, "-5", 0, -1.0},     {2, false, "250", 0, 200.0},
        {2, true, "", 5, -1.0},        {3, false, "70000", 0, 65535}, {3, true, "-3", 5, 0},
        {3, true, "12.5", 0, 12},      {3, false, "13.5", 0, 14},    {3, true, "1e12", 7, 7},
        {3, false, "-1e12", 9, 9},     {3, false, "x", 9, 65535},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.bottom ? " bottom " : " top ") << c.text);
        const double got = c.bottom ? CheckScaleBottom(c.mode, QString::fromLatin1(c.text), c.current)
                                    : CheckScaleTop(c.mode, QString::fromLatin1(c.text), c.current);
        EXPECT_EQ(got, c.expected);
    }
}

// Against the limits passed in, 190 and 1100, a value outside is pulled to the nearer limit and
// flagged for rewrite. Empty or non-numeric text falls to the lower limit, also flagged. A value
// inside, even with decimals such as 546.5, comes back unchanged and unflagged.
TEST(WlsConfigRules, WavelengthBoxesClampToTheInstrumentRange)
{
    struct Case {
        const char *text;
        double value;
        bool rewrite;
    };
    const Case cases[] = {{"100", 190.0, true}, {"1200", 1100.0, true}, {"letters", 190.0, true},
                          {"", 190.0, true},    {"190", 190.0, false},  {"546.5", 546.5, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const WavelengthCheck got = CheckWavelength(QString::fromLatin1(c.text), 190.0, 1100.0);
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(got.rewrite, c.rewrite);
    }
}

class FrmWLSConfigTest : public WlsWindowFixture {
protected:
    // A missing widget records a failure that names it, so a renamed box shows up by name in the
    // test output.
    template <typename W>
    static W *child(FrmWLSConfig &dialog, const char *name)
    {
        W *w = dialog.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand to run the
    // same check the dialog applies when the user leaves the box.
    static void type(FrmWLSConfig &dialog, const char *box, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(dialog, box);
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }
};

TEST_F(FrmWLSConfigTest, LoadingShowsTheDocumentsSettings)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    // Display mode 3 is the energy scale: the dialog opens on the energy option, with the energy
    // bottom and top in the boxes and the amplification list enabled.
    doc->curve().displayMode = 3;
    doc->curve().configured.energyBottom = 100;
    doc->curve().configured.energyTop = 40000;
    doc->Energy_Amp = 12; // outside the list: the list stays on "Auto"
    doc->PrintAllData = false;
    // Speed 2 is shown as the slow option.
    doc->WLS_Speed = 2;
    FrmWLSConfig dialog(*main, doc.get());
    EXPECT_EQ(dialog.windowTitle(), "Wavelength Scan Option");
    EXPECT_TRUE(child<QRadioButton>(dialog, "OptionEnergy")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleBottomText")->text(), "100");
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleTopText")->text(), "40000");
    EXPECT_EQ(child<QLabel>(dialog, "ScaleTopUnitLabel")->text(), "");
    EXPECT_TRUE(child<QComboBox>(dialog, "AmpCombo")->isEnabled());
    EXPECT_EQ(child<QComboBox>(dialog, "AmpCombo")->currentIndex(), 0);
    EXPECT_FALSE(child<QComboBox>(dialog, "InternalWLCombo")->isEnabled()); // the document holds points
    // The print-interval list follows PrintAllData: disabled here, it is enabled once the checkbox
    // is checked below.
    EXPECT_FALSE(child<QComboBox>(dialog, "ComboPrintInterval")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "OptionSlow")->isChecked());
    // 560.0 is the scan's first wavelength, shown with one decimal.
    EXPECT_EQ(child<QLineEdit>(dialog, "StartWLText")->text(), "560.0");
    child<QCheckBox>(dialog, "CheckPrintAllData")->setChecked(true);
    EXPECT_TRUE(child<QComboBox>(dialog, "ComboPrintInterval")->isEnabled());

    // A typed value is kept per mode and shown formatted after switching back.
    main->setDisplayFormats(1, main->RParaFormat);
    // Switching to absorbance enables no amplification list and shows the Abs unit; with the
    // formats set for mode 1, values re-entered later come back with four decimals.
    child<QRadioButton>(dialog, "OptionAbs")->click();
    EXPECT_EQ(child<QLabel>(dialog, "ScaleBottomUnitLabel")->text(), "Abs");
    EXPECT_FALSE(child<QComboBox>(dialog, "AmpCombo")->isEnabled());
    // -1 is below the absorbance limit of -0.5; the box keeps the typed text until the mode
    // changes, and the clamped -0.5 appears only after switching back.
    type(dialog, "ScaleBottomText", "-1");
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleBottomText")->text(), "-1"); // kept as typed
    child<QRadioButton>(dialog, "OptionTrans")->click();
    // The transmittance top is shown with two decimals.
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleTopText")->text(), FormatPattern(doc->curve().configured.transTop, "0.00"));
    child<QRadioButton>(dialog, "OptionAbs")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleBottomText")->text(), "-0.5000");
}

TEST_F(FrmWLSConfigTest, OkWritesThePairsToTheDocumentAndTheSection)
{
    auto doc = makeDocument(); // empty: the interval can be chosen
    // One colour is queued, so the first colour request, for the curve, gets it and the later one,
    // for the peak, finds none.
    dialogs->colors = {QColor(1, 2, 3)};
    FrmWLSConfig dialog(*main, doc.get());
    // 100 lies below the 190 nm lower limit, so leaving the box rewrites it to 190.0 before OK.
    type(dialog, "StartWLText", "100");
    type(dialog, "EndWLText", "800");
    EXPECT_EQ(child<QLineEdit>(dialog, "StartWLText")->text(), "190.0");
    type(dialog, "ScaleBottomText", "1");
    type(dialog, "ScaleTopText", "2");
    // In Qt, activated is emitted only for user choices, not by setCurrentIndex, so the test
    // raises it after setting the index.
    child<QComboBox>(dialog, "InternalWLCombo")->setCurrentIndex(5);
    Q_EMIT child<QComboBox>(dialog, "InternalWLCombo")->activated(5);
    child<QPushButton>(dialog, "PictureCurve")->click();
    child<QPushButton>(dialog, "PicturePeak")->click(); // cancelled: stays
    const int32_t peakColor = doc->marks.PeakColor;
    child<QCheckBox>(dialog, "CheckPrintMaxMinAverage")->setChecked(true);
    child<QRadioButton>(dialog, "OptionQuick")->click();
    child<QPushButton>(dialog, "OKCmd")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(doc->curve().configured.xStart, 190.0);
    EXPECT_EQ(doc->curve().configured.xEnd, 800.0);
    EXPECT_EQ(doc->curve().configured.absBottom, 1.0);
    EXPECT_EQ(doc->curve().configured.absTop, 2.0);
    EXPECT_EQ(doc->IntervalWL, 5);
    // Colours are packed as red + green*256 + blue*65536: here 1 + 512 + 196608 = 197121.
    EXPECT_EQ(doc->marks.CurveColor, 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(doc->marks.PeakColor, peakColor);
    EXPECT_TRUE(doc->PrintMaxMinAverage);
    // The quick option stores speed 0, written under Quick Speed.
    EXPECT_EQ(doc->WLS_Speed, 0);
    // Whole numbers are written without decimals, and booleans as True or False.
    EXPECT_EQ(setting("Start WaveLength"), "190");
    EXPECT_EQ(setting("End WaveLength"), "800");
    EXPECT_EQ(setting("Abs Bottom"), "1");
    EXPECT_EQ(setting("Abs Top"), "2");
    EXPECT_EQ(setting("Interval WaveLength"), "5");
    EXPECT_EQ(setting("Curve Color"), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(setting("Quick Speed"), "0");
    EXPECT_EQ(setting("Print Data List"), "False");
    // Fields the dialog leaves alone, such as Energy Lamp, are still written with the document's
    // value.
    EXPECT_EQ(setting("Energy Lamp"), QString::number(doc->Energy_Lamp));

    // A window created now reads back what the dialog wrote.
    WlsSettings back;
    // Reading the same section back into a fresh WlsSettings checks that the keys and number
    // formats OK wrote are the ones the loader expects.
    LoadWlsSettings(main->settings(), back);
    EXPECT_EQ(back.StartWL, 190.0);
    EXPECT_EQ(back.EndWL, 800.0);
    EXPECT_EQ(back.AbsBottom, 1.0);
    EXPECT_EQ(back.AbsTop, 2.0);
    EXPECT_EQ(back.IntervalWL, 5);
    EXPECT_EQ(back.marks.CurveColor, doc->marks.CurveColor);
    EXPECT_EQ(back.WLS_Speed, 0);
    EXPECT_EQ(back.Energy_Lamp, doc->Energy_Lamp);
    EXPECT_EQ(back.marks.GridEnable, doc->marks.GridEnable);
}

// Opening the dialog and pressing OK changes nothing, though the boxes show fewer decimals than
// the values from config.ini hold: a box whose text is the one the dialog put there keeps its value.
TEST_F(FrmWLSConfigTest, OkWithNoChangeKeepsEveryExactValue)
{
    // Each value has more decimals than its box shows; for example, 350.25 against the 0.0 pattern
    // of the start box.
    const std::pair<const char *, const char *> stored[] = {
        {"Start WaveLength", "350.25"}, {"Abs Top", "2.5555"}, {"Abs Bottom", "-0.4444"}};
    // Locales format numbers differently, so the box text differs from round to round while the
    // stored values must not.
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        // The section is rewritten each round, so every locale starts from the same stored text.
        for (const auto &[key, text] : stored)
            main->settings().WriteSetting(QStringLiteral("WaveLength Scanning"), QLatin1String(key), QLatin1String(text));
        auto doc = makeDocument();
        FrmWLSConfig dialog(*main, doc.get());
        EXPECT_EQ(child<QLineEdit>(dialog, "StartWLText")->text(), FormatPattern(350.25, QStringLiteral("0.0")));
        LeaveEveryBox(dialog);
        child<QPushButton>(dialog, "OKCmd")->click();
        EXPECT_EQ(doc->curve().configured.xStart, 350.25);
        EXPECT_EQ(doc->curve().configured.absTop, 2.5555);
        EXPECT_EQ(doc->curve().configured.absBottom, -0.4444);
        // The stored text itself must be unchanged, not merely an equal number.
        for (const auto &[key, text] : stored)
            EXPECT_EQ(setting(key), QLatin1String(text)) << key;
    }
}

// OK refuses a range or shown scale that does not rise, with the box's message and focus, and
// writes nothing.
TEST_F(FrmWLSConfigTest, OkRefusesRangesThatDoNotRise)
{
    struct Case {
        const char *start, *end, *bottom, *top;
        const char *focus;
        int message;
    };
    // Start/end refusals focus the end box with message 1006; bottom/top refusals focus the top
    // box with message 3201. Equal ends count as not rising.
    const Case cases[] = {
        {"800", "100", "0", "1", "EndWLText", 1006}, // the end is first limited to 190
        {"500", "500", "0", "1", "EndWLText", 1006},
        {"400", "500", "1", "1", "ScaleTopText", 3201},
        {"400", "500", "2", "1", "ScaleTopText", 3201},
    };
    auto doc = makeDocument();
    // The config.ini bytes are captured once, so any write by a refused OK would show at the end.
    const QByteArray before = ReadAll(dir.filePath("config.ini"));
    const CurveScale scale = doc->curve().configured;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << ", " << c.bottom << ".." << c.top);
        FrmWLSConfig dialog(*main, doc.get());
        // Messages from building the dialog are cleared, so only the one raised by OK is compared.
        dialogs->shown.clear();
        type(dialog, "StartWLText", QString::fromLatin1(c.start));
        type(dialog, "EndWLText", QString::fromLatin1(c.end));
        type(dialog, "ScaleBottomText", QString::fromLatin1(c.bottom));
        type(dialog, "ScaleTopText", QString::fromLatin1(c.top));
        child<QPushButton>(dialog, "OKCmd")->click();
        // Each refused OK shows exactly one message and leaves the dialog open, unaccepted.
        EXPECT_EQ(dialogs->messages(), QStringList{ResString(c.message)});
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, c.focus));
    }
    EXPECT_EQ(doc->curve().configured.xEnd, scale.xEnd);
    EXPECT_EQ(doc->curve().configured.absTop, scale.absTop);
    EXPECT_EQ(ReadAll(dir.filePath("config.ini")), before);
}

TEST_F(FrmWLSConfigTest, CancelAndNoDocumentWriteNothing)
{
    auto doc = makeDocument();
    const QByteArray before = ReadAll(dir.filePath("config.ini"));
    const double start = doc->curve().configured.xStart;
    {
        // Cancel discards both a typed start and a toggled grid option.
        FrmWLSConfig dialog(*main, doc.get());
        type(dialog, "StartWLText", "500");
        child<QCheckBox>(dialog, "CheckGrid")->setChecked(!doc->marks.GridEnable);
        child<QPushButton>(dialog, "CancelCmd")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        // With no document, the boxes show 0.0, the interval list has no selection, and OK writes
        // nothing.
        FrmWLSConfig dialog(*main, nullptr);
        EXPECT_EQ(child<QLineEdit>(dialog, "StartWLText")->text(), "0.0");
        EXPECT_EQ(child<QComboBox>(dialog, "ComboPrintInterval")->currentIndex(), -1);
        child<QPushButton>(dialog, "OKCmd")->click();
    }
    EXPECT_EQ(doc->curve().configured.xStart, start);
    EXPECT_EQ(ReadAll(dir.filePath("config.ini")), before);
}

TEST_F(FrmWLSConfigTest, ShowConfigWindowShowsTheDialogModallyThenApplies)
{
    auto doc = makeDocument();
    // The displayed start differs from the configured one, so applying the dialog can be seen to
    // reset the view.
    doc->curve().displayed.xStart = 500; // a zoomed view
    WhenModal<FrmWLSConfig>([](FrmWLSConfig &dialog) {
        QLineEdit *end = dialog.findChild<QLineEdit *>(QStringLiteral("EndWLText"));
        // Only setText, with no editingFinished: OK still takes the box's current text.
        end->setText(QStringLiteral("700"));
        dialog.findChild<QPushButton *>(QStringLiteral("OKCmd"))->click();
    });
    // Returns after the modal dialog closes; the displayed scale then matches the configured one,
    // the new end included.
    doc->ShowConfigWindow();
    EXPECT_EQ(doc->curve().configured.xEnd, 700.0);
    EXPECT_EQ(doc->curve().displayed.xEnd, 700.0);
    EXPECT_EQ(doc->curve().displayed.xStart, doc->curve().configured.xStart);
}

} // namespace
} // namespace halvex
