// On a screen of 1600 x 1000 device pixels at a scale of 2 (800 x 500 to the windows): the
// settings dialogs of the compare and arithmetic windows fit the screen with OK and Cancel in
// view, and the compare window's legend breaks its titles between words.
#include "../shell/ModalDriver.h"
#include "WaitLimits.h"
#include "../support/PaintRecorder.h"
#include "AllWindows.h"
#include "UiTestSetup.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "processing/FrmCaculateConfig.h"
#include "processing/FrmWLSCompare.h"
#include "processing/FrmWLSCompareConfig.h"
#include "shell/FrmMain.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

constexpr int kArithmeticCommand = 406, kCompareCommand = 404;

class ScaledScreenTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        main = std::make_unique<FrmMain>(test::UiTestSetup(dir));
        RegisterAllWindows(main->windowFactories());
        main->setGeometry(main->screen()->availableGeometry());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), WaitMs()));
        ASSERT_EQ(main->screen()->devicePixelRatio(), 2.0);
    }
};

// The dialog lies inside the screen's available area, its OK and Cancel shown whole.
void ExpectOnScreenWithButtonsInView(QDialog &dialog)
{
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.width() << " x " << dialog.height() << " at " << dialog.x() << ", " << dialog.y() << " on "
        << area.width() << " x " << area.height();
    for (const char *name : {"OKCmd", "CancelCmd"}) {
        const auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name;
        EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()))) << name;
    }
}

TEST_F(ScaledScreenTest, ArithmeticSettingsFitTheScreen)
{
    WhenModal<FrmCaculateConfig>([](FrmCaculateConfig &dialog) {
        ExpectOnScreenWithButtonsInView(dialog);
        dialog.reject();
    });
    main->CommandBars_Execute(kArithmeticCommand);
}

// Both example spectra in a compare window, as it opens and narrower: every legend title
// stands whole, on lines that break only after a hyphen (the titles have no blanks).
TEST_F(ScaledScreenTest, CompareSettingsFitTheScreenAndTheLegendBreaksBetweenWords)
{
    const QDir examples(QStringLiteral(HALVEX_EXAMPLES_DIR));
    const QStringList titles = {QStringLiteral("diluted-dye-spectrum.wls"), QStringLiteral("dye-spectrum.wls")};
    WhenModal<FrmWLSCompareConfig>([&](FrmWLSCompareConfig &dialog) {
        ExpectOnScreenWithButtonsInView(dialog);
        for (int k = 0; k < kCompareSlots; ++k)
            dialog.findChild<QLineEdit *>(QStringLiteral("TextFileName%1").arg(k))
                ->setText(k < titles.size() ? examples.filePath(titles.at(k)) : QString());
        dialog.findChild<QPushButton *>(QStringLiteral("OKCmd"))->click();
    });
    main->CommandBars_Execute(kCompareCommand);
    QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(qobject_cast<FrmWLSCompare *>(sub->widget()), nullptr);
    auto *view = sub->findChild<CurveView *>();
    ASSERT_NE(view, nullptr);
    // As it opens, and narrower: at 250 px the legend has the room of its longest word only.
    for (const int width : {sub->width(), 280, 250}) {
        SCOPED_TRACE(width);
        sub->resize(width, sub->height());
        QApplication::processEvents();
        CurveScene scene = view->scene();
        scene.mapping = view->mapping();
        ASSERT_EQ(scene.legend.size(), 2u);
        test::PaintRecorder device;
        {
            QPainter p(&device);
            RenderCurveScene(p, scene);
        }
        // Slot k's entry stands from 400 + 500 k twips down, for 500 twips.
        for (int k = 0; k < 2; ++k) {
            QStringList lines;
            for (const test::PaintRecorder::Text &t : device.texts)
                if (t.box.left() > scene.mapping.frameRight() && t.box.top() >= 400 + 500 * k && t.box.top() < 900 + 500 * k)
                    lines << t.text;
            EXPECT_EQ(lines.join(QString()), titles.at(k)) << lines.join('|').toStdString();
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                EXPECT_TRUE(lines.at(i).endsWith(QLatin1Char('-'))) << lines.join('|').toStdString();
        }
    }
}

} // namespace
} // namespace halvex
