/*
 * Tests for the spectrum-compare window. Each test builds a window through the fixture and drives
 * its modal settings dialog with configure. It then checks the data table's tabs, the curve
 * scene's legend, the "Spectrum Compare" section in the settings file, and the messages the dialog
 * stub recorded. Every configure call sets all slots, so a slot left out of the map is cleared
 * rather than kept.
 */
#include "../documents/WlsWindowFixture.h"
#include "../shell/ModalDriver.h"
#include "datafiles/WlsFile2.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "processing/FrmCaculate.h"
#include "processing/FrmWLSCompare.h"

#include <QLineEdit>

namespace halvex {
namespace {

class FrmWLSCompareTest : public WlsWindowFixture {
protected:
    // The settings dialog confirmed with paths in the given rows.
    void configure(FrmWLSCompare &window, const std::map<int, QString> &rows)
    {
        // The handler is queued before ShowConfigWindow because the dialog is modal and runs its
        // own loop. It fills every one of the kCompareSlots line edits, blanking each slot absent
        // from rows, and then confirms with OK.
        WhenModal<FrmWLSCompareConfig>([rows](FrmWLSCompareConfig &d) {
            for (int k = 0; k < kCompareSlots; ++k) {
                const auto it = rows.find(k);
                d.findChild<QLineEdit *>(QStringLiteral("TextFileName%1").arg(k))->setText(it == rows.end() ? QString() : it->second);
            }
            d.OKCmd_Click();
        });
        window.ShowConfigWindow();
    }

    std::unique_ptr<FrmWLSCompare> makeWindow()
    {
        auto window = std::make_unique<FrmWLSCompare>(*main);
        window->resize(900, 600);
        window->show();
        return window;
    }

    // Reads config.ini in the fixture directory, so the assertions see what the window wrote to
    // disk rather than its in-memory state.
    QString setting(const QString &key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Spectrum Compare"), key);
    }
};

// Before any file loads, a new window writes its default colours, an empty file name and grid
// enabled into its section, and its table holds only the "Record List" tab.
TEST_F(FrmWLSCompareTest, FreshSectionGetsItsDefaults)
{
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), "Spectrum Compare");
    EXPECT_EQ(window->CheckFileType(), KindCompare);
    EXPECT_FALSE(window->offersPeakHeight());
    EXPECT_EQ(setting("Curve Color 3"), "8454143");
    EXPECT_EQ(setting("Curve Color 9"), "16744448");
    EXPECT_EQ(setting("File name 9"), "");
    EXPECT_EQ(setting("Grid Enable"), "True");
    FrmDataTabel &table = window->curve().dataTable();
    EXPECT_EQ(table.tabCount(), 1);
    EXPECT_EQ(table.tabCaption(1), "  Record List  ");
}

TEST_F(FrmWLSCompareTest, SlotsKeepTheirPlacesInTheLegendAndTabsFollowLoadOrder)
{
    auto window = makeWindow();
    const QString a = writeScan("a.wls", MakeTestScan(5));
    const QString b = writeScan("b.wls", MakeTestScan(7));
    const QString c = writeScan("c.wls", MakeTestScan(10001));
    // Slots 0, 4 and 7 are filled and the others left empty.
    configure(*window, {{0, a}, {4, b}, {7, c}});
    EXPECT_TRUE(dialogs->messages().isEmpty());
    FrmDataTabel &table = window->curve().dataTable();
    // tabCaption counts tabs from 1 while grid counts from 0, so grid(1) and grid(2) below are the
    // b.wls and c.wls tabs.
    ASSERT_EQ(table.tabCount(), 3);
    EXPECT_EQ(table.tabCaption(1), " a.wls ");
    EXPECT_EQ(table.tabCaption(2), " b.wls ");
    EXPECT_EQ(table.tabCaption(3), " c.wls ");
    EXPECT_EQ(table.grid(2).rows(), 10002); // every point of the file
    EXPECT_EQ(table.grid(1).headerBackColor(), QColor(255, 128, 0)); // slot 4's built-in colour
    const CurveScene &scene = window->curve().view().scene();
    ASSERT_EQ(scene.legend.size(), 3u);
    // The legend keeps slot numbers rather than positions, so entry 1 reports slot 4 and entry 2
    // reports slot 7.
    EXPECT_EQ(scene.legend[1].slot, 4);
    EXPECT_EQ(scene.legend[2].slot, 7);
    EXPECT_TRUE(scene.legendSetsMargin);
    // Comparing addresses checks that the axis uses the shared wavelength ladder object itself.
    EXPECT_EQ(scene.xAxis.ladder, &WavelengthLadder());
    EXPECT_EQ(setting("File name 4"), b);

    // The spreadsheet and text commands only say they cannot.
    window->mmuFileOutputXLS();
    window->mmuFileOutputTXT();
    EXPECT_EQ(dialogs->messages(), QStringList({"Can't output XLS format file.", "Can't output TXT format file."}));
}

