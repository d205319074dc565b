/*
 * Drives the multi-wavelength and DNA/protein configuration dialogs as a user would, using the
 * fixture's documents, its config.ini and its recorded message boxes. Box finds a named line edit.
 * Type fills it and emits editingFinished, the signal the dialogs' per-box checks answer to, so
 * each typed value goes through the same check as a real edit. Tests either call Form_Load and the
 * handlers directly on the object configWindow() returns, or queue a callback with WhenModal and
 * let ShowConfigWindow run the dialog. The second path is the one that exercises acceptance and
 * cancellation.
 */
#include "MultiDnaFixture.h"

#include "../shell/ModalDriver.h"
#include "IniSectionLines.h"
#include "LeaveEveryBox.h"
#include "TestLocale.h"
#include "app/NumberText.h"
#include "documents/common/RetainedPicture.h"
#include "documents/photometry/FrmDNAConfig.h"
#include "documents/photometry/FrmMultiConfig.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace halvex;

namespace {

// Records a non-fatal failure naming the missing box, but still returns whatever findChild gave,
// null included.
QLineEdit *Box(QWidget &dialog, const QString &name)
{
    QLineEdit *box = dialog.findChild<QLineEdit *>(name);
    EXPECT_NE(box, nullptr) << name.toStdString();
    return box;
}

// QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to make the
// dialog check the new text as if the box had been left.
void Type(QWidget &dialog, const QString &name, const QString &text)
{
    QLineEdit *box = Box(dialog, name);
    box->setText(text);
    Q_EMIT box->editingFinished();
}

// Object names of the fifteen rows' boxes are numbered from 0, while the labels count from 1
// ("WLLabel0" reads "Wavelength1").
QString WL(int row) { return QStringLiteral("WLText%1").arg(row); }
QString Para(int row) { return QStringLiteral("ParaText%1").arg(row); }

} // namespace

TEST_F(MultiDnaTest, MultiDialogOpensOnTheDocumentsCountAndRows)
{
    MultiSetup five;
    five.MULTI_WorkWLNo = 5;
    // All fifteen slots are filled: wavelengths run down 700, 690, … 560 and coefficients run 0.5,
    // 1.5, … 14.5, so each row holds a distinct value whether it is enabled or not.
    for (size_t k = 0; k < 15; ++k) {
        five.WorkWaveLength[k] = 700.0 - 10.0 * double(k);
        five.WorkParameter[k] = 0.5 + double(k);
    }
    auto doc = makeDocument<FrmMulti>(QStringLiteral("five.mul"));
    doc->mmuOpenFile(writeMul("five.mul", five, {}));
    FrmMultiConfig &dialog = doc->configWindow();
    dialog.Form_Load();
    EXPECT_EQ(dialog.findChild<QComboBox *>("WLNoCombo")->currentText(), "5");
    EXPECT_EQ(dialog.findChild<QComboBox *>("WLNoCombo")->font().family(), "Verdana");
    EXPECT_EQ(dialog.findChild<QLabel *>("WLLabel0")->text(), "Wavelength1");
    EXPECT_EQ(dialog.findChild<QLabel *>("ParaLabel14")->text(), "Parameter15");
    // Every row shows the file's value, even though only the first five (the working count) are
    // enabled; wavelengths use the "0.0" pattern and coefficients use FormatReal.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Box(dialog, WL(i))->isEnabled(), i < 5);
        EXPECT_EQ(Box(dialog, Para(i))->isEnabled(), i < 5);
        EXPECT_EQ(Box(dialog, WL(i))->text(), FormatPattern(five.WorkWaveLength[size_t(i)], "0.0"));
        EXPECT_EQ(Box(dialog, Para(i))->text(), FormatReal(five.WorkParameter[size_t(i)]));
    }
    dialog.WLNoCombo_Click(1); // a smaller count disables rows without clearing them
    EXPECT_FALSE(Box(dialog, WL(2))->isEnabled());
    // Row index 2 still shows 700 − 10 × 2 = 680 from the file; the combo index is one below the
    // count, so index 1 gives 2 working rows.
    EXPECT_EQ(Box(dialog, WL(2))->text(), "680.0");
    EXPECT_EQ(dialog.workingCount(), 2);
}

