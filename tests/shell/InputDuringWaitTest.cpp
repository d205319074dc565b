// The user's input while the program waits for a slow instrument: it takes effect as it comes,
// and the instrument work it asks for starts once the exchange under way has ended, in order.
#include "MainWindowFixture.h"
#include "WaitLimits.h"

#include "SimulatorProcess.h"
#include "datafiles/BasicFile.h"
#include "documents/common/DataGrid.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/quantitation/FrmQua.h"
#include "shell/CommandBars.h"
#include "shell/FrmNew.h"
#include "shell/FrmWait.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

// Input as the window system gives it: to the widget's window, which routes it on.
QPoint InWindow(const QWidget *widget, QPoint at) { return widget->mapTo(widget->window(), at); }

void ClickOn(const QWidget *widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, InWindow(widget, widget->rect().center()));
}

void Type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Double-clicks a grid cell and replaces the text of the editor that opens: select all, the
// text, Return.
void TypeIntoCell(DataGrid &grid, int row, int col, const QString &text)
{
    QWindow *window = grid.window()->windowHandle();
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, col));
    QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(grid.viewport(), cell.center()));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Type(window, text);
    QTest::keyClick(window, Qt::Key_Return);
}

class InputDuringWait : public MainWindowFixture {
protected:
    SimulatorProcess sim;

    void SetUp() override {}
    // Connected to the simulator, the live readings running.
    void connectToInstrument(SimulatorProcess::Pace pace = SimulatorProcess::Pace::Instant)
    {
        ASSERT_TRUE(sim.start({"--no-noise"}, pace));
        devices = {sim.devicePath()};
        main = makeMain();
        registerKind(KindTimeScan, 105, 105);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag && main->sampleTimerActive()) << "not connected with live readings: " << state();
    }
    // What the window shows of the instrument, for a failure's message: the connection, the
    // live readings, the messages said and the last commands the simulator received.
    std::string state() const
    {
        return QStringLiteral("connected %1, live readings %2, messages [%3], simulator's last commands [%4]")
            .arg(main->ConnectFlag)
            .arg(main->sampleTimerActive())
            .arg(dialogs->messages().join(QLatin1String(" | ")), sim.lastCommands(12).join(QLatin1Char('|')))
            .toStdString();
    }
    // The sampler positions a series measures.
    void enablePositions(int count)
    {
        InstrumentState &state = main->instrumentState();
        ASSERT_TRUE(state.SamplerPresent);
        for (size_t p = 0; p < state.SamplerPositionEnabled.size(); ++p)
            state.SamplerPositionEnabled[p] = int(p) < count;
        state.SamplerZeroPosition = 1;
    }
    // A photometry document over `positions` sampler positions, its blank taken, at the
    // instrument's pace.
    FrmBasic *blankedSeriesDocument(int positions)
    {
        connectToInstrument(SimulatorProcess::Pace::Instrument);
        enablePositions(positions);
        if (HasFatalFailure())
            return nullptr;
        auto *doc = new FrmBasic(*main);
        main->showDocument(doc);
        doc->mmuOperationRezero();
        EXPECT_TRUE(doc->BlankDone());
        return doc;
    }
    int questionsAsked() const
    {
        return int(std::count_if(dialogs->shown.begin(), dialogs->shown.end(),
                                 [](const ScriptedCommonDialog::Shown &s) { return s.kind == QLatin1String("question"); }));
    }
    // Connected to a simulator that answers every "ge" 300 ms late, the live readings running.
    void connectToSlowInstrument()
    {
        ASSERT_NO_FATAL_FAILURE(connectToInstrument());
        ASSERT_TRUE(sim.setControl({"fault ge:delay=300"}));
    }
    // Runs each step in turn, every step while a live reading waits for its answer, then waits
    // until the work asked for has been carried out. Returns how many steps were taken. Once the
    // live readings have ended with steps still to take (the instrument taken as lost), no
    // reading will wait again: the wait ends there and says so.
    int runWhileReadingsWait(const std::vector<std::function<void()>> &steps)
    {
        size_t next = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (next < steps.size() && main->sciPort().exchanging())
                steps[next++]();
        });
        tick.start(30);
        const auto readingsEnded = [&] { return next < steps.size() && !main->ConnectFlag; };
        const auto carriedOut = [&] { return next == steps.size() && !main->actionInProgress(); };
        const bool done = QTest::qWaitFor([&] { return carriedOut() || readingsEnded(); }, WaitMs(kLongWaitMs));
        EXPECT_TRUE(done && !readingsEnded()) << next << " of " << steps.size() << " steps taken, action in progress "
                                              << main->actionInProgress() << ", " << state();
        return int(next);
    }
};

