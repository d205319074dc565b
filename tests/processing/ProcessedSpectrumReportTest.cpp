/*
 * Checks how a processed spectrum is exported as CRLF text and as a two-sheet workbook, and tests
 * the wavelength tick ladder and peak search that the processed view uses. The fixture fills a
 * ProcessedSpectrumReport with a three-point result and a two-point source. Each test then changes
 * the peak lists, counts or values before calling the exporters. The section lines expected here
 * are the result's peak/valley table, its scan table, and then the source's table under its title.
 */
#include "documents/common/AxisTicks.h"
#include "documents/common/PeakSearch.h"
#include "processing/ProcessedSpectrumReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

// Builds arrays whose transmittance is derived from absorbance, so expected %T values follow from
// the abs values given.
SpectrumArrays Points(std::vector<double> wl, std::vector<double> abs)
{
    SpectrumArrays s;
    s.wavelength = std::move(wl);
    s.abs = std::move(abs);
    // %T = 100·10^-abs; for example abs 0.5 gives 31.62, written as "31.6" at the default
    // precision.
    for (double a : s.abs)
        s.trans.push_back(100.0 * std::pow(10.0, -a));
    return s;
}

// Splits the export into lines and fails the test unless the text ends with CRLF.
QStringList Lines(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // The trailing CRLF leaves an empty last element after the split, which is dropped here.
    lines.removeLast();
    return lines;
}

class ProcessedSpectrumReportTest : public ::testing::Test {
protected:
    // Wavelengths descend, so the scan table lists 500 nm first.
    SpectrumArrays result = Points({500, 499, 498}, {0.1, 0.5, 0.25});
    SpectrumArrays source = Points({500, 499}, {0.2, 0.4});
    ProcessedSpectrumReport report;

    void SetUp() override
    {
        report.caption = QStringLiteral("Spectrum Smooth-a.wls");
        report.rangeLine = QStringLiteral("Scan Wavelength: 498.0 nm - 500.0 nm");
        report.result = &result;
        // The exporters read only as many points as these counts give, not the array sizes.
        report.resultCount = 3;
        report.source = &source;
        report.sourceCount = 2;
        report.sourceTitle = QStringLiteral("a.wls");
    }
};

TEST_F(ProcessedSpectrumReportTest, TextExportLineByLine)
{
    // Peaks are listed before valleys, each in the order given, and numbered on from 1; so index 1
    // (499 nm) is No. 1 and valleys 2 and 0 are Nos. 2 and 3.
    report.peaks = {1};
    report.valleys = {2, 0};
    const QStringList expected = {
        "Spectrum Smooth-a.wls",
        "Scan Wavelength: 498.0 nm - 500.0 nm",
        "Peak/Valley Data Record",
        "No.\tWavelength(nm)\tAbs\tTrans(%T)",
        "1\t499.0\t0.500\t31.6",
        "2\t498.0\t0.250\t56.2",
        "3\t500.0\t0.100\t79.4",
        "Wavelength Scan Data Record",
        "No.\tWavelength(nm)\tAbs\tTrans(%T)",
        "1\t500.0\t0.100\t79.4",
        "2\t499.0\t0.500\t31.6",
        "3\t498.0\t0.250\t56.2",
        "",
        "",
        "",
        "a.wls",
        "No.\tWavelength(nm)\tAbs\tTrans(%T)",
        "1\t500.0\t0.200\t63.1",
        "2\t499.0\t0.400\t39.8",
    };
    EXPECT_EQ(Lines(ProcessedSpectrumText(report).bytes), expected);

    // The formats set the wavelength, abs and %T precision: "0.0000" turns 0.500 into 0.5000 and
    // "0.00" turns 31.6 into 31.62.
    report.formats = {QStringLiteral("0.0"), QStringLiteral("0.0000"), QStringLiteral("0.00")};
    EXPECT_EQ(Lines(ProcessedSpectrumText(report).bytes).at(4), "1\t499.0\t0.5000\t31.62"); // high precision
}

