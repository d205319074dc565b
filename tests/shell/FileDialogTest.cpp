#include "FifoWatch.h"
#include "ModalDriver.h"
#include "shell/WidgetCommonDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(item = list->visualRect(model->index(path))).isEmpty(); }, 30000));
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
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000)); // as a user finds it: the name field focused
            typed = QTest::qWaitFor([&] { return Typed(dialog, files); }, 30000);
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

} // namespace
} // namespace halvex