TEST_F(MultiDnaTest, MultiDialogBoxesCheckTheirTexts)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
    FrmMultiConfig &dialog = doc->configWindow();
    dialog.Form_Load();
    // Wavelengths from 190 to 1100 inclusive are shown with one decimal, and anything above, empty
    // or unreadable becomes 546.0. Coefficients within ±99999 keep the text exactly as typed
    // ("2.50" stays "2.50"), while -99999.5 or letters become 1.0.
    struct Case { QString box, typed, shown; };
    const Case cases[] = {
        {WL(0), "1100", "1100.0"}, {WL(0), "1100.1", "546.0"}, {WL(1), "", "546.0"}, {WL(2), "190", "190.0"},
        {Para(0), "2.50", "2.50"}, {Para(0), "99999", "99999"}, {Para(1), "-99999.5", "1.0"}, {Para(2), "abc", "1.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.box + " " + c.typed).toStdString());
        Type(dialog, c.box, c.typed);
        EXPECT_EQ(Box(dialog, c.box)->text(), c.shown);
    }
}

// OK sorts the rows (largest wavelength first, coefficients along), hands all fifteen to the
// document and writes the 31 keys; the next opening shows the sorted order.
TEST_F(MultiDnaTest, MultiDialogOkSortsHandsOverAndStores)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
    FrmMultiConfig &dialog = doc->configWindow();
    dialog.Form_Load();
    // The rows are typed out of order so OK has something to sort. Row index 9 lies past the
    // default working count of 3 and takes no part in the sort, yet it is handed over and stored
    // like the others.
    const std::pair<const char *, const char *> rows[] = {{"400", "1"}, {"600", "2"}, {"500", "3"}};
    for (int i = 0; i < 3; ++i) {
        Type(dialog, WL(i), rows[i].first);
        Type(dialog, Para(i), rows[i].second);
    }
    Type(dialog, WL(9), "333");
    dialog.OKCmd_Click();
    // The count stays 3, and only rows 0 to 2 are sorted, giving 600/2, 500/3, 400/1.
    EXPECT_EQ(doc->MULTI_WorkWLNo(), 3);
    const double expected[][2] = {{600, 2}, {500, 3}, {400, 1}};
    for (int i = 0; i < 3; ++i) {
        double wl = 0, coefficient = 0;
        doc->GetWorkWaveLength(i, wl);
        doc->GetParameter(i, coefficient);
        EXPECT_EQ(wl, expected[i][0]);
        EXPECT_EQ(coefficient, expected[i][1]);
    }
    double row10 = 0;
    doc->GetWorkWaveLength(9, row10);
    EXPECT_EQ(row10, 333.0);
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength 1"), "600");
    EXPECT_EQ(setting("Multi WaveLength", "Parameter 1"), "2");
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength 10"), "333");
    // Expected order is the count first, then each slot's wavelength and coefficient in turn, 1 +
    // 15 × 2 = 31 keys.
    QStringList keys{"WaveLength No"};
    for (int k = 1; k <= 15; ++k)
        keys << QStringLiteral("WaveLength %1").arg(k) << QStringLiteral("Parameter %1").arg(k);
    EXPECT_EQ(SectionKeys(dir.filePath("config.ini"), "Multi WaveLength"), keys);

    // Loading again reads the stored values: the largest wavelength comes first, and row 2's
    // coefficient, typed as "1", is shown as "1" with no added decimal.
    dialog.Form_Load();
    EXPECT_EQ(Box(dialog, WL(0))->text(), "600.0");
    EXPECT_EQ(Box(dialog, Para(2))->text(), "1");
}

