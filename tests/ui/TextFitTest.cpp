#include "ScriptedCommonDialog.h"
#include "app/FormFit.h"
#include "documents/wavelength_scan/FrmMaxMinAverage.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/FrmTSConfig.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "instrument/SciPort.h"
#include "processing/FrmCaculate.h"
#include "processing/FrmSmooth.h"
#include "processing/FrmWLSCompare.h"
#include "service/FrmAutoSampler.h"
#include "service/FrmBaseLine.h"
#include "service/FrmDarkEnergy.h"
#include "service/FrmLampSwitch.h"
#include "service/FrmResetWaveLength.h"
#include "service/FrmSelectSampler.h"
#include "service/FrmSetupWL.h"
#include "service/FrmSlip.h"
#include "shell/FrmAbout.h"
#include "shell/FrmMain.h"
#include "shell/FrmNew.h"
#include "shell/FrmOption.h"
#include "shell/FrmPeakHeight.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace halvex {
namespace {

// Every text of a window that does not show whole, with the control's name and text.
QStringList CutTexts(QWidget &window)
{
    QStringList cut;
    if (window.isWindow() && TitleOverflow(&window) > 0)
        cut << QStringLiteral("title \"%1\"").arg(window.windowTitle());
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            text = box->title();
        const bool clipped = w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry())
            && !text.isEmpty() && !qobject_cast<QHeaderView *>(w);
        if (TextOverflow(w) > 0 || clipped)
            cut << QStringLiteral("%1 %2 \"%3\" (%4 px wide)")
                       .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
                       .arg(w->width());
    }
    return cut;
}

class TextFitTest : public ::testing::TestWithParam<int> {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        FrmMainSetup setup;
        setup.configPath = dir.filePath("config.ini");
        setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
        // A face that is usually missing: a wider one takes its place, as on many desktops;
        // in the Part's size and in a larger one.
        setup.uiFont = UiFont{QStringLiteral("Verdana"), GetParam(), 1};
        setup.openExportedFiles = false;
        setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock"));
        setup.waitClock = WaitClock(100); // the service dialogs' pause at load passes quickly
        main = std::make_unique<FrmMain>(std::move(setup));
        RegisterWavelengthScan(main->windowFactories());
        main->resize(1200, 800);
        main->show();
    }

    void expectWhole(QWidget &window)
    {
        const QStringList cut = CutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << window.metaObject()->className() << ": " << cut.join(", ").toStdString();
    }
};

// The three measures the fit relies on, on controls far too narrow and wide enough.
TEST_P(TextFitTest, OverflowIsMeasuredOnEachKindOfText)
{
    QWidget form;
    form.setFont(QFont(QStringLiteral("Verdana"), 9));
    auto *label = new QLabel(QStringLiteral("Lamp Switch Wavelength"), &form);
    auto *check = new QCheckBox(QStringLiteral("Print Peak&&Valley Data"), &form);
    auto *button = new QPushButton(QStringLiteral("Average Record"), &form);
    auto *box = new QGroupBox(QStringLiteral("Setup Energy( 0%T )"), &form);
    for (QWidget *w : std::initializer_list<QWidget *>{label, check, button, box}) {
        w->setGeometry(0, 0, 30, 20);
        EXPECT_GT(TextOverflow(w), 0) << w->metaObject()->className();
        w->setGeometry(0, 0, 400, 20);
        EXPECT_EQ(TextOverflow(w), 0) << w->metaObject()->className();
    }
    form.setWindowTitle(QStringLiteral("Setup Energy( 0%T )"));
    form.setFixedSize(60, 40);
    EXPECT_GT(TitleOverflow(&form), 0);
}

