/*
 * Writes an arithmetic result spectrum, its two operand spectra and its marked peaks and valleys
 * in two forms: a tab-separated text file and a workbook of three sheets. Both forms share the
 * titles and column heads and skip any index that Holds rejects. The workbook builder makes the
 * result sheet first and then each operand sheet, passing along the rows already written. This
 * lets the progress texts attached to rows rise across all three sheets.
 */
#include "processing/ArithmeticReport.h"

#include "app/NumberText.h"
#include "app/PathUtils.h"

#include <cmath>

namespace halvex {
namespace {

const QString kPeakTitle = QStringLiteral("Peak/Valley Data Record");
const QString kNoPeaks = QStringLiteral("No Peak/Valley Data.");
const QString kDataTitle = QStringLiteral("Wavelength Scan Data Record");
const QString kNoData = QStringLiteral("Error: No Wavelength Scan Data Record!");
const QStringList kHeads = {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Abs"),
                            QStringLiteral("Trans(%T)")};

// Tab-separated row: running number, wavelength in the given pattern, then absorbance and
// transmittance in their export patterns, all with the export's decimal point; the arrays are
// indexed unchecked, so callers test Holds first.
QString Row(int number, const SpectrumArrays &s, int i, const QString &xFormat, const ExportFormats &f)
{
    const size_t k = size_t(i);
    return QStringList{FormatWhole(number), FormatFinitePattern(s.wavelength[k], xFormat, f.point),
                       FormatFinitePattern(s.abs[k], f.abs, f.point), FormatFinitePattern(s.trans[k], f.trans, f.point)}
        .join(QLatin1Char('\t'));
}

// An index counts only when it lies within the spectrum's size and within both the abs and trans
// arrays, so a short array or an out-of-range mark is skipped rather than read.
bool Holds(const SpectrumArrays &s, int i)
{
    return i >= 0 && size_t(i) < s.size() && size_t(i) < s.abs.size() && size_t(i) < s.trans.size();
}

// The rows of a table, or its empty text.
void AppendTable(QStringList &lines, const SpectrumArrays &s, const std::vector<int> &indices, int firstNumber,
                 const ExportFormats &f)
{
    // Numbers advance only for rows written, so a skipped index leaves no gap within one table.
    int number = firstNumber;
    for (int i : indices)
        if (Holds(s, i))
            lines << Row(number++, s, i, f.x, f);
}

std::vector<int> AllIndices(const SpectrumArrays &s)
{
    std::vector<int> all(s.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    return all;
}

// A table of all points of a spectrum under its head, or the empty text.
void AppendPointTable(QStringList &lines, const SpectrumArrays &s, const ExportFormats &f)
{
    lines << kHeads.join(QLatin1Char('\t'));
    // An empty spectrum gets the error line under its head, and the loop below then writes no
    // rows.
    if (s.size() == 0)
        lines << kNoData;
    AppendTable(lines, s, AllIndices(s), 1, f);
}

} // namespace

TextFile ArithmeticTextFile(const ArithmeticReport &r)
{
    const ExportFormats &f = r.formats;
    QStringList lines{r.caption, r.infoLine, kPeakTitle, kHeads.join(QLatin1Char('\t'))};
    // The empty text appears only when both lists are empty; valley numbers continue from the
    // length of the peak list, so three peaks put the first valley at 4.
    if (r.peaks.empty() && r.valleys.empty())
        lines << kNoPeaks;
    AppendTable(lines, r.result, r.peaks, 1, f);
    AppendTable(lines, r.result, r.valleys, int(r.peaks.size()) + 1, f);
    lines << kDataTitle;
    AppendPointTable(lines, r.result, f);
    // Each operand follows after three blank lines, under the file name taken from its path.
    for (int k = 0; k < 2; ++k) {
        lines << QString() << QString() << QString() << GetFileName(r.operandPaths[size_t(k)]);
        AppendPointTable(lines, r.operands[size_t(k)], f);
    }
    // A second copy of the result closes the file: caption, the operand paths that are not empty,
    // a short head, and every result row with the wavelength fixed at one decimal instead of the
    // export's x pattern.
    lines << r.caption;
    for (const QString &path : r.operandPaths)
        if (!path.isEmpty())
            lines << path;
    lines << QStringLiteral("No\tWL.(nm)\tAbs\tTrans(%T)");
    for (size_t i = 0; i < r.result.size(); ++i)
        lines << Row(int(i) + 1, r.result, int(i), QStringLiteral("0.0"), f);
    return BuildTextFile({TextSection{lines, {}, {}}});
}

namespace {

constexpr int kLastColumn = 3;      // D
constexpr int kWideMergeColumn = 6; // G

// Builds the sheets of the workbook, each cell in Verdana 10 with borders unless said.
class WorkbookBuilder {
public:
    // m_total counts the data rows of all three spectra; it is the base of every percentage except
    // the peak section's.
    explicit WorkbookBuilder(const ArithmeticReport &r)
        : m_r(r)
        , m_total(r.result.size() + r.operands[0].size() + r.operands[1].size())
    {
    }