TEST_F(ProcessedSpectrumReportTest, TextExportOfEmptySections)
{
    // With no points and no title, each table gets a message line in place of its rows, and the
    // source title becomes an empty line.
    report.resultCount = 0;
    report.sourceCount = 0;
    report.sourceTitle.clear();
    const QStringList lines = Lines(ProcessedSpectrumText(report).bytes);
    const QStringList expected = {"Spectrum Smooth-a.wls", "Scan Wavelength: 498.0 nm - 500.0 nm", "Peak/Valley Data Record",
                                  "No.\tWavelength(nm)\tAbs\tTrans(%T)", "No Peak/Valley Data.",
                                  "Wavelength Scan Data Record", "No.\tWavelength(nm)\tAbs\tTrans(%T)",
                                  "Error: No Wavelength Scan Data Record!", "", "", "", "",
                                  "No.\tWavelength(nm)\tAbs\tTrans(%T)", "Error: No Wavelength Scan Data Record!"};
    EXPECT_EQ(lines, expected);
}

// Returns the first merge that starts on the row, or null when there is none.
const SheetMerge *MergeAt(const Sheet &sheet, int row)
{
    for (const SheetMerge &m : sheet.merges)
        if (m.firstRow == row)
            return &m;
    return nullptr;
}

QString TextAt(const Sheet &sheet, int row, int column)
{
    const auto it = sheet.cells().find({row, column});
    return it == sheet.cells().end() ? QStringLiteral("<none>") : it->second.text;
}

// Rows and columns count from 0 here: row 4 is the sheet's row 5.
TEST_F(ProcessedSpectrumReportTest, WorkbookWithoutPeaksSpansSevenColumns)
{
    // Any non-empty picture bytes place one picture on the first sheet.
    const Workbook book = ProcessedSpectrumWorkbook(report, QByteArray("png"));
    ASSERT_EQ(book.sheets.size(), 2u);
    const Sheet &first = book.sheets[0];
    EXPECT_EQ(first.name, "Spectrum Smooth-a.wls");
    // Without peaks the merge runs to column 6, seven columns wide, beside the picture's area.
    ASSERT_TRUE(MergeAt(first, 4));
    EXPECT_EQ(MergeAt(first, 4)->text, "No Peak/Valley Data.");
    EXPECT_EQ(MergeAt(first, 4)->lastColumn, 6);
    ASSERT_TRUE(MergeAt(first, 5));
    EXPECT_EQ(MergeAt(first, 5)->text, "Wavelength Scan Data Record");
    EXPECT_EQ(MergeAt(first, 5)->lastColumn, 6);
    EXPECT_TRUE(MergeAt(first, 5)->format.bold);
    EXPECT_EQ(TextAt(first, 6, 1), "Wavelength(nm)");
    // Row 7 is the first scan data row, so row 9 is the third and row 10 has no cells.
    EXPECT_EQ(TextAt(first, 7, 0), "1");
    EXPECT_EQ(first.cells().at({9, 3}).kind, SheetCell::Kind::Number);
    EXPECT_EQ(first.cells().count({10, 0}), 0u);
    ASSERT_EQ(first.pictures.size(), 1u);
    EXPECT_EQ(first.pictures[0].row, 1); // F2
    EXPECT_EQ(first.pictures[0].column, 5);
    // Progress entries pair a step with a percentage text, from "10%" up to "100%".
    EXPECT_EQ(first.progress.front().second, "10%");
    EXPECT_EQ(first.progress.back().second, "100%");

    const Sheet &second = book.sheets[1];
    EXPECT_EQ(second.name, "a.wls");
    EXPECT_EQ(MergeAt(second, 0)->text, "a.wls");
    EXPECT_EQ(TextAt(second, 1, 3), "Trans(%T)");
    EXPECT_DOUBLE_EQ(second.cells().at({3, 2}).number, 0.4);
    EXPECT_EQ(second.progress.front().second, "60%"); // after the result's three rows of five
}

TEST_F(ProcessedSpectrumReportTest, WorkbookWithPeaksAndEmptySpectra)
{
    // Two peaks and one valley fill rows 4 to 6, even though the result's point count is zero.
    report.peaks = {1, 2};
    report.valleys = {0};
    report.resultCount = 0;
    report.sourceCount = 0;
    // Empty picture bytes leave the sheet without a picture, and the merges then span only the
    // four table columns.
    const Workbook book = ProcessedSpectrumWorkbook(report, {});
    const Sheet &first = book.sheets[0];
    EXPECT_EQ(TextAt(first, 4, 0), "1");
    EXPECT_EQ(TextAt(first, 6, 0), "3"); // the valley numbered after the peaks
    EXPECT_DOUBLE_EQ(first.cells().at({6, 1}).number, 500.0);
    ASSERT_TRUE(MergeAt(first, 7));
    EXPECT_EQ(MergeAt(first, 7)->lastColumn, 3);
    EXPECT_EQ(TextAt(first, 8, 0), "No.");
    EXPECT_EQ(TextAt(first, 9, 0), "Error: No Wavelength Scan Data Record!");
    EXPECT_TRUE(first.cells().at({9, 3}).format.border); // inside the borders, not merged
    EXPECT_EQ(MergeAt(first, 9), nullptr);
    EXPECT_TRUE(first.pictures.empty());

    const Sheet &second = book.sheets[1];
    ASSERT_TRUE(MergeAt(second, 2));
    EXPECT_EQ(MergeAt(second, 2)->text, "Error: No Wavelength Scan Data Record!");
    EXPECT_FALSE(MergeAt(second, 2)->format.border); // outside the borders
}

