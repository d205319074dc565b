/*
 * Turns a ProcessedSpectrumReport into the text export and a two-sheet workbook. The text export
 * is a list of sections, each with its title lines, its tab-separated rows and the no-data line
 * given for it. The first sheet holds the heading, the peak and valley rows, the result rows and
 * the picture; the second holds the source rows. Progress marks run from 0 to 10% over the peak
 * rows, then from 0 to 100% over the result and source rows of both sheets together, each share
 * weighted by its row count.
 */
#include "processing/ProcessedSpectrumReport.h"

#include "app/NumberText.h"

#include <cmath>

namespace halvex {
namespace {

const QString kHeader = QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)");
const QString kPeakTitle = QStringLiteral("Peak/Valley Data Record");
const QString kNoPeaks = QStringLiteral("No Peak/Valley Data.");
const QString kDataTitle = QStringLiteral("Wavelength Scan Data Record");
const QString kNoData = QStringLiteral("Error: No Wavelength Scan Data Record!");
const QStringList kHeaders = {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Abs"),
                              QStringLiteral("Trans(%T)")};
constexpr int kLastColumn = 3;   // D
constexpr int kWideColumn = 6;   // G: the no-peak rows span A to G
constexpr int kPictureRow = 1;   // F2
constexpr int kPictureColumn = 5;

// Point i of s as the row number, then wavelength, absorbance and transmittance, each written with
// its own pattern and the formats' decimal point. The caller keeps i inside the arrays.
QString RowText(int number, const SpectrumArrays &s, int i, const ExportFormats &f)
{
    const size_t k = size_t(i);
    return FormatWhole(number) + QLatin1Char('\t') + FormatPattern(s.wavelength[k], f.x, f.point) + QLatin1Char('\t')
        + FormatPattern(s.abs[k], f.abs, f.point) + QLatin1Char('\t') + FormatPattern(s.trans[k], f.trans, f.point);
}

QStringList Rows(const SpectrumArrays *s, int count, const ExportFormats &f)
{
    QStringList rows;
    // A null array yields no rows, even when count is above zero.
    for (int i = 0; s && i < count; ++i)
        rows << RowText(i + 1, *s, i, f);
    return rows;
}

// Cell formats of the sheets: Verdana 10 with borders; the column's number format.
struct SheetFormats {
    std::vector<QString> numberFormats;

