#pragma once

// Tabbed windows on a slow simulated instrument, for work asked for while the port is taken.
#include "MainWindowFixture.h"
#include "WaitLimits.h"

#include "AllWindows.h"
#include "SimulatorProcess.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/time_scan/FrmTS.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

inline const QString kKineticsExample = QStringLiteral(HALVEX_EXAMPLES_DIR "/nadh-kinetics.tis");
inline const QString kPhotometryExample = QStringLiteral(HALVEX_EXAMPLES_DIR "/photometry.bas");

class WaitingWorkFixture : public MainWindowFixture {
protected:
    halvex::test::SimulatorProcess sim;

    void SetUp() override {}

    // Tabbed windows connected to the simulator, without a sampler: the example kinetics file,
    // then the example photometry file, active and blanked unless `blank` is false. Every "ge"
    // is then answered 900 ms late, and the live readings run.
    void openExamplesOnASlowInstrument(bool blank = true)
    {
        ASSERT_TRUE(sim.start({"--no-noise"}));
        devices = {sim.devicePath()};
        linkServerName = dir.filePath("link");
        main = makeMain();
        halvex::RegisterAllWindows(main->windowFactories());
        if (main->mdiArea()->viewMode() != QMdiArea::TabbedView)
            main->CommandBars_Execute(207);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), halvex::WaitMs()));
        // The simulator shares the machine: on a loaded one it may miss the 1 s the connection's
        // first answer has, and the program rightly says the port failed. Connect is asked again
        // then, as a user would, until it holds.
        const QDeadlineTimer limit(halvex::WaitMs(halvex::kLongWaitMs));
        do
            main->mmuOperationConnect();
        while (!main->ConnectFlag && !limit.hasExpired());
        ASSERT_TRUE(main->ConnectFlag) << "not connected; said " << dialogs->messages().join('|').toStdString()
                                       << "; the simulator received " << sim.commands().join(',').toStdString();
        main->instrumentState().SamplerPresent = false;
        main->OpenFileByName(kKineticsExample);
        main->OpenFileByName(kPhotometryExample);
        kinetics = windowOf<halvex::FrmTS>();
        photometry = windowOf<halvex::FrmBasic>();
        ASSERT_TRUE(kinetics && photometry);
        ASSERT_EQ(main->ActiveForm(), photometry.data());
        if (blank) {
            photometry->mmuOperationRezero();
            ASSERT_TRUE(photometry->BlankDone());
        }
        pointsInFile = kinetics->RecordNo();
        ASSERT_TRUE(sim.setControl({"fault ge:delay=900"}));
        ASSERT_TRUE(main->sampleTimerActive());
        sim.clearLog();
        dialogs->shown.clear();
    }

    template <class Window>
    Window *windowOf() const
    {
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (auto *window = dynamic_cast<Window *>(sub->widget()))
                return window;
        return nullptr;
    }
    // A click on the kinetics window's tab.
    void clickKineticsTab()
    {
        auto *tabs = main->mdiArea()->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == kinetics->windowTitle())
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        ASSERT_EQ(main->ActiveForm(), kinetics.data());
    }
    // Runs `step` once while a live reading waits for its answer (no caller waits in its own
    // loop), then waits until every piece of work asked for has run.
    void whileALiveReadingWaits(const std::function<void()> &step)
    {
        bool taken = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!taken && main->sciPort().exchanging() && !main->sciPort().callerWaits()) {
                taken = true;
                step();
            }
        });
        probe.start(20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return taken && !main->actionInProgress(); }, halvex::WaitMs(halvex::kLongWaitMs)));
    }
    int swlTo340() const { return int(sim.commands().filter(QStringLiteral("swl 340")).size()); }

    QPointer<halvex::FrmTS> kinetics;
    QPointer<halvex::FrmBasic> photometry;
    int pointsInFile = 0;
};