// Where the locale writes its numbers with direction marks, its own minus sign and digits, a
// coefficient the dialog shows reads back as itself: opened again, the box left untouched and
// OK pressed, -0.4 stays -0.4.
TEST_F(MultiDnaTest, MultiDialogKeepsTheCoefficientItShows)
{
    // Each locale gets its own document and dialog, so the whole round trip repeats under it.
    for (const char *name : {"ar_EG", "ar_SA", "fa_IR"}) {
        SCOPED_TRACE(name);
        const ScopedLocale scoped{QLocale(QLatin1String(name))};
        auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
        FrmMultiConfig &dialog = doc->configWindow();
        dialog.Form_Load();
        Type(dialog, Para(0), QStringLiteral("-0.4"));
        dialog.OKCmd_Click();
        // The stored text uses a plain dot and ASCII digits whatever the locale; the rest of the
        // loop relies on it, hence ASSERT.
        ASSERT_EQ(setting("Multi WaveLength", "Parameter 1"), "-0.4");

        dialog.Form_Load();
        // The box shows an ASCII minus and ASCII digits with only the locale's decimal separator.
        // The steps below check that this text reads back as -0.4 rather than being refused or
        // rounded.
        EXPECT_EQ(Box(dialog, Para(0))->text(), QString(QLatin1String("-0")) + QLocale().decimalPoint() + QLatin1Char('4'));
        // Leaving the untouched box runs its check on the shown text before OK.
        Q_EMIT Box(dialog, Para(0))->editingFinished();
        dialog.OKCmd_Click();
        double coefficient = 0;
        doc->GetParameter(0, coefficient);
        EXPECT_EQ(coefficient, -0.4);
        EXPECT_EQ(setting("Multi WaveLength", "Parameter 1"), "-0.4");
    }
}

// Values from config.ini with more decimals than the boxes show stay as they are when the
// dialogs are opened and OK is pressed with no change.
TEST_F(MultiDnaTest, DialogsWithNoChangeKeepEveryExactValue)
{
    // de_DE writes a comma and ar_EG its own separator, so exact values must survive boxes that
    // format per locale.
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        Settings &s = main->settings();
        // These values carry more decimals than either dialog shows (700.25 against "0.0",
        // 0.0123456789012345 against FormatReal). They are written before either document exists,
        // so both documents load them.
        s.write(MultiSettingKeys::WaveLength(0), 700.25);
        s.write(MultiSettingKeys::Parameter(0), 0.0123456789012345);
        s.write(DnaSettingKeys::WaveLength1, 260.25);
        s.write(DnaSettingKeys::F1, 1.23456);
        s.write(DnaSettingKeys::ItemOption, 3.0);

        auto multi = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
        FrmMultiConfig &multiDialog = multi->configWindow();
        multiDialog.Form_Load();
        LeaveEveryBox(multiDialog);
        multiDialog.OKCmd_Click();
        double wl = 0, coefficient = 0;
        multi->GetWorkWaveLength(0, wl);
        multi->GetParameter(0, coefficient);
        EXPECT_EQ(wl, 700.25);
        EXPECT_EQ(coefficient, 0.0123456789012345);
        EXPECT_EQ(setting("Multi WaveLength", "WaveLength 1"), "700.25");

        auto dna = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
        FrmDNAConfig &dnaDialog = dna->configWindow();
        dnaDialog.Form_Load();
        // The box shows 260.25 rounded by the "0.0" pattern. OK still keeps 260.25, so an
        // unchanged box does not replace the document's value with its shown text.
        EXPECT_EQ(Box(dnaDialog, "WL1Text")->text(), FormatPattern(260.25, QStringLiteral("0.0")));
        LeaveEveryBox(dnaDialog);
        dnaDialog.OKCmd_Click();
        EXPECT_EQ(dna->GetWaveLength(0), 260.25);
        EXPECT_EQ(dna->DNA_F1, 1.23456);
        // Stored texts use a dot in every locale: "260.25" and "1.23456".
        EXPECT_EQ(setting("DNA/Protein Test", "WaveLength 1"), "260.25");
        EXPECT_EQ(setting("DNA/Protein Test", "F1"), "1.23456");
    }
}

