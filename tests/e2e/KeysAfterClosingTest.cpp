// Keys typed right after the key that closes a dialog, handed on in one burst while the program
// runs (xdotool, 0 to 40 ms between keys): the X server gives the dialog those typed before it has
// gone and the window beneath the rest. They reach one window, whole and in order: the one that
// has the keyboard once the dialog has gone.
#include "DesktopSession.h"
#include "NotesFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using halvex::test::ChangedNotes;
using halvex::test::DesktopSession;
using halvex::test::Keys;
using halvex::test::kTextExport;
using halvex::test::MiddleNote;
using halvex::test::SelectNote;
using halvex::test::WriteNotesFile;

namespace {

// A dialog closed by the burst's first key, and what the keys after it do.
struct Closing {
    const char *name;
    // Starts the program and opens the dialog, with the keyboard; the failed step's message.
    std::function<testing::AssertionResult(DesktopSession &, const DesktopSession::Setup &)> open;
    QStringList burst;
    // Whether the keys have done what they should; `seen` tells what was found.
    std::function<bool(DesktopSession &, std::string &seen)> arrived;
};

// A file of notes with one selected, and the dialog that `keys` open on its window.
testing::AssertionResult OpenOverANote(DesktopSession &s, DesktopSession::Setup setup, int records,
                                       const QStringList &keys, const QString &title)
{
    setup.arguments = {WriteNotesFile(s.path(QStringLiteral("notes.bas")), records)};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    if (testing::AssertionResult selected = SelectNote(s, MiddleNote(s)); !selected)
        return selected;
    s.keys(keys);
    const QString dialog = s.waitForWindow(title);
    if (dialog.isEmpty())
        return testing::AssertionFailure() << "no " << title.toStdString() << ": " << s.describeWindows();
    return s.waitForFocus(dialog);
}

// The document's option dialog, Operate > Option (the menu's last entry).
testing::AssertionResult OpenOptionOverANote(DesktopSession &s, const DesktopSession::Setup &setup)
{
    return OpenOverANote(s, setup, halvex::test::kNoteRecords,
                         {QStringLiteral("alt+o"), QStringLiteral("Up"), QStringLiteral("Return")},
                         QStringLiteral("^Photometry Option$"));
}

// A long file, and the Save As of a text export, with the name it proposes beside the file.
testing::AssertionResult OpenTextExport(DesktopSession &s, const DesktopSession::Setup &setup)
{
    return OpenOverANote(s, setup, 100000, kTextExport, QStringLiteral("^Save As$"));
}

// The note's editor that the keys opened closed by Return and the file saved: the one note
// changed holds all that was typed, `typed`.
bool NoteHolds(DesktopSession &s, const QString &typed, std::string &seen)
{
    const QString file = s.path(QStringLiteral("notes.bas"));
    const QDateTime before = QFileInfo(file).lastModified();
    if (!s.waitUntilRanOn()) {
        seen = "the program did not run on";
        return false;
    }
    s.keys({QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    if (!s.waitFor([&] { return QFileInfo(file).lastModified() != before; })) {
        seen = "not saved: " + s.describeWindows();
        return false;
    }
    const QStringList changed = ChangedNotes(file, QStringLiteral("Sample %1")).value_or(QStringList());
    seen = "notes changed: " + changed.join(QLatin1String(", ")).toStdString();
    return changed.size() == 1 && changed.first().endsWith(QLatin1String(": ") + typed);
}

bool OtterTyped(DesktopSession &s, std::string &seen)
{
    return NoteHolds(s, QStringLiteral("otter"), seen);
}

bool ExportedAndNoteTyped(DesktopSession &s, std::string &seen)
{
    if (!s.waitFor([&] { return !s.files().filter(QRegularExpression(QStringLiteral("\\.txt$"))).isEmpty(); })) {
        seen = "no text written: " + s.describeWindows();
        return false;
    }
    return NoteHolds(s, QStringLiteral("hello world"), seen);
}

// The new-file guide, opened by Ctrl+N.
testing::AssertionResult OpenGuide(DesktopSession &s, DesktopSession::Setup setup)
{
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    s.keys({QStringLiteral("ctrl+n")});
    const QString guide = s.waitForWindow(QStringLiteral("^New File$"));
    if (guide.isEmpty())
        return testing::AssertionFailure() << "no new-file guide: " << s.describeWindows();
    return s.waitForFocus(guide);
}

// The wavelength the photometry settings keep, which its option dialog's OK writes.
QString KeptWavelength(const DesktopSession &s)
{
    return QRegularExpression(QStringLiteral("\nWavelength=([^\r\n]*)")).match(s.settingsText()).captured(1);
}

bool WavelengthKept(DesktopSession &s, std::string &seen)
{
    const bool kept = s.waitFor([&] {
        return KeptWavelength(s) == QLatin1String("601") && s.windows(QStringLiteral("^Photometry Option$")).isEmpty();
    });
    seen = "the settings keep " + KeptWavelength(s).toStdString() + "; " + s.describeWindows();
    return kept;
}

const Closing kClosings[] = {
    // Return is the dialog's OK, and the rest is typed on: into the note selected beneath.
    {"PhotometryOption", OpenOptionOverANote, Keys({"Return", "o", "t", "t", "e", "r"}), OtterTyped},
    // Return takes the export's name, and the rest is typed on, into the note, once it is written.
    {"SaveAsOfATextExport", OpenTextExport,
     Keys({"Return", "h", "e", "l", "l", "o", "space", "w", "o", "r", "l", "d"}), ExportedAndNoteTyped},
    // Up, Up and Return make a photometry document, whose option dialog opens and takes the
    // wavelength and its OK.
    {"NewFileGuide", OpenGuide, Keys({"Up", "Up", "Return", "6", "0", "1", "Return"}), WavelengthKept},
};

// The dialog, whether a window manager runs, and the time between two keys in milliseconds.
using Case = std::tuple<Closing, bool, int>;

void PrintTo(const Closing &closing, std::ostream *out)
{
    *out << closing.name;
}

class KeysAfterClosing : public testing::TestWithParam<Case> {};

TEST_P(KeysAfterClosing, ReachTheWindowThatHasTheKeyboardNextWhole)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const Closing &closing = std::get<0>(GetParam());
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.windowManager = std::get<1>(GetParam());
    ASSERT_TRUE(closing.open(s, setup));

    s.xdotool(Keys({"key", "--delay"}) << QString::number(std::get<2>(GetParam())) << closing.burst);
    std::string seen;
    EXPECT_TRUE(closing.arrived(s, seen)) << seen;
}

INSTANTIATE_TEST_SUITE_P(, KeysAfterClosing,
                         testing::Combine(testing::ValuesIn(kClosings), testing::Bool(), testing::Values(0, 12, 40)),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "UnderOpenbox" : "BareDisplay") + "At"
                                    + std::to_string(std::get<2>(info.param)) + "ms";
                         });

} // namespace
