/*
 * Exercises the wavelength-scan window's exports to text, bitmap, clipboard and spreadsheet, and
 * the text and sheet helpers beneath them. The window tests open a five-point scan in an FrmWLS
 * through the fixture and give ScriptedCommonDialog a list of paths and answers that successive
 * dialogs take in order. They then read the written bytes, pull workbook members out with the
 * unzip program, or check the messages and desktop openings that the dialog records. The helper
 * tests call JoinFields, BuildTextFile, PeakRowText, ValidSheetName, Sheet and WriteWorkbook
 * directly, some under chosen locales.
 */
#include "FileSizeLimit.h"
#include "WaitLimits.h"
#include "QtPrinters.h"
#include "TestLocale.h"
#include "WlsWindowFixture.h"
#include "documents/common/CurveView.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "shell/MainStatusBar.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace halvex {
namespace {

// Five points over a dark energy of 100 and a reference of 10100: 100, 50, 10, 50 and 100 %T,
// so that the absorbance has one peak of 1 at 598 nm.
WlsScan FivePointScan()
{
    // MakeTestScan supplies the five records and their wavelengths, 600 down to 596 nm as the rows
    // below show; only the three energies are replaced.
    WlsScan scan = MakeTestScan(5);
    const int32_t samples[] = {10100, 5100, 1100, 5100, 10100};
    for (int i = 0; i < 5; ++i) {
        scan.records[size_t(i)].SampleEnergy = samples[i];
        scan.records[size_t(i)].ReferenceEnergy = 10100;
        scan.records[size_t(i)].DarkEnergy = 100;
    }
    return scan;
}

QStringList Lines(const QByteArray &bytes)
{
    // Latin-1 keeps each byte as one character. Splitting on CR LF leaves an empty last item when
    // the text ends with CR LF.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), ""); // every line ends with CR LF
    return lines;
}

QByteArray Unzip(const QString &archive, const QString &member)
{
    // unzip -p prints one archive member to standard output, which is returned as bytes.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return unzip.readAllStandardOutput();
}

class WlsExportTest : public WlsWindowFixture {
protected:
    std::unique_ptr<FrmWLS> openFivePoints(bool search)
    {
        auto doc = makeDocument();
        // Smoothing is off, so the exported values are the raw 100, 50 and 10 %T.
        doc->SmoothEnable = false;
        doc->mmuOpenFile(writeScan("five.wls", FivePointScan()));
        // The title becomes the first line of a text export and the spreadsheet's title and sheet
        // name.
        doc->setWindowTitle(QStringLiteral("five.wls"));
        // FindPeak fills the peak and valley lists; without it the mark section of an export is
        // empty.
        if (search)
            doc->FindPeak();
        return doc;
    }
};

// The heading line that both tables of a text export start with.
const QString kHeader = QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)\tEnergy\tEnergy(100%T)\tEnergy(0%T)");

