/*
 * Tests for the Option dialog FrmOption against a MainWindowFixture main window. They cover the
 * serial port preselection and how the dialog mirrors the main window's precision, auto search and
 * menu style fields. They also check what OK writes to those fields and to config.ini, and that
 * Esc and Cancel leave both alone. The helpers read config.ini from disk, either one key at a time
 * through Settings or as raw bytes for whole-file comparison. Theme changes are detected through a
 * dynamic "marker" property set on QApplication::style(). Losing the marker means a new style was
 * installed.
 */
#include "MainWindowFixture.h"
#include "ModalDriver.h"

#include "shell/FrmOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>

using namespace halvex;

namespace {

class FrmOptionTest : public MainWindowFixture {
protected:
    QString stored(const char *section, const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(section, key);
    }
    QByteArray configBytes() const
    {
        QFile f(dir.filePath("config.ini"));
        // A file that cannot be opened yields an empty array, so two missing files compare equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// When connected, PortId decides and wins over the stored key: port 3 selects index 2 (COMn sits
// at n-1), and 12 is beyond the eight entries, giving -1. When not connected, the stored "Port ID"
// decides. A missing or empty key selects COM2 (index 1), while "0", "9" and "word" select
// nothing.
TEST_F(FrmOptionTest, PortPreselection)
{
    const struct {
        bool connected;
        int16_t portId;
        const char *storedPort; // nullptr: no key
        int position;
    } rows[] = {
        {true, 3, "5", 2},      {true, 12, "5", -1},  {true, 8, nullptr, 7},  {false, 3, nullptr, 1},
        {false, 3, "", 1},      {false, 3, "0", -1},  {false, 3, "9", -1},    {false, 3, "word", -1},
        {false, 3, "8", 7},     {false, 3, "1", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QString("connected %1 port %2 stored %3").arg(row.connected).arg(row.portId).arg(row.storedPort).toStdString());
        QFile::remove(dir.filePath("config.ini"));
        main = makeMain();
        main->ConnectFlag = row.connected;
        main->instrumentState().PortId = row.portId;
        if (row.storedPort)
            main->settings().WriteSetting("Option", "Port ID", row.storedPort);
        FrmOption option(*main);
        ASSERT_EQ(option.portList()->count(), 8);
        EXPECT_EQ(option.portList()->itemText(0), "COM1");
        EXPECT_EQ(option.portList()->itemText(7), "COM8");
        EXPECT_EQ(option.portList()->currentIndex(), row.position);
    }
}

// Any nonzero PreciseValue checks High, for example 5. Only AutoSearch 0 ticks the auto box, and a
// ticked box disables the port list and its label. MenuStyle is used directly as the style index,
// so 9 and -1 leave no selection.
TEST_F(FrmOptionTest, LoadShowsTheMainWindowState)
{
    const struct {
        int32_t precise, autoSearch, menuStyle;
        bool high, ticked;
        int style;
    } rows[] = {{0, 0, 2, false, true, 2}, {1, 1, 0, true, false, 0}, {5, 3, 6, true, false, 6}, {0, 0, 9, false, true, -1},
                {0, 0, -1, false, true, -1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.precise);
        main->PreciseValue = row.precise;
        main->AutoSearch = row.autoSearch;
        main->MenuStyle = row.menuStyle;
        FrmOption option(*main);
        EXPECT_EQ(option.highOption()->isChecked(), row.high);
        EXPECT_EQ(option.standardOption()->isChecked(), !row.high);
        EXPECT_EQ(option.autoCheck()->isChecked(), row.ticked);
        EXPECT_EQ(option.portList()->isEnabled(), !row.ticked);
        EXPECT_EQ(option.portLabel()->isEnabled(), !row.ticked);
        EXPECT_EQ(option.styleList()->currentIndex(), row.style);
    }
    FrmOption option(*main);
    EXPECT_EQ(option.windowTitle(), "Option");
    EXPECT_EQ(option.styleList()->itemText(4), "Whidbev");
    // Opens on "Display Precision"; choosing the tab already shown changes nothing.
    EXPECT_EQ(option.currentTab(), 2);
    EXPECT_EQ(option.tabStrip()->tabText(1), "Display Precision");
    for (int tab : {2, 2, 4, 1}) {
        option.tabStrip()->setCurrentIndex(tab - 1);
        EXPECT_EQ(option.currentTab(), tab);
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(!option.page(page)->isHidden(), page == tab - 1) << "tab " << tab << " page " << page;
    }
    // Toggling the port mode; a disabled list keeps its selection.
    option.portList()->setCurrentIndex(5);
    // Disabling the list through the auto box keeps index 5 selected.
    option.autoCheck()->setChecked(true);
    EXPECT_FALSE(option.portList()->isEnabled());
    EXPECT_EQ(option.portList()->currentIndex(), 5);
    option.autoCheck()->setChecked(false);
    EXPECT_TRUE(option.portList()->isEnabled());
}

// Standard precision gives formats "0.000", "0.0" and "0.000", while High gives "0.0000", "0.00"
// and "0.0000". The wavelength format stays "0.0" in both cases. AutoSearch is stored inverted
// (ticked means "0"), and the port is stored 1-based.
TEST_F(FrmOptionTest, OkAppliesAndStoresEveryOption)
{
    const struct {
        bool high;
        bool autoTicked;
        int port;
        int style;
        const char *abs, *trans, *rPara;
    } rows[] = {
        {false, true, 3, 1, "0.000", "0.0", "0.000"},
        {true, false, 0, 5, "0.0000", "0.00", "0.0000"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.high);
        FrmOption option(*main);
        (row.high ? option.highOption() : option.standardOption())->setChecked(true);
        option.autoCheck()->setChecked(row.autoTicked);
        option.portList()->setCurrentIndex(row.port);
        option.styleList()->setCurrentIndex(row.style);
        option.operatorText()->setText(row.high ? "" : "Ann Li");
        option.departmentText()->setText("Lab 2");
        option.CmdOK_Click();
        EXPECT_EQ(option.result(), QDialog::Accepted);

        EXPECT_EQ(main->PreciseValue, row.high ? 1 : 0);
        EXPECT_EQ(main->AutoSearch, row.autoTicked ? 0 : 1);
        EXPECT_EQ(main->MenuStyle, row.style);
        EXPECT_EQ(main->WaveLengthStrFormat, "0.0");
        EXPECT_EQ(main->AbsStrFormat, row.abs);
        EXPECT_EQ(main->TransStrFormat, row.trans);
        EXPECT_EQ(main->RParaFormat, row.rPara);

        EXPECT_EQ(stored("Option", "Auto Search"), row.autoTicked ? "0" : "1");
        EXPECT_EQ(stored("Option", "Precise"), row.high ? "1" : "0");
        EXPECT_EQ(stored("Option", "Opearator"), row.high ? "" : "Ann Li");
        EXPECT_EQ(stored("Option", "Department"), "Lab 2");
        EXPECT_EQ(stored("Option", "Port ID"), QString::number(row.port + 1)); // also with the search ticked
        EXPECT_EQ(stored("Main Window", "Menu Style"), QString::number(row.style));
    }
    // An empty operator is still written as a key with an empty value, whichever line ending the
    // file uses.
    EXPECT_TRUE(configBytes().contains("Opearator=\r\n") || configBytes().contains("Opearator=\n"));
}

// A list without a selection keeps the stored port and the present style rather than
// writing "0" and -1.
TEST_F(FrmOptionTest, OkWithoutSelectionKeepsPortAndStyle)
{
    main->settings().WriteSetting("Option", "Port ID", "12");
    main->settings().WriteSetting("Main Window", "Menu Style", "9");
    main->MenuStyle = 9;
    // The marker survives only if OK leaves the installed style in place.
    QApplication::style()->setProperty("marker", true);
    FrmOption option(*main);
    ASSERT_EQ(option.portList()->currentIndex(), -1);
    ASSERT_EQ(option.styleList()->currentIndex(), -1);
    option.CmdOK_Click();
    EXPECT_EQ(stored("Option", "Port ID"), "12");
    EXPECT_EQ(stored("Main Window", "Menu Style"), "9");
    EXPECT_EQ(main->MenuStyle, 9);
    EXPECT_TRUE(QApplication::style()->property("marker").isValid()) << "the theme was set";
}

TEST_F(FrmOptionTest, ThemeIsSetOnlyWhenTheStyleChanges)
{
    {
        FrmOption option(*main);
        // Picks 4 or 3, whichever differs from the current style, so the style always changes. OK
        // must then replace the style object and drop the marker.
        option.styleList()->setCurrentIndex(main->MenuStyle == 3 ? 4 : 3);
        QApplication::style()->setProperty("marker", true);
        option.CmdOK_Click();
        EXPECT_FALSE(QApplication::style()->property("marker").isValid()) << "the theme was not set";
    }
    FrmOption option(*main);
    // With the style unchanged, OK must keep the same style object, so the marker stays.
    QApplication::style()->setProperty("marker", true);
    option.CmdOK_Click();
    EXPECT_TRUE(QApplication::style()->property("marker").isValid()) << "the same theme was set again";
}

TEST_F(FrmOptionTest, CancelAndEscChangeNothing)
{
    main->settings().WriteSetting("Option", "Opearator", "Bo");
    const QByteArray before = configBytes();
    const int32_t precise = main->PreciseValue, autoSearch = main->AutoSearch, menuStyle = main->MenuStyle;
    const QString rPara = main->RParaFormat;
    bool openAfterEsc = true;
    // Every kind of control is changed before Esc, so any early write would show in the byte
    // comparison of config.ini.
    WhenModal<FrmOption>([&](FrmOption &option) {
        option.highOption()->setChecked(true);
        option.autoCheck()->setChecked(!option.autoCheck()->isChecked());
        option.styleList()->setCurrentIndex(0);
        option.operatorText()->setText("Changed");
        QTest::keyClick(&option, Qt::Key_Escape);
        openAfterEsc = option.isVisible();
    });
    // Command 210 opens the same modal dialog as mmuViewOption.
    main->CommandBars_Execute(210);
    EXPECT_FALSE(openAfterEsc);
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(main->PreciseValue, precise);
    EXPECT_EQ(main->AutoSearch, autoSearch);
    EXPECT_EQ(main->MenuStyle, menuStyle);
    EXPECT_EQ(main->RParaFormat, rPara);

    // Enter presses OK on the open dialog.
    WhenModal<FrmOption>([](FrmOption &option) {
        option.highOption()->setChecked(true);
        QTest::keyClick(&option, Qt::Key_Return);
    });
    main->mmuViewOption();
    EXPECT_EQ(main->PreciseValue, 1);
    // OK writes the operator box, so "Bo" staying stored shows the dialog loaded the stored
    // operator into it.
    EXPECT_EQ(stored("Option", "Opearator"), "Bo");
}