TEST_F(ProcessedSpectrumReportTest, ValueThatIsNotFiniteIsWrittenAsText)
{
    // A NaN abs in the second point lands on row 8, the second data row.
    result.abs[1] = std::numeric_limits<double>::quiet_NaN();
    const Sheet sheet = ProcessedSpectrumWorkbook(report, {}).sheets[0];
    EXPECT_EQ(sheet.cells().at({8, 2}).kind, SheetCell::Kind::Text);
    EXPECT_EQ(sheet.cells().at({8, 1}).kind, SheetCell::Kind::Number);
}

// The frame's wavelength ticks: the first row whose range is exceeded, so a range exactly on
// a threshold takes the finer step.
TEST(ProcessedWavelengthLadder, Steps)
{
    // Each pair is a range and the step that the ladder is expected to pick for it.
    const std::pair<double, double> cases[] = {{910, 100}, {600, 50}, {200.5, 50}, {200, 10}, {50, 5},
                                               {21, 5},    {20, 2},   {10.5, 2},   {10, 1},   {0, 1}};
    for (const auto &[range, step] : cases) {
        SCOPED_TRACE(range);
        EXPECT_DOUBLE_EQ(LadderStep(ProcessedWavelengthLadder(), range), step);
    }
    // Ticks are counted in tenths of a nanometre, so 200 nm is 2000; with a step of 100 nm, 190 to
    // 1100 gives the nine ticks 200 to 1000.
    const TickSet ticks = EnumerateTicks(ProcessedWavelengthLadder(), 190, 1100, true);
    ASSERT_EQ(ticks.ticks.size(), 9u); // 200 to 1000 nm
    EXPECT_EQ(ticks.ticks.front(), 2000);
    EXPECT_EQ(ticks.ticks.back(), 10000);
    // A range whose start is above its end yields no ticks.
    EXPECT_TRUE(EnumerateTicks(ProcessedWavelengthLadder(), 500, 400, true).ticks.empty());
}

// The processed spectra's search lets the left flank walk onto the first point.
TEST(ProcessedSpectrumPeaks, SearchCases)
{
    struct Case {
        const char *name;
        std::vector<double> a;
        double height;
        std::vector<int> peaks, valleys;
    };
    // Each case gives absorbances, the minimum height and the indices expected as peaks and as
    // valleys.
    const Case cases[] = {
        {"drop of exactly the height is refused", {0.0, 0.01, 0.0}, 0.01, {}, {}},
        {"drops above the height", {0.0, 0.0201, 0.0}, 0.02, {1}, {}},
        {"left walk reaches point 0", {0.0, 0.5, 0.52, 0.6, 0.45, 0.3}, 0.1, {3}, {}},
        {"small rise on a flank is walked over", {0.0, 0.2, 0.195, 0.2, 0.5, 0.3, 0.0}, 0.45, {4}, {}},
        {"rise above the tolerance ends the walk", {0.0, 0.3, 0.1, 0.2, 0.5, 0.3, 0.0}, 0.45, {}, {}},
        {"flat top: one peak at its first middle point", {0.0, 0.5, 0.5, 0.0}, 0.01, {1}, {}},
        {"valley", {0.5, 0.1, 0.6}, 0.2, {}, {1}},
        {"two points", {0.0, 1.0}, 0.01, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PeakSearchParams params;
        params.minHeight = c.height;
        // A walk limit of 0 is the setting under which the left flank may reach index 0.
        params.leftWalkLimit = 0;
        const PeakSearchResult r = FindPeaks(c.a.data(), int(c.a.size()), params);
        EXPECT_EQ(r.peaks, c.peaks);
        EXPECT_EQ(r.valleys, c.valleys);
    }
}

} // namespace
} // namespace halvex