TEST_F(FrmWLSCompareTest, RejectedFilesFallBackAndLeaveNoTab)
{
    auto window = makeWindow();
    const QString a = writeScan("a.wls", MakeTestScan(5));
    const QString b = writeScan("b.wls", MakeTestScan(7));
    configure(*window, {{2, a}, {5, b}});
    const QString missing = dir.filePath("missing.wls");
    const QString processed = dir.filePath("processed.wls");
    // An empty file in the other format, which the compare window refuses to read as a wavelength
    // scan.
    ASSERT_TRUE(WlsFile2WriteAll(processed, WlsFile2Contents{}, WriteMode::ReplaceExisting));

    // A processed-spectrum file in an empty slot is refused; a missing one keeps the slot's file.
    dialogs->shown.clear();
    configure(*window, {{0, processed}, {2, missing}, {5, b}});
    // Messages arrive in slot order, and each is the path followed directly by the error text with
    // no separator.
    EXPECT_EQ(dialogs->messages(),
              QStringList({processed + "Read Wavelength scan file error.", missing + "Read Wavelength scan file error."}));
    // Slot 2 falls back to a, so slots 2 and 5 keep their tabs while slot 0 stays empty and its
    // setting blank.
    EXPECT_EQ(window->tabSlots(), (std::vector<int>{2, 5}));
    EXPECT_EQ(setting("File name 2"), a);
    EXPECT_EQ(setting("File name 0"), "");

    // The slot's own file gone as well: two messages, the slot empty, the next file takes its tab.
    dialogs->shown.clear();
    ASSERT_TRUE(QFile::remove(a));
    configure(*window, {{2, missing}, {5, b}});
    // The message for the new path comes first, then the one for the slot's previous file a.
    EXPECT_EQ(dialogs->messages(), QStringList({missing + "Read Wavelength scan file error.", a + "Read Wavelength scan file error."}));
    EXPECT_EQ(window->tabSlots(), std::vector<int>{5});
    EXPECT_EQ(window->curve().dataTable().tabCount(), 1);
    EXPECT_EQ(window->curve().dataTable().tabCaption(1), " b.wls ");
    EXPECT_EQ(window->slot(2).size(), 0u);
    EXPECT_EQ(setting("File name 2"), "");
}

// Rejecting the dialog still reloads the slots. With a deleted, the reload reports errors, drops
// the zoom back to absTop 1.0 and clears slot 0's setting.
TEST_F(FrmWLSCompareTest, CancelStillReloadsAndDropsTheZoom)
{
    auto window = makeWindow();
    const QString a = writeScan("a.wls", MakeTestScan(5));
    configure(*window, {{0, a}});
    window->mmuZoomIn();
    // Confirms the zoom really changed absTop, so the later check shows that the reload restored
    // it.
    ASSERT_NE(window->curve().displayed.absTop, 1.0);
    ASSERT_TRUE(QFile::remove(a));
    WhenModal<FrmWLSCompareConfig>([](FrmWLSCompareConfig &d) { d.reject(); });
    window->ShowConfigWindow();
    EXPECT_EQ(window->curve().displayed.absTop, 1.0);
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(setting("File name 0"), "");
}

// Runs commands through the main window's command bar. RegisterSpectrumArithmetic must come first
// so the commands can create their windows. Each WhenModal is queued before its command so the
// dialog that opens is rejected instead of blocking. Command 409 yields a FrmCaculate in mode 4
// titled "Spectrum Division".
TEST_F(FrmWLSCompareTest, CommandsOpenTheWindowsWithTheirDialogs)
{
    RegisterSpectrumArithmetic(main->windowFactories());
    main->show();
    WhenModal<FrmWLSCompareConfig>([](FrmWLSCompareConfig &d) { d.reject(); });
    main->CommandBars_Execute(404);
    EXPECT_NE(dynamic_cast<FrmWLSCompare *>(main->ActiveForm()), nullptr);
    WhenModal<FrmCaculateConfig>([](FrmCaculateConfig &d) { d.reject(); });
    main->CommandBars_Execute(409);
    auto *division = dynamic_cast<FrmCaculate *>(main->ActiveForm());
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->CACULATE_Mode(), 4);
    EXPECT_EQ(division->windowTitle(), "Spectrum Division");
}

} // namespace
} // namespace halvex
