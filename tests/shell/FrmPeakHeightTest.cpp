/*
 * Tests for the peak-height dialog and for FormatPeakHeight, which turns a height into its display
 * text. PeakDocument is a minimal wavelength-scan document that holds a height, counts each
 * setPeakHeight call in writes, and opens the dialog through ShowPeakHeightDialog. Because of that
 * counter, tests can tell a store of the same value from no store at all. Direct tests call
 * OKCmd_Click on a constructed dialog, and modal tests go through command 403 with WhenModal. Each
 * test sets its locale through ScopedLocale, since both the shown and the parsed text follow it.
 */
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"
#include "TestLocale.h"

#include "shell/FrmPeakHeight.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace halvex;

namespace {

// A curve document whose peak-height command opens the dialog.
class PeakDocument final : public QWidget, public DocumentWindow {
public:
    explicit PeakDocument(FrmMain &main, double peakHeight)
        : m_main(main)
        , m_peakHeight(peakHeight)
    {
    }
    int CheckFileType() const override { return KindWavelengthScan; }
    bool offersPeakHeight() const override { return true; }
    double PeakHeight() const override { return m_peakHeight; }
    void setPeakHeight(double value) override
    {
        m_peakHeight = value;
        // Every call counts, even one that stores an unchanged value.
        ++writes;
    }
    void mmuSetPeakHeight() override { ShowPeakHeightDialog(m_main, *this); }
    int writes = 0;

private:
    FrmMain &m_main;
    double m_peakHeight;
};

class FrmPeakHeightTest : public MainWindowFixture {
protected:
    PeakDocument *openPeakDocument(double peakHeight)
    {
        auto *doc = new PeakDocument(*main, peakHeight);
        // Showing the document makes it the active one that command 403 acts on.
        main->showDocument(doc);
        return doc;
    }
};

} // namespace

// Values are rounded to five decimals, then trailing zeros are dropped but never below three
// decimals. For example, 1.5 becomes "1.50000" and then "1.500", while 0.0001 becomes "0.00010"
// and then "0.0001". NaN gives empty text and 2.5e20 uses exponent form.
TEST(PeakHeightText, ThreeToFiveDecimals)
{
    ScopedLocale c(QLocale::c());
    const struct {
        double value;
        const char *text;
    } rows[] = {{0.001, "0.001"},     {1.5, "1.500"},     {0.0001234, "0.00012"}, {3.0, "3.000"},
                {0.000125, "0.00013"}, {0.12345678, "0.12346"}, {0.0001, "0.0001"}, {2.25, "2.250"},
                {0.0, "0.000"},       {std::numeric_limits<double>::quiet_NaN(), ""}, {2.5e20, "2.5E+20"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FormatPeakHeight(row.value), row.text);
    }
}

