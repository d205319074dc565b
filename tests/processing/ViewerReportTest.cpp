/*
 * Checks ViewerTextFile and ViewerSheet. Both render a ViewerReport (caption, info line, points,
 * and peak and valley indices into the points): the first as CR LF text, the second as a Sheet
 * model of cells and merges. The tests cover line layout with and without peaks or points, and the
 * number formats. They also cover sheet rows and merges, fonts and borders, progress steps, and
 * values that are not finite.
 */
#include "processing/ViewerReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace halvex {
namespace {

// Points i = 0 .. n-1 at 500 - i nm with absorbance 0.1 i + 0.1234 and %T 10 i + 5.55.
ViewerReport Report(int n, std::vector<int> peaks = {}, std::vector<int> valleys = {})
{
    ViewerReport r;
    r.caption = QStringLiteral("a.wls");
    r.infoLine = QStringLiteral("Scan Wavelength: 400.0 nm - 500.0 nm");
    for (int i = 0; i < n; ++i) {
        r.points.wavelength.push_back(500 - i);
        r.points.abs.push_back(0.1 * i + 0.1234);
        r.points.trans.push_back(10 * i + 5.55);
    }
    r.peaks = std::move(peaks);
    r.valleys = std::move(valleys);
    return r;
}

// Splitting on CR LF leaves an empty last piece only when the text ends with CR LF. That piece is
// removed before returning.
QStringList Lines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), ""); // every line ends with CR LF
    return lines;
}

// The same four-column header is used for both the peak/valley table and the scan table.
const QString kHead = QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)");

TEST(ViewerReport, TextFileWithAndWithoutPeaks)
{
    // The three formats apply to wavelength, absorbance and transmittance in that order. For
    // example, 0.2234 prints with four decimals and 15.55 with two.
    const ExportFormats formats{QStringLiteral("0.0"), QStringLiteral("0.0000"), QStringLiteral("0.00")};
    // The peak at index 1 (499 nm) is listed before the valley at index 2 (498 nm), numbered 1 and
    // 2.
    const QStringList withPeaks = Lines(ViewerTextFile(Report(3, {1}, {2}), formats).bytes);
    const QStringList expected = {
        "a.wls", "Scan Wavelength: 400.0 nm - 500.0 nm", "Peak/Valley Data Record", kHead,
        "1\t499.0\t0.2234\t15.55", "2\t498.0\t0.3234\t25.55", // peak, then valley, numbered on
        "Wavelength Scan Data Record", kHead,
        "1\t500.0\t0.1234\t5.55", "2\t499.0\t0.2234\t15.55", "3\t498.0\t0.3234\t25.55",
    };
    EXPECT_EQ(withPeaks, expected);

    const QStringList noPeaks = Lines(ViewerTextFile(Report(1), ExportFormats{}).bytes);
    // mid(4) skips the caption, the info line, the peak/valley title and its header. The header is
    // written even when no peaks are listed. The default formats print 0.1234 as 0.123 and 5.55 as
    // 5.6.
    EXPECT_EQ(noPeaks.mid(4), (QStringList{"No Peak/Valley Data.", "Wavelength Scan Data Record", kHead,
                                           "1\t500.0\t0.123\t5.6"}));

    const QStringList empty = Lines(ViewerTextFile(Report(0), ExportFormats{}).bytes);
    EXPECT_EQ(empty.mid(4), (QStringList{"No Peak/Valley Data.", "Wavelength Scan Data Record", kHead,
                                         "Error: No Wavelength Scan Data Record!"}));
}

// What the tests need from one merged range: its last column, its text and whether it is bold,
// keyed by row.
struct MergeAt {
    int lastColumn;
    QString text;
    bool bold;
};

// Every merge must span a single row from column 0, so its row alone identifies it in the map.
std::map<int, MergeAt> Merges(const Sheet &sheet)
{
    std::map<int, MergeAt> m;
    for (const SheetMerge &merge : sheet.merges) {
        EXPECT_EQ(merge.firstColumn, 0);
        EXPECT_EQ(merge.firstRow, merge.lastRow);
        m[merge.firstRow] = {merge.lastColumn, merge.text, merge.format.bold};
    }
    return m;
}

QString TextAt(const Sheet &sheet, int row, int column)
{
    const auto it = sheet.cells().find({row, column});
    return it == sheet.cells().end() ? QStringLiteral("<none>") : it->second.text;
}

