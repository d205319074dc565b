// The sampler chooser that a quantitation standard's reading shows, reached as the user reaches
// it: a double click on the standard's absorbance in a quantitation window of the main window,
// the chooser's buttons clicked with the mouse. The same double click while a series reads or
// while the window's spreadsheet export is written.
#include "QuaTestFixture.h"

#include "documents/photometry/FrmBasic.h"
#include "service/FrmSelectSampler.h"
#include "service/ServiceDialogs.h"
#include "shell/CommandBars.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <utility>

using namespace halvex;

namespace {

class ChooserOfAStandard : public QuaTest {
protected:
    FrmQua *window = nullptr;

    // A one-wavelength method of two standards at 546 nm in the main window's workspace, blanked with
    // the sampler at position 1 (nothing in the beam); the live readings run.
    void blankedStandards()
    {
        connectTo();
        RegisterQuantitation(main->windowFactories());
        RegisterServiceDialogs(main->windowFactories());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        window = new FrmQua(*main);
        main->showDocument(window);
        window->QUA_WaveLength_No = 1;
        window->QUA_Curve_Item = 1;
        window->QUA_WavelengthPara1 = 1;
        window->QUA_SampleNO = window->StdCount = 2; // the second standard unread: no curve yet
        window->SetupStandardGrid();
        main->CommandBars_Execute(315); // Set Blank
        ASSERT_TRUE(WaitFor([&] { return window->blankServesMethod() && main->sampleTimerActive(); }));
        sim.clearLog();
        dialogs->shown.clear();
    }

    void doubleClickStandard(int row, int col)
    {
        DataGrid &grid = window->standardGrid();
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, col));
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, grid.viewport()->mapTo(main.get(), cell.center()));
    }

    // A double click on the standard's cell queued as the window system queues input given while
    // the program is busy: handled when the event loop next takes its events.
    void queueDoubleClick(int row, int col)
    {
        DataGrid &grid = window->standardGrid();
        const QPointF at = grid.visualRect(grid.model()->index(row - 1, col)).center();
        const QPointF global = grid.viewport()->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                        QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QCoreApplication::postEvent(grid.viewport(), new QMouseEvent(type, at, global, Qt::LeftButton,
                                                                         down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        }
    }

    static void clickOn(QWidget &dialog, const char *button)
    {
        QWidget *b = child<QPushButton>(dialog, button);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, b->mapTo(&dialog, b->rect().center()));
    }

    static bool WaitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }

    // Closes every modal window as it opens (a chooser or any other) and counts them.
    struct ModalCloser {
        int opened = 0;
        QTimer timer;
        ModalCloser()
        {
            QObject::connect(&timer, &QTimer::timeout, [this] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    ++opened;
                    modal->close();
                }
            });
            timer.start(10);
        }
    };
};

// Position 4 (0.300 in the beam) chosen and moved to with the chooser's button: the sampler moves
// at once, the chooser stays open showing 4#, and Close reads the standard there. The same with
// every reply 300 ms late, the live readings running.
TEST_F(ChooserOfAStandard, ItsButtonMovesTheSamplerAtOnceAndTheStandardIsReadWhereItStopped)
{
    blankedStandards();
    for (const char *slow : {"", "fault *:delay=300"}) {
        SCOPED_TRACE(slow);
        if (*slow) {
            ASSERT_TRUE(sim.setControl({slow}));
        }
        sim.clearLog();
        QString shownAfterTheMove;
        QStringList sentBeforeClose;
        WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
                  [&](QWidget &w) {
                      child<QComboBox>(w, "ComboSelectSampler")->setCurrentIndex(3);
                      clickOn(w, "CommandOK");
                      EXPECT_TRUE(WaitFor([&] { return sim.commands().contains("setsampler 4") && w.isEnabled(); }));
                      shownAfterTheMove = child<QComboBox>(w, "ComboSelectSampler")->currentText();
                      sentBeforeClose = sim.commands();
                      clickOn(w, "CommandCancel");
                  });
        doubleClickStandard(1, 2);
        ASSERT_TRUE(WaitFor([&] { return window->StdAbsMeasured[0] && !main->actionInProgress(); }));
        EXPECT_EQ(shownAfterTheMove, ResString(1904));
        const QStringList sent = sim.commands();
        const qsizetype probe = sent.indexOf("getsampler") - 1;
        ASSERT_GE(probe, 0);
        EXPECT_EQ(sent.mid(probe, 4), QStringList({"getwl", "getsampler", "setsampler 4", "swl  546"}));
        EXPECT_TRUE(sent.value(probe + 4).startsWith("sa ")) << sent.join('|').toStdString();
        EXPECT_EQ(sent.value(probe + 5), "ge 10");
        EXPECT_TRUE(sentBeforeClose.endsWith("setsampler 4")) << sentBeforeClose.join('|').toStdString();
        EXPECT_NEAR(window->StdAbs[0][0], 0.3, 0.002);
        EXPECT_EQ(window->standardGrid().text(1, 2), "0.300");
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
        window->StdAbsMeasured[0] = false;
    }
}