TEST_F(WlsExportTest, TextExportLineByLine)
{
    // Point rows are rounded: wavelength and trans to one decimal, abs to three. Some fields are
    // split by a double tab rather than one.
    const QStringList pointRows = {
        "1\t600.0\t\t0.000\t100.0\t\t10100\t10100\t\t100", "2\t599.0\t\t0.301\t50.0\t\t5100\t10100\t\t100",
        "3\t598.0\t\t1.000\t10.0\t\t1100\t10100\t\t100",   "4\t597.0\t\t0.301\t50.0\t\t5100\t10100\t\t100",
        "5\t596.0\t\t0.000\t100.0\t\t10100\t10100\t\t100"};
    const QRegularExpression absRange(QStringLiteral("^Scan Wavelength: 596\\.0 nm - 600\\.0 nm  Test Mode: Abs Mode  Time:.+$"));
    struct Case {
        const char *name;
        bool search;
        QStringList peakPart;
    };
    // The peak row keeps unrounded numbers, 598, 1 and 10, where point rows write 598.0, 1.000 and
    // 10.0. It also puts a double tab before the reference energy. Without a search, the section
    // holds its empty text instead.
    const Case cases[] = {
        {"with peaks", true, {"1\t598\t\t1\t10\t\t1100\t\t10100\t\t100"}},
        {"no peaks", false, {"No Peak/Valley Data."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = openFivePoints(c.search);
        // The search finds one peak at the middle point and no valley.
        ASSERT_EQ(int(doc->PeakIndex().size() + doc->ValleyIndex().size()), c.search ? 1 : 0);
        const QString path = dir.filePath(QStringLiteral("out-%1").arg(c.search));
        // The dialog returns the path without an extension, and the export appends .txt to it.
        dialogs->paths = {path};
        doc->mmuFileOutputTXT();
        // The save dialog opens in the document's folder, on the title with .txt added.
        EXPECT_EQ(dialogs->shown.last().path, dir.filePath("five.wls.txt")); // in the document's folder
        EXPECT_EQ(dialogs->shown.last().text, "Text files(*.txt)|*.txt");
        const QStringList lines = Lines(ReadAll(path + ".txt"));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], "five.wls");
        EXPECT_TRUE(absRange.match(lines[1]).hasMatch()) << lines[1].toStdString();
        // The second line is taken from the output itself, since it ends in the time of the export
        // and was checked by the regex above.
        QStringList expected = {"five.wls", lines[1], "Peak/Valley Data Record", kHeader};
        expected << c.peakPart << "Wavelength Scan Data Record" << kHeader << pointRows;
        EXPECT_EQ(lines, expected);
    }

    // No points, energy mode: no mode part, the empty text after the second header.
    auto empty = makeDocument();
    // Energy mode 3 drops the Test Mode part of the range line. With no points, the range is the
    // settings' 350 to 1100 nm and the first line is the new window's title.
    empty->curve().displayMode = 3;
    dialogs->paths = {dir.filePath("empty.txt")};
    empty->mmuFileOutputTXT();
    EXPECT_EQ(Lines(ReadAll(dir.filePath("empty.txt"))),
              (QStringList{"Wavelength Scan ", "Scan Wavelength: 350.0 nm - 1100.0 nm", "Peak/Valley Data Record", kHeader,
                           "No Peak/Valley Data.", "Wavelength Scan Data Record", kHeader,
                           "Error: No Wavelength Scan Data Record!"}));
    // An empty export is not an error, so no message is shown.
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(WlsExportTest, OverwriteQuestionAndFailedWrites)
{
    auto doc = openFivePoints(false);
    const QString path = dir.filePath("kept.txt");
    WriteAll(path, "old");
    // The name has no extension; the added .txt meets the existing file and raises the question.
    dialogs->paths = {dir.filePath("kept")};
    doc->mmuFileOutputTXT(); // the question is answered No
    // The question names the full path with .txt added.
    EXPECT_EQ(dialogs->shown.last().text, path + "is exist, are you want to overwrite this file?");
    EXPECT_EQ(ReadAll(path), "old");

    // Each export into a missing folder fails with its own message and creates no folder.
    const QString missing = dir.filePath("no-such-folder/out.txt");
    dialogs->paths = {missing};
    doc->mmuFileOutputTXT();
    dialogs->paths = {dir.filePath("no-such-folder/out.bmp")};
    doc->mmuFileOutputBMP();
    EXPECT_EQ(dialogs->messages(), (QStringList{"Save File Error!", "Save File Error!"}));
    dialogs->paths = {dir.filePath("no-such-folder/out.xlsx")};
    doc->mmuFileOutputXLS();
    EXPECT_EQ(dialogs->messages().last(), "Output xls File Error!");
    // Status panel 5 is left empty after the failed spreadsheet export.
    EXPECT_EQ(main->mainStatus()->panelText(5), "");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no-such-folder")));
    // No partial .xlsx stays behind, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".xlsx").size(), 0);

    // Cancel writes nothing and asks nothing more.
    const int shown = int(dialogs->shown.size());
    doc->mmuFileOutputBMP();
    EXPECT_EQ(int(dialogs->shown.size()), shown + 1);
}

TEST_F(WlsExportTest, BitmapAndClipboardHoldThePictureWithoutOverlays)
{
    auto doc = openFivePoints(true);
    // .bmp is appended to whatever name is chosen, so Result.TXT.bmp is written.
    dialogs->paths = {dir.filePath("Result.TXT")};
    doc->mmuFileOutputBMP();
    const QImage saved(dir.filePath("Result.TXT.bmp"));
    const QImage shown = doc->curveView().image();
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), shown.size());
    // Both images are turned into RGB32 before comparing, so a difference in pixel format alone
    // does not count; the saved bitmap must equal the view's picture pixel for pixel.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    doc->CopyPicture();
    // Copying puts an image of the same size on the system clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), shown.size());
}

