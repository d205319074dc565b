#include "documents/common/ReportTable.h"

#include "app/PageSurface.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextWrap.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace halvex {

double ReportPageMargin(const PageSurface &page)
{
    return std::max(kLeastReportMargin, page.pageHeight() / 30);
}

std::array<int32_t, 5> ReportTableColumns(double w)
{
    return {PageTwips(w / 20), PageTwips(w * 4 / 20), PageTwips(w * 10 / 20), PageTwips(w * 14 / 20),
            PageTwips(w * 19 / 20)};
}

double ReportTextGap(PageSurface &page)
{
    const bool bold = page.font().bold();
    page.setFontBold(false);
    const double gap = page.textWidth(QStringLiteral("0"));
    page.setFontBold(bold);
    return gap;
}

QStringList WrapReportText(PageSurface &page, const QString &text, double width)
{
    return WrapText(text, width, [&page](const QString &t) { return page.textWidth(t); });
}

QStringList WrapReportParts(PageSurface &page, const QStringList &parts, double width)
{
    QStringList lines;
    QString line;
    for (const QString &part : parts) {
        if (!line.isEmpty() && page.textWidth(line + part) <= width) {
            line += part;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // A part wider than the width wraps within itself; what follows may join its last line.
        QStringList own = WrapReportText(page, part, width);
        line = own.takeLast();
        lines << own;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

std::vector<QStringList> MakeReportRows(PageSurface &page, int count, const std::function<QStringList(int)> &row)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        page.takeBreak();
        rows.push_back(row(i));
    }
    return rows;
}

PrintedTableEnd PrintLinesOnPages(PageSurface &page, int32_t x, int32_t y, const QStringList &lines, double step)
{
    const double margin = ReportPageMargin(page), bottom = page.pageHeight() - margin;
    for (const QString &line : lines) {
        if (y + page.textHeight(line) > bottom && y > margin) {
            if (!page.newPage())
                return {y, false};
            y = PageTwips(margin);
        }
        PrintAt(page, x, y, line);
        y = PageTwips(y + step);
    }
    return {y, true};
}

namespace {

// What a column's texts need: the widest whole text and the widest part that cannot be
// broken, of the cells and of the header apart.
struct ColumnNeeds {
    double cellFull = 0, cellLeast = 0, headFull = 0, headLeast = 0;
    // A column of numbers: none of its cells may break.
    [[nodiscard]] bool numbers() const { return cellLeast >= cellFull; }
};

// A part of a text this many "0" wide or narrower is never broken inside.
constexpr int kWholePartDigits = 12;

// `least` takes the widest part that cannot be broken, counted no wider than `longest`.
void Measure(PageSurface &page, const QString &text, double longest, double &full, double &least)
{
    const double width = page.textWidth(text);
    full = std::max(full, width);
    if (std::min(width, longest) <= least)
        return;
    for (const TextPart &part : WrapParts(text))
        least = std::max(least, std::min(page.textWidth(part.text), longest));
}

// What the columns need at the current font. With `breakLongParts` a part wider than
// kWholePartDigits digits may break between characters, so it counts as that wide.
std::vector<ColumnNeeds> MeasureColumns(PageSurface &page, const PrintedTable &t, bool breakLongParts)
{
    const size_t n = t.columns.size();
    std::vector<ColumnNeeds> needs(n);
    const double longest = breakLongParts ? kWholePartDigits * ReportTextGap(page) : HUGE_VAL;
    const bool bold = page.font().bold();
    page.setFontBold(t.headerBold);
    for (size_t i = 0; i < n && i < size_t(t.headers.size()); ++i)
        Measure(page, t.headers.at(int(i)), longest, needs[i].headFull, needs[i].headLeast);
    page.setFontBold(bold);
    for (const QStringList &row : t.rows) {
        page.takeBreak(); // many rows take their time to measure
        for (size_t i = 0; i < n && i < size_t(row.size()); ++i)
            Measure(page, row.at(int(i)), longest, needs[i].cellFull, needs[i].cellLeast);
    }
    return needs;
}

// One line of a row: the columns on it and their left edges, the last ending at `right`.
struct Band {
    std::vector<size_t> columns;
    std::vector<int32_t> x;
    int32_t right = 0;
};

// Gives the text columns (want > 0) the room left of `room`, in proportion to what they want,
// each at least its least and at most what it wants.
void ShareRoom(std::vector<double> &width, const std::vector<double> &least, const std::vector<double> &want, double room)
{
    std::vector<bool> settled(width.size(), false);
    for (size_t i = 0; i < width.size(); ++i)
        settled[i] = want[i] <= 0;
    for (bool changed = true; changed;) {
        changed = false;
        double budget = room, wanted = 0;
        for (size_t i = 0; i < width.size(); ++i)
            settled[i] ? budget -= width[i] : wanted += want[i];
        for (size_t i = 0; i < width.size() && wanted > 0; ++i) {
            if (settled[i])
                continue;
            const double share = budget * want[i] / wanted;
            if (share >= want[i] || share <= least[i]) {
                width[i] = share >= want[i] ? want[i] : least[i];
                settled[i] = changed = true;
                break;
            }
            width[i] = share;
        }
    }
}

// Moves width to the columns narrower than they want from those wider than they want, as far
// as it goes; each gets a share in proportion to what it lacks or has over.
void MoveWidth(std::vector<double> &width, const std::vector<double> &want)
{
    double deficit = 0, surplus = 0;
    for (size_t i = 0; i < width.size(); ++i)
        (want[i] > width[i] ? deficit : surplus) += std::abs(want[i] - width[i]);
    const double moved = std::min(deficit, surplus);
    for (size_t i = 0; i < width.size() && moved > 0; ++i) {
        if (want[i] > width[i])
            width[i] += (want[i] - width[i]) * moved / deficit;
        else
            width[i] -= (width[i] - want[i]) * moved / surplus;
    }
}

// The widths of some columns within `room`: empty when their least widths do not fit. Each
// width holds the gap after the column (none after the last) and a twip for rounding.
std::vector<double> FitWidths(const std::vector<ColumnNeeds> &needs, const std::vector<size_t> &columns, double room,
                              double gap, const std::vector<double> &nominal)
{
    const size_t n = columns.size();
    std::vector<double> full(n), numberWidth(n), numberLeast(n), least(n), want(n);
    double fullSum = 0;
    for (size_t k = 0; k < n; ++k) {
        const ColumnNeeds &c = needs[columns[k]];
        const double space = (k + 1 < n ? gap : 0.0) + 1;
        full[k] = std::max(c.cellFull, c.headFull) + space;
        fullSum += full[k];
        const bool numbers = c.numbers();
        numberWidth[k] = numbers ? full[k] : 0;
        numberLeast[k] = numbers ? std::max(c.cellFull, c.headLeast) + space : 0;
        least[k] = numbers ? 0 : std::min(std::max(c.cellLeast, c.headLeast) + space, room);
        want[k] = numbers ? 0 : full[k];
    }
    if (fullSum <= room) {
        std::vector<double> width = nominal;
        if (width.size() != n) // no given edges: an even share
            width.assign(n, room / double(n));
        MoveWidth(width, full);
        return width;
    }
    // Headers of numbers whole if the rest holds the texts, else wrapped.
    for (const std::vector<double> *numberWidths : {&numberWidth, &numberLeast}) {
        const double fixed = std::accumulate(numberWidths->begin(), numberWidths->end(), 0.0);
        const double textLeast = std::accumulate(least.begin(), least.end(), 0.0);
        if (fixed + textLeast > room)
            continue;
        std::vector<double> width = *numberWidths;
        for (size_t k = 0; k < n; ++k)
            if (want[k] > 0)
                width[k] = least[k];
        ShareRoom(width, least, want, room);
        return width;
    }
    return {};
}

// The table's column layout at the current font: one band when the columns fit side by
// side, else as many as they need.
std::vector<Band> LayoutBands(PageSurface &page, const PrintedTable &t, const std::vector<ColumnNeeds> &needs)
{
    const size_t n = t.columns.size();
    const double left = t.columns.front(), room = double(t.ruleEnd) - left, gap = ReportTextGap(page);
    std::vector<double> nominal(n);
    double nominalSum = 0;
    for (size_t i = 0; i < n; ++i)
        nominalSum += nominal[i] = std::max(0.0, double(i + 1 < n ? t.columns[i + 1] : t.ruleEnd) - t.columns[i]);
    for (double &w : nominal)
        w *= nominalSum > 0 ? room / nominalSum : 0;
    auto band = [&](const std::vector<size_t> &columns, double x, const std::vector<double> &widths) {
        Band b{columns, {}, t.ruleEnd};
        for (double w : widths) {
            b.x.push_back(PageTwips(x));
            x += w;
        }
        return b;
    };
    std::vector<size_t> all(n);
    std::iota(all.begin(), all.end(), size_t(0));
    if (const std::vector<double> widths = FitWidths(needs, all, room, gap, nominal); !widths.empty())
        return {band(all, left, widths)};
    // Bands: the first column once, the others from its right edge on as many lines as needed.
    const ColumnNeeds &first = needs.front();
    const double indent = std::max(first.cellFull, first.headLeast) + gap + 1;
    std::vector<Band> bands;
    std::vector<size_t> columns = {0};
    std::vector<double> widths;
    double x = left;
    for (size_t i = 1; i <= n; ++i) {
        std::vector<size_t> wider = columns;
        if (i < n)
            wider.push_back(i);
        const double bandRoom = double(t.ruleEnd) - x;
        std::vector<double> fitted = i < n ? FitWidths(needs, wider, bandRoom, gap, {}) : std::vector<double>{};
        if (!fitted.empty() && i < n) {
            columns = wider;
            widths = fitted;
            continue;
        }
        if (widths.empty()) // a column wider than a band alone
            widths = {bandRoom};
        bands.push_back(band(columns, x, widths));
        x = left + indent;
        columns = {i};
        widths.clear();
        if (i < n && !(fitted = FitWidths(needs, columns, double(t.ruleEnd) - x, gap, {})).empty())
            widths = fitted;
    }
    return bands;
}

// The bands of a table at the largest size, from textPoints down to leastPoints, at which its
// rows stand on one line each: first with every part of a text whole, then with the long
// parts broken between characters; else in bands at leastPoints. Leaves the font at the size
// laid out for.
std::vector<Band> LayoutTable(PageSurface &page, const PrintedTable &t)
{
    const double largest = std::max(1.0, t.textPoints), least = std::clamp(t.leastPoints, 1.0, largest);
    std::vector<Band> bands;
    for (const bool breakLongParts : {false, true}) {
        for (double points = largest;; points = std::max(least, points * 0.9)) {
            page.setFontSize(points);
            bands = LayoutBands(page, t, MeasureColumns(page, t, breakLongParts));
            if (bands.size() == 1)
                return bands;
            if (points <= least)
                break;
        }
    }
    return bands;
}

// The width a cell's text may take: its column less the gap, the last column of its band up
// to the band's end.
double CellWidth(const Band &b, size_t k, double gap)
{
    const bool last = k + 1 == b.x.size();
    return double(last ? b.right : b.x[k + 1]) - b.x[k] - (last ? 0.0 : gap);
}

// The lines of a row's cells, band by band.
std::vector<std::vector<QStringList>> WrapRow(PageSurface &page, const std::vector<Band> &bands, const QStringList &cells)
{
    const double gap = ReportTextGap(page);
    std::vector<std::vector<QStringList>> wrapped;
    for (const Band &b : bands) {
        std::vector<QStringList> band;
        for (size_t k = 0; k < b.columns.size(); ++k) {
            const size_t c = b.columns[k];
            band.push_back(c < size_t(cells.size()) ? WrapReportText(page, cells.at(int(c)), CellWidth(b, k, gap)) : QStringList());
        }
        wrapped.push_back(band);
    }
    return wrapped;
}

int LineCount(const std::vector<QStringList> &band)
{
    int lines = 1;
    for (const QStringList &cell : band)
        lines = std::max(lines, int(cell.size()));
    return lines;
}

int LineCount(const std::vector<std::vector<QStringList>> &row)
{
    int lines = 0;
    for (const std::vector<QStringList> &band : row)
        lines += LineCount(band);
    return lines;
}

// Prints a wrapped row from y, lines h apart; returns the y below its last line.
double PrintRow(PageSurface &page, const std::vector<Band> &bands, const std::vector<std::vector<QStringList>> &row,
                double y, double h)
{
    for (size_t b = 0; b < bands.size(); ++b) {
        for (size_t k = 0; k < bands[b].x.size(); ++k)
            for (int i = 0; i < row[b][k].size(); ++i)
                PrintAt(page, bands[b].x[k], PageTwips(y + i * h), row[b][k].at(i));
        y += LineCount(row[b]) * h;
    }
    return y;
}

} // namespace

namespace {

void ReleaseRows(PageSurface &page, std::vector<QStringList> &rows)
{
    constexpr size_t kPart = 2000;
    while (!rows.empty()) {
        page.takeBreak();
        rows.resize(rows.size() - std::min(rows.size(), kPart));
    }
}

} // namespace

PrintedTableEnd PrintTable(PageSurface &page, int32_t topY, PrintedTable t)
{
    const auto release = qScopeGuard([&page, &t] { ReleaseRows(page, t.rows); });
    if (t.columns.empty())
        return {topY, true};
    const int32_t left = t.columns.front();
    const double margin = ReportPageMargin(page), bottom = page.pageHeight() - margin;
    page.ForeColor = Qt::black;
    page.setFontSize(t.titlePoints);
    page.setFontBold(t.titleBold);
    const QStringList titleLines = t.title.isEmpty() ? QStringList() : WrapReportText(page, t.title, t.ruleEnd - left);
    const double titleLine = page.textHeight(t.title), titleHeight = double(titleLines.size()) * titleLine;
    page.setFontBold(false);
    const std::vector<Band> bands = LayoutTable(page, t);
    const double textPoints = page.font().pointSizeF();
    const double h = page.textHeight(QStringLiteral("0"));
    auto wrap = [&](const QStringList &cells, bool bold) {
        page.setFontBold(bold);
        auto lines = WrapRow(page, bands, cells);
        page.setFontBold(false);
        return lines;
    };
    const auto header = wrap(t.headers, t.headerBold);
    const double headerHeight = h * (t.spaceAbove + LineCount(header) + t.spaceBelow);
    // The title and header stand with the first two rows (or the message under them).
    double keep = titleHeight + headerHeight;
    if (t.rows.empty())
        keep += t.headerOnly ? 0.0 : 1.25 * h;
    for (size_t r = 0; r < t.rows.size() && r < 2; ++r)
        keep += (LineCount(wrap(t.rows[r], false)) + 0.5) * h;
    if (topY + keep > bottom && topY > margin) {
        if (!page.newPage())
            return {topY, false};
        topY = PageTwips(margin);
    }
    if (!titleLines.isEmpty()) {
        page.setFontSize(t.titlePoints);
        page.setFontBold(t.titleBold);
        for (int i = 0; i < titleLines.size(); ++i)
            PrintAt(page, left, PageTwips(topY + i * titleLine), titleLines.at(i));
        page.setFontSize(textPoints);
        page.setFontBold(false);
    }
    // The header and its rule from y; y then stands at the rule.
    auto printHeader = [&](double from) {
        page.setFontBold(t.headerBold);
        const double end = PrintRow(page, bands, header, PageTwips(from + h * t.spaceAbove), h);
        page.setFontBold(false);
        const int32_t ruleY = PageTwips(end + h * t.spaceBelow);
        page.DrawWidth = t.headerRuleWidth;
        page.DrawStyle = Qt::SolidLine;
        page.Line(left, ruleY, t.ruleEnd, ruleY, Qt::black);
        page.DrawWidth = t.rowRuleWidth;
        return ruleY;
    };
    int32_t y = printHeader(topY + titleHeight);
    if (t.headerOnly)
        return {PageTwips(page.CurrentY), true};
    if (t.rows.empty()) {
        PrintAt(page, left, PageTwips(y + h / 4), t.emptyMessage);
        return {PageTwips(page.CurrentY), true};
    }
    for (const QStringList &cells : t.rows) {
        page.takeBreak(); // many rows take their time to print
        const auto row = wrap(cells, false);
        y = PageTwips(y + h / 4);
        if (y + LineCount(row) * h > bottom) {
            if (!page.newPage())
                return {PageTwips(page.CurrentY), false};
            y = PageTwips(printHeader(margin - h * t.spaceAbove) + h / 4);
        }
        y = PageTwips(PrintRow(page, bands, row, y, h) + h / 4);
        if (t.rowRuleWidth > 0)
            page.Line(left, y, t.ruleEnd, y, Qt::black);
    }
    return {y, true};
}

namespace {

// The four-column tables of a curve report at their fixed columns.
PrintedTable CurveReportTable(PageSurface &page, const QString &title, const std::array<QString, 4> &headers)
{
    const std::array<int32_t, 5> c = ReportTableColumns(page.pageWidth());
    PrintedTable t;
    t.title = title;
    t.columns.assign(c.begin(), c.begin() + 4);
    t.ruleEnd = c[4];
    t.headers = QStringList(headers.begin(), headers.end());
    return t;
}

} // namespace

int32_t PrintListTable(PageSurface &page, int32_t topY, const ListTable &list)
{
    PrintedTable t = CurveReportTable(page, list.title, list.headers);
    for (const std::array<QString, 4> &row : list.rows)
        t.rows.push_back(QStringList(row.begin(), row.end()));
    t.emptyMessage = list.emptyMessage;
    t.headerOnly = list.headerOnly;
    return PrintTable(page, topY, std::move(t)).y;
}

int32_t PrintRecordTable(PageSurface &page, int32_t topY, const RecordTable &record)
{
    PrintedTable t = CurveReportTable(page, record.title, record.headers);
    t.rows.push_back(QStringList(record.row.begin(), record.row.end()));
    t.spaceAbove = record.spaceAbove;
    t.spaceBelow = record.spaceBelow;
    t.rowRuleWidth = record.thinAfterFirstRule ? 1 : 2;
    const PrintedTableEnd end = PrintTable(page, topY, std::move(t));
    return end.complete ? end.y : 0;
}

} // namespace halvex
