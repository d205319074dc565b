/*
 * Tests a photometry document through the fixture: it is created, opened, saved, has records
 * deleted and notes edited, and is exported as text and as a spreadsheet, under many locales and
 * code pages. Each test makes a document with makeDocument and feeds it files from writeBas or
 * writeDataFile. It scripts the dialogs by queuing paths and answers before the call that asks for
 * them, then checks dialogs->shown and messages() for what was asked. Saved files are checked byte
 * by byte: a 492-byte header holding the record count at 104 + 384, then 276-byte records, each 20
 * bytes of wavelength and energies followed by a 256-byte note. Helpers build records, read digits
 * out of times, and pull members out of xlsx archives with unzip.
 */
#include "PhotometryFixture.h"
#include "WaitLimits.h"
#include "TestLocale.h"

#include "app/LocaleTime.h"
#include "datafiles/CodePage.h"
#include "documents/photometry/GridSheet.h"
#include "shell/MainStatusBar.h"

#include <QFile>
#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

using namespace halvex;

namespace {

// Fields go in record order: wavelength, sample, reference, dark, note. The wavelength defaults to
// 546, so grid rows show "546.0" unless a test passes another.
BasFileRecord Reading(int32_t sample, int32_t reference, int32_t dark, const QString &note = {}, double wl = 546.0)
{
    return {wl, sample, reference, dark, note};
}

// Reads bytes regardless of host byte order. The loop starts at the highest byte (offset + 3) and
// shifts each earlier byte in below it, so 02 00 00 00 gives 2. offset + 3 must lie inside bytes.
int32_t LittleEndian32(const QByteArray &bytes, int offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[offset + i]);
    return int32_t(v);
}

// The first 20 bytes of a record: wavelength, then sample, reference and dark energies.
QByteArray Record20(double wl, int32_t sample, int32_t reference, int32_t dark)
{
    // The double's eight raw bytes plus the three energies' four bytes each give 8 + 3 × 4 = 20
    // bytes, the span compared at the start of a saved record.
    QByteArray out(reinterpret_cast<const char *>(&wl), 8); // little-endian machines only
    for (int32_t v : {sample, reference, dark})
        out.append(reinterpret_cast<const char *>(&v), 4);
    return out;
}

} // namespace

// A new document has the photometry kind, the default wavelength (also written to the settings as
// "546"), a header row plus one blank row, no changes and no file name.
TEST_F(PhotometryTest, NewDocumentShowsHeaderAndOneEmptyRowAndWritesItsDefault)
{
    auto doc = makeDocument();
    EXPECT_EQ(doc->CheckFileType(), KindPhotometry);
    EXPECT_EQ(doc->WaveLength, 546.0);
    EXPECT_EQ(setting("Wavelength"), "546");
    EXPECT_EQ(doc->grid().rows(), 2);
    EXPECT_EQ(row(*doc, 0), (QStringList{"No.", "Wavelength(nm)", "Absorbance(Abs)", "Transmittance(%T)", "Energy", "Note"}));
    EXPECT_EQ(row(*doc, 1), QStringList(6, QString()));
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(doc->OpenFileName(), "");
}

// Absorbance and transmittance come from the energies at every refresh, in the formats of the
// moment; limited values and values that round to zero show plainly.
TEST_F(PhotometryTest, GridTextsAreComputedFromTheEnergies)
{
    // Each case pairs a record with its expected absorbance and %T, at normal precision and at
    // high precision.
    struct Case {
        BasFileRecord record;
        QString abs, trans, absHigh, transHigh;
    };
    // Worked values: 5000 / 50000 is 10 %T, so Abs is -log10(0.1) = 1.000. (26000 - 1000) / (51000
    // - 1000) is 50 %T, Abs 0.301. 120000 / 50000 would be 240 % but is limited to 200, giving Abs
    // -log10(2) = -0.301. 50001 / 50000 gives about -0.0000087, which must show "0.000".
    const Case cases[] = {
        {Reading(5000, 50000, 0), "1.000", "10.0", "1.0000", "10.00"},
        {Reading(26000, 51000, 1000), "0.301", "50.0", "0.3010", "50.00"},
        {Reading(100, 1000, 1000), "3.000", "-1.0", "3.0000", "-1.00"},   // reference not above dark
        {Reading(0, 51000, 1000), "3.000", "-1.0", "3.0000", "-1.00"},    // (0 - d)/(r - d) below -1 %
        {Reading(120000, 50000, 0), "-0.301", "200.0", "-0.3010", "200.00"}, // %T limited to 200
        {Reading(50001, 50000, 0), "0.000", "100.0", "0.0000", "100.00"},  // never "-0.000"
    };
    std::vector<BasFileRecord> records;
    for (const Case &c : cases)
        records.push_back(c.record);
    auto doc = makeDocument();
    doc->mmuOpenFile(writeBas("grid.bas", records));
    // With precise 0 the grid shows three decimals of Abs and one of %T. With precise 1 it shows
    // four and two. The expected columns switch on the same flag.
    for (int precise : {0, 1}) {
        main->setDisplayFormats(precise, QStringLiteral("0.0000"));
        // Texts are rebuilt from the energies only at a refresh, so each new format needs one
        // before the rows are compared.
        doc->RefreshDataGrid();
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(i);
            const Case &c = cases[i];
            // Grid row i + 1 holds record i because row 0 is the header. Only the first five
            // columns are compared; the note is left out.
            EXPECT_EQ(row(*doc, i + 1).mid(0, 5),
                      (QStringList{QString::number(i + 1), "546.0", precise ? c.absHigh : c.abs,
                                   precise ? c.transHigh : c.trans, QString::number(c.record.SampleEnergy)}));
        }
    }
}

