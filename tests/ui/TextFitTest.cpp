#include "UiTestSetup.h"
#include "app/FormFit.h"
#include "documents/wavelength_scan/FrmMaxMinAverage.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/photometry/FrmBasicConfig.h"
#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmDNAConfig.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/photometry/FrmMultiConfig.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/FrmQuaConfig.h"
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
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTableWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace halvex {
namespace {

// Where a control draws: a label, check box or radio button only its text's size, from the
// left and centred in height.
QRect DrawnRect(const QWidget *w)
{
    QRect rect = w->geometry();
    if (qobject_cast<const QLabel *>(w) || (qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QPushButton *>(w))) {
        const QSize need(std::min(rect.width(), w->sizeHint().width()), std::min(rect.height(), w->fontMetrics().height()));
        rect = QRect(rect.x(), rect.y() + (rect.height() - need.height()) / 2, need.width(), need.height());
    }
    return rect;
}

// A label or button whose text lies partly under a control placed beside it (frames and
// panels drawn behind controls do not count).
bool CoveringSibling(const QWidget *w, const QString &text)
{
    if (text.isEmpty() || !(qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w))
        || !w->parentWidget())
        return false;
    for (const QWidget *other : w->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool behind = qobject_cast<const QGroupBox *>(other) || other->metaObject() == &QWidget::staticMetaObject
            || other->metaObject() == &QFrame::staticMetaObject;
        if (other != w && !other->isWindow() && other->isVisibleTo(w->window()) && !behind
            && DrawnRect(other).intersects(DrawnRect(w)))
            return true;
    }
    return false;
}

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
        const bool clipped = w->parentWidget() && !w->parentWidget()->rect().contains(DrawnRect(w))
            && !text.isEmpty() && !qobject_cast<QHeaderView *>(w);
        // A frame squeezed below its layout's height overlaps or cuts its rows.
        const bool squeezed = w->layout() && !w->isWindow() && w->height() < w->minimumSizeHint().height();
        const bool covered = CoveringSibling(w, text);
        if (TextOverflow(w) > 0 || clipped || squeezed || covered)
            cut << QStringLiteral("%1 %2 \"%3\" (%4 px wide%5)")
                       .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
                       .arg(w->width())
                       .arg(QLatin1String(clipped ? ", outside its frame" : covered ? ", under another control" : ""));
    }
    return cut;
}

