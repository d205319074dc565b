/*
 * Checks how an ArithmeticReport becomes a CR LF text file and a three-sheet workbook, using one
 * small report and one with only a caption. The text tests compare whole output lines. The
 * workbook tests read it back through helpers: single-row merges, cells keyed by zero-based (row,
 * column), pictures, and progress texts. SmallReport covers the edge cases at once: a non-finite
 * middle point, peaks and valleys, and an operand slot with no file.
 */
#include "processing/ArithmeticReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each line ends in CR LF, so splitting leaves one empty last piece; dropping it keeps empty lines
// from the output itself.
QStringList Lines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), ""); // every line ends with CR LF
    return lines;
}

// A result of three points whose middle one has no finite value, one peak and one valley, an
// operand of two points and one without a file.
ArithmeticReport SmallReport()
{
    ArithmeticReport r;
    r.caption = QStringLiteral("Spectrum Subtraction");
    r.infoLine = QStringLiteral("INFO");
    // Transmittances match the absorbances: 100·10^-0.5 ≈ 31.62 for 0.5, and 56.23 for 0.25; the
    // middle point's absorbance is infinite and its %T is not a number.
    r.result = {{601.0, 600.0, 599.0}, {100 * std::pow(10.0, -0.5), kNaN, 100 * std::pow(10.0, -0.25)}, {0.5, kInf, 0.25}};
    // Peak index 2 is 599 nm and valley index 0 is 601 nm, so the record lists the peak first.
    r.peaks = {2};
    r.valleys = {0};
    // 100·10^-0.1 ≈ 79.43 and 100·10^-0.2 ≈ 63.10; operand slot 1 stays empty.
    r.operands[0] = {{601.0, 600.0}, {100 * std::pow(10.0, -0.1), 100 * std::pow(10.0, -0.2)}, {0.1, 0.2}};
    r.operandPaths[0] = QStringLiteral("/data/op a.wls");
    // Formats for wavelength, absorbance and %T: 599 prints "599.00" and 0.25 prints "0.2500".
    r.formats = {QStringLiteral("0.00"), QStringLiteral("0.0000"), QStringLiteral("0.00")};
    return r;
}

TEST(ArithmeticReport, TextFileLineByLine)
{
    const QString head = QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)");
    // The middle point prints as "2\t600.00\t\t": neither non-finite value gets text. The closing
    // section prints wavelengths as "601.0" whatever the format.
    const QStringList expected = {
        "Spectrum Subtraction", "INFO", "Peak/Valley Data Record", head,
        "1\t599.00\t0.2500\t56.23", "2\t601.00\t0.5000\t31.62",
        "Wavelength Scan Data Record", head,
        "1\t601.00\t0.5000\t31.62", "2\t600.00\t\t", "3\t599.00\t0.2500\t56.23",
        "", "", "", "op a.wls", head, "1\t601.00\t0.1000\t79.43", "2\t600.00\t0.2000\t63.10",
        "", "", "", "", head, "Error: No Wavelength Scan Data Record!",
        "Spectrum Subtraction", "/data/op a.wls", "No\tWL.(nm)\tAbs\tTrans(%T)",
        "1\t601.0\t0.5000\t31.62", "2\t600.0\t\t", "3\t599.0\t0.2500\t56.23",
    };
    EXPECT_EQ(Lines(ArithmeticTextFile(SmallReport()).bytes), expected);
}

TEST(ArithmeticReport, TextFileWithoutOperandsOrResult)
{
    // With only a caption set, both the peak table and the scan table fall back to their messages.
    ArithmeticReport r;
    r.caption = QStringLiteral("Spectrum Add");
    const QStringList lines = Lines(ArithmeticTextFile(r).bytes);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[4], "No Peak/Valley Data.");
    EXPECT_EQ(lines[7], "Error: No Wavelength Scan Data Record!");
    // The repeated caption is followed directly by the closing head, and nothing after it.
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"Spectrum Add", "No\tWL.(nm)\tAbs\tTrans(%T)"}));
}

bool HasMerge(const Sheet &s, int row, int firstColumn, int lastColumn, const QString &text)
{
    for (const SheetMerge &m : s.merges)
        if (m.firstRow == row && m.lastRow == row && m.firstColumn == firstColumn && m.lastColumn == lastColumn && m.text == text)
            return true;
    return false;
}

QString TextAt(const Sheet &s, int row, int column)
{
    const auto it = s.cells().find({row, column});
    return it == s.cells().end() ? QStringLiteral("<none>") : it->second.text;
}

QStringList ProgressTexts(const Sheet &s)
{
    QStringList texts;
    for (const auto &p : s.progress)
        texts << p.second;
    return texts;
}