TEST_F(PhotometryTest, SavedFileHasTheByteLayoutAndReadsBackTheSameGrid)
{
    // Saving a document with no records writes the header alone (492 bytes). The title becomes the
    // file name and the settings remember the path.
    auto doc = makeDocument();
    const QString empty = dir.filePath("empty.bas");
    // The queued path is what the save dialog returns; without it the dialog counts as cancelled.
    dialogs->paths.push_back(empty);
    doc->mmuSaveFile();
    EXPECT_EQ(QFileInfo(empty).size(), 492);
    EXPECT_EQ(doc->windowTitle(), "empty.bas");
    EXPECT_EQ(setting("File Path"), empty);

    // One record with a note longer than its field, one whose field ends at a NUL.
    const QString longNote = QString(300, QLatin1Char('n'));
    // The first note is longer than its 256-byte field. The second holds a NUL after "ab",
    // followed by more characters.
    doc->mmuOpenFile(writeBas("in.bas", {Reading(5000, 50000, 100, longNote + "  ", 546.5),
                                         Reading(7, 8, 9, QString::fromLatin1("ab\0cd   ", 8))}));
    const QString out = dir.filePath("out.bas");
    dialogs->paths.push_back(out);
    doc->mmuSaveAsFile();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Header plus two records of 276 bytes each: 492 + 552 = 1044 bytes.
    ASSERT_EQ(bytes.size(), 492 + 2 * 276);
    EXPECT_EQ(bytes.mid(104, 3), BasicSoftwareVersionText().toLatin1());
    // The record count sits at byte 488 as a little-endian 32-bit integer.
    EXPECT_EQ(LittleEndian32(bytes, 104 + 384), 2);
    EXPECT_EQ(bytes.mid(492, 20), Record20(546.5, 5000, 50000, 100));
    // The 300-character note is cut to its 256-byte field, directly after the 20 bytes of numbers.
    EXPECT_EQ(bytes.mid(512, 256), QByteArray(256, 'n'));

    auto reopened = makeDocument(QStringLiteral("out.bas"));
    reopened->mmuOpenFile(out);
    ASSERT_EQ(reopened->GetRecordNo(), 2);
    EXPECT_EQ(reopened->record(0).Note, QString(256, QLatin1Char('n')));
    // Reading stops at the NUL, so only "ab" comes back from that field.
    EXPECT_EQ(reopened->record(1).Note, "ab");
    // Worked row: (5000 - 100) / (50000 - 100) = 4900 / 49900 ≈ 0.0982, which shows as 9.8 %T and
    // Abs -log10(0.0982) ≈ 1.008. The energy column shows the raw sample energy.
    EXPECT_EQ(row(*reopened, 1), (QStringList{"1", "546.5", "1.008", "9.8", "5000", QString(256, QLatin1Char('n'))}));
    EXPECT_EQ(reopened->OpenFileName(), out);
    EXPECT_FALSE(reopened->Modified());
}