TEST(SheetExport, SheetNamesAreMadeValid)
{
    // Each invalid sheet character becomes an underscore, a name is cut to 31 characters,
    // enclosing quotes are dropped and an empty name becomes Sheet.
    EXPECT_EQ(ValidSheetName("sample.wls"), "sample.wls");
    EXPECT_EQ(ValidSheetName("a[b]:c*d?e/f\\g"), "a_b__c_d_e_f_g");
    EXPECT_EQ(ValidSheetName(QString(40, 'x')), QString(31, 'x'));
    EXPECT_EQ(ValidSheetName("'quoted'"), "quoted");
    EXPECT_EQ(ValidSheetName(""), "Sheet");
    // A name already taken, compared without case, gets " (2)". If that would pass 31 characters,
    // the name is first cut to 27, and 27 + 4 = 31.
    EXPECT_EQ(ValidSheetName("Data", {"data"}), "Data (2)");
    EXPECT_EQ(ValidSheetName(QString(31, 'y'), {QString(31, 'y')}), QString(27, 'y') + " (2)");
    // The texts the two progress helpers give: 0 of 3 peak rows gives 0%, point 4 of 5 gives 82%.
    EXPECT_EQ(PeakRowProgress(0, 3), "0%");
    EXPECT_EQ(PointRowProgress(4, 5), "82%");
}

// A number too long for its column's decimals takes the general format, which shows it with an
// exponent as the program does; the others keep the column's decimals.
TEST(SheetExport, NumbersBeyondTheFixedFormTakeTheGeneralFormat)
{
    CellFormat decimals;
    decimals.numberFormat = "0.000";
    // 999999999999999 has 15 digits and keeps 0.000. 1e15 has 16 digits and takes the general
    // format, written as an empty format, as does -1e308. 1e-300 keeps the column's decimals.
    const std::pair<double, const char *> cases[] = {
        {1.5, "0.000"}, {999999999999999.0, "0.000"}, {1e15, ""}, {-1e308, ""}, {1e-300, "0.000"}};
    Sheet sheet;
    for (const auto &[value, format] : cases) {
        SCOPED_TRACE(value);
        sheet.setNumber(0, 0, value, decimals);
        const SheetCell &cell = sheet.cells().at({0, 0});
        // The value is stored as given in every case; only the format changes.
        EXPECT_EQ(cell.number, value);
        EXPECT_EQ(cell.format.numberFormat, QLatin1String(format));
    }
}

