// The workspace on a small screen (run at 1280 x 720 with a scale of 1.25): in tabs and in
// separate windows, every document window stays inside the workspace and every curve picture
// of a window wide enough to show one draws its curve.
#include "AllWindows.h"
#include "UiTestSetup.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "documents/common/RetainedPicture.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

constexpr int kTabsCommand = 207;
constexpr int kTileSideBySide = 503;

// A picture that draws its plot: the scene of a curve view fits at the view's size, and the
// quantitation picture shows its frame (drawn in the text colour, which "Error!." never uses).
bool DrawsItsCurve(QWidget *picture)
{
    if (auto *view = qobject_cast<CurveView *>(picture)) {
        CurveScene scene = view->scene();
        scene.mapping = view->mapping();
        return CurvesFit(scene);
    }
    const QImage image = static_cast<RetainedPicture *>(picture)->image();
    const QRgb frame = picture->palette().color(QPalette::ButtonText).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == frame)
                return true;
    return false;
}

class WorkspaceModesTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        FrmMainSetup setup = test::UiTestSetup(dir);
        main = std::make_unique<FrmMain>(std::move(setup));
        RegisterAllWindows(main->windowFactories());
        main->setGeometry(main->screen()->availableGeometry());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    QMdiArea &area() { return *main->mdiArea(); }
    bool tabs() { return area().viewMode() == QMdiArea::TabbedView; }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Every window shown is inside the workspace; a curve picture of a window at least 400 px
    // wide draws its curve. With tabs, each window is looked at as its tab shows.
    void expectUsable(const char *stage)
    {
        SCOPED_TRACE(stage);
        settle();
        const QRect inside = area().viewport()->rect();
        const QList<QMdiSubWindow *> subs = area().subWindowList();
        for (QMdiSubWindow *sub : subs) {
            if (sub->isMinimized())
                continue;
            if (tabs()) {
                area().setActiveSubWindow(sub);
                settle();
            }
            const QString name = sub->windowTitle();
            EXPECT_TRUE(inside.contains(sub->geometry())) << name.toStdString() << " at " << sub->x() << "," << sub->y()
                                                          << " " << sub->width() << " x " << sub->height();
            if (sub->width() < 400)
                continue;
            QList<QWidget *> pictures;
            for (CurveView *view : sub->findChildren<CurveView *>())
                pictures << view;
            for (RetainedPicture *picture : sub->findChildren<RetainedPicture *>(QStringLiteral("QuaLinePic")))
                pictures << picture;
            for (QWidget *picture : pictures)
                EXPECT_TRUE(DrawsItsCurve(picture)) << name.toStdString() << " in " << sub->width() << " x "
                                                    << sub->height() << ": picture " << picture->width() << " x "
                                                    << picture->height();
        }
    }

    // Tiles `count` of the windows at a time side by side, the others minimised.
    void tileInGroups(int count)
    {
        const QList<QMdiSubWindow *> subs = area().subWindowList();
        for (int first = 0; first + count <= int(subs.size()); first += count) {
            for (int i = 0; i < int(subs.size()); ++i) {
                if (i >= first && i < first + count)
                    subs[i]->showNormal();
                else
                    subs[i]->showMinimized();
            }
            main->CommandBars_Execute(kTileSideBySide);
            expectUsable(count == 2 ? "two tiled" : "three tiled");
        }
        for (QMdiSubWindow *sub : subs)
            sub->showNormal();
    }
};

TEST_P(WorkspaceModesTest, WindowsStayInsideAndDrawTheirCurves)
{
    const QScreen *screen = main->screen();
    ASSERT_EQ(screen->size(), QSize(1024, 576)) << "the test runs on a 1280 x 720 screen at 1.25";
    if (tabs() != GetParam())
        main->CommandBars_Execute(kTabsCommand);
    ASSERT_EQ(tabs(), GetParam());

    const QDir examples(QStringLiteral(HALVEX_EXAMPLES_DIR));
    for (const char *file : {"dye-spectrum.wls", "nadh-kinetics.tis", "protein-standards.qua", "photometry.bas",
                             "three-wavelengths.mul", "nucleic-acid.dna"}) {
        main->OpenFileByName(examples.filePath(QLatin1String(file)));
        expectUsable(file);
    }
    // Smoothing, derivative, arithmetic and compare windows.
    for (const int command : {405, 410, 406, 404}) {
        QWidget *window = main->createCommandWindow(command);
        ASSERT_NE(window, nullptr) << command;
        main->showDocument(window);
        expectUsable("processing window");
    }
    ASSERT_EQ(area().subWindowList().size(), 10);

    main->CommandBars_Execute(kTabsCommand);
    expectUsable("modes switched");
    if (tabs())
        main->CommandBars_Execute(kTabsCommand);
    tileInGroups(2);
    tileInGroups(3);
    main->CommandBars_Execute(kTabsCommand);
    expectUsable("tabs after tiling");
    main->CommandBars_Execute(kTabsCommand);
    expectUsable("separate windows again");
}

INSTANTIATE_TEST_SUITE_P(StartingMode, WorkspaceModesTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Tabs" : "SeparateWindows"; });

} // namespace
} // namespace halvex
