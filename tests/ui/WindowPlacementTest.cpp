#include "../documents/WlsTestFiles.h"
#include "WaitLimits.h"
#include "../shell/ModalDriver.h"
#include "UiTestSetup.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"
#include "shell/FrmNew.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        FrmMainSetup setup = test::UiTestSetup(dir);
        main = std::make_unique<FrmMain>(std::move(setup));
        RegisterWavelengthScan(main->windowFactories());
        main->setGeometry(100, 80, 1200, 800);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), WaitMs()));
    }

    // Opens a small spectrum file; the new document's child window.
    QMdiSubWindow *openScan(const QString &name = QStringLiteral("scan.wls"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteWlsScan(path, MakeTestScan(21)));
        main->OpenFileByName(path);
        return main->mdiArea()->currentSubWindow();
    }
};

// With labelled windows off, a document opens as a child window big enough for its curve and
// list, in either case within the workspace.
TEST_F(WindowPlacementTest, ChildWindowsOpenAtAUsefulSize)
{
    if (main->mdiArea()->viewMode() == QMdiArea::TabbedView)
        main->CommandBars_Execute(207);
    ASSERT_EQ(main->mdiArea()->viewMode(), QMdiArea::SubWindowView);
    QMdiSubWindow *sub = openScan();
    ASSERT_NE(sub, nullptr);
    const QSize workspace = main->mdiArea()->viewport()->size();
    EXPECT_GE(sub->width(), std::min(640, workspace.width()));
    EXPECT_GE(sub->height(), std::min(440, workspace.height()));
    EXPECT_LE(sub->width(), workspace.width());
    EXPECT_LE(sub->height(), workspace.height());
}

// Cascade and both tilings keep every window inside the workspace; cascading gives the windows
// one size, each a step lower and further right, large enough to draw their curves.
TEST_F(WindowPlacementTest, ArrangedWindowsStayInsideTheWorkspace)
{
    if (main->mdiArea()->viewMode() == QMdiArea::TabbedView)
        main->CommandBars_Execute(207);
    std::vector<QMdiSubWindow *> subs;
    for (const char *name : {"a.wls", "b.wls", "c.wls"})
        subs.push_back(openScan(QLatin1String(name)));
    subs.back()->resize(3000, 2000); // a window larger than the workspace
    for (const int command : {502, 503, 504, 502}) {
        SCOPED_TRACE(command);
        main->CommandBars_Execute(command);
        QApplication::processEvents();
        const QRect area = main->mdiArea()->viewport()->rect();
        for (QMdiSubWindow *sub : subs)
            EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << " x " << sub->geometry().height();
        if (command != 502)
            continue;
        for (size_t i = 1; i < subs.size(); ++i) {
            EXPECT_EQ(subs[i]->size(), subs[0]->size());
            EXPECT_GT(subs[i]->x(), subs[i - 1]->x());
            EXPECT_GT(subs[i]->y(), subs[i - 1]->y());
        }
        EXPECT_GE(subs[0]->width(), area.width() / 2);
        EXPECT_GE(subs[0]->height(), area.height() / 2);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), subs.back());
    }
}

// The guide stays centred over the main window when the desktop places or sizes the main
// window after the guide has shown (as at the first start).
TEST_F(WindowPlacementTest, GuideStaysCentredOverTheMainWindow)
{
    FrmNew guide(*main);
    guide.show();
    const auto centred = [&] {
        return (guide.frameGeometry().center() - main->frameGeometry().center()).manhattanLength() <= 2;
    };
    EXPECT_TRUE(centred());
    main->setGeometry(20, 30, 760, 500); // moved and resized within the screen
    EXPECT_TRUE(QTest::qWaitFor(centred, WaitMs()));
}

// The main window asked for at 1200 x 800 starts inside the screen's available area (the test
// screen is 800 x 600), and so does a dialog centred over it.
TEST_F(WindowPlacementTest, MainWindowAndDialogsStartInsideTheScreen)
{
    const QRect area = main->screen()->availableGeometry();
    ASSERT_LT(area.width(), 1200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(main->frameGeometry()); }, WaitMs()));
    main->move(area.right() - 100, area.top()); // its owner mostly off the screen
    FrmNew guide(*main);
    guide.show();
    EXPECT_TRUE(area.contains(guide.frameGeometry()));
}

// The record-list pane has the same width after opening a file as after the settings dialog
// docks it again.
TEST_F(WindowPlacementTest, RecordPaneKeepsOneWidth)
{
    QMdiSubWindow *sub = openScan();
    ASSERT_NE(sub, nullptr);
    auto *doc = qobject_cast<FrmWLS *>(sub->widget());
    ASSERT_NE(doc, nullptr);
    QApplication::processEvents();
    const int opened = doc->dataDock().width();
    WhenModal<FrmWLSConfig>([](FrmWLSConfig &dialog) { dialog.reject(); });
    doc->ShowConfigWindow();
    QApplication::processEvents();
    EXPECT_EQ(doc->dataDock().width(), opened);
}

} // namespace
} // namespace halvex
