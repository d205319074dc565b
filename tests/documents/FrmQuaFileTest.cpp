/*
 * Tests the quantitation document's .qua file, its save, close and quit questions, its exports to
 * bitmap, text and workbook, and its printed report. A fixture fills a document with known
 * standards, blanks and records, saves it through scripted dialogs, then reads or patches the
 * file's raw bytes at fixed offsets and reopens it in a fresh document. Workbooks are checked by
 * unpacking members with the external unzip tool and matching their XML with regular expressions.
 * Reports are drawn on a recording page surface, or printed to PDF and read back with pdftotext.
 * The scripted dialogs hand out queued paths and answers in order and record everything shown.
 */
#include "QuaTestFixture.h"
#include "WaitLimits.h"

#include "RecordingPageSurface.h"
#include "TestLocale.h"
#include "documents/quantitation/QuaSettings.h"
#include "shell/MainStatusBar.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <functional>
#include <cmath>
#include <cstring>

using namespace halvex;

namespace {

// Byte offsets of the file layout. The parameter block starts at 104, the first sample record at
// 12582, and each record takes 552 bytes, so a file with two records is 12582 + 2 × 552 = 13686
// bytes long.
constexpr qint64 kParam = 104;
constexpr qint64 kRecords = 12582;
constexpr qint64 kRecordSize = 552;

// Fixture with helpers to build a known document, to read and patch a saved file's raw bytes, and
// to save under a chosen name through the scripted dialog.
class QuaFile : public QuaTest {
protected:
    // Two standards, a fitted line, a blank at two wavelengths and two records.
    void fill(FrmQua &q)
    {
        // Two wavelengths with fitting method 1. The third StdAbs row is filled too, so the saved
        // bytes show that it is stored even beyond the wavelengths in use.
        q.QUA_WaveLength_No = 2;
        q.QUA_FittingLine = 1;
        q.QUA_SampleNO = 2;
        q.StdCount = 2;
        q.StdName[0] = QStringLiteral("low");
        q.StdNote[20] = QStringLiteral("last entry");
        q.StdAbs[0] = {0.2, 0.4}; // the readings at wavelength 1
        q.StdAbs[2][0] = 0.05;
        q.StdAbs[2][1] = 0.125;
        q.StdAbsMeasured[0] = q.StdAbsMeasured[1] = true;
        q.StdConc[0] = 1;
        q.StdConc[1] = 2.75;
        q.StdConcEntered[0] = q.StdConcEntered[1] = true;
        q.QUA_Sample_K0 = 0.1;
        q.QUA_Sample_K1 = 1.0 / 3;
        q.QUA_Sample_R = 0.9987654321;
        q.QUA_Sample_Enabled = true;
        q.QUA_ConcUnit = QStringLiteral("ppm");
        q.MethodWaveLength = {546, 620.5, 700};
        q.Blanks = {Blank{30000, 120, 3, 546}, Blank{28000, 130, 4, 620.5}, Blank{}}; // read back at the method's wavelengths
        for (const char *name : {"one", "two"}) {
            // Each pass fills the record at the current count and then raises the count, so "one"
            // and "two" land at indices 0 and 1.
            QuaSampleRecord &r = q.recordUnderMeasurement();
            r.Name = QLatin1String(name);
            r.Abs = {0.2, 0.1, 0.3, 7, 8, 9};
            r.Conc = 12.5;
            ++q.QUA_RecordNo;
        }
        // Marked modified so that the close and quit paths see unsaved changes.
        q.DataModified = true;
    }
    QByteArray bytes(const QString &path) const
    {
        QFile f(path);
        // An unreadable file gives an empty array, which the size and content checks then fail on.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QString &path, const QByteArray &b) const
    {
        QFile f(path);
        // If the file cannot be opened, a fatal failure is recorded and this helper stops.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    template <typename T>
    static T at(const QByteArray &b, qint64 offset)
    {
        // Copies sizeof(T) bytes from the offset, which works at any alignment. The caller keeps
        // offset + sizeof(T) within the array.
        T v{};
        std::memcpy(&v, b.constData() + offset, sizeof v);
        return v;
    }
    template <typename T>
    static void put(QByteArray &b, qint64 offset, T v)
    {
        // Overwrites T's bytes in place; the array keeps its size.
        std::memcpy(b.data() + offset, &v, sizeof v);
    }
    QString saveAs(FrmQua &q, const QString &name)
    {
        // The queued path answers the save dialog. The document's open name afterwards shows the
        // name the save really used, extension included.
        dialogs->paths = {dir.filePath(name)};
        q.mmuSaveAsFile();
        return q.OpenFileName();
    }
};

TEST_F(QuaFile, SavedFieldsSitAtTheirOffsetsAndReadBack)
{
    FrmQua &q = open();
    fill(q);
    const QString path = saveAs(q, "run");
    // "run" was typed without an extension, is saved as run.qua, and becomes the window title.
    EXPECT_EQ(path, dir.filePath("run.qua"));
    EXPECT_EQ(q.windowTitle(), "run.qua");
    EXPECT_FALSE(q.DataModified);
    const QByteArray b = bytes(path);
    ASSERT_EQ(b.size(), kRecords + 2 * kRecordSize);
    // The leading int32 is 1; the open test rejects the same field set to 2 as the wrong file
    // type.
    EXPECT_EQ(at<int32_t>(b, 0), 1);
    EXPECT_EQ(b.mid(kParam, 3), "low");
    // The standards table at 5376 in the parameter block holds six doubles per standard. Entry 2 +
    // 6 × 1 is slot 2 of standard 1, StdAbs[2][1] = 0.125, at byte 104 + 5376 + 64 = 5544.
    EXPECT_EQ(at<double>(b, kParam + 5376 + 8 * (2 + 6 * 1)), 0.125);
    // Slots 3 and 4 of every standard hold the factors, slot 5 the reading at wavelength 1.
    EXPECT_EQ(at<double>(b, kParam + 5376 + 8 * (3 + 6 * 20)), q.QUA_WavelengthPara1);
    EXPECT_EQ(at<double>(b, kParam + 5376 + 8 * (4 + 6 * 20)), q.QUA_WavelengthPara2);
    EXPECT_EQ(at<double>(b, kParam + 5376 + 8 * (5 + 6 * 1)), q.StdAbs[0][1]);
    EXPECT_EQ(at<int16_t>(b, kParam + 6384 + 2), -1);
    // The 16-bit standards count at 12012 holds 2.
    EXPECT_EQ(at<int16_t>(b, kParam + 12012), 2);
    // K1 = 1/3 comes back as the exact double that was stored.
    EXPECT_EQ(at<double>(b, kParam + 12030), 1.0 / 3);
    EXPECT_EQ(b.mid(kParam + 12100, 3), "ppm");
    // Method wavelengths are stored as doubles from 12360. Entry 1 is 620.5, and entry 3, past the
    // three that were set, stays zero.
    EXPECT_EQ(at<double>(b, kParam + 12360 + 8), 620.5);
    EXPECT_EQ(at<double>(b, kParam + 12360 + 24), 0.0);
    EXPECT_EQ(at<int32_t>(b, kParam + 12424 + 4), 4);
    // The int32 record count at 12474; the open test refuses it when negative or above the number
    // of records in the file.
    EXPECT_EQ(at<int32_t>(b, kParam + 12474), 2);
    // Record 1 begins at 12582 + 552 with its name text.
    EXPECT_EQ(b.mid(kRecords + kRecordSize, 3), "two");
    // Readings start 256 bytes into a record, so 256 + 3 × 8 is Abs[3] = 7. Conc sits at 288 = 256
    // + 4 × 8, so four readings are stored per record.
    EXPECT_EQ(at<double>(b, kRecords + kRecordSize + 256 + 24), 7.0);
    EXPECT_EQ(at<double>(b, kRecords + kRecordSize + 288), 12.5);

    // A fresh document opens the file, so every value checked below comes from disk.
    auto reopened = std::make_unique<FrmQua>(*main);
    reopened->mmuOpenFile(path);
    FrmQua &r = *reopened;
    EXPECT_EQ(r.OpenFileName(), path);
    EXPECT_EQ(r.StdName[0], "low");
    EXPECT_EQ(r.StdNote[20], "last entry");
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(r.StdAbs[k], q.StdAbs[k]) << k;
    EXPECT_EQ(r.StdAbsMeasured, q.StdAbsMeasured);
    EXPECT_EQ(r.StdConc, q.StdConc);
    EXPECT_EQ(r.QUA_Sample_K1, q.QUA_Sample_K1);
    EXPECT_EQ(r.QUA_Sample_R, q.QUA_Sample_R);
    EXPECT_TRUE(r.QUA_Sample_Enabled);
    EXPECT_EQ(r.MethodWaveLength, q.MethodWaveLength);
    EXPECT_EQ(r.Blanks, q.Blanks);
    EXPECT_TRUE(r.blankServesMethod());
    EXPECT_EQ(r.QUA_RecordNo, 2);
    EXPECT_EQ(r.SampleRecords[1].Name, "two");
    EXPECT_EQ(r.SampleRecords[1].Abs, (std::array<double, 6>{0.2, 0.1, 0.3, 7, 0, 0})); // slots 4 and 5 are not stored
    EXPECT_EQ(headers(r.recordGrid()).size(), 7);
    EXPECT_EQ(row(r.recordGrid(), 2)[1], "two");
    // Opening a file leaves the document with nothing to save.
    EXPECT_FALSE(r.DataModified);
}

// Under a Central European locale its letters are stored whole; a character its code page
// lacks is left out and said once, under the field's name.
TEST_F(QuaFile, TextsAreStoredInTheCodePageOfTheLocale)
{
    // For this test only, the locale variables are set to pl_PL, and the code page used for texts
    // in the file follows them.
    const ScopedLocaleVariables locale("pl_PL.UTF-8");
    FrmQua &q = open();
    fill(q);
    q.StdName[0] = QString::fromUtf16(u"\u0141\u00F3d\u017A");
    // A character the locale's code page lacks, placed between two characters it has.
    q.SampleRecords[1].Name = QString::fromUtf16(u"x\u4E2Dy");
    dialogs->shown.clear();
    const QString path = saveAs(q, "pl");
    // Exactly one message comes for the one dropped character, naming its field and its code
    // point.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages()[0].endsWith(QString::fromUtf16(u"1250 and were left out:\r\nName: \u4E2D (U+4E2D)")))
        << dialogs->messages()[0].toStdString();
    const QByteArray b = bytes(path);
    // Each letter is stored as one byte of the code page, followed by a space.
    EXPECT_EQ(b.mid(kParam, 5), "\xA3\xF3" "d\x9F ");
    // The dropped character leaves "xy" followed by a space.
    EXPECT_EQ(b.mid(kRecords + kRecordSize, 3), "xy ");

    auto reopened = std::make_unique<FrmQua>(*main);
    reopened->mmuOpenFile(path);
    // The letters read back equal, so the round trip through the code page loses nothing for them.
    EXPECT_EQ(reopened->StdName[0], q.StdName[0]);
    EXPECT_EQ(reopened->SampleRecords[1].Name, "xy");
}

TEST_F(QuaFile, OpenRefusesFilesThatDoNotFitTheDocument)
{
    FrmQua &q = open();
    fill(q);
    // Every case starts from the same intact saved file.
    const QByteArray good = bytes(saveAs(q, "good.qua"));
    const struct {
        const char *what;
        qint64 offset; // -1: cut the file there instead
        int32_t value;
        bool wide;
    } cases[] = {
        {"wrong file type", 0, 2, true},
        {"21 standards in use", kParam + 12012, 21, false},
        {"three wavelengths", kParam + 12356, 3, true},
        {"fitting method 4", kParam + 12014, 4, true},
        {"negative record count", kParam + 12474, -1, true},
        {"more records than stored", kParam + 12474, 3, true},
        {"short parameter block", -1, 5000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy is taken, so each case changes only its one field.
        QByteArray b = good;
        // Offset -1 cuts the file to value bytes: 5000 is short of the 12582 bytes that end the
        // parameter block.
        if (c.offset < 0)
            b.truncate(c.value);
        else if (c.wide)
            put<int32_t>(b, c.offset, c.value);
        else
            put<int16_t>(b, c.offset, int16_t(c.value));
        const QString path = dir.filePath("bad.qua");
        writeBytes(path, b);
        dialogs->shown.clear();
        FrmQua fresh(*main);
        // The title is set so the error can be found under it.
        fresh.setWindowTitle("bad.qua");
        fresh.mmuOpenFile(path);
        // Every bad file gives this one error and leaves the document as it was made: no records,
        // one wavelength, no blank and no file name.
        EXPECT_EQ(messagesTitled("bad.qua"), QStringList{" Open File Error!"});
        EXPECT_EQ(fresh.QUA_RecordNo, 0);
        EXPECT_EQ(fresh.QUA_WaveLength_No, 1);
        EXPECT_FALSE(fresh.blankServesMethod());
        EXPECT_TRUE(fresh.OpenFileName().isEmpty());
    }
}

TEST_F(QuaFile, SaveNamesAndTheOverwriteQuestion)
{
    FrmQua &q = open();
    fill(q);
    // "A.QUA" gains .qua, so an upper-case extension is not taken as the document's own.
    EXPECT_EQ(saveAs(q, "A.QUA"), dir.filePath("A.QUA.qua"));
    // The first save dialog proposed the window caption plus .qua.
    EXPECT_EQ(QFileInfo(dialogs->shown.first().path).fileName(), "Quantitation 1.qua"); // the caption proposed
    const QByteArray before = bytes(dir.filePath("A.QUA.qua"));
    q.QUA_RecordNo = 1;
    q.DataModified = true;
    dialogs->shown.clear();
    saveAs(q, "A.QUA.qua"); // answered No
    EXPECT_EQ(questions(), QStringList{dir.filePath("A.QUA.qua") + "is exist, are you want to overwrite this file?"});
    // After the refusal the file is unchanged and the document still counts as modified.
    EXPECT_EQ(bytes(dir.filePath("A.QUA.qua")), before);
    EXPECT_TRUE(q.DataModified);
    q.mmuSaveFile(); // its own file, without a question
    // With one record the file is now 12582 + 552 = 13134 bytes.
    EXPECT_EQ(bytes(dir.filePath("A.QUA.qua")).size(), kRecords + kRecordSize);
    EXPECT_FALSE(q.DataModified);
    QFile::remove(dir.filePath("A.QUA.qua"));
    q.DataModified = true;
    // With its file deleted, Save reports an error under the title, creates nothing, and the
    // document stays modified.
    q.mmuSaveFile();
    EXPECT_EQ(messagesTitled("A.QUA.qua"), QStringList{"Save File Error!"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("A.QUA.qua")));
    EXPECT_TRUE(q.DataModified);
}

TEST_F(QuaFile, CloseQuestionYesSavesAndCloses)
{
    FrmQua &q = open();
    fill(q);
    // Yes to the close question saves through the save dialog at the queued path; only then does
    // close return true.
    dialogs->answers = {CommonDialog::Answer::Yes};
    dialogs->paths = {dir.filePath("closing")};
    EXPECT_TRUE(q.close());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("closing.qua")));
}

// An OK in the method dialog that changes what the file holds is a change to save: Close asks,
// and the file saved then holds it (a factor comes back where the settings say otherwise), with
// the curve fitted to its standards. OK without a change, or Cancel, leaves nothing to save.
TEST_F(QuaFile, AMethodChangeIsAChangeToSave)
{
    const struct {
        const char *name;
        std::function<void(QWidget &)> edit;
        bool ok, changed;
        double factor; // as the file reopened tells it
    } cases[] = {
        {"OK without a change", [](QWidget &) {}, true, false, 1},
        {"Cancel after a change", [](QWidget &w) { child<QLineEdit>(w, "TextPara1")->setText("2"); }, false, false, 1},
        {"factor 1", [](QWidget &w) { child<QLineEdit>(w, "TextPara1")->setText("2"); }, true, true, 2},
        {"fitting method", [](QWidget &w) { child<QComboBox>(w, "FormularCombo")->setCurrentIndex(1); }, true, true, 1},
        {"unit", [](QWidget &w) { child<QComboBox>(w, "ConcUnitCombo")->setEditText("ppb"); }, true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings factor is reset to 1 before each open, here and again before reopening, so
        // a factor of 2 read back can only come from the file.
        main->settings().write(QuaSettingKeys::WaveLengthPara1, 1.0);
        FrmQua &q = open();
        q.QUA_Curve_Item = 1;
        q.QUA_WaveLength_No = 1;
        q.QUA_FittingLine = 0;
        q.QUA_SampleNO = q.StdCount = 2;
        for (size_t j = 0; j < 2; ++j) {
            // The standards are (0.1, 1) and (0.3, 3), giving conc = 10 × abs, which
            // ConcFromAbs(0.3) = 3 checks after reopening.
            q.StdAbs[0][j] = 0.1 * double(2 * j + 1); // 0.1 and 0.3 for 1 and 3 mg/ml
            q.StdConc[j] = double(2 * j + 1);
            q.StdAbsMeasured[j] = q.StdConcEntered[j] = true;
        }
        // The curve is fitted before saving, so the saved file holds a fitted curve.
        q.CreateCurve();
        const QString path = saveAs(q, QLatin1String(c.name));
        // The saved document starts unmodified, so DataModified after the dialog shows only what
        // the dialog did.
        ASSERT_FALSE(q.DataModified);
        // Acts on the next modal window, which the first callable accepts whatever it is. It
        // applies the case's edit and then clicks OK or Cancel.
        WhenModal([](QWidget &) { return true; }, [&c](QWidget &w) {
            c.edit(w);
            child<QPushButton>(w, c.ok ? "OKCmd" : "CancelCmd")->click();
        });
        // Opens the method dialog modally; the handler above drives it.
        q.ShowConfigWindow();
        EXPECT_EQ(q.DataModified, c.changed);
        dialogs->shown.clear();
        dialogs->answers = {CommonDialog::Answer::Yes};
        // Yes is queued for any question. With no change no question comes, and close still
        // succeeds.
        EXPECT_TRUE(q.close());
        EXPECT_EQ(questions(), c.changed ? QStringList{"Are you sure to save the Record?"} : QStringList());
        main->settings().write(QuaSettingKeys::WaveLengthPara1, 1.0);
        FrmQua &r = open();
        ASSERT_TRUE(r.mmuOpenFile(path));
        EXPECT_EQ(r.QUA_WavelengthPara1, c.factor);
        EXPECT_TRUE(r.QUA_Sample_Enabled);
        EXPECT_DOUBLE_EQ(r.ConcFromAbs(r.StdAbs[0][1]), 3.0);
    }
}

// At the program's end each changed document is asked in turn, in front while it is asked, and
// its answer is carried out at once: Yes saves, a new document's save dialog opening right after
// its question and named after it. A later Cancel, or a cancelled save dialog, keeps the program,
// and what was saved stays saved.
TEST_F(QuaFile, QuitSavesEachDocumentAtItsAnswer)
{
    using Answer = CommonDialog::Answer;
    RegisterQuantitation(main->windowFactories());
    main->show();
    // Three documents, each marked modified, are shown in the main window in the order A, B, C.
    const QString titles[] = {"qua A", "qua B", "qua C"};
    FrmQua *docs[3] = {};
    for (int i = 0; i < 3; ++i) {
        docs[i] = new FrmQua(*main);
        main->showDocument(docs[i]);
        docs[i]->setWindowTitle(titles[i]);
        fill(*docs[i]);
        docs[i]->DataModified = true;
    }
    // The quit question is asked under the main window's title.
    const QString quit = main->windowTitle() + ": " + ResString(1103);
    const auto asked = [](const char *title) { return QString::fromLatin1(title) + ": " + ResString(1210); };
    const auto saveAs = [](const char *title) { return "save: Save As - " + QString::fromLatin1(title); };
    // The attempts run in order against the same documents, so each starts where the last one
    // stopped. A is saved in the first attempt, so the second attempt asks from B.
    const struct {
        const char *name;
        std::deque<Answer> answers;
        std::deque<QString> paths;
        QStringList shown; // questions by title and text, save dialogs by title
        bool modified[3];  // after the attempt
        bool closes;
    } attempts[] = {
        {"A saved, B's save dialog cancelled", {Answer::Yes, Answer::Yes, Answer::Yes}, {dir.filePath("a")},
         {quit, asked("qua A"), saveAs("qua A"), asked("qua B"), saveAs("qua B")}, {false, true, true}, false},
        {"B saved, then Cancel at C", {Answer::Yes, Answer::Yes, Answer::Cancel}, {dir.filePath("b")},
         {quit, asked("qua B"), saveAs("qua B"), asked("qua C")}, {false, false, true}, false},
        {"C let go", {Answer::Yes, Answer::No}, {}, {quit, asked("qua C")}, {false, false, true}, true},
    };
    // Each save question is asked with its document in front.
    bool askedInFront = true;
    // For questions with the per-document text, records whether the active form had that
    // question's title when it was asked.
    dialogs->onQuestion = [&] {
        const ScriptedCommonDialog::Shown &question = dialogs->shown.last();
        const auto *active = dynamic_cast<QWidget *>(main->ActiveForm());
        if (question.text == ResString(1210))
            askedInFront = askedInFront && active && active->windowTitle() == question.title;
    };
    for (const auto &a : attempts) {
        SCOPED_TRACE(a.name);
        dialogs->shown.clear();
        dialogs->answers = a.answers;
        dialogs->paths = a.paths;
        // main->close returns whether the program closed. The first two attempts are refused by a
        // save dialog with no path left, or by Cancel.
        EXPECT_EQ(main->close(), a.closes);
        QStringList shown;
        for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
            shown << (s.kind == "save" ? "save: " + s.title : s.title + ": " + s.text);
        EXPECT_EQ(shown, a.shown);
        // Each attempt uses up exactly its queued answers and paths, so no question is asked more
        // or fewer times than listed.
        EXPECT_TRUE(dialogs->answers.empty() && dialogs->paths.empty());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(docs[i]->DataModified, a.modified[i]) << i;
        EXPECT_EQ(main->isVisible(), !a.closes);
    }
    EXPECT_TRUE(askedInFront);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a.qua")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b.qua")));
    // Cleared because the handler captures this test's locals.
    dialogs->onQuestion = nullptr;
}

