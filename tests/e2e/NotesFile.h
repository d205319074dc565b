#pragma once

// A photometry file whose notes fill the main window, for the tests that type into its grid, and
// the bytes of a file, to tell whether it was written.
#include "DesktopSession.h"

#include "datafiles/BasicFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace halvex::test {

// More rows than the window shows.
constexpr int kNoteRecords = 60;

// Writes at `path` a photometry file whose notes are "Sample 1", "Sample 2", ...; returns `path`.
inline QString WriteNotesFile(const QString &path)
{
    BasicFileContents contents;
    contents.param.SoftwareVersion = BasicSoftwareVersionText();
    contents.param.RecordNo = kNoteRecords;
    for (int i = 0; i < kNoteRecords; ++i)
        contents.records.push_back({500.0 + i, 20000, 40000, 100, QStringLiteral("Sample %1").arg(i + 1)});
    EXPECT_TRUE(BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting));
    return path;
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
    // The grid fills the window; the note column is the last and reaches its right edge.
    const QRect window = s.geometry(s.mainWindow());
    s.doubleClick(QPoint(window.right() - 200, window.center().y()));
    s.keys({QStringLiteral("ctrl+a")});
    return testing::AssertionSuccess();
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace halvex::test