// A double click on a standard while a sampler series reads, in another window (photometry) or in
// the quantitation window itself: refused and said at once, in a box that does not hold the
// series, which reads every position once; nothing is read, and no chooser opens, after it.
TEST_F(ChooserOfAStandard, AStandardAskedForDuringASeriesIsRefusedAtOnceAndNeverReadLater)
{
    blankedStandards();
    window->setWindowTitle(QStringLiteral("Quantitation 1"));
    InstrumentState &state = main->instrumentState();
    state.SamplerPositionEnabled = {false, true, true, true, false, false, false, false};
    // The curve of two standards read at 0.1 and 0.3, so that the window can read samples.
    for (size_t k = 0; k < 2; ++k) {
        window->StdAbs[0][k] = 0.1 + 0.2 * double(k);
        window->StdAbsMeasured[k] = true;
        window->StdConc[k] = double(2 * k + 1);
        window->StdConcEntered[k] = true;
    }
    window->QUA_FittingLine = 1;
    window->FillStandardGrid();
    window->CreateCurve();
    ASSERT_TRUE(window->QUA_Sample_Enabled);
    auto *photometry = new FrmBasic(*main);
    main->showDocument(photometry);
    photometry->mmuOperationRezero();
    ASSERT_TRUE(photometry->BlankDone());
    QMdiArea &area = *main->mdiArea();
    if (area.viewMode() == QMdiArea::TabbedView)
        main->CommandBars_Execute(207); // separate windows
    main->CommandBars_Execute(503);     // tiled: both grids in sight
    DataGrid &standards = window->standardGrid();
    standards.scrollTo(standards.model()->index(0, 2)); // the first standard's absorbance
    const auto subWindowOf = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, 30000));
    // A standard read now would change; each move of the sampler takes 0.1 s.
    ASSERT_TRUE(sim.setControl({"sample-abs 0.5", "fault setsampler:delay=100"}));
    const struct {
        const char *name;
        QWidget *series;
        std::function<int()> records;
    } rows[] = {
        {"another window's series", photometry, [&] { return photometry->GetRecordNo(); }},
        {"its own series", window, [&] { return int(window->QUA_RecordNo); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const int before = row.records();
        const double standard = window->StdAbs[0][0];
        sim.clearLog();
        dialogs->shown.clear();
        ModalCloser closer;
        int recordsAtTheClick = -1;
        QStringList saidAtTheClick;
        EventProbe click([&] {
            if (recordsAtTheClick >= 0 || row.records() == before || row.records() == before + 3
                || !main->sciPort().exchanging())
                return;
            recordsAtTheClick = row.records();
            doubleClickStandard(1, 2);
            saidAtTheClick = dialogs->messages();
        });
        area.setActiveSubWindow(subWindowOf(row.series));
        main->CommandBars_Execute(304);
        ASSERT_TRUE(WaitFor([&] { return recordsAtTheClick >= 0 && !main->actionInProgress(); }));
        EXPECT_EQ(saidAtTheClick, QStringList{ResString(3401)});
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].kind, "notice");
        EXPECT_EQ(dialogs->shown[0].title, window->windowTitle());
        EXPECT_EQ(row.records(), before + 3);
        const QStringList sent = sim.commands();
        EXPECT_EQ(sent.filter("setsampler").size(), 3) << sent.join('|').toStdString();
        EXPECT_FALSE(sent.contains("getsampler")) << sent.join('|').toStdString();
        EXPECT_EQ(closer.opened, 0);
        EXPECT_EQ(window->StdAbs[0][0], standard);
    }
}

