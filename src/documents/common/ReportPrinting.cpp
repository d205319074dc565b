#include "documents/common/ReportPrinting.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/OptionKeys.h"
#include "app/TempFileCommit.h"
#include "app/PageSurface.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "datafiles/ProgramVersion.h"

#include "documents/common/ExportPath.h"
#include "resources/StringTable.h"
#include "app/CommonDialog.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveScene.h"
#include "documents/common/DocumentHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace halvex {

int32_t PageTwips(double value)
{
    return int32_t(RoundHalfEven(double(float(value))));
}

namespace {

// A head cell drawn smaller than this share of its size is clipped instead.
constexpr double kLeastHeadCellScale = 2.0 / 3.0;

// Prints a head cell with its top-left corner at (x, y) within the width: smaller when it is
// too wide, clipped when it is still too wide at the least size. The font stays as it was.
void PrintHeadCell(PageSurface &page, double x, double y, double width, const ReportHeadCell &cell)
{
    const QFont font = page.font();
    auto cellWidth = [&page, &cell] {
        return page.textWidth(cell.text)
               + (cell.more.isEmpty() ? 0.0 : ReportTextGap(page) + page.textWidth(cell.more));
    };
    const double least = font.pointSizeF() * kLeastHeadCellScale;
    for (double points = font.pointSizeF(); cellWidth() > width && points > least;) {
        points = std::max(least, points * 0.95);
        page.setFontSize(points);
    }
    QString text = ClipReportText(page, cell.text, width);
    QString more;
    if (!cell.more.isEmpty() && text == cell.text)
        more = ClipReportText(page, cell.more, width - page.textWidth(text) - ReportTextGap(page));
    page.CurrentX = x;
    page.CurrentY = y;
    page.Print(text);
    if (!more.isEmpty()) {
        page.CurrentX = x + page.textWidth(text) + ReportTextGap(page);
        page.CurrentY = y;
        page.Print(more);
    }
    page.setFont(font);
}

} // namespace

void PrintReportHead(PageSurface &page, const QString &title, const std::vector<ReportHeadRow> &rows)
{
    const double w = page.pageWidth();
    page.setFontSize(12);
    const double x0 = w / 20, y0 = w / 30;
    page.setFontSize(14);
    page.setFontBold(true);
    page.CurrentX = (w - page.textWidth(title)) / 2;
    page.CurrentY = y0;
    page.Print(title);
    page.setFontSize(12);
    page.setFontBold(false);
    page.DrawStyle = Qt::SolidLine;
    const double h = page.textHeight(title), hA = page.textHeight(QStringLiteral("A"));
    const double yb = page.CurrentY + h;
    const int count = int(rows.size());
    for (int i = 0; i <= count; ++i)
        page.Line(x0, yb + 1.5 * h * i, w - x0, yb + 1.5 * h * i, Qt::black);
    for (double x : {x0, w / 2, w - x0})
        page.Line(x, yb, x, yb + 1.5 * h * count, Qt::black);
    const double cell = w / 2 - x0 - 2 * hA;
    for (int i = 0; i < count; ++i) {
        const double y = yb + (0.25 + 1.5 * i) * h;
        PrintHeadCell(page, x0 + hA, y, cell, rows[size_t(i)].left);
        PrintHeadCell(page, w / 2 + hA, y, cell, rows[size_t(i)].right);
    }
}

int32_t PrintReportHeadAt(PageSurface &page, int32_t left, int32_t top, const QString &title,
                          const std::vector<ReportHeadRow> &rows, int gapRows)
{
    const double w = page.pageWidth();
    const QString zero = QStringLiteral("0");
    page.setFontSize(14);
    page.setFontBold(true);
    PrintAt(page, PageTwips(w / 2 - page.textWidth(title) / 2), top, title);
    const double y0 = top + 1.5 * page.textHeight(zero);
    page.setFontSize(12);
    page.setFontBold(false);
    page.DrawStyle = Qt::SolidLine;
    const int32_t r = PageTwips(1.5 * page.textHeight(zero));
    const int count = int(rows.size());
    for (int i = 0; i <= count; ++i) {
        const int32_t y = PageTwips(y0 + double(i) * r);
        page.Line(left, y, w - left, y, Qt::black);
    }
    for (double x : {double(left), w / 2, w - left})
        page.Line(x, y0, x, y0 + double(count) * r, Qt::black);
    const double indent = page.textWidth(zero);
    const double cell = w / 2 - left - 2 * indent;
    for (int i = 0; i < count; ++i) {
        const int32_t y = PageTwips(y0 + double(i) * r + r / 4.0);
        PrintHeadCell(page, PageTwips(left + indent), y, cell, rows[size_t(i)].left);
        PrintHeadCell(page, PageTwips(w / 2 + indent), y, cell, rows[size_t(i)].right);
    }
    return PageTwips(y0 + double(count + gapRows) * r);
}