// Controls placed in rows: the narrow label and its column grow, what lies right of them moves
// along and stays aligned with the row below, and the form grows by as much.
TEST_P(TextFitTest, PlacedControlsRightOfAGrownColumnMoveAlong)
{
    QWidget form;
    form.setFixedSize(300, 100);
    auto *label = new QLabel(QStringLiteral("Average Record of everything"), &form);
    label->setGeometry(10, 10, 40, 20);
    auto *right = new QLabel(QStringLiteral("nm"), &form);
    right->setGeometry(60, 10, 40, 20);
    auto *below = new QLabel(QStringLiteral("x"), &form);
    below->setGeometry(60, 50, 40, 20);
    auto *leftOfIt = new QLabel(QStringLiteral("y"), &form);
    leftOfIt->setGeometry(10, 50, 40, 20);
    const int grow = TextOverflow(label);
    ASSERT_GT(grow, 0);

    FitFormTexts(&form);

    EXPECT_EQ(label->geometry(), QRect(10, 10, 40 + grow, 20));
    EXPECT_EQ(right->x(), 60 + grow);
    EXPECT_EQ(below->x(), 60 + grow);
    EXPECT_EQ(leftOfIt->geometry(), QRect(10, 50, 40 + grow, 20));
    EXPECT_EQ(form.size(), QSize(300 + grow, 100));
    EXPECT_TRUE(CutTexts(form).isEmpty());
}

TEST_P(TextFitTest, ShellDialogsShowEveryText)
{
    const std::vector<std::function<QDialog *()>> makers = {
        [&] { return new FrmNew(*main); },
        [&] { return new FrmOption(*main); },
        [&] { return new FrmAbout(*main); },
        [&] { return new FrmPeakHeight(*main); },
    };
    for (const auto &make : makers) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        expectWhole(*dialog);
    }
}

TEST_P(TextFitTest, ServiceDialogsShowEveryTextAfterTheirLoad)
{
    const std::vector<std::function<ServiceDialog *()>> makers = {
        [&] { return new FrmSetupWL(*main); },     [&] { return new FrmResetWaveLength(*main); },
        [&] { return new FrmDarkEnergy(*main); },  [&] { return new FrmLampSwitch(*main); },
        [&] { return new FrmSlip(*main); },        [&] { return new FrmAutoSampler(*main); },
        [&] { return new FrmSelectSampler(*main); }, [&] { return new FrmBaseLine(*main); },
    };
    for (const auto &make : makers) {
        std::unique_ptr<ServiceDialog> dialog(make());
        dialog->show();
        dialog->load();
        expectWhole(*dialog);
    }
}

TEST_P(TextFitTest, WavelengthScanWindowAndItsDialogsShowEveryText)
{
    auto doc = std::make_unique<FrmWLS>(*main);
    doc->resize(900, 600);
    doc->show();
    expectWhole(*doc);

    FrmWLSConfig config(*main, doc.get());
    config.show();
    expectWhole(config);

    FrmMaxMinAverage stats(*doc);
    stats.show();
    expectWhole(stats);
}

TEST_P(TextFitTest, SmoothingWindowAndItsDialogShowEveryText)
{
    FrmSmooth window(*main);
    window.resize(900, 600);
    window.show();
    expectWhole(window);

    SpectrumDisplaySettings settings = window.DisplaySettings();
    FrmSmoothConfig config(*main, settings, QStringLiteral("/data/a.wls"));
    config.show();
    expectWhole(config);
}

TEST_P(TextFitTest, ArithmeticAndCompareWindowsAndDialogsShowEveryText)
{
    FrmCaculate arithmetic(*main, 3);
    arithmetic.resize(900, 600);
    arithmetic.show();
    expectWhole(arithmetic);
    FrmCaculateConfig arithmeticConfig(*main, &arithmetic);
    arithmeticConfig.show();
    expectWhole(arithmeticConfig);

    FrmWLSCompare compare(*main);
    compare.resize(900, 600);
    compare.show();
    expectWhole(compare);
    FrmWLSCompareConfig compareConfig(*main, &compare);
    compareConfig.show();
    expectWhole(compareConfig);
}

TEST_P(TextFitTest, TimeScanWindowAndItsDialogShowEveryText)
{
    auto doc = std::make_unique<FrmTS>(*main);
    doc->resize(900, 600);
    doc->show();
    expectWhole(*doc);

    FrmTSConfig config(*main, *doc);
    config.show();
    expectWhole(config);
}

TEST_P(TextFitTest, MainWindowBarsShowEveryText)
{
    // A narrow window: the stretching first panel still shows "No instrument connected." whole.
    main->resize(600, 400);
    main->show();
    QCoreApplication::processEvents();
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        expectWhole(*bar);
    expectWhole(*main->statusBar());
}

INSTANTIATE_TEST_SUITE_P(FontSizes, TextFitTest, ::testing::Values(9, 12));

} // namespace
} // namespace halvex
