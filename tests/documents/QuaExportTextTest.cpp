/*
 * Tests the quantitation exports built from a QuaDocumentState: the text file from QuaTextSections
 * and BuildTextFile, its head lines from QuaExportHeadLines, and the sheet model from QuaSheet.
 * The tests read fixed line and cell positions. Position 3 holds the equation or the curve error,
 * a standards table follows only when the standards in use give a curve, and the data records come
 * last. OneWavelength() and ThreeStandardsTwoSamples() build the documents that each test then
 * varies.
 */
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaExportText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace halvex {
namespace {

// One fixed time is given to every export, so no expectation depends on the clock.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

QStringList Lines(const QuaDocumentState &doc)
{
    const QByteArray bytes = BuildTextFile(QuaTextSections(doc, QStringLiteral("abc.qua"), kNow, {})).bytes;
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Decoded as Latin-1 to match the file's bytes. The last piece after the final CRLF is empty
    // and is dropped, so the size counts only real lines.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

QuaDocumentState OneWavelength()
{
    QuaDocumentState d;
    d.QUA_ConcUnit = QStringLiteral("mg/ml");
    // Only wavelength 1 is used unless a test sets QUA_WaveLength_No to 2. QUA_SampleNO shows up
    // in the standards-mode heading.
    d.MethodWaveLength = {546, 620, 546};
    d.QUA_SampleNO = 3;
    return d;
}

TEST(QuaTextExport, CoefficientModeWithTwoSamples)
{
    QuaDocumentState d = OneWavelength();
    d.QUA_Curve_Item = 2;
    d.QUA_FittingLine = 1;
    d.QUA_Curve_K1 = 25;
    d.QUA_Curve_K0 = -0.5;
    for (double a : {0.5, 0.2}) {
        QuaSampleRecord &r = d.recordUnderMeasurement();
        r.Abs[0] = a;
        r.Conc = d.ConcFromAbs(a);
        r.Name = QStringLiteral("s");
        ++d.QUA_RecordNo;
    }
    const QStringList lines = Lines(d);
    // Eight lines: the title, the mode, the filter, the equation, "Data Record", the column
    // heading and the two records.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("abc.qua  Time:")));
    EXPECT_EQ(lines.mid(1, 3), QStringList({"Coefficient Mode", "Filter Mode : First order filter", "Conc.=25.000xAbs+-0.500"}));
    EXPECT_EQ(lines[4], "Data Record");
    EXPECT_EQ(lines[5], "No.\tName\tAbs(546.0nm)\tConc.(mg/ml)\tNote.");
    // The two concentrations are expected with different widths, so these lines pin down the
    // number formatting exactly.
    EXPECT_EQ(lines[6], "1\ts\t0.500\t 12.000\t");
    EXPECT_EQ(lines[7], "2\ts\t0.200\t4.5000\t");
}

// Entered coefficients: the one after a power carries its own sign ("xAbs^210.000xAbs" read as
// a power of 210); the constant keeps its "+" whatever its sign.
TEST(QuaTextExport, CoefficientEquationSignsAfterAPower)
{
    const struct {
        int method;
        double k3, k2, k1, k0;
        const char *line;
    } cases[] = {
        {2, 0, 2, 10, 0.1, "Conc.=2.000xAbs^2+10.000xAbs+0.100"},
        {2, 0, 2, -10, -0.1, "Conc.=2.000xAbs^2-10.000xAbs+-0.100"},
        {2, 0, 1, -0.0001, 0, "Conc.=1.000xAbs^2+0.000xAbs+0.000"}, // shown as zero: no "-0.000"
        {3, 1, -2, 0.5, 0, "Conc.=1.000xAbs^3-2.000xAbs^2+0.500xAbs+0.000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        QuaDocumentState d = OneWavelength();
        d.QUA_Curve_Item = 2;
        d.QUA_FittingLine = c.method;
        d.QUA_Curve_K3 = c.k3;
        d.QUA_Curve_K2 = c.k2;
        d.QUA_Curve_K1 = c.k1;
        d.QUA_Curve_K0 = c.k0;
        // Index 3 is the equation line, after the title, mode and filter lines.
        EXPECT_EQ(QuaExportHeadLines(d, QStringLiteral("abc.qua"), kNow, {})[3], QLatin1String(c.line));
    }
}

TEST(QuaTextExport, StandardsModeWithAValidFitAndNoSamples)
{
    // The stored fit (K1 10, r 1) matches standards on conc = 10·A. The expected 12 lines are the
    // four head lines, the standards title, heading and three rows, then "Data Record", its
    // heading and the no-record line.
    QuaDocumentState d = OneWavelength();
    d.QUA_Curve_Item = 1;
    d.QUA_FittingLine = 0;
    d.QUA_Sample_Enabled = true;
    d.QUA_Sample_K1 = 10;
    d.QUA_Sample_R = 1;
    d.StdCount = 3;
    d.StdAbs[0] = {0.1, 0.2, 0.3};
    d.StdConc = {1, 2, 3};
    d.StdAbsMeasured.fill(true);
    d.StdConcEntered.fill(true);
    const QStringList lines = Lines(d);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], "Standard Curve Mode. Sample Number: 3");
    EXPECT_EQ(lines[3], "Conc.=(10.000)xAbs   r=1.000000");
    EXPECT_EQ(lines[4], "Standard Sample Curve Data");
    EXPECT_EQ(lines[8], "3\t\t0.300\t3.0000\t");
    EXPECT_EQ(lines[9], "Data Record");
    EXPECT_EQ(lines[11], "No Quantitation Test Record!");
    // A standard in use not read (or given its concentration) yet leaves no curve, whatever is
    // stored: the curve error, and no table of standards.
    d.StdAbsMeasured[2] = d.StdConcEntered[2] = false;
    EXPECT_EQ(Lines(d).value(3), "Error curve data Error!");
    EXPECT_FALSE(Lines(d).contains(QStringLiteral("Standard Sample Curve Data")));
}

TEST(QuaTextExport, InvalidCurveAndTwoWavelengthHeaders)
{
    QuaDocumentState d = OneWavelength();
    d.QUA_Curve_Item = 1;
    d.QUA_WaveLength_No = 2;
    d.StdCount = 2;
    QStringList lines = Lines(d);
    // Two standards in use, none read and no curve: seven lines, with the error in place of the
    // equation and no standards table.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[3], "Error curve data Error!"); // the full-width mark is not Latin-1
    // Two wavelengths add one column per wavelength plus a combined column before the
    // concentration.
    EXPECT_EQ(lines[5], "No.\tName\tAbs(546.0nm)\tAbs(620.0nm)\tAbs(546.0nm-620.0nm)\tConc.(mg/ml)\tNote.");
    d.QUA_Sample_Enabled = true;
    d.StdAbs[2] = {0.1, 0.2};
    d.StdConc = {1, 2};
    d.StdAbsMeasured.fill(true);
    d.StdConcEntered.fill(true);
    lines = Lines(d);
    EXPECT_EQ(lines[5], "No.\tName\tAbs(546.0nm)\tAbs(620.0nm)\tAbs(546.0nm)-620.0nm)\tConc.(mg/ml)\tNote.");
    EXPECT_EQ(lines[6].count('\t'), 6);
}

} // namespace
} // namespace halvex