// Values from 0.0001 to 3 inclusive are stored with one write and accepted, surrounding spaces
// allowed. Numbers outside that range keep the dialog open. Empty, non-numeric, inf and nan close
// it without storing. The box keeps the typed text in every case, and 0.000123 is stored exactly
// although it would show as "0.00012".
TEST_F(FrmPeakHeightTest, OkAcceptsOnlyValuesWithinTheLimits)
{
    ScopedLocale c(QLocale::c());
    enum Outcome { Stored, StaysOpen, ClosedUnchanged };
    const struct {
        const char *typed;
        Outcome outcome;
        double value;
    } rows[] = {
        {"3", Stored, 3.0},           {"0.0001", Stored, 0.0001},   {"0.000123", Stored, 0.000123},
        {" 1.25 ", Stored, 1.25},     {"3.0001", StaysOpen, 0.5},   {"0.00009", StaysOpen, 0.5},
        {"0", StaysOpen, 0.5},        {"-1", StaysOpen, 0.5},       {"inf", ClosedUnchanged, 0.5},
        {"", ClosedUnchanged, 0.5},   {"abc", ClosedUnchanged, 0.5}, {"nan", ClosedUnchanged, 0.5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        PeakDocument *doc = openPeakDocument(0.5);
        FrmPeakHeight dialog(*main, *doc);
        EXPECT_EQ(dialog.peakText()->text(), "0.500");
        dialog.show();
        dialog.peakText()->setText(row.typed);
        dialog.OKCmd_Click();
        EXPECT_EQ(dialog.isVisible(), row.outcome == StaysOpen);
        EXPECT_EQ(dialog.peakText()->text(), row.typed);
        EXPECT_DOUBLE_EQ(doc->PeakHeight(), row.value);
        EXPECT_EQ(doc->writes, row.outcome == Stored ? 1 : 0);
        if (row.outcome == Stored) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

// OK on the box as the dialog filled it keeps the peak height, though it shows fewer decimals.
TEST_F(FrmPeakHeightTest, OkOnTheUneditedBoxKeepsTheExactValue)
{
    // Exact equality rather than EXPECT_DOUBLE_EQ: the box shows "0.00123" for 0.0012345, so
    // re-parsing that text would lose digits. OK must keep the original value.
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        PeakDocument *doc = openPeakDocument(0.0012345);
        FrmPeakHeight dialog(*main, *doc);
        EXPECT_EQ(dialog.peakText()->text(), FormatPeakHeight(0.0012345));
        dialog.OKCmd_Click();
        EXPECT_EQ(doc->PeakHeight(), 0.0012345);
    }
}

TEST_F(FrmPeakHeightTest, CommandOpensTheDialogOnTheActiveDocument)
{
    ScopedLocale c(QLocale::c());
    PeakDocument *doc = openPeakDocument(0.001);
    // Esc closes as Cancel, storing nothing; Enter on the unedited text stores the same value.
    QString shown;
    bool openAfterEsc = true;
    // Esc must close the dialog as Cancel even after the text was edited, so writes stays 0.
    WhenModal<FrmPeakHeight>([&](FrmPeakHeight &dialog) {
        dialog.peakText()->setText("0.5");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEsc = dialog.isVisible();
    });
    main->CommandBars_Execute(403);
    EXPECT_FALSE(openAfterEsc);
    EXPECT_EQ(doc->writes, 0);
    WhenModal<FrmPeakHeight>([&](FrmPeakHeight &dialog) {
        shown = dialog.peakText()->text();
        QTest::keyClick(dialog.peakText(), Qt::Key_Return);
    });
    // Return in the box on the unedited "0.001" stores the same value and still counts one write.
    main->CommandBars_Execute(403);
    EXPECT_EQ(shown, "0.001");
    EXPECT_EQ(doc->writes, 1);
    EXPECT_DOUBLE_EQ(doc->PeakHeight(), 0.001);

    // The box has the focus with its text selected: what is typed at once replaces the value.
    WhenModal<FrmPeakHeight>([&](FrmPeakHeight &dialog) {
        // Focus reaches the box only after the modal dialog shows, so the test waits for it. It
        // falls back to the dialog so the key clicks never target a null widget.
        const bool focused = QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.peakText(); }, WaitMs());
        EXPECT_TRUE(focused);
        QTest::keyClicks(focused ? QApplication::focusWidget() : &dialog, "1.5");
        QTest::keyClick(focused ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    });
    main->CommandBars_Execute(403);
    EXPECT_EQ(doc->writes, 2);
    EXPECT_DOUBLE_EQ(doc->PeakHeight(), 1.5);

    // A stored 0.000123 shows as 0.00012; Cancel keeps it.
    doc->setPeakHeight(0.000123);
    doc->writes = 0;
    WhenModal<FrmPeakHeight>([&](FrmPeakHeight &dialog) {
        shown = dialog.peakText()->text();
        dialog.peakText()->setText("2");
        dialog.findChildren<QPushButton *>().at(1)->click(); // Cancel
    });
    main->CommandBars_Execute(403);
    EXPECT_EQ(shown, "0.00012");
    EXPECT_EQ(doc->writes, 0);
    EXPECT_DOUBLE_EQ(doc->PeakHeight(), 0.000123);
}

TEST_F(FrmPeakHeightTest, CommaLocaleShowsAndReadsAComma)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    PeakDocument *doc = openPeakDocument(1.5);
    FrmPeakHeight dialog(*main, *doc);
    // The German locale both shows "1,500" and parses "0,25" as 0.25.
    EXPECT_EQ(dialog.peakText()->text(), "1,500");
    dialog.peakText()->setText("0,25");
    dialog.OKCmd_Click();
    EXPECT_DOUBLE_EQ(doc->PeakHeight(), 0.25);
}

TEST_F(FrmPeakHeightTest, WithoutAPeakHeightNothingChanges)
{
    // A document without a peak search: the text stays empty and OK changes nothing.
    auto *doc = new RecordingDocument(KindPhotometry, &log);
    main->showDocument(doc);
    FrmPeakHeight dialog(*main, *doc);
    EXPECT_TRUE(dialog.peakText()->text().isEmpty());
    dialog.show();
    dialog.peakText()->setText("1");
    dialog.OKCmd_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Return presses the button that has the focus: on Cancel it stores nothing.
TEST_F(FrmPeakHeightTest, ReturnOnCancelStoresNothing)
{
    PeakDocument *doc = openPeakDocument(1.5);
    FrmPeakHeight dialog(*main, *doc);
    // OK is the default button, yet Return on a focused Cancel must reject. Two Tabs from the box
    // reach Cancel.
    EXPECT_TRUE(dialog.findChild<QPushButton *>("OKCmd")->isDefault());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    QTest::keyClicks(dialog.peakText(), "2");
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton *>("CancelCmd"));
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(doc->writes, 0);
}