// A double click on a standard queued as the export of the window's spreadsheet begins (as the
// window system queues input given while the program is busy): refused and said while the export
// runs; no chooser opens and the standard is not read, then or once the export has ended.
TEST_F(ChooserOfAStandard, AStandardAskedForDuringAnExportIsRefusedAtOnceAndNeverReadLater)
{
    blankedStandards();
    const double standard = window->StdAbs[0][0];
    ASSERT_TRUE(sim.setControl({"sample-abs 0.5"}));
    ModalCloser closer;
    queueDoubleClick(1, 2);
    const QString path = dir.filePath(QStringLiteral("standards.xlsx"));
    dialogs->paths = {path};
    window->mmuFileOutputXLS();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});

    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] { return !main->actionInProgress(); }));
    EXPECT_EQ(closer.opened, 0);
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
    const QStringList sent = sim.commands();
    EXPECT_TRUE(sent.filter(QStringLiteral("sampler")).isEmpty()) << sent.join('|').toStdString();
    EXPECT_EQ(window->StdAbs[0][0], standard);
}

// The same double click given while the export's long parts run beside the event loop (laying
// out the cells, the workbook's final write), as the event loop waits for them: refused and said
// then, before the export has ended; the standard is not read.
TEST_F(ChooserOfAStandard, AStandardAskedForWhileTheExportWaitsForItsWriteIsRefusedThen)
{
    blankedStandards();
    main->SampleTimerStop(); // no reading waits for the instrument meanwhile
    ModalCloser closer;
    bool exporting = false, given = false;
    const WaitProbe probe([&] {
        if (exporting && !std::exchange(given, true))
            queueDoubleClick(1, 2);
    });
    dialogs->paths = {dir.filePath(QStringLiteral("standards.xlsx"))};
    exporting = true;
    window->mmuFileOutputXLS();
    exporting = false;
    EXPECT_TRUE(given) << "the export never waited with its event loop";
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});

    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] { return !main->actionInProgress(); }));
    EXPECT_EQ(closer.opened, 0);
    EXPECT_TRUE(sim.commands().filter(QStringLiteral("sampler")).isEmpty()) << sim.commands().join('|').toStdString();
}

// The standard's absorbance double-clicked twice while a blank waits in line behind a live
// reading 900 ms late: the second request, made while the first waits behind the blank, is
// refused at once and never carried out. One chooser opens and the standard is read once.
TEST_F(ChooserOfAStandard, AStandardAskedTwiceIsReadOnce)
{
    blankedStandards();
    window->setWindowTitle(QStringLiteral("Quantitation 1"));
    ASSERT_TRUE(sim.setControl({"fault ge:delay=900"}));
    ASSERT_TRUE(WaitFor([&] { return main->sciPort().exchanging(); }));
    sim.clearLog();
    main->CommandBars_Execute(315); // Set Blank, waiting for the reading's end
    int choosers = 0;
    QTimer closer; // each chooser closed once its load has ended
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->inherits("halvex::FrmSelectSampler") && modal->isEnabled() && modal->isVisible()) {
            ++choosers;
            clickOn(*modal, "CommandCancel");
        }
    });
    closer.start(10);
    doubleClickStandard(1, 2);
    doubleClickStandard(1, 2);
    ASSERT_TRUE(WaitFor([&] { return window->StdAbsMeasured[0] && !main->actionInProgress(); }));
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(sim.commands().filter("getsampler").size(), 1) << sim.commands().join('|').toStdString();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "notice");
    EXPECT_EQ(dialogs->shown[0].text, ResString(3401));
    EXPECT_EQ(dialogs->shown[0].title, window->windowTitle());
}