TEST_F(QuaFile, OpenRoadCreatesADocumentForTheFile)
{
    FrmQua &q = open();
    fill(q);
    const QString path = saveAs(q, "road.qua");
    // The fixture's document is dropped, so the active form can only be the one that
    // OpenFileByName made.
    doc.reset();
    main->OpenFileByName(path);
    auto *opened = dynamic_cast<FrmQua *>(main->ActiveForm());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "road.qua");
    EXPECT_EQ(opened->QUA_RecordNo, 2);
}

} // namespace

namespace {

TEST_F(QuaFile, ExportsProposeTheCaptionAndTakeThePicture)
{
    FrmQua &q = open();
    q.setWindowTitle("abc.qua");
    // The paths are handed out in order to the three export dialogs: one with its extension, one
    // with an upper-case TXT, and one with none.
    dialogs->paths = {dir.filePath("abc.qua.bmp"), dir.filePath("P.TXT"), dir.filePath("S")};
    q.mmuFileOutputBMP();
    q.mmuFileOutputTXT();
    q.mmuFileOutputXLS();
    ASSERT_EQ(dialogs->shown.size(), 3);
    // Each dialog proposes the caption plus its extension, even though the caption already ends in
    // .qua.
    EXPECT_EQ(QFileInfo(dialogs->shown[0].path).fileName(), "abc.qua.bmp");
    EXPECT_EQ(QFileInfo(dialogs->shown[1].path).fileName(), "abc.qua.txt");
    EXPECT_EQ(QFileInfo(dialogs->shown[2].path).fileName(), "abc.qua.xlsx");
    // The missing extension is appended.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("S.xlsx")));
    // Both images are converted to one format, so the comparison ignores the bitmap's stored
    // depth.
    EXPECT_EQ(QImage(dir.filePath("abc.qua.bmp")).convertToFormat(QImage::Format_RGB32),
              q.picture().convertToFormat(QImage::Format_RGB32));
    // The upper-case .TXT is not taken as the extension, so .txt is added.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("P.TXT.txt")));
}

} // namespace

