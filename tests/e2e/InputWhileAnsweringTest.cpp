// The user's input while the program talks to the instrument, given as a user gives it: through
// the X server, under a window manager, while the simulator answers the live readings at the
// instrument's pace or 300 ms late. Each event must do what it does without an instrument.
#include "DesktopSession.h"
#include "NotesFile.h"

#include "datafiles/BasicFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace halvex;
using halvex::test::DesktopSession;
using halvex::test::FileBytes;
using halvex::test::kNoteRecords;
using halvex::test::StartEditingANote;
using halvex::test::WriteNotesFile;

namespace {

const QStringList kInstrumentPace = {};
const QStringList kRepliesLate = {QStringLiteral("--fault"), QStringLiteral("ge:delay=300")};

// The title bar of the active document window inside `area`: the band of rows drawn mostly in
// the active title colour (a strong blue). Null when there is none.
QRect ActiveTitleBar(const QImage &screen, const QRect &area)
{
    QRect band;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int left = -1, right = -1, count = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (qBlue(p) > 120 && qBlue(p) > qRed(p) + 60) {
                ++count;
                right = x;
                if (left < 0)
                    left = x;
            }
        }
        if (count > inside.width() / 4)
            band |= QRect(left, y, right - left + 1, 1);
        else if (!band.isNull())
            break; // the first band from the top
    }
    return band;
}

QString Describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// How the simulator answers, and whether a window manager runs.
struct Conditions {
    const char *name;
    QStringList simulatorOptions;
    bool windowManager = true;
};

void PrintTo(const Conditions &conditions, std::ostream *out)
{
    *out << conditions.name;
}

std::string ConditionsName(const testing::TestParamInfo<Conditions> &info)
{
    return info.param.name;
}

const Conditions kInstrumentPaceAndRepliesLate[] = {{"InstrumentPace", kInstrumentPace}, {"RepliesLate", kRepliesLate}};

class DocumentWindowDrag : public testing::TestWithParam<Conditions> {};

// In separate-window mode, a document window dragged quickly by its title bar, each drag begun
// while a live reading is under way, ends where the pointer went, and the readings go on.
TEST_P(DocumentWindowDrag, EndsWherePointerWentAndReadingsGoOn)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.simulatorOptions = GetParam().simulatorOptions;
    setup.windowManager = GetParam().windowManager;
    setup.settings = {QStringLiteral("[Main Window]"), QStringLiteral("TabWorkspace=False")};
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    ASSERT_TRUE(s.start(setup));
    ASSERT_TRUE(s.connect());
    const QRect mainWindow = s.geometry(s.mainWindow());

    QRect title;
    ASSERT_TRUE(s.waitFor([&] { return !(title = ActiveTitleBar(s.screenshot(), mainWindow)).isNull(); }))
        << "no active document window: " << s.describeWindows();
    for (const QPoint move : {QPoint(160, 120), QPoint(-100, 60)}) {
        const QPoint from = title.topLeft() + QPoint(title.width() / 3, title.height() / 2);
        const QRect expected = title.translated(move);
        s.moveTo(from);
        ASSERT_TRUE(s.waitForNextReading());
        s.dragTo(from, from + move);
        QRect now;
        ASSERT_TRUE(s.waitFor([&] { return (now = ActiveTitleBar(s.screenshot(), mainWindow)) == expected; }))
            << "title bar at " << Describe(now).toStdString() << ", expected at " << Describe(expected).toStdString()
            << ": " << s.describeWindows();
        ASSERT_TRUE(s.waitForReadings(s.readings(), 5)) << "the live readings stopped";
        title = now;
    }
    EXPECT_EQ(s.geometry(s.mainWindow()), mainWindow);
}

INSTANTIATE_TEST_SUITE_P(, DocumentWindowDrag,
                         testing::Values(Conditions{"InstrumentPace", kInstrumentPace},
                                         Conditions{"RepliesLate", kRepliesLate},
                                         Conditions{"InstrumentPaceBareDisplay", kInstrumentPace, false}),
                         ConditionsName);