// Return on the standard's absorbance while an exchange holds the port 900 ms (a live reading, or
// the reading's own exchanges before its chooser), then Down Return Down Down Return Tab Tab Return
// typed at once: the chooser shows at once, greyed, and takes them once it has read where the
// sampler stands (position 1). The sampler moves to position 2, then 4, Close reads the standard
// asked there, once, with nothing between the move and its reading; the live readings go on after
// it. The grid's current cell stays where Return was typed.
TEST_F(ChooserOfAStandard, KeysTypedAfterTheRequestGoToTheChooser)
{
    blankedStandards();
    const struct {
        const char *holder;
        QStringList faults;
    } rows[] = {
        {"a live reading", {"fault ge:delay=900"}},
        {"the reading's own exchanges",
         {"fault getwl:delay=900", "fault getsampler:delay=900", "fault setsampler:delay=900"}},
    };
    DataGrid &grid = window->standardGrid();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.holder);
        ASSERT_TRUE(sim.setControl({}));
        int32_t first = 1;
        ASSERT_TRUE(main->instrument().CmdSetSampler(first));
        window->StdAbsMeasured[0] = false;
        ASSERT_TRUE(sim.setControl(row.faults));
        if (row.faults.first().startsWith("fault ge:")) { // Return while the reading is out
            ASSERT_TRUE(WaitFor([&] { return main->sciPort().exchanging(); }));
        }
        sim.clearLog();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 2));
        bool typed = false;
        QTimer typer; // as soon as the chooser has the focus, or the reading has begun without it
        QObject::connect(&typer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            const bool chooserFocused = modal && modal->inherits("halvex::FrmSelectSampler")
                                        && QGuiApplication::focusWindow() == modal->windowHandle();
            const bool readingWithoutIt = !modal && window->isBusy() && main->sciPort().exchanging();
            if (typed || !(chooserFocused || readingWithoutIt))
                return;
            typed = true;
            EXPECT_TRUE(chooserFocused);
            EXPECT_FALSE(modal && modal->isEnabled());
            EXPECT_TRUE(main->sciPort().exchanging());
            EXPECT_TRUE(sim.commands().filter("getsampler").isEmpty());
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab,
                                Qt::Key_Tab, Qt::Key_Return}) {
                if (QWindow *focus = QGuiApplication::focusWindow())
                    QTest::keyClick(focus, key);
            }
        });
        typer.start(10);
        // A chooser that the keys did not close holds the test in its own event loop: closed
        // after a time far beyond any machine's pace, and said.
        constexpr int kChooserLimitMs = 60000;
        QTimer closer;
        QElapsedTimer standing;
        standing.start();
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isEnabled() && standing.hasExpired(kChooserLimitMs)) {
                ADD_FAILURE() << "the keys typed did not close the chooser within " << kChooserLimitMs << " ms";
                modal->close();
            }
        });
        closer.start(10);
        QTest::keyClick(main->windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->StdAbsMeasured[0] && !main->actionInProgress(); }, kChooserLimitMs + 30000))
            << "the standard was not read";
        EXPECT_TRUE(typed);
        // The live readings, which read ten energies too, go on after the standard's reading.
        const auto readingsAfterTheMove = [&] {
            const QStringList sent = sim.commands();
            return sent.mid(sent.indexOf("setsampler 4")).filter("ge 10").size();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return readingsAfterTheMove() >= 2; }, 30000))
            << "no live reading after the standard's: " << sim.commands().join('|').toStdString();
        const QStringList sent = sim.commands();
        EXPECT_EQ(sent.filter("getsampler").size(), 1) << sent.join('|').toStdString();
        EXPECT_EQ(sent.filter("setsampler"), QStringList({"setsampler 2", "setsampler 4"})) << sent.join('|').toStdString();
        const QStringList reading = sent.mid(sent.indexOf("setsampler 4") + 1, 3);
        EXPECT_TRUE(reading.size() == 3 && reading[0] == "swl  546" && reading[1].startsWith("sa ") && reading[2] == "ge 10")
            << "the standard's reading does not follow the move: " << sent.join('|').toStdString();
        EXPECT_NEAR(window->StdAbs[0][0], 0.3, 0.002);
        EXPECT_FALSE(window->StdAbsMeasured[1]);
        EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 2));
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    }
}

