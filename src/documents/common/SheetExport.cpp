/*
 * Builds spreadsheet workbooks and writes them as xlsx files through the libxlsxwriter functions
 * that LoadXlsxWriterLibrary provides. CurveReportSheet lays a curve report out as a Sheet of
 * cells, merges, progress texts and a picture. WriteWorkbook writes each sheet to a temporary file
 * with a SheetWriter, and all sheets share one FormatCache. The file is committed only when every
 * sheet and the final close succeeded. SheetWriter visits the occupied rows in ascending order,
 * writing each row's cells, merges and progress texts with event breaks between rows.
 */
#include "documents/common/SheetExport.h"

#include "app/CNumberLocale.h"
#include "app/EventBreaks.h"
#include "app/NumberText.h"
#include "app/RunAside.h"
#include "app/TempFileCommit.h"
#include "documents/common/XlsxWriterLibrary.h"

#include <QFile>
#include <QSize>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace halvex {
namespace {

// Picture offsets and boxes come in points, but the library takes pixels, at 96 per inch against
// 72 points per inch: 72 points give 96 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// One libxlsxwriter format per distinct cell format.
class FormatCache {
public:
    // Formats belong to the workbook they were added to, so one cache serves every sheet of that
    // workbook.
    FormatCache(const XlsxWriterLibrary &x, lxw_workbook *workbook) : m_x(x), m_workbook(workbook) {}