class DropDownList : public testing::TestWithParam<Conditions> {};

// Return in the open Interval list of the kinetics settings dialog picks the item and closes
// only the list; the dialog stays open, three times in a row. OK then stores the last pick.
// The keys follow the Return that opened the dialog from the guide as a user's would: once the
// window manager has given the dialog the keyboard, whether or not the program has read that
// yet (on a busy machine the release of that Return may reach it after the dialog has opened).
TEST_P(DropDownList, ReturnPicksTheItemAndTheDialogStaysOpen)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.simulatorOptions = GetParam().simulatorOptions;
    setup.settings = {QStringLiteral("[New File]"), QStringLiteral("File Type=2")}; // the guide offers kinetics
    ASSERT_TRUE(s.start(setup));
    const QString guide = s.waitForWindow(QStringLiteral("^New File$"));
    ASSERT_FALSE(guide.isEmpty()) << "no new-file guide: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(guide)) << "the guide did not get the keyboard: " << s.describeWindows();
    ASSERT_TRUE(s.waitUntilConnected()) << "not connected: " << s.describeWindows(); // by itself, the guide open
    s.keys({QStringLiteral("Return")});
    const QString dialog = s.waitForWindow(QStringLiteral("^Kinetics Option$"));
    ASSERT_FALSE(dialog.isEmpty()) << "Return on the guide made no kinetics document: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(dialog)) << "the dialog did not get the keyboard: " << s.describeWindows();
    s.keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}); // wavelength, start, end: the list

    // The list is the program's one window more than the dialog and the main window, a pop-up.
    const QStringList withoutList = s.programWindows();
    const auto windowsMore = [&] {
        QStringList more;
        for (const QString &window : s.programWindows())
            if (!withoutList.contains(window))
                more << window;
        return more;
    };
    for (int pick = 1; pick <= 3; ++pick) {
        SCOPED_TRACE(testing::Message() << "pick " << pick << " of 3");
        const char *typed = pick == 1 ? "Tab, Tab, Tab, Alt+Down" : "Alt+Down on the list";
        s.keys({QStringLiteral("alt+Down")});
        QStringList more;
        ASSERT_TRUE(s.waitFor([&] { return !(more = windowsMore()).isEmpty(); }))
            << typed << " opened no list: " << s.describeWindows();
        ASSERT_EQ(more.size(), 1) << typed << " opened more than the list: " << s.describeWindows();
        const QString list = more.constFirst();
        ASSERT_TRUE(s.isPopup(list)) << typed << " opened \"" << s.title(list).toStdString() << "\", not the list";
        s.keys({QStringLiteral("Down"), QStringLiteral("Return")});
        ASSERT_TRUE(s.waitFor([&] { return !s.programWindows().contains(list); }))
            << "Down, Return in the list left it open: " << s.describeWindows();
        ASSERT_TRUE(s.waitForReadings(s.readings(), 3)) << "the live readings stopped: " << s.describeWindows();
        ASSERT_TRUE(s.programWindows().contains(dialog)) << "Return in the list closed the dialog: " << s.describeWindows();
    }
    s.keys({QStringLiteral("Return")}); // OK
    EXPECT_TRUE(s.waitFor([&] { return !s.programWindows().contains(dialog); }))
        << "Return (OK) left the dialog open: " << s.describeWindows();
    EXPECT_TRUE(s.waitFor([&] { return s.settingsText().contains(QLatin1String("Interval Second=4")); }))
        << "one step down from 200 ms, three times: 2 s, not stored";
}

INSTANTIATE_TEST_SUITE_P(, DropDownList, testing::ValuesIn(kInstrumentPaceAndRepliesLate), ConditionsName);