// A modal dialog open while the live readings go on: 30 keys, a view command chosen from the
// menu half way and one click on OK, each while a reading waits 300 ms for its answer. The keys
// all arrive in order, the command (which needs no instrument) runs at once, in its place among
// the keys, and the one click closes the dialog; the busy pointer never shows for a live reading.
TEST_F(InputDuringWait, KeysACommandAndAClickDuringLiveReadingsAllTakeEffect)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    main->CommandBars_Execute(105); // a document for the menu command
    log.clear();

    QDialog dialog(main.get());
    auto *box = new QLineEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    box->setFocus();

    const QString typed = QStringLiteral("546.2345890156-123456789012345");
    ASSERT_EQ(typed.size(), 30);
    std::vector<std::function<void()>> steps;
    bool ranAtOnce = false;
    QString textWhenCommandRan; // the box's text each time it changed before the command ran
    QObject::connect(box, &QLineEdit::textChanged, [&](const QString &text) {
        if (log.isEmpty())
            textWhenCommandRan = text;
    });
    bool busyPointer = false;
    for (int i = 0; i < typed.size(); ++i) {
        steps.push_back([&, i] {
            QTest::keyClick(box, typed.at(i).toLatin1());
            const QCursor *cursor = QGuiApplication::overrideCursor();
            busyPointer = busyPointer || (cursor && cursor->shape() == Qt::WaitCursor);
        });
        if (i == 15) {
            steps.push_back([&] {
                main->commandBars().action(331)->trigger(); // View > Zoom In, from the menu
                ranAtOnce = !log.isEmpty();
            });
        }
    }
    steps.push_back([&] { ClickOn(ok); });
    EXPECT_EQ(runWhileReadingsWait(steps), int(steps.size()));

    EXPECT_EQ(box->text(), typed);
    EXPECT_TRUE(ranAtOnce);
    EXPECT_EQ(textWhenCommandRan, typed.left(16)); // after the keys before it, before those after
    EXPECT_EQ(log, QStringList{"mmuZoomIn"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(busyPointer);
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// Select-all and Backspace held with the digits after them replace the box's text, as typed.
TEST_F(InputDuringWait, EditingKeysKeepTheirPlaceAmongTheTypedOnes)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    QLineEdit box;
    box.setText(QStringLiteral("546.0"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, WaitMs()));
    box.setFocus();
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); });
    steps.push_back([&] { QTest::keyClick(&box, Qt::Key_Backspace); });
    for (const char c : QByteArray("1234567890123456"))
        steps.push_back([&, c] { QTest::keyClick(&box, c); });
    EXPECT_EQ(runWhileReadingsWait(steps), int(steps.size()));
    EXPECT_EQ(box.text(), QStringLiteral("1234567890123456"));
}

} // namespace

// Select-all, typing, a click on the next box (or Tab) and more typing, given in one burst while a
// reading waits, or spread over several readings: each key lands in the box that had the focus
// when it was typed, and the first box's leave-check sees its whole text, as without a wait.
TEST_F(InputDuringWait, TypingClicksAndTabInOneBurstLandInTheirBoxes)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    QWidget form;
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    QStringList checked; // the first box's text each time it was left
    QObject::connect(first, &QLineEdit::editingFinished, [&] { checked << first->text(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, WaitMs()));
    QWindow *window = form.windowHandle();

    for (const bool byTab : {false, true}) {
        for (const bool oneReply : {true, false}) {
            SCOPED_TRACE(std::string(byTab ? "Tab" : "click") + (oneReply ? " in one reply" : " over several"));
            first->setText(QStringLiteral("546.0"));
            second->setText(QStringLiteral("656.1"));
            checked.clear();
            const std::vector<std::function<void()>> burst = {
                [&] { ClickOn(first); },
                [&] { QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); },
                [&] { Type(window, QStringLiteral("111")); },
                [&] {
                    if (byTab)
                        QTest::keyClick(window, Qt::Key_Tab);
                    else
                        ClickOn(second);
                },
                [&] { QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); },
                [&] { Type(window, QStringLiteral("222")); },
            };
            if (oneReply)
                runWhileReadingsWait({[&] {
                    for (const auto &step : burst)
                        step();
                }});
            else
                runWhileReadingsWait(burst);
            EXPECT_EQ(first->text(), QStringLiteral("111"));
            EXPECT_EQ(second->text(), QStringLiteral("222"));
            EXPECT_EQ(checked, QStringList{QStringLiteral("111")});
            EXPECT_TRUE(second->hasFocus());
        }
    }
}