TEST_F(MultiDnaTest, MultiDialogRefusesADocumentWithRecordsAndCancelChangesNothing)
{
    MultiSetup two;
    two.MULTI_WorkWLNo = 2;
    two.WorkWaveLength[0] = 450;
    two.WorkWaveLength[1] = 350;
    auto doc = makeDocument<FrmMulti>(QStringLiteral("two.mul"));
    doc->mmuOpenFile(writeMul("two.mul", two, {MulFileRecord{}}));
    // A separate Settings on the same file reads the value from disk before anything in this test
    // can write it.
    const QString before = Settings(dir.filePath("config.ini")).ReadSetting("Multi WaveLength", "WaveLength 1");

    // The callback runs once ShowConfigWindow shows the dialog modally; it changes the count and a
    // wavelength, then presses OK.
    WhenModal<FrmMultiConfig>([](FrmMultiConfig &d) {
        d.WLNoCombo_Click(4);
        Type(d, WL(0), "800");
        d.OKCmd_Click();
    });
    doc->ShowConfigWindow();
    // With one record in the document, OK is refused with this message. Neither the document nor
    // config.ini changes: the count stays 2 and the first wavelength stays 450.
    EXPECT_EQ(messagesTitled("Multi Wavelength Option"),
              QStringList{"Parameter don't match the current test,please create a new test."});
    EXPECT_EQ(doc->MULTI_WorkWLNo(), 2);
    double wl = 0;
    doc->GetWorkWaveLength(0, wl);
    EXPECT_EQ(wl, 450.0);
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength 1"), before);

    // A new document without records starts with the default count of 3; edits followed by reject
    // leave both the count and the settings as they were.
    auto empty = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 2"));
    WhenModal<FrmMultiConfig>([](FrmMultiConfig &d) {
        d.WLNoCombo_Click(0);
        Type(d, WL(0), "800");
        d.reject();
    });
    empty->ShowConfigWindow();
    EXPECT_EQ(empty->MULTI_WorkWLNo(), 3);
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength 1"), before);

    // After OK the grid shows the new columns.
    WhenModal<FrmMultiConfig>([](FrmMultiConfig &d) {
        // Combo index 0 means one working wavelength, so after OK the grid has a single Abs column
        // between the name and the result.
        d.WLNoCombo_Click(0);
        Type(d, WL(0), "800");
        d.OKCmd_Click();
    });
    empty->ShowConfigWindow();
    EXPECT_EQ(row(*empty, 0), (QStringList{"No.", "Sample Name", "Abs(800.0nm)", "Result"}));
}