namespace {

QByteArray Unzip(const QString &archive, const QString &member)
{
    // unzip -p writes the member to standard output without extracting it; the tool must be on the
    // path.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    // If the tool is missing or times out the output is empty, and the caller's checks fail.
    return unzip.readAllStandardOutput();
}

// A cell's value as the sheet stores it: a shared string's text or the number's text.
QString CellValue(const QString &sheet, const QStringList &strings, const QString &ref)
{
    // The reference is followed by its closing quote, so A1 never matches A10. Group 1 holds the
    // other attributes and group 2 the value, if there is one.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)>(?:<v>([^<]*)</v>)?").arg(ref)).match(sheet);
    if (!m.hasMatch())
        return QStringLiteral("<none>");
    // A cell marked t="s" holds an index into the shared strings.
    if (m.captured(1).contains(QLatin1String("t=\"s\"")))
        return strings.value(m.captured(2).toInt());
    return m.captured(2);
}

QStringList SharedStrings(const QString &xml)
{
    QStringList out;
    // Strings are collected in order of appearance, so a list index equals the shared-string
    // number a cell refers to.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>")).globalMatch(xml);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// One wavelength, three standards on a second-order fit and two samples, read back from the file.
TEST_F(QuaFile, SpreadsheetIsWrittenWithThePicture)
{
    FrmQua &q = open();
    // Curve mode 1 with the second-order fit (2) on three standards.
    q.QUA_Curve_Item = 1;
    q.QUA_FittingLine = 2;
    q.QUA_SampleNO = 3;
    q.StdCount = 3;
    q.StdAbs[0] = {0.1, 0.2, 0.3};
    q.StdConc = {1, 2, 3};
    q.StdAbsMeasured.fill(true);
    q.StdConcEntered.fill(true);
    q.QUA_Sample_Enabled = true;
    q.QUA_Sample_K1 = 10;
    // Two samples with conc = 10 × abs, so 0.25 gives the 2.5 expected in D13.
    for (double a : {0.15, 0.25}) {
        QuaSampleRecord &r = q.recordUnderMeasurement();
        r.Name = QStringLiteral("s");
        r.Abs[0] = a;
        r.Conc = 10 * a;
        ++q.QUA_RecordNo;
    }
    dialogs->paths = {dir.filePath("book")};
    q.mmuFileOutputXLS();
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(main->mainStatus()->panelText(5), "");

    const QString sheet = QString::fromUtf8(Unzip(book, "xl/worksheets/sheet1.xml"));
    const QStringList strings = SharedStrings(QString::fromUtf8(Unzip(book, "xl/sharedStrings.xml")));
    EXPECT_TRUE(Unzip(book, "xl/workbook.xml").contains("<sheet name=\"Quantitation 1\""));
    // The title, mode, filter and section-heading rows are merged across columns A to E.
    for (const char *merge : {"A1:E1", "A2:E2", "A3:E3", "A4:E4", "A5:E5", "A10:E10"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    const struct {
        const char *ref;
        QString value;
    } cells[] = {
        {"A2", "Standard Curve Mode. Sample Number: 3"},
        {"A3", "Filter Mode : Second order Filter"},
        {"A5", "Standard Sample Curve Data"},
        {"C6", "Abs(546.0nm)"},
        {"D6", "Conc.(mg/ml)"},
        {"A9", "3"},
        {"C9", "0.3"},
        {"A10", "Data Record"},
        {"E11", "Note."},
        {"A13", "2"},
        {"B13", "s"},
        {"D13", "2.5"},
        {"A14", "<none>"}, // the block ends at row 13
    };
    // The standards header is on row 6 and the three standards on rows 7–9. "Data Record" is on
    // row 10, the record header on row 11, and the two records on rows 12–13.
    for (const auto &c : cells)
        EXPECT_EQ(CellValue(sheet, strings, QLatin1String(c.ref)), c.value) << c.ref;
    EXPECT_TRUE(CellValue(sheet, strings, "A1").startsWith("Quantitation 1  Time:"));
    // The cursor is left on B15, below the records.
    EXPECT_TRUE(sheet.contains("activeCell=\"B15\""));
    const double widths[] = {5, 22, 14, 14, 22};
    for (int c = 0; c < 5; ++c) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(c + 1)).match(sheet);
        ASSERT_TRUE(m.hasMatch()) << c;
        EXPECT_NEAR(m.captured(1).toDouble(), widths[c], 1.0) << c;
    }
    // The picture is stored as an image member that begins with the PNG signature.
    EXPECT_TRUE(Unzip(book, "xl/media/image1.png").startsWith("\x89PNG"));
}

// The unit the method dialog offers first, "μg/ml" with the Greek mu that the default code page
// (1252) lacks, is written with the micro sign it holds: nothing is said to be left out, the file
// reopens with a unit that reads the same, and the text export and the workbook name that unit.
TEST_F(QuaFile, MicroUnitKeepsItsMicroSignInTheDefaultCodePage)
{
    // The two strings differ only in their first character: the Greek mu and the micro sign.
    const QString greekMu = QString::fromUtf16(u"\u03BCg/ml"), microSign = QString::fromUtf16(u"\u00B5g/ml");
    FrmQua &q = open();
    fill(q);
    q.QUA_ConcUnit = greekMu;
    dialogs->shown.clear();
    const QString path = saveAs(q, "micro");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('\n').toStdString();
    // The unit field at 12100 holds one byte for the sign, then the rest of the text, then a
    // space.
    EXPECT_EQ(bytes(path).mid(kParam + 12100, 6), "\xB5g/ml ");

    auto reopened = std::make_unique<FrmQua>(*main);
    reopened->mmuOpenFile(path);
    // The reopened unit carries the micro sign, not the Greek mu that was set.
    EXPECT_EQ(reopened->QUA_ConcUnit, microSign);
    EXPECT_TRUE(headers(reopened->recordGrid()).contains(microSign));

    dialogs->paths = {dir.filePath("micro.txt"), dir.filePath("micro.xlsx")};
    q.mmuFileOutputTXT();
    q.mmuFileOutputXLS();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('\n').toStdString();
    EXPECT_TRUE(bytes(dir.filePath("micro.txt")).contains("\tConc.(\xB5g/ml)\t"));
    const QString book = dir.filePath("micro.xlsx");
    const QStringList strings = SharedStrings(QString::fromUtf8(Unzip(book, "xl/sharedStrings.xml")));
    EXPECT_EQ(CellValue(QString::fromUtf8(Unzip(book, "xl/worksheets/sheet1.xml")), strings, "F6"), "Conc.(" + microSign + ")");
}

} // namespace

namespace {

class QuaReport : public QuaFile {
protected:
    void SetUp() override
    {
        // A fixed clock, so the report's test-time line is known in advance, as the PDF test
        // checks.
        clock = Clock([] { return QDateTime(QDate(2014, 6, 5), QTime(9, 5)); });
        QuaFile::SetUp();
    }
    QStringList textsOn(const RecordingPageSurface &page, int pageNumber) const
    {
        QStringList out;
        // Keeps only the texts recorded on the given page index, in drawing order.
        for (const auto &t : page.texts)
            if (t.page == pageNumber)
                out << t.text;
        return out;
    }
};

TEST_F(QuaReport, StandardsModeReport)
{
    FrmQua &q = open();
    fill(q);
    q.QUA_WaveLength_No = 1;
    // One wavelength only, with the standard grid rebuilt to match it before printing.
    q.SetupStandardGrid();
    RecordingPageSurface page;
    q.PrintReportOn(page, "Halvex");
    const QStringList texts = textsOn(page, 0);
    EXPECT_EQ(texts.first(), "Quantitation Test Report");
    EXPECT_TRUE(texts.contains("Wavelength"));
    EXPECT_TRUE(texts.contains("546.0nm"));
    // K1 = 1/3 and K0 = 0.1 are printed with three decimals.
    EXPECT_TRUE(texts.contains("Coefficients K1=0.333 K0=0.100"));
    for (const char *t : {"Standard Sample", "Abs(546.0)", "Conc(ppm)", "Test Record List.", "Note", "two", " 12.500"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    // Exactly one picture is drawn: the curve.
    EXPECT_EQ(page.pictures.size(), 1u);
    const RecordingPageSurface::Text *header = page.find("Conc(ppm)");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->bold);
    // The Conc column starts at the left margin, width / 15, plus five tenths of the width,
    // rounded.
    EXPECT_EQ(header->x, std::round(page.width / 15 + 5 * page.width / 10));
}

// A file whose standards no line fits (all 1E+308) but that claims a fitted curve of 1E+308:
// its report prints no coefficients, as its picture shows no equation.
TEST_F(QuaReport, AFileClaimingACurveItsStandardsCannotGivePrintsNoCoefficients)
{
    FrmQua &q = open();
    fill(q);
    // With every standard at 1e308, no line fits them.
    for (size_t j = 0; j < 2; ++j)
        q.StdAbs[2][j] = q.StdConc[j] = 1e308;
    q.QUA_Sample_K0 = q.QUA_Sample_K1 = q.QUA_Sample_R = 1e308;
    auto crafted = std::make_unique<FrmQua>(*main);
    // Saved and reopened, so the values come in through the open path, which still enables the
    // sample.
    crafted->mmuOpenFile(saveAs(q, "crafted"));
    ASSERT_TRUE(crafted->QUA_Sample_Enabled);
    RecordingPageSurface page;
    crafted->PrintReportOn(page, "Halvex");
    const QStringList texts = textsOn(page, 0);
    // The Coefficients label stays while its values are left out.
    EXPECT_TRUE(texts.contains("Coefficients")) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("K1=")));
}

// A window that was never shown has no picture of its own size: the report draws the curve
// afresh at the page's size.
TEST_F(QuaReport, WindowNeverShownPrintsItsCurveAcrossThePage)
{
    RegisterQuantitation(main->windowFactories());
    FrmQua q(*main);
    fill(q);
    RecordingPageSurface page;
    q.PrintReportOn(page, "Halvex");
    ASSERT_EQ(page.pictures.size(), 1u);

    // Rendered into a white image at one tenth of the page's size to keep the pixel scan small.
    QImage image(int(page.width / 10), int(page.height / 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    painter.drawPicture(0, 0, page.pictures[0]);
    painter.end();
    // Finds the leftmost and rightmost pure red pixels, the colour this check takes for the curve.
    int redLeft = image.width(), redRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
    EXPECT_GT(redRight - redLeft, image.width() / 2); // the curve runs across the plot
}

TEST_F(QuaReport, CoefficientModeWithoutRecordsAndALongList)
{
    FrmQua &q = open();
    // Coefficient mode (2) with a linear K1 of 2.5 and no records. The report has no standards
    // section and ends with "No Records."
    q.QUA_Curve_Item = 2;
    q.QUA_FittingLine = 0;
    q.QUA_Curve_K1 = 2.5;
    RecordingPageSurface empty;
    q.PrintReportOn(empty, "Halvex");
    QStringList texts = textsOn(empty, 0);
    EXPECT_TRUE(texts.contains("CoefficientsK1=2.500"));
    EXPECT_FALSE(texts.contains("Standard Sample"));
    EXPECT_EQ(texts.last(), "No Records.");

    // 120 records overflow the first page.
    for (int i = 0; i < 120; ++i) {
        q.recordUnderMeasurement().Name = QStringLiteral("r%1").arg(i + 1);
        ++q.QUA_RecordNo;
    }
    RecordingPageSurface page;
    q.PrintReportOn(page, "Halvex");
    ASSERT_GE(page.page, 1);
    texts = textsOn(page, 1);
    EXPECT_EQ(texts.first(), "No."); // the header again at the top margin
    // The second page's header sits at the top margin, height / 30.
    EXPECT_EQ(page.find("No.", 1)->y, std::round(page.height / 30));
    int lastOnFirst = 0;
    for (const auto &t : page.texts)
        if (t.page == 0 && t.text.startsWith('r'))
            lastOnFirst = std::max(lastOnFirst, t.text.mid(1).toInt());
    const QString next = QString::number(lastOnFirst + 1);
    ASSERT_NE(page.find(next, 1), nullptr);
    // Its row a quarter line under the header's rule, a line and a half below the header.
    EXPECT_EQ(page.find(next, 1)->y, page.find("No.", 1)->y + 120 + 60 + 30);
    // That record is not also printed on page 0.
    EXPECT_EQ(page.find(next, 0), nullptr);
}

// The sample list is made and measured with breaks before its first row is printed; a name
// changed in such a break changes no row.
TEST_F(QuaReport, RecordListTakesBreaksBeforeItsRowsAndListsTheSamplesItStartedWith)
{
    FrmQua &q = open();
    q.QUA_Curve_Item = 2;
    q.QUA_FittingLine = 0;
    q.QUA_Curve_K1 = 2.5;
    constexpr int kSamples = 40;
    for (int i = 0; i < kSamples; ++i) {
        q.recordUnderMeasurement().Name = QStringLiteral("r%1").arg(i + 1);
        ++q.QUA_RecordNo;
    }
    RecordingPageSurface page;
    int breaksBeforeRows = 0;
    // Runs at each break. It counts breaks taken before r1 is printed, and in the first such break
    // it renames the last sample.
    page.setBreak([&] {
        if (page.find("r1") == nullptr)
            ++breaksBeforeRows;
        if (breaksBeforeRows == 1)
            q.SampleRecords[kSamples - 1].Name = QStringLiteral("renamed");
    });
    q.PrintReportOn(page, "Halvex");
    // At least 80 breaks for 40 samples.
    EXPECT_GE(breaksBeforeRows, 2 * kSamples); // each row made, then measured
    EXPECT_NE(page.find("r40"), nullptr);
    // The rename never shows, so the list was taken before the first break.
    EXPECT_EQ(page.find("renamed"), nullptr);
}

} // namespace

namespace {

TEST_F(QuaReport, PrintedToPdf)
{
    FrmQua &q = open();
    fill(q);
    // The shared printer is switched to PDF, and PrintReport takes its file name from the queued
    // path.
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const struct {
        int method;
        int records;
        QStringList texts;
    } cases[] = {
        {1, 2, {"Quantitation Test Report", "Test Time:2014/6/05 09:05", "Coefficients K1=0.333 K0=0.100", "Test Record List.", "two"}},
        {0, 0, {"CoefficientsK1=0.333", "No Records."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        q.QUA_FittingLine = c.method;
        // Fitting method 1 with two records, then method 0 with none, which prints "No Records."
        q.QUA_RecordNo = c.records;
        const QString pdf = dir.filePath(QStringLiteral("report%1.pdf").arg(c.method));
        dialogs->paths = {pdf};
        q.PrintReport();
        EXPECT_TRUE(dialogs->messages().isEmpty());
        QProcess p;
        // pdftotext with "-" writes the extracted text to standard output.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        text.replace(QChar(0xFB03), QLatin1String("ffi")); // the font's ligature
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
