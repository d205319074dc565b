/*
 * Builds the processed-spectrum viewer's text export and its spreadsheet sheet from a
 * ViewerReport. Both list the peak rows, then the valley rows, numbered on from 1 and looked up by
 * point index, and then every point of the spectrum. The sheet puts the caption, the information
 * line and the peak title in rows 0 to 2 and headers in row 3. The peak table starts at row 4,
 * followed by the point table under its own title. Progress entries pair rows with percentage
 * texts: the peak table covers 0 to 10% and the point table 50 to 100%.
 */
#include "processing/ViewerReport.h"

#include "app/NumberText.h"

namespace halvex {
namespace {

const QString kPeakTitle = QStringLiteral("Peak/Valley Data Record");
const QString kNoPeakText = QStringLiteral("No Peak/Valley Data.");
const QString kDataTitle = QStringLiteral("Wavelength Scan Data Record");
const QString kNoDataText = QStringLiteral("Error: No Wavelength Scan Data Record!");
const QStringList kHeaders = {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Abs"),
                              QStringLiteral("Trans(%T)")};

constexpr int kLastColumn = 3;       // D
constexpr int kWideMergeColumn = 6;  // G: the empty-list row and the title after it

// One tab-free text row: the number, then the wavelength, Abs and %T of point p, each in its
// pattern from the formats and with the formats' decimal point.
QString RowText(int number, const SpectrumArrays &s, int p, const ExportFormats &f)
{
    const auto k = size_t(p);
    return JoinFields({FormatWhole(number), FormatPattern(s.wavelength[k], f.x, f.point), FormatPattern(s.abs[k], f.abs, f.point),
                       FormatPattern(s.trans[k], f.trans, f.point)},
                      {});
}

// A percentage without decimals, for example 50.0 gives "50%".
QString Percent(double value)
{
    return FormatPattern(value, QStringLiteral("0")) + QLatin1Char('%');
}

struct SheetFormats {
    CellFormat column[kLastColumn + 1];
    CellFormat title, plain, header, centred[kLastColumn + 1];
};

// Column A is text ("@"), B is "0.0", and C and D use the given Abs and %T patterns. Data cells
// use centred copies of these. Plain is column A's format, and title and header add bold to it.
SheetFormats MakeFormats(const QString &absFormat, const QString &transFormat)
{
    SheetFormats f;
    const QString numbers[] = {QStringLiteral("@"), QStringLiteral("0.0"), absFormat, transFormat};
    for (int c = 0; c <= kLastColumn; ++c) {
        f.column[c].numberFormat = numbers[c];
        f.centred[c] = f.column[c];
        f.centred[c].align = CellFormat::Align::Centre;
    }
    f.plain = f.column[0];
    f.title = f.plain;
    f.title.bold = true;
    f.header = f.title;
    return f;
}

void AddHeaders(Sheet &sheet, int row, const SheetFormats &f)
{
    for (int c = 0; c <= kLastColumn; ++c)
        sheet.setText(row, c, kHeaders.at(c), f.header);
}

void AddPoint(Sheet &sheet, int row, int number, const SpectrumArrays &s, int p, const SheetFormats &f)
{
    const auto k = size_t(p);
    sheet.setText(row, 0, FormatWhole(number), f.centred[0]);
    sheet.setNumber(row, 1, s.wavelength[k], f.centred[1]);
    sheet.setNumber(row, 2, s.abs[k], f.centred[2]);
    sheet.setNumber(row, 3, s.trans[k], f.centred[3]);
}

// The peak rows, then the valley rows, from row 4 on; returns the row of the point table's title.
int AddPeakTable(Sheet &sheet, const ViewerReport &r, const SheetFormats &f)
{
    const int listed = int(r.peaks.size() + r.valleys.size());
    // With nothing listed, the message fills row 4 merged through column G, and the point table's
    // title follows at row 5.
    if (listed == 0) {
        sheet.merge(4, 0, kWideMergeColumn, kNoPeakText, f.plain, kLastColumn);
        sheet.progress.emplace_back(4, QStringLiteral("10%"));
        sheet.merge(5, 0, kWideMergeColumn, kDataTitle, f.title, kLastColumn);
        return 5;
    }
    int k = 0;
    for (const std::vector<int> *list : {&r.peaks, &r.valleys}) {
        for (int p : *list) {
            AddPoint(sheet, 4 + k, k + 1, r.points, p, f);
            // The peak table fills 0 to 10% in steps of 10/listed; for example, with 5 listed the
            // rows 4 to 8 get 0%, 2%, 4%, 6% and 8%.
            sheet.progress.emplace_back(4 + k, Percent(k * 10.0 / listed));
            ++k;
        }
    }
    // Row 3 + listed is the last listed row, so it gets a second entry that closes the table at
    // 10%.
    sheet.progress.emplace_back(3 + listed, QStringLiteral("10%"));
    sheet.merge(4 + listed, 0, kLastColumn, kDataTitle, f.title);
    return 4 + listed;
}

} // namespace

QString ViewerInfoLine(double startWL, double endWL, int displayMode, const QDateTime &now, QChar point)
{
    return ExportRangeLine(QStringLiteral("Scan Wavelength: "), startWL, endWL, QStringLiteral(" nm"), displayMode, now, point);
}

TextFile ViewerTextFile(const ViewerReport &r, const ExportFormats &formats)
{
    const QString head = kHeaders.join(QLatin1Char('\t'));
    TextSection top{{r.caption, r.infoLine}, {}, {}};
    TextSection peaks{{kPeakTitle, head}, {}, kNoPeakText};
    TextSection points{{kDataTitle, head}, {}, kNoDataText};
    // The numbering runs on across both lists, so the valleys continue after the peaks: 2 peaks
    // and 1 valley give 1, 2 and 3.
    int number = 0;
    for (const std::vector<int> *list : {&r.peaks, &r.valleys})
        for (int p : *list)
            peaks.rows << RowText(++number, r.points, p, formats);
    // Every point is listed in stored order, numbered from 1.
    for (int i = 0; i < int(r.points.size()); ++i)
        points.rows << RowText(i + 1, r.points, i, formats);
    return BuildTextFile({top, peaks, points});
}

Sheet ViewerSheet(const ViewerReport &r, const QString &absFormat, const QString &transFormat)
{
    const SheetFormats f = MakeFormats(absFormat, transFormat);
    // Widths of columns A to D.
    const double widths[] = {5, 17, 20, 20};
    Sheet sheet;
    sheet.name = r.caption;
    for (int c = 0; c <= kLastColumn; ++c)
        sheet.columns.push_back({c, widths[c], f.column[c]});
    sheet.merge(0, 0, kLastColumn, r.caption, f.title);
    sheet.merge(1, 0, kLastColumn, r.infoLine, f.plain);
    sheet.merge(2, 0, kLastColumn, kPeakTitle, f.title);
    AddHeaders(sheet, 3, f);
    // The title is row 5 when nothing is listed, otherwise 4 + listed; its headers follow, and the
    // points start two rows below it.
    const int title = AddPeakTable(sheet, r, f);
    AddHeaders(sheet, title + 1, f);
    const int n = int(r.points.size());
    // With no points there is a message row, and the point table adds no progress entries.
    if (n == 0) {
        sheet.merge(title + 2, 0, kLastColumn, kNoDataText, f.plain);
        return sheet;
    }
    QString shown;
    for (int i = 0; i < n; ++i) {
        AddPoint(sheet, title + 2 + i, i + 1, r.points, i, f);
        // Only a text that differs from the last one shown: in a long spectrum many rows share one.
        const QString text = Percent((n + i) * 100.0 / (2.0 * n));
        if (text != shown)
            sheet.progress.emplace_back(title + 2 + i, shown = text);
    }
    // Row title + 1 + n is the last point's row.
    sheet.progress.emplace_back(title + 1 + n, QStringLiteral("100%"));
    return sheet;
}

} // namespace halvex