TEST_F(WlsExportTest, SpreadsheetReadBack)
{
    auto doc = openFivePoints(true);
    // Brackets are invalid in sheet names, so the sheet becomes five_1_.wls while the title text
    // keeps them.
    doc->setWindowTitle("five[1].wls");
    // .xlsx is appended to the chosen name.
    dialogs->paths = {dir.filePath("book")};
    doc->mmuFileOutputXLS();
    EXPECT_EQ(dialogs->shown.last().text, "EXCEL format files(*.xlsx)|*.xlsx");
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book)) << dialogs->messages().join(";").toStdString();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // Status panel 5 is empty once the write is done.
    EXPECT_EQ(main->mainStatus()->panelText(5), "");

    const QString sheet = QString::fromUtf8(Unzip(book, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(Unzip(book, "xl/sharedStrings.xml"));
    const QString styles = QString::fromUtf8(Unzip(book, "xl/styles.xml"));
    EXPECT_TRUE(Unzip(book, "xl/workbook.xml").contains("<sheet name=\"five_1_.wls\""));
    // One peak: its row 5, the point table's title in row 6, headers in 7, points from 8 to 12.
    for (const char *merge : {"A1:G1", "A2:G2", "A3:G3", "A6:G6"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    EXPECT_FALSE(sheet.contains("A5:G5"));
    for (const char *text : {"five[1].wls", "Peak/Valley Data Record", "Wavelength Scan Data Record", "Energy(100%T)"})
        EXPECT_TRUE(strings.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(strings.contains("Scan Wavelength: 596.0 nm - 600.0 nm  Test Mode: Abs Mode  Time:"));
    // The peak's wavelength in B5 is stored unrounded as 598.
    EXPECT_TRUE(QRegularExpression("<c r=\"B5\"[^>]*><v>598</v>").match(sheet).hasMatch());
    // C10 is the third point's absorbance, row 8 + 2. It is read with a tolerance because it is
    // computed.
    const QRegularExpressionMatch abs = QRegularExpression("<c r=\"C10\"[^>]*><v>([^<]+)</v>").match(sheet);
    ASSERT_TRUE(abs.hasMatch());
    EXPECT_NEAR(abs.captured(1).toDouble(), 1.0, 1e-12);
    // F12 holds the fifth point's reference energy.
    EXPECT_TRUE(QRegularExpression("<c r=\"F12\"[^>]*><v>10100</v>").match(sheet).hasMatch());
    // The point number in A12 goes in as a shared string, not as a number.
    EXPECT_TRUE(QRegularExpression("<c r=\"A12\"[^>]*t=\"s\"").match(sheet).hasMatch()); // the number as text
    EXPECT_TRUE(QRegularExpression("<c r=\"G12\" s=\"\\d+\"").match(sheet).hasMatch());
    // There is no row 13: the sheet ends with the fifth point.
    EXPECT_FALSE(sheet.contains("r=\"A13\""));
    // The width of each column in characters; each must be within 1 of these.
    const double widths[] = {5, 17, 8, 13, 15, 15, 15};
    for (int c = 0; c < 7; ++c) {
        const QRegularExpression col(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(c + 1));
        const QRegularExpressionMatch m = col.match(sheet);
        ASSERT_TRUE(m.hasMatch()) << c;
        EXPECT_NEAR(m.captured(1).toDouble(), widths[c], 1.0) << c;
    }
    // The selection rests at H2, just right of the table's seven columns.
    EXPECT_TRUE(sheet.contains("activeCell=\"H2\""));
    EXPECT_TRUE(styles.contains("formatCode=\"0.000\""));
    EXPECT_TRUE(styles.contains("formatCode=\"0.0\""));
    EXPECT_TRUE(styles.contains("<name val=\"Verdana\"/>"));
    EXPECT_TRUE(styles.contains("<left style=\"thin\">"));
    EXPECT_TRUE(styles.contains("horizontal=\"center\""));
    // The curve's picture is embedded as a PNG and placed on the sheet by a drawing.
    EXPECT_TRUE(Unzip(book, "xl/media/image1.png").startsWith("\x89PNG"));
    EXPECT_TRUE(Unzip(book, "xl/drawings/drawing1.xml").contains("<xdr:pic>"));
    // No hidden file whose name begins with a dot remains in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).size(), 0);
}

// The spreadsheet writes its range line as the text export does: under ar_EG, whose decimal
// separator U+066B the code page lacks, both write a point.
TEST_F(WlsExportTest, SpreadsheetRangeLineIsTheTextExports)
{
    // Both the Qt locale and the locale variables are ar_EG for this test only.
    const ScopedLocale locale{QLocale(QStringLiteral("ar_EG"))};
    const ScopedLocaleVariables variables("ar_EG.UTF-8");
    auto doc = openFivePoints(false);
    // Two paths, one taken by each export in order.
    dialogs->paths = {dir.filePath("five.txt"), dir.filePath("five.xlsx")};
    doc->mmuFileOutputTXT();
    doc->mmuFileOutputXLS();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // The range line is the text file's second line.
    const QString range = Lines(ReadAll(dir.filePath("five.txt"))).value(1);
    EXPECT_TRUE(range.startsWith("Scan Wavelength: 596.0 nm - 600.0 nm  Test Mode: Abs Mode  Time:")) << range.toStdString();
    // The spreadsheet holds the same text as one shared string.
    EXPECT_TRUE(QString::fromUtf8(Unzip(dir.filePath("five.xlsx"), "xl/sharedStrings.xml")).contains("<t>" + range + "</t>"));
}

TEST(TextExport, SectionsJoinTheirLinesAndFields)
{
    // Separators are used in order, then a tab once the list runs out: 1, two tabs, 500.0, a
    // semicolon, 0.100, a tab, x. No fields give an empty text.
    EXPECT_EQ(JoinFields({"1", "500.0", "0.100", "x"}, {"\t\t", ";"}), "1\t\t500.0;0.100\tx");
    EXPECT_EQ(JoinFields({}, {"\t"}), "");
    // Each section is its head lines, its rows, and the text written in place of rows when it has
    // none.
    const std::vector<TextSection> sections = {
        {{"caption  Time:2026/3/7 14:05"}, {}, {}},                    // head lines only
        {{"No\tName"}, {}, "No Test Data"},                            // no rows: the empty text
        {{"No\tName"}, {QString::fromUtf8("1\tMüller"), QString::fromUtf8("2\tx€y😀z")}, "unused"},
    };
    // The second section has no rows and writes its empty text. The third has rows, so its unused
    // text is never written. Every line ends with CR LF.
    const TextFile file = BuildTextFile(sections); // in code page 1252 (the tests' C.UTF-8)
    EXPECT_EQ(file.bytes,
              QByteArray("caption  Time:2026/3/7 14:05\r\nNo\tName\r\nNo Test Data\r\nNo\tName\r\n1\tM\xfcller\r\n2\tx\x80yz\r\n"));
    // The emoji has no form in code page 1252. It is dropped from the bytes and recorded once,
    // named by its column heading and record.
    ASSERT_EQ(file.lost.fields().size(), 1);
    EXPECT_EQ(file.lost.fields().front().name, "Name, record 2");
    EXPECT_EQ(file.lost.fields().front().characters, QString::fromUtf8("😀"));
}

// A lost character is said by where it stands, never by the whole text that held it: a row's
// field by the heading of its column, also past double tabs, and its record; a field beyond the
// headings by its column's number; a heading line by its line.
TEST(TextExport, LostCharactersNameTheirColumnAndRecord)
{
    // A character outside code page 1252.
    const QString lost = QString::fromUtf16(u"\u0141");
    TextSection records{{"caption \u0141", "No\tWavelength(nm)\tAbs\tNote."}, {}, {}};
    // The second separator is a double tab, which must still count as a single column step when a
    // field is named.
    records.separators = {"\t", "\t\t", "\t"};
    // Record 2 holds the character inside a long note; record 3 holds it in a fifth field that has
    // no heading.
    records.rows = {JoinFields({"1", "500.0", "0.100", "plain"}, records.separators),
                    JoinFields({"2", "510.0", "", "long note " + lost + QString(60, 'x')}, records.separators),
                    JoinFields({"3", "520.0", "0.300", "a", "b" + lost}, records.separators)};
    const TextFile file = BuildTextFile({records});
    QStringList names;
    for (const LostCharacters::Field &field : file.lost.fields())
        names << field.name;
    EXPECT_EQ(names, QStringList({"line 1", "Note., record 2", "column 5, record 3"}));
}

// A peak row's unrounded values keep their value under any locale: Latin digits, "-", an
// exponent "E", and the locale's decimal separator where the code page holds it, else a point.
TEST(TextExport, PeakRowsWriteNumbersThatTheCodePageKeeps)
{
    const struct {
        const char *locale;
        QByteArray row;
    } cases[] = {
        {"ar_EG", "1\t598.5\t\t-0.0123456\t1.5E-05\t\t10\t\t20\t\t3"}, // U+066B is not in 1252
        {"fa_IR", "1\t598.5\t\t-0.0123456\t1.5E-05\t\t10\t\t20\t\t3"},
        {"sv_SE", "1\t598,5\t\t-0,0123456\t1,5E-05\t\t10\t\t20\t\t3"}, // its minus is U+2212
        {"ru_RU", "1\t598,5\t\t-0,0123456\t1,5E-05\t\t10\t\t20\t\t3"},
    };
    // Each locale is set for one pass only, so one case cannot change the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const ScopedLocale locale{QLocale(QString::fromLatin1(c.locale))};
        const ScopedLocaleVariables variables(c.locale);
        // One peak row for mark 1, formatted with the point formats of ExportFileFormats.
        const QString row = PeakRowText(1, {598.5, -0.0123456, 1.5e-5, 10, 20, 3}, ExportFileFormats({}).point);
        const TextFile file = BuildTextFile({TextSection{{}, {row}, {}}});
        EXPECT_EQ(file.bytes, c.row + "\r\n");
        // Every character of the row has a form in the code page, so nothing is reported lost.
        EXPECT_TRUE(file.lost.isEmpty());
    }
}

TEST_F(WlsExportTest, ReadOnlySpreadsheetIsRefused)
{
    auto doc = openFivePoints(false);
    const QString path = dir.filePath("locked.xlsx");
    WriteAll(path, "old");
    // The file is readable by the owner only, so replacing it fails even after Yes to the
    // overwrite question.
    QFile::setPermissions(path, QFile::ReadOwner);
    dialogs->paths = {path};
    dialogs->answers = {CommonDialog::Answer::Yes};
    doc->mmuFileOutputXLS();
    // Exactly one message, and the old content stays.
    EXPECT_EQ(dialogs->messages(), QStringList{"Save File Error!"});
    EXPECT_EQ(ReadAll(path), "old");
}

// A written workbook is handed to the desktop's viewer once; a cancelled, refused or failed one
// and a text export are not.
TEST_F(WlsExportTest, OnlyAWrittenWorkbookIsHandedToTheDesktop)
{
    auto doc = openFivePoints(false);
    const QString locked = dir.filePath("locked.xlsx");
    WriteAll(locked, "old");
    QFile::setPermissions(locked, QFile::ReadOwner);
    // The four paths come in order: a cancelled dialog, the read-only file, a missing folder and a
    // text export.
    dialogs->paths = {QString(), locked, dir.filePath("no-such-folder/out.xlsx"), dir.filePath("five.txt")};
    // Yes answers the overwrite question that the read-only file raises.
    dialogs->answers = {CommonDialog::Answer::Yes};
    doc->mmuFileOutputXLS();
    doc->mmuFileOutputXLS();
    doc->mmuFileOutputXLS();
    doc->mmuFileOutputTXT();
    EXPECT_EQ(dialogs->openedWithDesktop, QStringList{});

    // A new path succeeds, and the written .xlsx is handed to the desktop exactly once.
    dialogs->paths = {dir.filePath("book")};
    doc->mmuFileOutputXLS();
    EXPECT_EQ(dialogs->openedWithDesktop, QStringList{dir.filePath("book.xlsx")});
}

TEST_F(WlsExportTest, FullDiskKeepsTheOldSpreadsheet)
{
    auto doc = openFivePoints(true);
    const QString path = dir.filePath("book.xlsx");
    WriteAll(path, "the old book");
    dialogs->paths = {path};
    dialogs->answers = {CommonDialog::Answer::Yes};
    {
        // The file-size cap of 2048 bytes holds within this block, so the workbook cannot be
        // written whole.
        FileSizeLimit full(2048);
        ASSERT_TRUE(full.Ok());
        doc->mmuFileOutputXLS();
    }
    EXPECT_EQ(dialogs->messages(), QStringList{"Output xls File Error!"});
    // The old file keeps its content, and no .tmp file is left in the folder.
    EXPECT_EQ(ReadAll(path), "the old book");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

// An event that comes after the last row has gone in, as the workbook's final write begins, is
// handled before the write ends.
TEST(SheetExport, InputComingAtTheFinalWriteIsHandledDuringIt)
{
    QTemporaryDir dir;
    Workbook book;
    book.sheets.resize(1);
    for (int row = 0; row < 2000; ++row)
        book.sheets[0].setNumber(row, 0, row, CellFormat());
    // A progress text at the last row, so the callback hears 100% once all rows are in.
    book.sheets[0].progress.emplace_back(1999, QStringLiteral("100%"));
    QObject receiver;
    bool handled = false, handledAtTheEnd = false;
    // On 100% a queued call is posted, which runs only when events are processed. The empty text,
    // said once the file is written, records whether that call has run by then.
    const auto progress = [&](const QString &text) {
        if (text == QLatin1String("100%"))
            QMetaObject::invokeMethod(&receiver, [&] { handled = true; }, Qt::QueuedConnection);
        else if (text.isEmpty()) // said once the file is written
            handledAtTheEnd = handled;
    };
    ASSERT_TRUE(WriteWorkbook(dir.filePath("book.xlsx"), book, progress));
    // True only if the writer processed pending events during its final write.
    EXPECT_TRUE(handledAtTheEnd);
}

TEST(SheetExport, WorkbookOfSeveralSheetsWithAPictureAtAnAnchor)
{
    QTemporaryDir dir;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A 40 x 20 red PNG, twice as wide as it is tall.
    image.save(&buffer, "PNG");

    CellFormat bold;
    bold.bold = true;
    CellFormat centred;
    centred.numberFormat = "0.000";
    centred.align = CellFormat::Align::Centre;
    Workbook book;
    book.sheets.resize(3);
    book.sheets[0].name = "Results";
    // A merge over columns 0 to 3 of row 0, which is A1:D1.
    book.sheets[0].merge(0, 0, 3, "Title", bold);
    book.sheets[0].setText(1, 0, "Name", bold);
    // -0.0 checks that a negative zero is written as 0.
    book.sheets[0].setNumber(1, 1, -0.0, centred);
    // Column index 1 with a width of 17, which appears as col min 2, that is column B.
    book.sheets[0].columns.push_back({1, 17, centred});
    book.sheets[1].name = "results"; // the same name but for case: made unique
    book.sheets[1].setNumber(2, 2, 1.5, centred);
    book.sheets[1].pictures.push_back({png, 4, 2, 0, 0, 60, 60}); // at C5, in a box taller than its aspect
    // Zero-based row 6 and column 3, which gives the active cell D7.
    book.sheets[1].selectedRow = 6;
    book.sheets[1].selectedColumn = 3;
    // A slash is invalid in a sheet name, so it becomes a_b.
    book.sheets[2].name = "a/b";
    QStringList shown;
    const QString path = dir.filePath("book.xlsx");
    ASSERT_TRUE(WriteWorkbook(path, book, [&](const QString &text) { shown << text; }));
    // No sheet has progress entries, so the callback hears only the final empty text.
    EXPECT_EQ(shown, QStringList{""});

    const QString workbook = QString::fromUtf8(Unzip(path, "xl/workbook.xml"));
    for (const char *name : {"<sheet name=\"Results\"", "<sheet name=\"results (2)\"", "<sheet name=\"a_b\""})
        EXPECT_TRUE(workbook.contains(QLatin1String(name))) << name;
    const QString first = QString::fromUtf8(Unzip(path, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(first.contains("<mergeCell ref=\"A1:D1\"/>"));
    EXPECT_TRUE(QRegularExpression("<c r=\"B2\" s=\"\\d+\"><v>0</v>").match(first).hasMatch()); // never -0
    EXPECT_TRUE(QRegularExpression("<col min=\"2\" max=\"2\" width=\"17").match(first).hasMatch());
    const QString second = QString::fromUtf8(Unzip(path, "xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(second.contains("activeCell=\"D7\""));
    EXPECT_TRUE(QRegularExpression("<c r=\"C3\" s=\"\\d+\"><v>1.5</v>").match(second).hasMatch());
    EXPECT_TRUE(second.contains("<drawing "));
    const QString drawing = QString::fromUtf8(Unzip(path, "xl/drawings/drawing1.xml"));
    // The picture's anchor starts at zero-based column 2 and row 4, with no offset.
    EXPECT_TRUE(QRegularExpression("<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row>")
                    .match(drawing)
                    .hasMatch())
        << drawing.toStdString();
    const QRegularExpressionMatch extent = QRegularExpression("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"").match(drawing);
    ASSERT_TRUE(extent.hasMatch()) << drawing.toStdString();
    EXPECT_NEAR(extent.captured(1).toDouble() / extent.captured(2).toDouble(), 2.0, 0.01); // the picture's 40 x 20
    EXPECT_EQ(Unzip(path, "xl/media/image1.png"), png);
    // Only the sheet with a picture gets a drawing.
    EXPECT_FALSE(Unzip(path, "xl/worksheets/sheet1.xml").contains("<drawing "));
}

} // namespace
} // namespace halvex