TEST_F(MultiDnaTest, DnaDialogPresetsAndCustomMode)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
    FrmDNAConfig &dialog = doc->configWindow();
    dialog.Form_Load();
    const QStringList names{"WL1Text", "WL2Text", "WLRefText", "F1Text", "F2Text", "F3Text", "F4Text"};
    // Reads the seven boxes in a fixed order: both wavelengths, the reference, then F1 to F4.
    auto texts = [&] {
        QStringList out;
        for (const QString &n : names)
            out << Box(dialog, n)->text();
        return out;
    };
    auto enabled = [&](bool on) {
        for (const QString &n : names)
            EXPECT_EQ(Box(dialog, n)->isEnabled(), on) << n.toStdString();
    };
    // Each preset fills all seven boxes and disables them; mode 2 uses 230 as the second
    // wavelength and its own four factors.
    dialog.Item2Option_Click();
    EXPECT_EQ(texts(), (QStringList{"260.0", "230.0", "320.0", "49.1", "3.48", "183", "75.8"}));
    enabled(false);
    dialog.Item1Option_Click();
    EXPECT_EQ(texts(), (QStringList{"260.0", "280.0", "320.0", "62.9", "36", "1552", "757.3"}));
    enabled(false);
    // Custom mode keeps the last preset's values (F3 is still 1552) and enables the boxes for
    // editing.
    dialog.CustomOption_Click();
    EXPECT_EQ(texts()[5], "1552");
    enabled(true);
    EXPECT_EQ(dialog.SelectedMode(), 3);

    // Opening selects the document's mode and shows the document's own values.
    struct Case { double option; const char *checked; bool boxesEnabled; };
    // Options 1, 2 and 3 check the matching radio button; option 0 checks none and leaves the
    // boxes enabled, as in custom mode.
    const Case cases[] = {{1, "Item1Option", false}, {2, "Item2Option", false}, {3, "CustomOption", true}, {0, nullptr, true}};
    // These values differ from both presets (F1 50, and 300 as the second wavelength through index
    // 1). That shows Form_Load fills the boxes from the document rather than applying the preset
    // of the loaded mode.
    doc->DNA_F1 = 50;
    doc->SetWaveLength(300, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        doc->DNA_Option = c.option;
        dialog.Form_Load();
        for (const char *option : {"Item1Option", "Item2Option", "CustomOption"})
            EXPECT_EQ(dialog.findChild<QRadioButton *>(option)->isChecked(), c.checked && QLatin1String(option) == c.checked);
        enabled(c.boxesEnabled);
        EXPECT_EQ(Box(dialog, "F1Text")->text(), "50");
        EXPECT_EQ(Box(dialog, "WL2Text")->text(), "300.0");
    }
    // Unlike the multi dialog's check, this one clamps: 1200 becomes the upper bound 1100.0, and
    // text that is not a number becomes the lower bound 190.0.
    Type(dialog, "WL1Text", "1200");
    EXPECT_EQ(Box(dialog, "WL1Text")->text(), "1100.0");
    Type(dialog, "WL1Text", "letters");
    EXPECT_EQ(Box(dialog, "WL1Text")->text(), "190.0");
}