// The sampler stands at position 3 and the chooser of the second standard cannot read where: the
// instrument refuses "getsampler" or does not answer it (also with every reply 900 ms late). The
// failure is said once, and the chooser shows no position, with nothing to move to: closed so, it
// reads no standard. Opened again, a position picked and moved to (2, holding 0.1) reads the
// standard there.
TEST_F(ChooserOfAStandard, AChooserThatCannotReadTheSamplerShowsNoPosition)
{
    blankedStandards();
    const struct {
        const char *name;
        QStringList faults;
    } rows[] = {
        {"refused", {"fault getsampler:reply=Invalid Command."}},
        {"unanswered", {"fault getsampler:silent"}},
        {"refused, replies late", {"fault *:delay=900", "fault getsampler:reply=Invalid Command."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(sim.setControl({}));
        int32_t third = 3;
        ASSERT_TRUE(main->instrument().CmdSetSampler(third));
        window->StdAbsMeasured[1] = false;
        ASSERT_TRUE(sim.setControl(row.faults));
        sim.clearLog();
        dialogs->shown.clear();
        struct {
            bool closed = false;
            QString position = QStringLiteral("unset");
            bool movable = true;
            QStringList said;
        } shown;
        WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
                  [&](QWidget &w) {
                      shown.position = child<QComboBox>(w, "ComboSelectSampler")->currentText();
                      shown.movable = child<QPushButton>(w, "CommandOK")->isEnabled();
                      shown.said = messagesTitled(w.windowTitle());
                      clickOn(w, "CommandCancel");
                      shown.closed = true;
                  });
        doubleClickStandard(2, 2);
        ASSERT_TRUE(WaitFor([&] { return shown.closed && !main->actionInProgress(); }));
        EXPECT_EQ(shown.position, QString());
        EXPECT_FALSE(shown.movable);
        EXPECT_EQ(shown.said, QStringList{ResString(1096)});
        EXPECT_EQ(dialogs->messages(), QStringList{ResString(1096)});
        EXPECT_FALSE(window->StdAbsMeasured[1]);
        const QStringList sent = sim.commands();
        EXPECT_TRUE(sent.contains("getsampler")) << sent.join('|').toStdString();
        EXPECT_TRUE(sent.filter("swl").isEmpty() && sent.filter("setsampler").isEmpty()) << sent.join('|').toStdString();

        WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
                  [&](QWidget &w) {
                      auto *list = child<QComboBox>(w, "ComboSelectSampler");
                      list->setCurrentIndex(1);
                      clickOn(w, "CommandOK");
                      EXPECT_TRUE(WaitFor([&] { return sim.commands().contains("setsampler 2") && w.isEnabled(); }));
                      shown.position = list->currentText();
                      clickOn(w, "CommandCancel");
                  });
        doubleClickStandard(2, 2);
        ASSERT_TRUE(WaitFor([&] { return window->StdAbsMeasured[1] && !main->actionInProgress(); }));
        EXPECT_EQ(shown.position, ResString(1902));
        EXPECT_NEAR(window->StdAbs[0][1], 0.1, 0.002);
        EXPECT_EQ(window->standardGrid().text(2, 2), "0.100");
        EXPECT_EQ(dialogs->messages(), QStringList({ResString(1096), ResString(1096)})); // once at each opening
    }
}

} // namespace
