/*
 * Tests the photometry option dialog against a document and the settings store. The wavelength box
 * is held to 190.0–1100.0 and shown with one decimal once it is left. OK writes the value into the
 * document and into the Wavelength setting that later documents start from, while Cancel changes
 * neither. The cases cover typed text, locales with other number formats, and use by keys alone.
 */
#include "PhotometryFixture.h"
#include "WaitLimits.h"

#include "LeaveEveryBox.h"
#include "TestLocale.h"
#include "app/NumberText.h"
#include "documents/photometry/FrmBasicConfig.h"

#include <QWindow>

using namespace halvex;

TEST_F(PhotometryTest, ConfigDialogKeepsTheWavelengthInTheInstrumentRange)
{
    auto doc = makeDocument();
    FrmBasicConfig dialog(*main, doc.get());
    EXPECT_EQ(dialog.windowTitle(), "Photometry Option");
    auto *text = child<QLineEdit>(dialog, "WavelengthText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "546.0");
    struct Case {
        QString typed, shown;
    } const cases[] = {{"150", "190.0"}, {"1200", "1100.0"}, {"546.26", "546.3"}, {"", "190.0"}, {"abc", "190.0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        text->setText(c.typed);
        // Called directly, as leaving the box would, so each typed text is reformatted before it
        // is read back.
        dialog.WavelengthText_LostFocus();
        EXPECT_EQ(text->text(), c.shown);
    }
}

TEST_F(PhotometryTest, ConfigDialogOkSetsTheDocumentAndTheDefaultCancelNothing)
{
    auto doc = makeDocument();
    {
        FrmBasicConfig dialog(*main, doc.get());
        child<QLineEdit>(dialog, "WavelengthText")->setText("600.5");
        child<QPushButton>(dialog, "CancelCmd")->click();
    }
    EXPECT_EQ(doc->WaveLength, 546.0);
    EXPECT_EQ(setting("Wavelength"), "546");
    {
        FrmBasicConfig dialog(*main, doc.get());
        child<QLineEdit>(dialog, "WavelengthText")->setText("600.5");
        child<QPushButton>(dialog, "OKCmd")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(doc->WaveLength, 600.5);
    EXPECT_EQ(setting("Wavelength"), "600.5");
    // A new document takes its wavelength from the setting that OK just wrote.
    EXPECT_EQ(makeDocument()->WaveLength, 600.5); // the next new document starts with it
}

// A wavelength from config.ini with more decimals than the box shows stays as it is when the
// dialog is opened and OK pressed with no change.
TEST_F(PhotometryTest, ConfigDialogWithNoChangeKeepsTheExactWavelength)
{
    // These locales differ in digits and decimal separator, so the exact value has to survive
    // whatever text the box shows.
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        // 546.25 has one more decimal than the box shows, and the test expects it back unrounded.
        main->settings().write(BasicSettingKeys::Wavelength, 546.25);
        auto doc = makeDocument();
        FrmBasicConfig dialog(*main, doc.get());
        // Focus is moved through every box, so each lost-focus handler runs before OK.
        LeaveEveryBox(dialog);
        child<QPushButton>(dialog, "OKCmd")->click();
        EXPECT_EQ(doc->WaveLength, 546.25);
        EXPECT_EQ(setting("Wavelength"), "546.25");
    }
}

// The dialog by keys: it opens with the wavelength's text selected, so "550" typed replaces it.
// Return and keypad Enter press the button that has the focus, in the box OK; Cancel keeps the
// document's wavelength.
TEST_F(PhotometryTest, ConfigDialogByKeysTypesOverTheValueAndPressesTheFocusedButton)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    const struct {
        int tabs; // from the box
        const char *focus;
        QDialog::DialogCode result;
        double wavelength;
    } places[] = {{0, "WavelengthText", QDialog::Accepted, 550.0},
                  {1, "OKCmd", QDialog::Accepted, 550.0},
                  {2, "CancelCmd", QDialog::Rejected, 546.0}};
    for (const auto &key : keys) {
        for (const auto &place : places) {
            SCOPED_TRACE(QStringLiteral("key %1, %2 tabs").arg(key.key).arg(place.tabs).toStdString());
            // Reset on every pass, because an accepted pass saves 550 to the setting.
            main->settings().write(BasicSettingKeys::Wavelength, 546.0);
            auto doc = makeDocument();
            FrmBasicConfig dialog(*main, doc.get());
            dialog.show();
            // Key clicks go to the active window, so the dialog must be active before typing.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
            auto *box = child<QLineEdit>(dialog, "WavelengthText");
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), "546.0");
            QWindow *window = dialog.windowHandle();
            for (const char c : {'5', '5', '0'})
                QTest::keyClick(window, c);
            EXPECT_EQ(box->text(), "550");
            // Tabbing from the box reaches OK first and then Cancel, as the focus names in the
            // table say.
            for (int i = 0; i < place.tabs; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), place.focus);
            QTest::keyClick(window, key.key, key.modifiers);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), place.result);
            EXPECT_EQ(doc->WaveLength, place.wavelength);
        }
    }
}
