// The numbers of a workbook are the file format's (a point) whatever locale the C library is in:
// the application object puts it in the user's, and the spreadsheet library writes its numbers
// with the C library's printf.
#include "CLibraryLocale.h"
#include "XlsxNumbers.h"
#include "documents/common/SheetExport.h"
#include "documents/photometry/GridSheet.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaExportText.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace halvex {
namespace {

QByteArray Png()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Absorbances whose every digit counts, a negative one, one that takes an exponent.
const double kAbs[] = {std::log10(2.0), 1.0 / 3.0, -0.0457574905606751, 1.25e-7, 2.5};

// The record documents' grid (photometry, multi-wavelength, DNA/protein).
Workbook RecordGridBook()
{
    GridSheetReport report;
    report.caption = QStringLiteral("photometry.bas");
    report.titleLine = QStringLiteral("Photometry Test Data Record");
    report.textHeader = true;
    report.centredColumns = 5;
    report.columns = {{"No.", "@", 5},  {"Wavelength(nm)", "0.0", 17}, {"Abs", "0.000", 8},
                      {"Trans(%T)", "0.0", 13}, {"Energy", "0", 10}, {"Note.", "@", 30}};
    for (int i = 0; i < 20; ++i) {
        const double abs = kAbs[i % std::size(kAbs)];
        report.rows.push_back({double(i + 1), 546.5 + i * 0.1, abs, 100 * std::pow(10.0, -abs), 20000.0 + i,
                               QStringLiteral("n")});
    }
    return Workbook{{GridReportSheet(report)}};
}

// A curve window's sheet with its picture (wavelength and time scans, processed spectra).
Workbook CurveBook()
{
    SheetReport report;
    report.caption = QStringLiteral("dye.wls");
    report.columns = {{"No.", "@", 5}, {"Wavelength(nm)", "0.0", 17}, {"Abs", "0.000", 8}, {"Trans(%T)", "0.0", 13}};
    AddCurveSheetRows(report, {1}, {3}, 5, [](int number, int i) {
        return SheetRow{number, {600 - i * 0.5, kAbs[i], 100 * std::pow(10.0, -kAbs[i])}};
    });
    report.picturePng = Png();
    return Workbook{{CurveReportSheet(report)}};
}

// The quantitation sheet: standards, samples and the curve's picture.
Workbook QuantitationBook()
{
    QuaDocumentState d;
    d.QUA_ConcUnit = QStringLiteral("mg/ml");
    d.MethodWaveLength = {546, 620, 546};
    d.QUA_SampleNO = 3;
    d.QUA_Curve_Item = 1;
    d.QUA_FittingLine = 2;
    d.QUA_Sample_Enabled = true;
    d.StdCount = 3;
    d.StdAbs[0] = {0.1, 0.2, 0.3};
    d.StdConc = {1, 2, 3};
    d.StdAbsMeasured.fill(true);
    d.StdConcEntered.fill(true);
    for (double a : {kAbs[0], kAbs[1]}) {
        QuaSampleRecord &r = d.recordUnderMeasurement();
        r.Abs[0] = a;
        r.Conc = 10 * a;
        ++d.QUA_RecordNo;
    }
    return Workbook{{QuaSheet(d, QStringLiteral("protein.qua"), QDateTime(QDate(2026, 3, 7), QTime(14, 5)), {}, Png())}};
}

QString CellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

// A German desktop: the C library writes "0,301" for 0.301. Each kind's workbook still holds its
// numbers exactly in the file format's form: the cells' values, the column widths, and every
// other number of its parts (row heights, margins, font sizes, the picture's place and size).
TEST(WorkbookNumbers, EveryKindIsWrittenWithAPointUnderACommaLocale)
{
    const test::MadeLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.available());
    const test::ScopedCLibraryLocale scoped("de_DE.UTF-8");
    ASSERT_TRUE(scoped.isSet());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the C library writes no decimal comma: this test could not fail";

    const struct {
        const char *kind;
        Workbook book;
    } cases[] = {{"record grid", RecordGridBook()}, {"curve", CurveBook()}, {"quantitation", QuantitationBook()}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString path = dir.filePath(QLatin1String(c.kind) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(WriteWorkbook(path, c.book, [](const QString &) {}));
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the writer changed the process's locale";

        const Sheet &sheet = c.book.sheets.front();
        const test::SheetNumbers written = test::ReadSheetNumbers(path);
        int numbers = 0;
        for (const auto &[at, cell] : sheet.cells()) {
            if (cell.kind != SheetCell::Kind::Number)
                continue;
            ++numbers;
            const QString name = CellName(at.first, at.second);
            const QString text = written.cells.count(name) ? written.cells.at(name) : QString();
            bool ok = false;
            const double value = text.toDouble(&ok);
            EXPECT_TRUE(ok && std::abs(value - cell.number) <= 1e-15 * std::abs(cell.number))
                << name.toStdString() << " holds \"" << text.toStdString() << "\" for " << cell.number;
        }
        EXPECT_GE(numbers, 5);
        ASSERT_EQ(written.widths.size(), sheet.columns.size());
        for (size_t k = 0; k < sheet.columns.size(); ++k) {
            bool ok = false;
            const double width = written.widths[k].toDouble(&ok);
            EXPECT_TRUE(ok && width >= sheet.columns[k].width && width < sheet.columns[k].width + 1)
                << "column " << k << ": width \"" << written.widths[k].toStdString() << "\"";
        }
        const QStringList commas = test::CommaNumbers(path);
        EXPECT_TRUE(commas.isEmpty()) << commas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(test::Unzip(path, {QStringLiteral("-Z1")}).contains("xl/drawings/drawing1.xml"), !sheet.pictures.empty());
    }
}

} // namespace
} // namespace halvex