// A document window's frame dragged by its title bar, or resized by its corner, with the press,
// the moves and the release all inside one reply, and the pointer moving on afterwards: the
// window moves or grows as far as the pointer went.
TEST_F(InputDuringWait, ADragInsideOneReplyMovesOrResizesTheWindowWhole)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    if (main->mdiArea()->viewMode() != QMdiArea::SubWindowView)
        main->CommandBars_Execute(207); // separate windows
    main->CommandBars_Execute(105);
    QMdiSubWindow *sub = main->mdiArea()->currentSubWindow();
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(20, 20, 400, 300);
    QWindow *window = main->windowHandle();
    const QPoint delta(60, 40);
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const struct {
        const char *what;
        QPoint grip; // in the frame
        QRect expected;
    } drags[] = {
        {"move", {150, titleHeight / 2}, {QPoint(80, 60), QSize(400, 300)}},
        {"resize", {398, 298}, {QPoint(80, 60), QSize(460, 340)}},
    };
    for (const auto &drag : drags) {
        SCOPED_TRACE(drag.what);
        const QPoint grip = InWindow(sub, drag.grip);
        runWhileReadingsWait({[&] {
            QTest::mouseMove(window, grip);
            QTest::mousePress(window, Qt::LeftButton, {}, grip);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(window, grip + delta * i / 4);
            QTest::mouseRelease(window, Qt::LeftButton, {}, grip + delta);
            QTest::mouseMove(window, grip + delta + QPoint(150, 100));
        }});
        EXPECT_EQ(sub->geometry(), drag.expected);
    }
}

// Names and concentrations of four standards typed in one burst while a reading waits: each
// double-click opens its cell's editor, select-all and the typed text go into that editor, and
// Return commits it before the next double-click.
TEST_F(InputDuringWait, ABurstOfCellEditsInOneReplyFillsEveryCell)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    auto *doc = new FrmQua(*main);
    main->showDocument(doc);
    doc->QUA_Curve_Item = 1;
    doc->QUA_SampleNO = 2;
    doc->SetupStandardGrid();
    DataGrid &grid = doc->standardGrid();
    runWhileReadingsWait({[&] {
        TypeIntoCell(grid, 1, 1, QStringLiteral("ab"));
        TypeIntoCell(grid, 1, 3, QStringLiteral("1.5"));
        TypeIntoCell(grid, 2, 1, QStringLiteral("cd"));
        TypeIntoCell(grid, 2, 3, QStringLiteral("2.25"));
    }});
    EXPECT_EQ(doc->StdName[0], QStringLiteral("ab"));
    EXPECT_EQ(doc->StdName[1], QStringLiteral("cd"));
    EXPECT_EQ(doc->StdConc[0], 1.5);
    EXPECT_EQ(doc->StdConc[1], 2.25);
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("2.25"));
    EXPECT_FALSE(grid.editing());
}

// A photometry series of four positions at the instrument's pace, a note typed into each of the
// first three rows as it appears while the next position is read, and Ctrl+W during the series:
// every note arrives and none is written over; the window closes once the series has ended,
// after its save question, and the saved file holds the notes.
TEST_F(InputDuringWait, NotesAndCtrlWDuringAPhotometrySeriesAllTakeEffect)
{
    ASSERT_NO_FATAL_FAILURE(connectToInstrument(SimulatorProcess::Pace::Instrument));
    ASSERT_NO_FATAL_FAILURE(enablePositions(4));
    auto *doc = new FrmBasic(*main);
    main->showDocument(doc);
    const QPointer<FrmBasic> open(doc);
    doc->mmuOperationRezero();
    ASSERT_TRUE(doc->BlankDone());
    const QString path = dir.filePath(QStringLiteral("series.bas"));
    dialogs->answers = {CommonDialog::Answer::Yes};
    dialogs->paths = {path};
    dialogs->shown.clear();

    int typed = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!open || !doc->isBusy() || typed >= std::min(doc->GetRecordNo(), 3))
            return;
        ++typed;
        TypeIntoCell(doc->grid(), typed, 5, QStringLiteral("note %1").arg(typed));
        if (typed == 2)
            QTest::keyClick(main->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    });
    probe.start(20);
    doc->mmuStartTest();
    EXPECT_TRUE(open); // still measuring when the close came
    ASSERT_TRUE(QTest::qWaitFor([&] { return !open; }, WaitMs())) << state();
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(typed, 3);
    const std::optional<BasicFileContents> saved = BasicFileReadAll(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->records.size(), 4U);
    QStringList notes;
    for (const BasFileRecord &r : saved->records)
        notes << r.Note.trimmed();
    EXPECT_EQ(notes, QStringList({"note 1", "note 2", "note 3", "Sampler Position 4"}));
}

