// The workspace on the screen this executable runs on (1280 x 720 at a scale of 1.25, or
// 1920 x 1080): in tabs and in separate windows, tiled two to eight at a time side by side and
// one above another, every document window stays inside the workspace, and every window of at
// least 200 x 150 px draws its curve with no text printed over another.
#include "../support/PaintRecorder.h"
#include "WaitLimits.h"
#include "AllWindows.h"
#include "UiTestSetup.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "documents/common/RetainedPicture.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaCurvePicture.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

constexpr int kTabsCommand = 207;
constexpr int kCascade = 502, kTileSideBySide = 503, kTileAbove = 504;
constexpr double kInkTolerance = 15; // twips: texts that share less than a pixel only touch

// The screen in device-independent pixels.
QSize ScreenSize()
{
    const QList<QByteArray> size = QByteArray(HALVEX_TEST_SCREEN).split('x');
    const double scale = QByteArray(HALVEX_TEST_SCALE_FACTOR).toDouble();
    return QSize(int(size.value(0).toInt() / scale), int(size.value(1).toInt() / scale));
}

// What is wrong with a curve picture as drawn at its size: no curve, or two of its frame's
// texts over each other (the peak marks left aside); empty when nothing is.
std::string CurveFault(CurveView &view)
{
    CurveScene scene = view.scene();
    scene.mapping = view.mapping();
    if (!CurvesFit(scene))
        return "no curve";
    scene.marks.clear();
    test::PaintRecorder device;
    {
        QPainter p(&device);
        RenderCurveScene(p, scene);
    }
    const QString overlap = device.firstOverlap(kInkTolerance);
    return overlap.isEmpty() ? std::string() : "texts over each other: " + overlap.toStdString();
}

// The same for the quantitation picture: its frame drawn (in the text colour, which "Error!."
// never uses) and its texts apart.
std::string QuaFault(FrmQua &qua, RetainedPicture &picture)
{
    const QImage image = picture.image();
    const QRgb frame = picture.palette().color(QPalette::ButtonText).rgb();
    bool framed = false;
    for (int y = 0; y < image.height() && !framed; ++y)
        for (int x = 0; x < image.width() && !framed; ++x)
            framed = image.pixel(x, y) == frame;
    if (!framed)
        return "no curve";
    QuaPictureStyle style;
    style.fontFamily = qua.font().family();
    test::PaintRecorder device;
    {
        QPainter p(&device);
        QuaCurvePicture drawn(p, picture.width() * 15.0, picture.height() * 15.0, style);
        drawn.DrawCurveAxes(qua);
        drawn.DrawEquation(qua.QUA_FittingLine, qua.QUA_Sample_K0, qua.QUA_Sample_K1, qua.QUA_Sample_K2, qua.QUA_Sample_K3,
                           qua.QUA_Sample_R);
    }
    const QString overlap = device.firstOverlap(kInkTolerance);
    return overlap.isEmpty() ? std::string() : "texts over each other: " + overlap.toStdString();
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), WaitMs()));
    }

    QMdiArea &area() { return *main->mdiArea(); }
    bool tabs() { return area().viewMode() == QMdiArea::TabbedView; }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Every window shown is inside the workspace; one of at least 200 x 150 px draws its
    // curve with its texts apart. With tabs, each window is looked at as its tab shows.
    void expectUsable(const std::string &stage)
    {
        SCOPED_TRACE(stage);
        settle();
        const QRect inside = area().viewport()->rect();
        for (QMdiSubWindow *sub : area().subWindowList()) {
            if (sub->isMinimized())
                continue;
            if (tabs()) {
                area().setActiveSubWindow(sub);
                settle();
            }
            const std::string name = sub->windowTitle().toStdString() + " in " + std::to_string(sub->width()) + " x "
                                     + std::to_string(sub->height());
            EXPECT_TRUE(inside.contains(sub->geometry())) << name << " at " << sub->x() << "," << sub->y();
            EXPECT_FALSE(sub->windowIcon().isNull()) << name;
            if (sub->width() < 200 || sub->height() < 150)
                continue;
            for (CurveView *view : sub->findChildren<CurveView *>())
                EXPECT_EQ(CurveFault(*view), "") << name << ": picture " << view->width() << " x " << view->height();
            if (auto *qua = qobject_cast<FrmQua *>(sub->widget())) {
                for (RetainedPicture *picture : sub->findChildren<RetainedPicture *>(QStringLiteral("QuaLinePic")))
                    EXPECT_EQ(QuaFault(*qua, *picture), "") << name << ": picture " << picture->width() << " x "
                                                            << picture->height();
            }
        }
    }

    // Tiles `count` windows at a time, the others minimised, until every window has been
    // tiled in such a group.
    void tileInGroups(int count, int command)
    {
        const QList<QMdiSubWindow *> subs = area().subWindowList();
        const int n = int(subs.size());
        for (int first = 0; first < n; first += count) {
            for (int i = 0; i < n; ++i) {
                const bool inGroup = (i - first + n) % n < count;
                if (inGroup)
                    subs[i]->showNormal();
                else
                    subs[i]->showMinimized();
            }
            main->CommandBars_Execute(command);
            expectUsable(std::to_string(count) + (command == kTileSideBySide ? " side by side" : " one above another"));
        }
        for (QMdiSubWindow *sub : subs)
            sub->showNormal();
    }
};

TEST_P(WorkspaceModesTest, TiledWindowsStayInsideAndDrawTheirCurves)
{
    ASSERT_EQ(main->screen()->size(), ScreenSize());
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
    for (const int command : {kTileSideBySide, kTileAbove})
        for (int count = 2; count <= 8; ++count)
            tileInGroups(count, command);

    // A main window shrunk under its cascaded windows keeps them inside.
    main->CommandBars_Execute(kCascade);
    main->showNormal();
    main->resize(main->width() * 2 / 3, main->height() * 2 / 3);
    expectUsable("main window shrunk");

    main->CommandBars_Execute(kTabsCommand);
    expectUsable("tabs after tiling");
    main->CommandBars_Execute(kTabsCommand);
    expectUsable("separate windows again");
}

INSTANTIATE_TEST_SUITE_P(StartingMode, WorkspaceModesTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Tabs" : "SeparateWindows"; });

} // namespace
} // namespace halvex