TEST(ArithmeticReport, WorkbookWithPeaksAndAnEmptyOperand)
{
    ArithmeticReport r = SmallReport();
    // Two peaks and a valley make three records, numbered 1 to 3 with the valley last.
    r.peaks = {0, 2};
    r.valleys = {1};
    // Only the PNG signature; the test checks where the picture goes, not its content.
    r.picturePng = QByteArray("\x89PNG", 4);
    const Workbook book = ArithmeticWorkbook(r);
    ASSERT_EQ(book.sheets.size(), 3u);
    const Sheet &result = book.sheets[0];
    EXPECT_EQ(result.name, "Spectrum Subtraction");
    EXPECT_TRUE(HasMerge(result, 0, 0, 3, "Spectrum Subtraction"));
    EXPECT_TRUE(HasMerge(result, 1, 0, 3, "INFO"));
    // Peaks in rows 5 and 6, the valley in row 7 numbered 3, the title in row 8 over A:D,
    // heads in 9 and points from 10 (1-based rows).
    EXPECT_EQ(TextAt(result, 4, 0), "1");
    EXPECT_EQ(TextAt(result, 6, 0), "3");
    // The valley is index 1, 600 nm; its infinite absorbance leaves the cell blank.
    EXPECT_EQ(result.cells().at({6, 1}).number, 600.0);
    EXPECT_EQ(result.cells().at({6, 2}).kind, SheetCell::Kind::Blank); // not finite: no number
    EXPECT_TRUE(HasMerge(result, 7, 0, 3, "Wavelength Scan Data Record"));
    EXPECT_EQ(TextAt(result, 8, 1), "Wavelength(nm)");
    EXPECT_EQ(TextAt(result, 11, 0), "3");
    // The last row is 11, the third point of rows 9 to 11, so nothing follows the scan table.
    EXPECT_EQ(result.cells().rbegin()->first.first, 11);
    // Head cells use the text format "@"; data cells use the report's formats.
    EXPECT_EQ(result.cells().at({3, 2}).format.numberFormat, "@");
    EXPECT_EQ(result.cells().at({9, 2}).format.numberFormat, "0.0000");
    EXPECT_EQ(result.cells().at({9, 2}).format.align, CellFormat::Align::Centre);
    ASSERT_EQ(result.pictures.size(), 1u);
    EXPECT_EQ(result.pictures[0].row, 1);
    EXPECT_EQ(result.pictures[0].column, 5);
    // Rows so far over all 5 rows of the workbook's three tables.
    EXPECT_EQ(ProgressTexts(result), QStringList({"0%", "3%", "7%", "10%", "0%", "20%", "40%", "100%"}));

    const Sheet &operand = book.sheets[1];
    EXPECT_EQ(operand.name, "op a.wls");
    EXPECT_TRUE(HasMerge(operand, 0, 0, 3, "op a.wls"));
    EXPECT_EQ(TextAt(operand, 1, 3), "Trans(%T)");
    EXPECT_EQ(operand.cells().at({3, 1}).number, 600.0);
    // The operand sheet continues the count from 3 of 5 rows: 60%, 80%, 100%.
    EXPECT_EQ(ProgressTexts(operand), QStringList({"60%", "80%", "100%"}));

    // The operand without a file: heads, then the empty text merged outside the bordered block.
    const Sheet &empty = book.sheets[2];
    EXPECT_EQ(empty.name, "");
    ASSERT_TRUE(HasMerge(empty, 2, 0, 3, "Error: No Wavelength Scan Data Record!"));
    EXPECT_FALSE(empty.merges.back().format.border);
    EXPECT_TRUE(empty.cells().at({1, 0}).format.border);
    // A slot without data adds no progress.
    EXPECT_TRUE(empty.progress.empty());
}

TEST(ArithmeticReport, WorkbookWithoutPeaksOrResult)
{
    ArithmeticReport r;
    r.caption = QStringLiteral("Spectrum Add");
    const Sheet result = ArithmeticWorkbook(r).sheets[0];
    // Without a result, the messages and titles span seven columns instead of four.
    EXPECT_TRUE(HasMerge(result, 4, 0, 6, "No Peak/Valley Data."));
    EXPECT_TRUE(HasMerge(result, 5, 0, 6, "Wavelength Scan Data Record"));
    EXPECT_EQ(TextAt(result, 6, 0), "No.");
    EXPECT_EQ(TextAt(result, 7, 0), "Error: No Wavelength Scan Data Record!");
    // The error row's other cells are blank but keep the border.
    EXPECT_EQ(result.cells().at({7, 3}).kind, SheetCell::Kind::Blank); // inside the bordered block
    EXPECT_TRUE(result.cells().at({7, 3}).format.border);
    EXPECT_EQ(ProgressTexts(result), QStringList({"10%"}));
    EXPECT_TRUE(result.pictures.empty());
}

} // namespace
} // namespace halvex
