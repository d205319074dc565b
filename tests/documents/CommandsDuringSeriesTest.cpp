// Commands asked while a photometry series reads its sampler positions, or while an export or the
// report is written: greyed, and whatever they would open, ask or write happens neither during
// the work nor after it.
#include "PhotometryFixture.h"
#include "WaitLimits.h"

#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <array>
#include <set>

using namespace halvex;

namespace {

class CommandsDuringSeries : public PhotometryTest {
protected:
    FrmBasic *window = nullptr;

    // A photometry document in the workspace of the active main window, its blank taken at the
    // sampler's zero position; the series reads the enabled positions, each move taking 0.1 s.
    void blankedWindow(const std::array<bool, 8> &enabled)
    {
        connectTo();
        InstrumentState &state = main->instrumentState();
        for (size_t p = 0; p < enabled.size(); ++p)
            state.SamplerPositionEnabled[p] = enabled[p];
        state.SamplerZeroPosition = 1;
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
        window = new FrmBasic(*main);
        main->showDocument(window);
        main->SampleTimerStop();
        window->mmuOperationRezero();
        ASSERT_TRUE(window->BlankDone());
        ASSERT_TRUE(sim.setControl({"fault setsampler:delay=100"}));
        sim.clearLog();
        dialogs->shown.clear();
    }

    [[nodiscard]] bool enabled(int command) const { return main->commandBars().action(command)->isEnabled(); }

    [[nodiscard]] QToolButton *toolButton(int command) const
    {
        for (QToolButton *button : main->findChildren<QToolButton *>())
            if (button->defaultAction() == main->commandBars().action(command))
                return button;
        return nullptr;
    }

    // Start Test from the menu, then the event loop until the series and all that waited for
    // it has ended.
    void startAndWaitForTheEnd()
    {
        main->CommandBars_Execute(304);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));
    }
};

// Counts and closes every dialog or menu that opens: none blocks the test, whatever the code does.
class OpenedWindows {
public:
    OpenedWindows()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *open : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
                if (open) {
                    ++count;
                    open->close();
                }
        });
        m_timer.start(10);
    }
    int count = 0;

private:
    QTimer m_timer;
};

// A click on the button, and Ctrl+N in the main window, queued as the window system queues the
// input given while the program is busy: handled when the event loop next takes its events.
void QueueClick(QWidget &button)
{
    const QPointF at = button.rect().center();
    const QPointF global = button.mapToGlobal(at);
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                         Qt::NoButton, Qt::NoModifier));
}

void QueueNewFile(QWidget &mainWindow)
{
    QCoreApplication::postEvent(&mainWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier));
    QCoreApplication::postEvent(&mainWindow, new QKeyEvent(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier));
}

// Calls `taken` as each event of a type reaches the object.
class EventWatch : public QObject {
public:
    EventWatch(QObject &watched, QEvent::Type type, std::function<void()> taken)
        : m_type(type), m_taken(std::move(taken))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_taken();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_taken;
};

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Start Test asked again while the sampler moves to the last position: the tool-bar button is
// greyed, and the command reached anyway (a key, a menu shown before) says once why it does not
// run. The series reads its eight positions once; no second series follows it.
TEST_F(CommandsDuringSeries, ASecondStartAtTheLastPositionRunsNoSecondSeries)
{
    blankedWindow({true, true, true, true, true, true, true, true});
    QToolButton *start = toolButton(304);
    ASSERT_NE(start, nullptr);
    int asked = 0;
    EventProbe again([&] {
        if (asked > 0 || window->GetRecordNo() != 7 || !main->sciPort().exchanging())
            return;
        ++asked;
        EXPECT_FALSE(start->isEnabled());
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, start->mapTo(main.get(), start->rect().center()));
        main->CommandBars_Execute(304);
    });
    startAndWaitForTheEnd();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->GetRecordNo(), 8);
    EXPECT_EQ(sim.commands().filter(QStringLiteral("setsampler")).size(), 8);
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
    EXPECT_TRUE(start->isEnabled());
}