// Rows 0 to 3 hold the caption, info line, peak/valley title and header. The listed rows start at
// row 4, or the "No Peak/Valley Data." merge takes row 4, so the title row is 4 plus the number
// listed, and at least 5. For two peaks and one valley that is row 7, with the header at 8 and the
// four points at 9 to 12.
TEST(ViewerReport, SheetLayoutByPeakAndPointCounts)
{
    // Rows count from 0 here: row r is spreadsheet row r + 1.
    struct Case {
        const char *name;
        int n;
        std::vector<int> peaks, valleys;
        int titleRow;       // "Wavelength Scan Data Record"
        int titleLastColumn;
    };
    const Case cases[] = {
        {"two peaks, one valley", 4, {1, 2}, {3}, 7, 3},
        {"no peaks", 4, {}, {}, 5, 6},
        {"no peaks, no points", 0, {}, {}, 5, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet sheet = ViewerSheet(Report(c.n, c.peaks, c.valleys), QStringLiteral("0.000"), QStringLiteral("0.0"));
        EXPECT_EQ(sheet.name, "a.wls");
        ASSERT_EQ(sheet.columns.size(), 4u);
        EXPECT_EQ(sheet.columns[2].format.numberFormat, "0.000");
        EXPECT_EQ(sheet.columns[1].width, 17);
        auto merges = Merges(sheet);
        EXPECT_EQ(merges[0].text, "a.wls");
        EXPECT_TRUE(merges[0].bold);
        EXPECT_EQ(merges[1].lastColumn, 3);
        EXPECT_EQ(merges[2].text, "Peak/Valley Data Record");
        EXPECT_EQ(TextAt(sheet, 3, 3), "Trans(%T)");
        // The scan title's merge reaches column 3 when peaks are listed and column 6 when none
        // are.
        EXPECT_EQ(merges[c.titleRow].text, "Wavelength Scan Data Record");
        EXPECT_EQ(merges[c.titleRow].lastColumn, c.titleLastColumn);
        EXPECT_EQ(TextAt(sheet, c.titleRow + 1, 1), "Wavelength(nm)");
        const int listed = int(c.peaks.size() + c.valleys.size());
        if (listed == 0) {
            EXPECT_EQ(merges[4].text, "No Peak/Valley Data.");
            EXPECT_EQ(merges[4].lastColumn, 6);
        }
        for (int k = 0; k < listed; ++k)
            EXPECT_EQ(TextAt(sheet, 4 + k, 0), QString::number(k + 1));
        // With no points, the error text is a merge and not a cell, so the last cell is the header
        // row, at titleRow + 1 + 0.
        if (c.n == 0) {
            EXPECT_EQ(merges[c.titleRow + 2].text, "Error: No Wavelength Scan Data Record!");
            EXPECT_EQ(merges[c.titleRow + 2].lastColumn, 3);
        }
        for (int i = 0; i < c.n; ++i) {
            const SheetCell &w = sheet.cells().at({c.titleRow + 2 + i, 1});
            EXPECT_EQ(w.kind, SheetCell::Kind::Number);
            EXPECT_EQ(w.number, 500 - i);
            EXPECT_EQ(w.format.align, CellFormat::Align::Centre);
        }
        // Every cell of the block is in Verdana 10 with borders, in columns A to D.
        EXPECT_EQ(sheet.cells().rbegin()->first.first, c.titleRow + 1 + c.n);
        for (const auto &cell : sheet.cells()) {
            EXPECT_LE(cell.first.second, 3);
            EXPECT_TRUE(cell.second.format.border);
            EXPECT_EQ(cell.second.format.fontName, "Verdana");
        }
    }
}

// From the expected list: the three listed rows step progress from 0 to 10 % (3, 7, 10), then it
// jumps to 50 % and the ten points rise in 5 % steps to 100 %.
TEST(ViewerReport, SheetProgressAndValuesThatAreNotFinite)
{
    ViewerReport r = Report(10, {1, 2}, {3});
    r.points.abs[5] = std::numeric_limits<double>::infinity();
    r.points.trans[5] = std::numeric_limits<double>::quiet_NaN();
    const Sheet sheet = ViewerSheet(r, QStringLiteral("0.000"), QStringLiteral("0.0"));
    QStringList texts;
    for (const auto &p : sheet.progress)
        texts << p.second;
    EXPECT_EQ(texts, (QStringList{"0%", "3%", "7%", "10%", "50%", "55%", "60%", "65%", "70%", "75%", "80%", "85%",
                                  "90%", "95%", "100%"}));
    // Point 6 (row 9 + 5): written as texts, never as numbers a spreadsheet cannot hold.
    const SheetCell &abs = sheet.cells().at({14, 2});
    // Column 2 holds the absorbance and column 3 the transmittance of that point.
    EXPECT_EQ(abs.kind, SheetCell::Kind::Text);
    EXPECT_EQ(abs.text, "Inf");
    EXPECT_EQ(sheet.cells().at({14, 3}).text, "NaN");
}

} // namespace
} // namespace halvex