// A file that cannot be read whole changes nothing in the window.
TEST_F(PhotometryTest, RefusedFilesChangeNothing)
{
    auto doc = makeDocument();
    // A good file is opened first, so each refused open can be checked against its record, grid
    // and file name.
    const QString good = writeBas("good.bas", {Reading(5000, 50000, 0)});
    doc->mmuOpenFile(good);
    QFile::copy(good, dir.filePath("short.bas"));
    {
        // The copy keeps its single record, but its count field is rewritten to promise two. The
        // read must then run out of bytes.
        QFile f(dir.filePath("short.bas"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(104 + 384);
        f.write(QByteArray("\x02\x00\x00\x00", 4)); // two records promised, one present
    }
    struct Case {
        const char *what;
        QString path;
    } const cases[] = {
        {"empty path", QString()},
        {"missing file", dir.filePath("missing.bas")},
        {"wrong type", writeDataFile("multi.mul", 4)},
        {"wrong author", writeDataFile("author.bas", 11, "Other")},
        {"header only", writeDataFile("header.bas", 11)},
        {"short file", dir.filePath("short.bas")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->shown.clear();
        doc->mmuOpenFile(c.path);
        // Every refusal gives the same single message and leaves the earlier document exactly as
        // it was.
        EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
        EXPECT_EQ(doc->GetRecordNo(), 1);
        EXPECT_EQ(doc->grid().rows(), 2);
        EXPECT_EQ(doc->OpenFileName(), good);
    }
}

TEST_F(PhotometryTest, DeleteAsksAndRenumbers)
{
    auto doc = makeDocument();
    // With only the spare row there is nothing to remove: an error is shown and no question is
    // asked.
    doc->mmuDeleteReport();
    EXPECT_EQ(dialogs->messages(), QStringList{"Remove Record Error!"});

    std::vector<BasFileRecord> records;
    for (int i = 1; i <= 5; ++i)
        records.push_back(Reading(1000 * i, 50000, 0, QString::number(i)));
    doc->mmuOpenFile(writeBas("five.bas", records));
    dialogs->shown.clear();
    doc->grid().setCurrentCell(3, 1);
    // No answer is queued, so the question gets No and the count stays at five.
    doc->mmuDeleteReport(); // No
    EXPECT_EQ(doc->GetRecordNo(), 5);
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    doc->mmuDeleteReport();
    ASSERT_EQ(dialogs->shown.size(), 2);
    // The question names the current grid row, and the dialog carries the document's caption as
    // its title.
    EXPECT_EQ(dialogs->shown[1].text, "Are you sure to remove Record <3>from this file?");
    EXPECT_EQ(dialogs->shown[1].title, "Photometry 1");
    ASSERT_EQ(doc->GetRecordNo(), 4);
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(doc->grid().rows(), 5);
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(doc->grid().text(r, 0), QString::number(r));
        // Numbers are renumbered 1 to 4 while the notes skip "3": rows 3 and 4 now hold notes 4
        // and 5.
        EXPECT_EQ(doc->grid().text(r, 5), QString::number(r < 3 ? r : r + 1));
    }
    // With the header row current, the delete refuses again, as it does on an empty document.
    doc->grid().setCurrentCell(0, 0);
    dialogs->shown.clear();
    doc->mmuDeleteReport();
    EXPECT_EQ(dialogs->messages(), QStringList{"Remove Record Error!"});
}

TEST_F(PhotometryTest, SaveProposesCaptionOrFileWithTheExtension)
{
    auto doc = makeDocument();
    // No path is queued, so the dialog is cancelled. It still records what was proposed: the
    // caption plus ".bas", in the settings folder.
    doc->mmuSaveFile(); // cancelled
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text, "Photometry files(*.bas)|*.bas");
    EXPECT_TRUE(dialogs->shown[0].path.endsWith("/Photometry 1.bas"));
    EXPECT_TRUE(setting("File Path").endsWith("/Photometry 1.bas")); // remembered before the dialog

    const QString upper = writeBas("X.BAS", {Reading(1, 2, 0)});
    auto opened = makeDocument(QStringLiteral("X.BAS"));
    opened->mmuOpenFile(upper);
    dialogs->shown.clear();
    // The extension is compared case-sensitively. "X.BAS" is not taken as the document's own, so a
    // save-as dialog opens, proposing the whole name plus ".bas".
    opened->mmuSaveFile(); // an upper-case extension is not the document's: save as
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "save");
    EXPECT_EQ(dialogs->shown[0].path, upper + ".bas");

    // A write that fails keeps the document unsaved.
    opened->grid().setCurrentCell(1, 0);
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    opened->mmuDeleteReport();
    dialogs->shown.clear();
    // A folder that does not exist makes the write fail. The document stays modified and its title
    // keeps the old file name.
    dialogs->paths.push_back(dir.filePath("no/such/folder/x.bas"));
    opened->mmuSaveAsFile();
    EXPECT_EQ(dialogs->messages(), QStringList{"Save File Error!"});
    EXPECT_TRUE(opened->Modified());
    EXPECT_EQ(opened->windowTitle(), "X.BAS");
}

