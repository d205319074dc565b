// The user's input while the program waits for a slow instrument: held until the transaction
// has returned, then handed on in the order it came; never dropped.
#include "MainWindowFixture.h"

#include "SimulatorProcess.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

class InputDuringWait : public MainWindowFixture {
protected:
    SimulatorProcess sim;

    void SetUp() override {}
    // Connected to a simulator that answers every "ge" 300 ms late, the live readings running.
    void connectToSlowInstrument()
    {
        ASSERT_TRUE(sim.start({"--no-noise"}));
        devices = {sim.devicePath()};
        main = makeMain();
        registerKind(KindTimeScan, 105, 105);
        main->show();
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag);
        ASSERT_TRUE(sim.setControl({"fault ge:delay=300"}));
        ASSERT_TRUE(main->sampleTimerActive());
    }
    // Runs each step in turn, every step while a live reading waits for its answer, then waits
    // until the held input has been handed on. Returns how many steps were taken.
    int runWhileReadingsWait(const std::vector<std::function<void()>> &steps)
    {
        size_t next = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (next < steps.size() && main->sciPort().exchanging())
                steps[next++]();
        });
        tick.start(30);
        const bool done = QTest::qWaitFor([&] { return next == steps.size() && !main->actionInProgress(); }, 60000);
        EXPECT_TRUE(done);
        return int(next);
    }
};

// A modal dialog open while the live readings go on: 30 keys, a command chosen from the menu
// half way and one click on OK, each while a reading waits 300 ms for its answer. The keys all
// arrive in order, the command runs once the wait is over, in its place among the keys, and
// the one click closes the dialog;
// the busy pointer never shows for a live reading.
TEST_F(InputDuringWait, KeysACommandAndAClickDuringLiveReadingsAllTakeEffect)
{
    connectToSlowInstrument();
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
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
    steps.push_back([&] { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(runWhileReadingsWait(steps), int(steps.size()));

    EXPECT_EQ(box->text(), typed);
    EXPECT_FALSE(ranAtOnce);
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
    connectToSlowInstrument();
    QLineEdit box;
    box.setText(QStringLiteral("546.0"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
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