// Option, Delete Record, Save, Save As, Print, the exports and the right-button menu of a
// document with a file, asked between two readings: all greyed, nothing opens, asks or writes,
// then or after the series; the file keeps what it held and the four new readings wait unsaved.
TEST_F(CommandsDuringSeries, NothingOpensAsksOrWritesBetweenTheReadings)
{
    blankedWindow({true, true, true, true, false, false, false, false});
    const QString path = writeBas("named.bas", {});
    ASSERT_TRUE(window->mmuOpenFile(path));
    const QByteArray stored = Contents(path);
    ASSERT_FALSE(stored.isEmpty());
    const int commands[] = {316, 313, 110, 111, 116, 118, 119, 120};
    OpenedWindows opened;
    bool asked = false;
    EventProbe between([&] {
        if (asked || window->GetRecordNo() != 1 || !window->Testing())
            return;
        asked = true;
        for (const int command : commands) {
            EXPECT_FALSE(enabled(command)) << command;
            main->CommandBars_Execute(command);
        }
        QTest::mouseClick(window->grid().viewport(), Qt::RightButton, {}, QPoint(20, 20));
    });
    startAndWaitForTheEnd();
    EXPECT_TRUE(asked);
    EXPECT_EQ(opened.count, 0);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.first().text.toStdString();
    EXPECT_EQ(Contents(path), stored);
    EXPECT_EQ(window->GetRecordNo(), 4);
    EXPECT_TRUE(window->Modified());
    for (const int command : commands)
        EXPECT_TRUE(enabled(command)) << command;
}

// In separate windows, Window > Tile Vertically, Cascade and View > Label Window, each chosen while a
// reading of the series waits for its answer: the windows are arranged at once, not after the
// series, which reads on.
TEST_F(CommandsDuringSeries, TheWindowArrangementActsAtOnce)
{
    blankedWindow({true, true, true, true, false, false, false, false});
    main->showDocument(new FrmWLS(*main));
    QMdiArea &area = *main->mdiArea();
    if (area.viewMode() == QMdiArea::TabbedView)
        main->commandBars().action(207)->trigger(); // separate windows
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget())); // the series' window
    const auto arrangement = [&area] {
        QStringList out{QString::number(area.viewMode())};
        for (const QMdiSubWindow *sub : area.subWindowList())
            out << QStringLiteral("%1,%2 %3x%4").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height());
        return out;
    };
    const int commands[] = {503, 502, 207};
    QList<int> arrangedAtOnce;
    size_t asked = 0;
    EventProbe arrange([&] {
        if (asked == std::size(commands) || !window->Testing() || !main->sciPort().exchanging())
            return;
        const int command = commands[asked++];
        const QStringList before = arrangement();
        main->commandBars().action(command)->trigger();
        if (arrangement() != before)
            arrangedAtOnce << command;
    });
    startAndWaitForTheEnd();
    EXPECT_EQ(arrangedAtOnce, QList<int>({503, 502, 207}));
    EXPECT_EQ(window->GetRecordNo(), 4);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Whichever kind of document is active while a series runs in another, only the commands that
// act at once without opening anything stay: the closes, the view switches and the window
// arrangement. Everything else is greyed, and comes back once the series has ended.
TEST_F(CommandsDuringSeries, EveryDocumentKindGreysWhatCouldOpenAskOrWrite)
{
    blankedWindow({true, true, false, false, false, false, false, false});
    for (QWidget *other : std::initializer_list<QWidget *>{new FrmQua(*main), new FrmTS(*main), new FrmWLS(*main),
                                                           new FrmMulti(*main), new FrmDNA(*main)})
        main->showDocument(other);
    std::set<int> stay;
    for (const int command : {113, 114, 117, 202, 203, 204, 205, 206, 207, 208, 209, 502, 503, 504})
        if (main->commandBars().action(command))
            stay.insert(command);
    QMdiArea &area = *main->mdiArea();
    QMdiSubWindow *running = nullptr;
    for (QMdiSubWindow *sub : area.subWindowList())
        if (sub->widget() == window)
            running = sub;
    ASSERT_NE(running, nullptr);
    area.setActiveSubWindow(running);
    int kinds = 0;
    EventProbe during([&] {
        if (kinds > 0 || !window->Testing())
            return;
        for (QMdiSubWindow *sub : area.subWindowList()) {
            area.setActiveSubWindow(sub);
            std::set<int> on;
            for (const int command : main->commandBars().commands())
                if (enabled(command))
                    on.insert(command);
            EXPECT_EQ(on, stay) << sub->widget()->metaObject()->className();
            ++kinds;
        }
        area.setActiveSubWindow(running);
    });
    startAndWaitForTheEnd();
    EXPECT_EQ(kinds, 6);
    EXPECT_EQ(window->GetRecordNo(), 2);
    for (const int command : {304, 313, 316, 110, 116})
        EXPECT_TRUE(enabled(command)) << command;
}