TEST_F(PhotometryTest, ClosingAModifiedDocumentClosesOnlyAfterNoOrASuccessfulSave)
{
    // Deleting one of the two records marks the document modified, so each close attempt below
    // must ask first.
    auto doc = makeDocument(QStringLiteral("two.BAS"));
    doc->mmuOpenFile(writeBas("two.BAS", {Reading(1, 2, 0), Reading(3, 4, 0)}));
    doc->grid().setCurrentCell(1, 0);
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    doc->mmuDeleteReport();
    ASSERT_TRUE(doc->Modified());

    // The cases run in turn on one document. Cancel and a failed save both keep it open; only the
    // last, a successful save, lets it close.
    struct Case {
        const char *what;
        CommonDialog::Answer answer;
        QString path;
        bool closes;
    } const cases[] = {
        {"Cancel", CommonDialog::Answer::Cancel, {}, false},
        {"Yes, save failed", CommonDialog::Answer::Yes, dir.filePath("none/x.bas"), false},
        {"Yes, saved", CommonDialog::Answer::Yes, dir.filePath("saved.bas"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->shown.clear();
        dialogs->answers.push_back(c.answer);
        if (!c.path.isEmpty())
            dialogs->paths.push_back(c.path);
        // close() returns whether the window really closed. The save question must come before any
        // save dialog.
        EXPECT_EQ(doc->close(), c.closes);
        ASSERT_FALSE(dialogs->shown.isEmpty());
        EXPECT_EQ(dialogs->shown[0].text, "Are you sure to save the Record?");
    }
    auto reopened = makeDocument();
    reopened->mmuOpenFile(dir.filePath("saved.bas"));
    // The saved file holds the one record left after the delete.
    EXPECT_EQ(reopened->GetRecordNo(), 1);

    auto unsaved = makeDocument();
    unsaved->grid().setCurrentCell(0, 0);
    dialogs->shown.clear();
    // An unmodified document closes without any question, even with a cell selected.
    EXPECT_TRUE(unsaved->close()); // not modified: no question
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(PhotometryTest, TheEditorWritesOnlyTheNoteOfItsRecord)
{
    auto doc = makeDocument();
    auto commit = [&](const QString &text) { commitEdit(*doc, text); };

    // Absorbance is computed, so a double-click there opens no editor.
    Q_EMIT doc->grid().cellDoubleClicked(1, 2); // not an editable column
    EXPECT_FALSE(doc->grid().editing());
    // Editing the blank row writes into record 0 while the record count stays 0. The document is
    // still marked modified.
    Q_EMIT doc->grid().cellDoubleClicked(1, 5); // the empty row stands for the spare element
    commit(QStringLiteral("blank"));
    EXPECT_EQ(doc->record(0).Note, "blank");
    EXPECT_EQ(doc->GetRecordNo(), 0);
    EXPECT_TRUE(doc->Modified());

    doc = makeDocument();
    doc->mmuOpenFile(writeBas("two.bas", {Reading(1, 2, 0, "a"), Reading(3, 4, 0, "b")}));
    ASSERT_FALSE(doc->Modified());
    Q_EMIT doc->grid().cellDoubleClicked(2, 5);
    // A commit marks the document even when the text is what it was.
    commit(QStringLiteral("b")); // unchanged text still marks the document
    EXPECT_TRUE(doc->Modified());

    // A row deleted while its editor is open takes the edit with it.
    Q_EMIT doc->grid().cellDoubleClicked(2, 5);
    ASSERT_TRUE(doc->grid().editing());
    openEditor(*doc)->setText(QStringLiteral("lost"));
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    doc->mmuDeleteReport();
    EXPECT_FALSE(doc->grid().editing());
    ASSERT_EQ(doc->GetRecordNo(), 1);
    EXPECT_EQ(doc->record(0).Note, "a");
    // Index 1 now lies past the count; the open editor's text must not have landed there.
    EXPECT_NE(doc->record(1).Note, "lost");
}

// The keyboard reaches what the mouse reaches on the current cell: Return and F2 open a note's
// editor, typing opens it with what was typed, other cells open nothing, and Menu or Shift+F10
// opens the pop-up menu the right button opens.
TEST_F(PhotometryTest, TheKeyboardEditsNotesAndOpensThePopupMenu)
{
    auto doc = makeDocument();
    ASSERT_TRUE(doc->mmuOpenFile(writeBas("two.bas", {Reading(1, 2, 0, "a"), Reading(3, 4, 0, "b")})));
    DataGrid &grid = doc->grid();
    // Return and F2 each open the note editor filled with the record's current note. Grid row 2 is
    // record 1.
    for (const auto &[key, note] : {std::pair{Qt::Key_Return, "by Return"}, std::pair{Qt::Key_F2, "by F2"}}) {
        const QString before = doc->record(1).Note;
        grid.setCurrentCell(2, 5);
        QTest::keyClick(&grid, key);
        ASSERT_TRUE(grid.editing());
        EXPECT_EQ(openEditor(*doc)->text(), before);
        commitEdit(*doc, QLatin1String(note));
        EXPECT_EQ(doc->record(1).Note, note);
    }
    grid.setCurrentCell(1, 5);
    // A printable key starts the editor with that character. Two more typed letters and Return
    // commit "New".
    QTest::keyClick(&grid, 'N');
    ASSERT_TRUE(grid.editing());
    QTest::keyClicks(openEditor(*doc), "ew");
    QTest::keyClick(openEditor(*doc), Qt::Key_Return);
    // The Return is handled through events, so the test polls until the editor closes, up to
    // WaitMs().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.editing(); }, WaitMs()));
    EXPECT_EQ(doc->record(0).Note, "New");
    EXPECT_EQ(grid.text(1, 5), "New");

    // Neither Return nor a digit starts an editor on a computed column.
    grid.setCurrentCell(1, 2); // an absorbance: neither a double-click nor a key edits it
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_5);
    EXPECT_FALSE(grid.editing());

    // The right-click's menu is the reference. Menu and Shift+F10 must show the same entries, and
    // the note stays unchanged, so no menu item ran.
    const QStringList byMouse = PopupShownBy([&] {
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(0, 1)).center());
    });
    ASSERT_FALSE(byMouse.isEmpty());
    EXPECT_EQ(PopupShownBy([&] { QTest::keyClick(&grid, Qt::Key_Menu); }), byMouse);
    EXPECT_EQ(PopupShownBy([&] { QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier); }), byMouse);
    EXPECT_EQ(doc->record(0).Note, "New");
}