// The program's end asked during a series (Ctrl+Q, the window's close button) waits for the
// series and then asks its questions as usual: a No keeps everything.
TEST_F(InputDuringWait, AQuitDuringASeriesIsAskedWhenItEnds)
{
    FrmBasic *doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(doc = blankedSeriesDocument(3));
    dialogs->answers = {CommonDialog::Answer::No}; // to the quit question
    dialogs->shown.clear();
    bool closedWhileBusy = true;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (doc->isBusy() && doc->GetRecordNo() == 1 && closedWhileBusy) {
            closedWhileBusy = false;
            EXPECT_FALSE(main->close());
            EXPECT_EQ(questionsAsked(), 0); // nothing asked while the series runs
        }
    });
    probe.start(20);
    doc->mmuStartTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return questionsAsked() == 1; }, WaitMs())) << state();
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(doc->GetRecordNo(), 3);
}

// A quantitation sample series at the instrument's pace: a name typed into each row while it is
// read, a note into the second, and File > Close chosen during the series. The names and the
// note are kept (the series' own note does not replace a typed one); the close waits for the
// series and asks its question, whose Cancel keeps the window.
TEST_F(InputDuringWait, NamesAndNotesDuringAQuantitationSeriesAreKept)
{
    ASSERT_NO_FATAL_FAILURE(connectToInstrument(SimulatorProcess::Pace::Instrument));
    ASSERT_NO_FATAL_FAILURE(enablePositions(3));
    auto *doc = new FrmQua(*main);
    main->showDocument(doc);
    doc->QUA_Curve_Item = 2; // concentration = 10 x A
    doc->QUA_FittingLine = 0;
    doc->QUA_Curve_K1 = 10;
    doc->mmuOperationRezero();
    ASSERT_TRUE(doc->blankServesMethod());
    dialogs->answers = {CommonDialog::Answer::Cancel};
    dialogs->shown.clear();

    DataGrid &grid = doc->recordGrid();
    for (int c = 0; c < grid.cols(); ++c)
        grid.setColWidth(c, 1000); // the whole row on the test's screen
    int typed = 0;
    bool closeWhileBusy = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!doc->isBusy() || typed >= grid.rows() - 1)
            return;
        ++typed;
        TypeIntoCell(grid, typed, 1, QStringLiteral("Smp-A%1").arg(typed));
        if (typed == 2) {
            TypeIntoCell(grid, typed, 4, QStringLiteral("cloudy"));
            main->commandBars().action(113)->trigger(); // File > Close
            closeWhileBusy = doc->isBusy();
        }
    });
    probe.start(20);
    doc->mmuStartTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return questionsAsked() == 1 && !main->actionInProgress(); }, WaitMs()))
        << state();
    probe.stop();
    EXPECT_TRUE(closeWhileBusy);
    ASSERT_EQ(doc->QUA_RecordNo, 3);
    QStringList names, notes;
    for (int i = 0; i < 3; ++i) {
        names << doc->SampleRecords[size_t(i)].Name;
        notes << doc->SampleRecords[size_t(i)].Note;
    }
    EXPECT_EQ(names, QStringList({"Smp-A1", "Smp-A2", "Smp-A3"}));
    EXPECT_EQ(notes, QStringList({"Sampler Position 1", "cloudy", "Sampler Position 3"}));
    EXPECT_EQ(grid.text(2, 4), QStringLiteral("cloudy"));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

