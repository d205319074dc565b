// An open file dialog left on a folder where other programs keep creating and removing files:
// the live readings keep their pace meanwhile.
#include "MainWindowFixture.h"
#include "ModalDriver.h"

#include "SimulatorProcess.h"
#include "shell/WidgetCommonDialog.h"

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

// Creates and removes files of no known type in `folder` about 100 times a second, as other
// programs do in a shared temporary folder, until destroyed.
class FolderChurn {
public:
    explicit FolderChurn(const QString &folder)
        : m_thread([this, folder] {
            for (int n = 0; !m_stop; ++n) {
                QFile(folder + QStringLiteral("/churn-%1").arg(n)).open(QIODevice::WriteOnly);
                QFile::remove(folder + QStringLiteral("/churn-%1").arg(n - 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the pace of the churn
            }
        })
    {
    }
    ~FolderChurn()
    {
        m_stop = true;
        m_thread.join();
    }
    FolderChurn(const FolderChurn &) = delete;
    FolderChurn &operator=(const FolderChurn &) = delete;

private:
    std::atomic<bool> m_stop{false};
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
    const FolderChurn churn(listed.path());

    // At 100 ms a reading, 25 take 2.5 s; the limit leaves them twice that.
    constexpr int kReadings = 25;
    bool listedAll = false;
    int readings = -1;
    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        const auto *model = dialog.findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        const QString last = listed.filePath(QStringLiteral("data-49"));
        listedAll = QTest::qWaitFor([&] { return !model->index(last, 2).data().toString().isEmpty(); }, 30000);
        const auto before = sim.commands().count(QStringLiteral("ge 10"));
        // How many came within the time is what the test counts, not whether all did.
        (void)QTest::qWaitFor([&] { return sim.commands().count(QStringLiteral("ge 10")) >= before + kReadings; }, 5000);
        readings = int(sim.commands().count(QStringLiteral("ge 10")) - before);
        dialog.reject();
    });
    WidgetCommonDialog dialogs;
    (void)dialogs.openFileName(main.get(), QStringLiteral("Open"), QStringLiteral("All Files(*)|*"), listed.path());
    EXPECT_TRUE(listedAll);
    EXPECT_GE(readings, kReadings);
}

} // namespace