    lxw_format *get(const CellFormat &f)
    {
        // The key holds exactly the fields read below, so cells with equal fields share one
        // library format instead of adding a format per cell.
        const auto key = std::make_tuple(f.numberFormat, f.fontName, f.fontSize, f.bold, int(f.align), f.border);
        if (auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
        lxw_format *format = m_x.workbook_add_format(m_workbook);
        // The UTF-8 copies are locals, so the pointers handed to the setters stay valid for each
        // call.
        const QByteArray font = f.fontName.toUtf8(), number = f.numberFormat.toUtf8();
        if (!f.fontName.isEmpty())
            m_x.format_set_font_name(format, font.constData());
        // A size of 0 or below sets no size, leaving the library's default.
        if (f.fontSize > 0)
            m_x.format_set_font_size(format, f.fontSize);
        if (!f.numberFormat.isEmpty())
            m_x.format_set_num_format(format, number.constData());
        if (f.border)
            m_x.format_set_border(format, LXW_BORDER_THIN);
        if (f.bold)
            m_x.format_set_bold(format);
        // General alignment sets nothing, leaving the library's default alignment.
        if (f.align == CellFormat::Align::Centre)
            m_x.format_set_align(format, LXW_ALIGN_CENTER);
        else if (f.align == CellFormat::Align::Left)
            m_x.format_set_align(format, LXW_ALIGN_LEFT);
        m_cache[key] = format;
        return format;
    }

private:
    const XlsxWriterLibrary &m_x;
    lxw_workbook *m_workbook;
    std::map<std::tuple<QString, QString, double, bool, int, bool>, lxw_format *> m_cache;
};

// Width and height of a PNG from its header.
QSize PngSize(const QByteArray &png)
{
    // By the PNG layout, the first 24 bytes hold the 8-byte signature, the IHDR length and type,
    // then width and height as big-endian 32-bit values at bytes 16 and 20. A shorter or foreign
    // buffer gives an empty size.
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return {};
    auto be32 = [&](int at) {
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The rows that hold anything, and the progress texts in row order (those of one row in the
// order given), passed once each as the rows go in: a text on every row costs no search.
void GatherRows(const Sheet &sheet, std::set<int> &rows, std::vector<std::pair<int, QString>> &texts)
{
    for (const auto &cell : sheet.cells())
        rows.insert(cell.first.first);
    for (const SheetMerge &m : sheet.merges)
        rows.insert(m.firstRow);
    texts = sheet.progress;
    // The sort is stable, so texts of one row keep their given order. Once sorted by row, the
    // texts can be consumed with a single forward iterator in write().
    std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &p : texts)
        rows.insert(p.first);
}

class SheetWriter {
public:
    SheetWriter(const XlsxWriterLibrary &x, lxw_worksheet *ws, FormatCache &formats) : m_x(x), m_ws(ws), m_formats(formats) {}

    [[nodiscard]] bool write(const Sheet &sheet, const std::function<void(const QString &)> &progress)
    {
        for (const SheetColumnFormat &c : sheet.columns)
            check(m_x.worksheet_set_column(m_ws, lxw_col_t(c.column), lxw_col_t(c.column), c.width, m_formats.get(c.format)));
        // The rows are gathered beside the event loop: a large sheet takes its time.
        std::set<int> rows;
        std::vector<std::pair<int, QString>> texts;
        RunAside([&] { GatherRows(sheet, rows, texts); });
        auto cell = sheet.cells().begin();
        auto text = texts.cbegin();
        EventBreaks breaks; // many rows take their time to go in
        // rows is a std::set, so each row comes once and in ascending order, even when cells,
        // merges and progress texts all name it.
        for (int row : rows) {
            breaks.take();
            // This single forward pass expects cells() in ascending row order. Every cell's row is
            // in `rows`, so no cell of an earlier row is left behind when the loop moves on.
            for (; cell != sheet.cells().end() && cell->first.first == row; ++cell)
                writeCell(row, cell->first.second, cell->second);
            for (const SheetMerge &m : sheet.merges)
                if (m.firstRow == row)
                    writeMerge(m);
            // A row's progress texts are reported only after its cells and merges have gone in.
            for (; text != texts.cend() && text->first == row; ++text)
                progress(text->second);
        }
        // The selection is a single cell; the curve sheet sets row 1, column 7.
        m_x.worksheet_set_selection(m_ws, lxw_row_t(sheet.selectedRow), lxw_col_t(sheet.selectedColumn),
                                lxw_row_t(sheet.selectedRow), lxw_col_t(sheet.selectedColumn));
        for (const SheetPicture &picture : sheet.pictures)
            insert(picture);
        // Writing goes on after a failed call, but the result reports it.
        return m_ok;
    }

private:
    // Latches failure: once any call fails, a later success cannot make m_ok true again.
    void check(lxw_error e) { m_ok = m_ok && e == LXW_NO_ERROR; }

    void writeCell(int row, int column, const SheetCell &c)
    {
        lxw_format *f = m_formats.get(c.format);
        const auto r = lxw_row_t(row);
        const auto col = lxw_col_t(column);
        switch (c.kind) {
        case SheetCell::Kind::Text: {
            const QByteArray t = c.text.toUtf8();
            check(m_x.worksheet_write_string(m_ws, r, col, t.constData(), f));
            break;
        }
        case SheetCell::Kind::Number: check(m_x.worksheet_write_number(m_ws, r, col, c.number, f)); break;
        case SheetCell::Kind::Blank: check(m_x.worksheet_write_blank(m_ws, r, col, f)); break;
        }
    }

    void writeMerge(const SheetMerge &m)
    {
        const QByteArray t = m.text.toUtf8();
        check(m_x.worksheet_merge_range(m_ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstColumn), lxw_row_t(m.lastRow),
                                    lxw_col_t(m.lastColumn), t.constData(), m_formats.get(m.format)));
        // The merge gave every cell the format; the cells past the bordered ones lose the border.
        if (m.lastBorderedColumn >= m.lastColumn || !m.format.border)
            return;
        // Example: a bordered merge over columns 0 to 5 with lastBorderedColumn 3 rewrites columns
        // 4 and 5 of each merged row as blanks in the same format without the border.
        CellFormat plain = m.format;
        plain.border = false;
        // The std::max keeps the start inside the merge. With lastBorderedColumn below firstColumn
        // (for example -1), every merged column loses its border.
        for (int row = m.firstRow; row <= m.lastRow; ++row)
            for (int column = std::max(m.firstColumn, m.lastBorderedColumn + 1); column <= m.lastColumn; ++column)
                check(m_x.worksheet_write_blank(m_ws, lxw_row_t(row), lxw_col_t(column), m_formats.get(plain)));
    }

    void insert(const SheetPicture &p)
    {
        const QSize size = PngSize(p.png);
        // An unreadable header marks the sheet as failed and inserts nothing.
        if (size.isEmpty()) {
            m_ok = false;
            return;
        }
        lxw_image_options options{};
        options.x_offset = int32_t(p.xOffset * kPixelsPerPoint);
        options.y_offset = int32_t(p.yOffset * kPixelsPerPoint);
        // The picture keeps its aspect: as large as its box allows in both directions.
        const double xScale = p.width > 0 ? p.width * kPixelsPerPoint / size.width() : 0;
        const double yScale = p.height > 0 ? p.height * kPixelsPerPoint / size.height() : 0;
        // Example: a 400 by 300 pixel PNG in a 150 by 150 point box (200 pixels) gives 0.5 and
        // about 0.667, so the scale is 0.5 and the picture shows at 200 by 150 pixels. A box with
        // one side 0 scales by the other side alone; with both sides 0, the picture keeps its own
        // size.
        const double scale = xScale > 0 && yScale > 0 ? std::min(xScale, yScale) : xScale > 0 ? xScale : yScale > 0 ? yScale : 1.0;
        options.x_scale = scale;
        options.y_scale = scale;
        // The picture keeps its place and size when the rows or columns beneath it are resized.
        options.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
        check(m_x.worksheet_insert_image_buffer_opt(m_ws, lxw_row_t(p.row), lxw_col_t(p.column),
                                                reinterpret_cast<const unsigned char *>(p.png.constData()),
                                                size_t(p.png.size()), &options));
    }

    const XlsxWriterLibrary &m_x;
    lxw_worksheet *m_ws;
    FormatCache &m_formats;
    bool m_ok = true;
};

// The curve sheet's cell formats: the column's number format (or text), bold, centred.
CellFormat BlockFormat(const SheetReport &r, int column, bool bold, bool centred, bool text = false)
{
    CellFormat f;
    // "@" is the spreadsheet's text format, so header cells stay text even in numeric columns.
    f.numberFormat = text ? QStringLiteral("@") : r.columns[size_t(column)].numberFormat;
    f.bold = bold;
    f.align = centred ? CellFormat::Align::Centre : CellFormat::Align::General;
    return f;
}

void AddDataRow(Sheet &sheet, const SheetReport &r, int row, const SheetRow &data)
{
    // Column 0 holds the row's number as text, and the values fill columns 1 onwards. A row with
    // fewer values than columns gets blanks, so those cells still carry the column's format.
    sheet.setText(row, 0, FormatWhole(data.number), BlockFormat(r, 0, false, true));
    for (int c = 1; c < int(r.columns.size()); ++c) {
        if (size_t(c - 1) < data.values.size())
            sheet.setNumber(row, c, data.values[size_t(c - 1)], BlockFormat(r, c, false, true));
        else
            sheet.setBlank(row, c, BlockFormat(r, c, false, true));
    }
}

void AddHeaders(Sheet &sheet, const SheetReport &r, int row)
{
    for (int c = 0; c < int(r.columns.size()); ++c)
        sheet.setText(row, c, r.columns[size_t(c)].header, BlockFormat(r, c, true, false, true));
}

} // namespace

QString PeakRowProgress(int r, int peakCount)
{
    // Peak rows report from 0% up to under 10%: row 3 of 10 gives 3 * 10 / 10 = 3, shown as "3%".
    // CurveReportSheet calls this only while k is below a nonzero peak count.
    return FormatWhole(RoundHalfEven(double(r) * 10.0 / peakCount)) + QLatin1Char('%');
}

QString PointRowProgress(int i, int pointCount)
{
    // Point rows take the span from 10% to 100%: point 499 of 1000 gives 499 * 90 / 1000 + 10 =
    // 54.91, shown as "55%".
    return FormatWhole(RoundHalfEven(double(i) * 90.0 / pointCount + 10.0)) + QLatin1Char('%');
}

void AddCurveSheetRows(SheetReport &report, const std::vector<int> &peaks, const std::vector<int> &valleys,
                       int points, const std::function<SheetRow(int, int)> &row)
{
    // Peaks and then valleys are numbered in one run, so with 2 peaks and 1 valley the valley is
    // number 3. Points are numbered from 1 on their own. row() gets the printed number and the
    // data index.
    int number = 0;
    for (const std::vector<int> *list : {&peaks, &valleys})
        for (int p : *list)
            report.peakRows.push_back(row(++number, p));
    for (int i = 0; i < points; ++i)
        report.pointRows.push_back(row(i + 1, i));
}

Sheet CurveReportSheet(const SheetReport &r)
{
    Sheet sheet;
    sheet.name = r.caption;
    // With no columns, the sheet has a name only: no caption, headers or rows.
    if (r.columns.empty())
        return sheet;
    const int last = int(r.columns.size()) - 1;
    for (int c = 0; c <= last; ++c)
        sheet.columns.push_back({c, r.columns[size_t(c)].width, BlockFormat(r, c, false, false)});
    // Rows 0 to 2 hold the caption, the range line and the peak title, each merged across all
    // columns.
    sheet.merge(0, 0, last, r.caption, BlockFormat(r, 0, true, false));
    sheet.merge(1, 0, last, r.rangeLine, BlockFormat(r, 0, false, false));
    sheet.merge(2, 0, last, r.peakTitle, BlockFormat(r, 0, true, false));
    AddHeaders(sheet, r, 3);
    const int peaks = int(r.peakRows.size()), points = int(r.pointRows.size());
    // With no peaks, row 4 holds the no-peak text and the data title moves to row 5. With k peaks,
    // the peaks fill rows 4 to 3 + k and the title follows at row k + 4.
    if (peaks == 0)
        sheet.merge(4, 0, last, r.noPeakText, BlockFormat(r, 0, false, false));
    for (int k = 0; k < peaks; ++k) {
        AddDataRow(sheet, r, 4 + k, r.peakRows[size_t(k)]);
        sheet.progress.emplace_back(4 + k, PeakRowProgress(k, peaks));
    }
    // The 10% text goes on the last peak row (or on the no-peak row). It is added after that row's
    // own peak text, so the stable sort in GatherRows keeps it last.
    sheet.progress.emplace_back(peaks > 0 ? 3 + peaks : 4, QStringLiteral("10%"));
    const int titleRow = peaks > 0 ? peaks + 4 : 5;
    sheet.merge(titleRow, 0, last, r.dataTitle, BlockFormat(r, 0, true, false));
    AddHeaders(sheet, r, titleRow + 1);
    if (points == 0) {
        // With no points, the no-data text goes unmerged in column 0, with formatted blanks across
        // the other columns.
        sheet.setText(titleRow + 2, 0, r.noDataText, BlockFormat(r, 0, false, false));
        for (int c = 1; c <= last; ++c)
            sheet.setBlank(titleRow + 2, c, BlockFormat(r, c, false, false));
    }
    for (int i = 0; i < points; ++i) {
        AddDataRow(sheet, r, titleRow + 2 + i, r.pointRows[size_t(i)]);
        // A progress text every 100 points and on the last point. For example, 250 points report
        // at i = 99, 199 and 249, the last as 100%.
        if (i % 100 == 99 || i == points - 1)
            sheet.progress.emplace_back(titleRow + 2 + i, PointRowProgress(i, points));
    }
    if (points > 0)
        sheet.progress.emplace_back(titleRow + 1 + points, QStringLiteral("100%"));
    sheet.selectedRow = 1;
    sheet.selectedColumn = 7;
    // The picture is anchored at cell (0, 0) and placed by its left and top offsets in points.
    if (!r.picturePng.isEmpty())
        sheet.pictures.push_back({r.picturePng, 0, 0, r.pictureLeft, r.pictureTop, r.pictureWidth, r.pictureHeight});
    return sheet;
}

bool WriteWorkbook(const QString &path, Workbook book, const std::function<void(const QString &)> &progress)
{
    const XlsxWriterLibrary *x = LoadXlsxWriterLibrary();
    // Without the library, nothing is written and no progress is reported.
    if (!x)
        return false;
    TempFileCommit file(path);
    if (!file.isValid())
        return false;
    // QFile::encodeName gives the path in the local 8-bit file-name encoding, which the library's
    // C file functions take.
    const QByteArray tempPath = QFile::encodeName(file.tempPath());
    lxw_workbook *wb = x->workbook_new(tempPath.constData());
    // A workbook that cannot be created returns false before any sheet is written.
    if (!wb)
        return false;
    FormatCache formats(*x, wb);
    QStringList names;
    bool ok = true;
    for (const Sheet &sheet : book.sheets) {
        // Each name is made against the names already taken by the earlier sheets.
        names << ValidSheetName(sheet.name, names);
        const QByteArray name = names.last().toUtf8();
        lxw_worksheet *ws = x->workbook_add_worksheet(wb, name.constData());
        // A null worksheet or a failed sheet ends the loop, and later sheets are not attempted.
        ok = ws && SheetWriter(*x, ws, formats).write(sheet, progress);
        if (!ok)
            break;
    }
    // The workbook's final write takes its time for a large sheet: the program meanwhile takes
    // its input. A workbook closed after a failed sheet is not committed. The cells are let go
    // there too: many take their time to free.
    const bool written = RunAsideFor([&] {
        // The library writes every number of the file (cells, widths, heights, margins, font
        // sizes) here, with the C library's printf: the point of the file format, whatever
        // locale the process is in.
        const CNumbersOnThisThread numbers;
        // The write counts only when both the close succeeded and the C number form held on this
        // thread.
        const bool closed = x->workbook_close(wb) == LXW_NO_ERROR && numbers.isValid();
        // book was taken by value, so this function owns the sheets it frees here.
        book = Workbook();
        // Through short-circuit evaluation, commit() runs only when the close and every sheet
        // succeeded.
        return closed && ok && file.commit();
    });
    // One empty progress text follows every attempt that reached a workbook, whether it succeeded
    // or failed; the earlier returns send none.
    progress(QString());
    return written;
}

} // namespace halvex
