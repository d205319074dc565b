// Input given through the X server while a large photometry file is exported as a spreadsheet or
// printed to a PDF file: taken as it comes, by the rules that hold while the work runs, in the
// order given, and never carried out after it.
#include "DesktopSession.h"
#include "NotesFile.h"

#include "datafiles/BasicFile.h"

#include <QFileInfo>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

using namespace halvex;
using halvex::test::DesktopSession;
using halvex::test::ChangedNotes;
using halvex::test::FileBytes;
using halvex::test::NoteCell;
using halvex::test::SelectedRowHeight;
using halvex::test::ShownAt;

namespace {

constexpr int kRecords = 100000;

// A photometry file of 100,000 records with the notes "s1", "s2", ...; returns `path`.
QString WriteLargePhotometry(const QString &path)
{
    BasicFileContents contents;
    contents.param.SoftwareVersion = BasicSoftwareVersionText();
    contents.param.RecordNo = kRecords;
    for (int i = 0; i < kRecords; ++i)
        contents.records.push_back({500.0 + i % 100, 20000, 40000, 100, QStringLiteral("s%1").arg(i + 1)});
    EXPECT_TRUE(BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting));
    return path;
}

// Waits for the Save As dialog that the keys just given open, types `path` into it and Return,
// and waits until it has closed; the failed step's message when one failed.
testing::AssertionResult SaveAs(DesktopSession &s, const QString &path)
{
    const QString saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    if (saveAs.isEmpty())
        return testing::AssertionFailure() << "no Save As: " << s.describeWindows();
    if (testing::AssertionResult focused = s.waitForFocus(saveAs); !focused)
        return focused;
    s.type(path);
    s.keys({QStringLiteral("Return")});
    if (!s.waitFor([&] { return !s.programWindows().contains(saveAs); }))
        return testing::AssertionFailure() << "the save dialog did not close: " << s.describeWindows();
    return testing::AssertionSuccess();
}

// Ctrl+N pressed while the export of 100,000 records runs meets the new-file command greyed: no
// guide opens, neither during the export nor once it has ended, and the live readings go on.
// The finished workbook is handed to the desktop's viewer once (the session's recorder).
TEST(InputDuringExport, CtrlNDuringASpreadsheetExportOpensNoGuideAfterIt)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteLargePhotometry(s.path(QStringLiteral("large.bas")));
    DesktopSession::Setup setup;
    setup.arguments = {file};
    ASSERT_TRUE(s.start(setup));
    ASSERT_TRUE(s.connect());

    // File > Output > EXCEL format File (above the text file, the last entry).
    s.keys({QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Up"),
            QStringLiteral("Up"), QStringLiteral("Return")});
    const QString exported = s.path(QStringLiteral("large.xlsx"));
    ASSERT_TRUE(SaveAs(s, exported));
    ASSERT_FALSE(QFileInfo::exists(exported)) << "the export ended before the keys could be given";
    s.keys({QStringLiteral("ctrl+n")});

    ASSERT_TRUE(s.waitFor([&] { return QFileInfo::exists(exported); }, 240000))
        << "the export did not end in 4 minutes: " << s.describeWindows();
    ASSERT_TRUE(s.waitForReadings(s.readings(), 3)) << "the live readings did not go on after the export";
    EXPECT_TRUE(s.windows(QStringLiteral("^New File$")).isEmpty()) << s.describeWindows();
    EXPECT_TRUE(s.waitFor([&] { return !s.openedWithDesktop().isEmpty(); }))
        << "the workbook was not handed on: " << s.describeWindows();
    EXPECT_EQ(s.openedWithDesktop(), QStringList{exported});
}

// While the report of 100,000 records is drawn, a click on a note, a name typed and Return, a click
// on the note below and a second name typed and Return, all read by the program at once (it was
// held still): every key reaches the note it was typed to, in order; the click on the second note
// waits until the keys before it have arrived.
TEST(InputDuringReport, KeysAndAClickGivenAtOnceReachTheNotesTheyWereTypedTo)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteLargePhotometry(s.path(QStringLiteral("large.bas")));
    DesktopSession::Setup setup;
    setup.arguments = {file};
    ASSERT_TRUE(s.start(setup));

    // The note column reaches the window's right edge. A click selects a note; its row's band of
    // the selection's colour gives the place of the note below.
    const QRect window = s.geometry(s.mainWindow());
    const QPoint first(window.right() - 200, window.center().y());
    s.click(first);
    QImage screen;
    ASSERT_TRUE(s.waitFor([&] {
        screen = s.screenshot();
        return !screen.isNull() && ShownAt(screen, first) == NoteCell::Selected;
    })) << "the click selected no note: " << s.describeWindows();
    const QPoint second(first.x(), first.y() + SelectedRowHeight(screen, first));

    s.keys({QStringLiteral("ctrl+p")});
    const QString report = s.path(QStringLiteral("large.pdf"));
    ASSERT_TRUE(SaveAs(s, report));
    s.whileHeld([&] {
        s.click(first);
        s.type(QStringLiteral("ABCDEFGHIJKL"));
        s.keys({QStringLiteral("Return")});
        s.click(second);
        s.type(QStringLiteral("LATENAME"));
        s.keys({QStringLiteral("Return")});
    });
    ASSERT_FALSE(QFileInfo::exists(report)) << "the report ended before the keys could be given";
    ASSERT_TRUE(s.waitFor([&] { return QFileInfo::exists(report); }, 240000))
        << "the report did not end in 4 minutes: " << s.describeWindows();

    const QByteArray before = FileBytes(file);
    s.keys({QStringLiteral("ctrl+s")});
    ASSERT_TRUE(s.waitFor([&] { return FileBytes(file) != before; })) << "not saved: " << s.describeWindows();
    const std::optional<QStringList> changedNotes = ChangedNotes(file, QStringLiteral("s%1"));
    ASSERT_TRUE(changedNotes);
    const QStringList &changed = *changedNotes;
    ASSERT_EQ(changed.size(), 2) << changed.join(QLatin1String(", ")).toStdString();
    const int row = changed.first().section(QLatin1Char(':'), 0, 0).toInt();
    EXPECT_EQ(changed, (QStringList{QStringLiteral("%1: ABCDEFGHIJKL").arg(row), QStringLiteral("%1: LATENAME").arg(row + 1)}));
}

} // namespace