bool BreakPageBeforeRow(PageSurface &page, int32_t &y, double rowHeight)
{
    const double h = page.pageHeight();
    if (y <= h - h / 30 && y + rowHeight <= h)
        return true;
    if (!page.newPage())
        return false;
    y = PageTwips(h / 30);
    return true;
}

void SetReportFont(PageSurface &page, const UiFont &font)
{
    QFont reportFont(font.UiFontName);
    reportFont.setPointSizeF(12);
    page.setFont(reportFont);
}

std::vector<ReportHeadRow> ReportHeadStart(DocumentHost &main, const std::array<int, 3> &captions,
                                           const QString &fileTitle, const QString &productName)
{
    const Settings &settings = main.settings();
    return {
        {ResString(captions[0]) + fileTitle, ResString(captions[1]) + ReportTimeText(main.clock().now())},
        {ResString(captions[2]) + ReportProgramText(productName), QCoreApplication::organizationName()},
        {ReportOperatorText(settings), ReportDepartmentText(settings)},
    };
}

QString ReportOperatorText(const Settings &settings)
{
    return ResString(1053) + settings.read(OptionKeys::Operator);
}

QString ReportDepartmentText(const Settings &settings)
{
    return ResString(1054) + settings.read(OptionKeys::Department);
}

QString ReportTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy/M/dd/ hh:mm"));
}

QString ReportTimeTextPadded(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
}

QString ReportProgramText(const QString &productName)
{
    return productName + QStringLiteral(" V") + ProgramVersionText();
}

ReportCurveRect CurveReportRect(PageSurface &page, int textLines)
{
    const double w = page.pageWidth(), h = page.pageHeight();
    const double h0 = page.textHeight(QStringLiteral("0"));
    ReportCurveRect r;
    r.LEFT_X = PageTwips(w * 3 / 20);
    r.RIGHT_X = PageTwips(w - w / 20 - w / 40);
    r.TOP_Y = PageTwips(h / 30 + textLines * h0);
    r.BOTTOM_Y = PageTwips(h * 12 / 30 + r.TOP_Y);
    return r;
}

void PrintCurveScene(PageSurface &page, const ReportCurveRect &rect, CurveScene scene, bool marks)
{
    scene.printed = true;
    scene.pixelTwips = page.twipsPerPixelX();
    scene.fontFamily = page.font().family();
    PlotMapping &m = scene.mapping;
    m.margins = {double(rect.LEFT_X), double(rect.TOP_Y), 1000.0, 1000.0};
    m.width = rect.RIGHT_X + 1000.0;
    m.height = rect.BOTTOM_Y + 1000.0;
    if (!marks)
        scene.marks.clear();
    page.paintInTwips([&scene](QPainter &painter) { RenderCurveScene(painter, scene); });
}

std::array<int32_t, 5> ReportTableColumns(double w)
{
    return {PageTwips(w / 20), PageTwips(w * 4 / 20), PageTwips(w * 10 / 20), PageTwips(w * 14 / 20),
            PageTwips(w * 19 / 20)};
}