namespace {

// Set Blank clicked on its greyed tool-bar button and Ctrl+N pressed while a spreadsheet export,
// a text export or the report of 3000 records is written: taken while the work runs, where both
// are greyed, so no blank goes to the instrument and no guide opens, then or once it has ended.
// The same input with nothing running takes the blank and opens the guide.
TEST_F(CommandsDuringSeries, InputGivenDuringAnExportIsNotCarriedOutAfterIt)
{
    blankedWindow({true, false, false, false, false, false, false, false});
    std::vector<BasFileRecord> records;
    for (int i = 0; i < 3000; ++i)
        records.push_back({0.1 + 0.001 * i, 5000, 50000, 0, QStringLiteral("s%1").arg(i + 1)});
    ASSERT_TRUE(window->mmuOpenFile(writeBas("many.bas", records)));
    main->printer().setOutputFormat(QPrinter::PdfFormat);
    QToolButton *blank = toolButton(315);
    ASSERT_NE(blank, nullptr);
    ASSERT_TRUE(blank->isEnabled());
    OpenedWindows opened;
    const struct {
        const char *name;
        const char *file;
        std::function<void()> run;
    } rows[] = {
        {"spreadsheet", "out.xlsx", [&] { window->mmuFileOutputXLS(); }},
        {"text", "out.txt", [&] { window->mmuFileOutputTXT(); }},
        {"report", "out.pdf", [&] { window->PrintReport(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearLog();
        dialogs->shown.clear();
        const QString path = dir.filePath(QLatin1String(row.file));
        dialogs->paths = {path};
        QueueClick(*blank);
        QueueNewFile(*main);
        row.run();
        EXPECT_TRUE(QFileInfo::exists(path));
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));
        EXPECT_FALSE(sim.commands().contains(QStringLiteral("rezero"))) << sim.commands().join('|').toStdString();
        EXPECT_EQ(opened.count, 0);
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
        EXPECT_TRUE(blank->isEnabled());
    }

    // The blank greys the new-file command while it runs: the key comes once it has ended.
    sim.clearLog();
    QueueClick(*blank);
    const auto blanked = [&] { return sim.commands().contains(QStringLiteral("rezero")) && !main->actionInProgress(); };
    EXPECT_TRUE(QTest::qWaitFor(blanked, WaitMs())) << sim.commands().join('|').toStdString();
    QueueNewFile(*main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.count == 1; }, WaitMs()));
}

// Ctrl+N and a close of the new window given while a large file is read into it, as the event
// loop waits for the read: taken then, by the rules of a busy window. No guide opens, then or
// after; the close waits for the read, which brings every record.
TEST_F(CommandsDuringSeries, InputGivenWhileALargeFileIsReadIsTakenThen)
{
    connectTo();
    RegisterPhotometry(main->windowFactories());
    main->show();
    main->SampleTimerStop(); // no reading waits for the instrument meanwhile
    constexpr int kRecords = 20000;
    std::vector<BasFileRecord> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back({0.1 + 0.001 * i, 5000, 50000, 0, QStringLiteral("s%1").arg(i + 1)});
    const QString path = writeBas("large.bas", records);
    OpenedWindows opened;
    bool reading = false, given = false, keyWhileReading = false, closedWhileReading = false;
    QPointer<FrmBasic> read;
    int recordsAtTheClose = 0;
    std::unique_ptr<EventWatch> closeWatch;
    const WaitProbe probe([&] {
        if (!reading || std::exchange(given, true))
            return;
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        read = qobject_cast<FrmBasic *>(sub->widget());
        closeWatch = std::make_unique<EventWatch>(*read, QEvent::Close, [&] {
            closedWhileReading = closedWhileReading || reading;
            recordsAtTheClose = read->GetRecordNo();
        });
        QueueNewFile(*main);
        QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
    });
    const EventWatch keyWatch(*main, QEvent::KeyPress, [&] { keyWhileReading = reading; });
    reading = true;
    main->OpenFileByName(path);
    reading = false;
    EXPECT_TRUE(keyWhileReading);

    ASSERT_TRUE(QTest::qWaitFor([&] { return read.isNull() && !main->actionInProgress(); }, WaitMs()));
    EXPECT_FALSE(closedWhileReading);
    EXPECT_EQ(recordsAtTheClose, kRecords);
    EXPECT_EQ(opened.count, 0);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

} // namespace
