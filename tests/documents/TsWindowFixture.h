#pragma once

#include "../shell/MainWindowFixture.h"
#include "WaitLimits.h"

#include "../support/PaintRecorder.h"
#include "CurveSegments.h"
#include "SimulatorProcess.h"
#include "app/Settings.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/time_scan/TsRegistration.h"
#include "documents/time_scan/TsSettings.h"
#include "instrument/InstrumentCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <memory>

namespace halvex {

// A main window with the time scan registered, on no instrument or on the simulator, and
// time-scan documents on their own.
class TsWindowFixture : public MainWindowFixture {
protected:
    test::SimulatorProcess sim;
    WaitClock tsWaitClock{1000}; // a plan's second passes in a millisecond

    void SetUp() override { main = makeTsMain(); }

    // A main window on the fixture's settings and ports, printing as of 2026-03-07 14:05.
    std::unique_ptr<FrmMain> makeTsMain()
    {
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        dialogs = scripted.get();
        FrmMainSetup setup;
        setup.configPath = dir.filePath("config.ini");
        setup.commonDialog = std::move(scripted);
        setup.uiFont = UiFont{QStringLiteral("Verdana"), 9, 1};
        setup.autoConnect = autoConnect;
        setup.port = std::make_unique<SciPort>(nullptr, devices, dir.filePath("sci.lock"));
        setup.clock = Clock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
        setup.waitClock = tsWaitClock;
        setup.autoConnectDelayMs = autoConnectDelayMs;
        setup.linkServerName = linkServerName;
        auto made = std::make_unique<FrmMain>(std::move(setup));
        RegisterTimeScan(made->windowFactories());
        return made;
    }

    // A main window connected to the simulator (exact energies); the log starts empty.
    void connectTo(const QStringList &options = {}, test::SimulatorProcess::Pace pace = test::SimulatorProcess::Pace::Instant)
    {
        ASSERT_TRUE(sim.start(QStringList{"--no-noise"} + options, pace));
        devices = {sim.devicePath()};
        main = makeTsMain();
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag) << dialogs->messages().join(QLatin1Char('|')).toStdString();
        sim.clearLog();
        dialogs->shown.clear();
    }

    // The instrument and the program stand at a wavelength; the log starts empty.
    void standAt(double wavelength)
    {
        double wl = wavelength;
        ASSERT_TRUE(main->instrument().CmdSetWL(wl));
        main->instrumentState().FrmMainWaveLength = wavelength;
        sim.clearLog();
        dialogs->shown.clear();
    }

    // The time plan the next document reads from the settings.
    void plan(int32_t startSecond, int32_t endSecond, int32_t intervalIndex)
    {
        Settings &s = main->settings();
        s.write(TsSettingKeys::StartSecond, startSecond);
        s.write(TsSettingKeys::EndSecond, endSecond);
        s.write(TsSettingKeys::IntervalSecond, intervalIndex);
    }

    std::unique_ptr<FrmTS> makeDocument()
    {
        auto doc = std::make_unique<FrmTS>(*main);
        doc->resize(900, 600);
        doc->show();
        return doc;
    }

    // Starts a test and runs the event loop until its measuring has ended (or the limit).
    static void runTest(FrmTS &doc, int limitMs = kLongWaitMs)
    {
        doc.mmuStartTest();
        const QDeadlineTimer deadline(WaitMs(limitMs));
        QTimer wake; // the loop looks at the clock at least this often
        wake.start(100);
        while (doc.isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Commands the simulator received, without the sampling timer's readings.
    QStringList sent() const
    {
        QStringList out = sim.commands();
        out.removeAll(QStringLiteral("ge 10"));
        return out;
    }

    QStringList shownTexts(const QString &kind) const
    {
        QStringList out;
        for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }

    QString setting(const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QString::fromLatin1(kTsSection), QLatin1String(key));
    }

    // A time-scan file of points with the given energies at 0, 1, 2 ... s after its start,
    // blank 10100 / 100.
    QString writeScan(const QString &name, const std::vector<int32_t> &energies, int32_t endSecond = 1000,
                      int16_t displayMode = 1, int32_t startSecond = 0)
    {
        std::vector<double> times;
        for (size_t i = 0; i < energies.size(); ++i)
            times.push_back(double(startSecond) + double(i));
        return writeScanAt(name, energies, times, endSecond, displayMode, startSecond);
    }

    // The same with the points read at the given times.
    QString writeScanAt(const QString &name, const std::vector<int32_t> &energies, const std::vector<double> &times,
                        int32_t endSecond = 1000, int16_t displayMode = 1, int32_t startSecond = 0)
    {
        TimeScanFileData d;
        d.WorkWL = 546.0;
        d.TS_StartSecond = startSecond;
        d.TS_EndSecond = endSecond;
        d.IntervalSecond = 3;
        d.DisplayMode = displayMode;
        d.TS_AbsTop = 3.0;
        d.TS_TransTop = 100.0;
        d.blank.gain = 2;
        d.blank.referenceEnergy = 10100;
        d.blank.darkEnergy = 100;
        for (size_t i = 0; i < energies.size() && i < times.size(); ++i)
            d.points.push_back({energies[i], times[i]});
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteTimeScanFile(path, d));
        return path;
    }
};

// Calls `probe` each time the user interface processes its events while it lives.
class EventProbe {
public:
    explicit EventProbe(std::function<void()> probe)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(probe));
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// Runs the event loop until the condition holds; false after the limit. The loop sleeps
// between events, so that a wait takes no processor time from what it waits for.
inline bool WaitFor(const std::function<bool()> &condition, int limitMs = kWaitMs)
{
    const QDeadlineTimer deadline(WaitMs(limitMs));
    QTimer wake; // the loop looks at the condition at least this often
    wake.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The number of segments of a window's curve as its picture draws them.
inline int SegmentsOnScreen(CurveView &view)
{
    return int(CurveSegments(view).size());
}

} // namespace halvex