// A note is stored in the code page of the user's locale: its own letters save, reopen and
// export whole, and a character the code page lacks is left out and said once, by field (in the
// export by column and record).
TEST_F(PhotometryTest, NotesKeepTheLettersOfTheUsersCodePage)
{
    struct Case {
        const char *locale;
        int codePage;
        // stored is the note in the locale's code page, note is the same text in UTF-16, and
        // foreign is a character that code page cannot hold.
        QByteArray stored; // a note's bytes as a file of that locale holds them
        const char16_t *note, *foreign;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", 936, "\xD6\xD0\xCE\xC4 5\xA1\xE3" "C", u"\u4E2D\u6587 5\u00B0C", u"\u0141"},
        {"pl_PL.UTF-8", 1250, "\xA3\xF3" "d\x9F \xB5g/mL \x97 5\xB0" "C", u"\u0141\u00F3d\u017A \u00B5g/mL \u2014 5\u00B0C", u"\u4E2D"},
        {"C.UTF-8", 1252, "Probe \xDC \xB5g/mL \x97 5\xB0" "C", u"Probe \u00DC \u00B5g/mL \u2014 5\u00B0C", u"\u0141"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale variables decide UserCodePage, which the document uses for note bytes and
        // messages.
        const ScopedLocaleVariables locale(c.locale);
        const QString note = QString::fromUtf16(c.note), foreign = QString::fromUtf16(c.foreign);

        // A file written on a system of that locale opens whole.
        const QString path = writeBas("in.bas", {Reading(5000, 50000, 100, QStringLiteral("x"))});
        QFile file(path);
        // Overwrites the start of the first record's note field, just after its 20 bytes of
        // numbers, with the locale's bytes. The rest of the field keeps what writeBas put there.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(492 + 20) && file.write(c.stored) == c.stored.size());
        file.close();
        auto doc = makeDocument();
        ASSERT_TRUE(doc->mmuOpenFile(path));
        EXPECT_EQ(doc->record(0).Note, note);

        // Typed with a character the code page lacks: saved and exported without it, said once each.
        Q_EMIT doc->grid().cellDoubleClicked(1, 5);
        commitEdit(*doc, note + foreign);
        dialogs->shown.clear();
        const QString out = dir.filePath("out.bas");
        // The paths serve the save dialog and then the export dialog. The two Yes answers cover
        // any question either call asks.
        dialogs->paths = {out, dir.filePath("out.txt")};
        dialogs->answers = {CommonDialog::Answer::Yes, CommonDialog::Answer::Yes};
        doc->mmuSaveAsFile();
        doc->mmuFileOutputTXT();
        const QString said = QStringLiteral("%1 (U+%2)").arg(foreign).arg(foreign.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
        const QStringList messages = dialogs->messages();
        // One message from the save names the code page and the "Note" field. One from the export
        // names the "Note." column and the record.
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[0].contains(QString::number(c.codePage)));
        EXPECT_TRUE(messages[0].contains("Note: " + said)) << messages[0].toStdString();
        EXPECT_TRUE(messages[1].contains("Note., record 1: " + said)) << messages[1].toStdString();
        // Saving clears the modified mark even though a character was dropped.
        EXPECT_FALSE(doc->Modified());

        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The saved field is the locale's bytes padded with spaces to 256: the foreign character
        // is gone.
        EXPECT_EQ(saved.readAll().mid(492 + 20, 256), c.stored.leftJustified(256, ' '));
        auto reopened = makeDocument();
        ASSERT_TRUE(reopened->mmuOpenFile(out));
        EXPECT_EQ(reopened->record(0).Note, note);
        QFile text(dir.filePath("out.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The record's export line ends with a tab, the same note bytes, and CR LF.
        EXPECT_TRUE(text.readAll().endsWith("\t" + c.stored + "\r\n"));
    }
}

// Command 121 and the open road create photometry documents through the main window.
TEST_F(PhotometryTest, CommandAndOpenRoadCreateDocuments)
{
    RegisterPhotometry(main->windowFactories());
    // Any modal dialog that appears while the commands run is rejected at once, so no window waits
    // for input.
    WhenModal([](QWidget &w) { return qobject_cast<QDialog *>(&w) != nullptr; },
              [](QWidget &w) { static_cast<QDialog &>(w).reject(); });
    // The command creates a new photometry window, which becomes the active form with the first
    // caption.
    main->CommandBars_Execute(121);
    auto *created = dynamic_cast<FrmBasic *>(main->ActiveForm());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->windowTitle(), "Photometry 1");

    const QString path = writeBas("road.bas", {Reading(5000, 50000, 0)});
    // Opening a .bas file by name creates a document titled with the file name and loaded with its
    // record.
    main->OpenFileByName(path);
    auto *opened = dynamic_cast<FrmBasic *>(main->ActiveForm());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "road.bas");
    EXPECT_EQ(opened->GetRecordNo(), 1);
    EXPECT_EQ(opened->OpenFileName(), path);

    dialogs->shown.clear();
    // Only text and spreadsheet exports are offered; BMP gets a message and writes nothing.
    opened->mmuFileOutputBMP();
    EXPECT_EQ(dialogs->messages(),
              QStringList{"Photometry can't save as BMP format file.Please select TXT or CSV format."});
}

TEST_F(PhotometryTest, TextExportWritesHeaderAndOneLinePerRecord)
{
    auto readLines = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Latin-1 keeps each byte as one character. Splitting on CR LF leaves an empty last
        // element after the final line end.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    };
    auto doc = makeDocument();
    // No path is queued, so the export is cancelled. It still proposes the caption plus ".txt".
    doc->mmuFileOutputTXT(); // cancelled
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].path.endsWith("/Photometry 1.txt"));
    // A name without an extension gets ".txt" appended, so the file read below is "empty.txt".
    dialogs->paths.push_back(dir.filePath("empty"));
    doc->mmuFileOutputTXT();
    QStringList lines = readLines(dir.filePath("empty.txt"));
    // Title line, header line, and the empty element after the last CR LF.
    ASSERT_EQ(lines.size(), 3); // two lines, each ended by CR LF
    EXPECT_TRUE(lines[0].startsWith("Photometry 1  Time:"));
    EXPECT_EQ(lines[1], "No\tWavelength(nm)\tAbs\tTrans(%T)\tEnergy\tNote.");
    EXPECT_EQ(lines[2], "");

    auto opened = makeDocument(QStringLiteral("s1.bas"));
    opened->mmuOpenFile(writeBas("s1.bas", {Reading(5000, 50000, 100, QString::fromLatin1("n\xe9"), 546.5)}));
    dialogs->shown.clear();
    dialogs->paths.push_back(dir.filePath("empty.txt"));
    // The file already exists and no answer is queued, so the overwrite question gets No. The
    // proposed name was the file name plus ".txt".
    opened->mmuFileOutputTXT(); // No to the overwrite question keeps the old file
    EXPECT_TRUE(dialogs->shown[0].path.endsWith("/s1.bas.txt"));
    EXPECT_EQ(readLines(dir.filePath("empty.txt")).size(), 3);
    dialogs->paths.push_back(dir.filePath("empty.txt"));
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    opened->mmuFileOutputTXT();
    lines = readLines(dir.filePath("empty.txt"));
    ASSERT_EQ(lines.size(), 4);
    // Fields are number, wavelength, an empty field, Abs, %T, another empty field, energy and
    // note. The values are the same as for 4900 / 49900 above.
    EXPECT_EQ(lines[2], QString::fromLatin1("1\t546.5\t\t1.008\t9.8\t\t5000\tn\xe9"));
    // Exporting leaves the modified mark and the title as they were.
    EXPECT_FALSE(opened->Modified());
    EXPECT_EQ(opened->windowTitle(), "s1.bas");
}