class TextFitTest : public ::testing::TestWithParam<int> {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        // A face that is usually missing: a wider one takes its place, as on many desktops;
        // in the program's size and in a larger one.
        FrmMainSetup setup = test::UiTestSetup(dir, GetParam());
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

// A box placed over the end of its label moves along when the label grows, and is no
// longer over it.
TEST_P(TextFitTest, BoxOverTheEndOfAGrownLabelMovesAlong)
{
    QWidget form;
    form.setFixedSize(200, 60);
    auto *label = new QLabel(QStringLiteral("Wavelength No:"), &form);
    label->setGeometry(10, 16, 40, 13);
    auto *box = new QComboBox(&form);
    box->setGeometry(49, 12, 80, 21);
    ASSERT_GT(TextOverflow(label), 0);

    FitFormTexts(&form);

    EXPECT_GE(box->x(), label->x() + label->width());
    EXPECT_EQ(box->width(), 80);
    EXPECT_TRUE(CutTexts(form).isEmpty()) << CutTexts(form).join(", ").toStdString();
}

// A frame whose layout needs more height than it was placed with grows; what lies below it
// moves down (keeping its own height) and the form grows by as much.
TEST_P(TextFitTest, FrameShorterThanItsLayoutGrowsAndPushesWhatIsBelow)
{
    QWidget form;
    form.setFixedSize(200, 100);
    auto *frame = new QGroupBox(QStringLiteral("Test Mode( Y direction)"), &form);
    frame->setGeometry(8, 8, 180, 30);
    auto *rows = new QVBoxLayout(frame);
    rows->addWidget(new QCheckBox(QStringLiteral("Absorbance(Abs)")));
    rows->addWidget(new QCheckBox(QStringLiteral("Transmittance(%T)")));
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setGeometry(100, 60, 80, 25);
    const int grow = frame->minimumSizeHint().height() - 30;
    ASSERT_GT(grow, 0);
    form.show(); // dialogs fit when they show

    FitFormTexts(&form);

    EXPECT_EQ(frame->height(), 30 + grow);
    EXPECT_EQ(ok->geometry(), QRect(100, 60 + grow, 80, 25));
    EXPECT_EQ(form.height(), 100 + grow);
    EXPECT_TRUE(CutTexts(form).isEmpty()) << CutTexts(form).join(", ").toStdString();
}

TEST_P(TextFitTest, ShellDialogsShowEveryText)
{
    FrmWLS scan(*main);
    const std::vector<std::function<QDialog *()>> makers = {
        [&] { return new FrmNew(*main); },
        [&] { return new FrmOption(*main); },
        [&] { return new FrmAbout(*main); },
        [&] { return new FrmPeakHeight(*main, scan); },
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

TEST_P(TextFitTest, PhotometryAndQuantitationDialogsShowEveryText)
{
    FrmBasic basic(*main);
    FrmBasicConfig basicConfig(*main, &basic);
    basicConfig.show();
    expectWhole(basicConfig);

    FrmMulti multi(*main);
    FrmMultiConfig multiConfig(*main, multi);
    multiConfig.Form_Load();
    multiConfig.show();
    expectWhole(multiConfig);
    // The count's caption shows whole in height and ends short of its list; every row's
    // captions, "Wavelength15" and "Parameter15" among them, end short of their boxes.
    const auto *countLabel = multiConfig.findChild<QLabel *>(QStringLiteral("WLNoLabel"));
    const auto *countList = multiConfig.findChild<QWidget *>(QStringLiteral("WLNoCombo"));
    ASSERT_TRUE(countLabel && countList);
    EXPECT_GE(countLabel->height(), countLabel->fontMetrics().height());
    EXPECT_LT(countLabel->x() + countLabel->fontMetrics().horizontalAdvance(countLabel->text()), countList->x());
    for (int i = 0; i < 15; ++i) {
        for (const auto &[label, box] : {std::pair{"WLLabel", "WLText"}, std::pair{"ParaLabel", "ParaText"}}) {
            const auto *caption = multiConfig.findChild<QLabel *>(QLatin1String(label) + QString::number(i));
            const auto *edit = multiConfig.findChild<QWidget *>(QLatin1String(box) + QString::number(i));
            ASSERT_TRUE(caption && edit);
            EXPECT_LT(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()), edit->x())
                << caption->text().toStdString();
        }
    }

    FrmDNA dna(*main);
    FrmDNAConfig dnaConfig(*main, dna);
    dnaConfig.Form_Load();
    dnaConfig.show();
    expectWhole(dnaConfig);

    FrmQua qua(*main);
    FrmQuaConfig quaConfig(*main, qua);
    quaConfig.show();
    expectWhole(quaConfig);
}

TEST_P(TextFitTest, MainWindowBarsShowEveryText)
{
    // A narrow window: the stretching first panel still shows "No instrument connected." whole.
    // The test screen, 800 px wide, has room for every status text in the program's size; in the
    // larger one the other panels give way.
    main->resize(600, 400);
    main->show();
    QCoreApplication::processEvents();
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        expectWhole(*bar);
    const QStringList cut = CutTexts(*main->statusBar());
    if (GetParam() == 9) {
        EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
    }
    EXPECT_TRUE(cut.filter(QStringLiteral("No instrument connected.")).isEmpty()) << cut.join(", ").toStdString();
    EXPECT_LE(main->width(), main->screen()->availableGeometry().width());
}

INSTANTIATE_TEST_SUITE_P(FontSizes, TextFitTest, ::testing::Values(9, 12));

} // namespace
} // namespace halvex