// The first Alt+letter after connecting, given while a live reading is under way: Alt+S opens
// the Spectrum Process menu and P searches the peaks, which the text export then lists.
TEST(MenuKeys, AltSThenPRightAfterConnectingSearchesThePeaks)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString spectrum = s.copyExample(QStringLiteral("dye-spectrum.wls"));
    ASSERT_TRUE(s.start({}));
    // The program connects by itself when it starts without a file; the file comes by Ctrl+O.
    const QString guide = s.waitForWindow(QStringLiteral("^New File$"));
    ASSERT_FALSE(guide.isEmpty()) << "no new-file guide: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(guide));
    // The guide takes no keys while the connection runs (the main window and its dialogs are
    // disabled then): it is closed once the live readings run.
    ASSERT_TRUE(s.waitUntilConnected());
    s.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));
    s.keys({QStringLiteral("ctrl+o")});
    const QString open = s.waitForWindow(QStringLiteral("^Open$"));
    ASSERT_FALSE(open.isEmpty()) << "no Open dialog: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(open));
    s.type(spectrum);
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitUntilOpened(spectrum));
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));
    ASSERT_TRUE(s.waitForNextReading());
    s.keys({QStringLiteral("alt+s"), QStringLiteral("p")});

    // File > Output > Text File (the last entry), into a file of the session.
    s.keys({QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Up"),
            QStringLiteral("Return")});
    const QString saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    ASSERT_FALSE(saveAs.isEmpty()) << "no Save As dialog: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(saveAs));
    const QString exported = s.path(QStringLiteral("peaks.txt"));
    s.type(exported);
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitFor([&] { return FileBytes(exported).contains("Wavelength Scan Data Record"); }))
        << "the text export was not written: " << s.describeWindows();

    const QStringList lines = QString::fromLatin1(FileBytes(exported)).split(QStringLiteral("\r\n"));
    const qsizetype peaks = lines.indexOf(QStringLiteral("Peak/Valley Data Record"));
    ASSERT_GE(peaks, 0);
    EXPECT_TRUE(lines.value(peaks + 2).startsWith(QLatin1String("1\t546"))) << lines.value(peaks + 2).toStdString();
}

struct Typing {
    const char *name;
    QStringList simulatorOptions;
    QString text;
};

void PrintTo(const Typing &typing, std::ostream *out)
{
    *out << typing.name;
}

class GridNote : public testing::TestWithParam<Typing> {};

// A note typed into a grid cell, Return, and 150 ms later Ctrl+S: the file saved holds the note
// as typed, every key in its place, and no other note changed.
TEST_P(GridNote, ReturnThenCtrlSSavesTheTypedText)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    const QByteArray original = FileBytes(file);
    ASSERT_TRUE(StartEditingANote(s, file, GetParam().simulatorOptions));
    s.type(GetParam().text);
    s.xdotool({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("sleep"), QStringLiteral("0.15"),
               QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(s.waitFor([&] { return FileBytes(file) != original; })) << "nothing saved: " << s.describeWindows();

    const std::optional<BasicFileContents> saved = BasicFileReadAll(file);
    ASSERT_TRUE(saved);
    ASSERT_EQ(int(saved->records.size()), kNoteRecords);
    int changed = 0;
    for (int i = 0; i < kNoteRecords; ++i) {
        const QString &note = saved->records[size_t(i)].Note;
        if (note != QStringLiteral("Sample %1").arg(i + 1)) {
            ++changed;
            EXPECT_EQ(note.toStdString(), GetParam().text.toStdString()) << "record " << i + 1;
        }
    }
    EXPECT_EQ(changed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , GridNote,
    testing::Values(
        // 30 keys typed quickly while every reading waits 300 ms for its answer.
        Typing{"ThirtyKeysRepliesLate", kRepliesLate, QStringLiteral("Buffer B-7, pH 6.5; run 12/300")}),
    [](const testing::TestParamInfo<Typing> &info) { return std::string(info.param.name); });

} // namespace