    [[nodiscard]] CellFormat cell(int column, bool bold = false, bool centred = false, bool border = true) const
    {
        CellFormat f;
        // The index is the column, and FormatsOf gives four entries, so only columns 0 to 3 are
        // valid.
        f.numberFormat = numberFormats[size_t(column)];
        f.bold = bold;
        f.align = centred ? CellFormat::Align::Centre : CellFormat::Align::General;
        f.border = border;
        return f;
    }
    [[nodiscard]] CellFormat text(bool bold = false) const
    {
        CellFormat f = cell(0, bold);
        // Text cells take the text format "@" whatever column they stand in.
        f.numberFormat = QStringLiteral("@");
        return f;
    }
};

SheetFormats FormatsOf(const ExportFormats &f)
{
    // The row number is text, the wavelength has one decimal, and absorbance and transmittance use
    // the export's patterns.
    return {{QStringLiteral("@"), QStringLiteral("0.0"), f.abs, f.trans}};
}

void SetColumns(Sheet &sheet, const SheetFormats &formats)
{
    static constexpr double kWidths[] = {5, 17, 20, 20};
    for (int c = 0; c <= kLastColumn; ++c) {
        CellFormat f = formats.cell(c);
        // The column defaults carry no border; each written cell brings its own.
        f.border = false;
        sheet.columns.push_back({c, kWidths[c], f});
    }
}

void AddHeaders(Sheet &sheet, const SheetFormats &formats, int row)
{
    for (int c = 0; c <= kLastColumn; ++c)
        sheet.setText(row, c, kHeaders[c], formats.text(true));
}

void AddValue(Sheet &sheet, const SheetFormats &formats, int row, int column, double value)
{
    const CellFormat f = formats.cell(column, false, true);
    // NaN or infinity cannot be stored as a number, so it is written as text using the cell's
    // pattern.
    if (std::isfinite(value))
        sheet.setNumber(row, column, value, f);
    else
        sheet.setText(row, column, FormatPattern(value, f.numberFormat), f);
}

void AddPoint(Sheet &sheet, const SheetFormats &formats, int row, int number, const SpectrumArrays &s, int i)
{
    const size_t k = size_t(i);
    sheet.setText(row, 0, FormatWhole(number), formats.cell(0, false, true));
    AddValue(sheet, formats, row, 1, s.wavelength[k]);
    AddValue(sheet, formats, row, 2, s.abs[k]);
    AddValue(sheet, formats, row, 3, s.trans[k]);
}

// A progress text after a row, left out when it repeats the one before.
void AddProgress(Sheet &sheet, int row, double percent)
{
    const QString text = FormatPattern(percent, QStringLiteral("0")) + QLatin1Char('%');
    // Percentages are rounded to whole numbers, so neighbouring rows often give the same text. For
    // example, if three rows in a row all give "4%", only the first of them keeps a mark.
    if (sheet.progress.empty() || sheet.progress.back().second != text)
        sheet.progress.emplace_back(row, text);
}

Sheet ResultSheet(const ProcessedSpectrumReport &r, const QByteArray &picturePng)
{
    const SheetFormats formats = FormatsOf(r.formats);
    const int p = int(r.peaks.size()), v = int(r.valleys.size()), n = r.resultCount, s = r.sourceCount;
    Sheet sheet;
    sheet.name = r.caption;
    SetColumns(sheet, formats);
    // Rows are counted from 0: caption, range line, peak title, and then the header in row 3.
    sheet.merge(0, 0, kLastColumn, r.caption, formats.text(true));
    sheet.merge(1, 0, kLastColumn, r.rangeLine, formats.text());
    sheet.merge(2, 0, kLastColumn, kPeakTitle, formats.text(true));
    AddHeaders(sheet, formats, 3);
    int row = 4;
    if (p + v == 0) {
        sheet.merge(row, 0, kWideColumn, kNoPeaks, formats.text(), kLastColumn);
    } else {
        int number = 0;
        for (int k = 0; k < p + v; ++k, ++row) {
            // Peaks come first and then valleys, numbered on without a break. Each value is an
            // index into the result arrays.
            const int index = k < p ? r.peaks[size_t(k)] : r.valleys[size_t(k - p)];
            AddPoint(sheet, formats, row, ++number, *r.result, index);
            // This phase stays below 10%. For example, p + v = 5 gives 0, 2, 4, 6 and 8.
            AddProgress(sheet, row, double(k) * 10.0 / (p + v));
        }
        // Steps back to the last peak row, so the 10% mark lands on it. Without peaks, row stays
        // 4, the no-peaks row.
        --row;
    }
    AddProgress(sheet, row, 10.0);
    // The peak rows fill rows 4 to p+v+3, so with p + v = 3 the title is row 7. Without peaks, the
    // single message row 4 puts it at row 5.
    const int title = p + v > 0 ? p + v + 4 : 5; // row T, counted from 0
    sheet.merge(title, 0, p + v > 0 ? kLastColumn : kWideColumn, kDataTitle, formats.text(true), kLastColumn);
    AddHeaders(sheet, formats, title + 1);
    if (n == 0) {
        // The message goes in A, while B to D are left blank but bordered.
        sheet.setText(title + 2, 0, kNoData, formats.text());
        for (int c = 1; c <= kLastColumn; ++c)
            sheet.setBlank(title + 2, c, formats.cell(c));
    }
    for (int i = 0; i < n; ++i) {
        AddPoint(sheet, formats, title + 2 + i, i + 1, *r.result, i);
        // Shares one scale with the source sheet. For example, with n = s = 100, the result rows
        // run from 0 to 49.5% and the source rows go on from 50%.
        AddProgress(sheet, title + 2 + i, double(i) * 100.0 / (s + n));
    }
    if (n > 0)
        AddProgress(sheet, title + 1 + n, 100.0);
    sheet.selectedRow = kPictureRow;
    sheet.selectedColumn = kPictureColumn;
    // The selection and the picture both sit at F2. An empty PNG adds no picture.
    if (!picturePng.isEmpty())
        sheet.pictures.push_back({picturePng, kPictureRow, kPictureColumn, 0, 0, 0, 0});
    return sheet;
}

Sheet SourceSheet(const ProcessedSpectrumReport &r)
{
    const SheetFormats formats = FormatsOf(r.formats);
    const int n = r.resultCount, s = r.sourceCount;
    Sheet sheet;
    sheet.name = r.sourceTitle;
    SetColumns(sheet, formats);
    sheet.merge(0, 0, kLastColumn, r.sourceTitle, formats.text(true));
    AddHeaders(sheet, formats, 1);
    if (s == 0) {
        // With no source points, the message spans A to D without a border.
        CellFormat outside = formats.text();
        outside.border = false;
        sheet.merge(2, 0, kLastColumn, kNoData, outside);
    }
    for (int i = 0; i < s; ++i) {
        AddPoint(sheet, formats, 2 + i, i + 1, *r.source, i);
        AddProgress(sheet, 2 + i, double(n + i) * 100.0 / (s + n));
    }
    // The last source row is 1+s.
    if (s > 0)
        AddProgress(sheet, 1 + s, 100.0);
    return sheet;
}

} // namespace

TextFile ProcessedSpectrumText(const ProcessedSpectrumReport &r)
{
    TextSection head{{r.caption, r.rangeLine}, {}, {}};
    TextSection peaks{{kPeakTitle, kHeader}, {}, kNoPeaks};
    int number = 0;
    // Peaks first and then valleys, numbered on from 1. The rows read the result arrays at the
    // listed indices.
    for (const std::vector<int> *list : {&r.peaks, &r.valleys})
        for (int index : *list)
            peaks.rows << RowText(++number, *r.result, index, r.formats);
    TextSection result{{kDataTitle, kHeader}, Rows(r.result, r.resultCount, r.formats), kNoData};
    TextSection source{{QString(), QString(), QString(), r.sourceTitle, kHeader}, Rows(r.source, r.sourceCount, r.formats), kNoData};
    return BuildTextFile({head, peaks, result, source});
}

Workbook ProcessedSpectrumWorkbook(const ProcessedSpectrumReport &report, const QByteArray &picturePng)
{
    // The result sheet comes first and the source sheet second.
    return Workbook{{ResultSheet(report, picturePng), SourceSheet(report)}};
}

} // namespace halvex
