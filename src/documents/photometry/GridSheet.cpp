/*
 * Turns a record-grid report into the spreadsheet model. Row 0 holds the bold title merged across
 * every column, followed by the head lines and a bold header row, then either one row per record
 * or a single no-record row. Every cell takes its column's number format through ColumnFormat.
 * Alignment depends on whether records exist, the column's left flag and the centred-column limit.
 * Each record row also gets a progress text.
 */
#include "documents/photometry/GridSheet.h"

#include "app/NumberText.h"

namespace halvex {
namespace {

// Every cell in the sheet is built here, so each one carries its column's number format, with only
// the weight and alignment varying.
CellFormat ColumnFormat(const GridSheetColumn &column, bool bold, CellFormat::Align align)
{
    CellFormat f;
    f.numberFormat = column.numberFormat;
    f.bold = bold;
    f.align = align;
    return f;
}

} // namespace

QString GridRowProgress(int i, int count)
{
    // The pattern "0" rounds the percentage. For example, i = 1 of count = 3 gives 33.33, written
    // "33%". The first row gives "0%".
    return FormatPattern(double(i) * 100.0 / count, QStringLiteral("0")) + QLatin1Char('%');
}

Sheet GridReportSheet(const GridSheetReport &r)
{
    Sheet sheet;
    sheet.name = r.caption;
    // With no columns the sheet keeps only its name, because everything below needs column 0 and
    // last >= 0.
    if (r.columns.empty())
        return sheet;
    const int last = int(r.columns.size()) - 1;
    const bool records = !r.rows.empty();
    // Without records every cell is General. With records, left columns are Left, and in record
    // rows the columns below centredColumns are Centre. For example, centredColumns = 4 centres
    // columns 0 to 3.
    auto align = [&](int col, bool recordRow) {
        if (!records)
            return CellFormat::Align::General;
        if (r.columns[size_t(col)].left)
            return CellFormat::Align::Left;
        return recordRow && col < r.centredColumns ? CellFormat::Align::Centre : CellFormat::Align::General;
    };
    for (int c = 0; c <= last; ++c)
        sheet.columns.push_back({c, r.columns[size_t(c)].width, ColumnFormat(r.columns[size_t(c)], false, align(c, false))});

    sheet.merge(0, 0, last, r.titleLine, ColumnFormat(r.columns[0], true, CellFormat::Align::General));
    int row = 1;
    for (int k = 0; k < r.headLines.size(); ++k, ++row) {
        const CellFormat plain = ColumnFormat(r.columns[0], false, CellFormat::Align::General);
        // The first mergedHeadLines lines span the block. The rest fill column A and leave blanks
        // that still carry each column's format.
        if (k < r.mergedHeadLines) {
            sheet.merge(row, 0, last, r.headLines[k], plain);
            continue;
        }
        sheet.setText(row, 0, r.headLines[k], plain);
        for (int c = 1; c <= last; ++c)
            sheet.setBlank(row, c, ColumnFormat(r.columns[size_t(c)], false, CellFormat::Align::General));
    }
    for (int c = 0; c <= last; ++c) {
        CellFormat f = ColumnFormat(r.columns[size_t(c)], true, align(c, false));
        // The header cells' number format is forced to "@".
        if (r.textHeader)
            f.numberFormat = QStringLiteral("@");
        sheet.setText(row, c, r.columns[size_t(c)].header, f);
    }
    ++row;
    // Without records, one row carries noRecordText and the function returns without any progress
    // entries.
    if (!records) {
        sheet.setText(row, 0, r.noRecordText, ColumnFormat(r.columns[0], false, CellFormat::Align::General));
        for (int c = 1; c <= last; ++c)
            sheet.setBlank(row, c, ColumnFormat(r.columns[size_t(c)], false, CellFormat::Align::General));
        return sheet;
    }
    const int count = int(r.rows.size());
    for (int i = 0; i < count; ++i, ++row) {
        const std::vector<std::variant<QString, double>> &values = r.rows[size_t(i)];
        for (int c = 0; c <= last; ++c) {
            const CellFormat f = ColumnFormat(r.columns[size_t(c)], false, align(c, true));
            // A record row shorter than the column list gets formatted blanks in its missing
            // columns.
            if (size_t(c) >= values.size())
                sheet.setBlank(row, c, f);
            else if (const auto *text = std::get_if<QString>(&values[size_t(c)]))
                sheet.setText(row, c, *text, f);
            else
                sheet.setNumber(row, c, std::get<double>(values[size_t(c)]), f);
        }
        sheet.progress.emplace_back(row, GridRowProgress(i, count));
    }
    // The loop leaves row one past the last record row, so row - 1 is that row, which then holds
    // both its own progress text and "100%".
    sheet.progress.emplace_back(row - 1, QStringLiteral("100%"));
    return sheet;
}

} // namespace halvex
