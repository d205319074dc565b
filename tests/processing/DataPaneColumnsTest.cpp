#include "../documents/WlsWindowFixture.h"
#include "WaitLimits.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DataGrid.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/WlsScale.h"
#include "processing/FrmWLSVer2.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace halvex {
namespace {

// Where a column of the list is cut, or an empty text when every column shows whole: inside the
// grid's viewport, wide enough for its header and the texts of the rows on screen, and no
// horizontal scroll bar.
QString CutColumn(const DataGrid &grid)
{
    const int shownRows = std::min(grid.rows() - 1, 20);
    for (int col = 0; col < grid.cols(); ++col) {
        const int right = grid.columnViewportPosition(col) + grid.columnWidth(col);
        if (right > grid.viewport()->width())
            return QStringLiteral("column %1 ends at %2 of %3").arg(col).arg(right).arg(grid.viewport()->width());
        int need = grid.horizontalHeader()->fontMetrics().horizontalAdvance(grid.header(col));
        for (int row = 1; row <= shownRows; ++row)
            need = std::max(need, grid.fontMetrics().horizontalAdvance(grid.text(row, col)));
        if (need >= grid.columnWidth(col))
            return QStringLiteral("column %1 is %2 wide for %3").arg(col).arg(grid.columnWidth(col)).arg(need);
    }
    if (grid.horizontalScrollBar()->isVisible())
        return QStringLiteral("the columns scroll sideways");
    return {};
}

class DataPaneColumnsTest : public WlsWindowFixture {
protected:
    void SetUp() override
    {
        WlsWindowFixture::SetUp();
        RegisterViewer(main->windowFactories());
    }

    // A processed spectrum of percent transmittances with two decimals.
    QString writeProcessed(const QString &name)
    {
        ProcessedSpectrum file;
        SetWlsScale(file.param, {400, 500, -0.1, 1.5, 5, 95, 0, 0});
        file.param.IntervalWL = 10;
        file.param.DisplayMode = 2;
        for (int i = 0; i < 40; ++i) {
            const double abs = 0.05 + 0.01 * i;
            file.records.push_back({100.0 * std::pow(10.0, -abs), abs, 500.0 - i});
        }
        file.param.RecordNo = int32_t(file.records.size());
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WlsFile2WriteAll(path, file, WriteMode::ReplaceExisting));
        return path;
    }
};

// Both windows' lists show every column whole in a wide program window, whether the file
// opened there or its window was first squeezed small (the pane then widens as it grows).
TEST_F(DataPaneColumnsTest, EveryColumnShowsWholeInAWideWindow)
{
    const struct {
        const char *name;
        QString path;
        bool squeezedFirst;
    } cases[] = {
        {"wavelength scan", writeScan("scan.wls", MakeTestScan(41)), false},
        {"wavelength scan, squeezed first", writeScan("scan2.wls", MakeTestScan(41)), true},
        {"viewer", writeProcessed("viewed.wls"), false},
        {"viewer, squeezed first", writeProcessed("viewed2.wls"), true},
    };
    main->resize(1600, 1000);
    main->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main->OpenFileByName(c.path);
        auto *doc = dynamic_cast<QWidget *>(main->ActiveForm());
        ASSERT_NE(doc, nullptr);
        auto *pane = doc->findChild<FrmDataTabel *>();
        ASSERT_NE(pane, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
        ASSERT_NE(sub, nullptr);
        DataGrid &list = pane->grid(0);
        if (c.squeezedFirst) {
            sub->showNormal();
            sub->resize(420, 320);
            EXPECT_TRUE(QTest::qWaitFor([&] { return list.isVisible() && !CutColumn(list).isEmpty(); }, WaitMs()));
        }
        sub->showMaximized();
        ASSERT_GT(list.rows(), 20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.isVisible() && CutColumn(list).isEmpty(); }, WaitMs()))
            << CutColumn(list).toStdString();
        sub->close();
    }
}

// A window too narrow for both hides its list so that the curve keeps the width it needs; the
// list comes back when the window has room for it again.
TEST_F(DataPaneColumnsTest, ListGivesWayToTheCurveInANarrowWindow)
{
    main->resize(1600, 1000);
    main->show();
    main->OpenFileByName(writeScan("scan.wls", MakeTestScan(41)));
    auto *doc = dynamic_cast<QWidget *>(main->ActiveForm());
    ASSERT_NE(doc, nullptr);
    auto *pane = doc->findChild<QDockWidget *>();
    auto *view = doc->findChild<CurveView *>();
    auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
    ASSERT_TRUE(pane && view && sub);
    sub->showNormal();
    const auto curveDrawn = [view] {
        CurveScene scene = view->scene();
        scene.mapping = view->mapping();
        return CurvesFit(scene);
    };
    for (const int width : {210, 260}) {
        SCOPED_TRACE(width);
        sub->resize(width, 400);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isVisible() && curveDrawn(); }, WaitMs())) << view->width();
    }
    sub->resize(800, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isVisible() && curveDrawn(); }, WaitMs()));
    EXPECT_GE(view->width(), sub->width() / 3);
}

} // namespace
} // namespace halvex
