// An open file dialog left on a folder where other programs keep creating and removing files:
// what the dialog does for each change costs no search of the icon theme, and the live readings
// go on meanwhile (bench/FileDialogChurnBench.cpp sets their pace against their pace at rest).
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"

#include "FolderChurn.h"
#include "SimulatorProcess.h"
#include "shell/NameOnlyIconProvider.h"
#include "shell/WidgetCommonDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QTest>

using namespace halvex;
using halvex::test::FolderChurn;
using halvex::test::SimulatorProcess;

namespace {

class FileDialogChurn : public MainWindowFixture {
protected:
    SimulatorProcess sim;
    QTemporaryDir icons;
    QStringList searchPaths = QIcon::themeSearchPaths();
    QString workingFolder = QDir::currentPath();

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QDir::setCurrent(workingFolder);
    }
};

TEST_F(FileDialogChurn, AChurningListedFolderCostsNoLookUpsAndTheLiveReadingsGoOn)
{
    ASSERT_TRUE(sim.start({"--no-noise"}, SimulatorProcess::Pace::Instrument));
    devices = {sim.devicePath()};
    main = makeMain();
    main->show();
    main->mmuOperationConnect();
    ASSERT_TRUE(main->ConnectFlag && main->sampleTimerActive());
    ASSERT_TRUE(halvex::test::WriteUncachedTheme(icons.path()));
    QIcon::setThemeSearchPaths(QStringList{icons.path()} + QIcon::themeSearchPaths());

    QTemporaryDir listed;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(QFile(listed.filePath(QStringLiteral("data-%1").arg(i))).open(QIODevice::WriteOnly));
    // The dialog may also list the process's working folder, at a moment a busy machine's
    // timing picks: there it lists the same folder, so that no other types come to look up.
    ASSERT_TRUE(QDir::setCurrent(listed.path()));
    FolderChurn churn(listed.path());

    // Files of one type keep coming and going while the dialog lists the folder: the dialog asks
    // for every listed file's icon and type on each change, and none of that may search the
    // icon theme again (a search per file and change starved the live readings), which go on.
    constexpr int kChurned = 50;   // files the dialog has listed coming
    constexpr int kReadings = 5;   // readings taken meanwhile
    const auto readings = [&] { return sim.commands().count(QStringLiteral("ge 10")); };
    bool listedAll = false;
    bool churned = false;
    int churnedSeen = 0;
    int readingsBefore = 0;
    int lookUpsListing = -1;
    int lookUpsChurned = -1;
    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        const auto *model = dialog.findChild<QFileSystemModel *>();
        const auto *types = dynamic_cast<const NameOnlyIconProvider *>(dialog.iconProvider());
        ASSERT_NE(model, nullptr);
        ASSERT_NE(types, nullptr);
        const QString last = listed.filePath(QStringLiteral("data-49"));
        listedAll = QTest::qWaitFor([&] { return !model->index(last, 2).data().toString().isEmpty(); }, WaitMs());
        lookUpsListing = types->typeLookUps();
        QObject::connect(model, &QFileSystemModel::rowsInserted, &dialog,
                         [&, model](const QModelIndex &parent, int first, int lastRow) {
                             for (int row = first; row <= lastRow; ++row)
                                 churnedSeen += model->index(row, 0, parent).data().toString().startsWith(
                                     QLatin1String("churn-"));
                         });
        readingsBefore = readings();
        churn.setRunning(true);
        churned = QTest::qWaitFor([&] { return churnedSeen >= kChurned && readings() >= readingsBefore + kReadings; },
                                  WaitMs(kLongWaitMs));
        churn.setRunning(false);
        lookUpsChurned = types->typeLookUps();
        dialog.reject();
    });
    WidgetCommonDialog dialogs;
    (void)dialogs.openFileName(main.get(), QStringLiteral("Open"), QStringLiteral("All Files(*)|*"), listed.path());
    EXPECT_TRUE(listedAll) << "the dialog did not show the type of data-49";
    EXPECT_TRUE(churned) << "while the folder churned the dialog listed " << churnedSeen << " of " << kChurned
                         << " new files and the program took " << readings() - readingsBefore << " of " << kReadings
                         << " readings";
    EXPECT_GE(lookUpsListing, 1);
    EXPECT_EQ(lookUpsChurned, lookUpsListing) << "type look-ups while listing " << lookUpsListing << ", after "
                                              << churnedSeen << " churned files " << lookUpsChurned;
}

} // namespace
