// An open file dialog left on a folder where other programs keep creating and removing files:
// the live readings keep their pace meanwhile, measured against their pace with the same dialog
// on the same folder at rest, in turns in the same run.
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"

#include "SimulatorProcess.h"
#include "shell/WidgetCommonDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

// An icon theme folder without an icon cache, as the user's own data folder holds once file
// types were registered there: looking up an icon it lacks tries every one of its folders.
void WriteUncachedTheme(const QString &iconsFolder)
{
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=";
    QByteArray sections;
    for (const char *context : {"actions", "apps", "categories", "devices", "emblems", "mimetypes", "places", "status"})
        for (int size : {16, 22, 24, 32, 48, 64, 96, 128, 256, 512}) {
            const QByteArray dir = QByteArray::number(size) + 'x' + QByteArray::number(size) + '/' + context;
            index += dir + ',';
            sections += "\n[" + dir + "]\nSize=" + QByteArray::number(size) + "\nType=Threshold\n";
        }
    ASSERT_TRUE(QDir().mkpath(iconsFolder + "/hicolor"));
    QFile file(iconsFolder + "/hicolor/index.theme");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(index + '\n' + sections) > 0);
}

// Creates and removes files of no known type in `folder` about 100 times a second while it
// runs, as other programs do in a shared temporary folder, until destroyed.
class FolderChurn {
public:
    explicit FolderChurn(const QString &folder)
        : m_thread([this, folder] {
            for (int n = 0; !m_stop; ++n) {
                if (m_running) {
                    QFile(folder + QStringLiteral("/churn-%1").arg(n)).open(QIODevice::WriteOnly);
                    QFile::remove(folder + QStringLiteral("/churn-%1").arg(n - 1));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the pace of the churn
            }
        })
    {
    }
    void setRunning(bool running) { m_running = running; }
    ~FolderChurn()
    {
        m_stop = true;
        m_thread.join();
    }
    FolderChurn(const FolderChurn &) = delete;
    FolderChurn &operator=(const FolderChurn &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

class FileDialogChurn : public MainWindowFixture {
protected:
    SimulatorProcess sim;
    QTemporaryDir icons;
    QStringList searchPaths = QIcon::themeSearchPaths();

    void TearDown() override { QIcon::setThemeSearchPaths(searchPaths); }
};

TEST_F(FileDialogChurn, LiveReadingsKeepTheirPaceWhileAListedFolderChurns)
{
    ASSERT_TRUE(sim.start({"--no-noise"}, SimulatorProcess::Pace::Instrument));
    devices = {sim.devicePath()};
    main = makeMain();
    main->show();
    main->mmuOperationConnect();
    ASSERT_TRUE(main->ConnectFlag && main->sampleTimerActive());
    WriteUncachedTheme(icons.path());
    QIcon::setThemeSearchPaths(QStringList{icons.path()} + QIcon::themeSearchPaths());

    QTemporaryDir listed;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(QFile(listed.filePath(QStringLiteral("data-%1").arg(i))).open(QIODevice::WriteOnly));
    FolderChurn churn(listed.path());

    // The time the next readings take, in turns with the folder at rest and churning: whatever
    // the machine's speed, a churn that costs little leaves the two alike (one that starved the
    // readings made them take twenty times as long).
    constexpr int kReadings = 10;
    constexpr int kTurns = 2;
    const auto readings = [&] { return sim.commands().count(QStringLiteral("ge 10")); };
    bool allCame = true;
    const auto timeReadings = [&] {
        QElapsedTimer clock;
        clock.start();
        const auto before = readings();
        allCame = QTest::qWaitFor([&] { return readings() >= before + kReadings; }, WaitMs(kLongWaitMs)) && allCame;
        return clock.elapsed();
    };
    bool listedAll = false;
    qint64 atRestMs = 0;
    qint64 churningMs = 0;
    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        const auto *model = dialog.findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        const QString last = listed.filePath(QStringLiteral("data-49"));
        listedAll = QTest::qWaitFor([&] { return !model->index(last, 2).data().toString().isEmpty(); }, WaitMs());
        for (int turn = 0; turn < kTurns; ++turn) {
            churn.setRunning(false);
            atRestMs += timeReadings();
            churn.setRunning(true);
            churningMs += timeReadings();
        }
        churn.setRunning(false);
        dialog.reject();
    });
    WidgetCommonDialog dialogs;
    (void)dialogs.openFileName(main.get(), QStringLiteral("Open"), QStringLiteral("All Files(*)|*"), listed.path());
    EXPECT_TRUE(listedAll);
    EXPECT_TRUE(allCame);
    EXPECT_LE(churningMs, 3 * atRestMs) << "at rest " << atRestMs << " ms, churning " << churningMs << " ms";
}

} // namespace