TEST_F(MultiDnaTest, DnaDialogOkChecksWavelengthsAndStores)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
    FrmDNAConfig &dialog = doc->configWindow();
    // Mode 0 leaves the boxes enabled for typing, and it is the mode written back later.
    doc->DNA_Option = 0;
    dialog.Form_Load();

    // Equal wavelengths: the message, and nothing changes.
    Type(dialog, "WL2Text", "260");
    Type(dialog, "F1Text", "1");
    // WL1 still shows 260.0 from the document, so typing 260 into WL2 makes the two wavelengths
    // equal.
    dialog.OKCmd_Click();
    EXPECT_EQ(messagesTitled("DNA/Protein Option"), QStringList{"Wavelength error."});
    // 62.9 and 280 are the document's values from before this dialog, so the refused OK applied
    // none of the typed values, not even the valid F1.
    EXPECT_EQ(doc->DNA_F1, 62.9);
    EXPECT_EQ(doc->GetWaveLength(1), 280.0);

    // Letters in F2 keep the document's F2, which is written back as it was; no mode was
    // ever chosen, so the mode stored is 0.
    dialogs->shown.clear();
    Type(dialog, "WL2Text", "230");
    Type(dialog, "F2Text", "abc");
    // This OK succeeds because 260, 230 and 320 differ. F1 takes the typed 1, while the unreadable
    // F2 falls back to the document's 36.
    dialog.OKCmd_Click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(doc->DNA_F1, 1.0);
    EXPECT_EQ(doc->DNA_F2, 36.0);
    EXPECT_EQ(doc->GetWaveLength(1), 230.0);
    EXPECT_EQ(doc->DNA_Option, 0.0);
    EXPECT_EQ(setting("DNA/Protein Test", "F2"), "36");
    EXPECT_EQ(setting("DNA/Protein Test", "WaveLength 2"), "230");
    EXPECT_EQ(setting("DNA/Protein Test", "Item Option"), "0");

    // Mode 1 presets through the shown dialog; the grid shows the wavelengths afterwards.
    WhenModal<FrmDNAConfig>([](FrmDNAConfig &d) {
        // The radio button is clicked rather than its handler called, so the preset reaches the
        // boxes through the button's own signal before OK.
        d.findChild<QRadioButton *>("Item1Option")->click();
        d.OKCmd_Click();
    });
    doc->ShowConfigWindow();
    const std::pair<const char *, const char *> stored[] = {
        {"F1", "62.9"}, {"F2", "36"}, {"F3", "1552"}, {"F4", "757.3"}, {"WaveLength 1", "260"},
        {"WaveLength 2", "280"}, {"WaveLength Reference", "320"}, {"Item Option", "1"}};
    for (const auto &[key, value] : stored)
        EXPECT_EQ(setting("DNA/Protein Test", key), value) << key;
    // The grid header is rebuilt from the new wavelengths, with column 3 showing the second one;
    // the document is not marked modified.
    EXPECT_EQ(row(*doc, 0)[3], "Abs(280.0nm)");
    EXPECT_FALSE(doc->Modified());

    // Cancel after changes leaves document and settings alone; the mode chosen is remembered.
    WhenModal<FrmDNAConfig>([](FrmDNAConfig &d) {
        d.findChild<QRadioButton *>("Item2Option")->click();
        d.reject();
    });
    doc->ShowConfigWindow();
    EXPECT_EQ(doc->GetWaveLength(1), 280.0);
    EXPECT_EQ(setting("DNA/Protein Test", "Item Option"), "1");
    // The dialog from configWindow() reports mode 2 after the cancelled showing, while the
    // document's wavelength and the stored mode stay at mode 1's.
    EXPECT_EQ(dialog.SelectedMode(), 2);
}

// The formulas are drawn once per showing and stay the same whatever the mode.
TEST_F(MultiDnaTest, DnaFormulaPictureIsTheSameInEveryMode)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
    FrmDNAConfig &dialog = doc->configWindow();
    dialog.Form_Load();
    // One image taken right after loading is the reference for every later comparison.
    const QImage drawn = dialog.formulaPicture().image();
    ASSERT_FALSE(drawn.isNull());
    // The size is 489 × 65 logical pixels, scaled by the device pixel ratio so the check also
    // holds on high-density screens.
    EXPECT_EQ(drawn.size(), QSize(489, 65) * drawn.devicePixelRatio());
    // Ink on both lines (their tops at 50 and 450 twips), white elsewhere.
    auto inkRows = [&](int fromPx, int toPx) {
        int n = 0;
        for (int y = fromPx; y < toPx; ++y)
            for (int x = 0; x < drawn.width(); ++x)
                n += drawn.pixelColor(x, y) != QColor(Qt::white);
        return n;
    };
    const qreal dpr = drawn.devicePixelRatio();
    // Each band must hold more than 50 inked pixels; the band limits are logical pixels converted
    // with the ratio.
    EXPECT_GT(inkRows(int(5 * dpr), int(25 * dpr)), 50);
    EXPECT_GT(inkRows(int(32 * dpr), int(55 * dpr)), 50);
    // The corner, outside both lines, is opaque white, so the picture is painted on a white
    // background rather than left transparent.
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));

    // Changing the preset or typing a wavelength must leave the image equal pixel for pixel, and
    // so must loading again in custom mode.
    dialog.Item2Option_Click();
    Type(dialog, "WL1Text", "500");
    EXPECT_EQ(dialog.formulaPicture().image(), drawn);
    doc->DNA_Option = 3;
    dialog.Form_Load();
    EXPECT_EQ(dialog.formulaPicture().image(), drawn);
}