namespace {

// The numbers of a text in order, each written in Latin digits whatever its script.
QStringList NumbersIn(const QString &text)
{
    // Starts with one empty number. Each decimal digit in any script is appended as the Latin
    // digit of its value. A non-digit closes the current number by starting a new one, but only if
    // the current one has digits. Any trailing empty entry is removed. For example, "22:14" and
    // the same time in Arabic-Indic digits both give {"22", "14"}.
    QStringList numbers{QString()};
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            numbers.last() += QLatin1Char(char('0' + QChar::digitValue(c)));
        else if (!numbers.last().isEmpty())
            numbers << QString();
    }
    if (numbers.last().isEmpty())
        numbers.removeLast();
    return numbers;
}

// True unless some code point above ASCII is a decimal digit.
bool HoldsOnlyLatinDigits(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return std::none_of(codes.begin(), codes.end(),
                        [](uint c) { return c >= 0x80 && QChar::category(char32_t(c)) == QChar::Number_DecimalDigit; });
}

} // namespace

// Under every locale the text export and the stored test time keep each number's value: Latin
// digits, "-" before a negative one, and the locale's decimal separator where the file's code
// page holds it, else a point; the time keeps the locale's numbers and its afternoon word, or
// "PM" where the code page lacks that; nothing is left out (a time format's words the code page
// lacks give way to numbers: th_TH, lo_LA, dz_BT).
TEST_F(PhotometryTest, NumbersAndTimesKeepTheirValueUnderEveryLocale)
{
    // A fixed evening time of 22 o'clock, so a 12-hour format must show an afternoon word.
    const QDateTime now(QDate(2026, 11, 23), QTime(22, 14, 37));
    clock = Clock([now] { return now; });
    withoutInstrument();
    auto doc = makeDocument();
    // Record one: 38700 / 100000 gives 38.7 %T and Abs 0.412. Record two: 120000 / 100000 gives
    // 120 %T and Abs -log10(1.2) ≈ -0.079.
    ASSERT_TRUE(doc->mmuOpenFile(writeBas("values.bas", {Reading(38700, 100000, 0, {}, 260.0), Reading(120000, 100000, 0)})));
    const QStringList named = {"ar_EG", "fa_IR", "bn_BD", "mr_IN", "ne_NP", "my_MM", "th_TH", "lo_LA", "dz_BT"};
    QStringList tried;
    int n = 0;
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        tried << locale.name();
        const ScopedLocale scoped(locale);
        // The environment locale is set to match the Qt locale, so the code page follows it too.
        const ScopedLocaleVariables variables((locale.name() + ".UTF-8").toLatin1().constData());
        CodePageText codePage(UserCodePage());
        QString lost;
        (void)codePage.encode(locale.decimalPoint(), 8, lost);
        // Encoding the locale's decimal separator reports into lost whatever the code page cannot
        // hold. If it reports anything, the expected separator is a point.
        const QChar point = lost.isEmpty() ? locale.decimalPoint().at(0) : QLatin1Char('.');

        // Each locale writes its own numbered files, so no overwrite question is asked.
        const QString base = dir.filePath(QString::number(++n));
        dialogs->shown.clear();
        dialogs->paths = {base + ".txt", base + ".bas"};
        doc->mmuFileOutputTXT();
        doc->mmuSaveAsFile();
        EXPECT_EQ(dialogs->messages(), QStringList{}); // nothing left out

        QFile text(base + ".txt"), bas(base + ".bas");
        ASSERT_TRUE(text.open(QIODevice::ReadOnly) && bas.open(QIODevice::ReadOnly));
        const QStringList lines = codePage.decode(text.readAll()).split(QStringLiteral("\r\n"));
        // Five elements: title, header, two record lines, and the empty element after the last CR
        // LF.
        ASSERT_EQ(lines.size(), 5);
        // Dropping empty parts removes the empty columns. Fields 1 to 3 of record line one are
        // wavelength, Abs and %T; fields 2 and 3 of record line two are Abs and %T.
        const auto fields = [&lines](int line) { return lines[line].split(QLatin1Char('\t'), Qt::SkipEmptyParts); };
        const auto number = [point](const char *digits) { return QString::fromLatin1(digits).replace(QLatin1Char('.'), point); };
        EXPECT_EQ(fields(2).mid(1, 3), (QStringList{number("260.0"), number("0.412"), number("38.7")}));
        EXPECT_EQ(fields(3).mid(2, 2), (QStringList{number("-0.079"), number("120.0")}));

        // The reference is the time as shown in the app: the locale's short date, a space, then
        // LocaleTimeText.
        const QString shown = locale.toString(now.date(), QLocale::ShortFormat) + ' ' + LocaleTimeText(now.time(), locale);
        const QString exported = lines[0].section(QStringLiteral("Time:"), 1);
        // The stored test time fills the 128 bytes at 104 + 256 of the header, just before the
        // record count, in the code page.
        const QString stored = codePage.decode(bas.readAll().mid(104 + 256, 128)).trimmed();
        for (const QString &time : {exported, stored}) {
            EXPECT_TRUE(HoldsOnlyLatinDigits(time)) << time.toStdString();
            EXPECT_EQ(NumbersIn(time), NumbersIn(shown)) << time.toStdString();
            // When the shown numbers lack "22", the locale writes a 12-hour clock, so the
            // afternoon word must survive, or "PM" where the code page lacks it.
            if (!NumbersIn(shown).contains("22")) {
                EXPECT_TRUE(time.contains(locale.pmText(), Qt::CaseInsensitive) || time.contains("PM")) << time.toStdString();
            }
        }
    }
    // The named locales use non-Latin digits or scripts, so they must have been among those tried.
    for (const QString &name : named)
        EXPECT_TRUE(tried.contains(name)) << name.toStdString();
}

