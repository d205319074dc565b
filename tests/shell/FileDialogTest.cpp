#include "FifoWatch.h"
#include "WaitLimits.h"
#include "ModalDriver.h"
#include "shell/WidgetCommonDialog.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace halvex {
namespace {

// The names of the files in a folder that were opened while `watch` (an inotify descriptor
// watching the folder for IN_OPEN) looked.
QStringList OpenedFiles(int watch)
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (const char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0 && !(event->mask & IN_ISDIR))
                names << QFile::decodeName(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

// Whether the dialog's list shows a type for each of the files.
bool Typed(const QFileDialog &dialog, const QStringList &paths)
{
    const auto *model = dialog.findChild<QFileSystemModel *>();
    return model && std::all_of(paths.begin(), paths.end(), [model](const QString &path) {
               return !model->index(path, 2).data().toString().isEmpty();
           });
}

// Chooses the file at `path` as a user does: a click on it in the dialog's list, then one on
// Open. (Selecting it through the dialog only fills in its name while the name field has no
// keyboard focus, which the dialog's first activation may have given it.)
void ChooseAsAUser(QFileDialog &dialog, const QString &path)
{
    const auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QAbstractItemView *list = nullptr;
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->model() == model && !qobject_cast<QHeaderView *>(view))
            list = view;
    ASSERT_NE(list, nullptr);
    QRect item; // once the list shows the file
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(item = list->visualRect(model->index(path))).isEmpty(); }, WaitMs()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Open));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
}

// The open dialog names the types of the files it lists from their names: it opens none of
// them (an unknown extension or none would have their contents read), and a FIFO or a link to
// one beside them never keeps it waiting for a writer.
TEST(FileDialog, ListsAFolderWithoutOpeningItsFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QStringList files = {folder + "/scan.wls", folder + "/notes", folder + "/b.txt"};
    for (const QString &path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN), 0);

    WidgetCommonDialog dialogs;
    bool typed = false;
    QString chosen;
    const int letGo = test::RunWatchingFifo(folder + "/pipe.wls", std::chrono::seconds(2), [&] {
        ASSERT_TRUE(QFile::link(folder + "/pipe.wls", folder + "/link.wls"));
        WhenModal<QFileDialog>([&](QFileDialog &dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs())); // as a user finds it: the name field focused
            typed = QTest::qWaitFor([&] { return Typed(dialog, files); }, WaitMs());
            ChooseAsAUser(dialog, files.first());
        });
        chosen = dialogs.openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("All Files(*)|*"), folder);
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(chosen, files.first());
    EXPECT_EQ(letGo, 0); // nothing waited on the FIFO
    EXPECT_EQ(OpenedFiles(watch), QStringList());
    ::close(watch);
}

// A save dialog starts in the proposed file's folder with its name, on the filter of the last
// save that chose one (which gives the name its extension), and gives back both.
TEST(FileDialog, SaveStartsOnTheProposedPathAndLastFilter)
{
    QTemporaryDir dir;
    const QString filters = QStringLiteral("Text Files(*.txt)|*.txt|Excel Files(*.xlsx)|*.xlsx");
    const QString excel = QStringLiteral("Excel Files (*.xlsx)");
    WidgetCommonDialog dialogs;
    QString shownFilter;
    int filterIndex = 0;
    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        shownFilter = dialog.selectedNameFilter();
        dialog.selectNameFilter(excel);
        static_cast<QDialog &>(dialog).accept(); // QFileDialog::accept, which is protected
    });
    EXPECT_EQ(dialogs.saveFileNameAndFilter(nullptr, QString(), filters, dir.filePath("report.txt"), filterIndex),
              dir.filePath("report.xlsx"));
    EXPECT_EQ(shownFilter, QStringLiteral("Text Files (*.txt)"));
    EXPECT_EQ(filterIndex, 2);

    WhenModal<QFileDialog>([&](QFileDialog &dialog) {
        shownFilter = dialog.selectedNameFilter();
        static_cast<QDialog &>(dialog).accept();
    });
    EXPECT_EQ(dialogs.saveFileNameAndFilter(nullptr, QString(), filters, dir.filePath("next.txt"), filterIndex),
              dir.filePath("next.xlsx"));
    EXPECT_EQ(shownFilter, excel);
    EXPECT_EQ(filterIndex, 2);
}

// The two dialog tests above, run as a developer runs them with a read-only home and the desktop's
// folders pointing into a watched folder: the dialog keeps its history in the test's own folders,
// and nothing is written in the user's.
TEST(FileDialog, ARunLeavesTheUsersFoldersAsTheyWere)
{
    QTemporaryDir user;
    const QDir watched(user.path());
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},        {"XDG_CONFIG_HOME", "config"},  {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"}, {"XDG_RUNTIME_DIR", "runtime"}};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[variable, name] : folders) {
        ASSERT_TRUE(watched.mkpath(QLatin1String(name)));
        environment.insert(QLatin1String(variable), watched.filePath(QLatin1String(name)));
    }
    const QFile::Permissions closed = QFile::ReadOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile(watched.filePath("home")).setPermissions(closed));
    ASSERT_TRUE(QFile(watched.filePath("runtime")).setPermissions(closed | QFile::WriteOwner));

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=FileDialog.ListsAFolderWithoutOpeningItsFiles:"
                              "FileDialog.SaveStartsOnTheProposedPathAndLastFilter")});
    const bool ended = run.waitForFinished(WaitMs(kLongWaitMs));
    if (!ended)
        run.kill();
    EXPECT_TRUE(ended) << "the dialog tests did not end";
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    QStringList written;
    for (QDirIterator it(user.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entry = watched.relativeFilePath(it.next());
        if (!entry.contains(QLatin1Char('/')))
            continue; // the folders made above
        written << entry;
    }
    EXPECT_TRUE(written.isEmpty()) << "written in the user's folders: " << written.join(QStringLiteral(", ")).toStdString();
    QFile(watched.filePath("home")).setPermissions(closed | QFile::WriteOwner);
}

} // namespace
} // namespace halvex