    Workbook build()
    {
        Workbook book;
        book.sheets.push_back(resultSheet());
        // done holds the rows already written, so with 100 result rows and 50 in each operand, the
        // second operand sheet starts at 150 / 200 = 75%.
        size_t done = m_r.result.size();
        for (int k = 0; k < 2; ++k) {
            book.sheets.push_back(operandSheet(k, done));
            done += m_r.operands[size_t(k)].size();
        }
        return book;
    }

private:
    CellFormat cell(int column, bool bold = false, bool centred = false, bool text = false) const
    {
        CellFormat f;
        f.numberFormat = text ? QStringLiteral("@") : columnFormat(column);
        f.bold = bold;
        f.align = centred ? CellFormat::Align::Centre : CellFormat::Align::General;
        return f;
    }

    QString columnFormat(int column) const
    {
        // Column A holds the row number as text, B the wavelength to one decimal, C absorbance,
        // and D or any later column transmittance.
        switch (column) {
        case 0: return QStringLiteral("@");
        case 1: return QStringLiteral("0.0");
        case 2: return m_r.formats.abs;
        default: return m_r.formats.trans;
        }
    }

    Sheet newSheet(const QString &name) const
    {
        Sheet sheet;
        sheet.name = name;
        const double widths[] = {5, 17, 20, 20};
        for (int c = 0; c <= kLastColumn; ++c) {
            CellFormat f;
            f.numberFormat = columnFormat(c);
            // Column defaults keep only width and number format; their font name, size and borders
            // are left unset.
            f.fontName.clear();
            f.fontSize = 0;
            f.border = false;
            sheet.columns.push_back({c, widths[c], f});
        }
        return sheet;
    }

    void heads(Sheet &sheet, int row, bool text) const
    {
        for (int c = 0; c <= kLastColumn; ++c)
            sheet.setText(row, c, kHeads[c], cell(c, true, false, text));
    }

    void dataRow(Sheet &sheet, int row, int number, const SpectrumArrays &s, int i) const
    {
        const size_t k = size_t(i);
        // The number is centred text; a value that is not finite becomes a blank cell in the
        // column's format.
        sheet.setText(row, 0, FormatWhole(number), cell(0, false, true));
        const double values[] = {s.wavelength[k], s.abs[k], s.trans[k]};
        for (int c = 1; c <= kLastColumn; ++c) {
            if (std::isfinite(values[c - 1]))
                sheet.setNumber(row, c, values[c - 1], cell(c, false, true));
            else
                sheet.setBlank(row, c, cell(c, false, true));
        }
    }

    // A status text shown once the writer has passed the row, when it differs from the last.
    void progress(Sheet &sheet, int row, double percent)
    {
        const QString text = FormatPattern(percent, QStringLiteral("0")) + QLatin1Char('%');
        // A percentage that rounds to the same text as the last one adds nothing, and
        // m_lastProgress carries over from one sheet to the next.
        if (text == m_lastProgress)
            return;
        m_lastProgress = text;
        sheet.progress.emplace_back(row, text);
    }