// Instrument work asked for while a live reading waits 300 ms for its answer (a lamp command
// from the menu, a dialog's button through the host): nothing of it runs inside the exchange;
// it starts once the answer is in, in the order asked, and a second live reading waits for it.
TEST_F(InputDuringWait, InstrumentWorkAskedDuringAReadingStartsAfterItInOrder)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    sim.clearLog();
    QStringList order;
    bool startedInsideAnExchange = false;
    QObject context;
    runWhileReadingsWait({[&] {
        main->commandBars().action(306)->trigger(); // Operate > tungsten lamp
        main->runInstrumentWork(&context, [&] {
            startedInsideAnExchange = main->sciPort().busy();
            order << QStringLiteral("button");
            QString reply;
            (void)main->sciPort().SciTransact(QStringLiteral("getwl"), reply, 3);
        });
        order << QStringLiteral("asked");
    }});
    EXPECT_FALSE(startedInsideAnExchange);
    EXPECT_EQ(order, (QStringList{"asked", "button"}));
    const QStringList commands = sim.commands();
    const qsizetype lamp = commands.indexOf(QStringLiteral("getwu"));
    ASSERT_GE(lamp, 2) << commands.join(QLatin1Char('|')).toStdString();
    // The reading under way was answered first; the lamp's commands, then the button's getwl.
    EXPECT_EQ(commands.at(0), QStringLiteral("ge 10"));
    EXPECT_EQ(commands.at(lamp - 1), QStringLiteral("getwl"));
    EXPECT_TRUE(commands.at(lamp + 1).startsWith(QStringLiteral("wuo")));
    EXPECT_EQ(commands.value(lamp + 2), QStringLiteral("getwl"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// Either lamp, switched off by a click on its button (the switch takes 1.5 s): while it switches
// the "Please wait." box stands and the window is grey; a second click on the lamp, a Set Blank
// and a Start given meanwhile are lost. The instrument sees one switch, the document neither a
// blank nor a start, and the icon shows the lamp off.
TEST_F(InputDuringWait, ClicksDuringALampSwitchAreLostNotRunAfterIt)
{
    const struct {
        int command;
        const char *read;
        const char *off;
        int offIcon;
    } rows[] = {
        {306, "getwu", "wuoff", 318},
        {307, "getd2", "d2off", 319},
    };
    const auto operateButton = [this](int command) {
        const CommandBars &bars = main->commandBars();
        return bars.bar(CommandBars::OperateBar)->widgetForAction(bars.action(command));
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.off);
        sim.stop();
        ASSERT_NO_FATAL_FAILURE(connectToInstrument());
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault %1:delay=1500").arg(QLatin1String(row.off))}));
        main->CommandBars_Execute(105); // a document that records the Start and the blank it is given
        ASSERT_NE(main->ActiveForm(), nullptr);
        log.clear();
        dialogs->shown.clear();
        sim.clearLog();

        bool clicked = false;
        bool waitBoxShown = false;
        QList<int> takingInput;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (clicked || !sim.commands().contains(QLatin1String(row.off)))
                return;
            clicked = true;
            const FrmWait *wait = main->findChild<FrmWait *>();
            waitBoxShown = wait && wait->isVisible();
            for (int command : {row.command, 315, 304}) {
                if (operateButton(command)->isEnabled())
                    takingInput << command;
                ClickOn(operateButton(command));
            }
        });
        probe.start(10);
        ClickOn(operateButton(row.command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked && !main->actionInProgress(); }, WaitMs())) << state();
        probe.stop();

        EXPECT_TRUE(waitBoxShown);
        EXPECT_TRUE(takingInput.isEmpty()) << "enabled: " << takingInput.value(0);
        QStringList sent = sim.commands();
        sent.removeAll(QStringLiteral("ge 10"));
        EXPECT_EQ(sent, QStringList({"getwl", row.read, row.off})) << sent.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(main->commandBars().iconNumber(row.command), row.offIcon);
        EXPECT_TRUE(dialogs->shown.isEmpty());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(operateButton(row.command)->isEnabled());
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