namespace halvex {
namespace {

QString CellText(const Sheet &sheet, int row, int col)
{
    // A merged range keeps its text on the merge, so merges are looked up first.
    for (const SheetMerge &m : sheet.merges)
        if (m.firstRow == row && m.firstColumn == col)
            return m.text;
    const auto it = sheet.cells().find({row, col});
    if (it == sheet.cells().end())
        return QStringLiteral("<none>");
    // Numbers go through QString::number, so 0.3 reads "0.3" and not a fixed-decimal form.
    return it->second.kind == SheetCell::Kind::Number ? QString::number(it->second.number) : it->second.text;
}

QuaDocumentState ThreeStandardsTwoSamples()
{
    QuaDocumentState d = OneWavelength();
    d.QUA_Curve_Item = 1;
    d.QUA_FittingLine = 2;
    // The curve is marked enabled without stored coefficients. Sample concentrations are written
    // directly as 10·A, so they do not depend on any fit.
    d.QUA_Sample_Enabled = true;
    d.StdCount = 3;
    d.StdAbs[0] = {0.1, 0.2, 0.3};
    d.StdConc = {1, 2, 3};
    d.StdAbsMeasured.fill(true);
    d.StdConcEntered.fill(true);
    for (double a : {0.15, 0.25}) {
        QuaSampleRecord &r = d.recordUnderMeasurement();
        r.Abs[0] = a;
        r.Conc = 10 * a;
        ++d.QUA_RecordNo;
    }
    return d;
}

// Sheet rows count from 0 in the model: model row r is the sheet's row r + 1.
TEST(QuaSheetExport, StandardsAndSamplesRows)
{
    // Only this sheet is given picture bytes, and the tests below check that one picture is
    // placed.
    const Sheet s = QuaSheet(ThreeStandardsTwoSamples(), QStringLiteral("abc.qua"), kNow, {}, QByteArray("png"));
    EXPECT_EQ(CellText(s, 4, 0), "Standard Sample Curve Data");
    EXPECT_EQ(CellText(s, 5, 2), "Abs(546.0nm)");
    EXPECT_EQ(CellText(s, 8, 2), "0.3");
    EXPECT_EQ(CellText(s, 9, 0), "Data Record");
    EXPECT_EQ(CellText(s, 11, 0), "1");
    EXPECT_EQ(CellText(s, 12, 3), "2.5");
    EXPECT_EQ(CellText(s, 13, 0), "<none>"); // the block ends at row 13
    // The cell map is ordered by (row, column), so its last entry is the last written cell, row
    // 12, column 4.
    EXPECT_EQ(s.cells().rbegin()->first, std::make_pair(12, 4));
    EXPECT_EQ(s.cells().at({8, 2}).format.align, CellFormat::Align::Centre);
    EXPECT_EQ(s.cells().at({9, 2}).format.align, CellFormat::Align::General);
    EXPECT_TRUE(s.cells().at({10, 4}).format.bold);
    EXPECT_EQ(std::make_pair(s.selectedRow, s.selectedColumn), std::make_pair(14, 1)); // B15
    ASSERT_EQ(s.pictures.size(), 1u);
    EXPECT_EQ(s.pictures[0].xOffset, 570);
    EXPECT_EQ(s.columns.size(), 5u);
}

// A stored curve serves only where the standards in use give one: standards that no line fits
// (all 1E+308, all one absorbance) leave the exports with the curve error and no table of
// standards, whatever coefficients a file claims for them.
TEST(QuaSheetExport, AStoredCurveTheStandardsCannotGiveIsNone)
{
    const struct {
        std::array<double, 3> abs, conc;
        bool fitted;
    } cases[] = {
        {{1e308, 1e308, 1e308}, {1e308, 1e308, 1e308}, false},
        {{0.5, 0.5, 0.5}, {1, 2, 3}, false},
        {{0.1, 0.2, 0.3}, {1, 2, 3}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.abs[0]);
        QuaDocumentState d = ThreeStandardsTwoSamples();
        d.QUA_FittingLine = 1;
        // The stored coefficients are all 1e308 in every case. Where the standards do give a line
        // (the third case, on 10·A), the exports still show the stored K1 of 1e308 and not a
        // refitted 10.
        d.QUA_Sample_K0 = d.QUA_Sample_K1 = d.QUA_Sample_R = 1e308;
        std::copy(c.abs.begin(), c.abs.end(), d.StdAbs[0].begin());
        std::copy(c.conc.begin(), c.conc.end(), d.StdConc.begin());
        EXPECT_EQ(d.curveFitted(), c.fitted);
        const QStringList lines = Lines(d);
        EXPECT_EQ(lines.value(3).startsWith(QStringLiteral("Conc.=(1E+308)xAbs")), c.fitted) << lines.value(3).toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Standard Sample Curve Data")), c.fitted);
        // No picture bytes are given here, since only the text cells are checked.
        const Sheet s = QuaSheet(d, QStringLiteral("abc.qua"), kNow, {}, {});
        EXPECT_EQ(CellText(s, 3, 0).startsWith(QStringLiteral("Conc.=(")), c.fitted);
        EXPECT_EQ(CellText(s, 4, 0), c.fitted ? "Standard Sample Curve Data" : "");
    }
}

TEST(QuaSheetExport, CoefficientModeInvalidCurveAndNoSamples)
{
    QuaDocumentState d = ThreeStandardsTwoSamples();
    // Coefficient mode skips the standards block, so "Data Record" moves up to row 4 and the two
    // records end at row 7.
    d.QUA_Curve_Item = 2;
    Sheet s = QuaSheet(d, QStringLiteral("abc.qua"), kNow, {}, {});
    EXPECT_EQ(CellText(s, 4, 0), "Data Record");
    EXPECT_EQ(CellText(s, 5, 0), "No.");
    EXPECT_EQ(s.cells().rbegin()->first.first, 7); // last row 8
    EXPECT_EQ(s.selectedRow, 9);                    // B10

    // With no curve and no records in standards mode, rows 4 and 6 hold empty text rather than
    // being absent. "Data Record" stays at row 9 and the selection moves to row 12.
    d.QUA_Curve_Item = 1;
    d.QUA_Sample_Enabled = false;
    d.QUA_RecordNo = 0;
    s = QuaSheet(d, QStringLiteral("abc.qua"), kNow, {}, {});
    // The sheet keeps the full-width exclamation mark in the error text, while the Latin-1 text
    // export replaces it with a plain one.
    EXPECT_EQ(CellText(s, 3, 0), QStringLiteral("Error curve data Error\uFF01"));
    EXPECT_EQ(CellText(s, 4, 0), "");
    EXPECT_EQ(CellText(s, 6, 1), "");
    EXPECT_EQ(CellText(s, 9, 0), "Data Record");
    EXPECT_EQ(CellText(s, 11, 0), "No Quantitation Test Record!");
    EXPECT_EQ(s.selectedRow, 12); // B13
}

} // namespace
} // namespace halvex