    Sheet resultSheet()
    {
        Sheet sheet = newSheet(m_r.caption);
        sheet.merge(0, 0, kLastColumn, m_r.caption, cell(0, true));
        sheet.merge(1, 0, kLastColumn, m_r.infoLine, cell(0));
        sheet.merge(2, 0, kLastColumn, kPeakTitle, cell(0, true));
        heads(sheet, 3, true);
        std::vector<int> marked;
        // Peaks and then valleys are gathered into one list of valid indices, numbered 1 onward.
        for (const std::vector<int> *list : {&m_r.peaks, &m_r.valleys})
            for (int i : *list)
                if (Holds(m_r.result, i))
                    marked.push_back(i);
        const int pv = int(marked.size());
        // With no marks the empty text spans A to G in row 4, and the data title moves down to row
        // 5.
        if (pv == 0)
            sheet.merge(4, 0, kWideMergeColumn, kNoPeaks, cell(0), kLastColumn);
        for (int k = 0; k < pv; ++k) {
            dataRow(sheet, 4 + k, k + 1, m_r.result, marked[size_t(k)]);
            // The peak section covers the first 10%: five marks give 0, 2, 4, 6 and 8% on rows 4
            // to 8, and then row 8 gets 10%.
            progress(sheet, 4 + k, double(k) * 10.0 / pv);
        }
        progress(sheet, pv > 0 ? 3 + pv : 4, 10.0);
        const int title = pv > 0 ? 4 + pv : 5;
        sheet.merge(title, 0, pv > 0 ? kLastColumn : kWideMergeColumn, kDataTitle, cell(0, true), kLastColumn);
        heads(sheet, title + 1, false);
        const int n = int(m_r.result.size());
        if (n == 0) {
            sheet.setText(title + 2, 0, kNoData, cell(0));
            for (int c = 1; c <= kLastColumn; ++c)
                sheet.setBlank(title + 2, c, cell(c));
        }
        // Result rows report their share of all rows, which starts again at 0% after the peak
        // section; the last data row, title + 1 + n, is then marked 100%.
        for (int i = 0; i < n; ++i) {
            dataRow(sheet, title + 2 + i, i + 1, m_r.result, i);
            progress(sheet, title + 2 + i, double(i) * 100.0 / double(m_total));
        }
        if (n > 0)
            progress(sheet, title + 1 + n, 100.0);
        // The selection and the picture's anchor are at row 1, column F, to the right of the
        // tables; empty PNG data adds no picture.
        sheet.selectedRow = 1;
        sheet.selectedColumn = 5;
        if (!m_r.picturePng.isEmpty())
            sheet.pictures.push_back({m_r.picturePng, 1, 5, 0, 0, 0, 0});
        return sheet;
    }

    Sheet operandSheet(int k, size_t rowsBefore)
    {
        const SpectrumArrays &s = m_r.operands[size_t(k)];
        const QString title = GetFileName(m_r.operandPaths[size_t(k)]);
        Sheet sheet = newSheet(title);
        sheet.merge(0, 0, kLastColumn, title, cell(0, true));
        heads(sheet, 1, true);
        const int count = int(s.size());
        // An empty operand gets its error text merged over A to D, with font, size and borders
        // unset.
        if (count == 0) {
            CellFormat plain;
            plain.fontName.clear();
            plain.fontSize = 0;
            plain.border = false;
            sheet.merge(2, 0, kLastColumn, kNoData, plain);
        }
        for (int i = 0; i < count; ++i) {
            dataRow(sheet, 2 + i, i + 1, s, i);
            // Percentages continue from the rows of the sheets before this one, and the last data
            // row, 1 + count, is marked 100%.
            progress(sheet, 2 + i, double(rowsBefore + size_t(i)) * 100.0 / double(m_total));
        }
        if (count > 0)
            progress(sheet, 1 + count, 100.0);
        return sheet;
    }

    const ArithmeticReport &m_r;
    size_t m_total;
    QString m_lastProgress;
};

} // namespace

Workbook ArithmeticWorkbook(const ArithmeticReport &report)
{
    return WorkbookBuilder(report).build();
}

} // namespace halvex