// Where the code page cannot hold the locale's time format whole (the hour, minute and second
// words of th_TH under 1252), the export and the stored test time write the locale's date and the
// C locale's clock time, and nothing is reported: the stored time reads back as the same instant.
TEST_F(PhotometryTest, TimeWhoseWordsTheCodePageLacksIsWrittenInAFormItHolds)
{
    clock = Clock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    withoutInstrument();
    const ScopedLocale locale{QLocale(QStringLiteral("th_TH"))};
    const ScopedLocaleVariables variables("th_TH.UTF-8");
    auto doc = makeDocument();
    ASSERT_TRUE(doc->mmuOpenFile(writeBas("thai.bas", {Reading(38700, 100000, 0)})));
    dialogs->shown.clear();
    dialogs->paths = {dir.filePath("thai.txt"), dir.filePath("saved.bas")};
    doc->mmuFileOutputTXT();
    doc->mmuSaveAsFile();
    EXPECT_EQ(dialogs->messages(), QStringList{});
    QFile text(dir.filePath("thai.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The locale's date in day/month/two-digit year order, then the clock time in 24-hour form.
    EXPECT_TRUE(text.readLine().endsWith("  Time:7/3/26 14:05:09\r\n"));
    const std::optional<BasicFileContents> saved = BasicFileReadAll(dir.filePath("saved.bas"));
    ASSERT_TRUE(saved.has_value());
    // The test time is read back with the file reader, and padding is trimmed before it is parsed
    // with the two-space pattern.
    const QString stored = saved->param.TestTime.trimmed();
    // Qt reads a two-digit year in the 1900s.
    EXPECT_EQ(QDateTime::fromString(stored, QStringLiteral("d/M/yy  HH:mm:ss")).addYears(100),
              QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)))
        << stored.toStdString();
}

