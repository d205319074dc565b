#pragma once

// A photometry file whose notes fill the main window, for the tests that type into its grid, and
// the bytes of a file, to tell whether it was written.
#include "DesktopSession.h"

#include "datafiles/BasicFile.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

namespace halvex::test {

// More rows than the window shows.
constexpr int kNoteRecords = 60;

// Writes at `path` a photometry file of `records` records whose notes are "Sample 1", "Sample 2",
// ...; returns `path`.
inline QString WriteNotesFile(const QString &path, int records = kNoteRecords)
{
    BasicFileContents contents;
    contents.param.SoftwareVersion = BasicSoftwareVersionText();
    contents.param.RecordNo = records;
    for (int i = 0; i < records; ++i)
        contents.records.push_back({500.0 + i, 20000, 40000, 100, QStringLiteral("Sample %1").arg(i + 1)});
    EXPECT_TRUE(BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting));
    return path;
}

// What a note cell shows around a point right of its text.
enum class NoteCell {
    Plain,    // nothing selected in its row
    Selected, // the cell selected as a whole: coloured across
    Editing,  // its editor open with the text selected: coloured behind the text only
};

inline const char *Describe(NoteCell cell)
{
    switch (cell) {
    case NoteCell::Plain: return "nothing selected in its row";
    case NoteCell::Selected: return "the cell selected, no editor";
    case NoteCell::Editing: return "its editor open";
    }
    return "";
}

// How the cell under `at` is drawn on `screen`, from the selection's colour (a strong blue) in a
// band of its row: left of `at`, where the text is, and at `at`.
inline NoteCell ShownAt(const QImage &screen, QPoint at)
{
    const auto coloured = [&screen](const QRect &area) {
        const QRect inside = area & screen.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = screen.pixel(x, y);
                if (qBlue(p) > qRed(p) + 80 && qRed(p) < 100)
                    return true;
            }
        return false;
    };
    if (coloured(QRect(at.x(), at.y() - 6, 10, 13)))
        return NoteCell::Selected;
    return coloured(QRect(0, at.y() - 6, at.x(), 13)) ? NoteCell::Editing : NoteCell::Plain;
}

// A point of a note cell in the middle of the main window: the grid fills the window, and the note
// column is the last and reaches its right edge, far right of its text.
inline QPoint MiddleNote(const DesktopSession &s)
{
    const QRect window = s.geometry(s.mainWindow());
    return {window.right() - 200, window.center().y()};
}

// Waits until the note cell at `cell` shows `wanted`; the failure names `step` and what it shows.
inline testing::AssertionResult WaitUntilShown(DesktopSession &s, QPoint cell, NoteCell wanted, const char *step)
{
    NoteCell shown = NoteCell::Plain;
    if (s.waitFor([&] {
            const QImage screen = s.screenshot();
            shown = screen.isNull() ? shown : ShownAt(screen, cell);
            return shown == wanted;
        }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << step << " at " << cell.x() << "," << cell.y() << ": the cell shows "
                                       << Describe(shown) << ", not " << Describe(wanted) << "; " << s.describeWindows();
}

// Clicks the note cell at `cell` and waits until it shows selected.
inline testing::AssertionResult SelectNote(DesktopSession &s, QPoint cell)
{
    s.click(cell);
    return WaitUntilShown(s, cell, NoteCell::Selected, "a click on a note");
}

// Starts the program on `s` with `file` open and the instrument connected, and opens a note cell's
// editor with its text selected, so that what is typed next replaces it; the failed step's message
// when one failed.
inline testing::AssertionResult StartEditingANote(DesktopSession &s, const QString &file,
                                                  const QStringList &simulatorOptions)
{
    DesktopSession::Setup setup;
    setup.simulatorOptions = simulatorOptions;
    setup.arguments = {file};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    if (testing::AssertionResult connected = s.connect(); !connected)
        return connected;
    const QPoint cell = MiddleNote(s);
    // A click makes the cell current and F2 opens its editor, as a double-click does, whose two
    // clicks a busy machine can hold apart until they count as two.
    if (testing::AssertionResult selected = SelectNote(s, cell); !selected)
        return selected;
    s.keys({QStringLiteral("F2")});
    if (testing::AssertionResult editing = WaitUntilShown(s, cell, NoteCell::Editing, "F2 on a note"); !editing)
        return editing;
    s.keys({QStringLiteral("ctrl+a")});
    return testing::AssertionSuccess();
}

// The height of the row of the cell selected at `at` on `screen`: the band of the selection's
// colour around it (0 where none is shown).
inline int SelectedRowHeight(const QImage &screen, QPoint at)
{
    const auto selected = [&screen, x = at.x() + 5](int y) {
        const QRgb p = y >= 0 && y < screen.height() && x < screen.width() ? screen.pixel(x, y) : 0;
        return qBlue(p) > qRed(p) + 80 && qRed(p) < 100;
    };
    if (!selected(at.y()))
        return 0;
    int top = at.y(), bottom = at.y();
    while (selected(top - 1))
        --top;
    while (selected(bottom + 1))
        ++bottom;
    return bottom - top + 2; // with the grid's line between two rows
}

// The notes of the photometry file at `file` that differ from `original` (its text for a row
// number, as "Sample %1"), as "row: note"; null where the file cannot be read.
inline std::optional<QStringList> ChangedNotes(const QString &file, const QString &original)
{
    const std::optional<BasicFileContents> saved = BasicFileReadAll(file);
    if (!saved)
        return std::nullopt;
    QStringList changed;
    for (int i = 0; i < int(saved->records.size()); ++i) {
        const QString &note = saved->records[size_t(i)].Note;
        if (note != original.arg(i + 1))
            changed << QStringLiteral("%1: %2").arg(i + 1).arg(note);
    }
    return changed;
}

// File > Output > Text File(TXT format), the last entry of the menu's last submenu.
inline const QStringList kTextExport = {QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Down"),
                                        QStringLiteral("Down"),  QStringLiteral("Down"), QStringLiteral("Down"),
                                        QStringLiteral("Right"), QStringLiteral("Up"),   QStringLiteral("Return")};

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace halvex::test