// The program's end asked while a live reading waits for its answer: it is asked once the answer
// is in, and the program then releases the instrument and closes as usual.
TEST_F(InputDuringWait, AQuitDuringAReadingIsCarriedOutAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(connectToSlowInstrument());
    main->CommandBars_Execute(105); // a document: the program asks before it ends
    dialogs->answers = {CommonDialog::Answer::Yes};
    dialogs->shown.clear();
    bool closedAtOnce = true;
    int askedDuringTheExchange = -1;
    runWhileReadingsWait({[&] {
        closedAtOnce = main->close();
        askedDuringTheExchange = questionsAsked();
    }});
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(askedDuringTheExchange, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, WaitMs()))
        << "the window stayed open; " << questionsAsked() << " questions asked, " << state();
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(sim.lastCommands(1), QStringList{QStringLiteral("quit")}) << state();
}

// Start Test again while a photometry series runs: the command is greyed, and reached anyway it
// says why and starts nothing; the series reads each position once.
TEST_F(InputDuringWait, ASecondStartDuringASeriesStartsNothing)
{
    FrmBasic *doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(doc = blankedSeriesDocument(3));
    dialogs->shown.clear();
    bool greyed = false;
    bool tried = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (tried || !doc->isBusy() || !main->sciPort().exchanging())
            return;
        tried = true;
        greyed = !main->commandBars().action(304)->isEnabled();
        main->CommandBars_Execute(304);
    });
    probe.start(20);
    sim.clearLog();
    doc->mmuStartTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tried && !main->actionInProgress(); }, WaitMs())) << state();
    EXPECT_TRUE(greyed);
    EXPECT_EQ(doc->GetRecordNo(), 3);
    EXPECT_EQ(dialogs->messages().size(), 1); // why the second start does not run
}


// A connection and a lamp switch grey the main window and the dialogs over it: once each has
// ended the focus is back on the widget that had it, here the second box of a dialog.
TEST_F(InputDuringWait, TheFocusComesBackAfterAConnectionAndALampSwitch)
{
    ASSERT_NO_FATAL_FAILURE(connectToInstrument());
    QDialog dialog(main.get());
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    auto *second = new QLineEdit(&dialog);
    layout->addWidget(second);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    second->setFocus();
    const struct {
        const char *what;
        std::function<void()> run;
    } greyings[] = {
        {"connection", [this] {
             main->ReleaseCommand();
             main->ConnectCommand();
         }},
        {"lamp switch", [this] { main->CommandBars_Execute(306); }},
    };
    for (const auto &greying : greyings) {
        SCOPED_TRACE(greying.what);
        bool greyed = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { greyed = greyed || !dialog.isEnabled(); });
        probe.start(0);
        greying.run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs())) << state();
        EXPECT_TRUE(greyed);
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_EQ(dialog.focusWidget(), second);
    }
}

// The new-file guide comes up over the active main window just before a greying begins, and the
// window system activates it only while the greying runs (it comes late on a busy machine): once
// the greying has ended the guide's choice has the focus, as the activation gives it, and the
// arrows choose; the focus is not left with the main window, active when the greying began.
TEST_F(InputDuringWait, AGuideActivatedWhileGreyedHasItsChoiceFocusedAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(connectToInstrument());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    const struct {
        const char *what;
        std::function<void(QWidget &guide)> run; // shows the guide, then greys
    } greyings[] = {
        {"connection", [this](QWidget &guide) {
             main->ReleaseCommand();
             guide.show();
             main->ConnectCommand();
         }},
        {"lamp switch", [this](QWidget &guide) {
             guide.show();
             main->CommandBars_Execute(306);
         }},
    };
    for (const auto &greying : greyings) {
        SCOPED_TRACE(greying.what);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
        main->settings().WriteSetting("New File", "File Type", "2"); // kinetics
        FrmNew guide(*main);
        bool activatedWhileGreyed = false;
        QTimer late;
        QObject::connect(&late, &QTimer::timeout, [&] {
            if (guide.isEnabled() || !guide.isVisible())
                return;
            if (!guide.isActiveWindow())
                guide.activateWindow();
            activatedWhileGreyed = activatedWhileGreyed || guide.isActiveWindow();
        });
        late.start(0);
        greying.run(guide);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));
        late.stop();
        ASSERT_TRUE(activatedWhileGreyed) << "the guide was not activated while greyed";
        ASSERT_TRUE(main->ConnectFlag);
        EXPECT_EQ(QApplication::focusWidget(), guide.option(2)) << "the focus is not on the choice, kinetics";
        QTest::keyClick(guide.windowHandle(), Qt::Key_Up);
        EXPECT_TRUE(guide.option(1)->isChecked()) << "Up did not choose quantitation";
        guide.hide();
    }
}