QString ClipReportText(PageSurface &page, const QString &text, double width)
{
    if (page.textWidth(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString cut = text.left(n) + ellipsis;
        if (page.textWidth(cut) <= width)
            return cut;
    }
    return {};
}

double ReportTextGap(PageSurface &page)
{
    const bool bold = page.font().bold();
    page.setFontBold(false);
    const double gap = page.textWidth(QStringLiteral("0"));
    page.setFontBold(bold);
    return gap;
}

namespace {

// The parts of a text between the points where it may wrap (after a blank, before a "("), each
// with what joins it to the part before.
struct TextPart {
    QString joint;
    QString text;
};

std::vector<TextPart> WrapParts(const QString &text)
{
    std::vector<TextPart> parts;
    QString lead; // leading blanks stay with the first word
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (parts.empty() && word.isEmpty()) {
            lead += QLatin1Char(' ');
            continue;
        }
        QString joint = parts.empty() ? QString() : QStringLiteral(" ");
        qsizetype from = 0;
        for (qsizetype k = 1; k <= word.size(); ++k) {
            if (k < word.size() && word.at(k) != QLatin1Char('('))
                continue;
            parts.push_back({joint, lead + word.mid(from, k - from)});
            joint.clear();
            lead.clear();
            from = k;
        }
        if (word.isEmpty())
            parts.push_back({joint, QString()});
    }
    return parts;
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

// What each of n columns needs for its widest text, and at least for its widest unbreakable
// part, with the gap after it (and a twip for the rounding of the edges).
void MeasureColumns(PageSurface &page, size_t n, const QStringList &headers, bool headerBold,
                    const std::vector<QStringList> &rows, std::vector<double> &need, std::vector<double> &least)
{
    need.assign(n, 0.0);
    least.assign(n, 0.0);
    auto measure = [&page, &need, &least, n](const QStringList &cells) {
        for (size_t i = 0; i < n && i < size_t(cells.size()); ++i) {
            const QString &text = cells.at(int(i));
            const double full = page.textWidth(text);
            need[i] = std::max(need[i], full);
            if (full <= least[i])
                continue;
            for (const TextPart &part : WrapParts(text))
                least[i] = std::max(least[i], page.textWidth(part.text));
        }
    };
    const bool bold = page.font().bold();
    page.setFontBold(headerBold);
    measure(headers);
    page.setFontBold(bold);
    for (const QStringList &row : rows)
        measure(row);
    const double gap = ReportTextGap(page);
    for (size_t i = 0; i < n; ++i) {
        const double space = (i + 1 < n ? gap : 0.0) + 1;
        need[i] += space;
        least[i] += space;
    }
}

} // namespace

void FitReportFont(PageSurface &page, double width, const QStringList &headers, bool headerBold,
                   const std::vector<QStringList> &rows, double leastPoints)
{
    std::vector<double> need, least;
    MeasureColumns(page, size_t(headers.size()), headers, headerBold, rows, need, least);
    const double total = std::accumulate(least.begin(), least.end(), 0.0);
    const double points = page.font().pointSizeF();
    // A little under the exact ratio, as widths do not quite follow the size.
    if (total > width && width > 0)
        page.setFontSize(std::max(leastPoints, 0.97 * points * width / total));
}

std::vector<int32_t> FitReportColumns(PageSurface &page, const std::vector<int32_t> &edges, int32_t right,
                                      const QStringList &headers, bool headerBold, const std::vector<QStringList> &rows)
{
    const size_t n = edges.size();
    if (n == 0)
        return {};
    std::vector<double> width(n);
    double nominal = 0;
    for (size_t i = 0; i < n; ++i) {
        width[i] = double(i + 1 < n ? edges[i + 1] : right) - edges[i];
        nominal += width[i];
    }
    const double available = double(right) - edges.front();
    if (nominal > 0 && available > 0)
        for (double &w : width)
            w *= available / nominal;
    std::vector<double> need, least;
    MeasureColumns(page, n, headers, headerBold, rows, need, least);
    // First every column's unbreakable parts, then whole texts as far as the width goes.
    MoveWidth(width, least);
    MoveWidth(width, need);
    std::vector<int32_t> fitted;
    double x = edges.front();
    for (size_t i = 0; i < n; ++i) {
        fitted.push_back(PageTwips(x));
        x += width[i];
    }
    return fitted;
}

QStringList WrapReportText(PageSurface &page, const QString &text, double width)
{
    if (width <= 0 || page.textWidth(text) <= width)
        return {text};
    const std::vector<TextPart> parts = WrapParts(text);
    QStringList lines;
    QString line;
    bool first = true;
    for (const TextPart &part : parts) {
        const QString joined = line + part.joint + part.text;
        if (first || page.textWidth(joined) <= width) {
            line = first ? part.text : joined;
            first = false;
        } else {
            lines << line;
            line = part.text;
        }
    }
    lines << line;
    // A part wider than the width alone is broken inside.
    QStringList fitted;
    for (QString l : lines) {
        while (l.size() > 1 && page.textWidth(l) > width) {
            qsizetype n = l.size() - 1;
            while (n > 1 && page.textWidth(l.left(n)) > width)
                --n;
            fitted << l.left(n);
            l = l.mid(n);
        }
        fitted << l;
    }
    return fitted;
}

namespace {

// The width a cell's text may take: its column less the gap, the last column up to `right`.
double CellWidth(const std::vector<int32_t> &columns, int32_t right, size_t c, double gap)
{
    const bool last = c + 1 == columns.size();
    return double(last ? right : columns[c + 1]) - columns[c] - (last ? 0.0 : gap);
}

} // namespace

int ReportCellLines(PageSurface &page, const std::vector<int32_t> &columns, int32_t right, const QStringList &cells)
{
    const double gap = ReportTextGap(page);
    int height = 1;
    for (size_t c = 0; c < columns.size() && c < size_t(cells.size()); ++c)
        height = std::max(height, int(WrapReportText(page, cells.at(int(c)), CellWidth(columns, right, c, gap)).size()));
    return height;
}

int PrintReportCells(PageSurface &page, const std::vector<int32_t> &columns, int32_t right, int32_t y,
                     const QStringList &cells, double lineStep)
{
    const double gap = ReportTextGap(page);
    int height = 1;
    for (size_t c = 0; c < columns.size() && c < size_t(cells.size()); ++c) {
        const QStringList lines = WrapReportText(page, cells.at(int(c)), CellWidth(columns, right, c, gap));
        for (int i = 0; i < lines.size(); ++i)
            PrintAt(page, columns[c], PageTwips(y + i * lineStep), lines.at(i));
        height = std::max(height, int(lines.size()));
    }
    return height;
}

PrintedTableEnd PrintTable(PageSurface &page, int32_t topY, const PrintedTable &t)
{
    if (t.columns.empty())
        return {topY, true};
    const int32_t left = t.columns.front();
    page.setFontSize(t.titlePoints);
    page.ForeColor = Qt::black;
    const double bottomLimit = page.pageHeight() - page.pageHeight() / 30;
    // A title and header that would end below the page start a new one.
    const double titleHeight = page.textHeight(t.title);
    page.setFontSize(t.textPoints);
    const double headEnd = topY + titleHeight + page.textHeight(QStringLiteral("0")) * (t.spaceAbove + 1 + t.spaceBelow);
    if (headEnd > page.pageHeight()) {
        if (!page.newPage())
            return {topY, false};
        topY = PageTwips(page.pageHeight() / 30);
    }
    page.setFontSize(t.titlePoints);
    page.setFontBold(true);
    PrintAt(page, left, topY, t.title);
    page.setFontSize(t.textPoints);
    page.setFontBold(false);
    const std::vector<int32_t> columns = FitReportColumns(page, t.columns, t.ruleEnd, t.headers, t.headerBold, t.rows);
    // The cells of a row from y; y then stands below its tallest cell.
    const double h = page.textHeight(QStringLiteral("0"));
    auto printRow = [&](int32_t rowY, const QStringList &cells) {
        return rowY + PrintReportCells(page, columns, t.ruleEnd, rowY, cells, h) * h;
    };
    page.setFontBold(t.headerBold);
    int32_t y = PageTwips(page.CurrentY + h * t.spaceAbove);
    const double headerEnd = printRow(y, t.headers);
    page.setFontBold(false);
    y = PageTwips(headerEnd + h * t.spaceBelow);
    page.DrawWidth = t.headerRuleWidth;
    page.DrawStyle = Qt::SolidLine;
    page.Line(left, y, t.ruleEnd, y, Qt::black);
    if (t.headerOnly)
        return {PageTwips(page.CurrentY), true};
    if (t.rows.empty()) {
        PrintAt(page, left, PageTwips(y + h / 4), t.emptyMessage);
        return {PageTwips(page.CurrentY), true};
    }
    page.DrawWidth = t.rowRuleWidth;
    for (const QStringList &row : t.rows) {
        y = PageTwips(y + h / 4);
        if (y > bottomLimit || y + ReportCellLines(page, columns, t.ruleEnd, row) * h > page.pageHeight()) {
            if (!page.newPage())
                return {PageTwips(page.CurrentY), false};
            y = PageTwips(page.pageHeight() / 30);
            if (t.rowRuleWidth > 0)
                page.Line(left, y, t.ruleEnd, y, Qt::black);
            y = PageTwips(y + h / 4);
        }
        y = PageTwips(printRow(y, row) + h / 4);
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
    return PrintTable(page, topY, t).y;
}

int32_t PrintRecordTable(PageSurface &page, int32_t topY, const RecordTable &record)
{
    PrintedTable t = CurveReportTable(page, record.title, record.headers);
    t.rows.push_back(QStringList(record.row.begin(), record.row.end()));
    t.spaceAbove = record.spaceAbove;
    t.spaceBelow = record.spaceBelow;
    t.rowRuleWidth = record.thinAfterFirstRule ? 1 : 2;
    const PrintedTableEnd end = PrintTable(page, topY, t);
    return end.complete ? end.y : 0;
}

namespace {

// Prints a report onto a PDF file as one job: on the page layout's paper, orientation and
// margins at the given resolution, written under a temporary name and put in place only after the writer, the file and
// the disk all reported success.
bool PrintReportToPdf(const QString &path, const QString &jobName, const QPageLayout &layout, int resolution,
                      const std::function<void(PageSurface &)> &body)
{
    TempFileCommit file(path);
    if (!file.isValid())
        return false;
    {
        QPdfWriter writer(&file.device());
        writer.setTitle(jobName);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(resolution);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        PainterPageSurface page(painter, writer);
        body(page);
        if (!painter.end() || page.failed())
            return false;
    }
    // The writer does not report a failed write (a full disk): the commit does.
    return file.commit();
}

// A printer of its own for one job, with the choices of the set-up printer.
bool PrintReportOnPrinter(const QPrinter &setup, const QString &jobName, const std::function<void(PageSurface &)> &body)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!setup.printerName().isEmpty())
        printer.setPrinterName(setup.printerName());
    printer.setPageLayout(setup.pageLayout());
    printer.setCopyCount(setup.copyCount());
    printer.setCollateCopies(setup.collateCopies());
    printer.setColorMode(setup.colorMode());
    printer.setDuplex(setup.duplex());
    printer.setDocName(jobName);
    printer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PainterPageSurface page(painter, printer);
    body(page);
    if (page.failed()) {
        printer.abort();
        return false;
    }
    return painter.end();
}

} // namespace

bool RunReportJob(DocumentHost &host, QWidget *window, const std::function<void(PageSurface &)> &body)
{
    QPrinter &setup = host.printer();
    CommonDialog &dialogs = host.commonDialog();
    const QString jobName = window->windowTitle();
    QString pdf;
    if (setup.outputFormat() == QPrinter::PdfFormat || QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No document path: the dialog starts in the last folder used.
        pdf = ChooseExportPath(host, window, QString(), QStringLiteral(".pdf"), QStringLiteral("PDF files(*.pdf)|*.pdf"));
        if (pdf.isEmpty())
            return false;
    }
    if (!pdf.isEmpty() && !MayReplaceFile(pdf)) {
        dialogs.information(window, jobName, ResString(1213));
        return false;
    }
    const bool printed = pdf.isEmpty() ? PrintReportOnPrinter(setup, jobName, body)
                                       : PrintReportToPdf(pdf, jobName, setup.pageLayout(), setup.resolution(), body);
    if (!printed)
        dialogs.information(window, jobName, QStringLiteral("Print Report Error!"));
    return printed;
}

} // namespace halvex