namespace {

// Runs unzip -p so one member of the archive is printed to standard output, waits up to the long
// limit, and returns that output as UTF-8. It returns empty text if unzip is missing or the member
// is absent.
QString Unzip(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

bool HasCell(const QString &sheet, const QString &pattern)
{
    // The pattern may match anywhere in the sheet text.
    return QRegularExpression(pattern).match(sheet).hasMatch();
}

} // namespace

TEST_F(PhotometryTest, SpreadsheetHoldsTitleHeaderAndRecordsAsNumbers)
{
    // The caption names both the worksheet and the proposed file.
    auto doc = makeDocument(QStringLiteral("Photometry1"));
    doc->mmuOpenFile(writeBas("two.bas", {Reading(5000, 50000, 0, "first  ", 546.5), Reading(50000, 50000, 0)}));
    // A name without an extension gets ".xlsx" appended.
    dialogs->paths.push_back(dir.filePath("book"));
    doc->mmuFileOutputXLS();
    EXPECT_TRUE(dialogs->shown[0].path.endsWith("/Photometry1.xlsx"));
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book)) << dialogs->messages().join(";").toStdString();
    const QString sheet = Unzip(book, "xl/worksheets/sheet1.xml");
    const QString strings = Unzip(book, "xl/sharedStrings.xml");
    // The sheet takes the caption's name, and the title spans all six columns of the report.
    EXPECT_TRUE(Unzip(book, "xl/workbook.xml").contains("<sheet name=\"Photometry1\""));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:F1\"/>"));
    EXPECT_TRUE(strings.contains("Photometry1  Time:"));
    for (const char *header : {"No.", "Wavelength(nm)", "Abs", "Trans(%T)", "Energy", "Note."})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(header)))) << header;
    EXPECT_TRUE(strings.contains("<t>first</t>")); // trailing blanks removed
    // Row 1 holds the title and row 2 the header, so the first record is row 3. Its values are
    // stored as numbers, not strings.
    EXPECT_TRUE(HasCell(sheet, "<c r=\"A3\"[^>]*><v>1</v>"));
    EXPECT_TRUE(HasCell(sheet, "<c r=\"B3\"[^>]*><v>546.5</v>"));
    const QRegularExpressionMatch abs = QRegularExpression("<c r=\"C3\"[^>]*><v>([^<]+)</v>").match(sheet);
    ASSERT_TRUE(abs.hasMatch());
    // Abs is stored unrounded (about 1.0 for 5000 / 50000) and shown through the "0.000" number
    // format, so it is compared with a tolerance.
    EXPECT_NEAR(abs.captured(1).toDouble(), 1.0, 1e-12);
    // The second record is 50000 / 50000, which is 100 %T, in row 4.
    EXPECT_TRUE(HasCell(sheet, "<c r=\"D4\"[^>]*><v>100</v>"));
    EXPECT_TRUE(HasCell(sheet, "<c r=\"E3\"[^>]*><v>5000</v>"));
    // Two records fill rows 3 and 4 only.
    EXPECT_FALSE(sheet.contains("r=\"A5\""));
    const double widths[] = {5, 17, 8, 13, 10, 30};
    for (int c = 0; c < 6; ++c) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(c + 1)).match(sheet);
        ASSERT_TRUE(m.hasMatch()) << c;
        // Column widths must lie within one unit of the expected value.
        EXPECT_NEAR(m.captured(1).toDouble(), widths[c], 1.0) << c;
    }
    const QString styles = Unzip(book, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("horizontal=\"center\""));
    EXPECT_TRUE(styles.contains("formatCode=\"0.000\""));
    EXPECT_EQ(main->mainStatus()->panelText(5), "");

    // Without records: the no-record text under the header, nothing centred.
    auto empty = makeDocument();
    dialogs->paths.push_back(dir.filePath("empty.xlsx"));
    empty->mmuFileOutputXLS();
    const QString emptySheet = Unzip(dir.filePath("empty.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(Unzip(dir.filePath("empty.xlsx"), "xl/sharedStrings.xml").contains("No Photometry Test Record!"));
    EXPECT_TRUE(emptySheet.contains("r=\"F3\""));
    EXPECT_FALSE(emptySheet.contains("r=\"A4\""));
    EXPECT_FALSE(Unzip(dir.filePath("empty.xlsx"), "xl/styles.xml").contains("horizontal=\"center\""));

    dialogs->shown.clear();
    // A path in a missing folder makes the spreadsheet write fail with its own message.
    dialogs->paths.push_back(dir.filePath("no/such/folder/x.xlsx"));
    doc->mmuFileOutputXLS();
    EXPECT_EQ(dialogs->messages(), QStringList{"Output xls Format file Error!"});
}

// An export of many records lets the events through while it makes its rows; notes typed in such
// a break are the document's at once, and the export holds the records as they stood at one
// moment: both typed notes or neither, never the one of a row made after the break alone.
TEST_F(PhotometryTest, ExportsHoldTheRecordsOfOneMomentWhateverIsTypedDuringThem)
{
    constexpr int kRecords = 100000, kNoteColumn = 5;
    // There are enough records that the export yields to the event loop partway through.
    std::vector<BasFileRecord> records(size_t(kRecords), Reading(5000, 50000, 0, "old"));
    auto doc = makeDocument();
    ASSERT_TRUE(doc->mmuOpenFile(writeBas("many.bas", records)));
    const struct {
        const char *name;
        const char *file;
        std::function<void()> run;
        std::function<QString(const QString &)> text;
    } works[] = {
        {"text", "out.txt", [&] { doc->mmuFileOutputTXT(); },
         [](const QString &path) {
             QFile f(path);
             return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
         }},
        {"spreadsheet", "out.xlsx", [&] { doc->mmuFileOutputXLS(); },
         [](const QString &path) { return Unzip(path, "xl/sharedStrings.xml"); }},
    };
    for (const auto &work : works) {
        SCOPED_TRACE(work.name);
        const QString first = QStringLiteral("first-%1").arg(QLatin1String(work.name));
        const QString last = QStringLiteral("last-%1").arg(QLatin1String(work.name));
        // The zero-delay timer fires at the first event break inside the export. It edits the
        // first record (grid row 1) and the last (grid row kRecords) in the same callback.
        QTimer::singleShot(0, doc.get(), [&] {
            Q_EMIT doc->grid().cellEdited(1, kNoteColumn, first);
            Q_EMIT doc->grid().cellEdited(kRecords, kNoteColumn, last);
        });
        const QString path = dir.filePath(QLatin1String(work.file));
        dialogs->paths = {path};
        work.run();
        // Waits until the edit of the last record has reached the document.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->record(kRecords - 1).Note == last; }, WaitMs()));
        const QString written = work.text(path);
        ASSERT_FALSE(written.isEmpty()) << dialogs->messages().join(';').toStdString();
        // The export is taken from one moment: either both edits happened before it, or neither
        // did.
        EXPECT_EQ(written.contains(first), written.contains(last));
    }
}

TEST(GridSheet, ProgressFollowsTheRecordRows)
{
    GridSheetReport report;
    // Each column has a header, a format, a width and, in the second, an extra flag. Three records
    // follow.
    report.columns = {{"No.", "@", 5}, {"Name", "@", 22, true}};
    report.rows = {{1.0, QStringLiteral("a")}, {2.0, QStringLiteral("b")}, {3.0, QStringLiteral("c")}};
    const Sheet sheet = GridReportSheet(report);
    // Progress names the sheet row being made and the share done: rows 2, 3 and 4 for records 0, 1
    // and 2 of 3 (0 %, 33 %, 67 %), then row 4 again with "100%".
    EXPECT_EQ(sheet.progress, (std::vector<std::pair<int, QString>>{{2, "0%"}, {3, "33%"}, {4, "67%"}, {4, "100%"}}));
    // Cells are keyed by row and column from 1; row 1 is the bold header.
    EXPECT_EQ(sheet.cells().at({2, 1}).format.align, CellFormat::Align::Left);
    EXPECT_EQ(sheet.cells().at({1, 1}).format.bold, true);
    report.rows.clear();
    // No records mean no progress steps at all.
    EXPECT_TRUE(GridReportSheet(report).progress.empty());
}
