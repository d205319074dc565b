#include "documents/common/ReportPrinting.h"

#include "app/NumberText.h"
#include "app/TempFileCommit.h"
#include "app/PageSurface.h"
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
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

namespace halvex {

int32_t PageTwips(double value)
{
    return int32_t(RoundHalfEven(double(float(value))));
}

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
    for (int i = 0; i < count; ++i) {
        const double y = yb + (0.25 + 1.5 * i) * h;
        page.CurrentX = x0 + hA;
        page.CurrentY = y;
        page.Print(rows[size_t(i)].left);
        page.CurrentX = w / 2 + hA;
        page.CurrentY = y;
        page.Print(rows[size_t(i)].right);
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
    for (int i = 0; i < count; ++i) {
        const int32_t y = PageTwips(y0 + double(i) * r + r / 4.0);
        PrintAt(page, PageTwips(left + indent), y, rows[size_t(i)].left);
        PrintAt(page, PageTwips(w / 2 + indent), y, rows[size_t(i)].right);
    }
    return PageTwips(y0 + double(count + gapRows) * r);
}

bool BreakPageBeforeRow(PageSurface &page, int32_t &y)
{
    const double h = page.pageHeight();
    if (y <= h - h / 30)
        return true;
    if (!page.newPage())
        return false;
    y = PageTwips(h / 30);
    return true;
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

namespace {

// The lines of a cell's text within its width: broken at blanks, a word wider than the
// column alone on its line (and broken inside only when that too is wider).
QStringList WrapCell(PageSurface &page, const QString &text, double width)
{
    if (width <= 0 || page.textWidth(text) <= width)
        return {text};
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || page.textWidth(joined) <= width) {
            line = joined;
            continue;
        }
        lines << line;
        line = word;
    }
    lines << line;
    QStringList fitted;
    for (QString l : lines) {
        while (l.size() > 1 && page.textWidth(l) > width) {
            int n = int(l.size()) - 1;
            while (n > 1 && page.textWidth(l.left(n)) > width)
                --n;
            fitted << l.left(n);
            l = l.mid(n);
        }
        fitted << l;
    }
    return fitted;
}

// Prints the cells at y, each at its column's edge and wrapped to its column; the current
// position then stands below the tallest cell.
void PrintRow(PageSurface &page, const PrintedTable &t, int32_t y, const QStringList &cells)
{
    const double h = page.textHeight(QStringLiteral("0"));
    int height = 1;
    for (int k = 0; k < cells.size() && k < int(t.columns.size()); ++k) {
        const size_t c = size_t(k);
        const int32_t right = c + 1 < t.columns.size() ? t.columns[c + 1] : t.ruleEnd;
        const QStringList lines = WrapCell(page, cells.at(k), right - t.columns[c]);
        for (int i = 0; i < lines.size(); ++i)
            PrintAt(page, t.columns[c], PageTwips(y + i * h), lines.at(i));
        height = std::max(height, int(lines.size()));
    }
    page.CurrentX = 0;
    page.CurrentY = y + height * h;
}

} // namespace

PrintedTableEnd PrintTable(PageSurface &page, int32_t topY, const PrintedTable &t)
{
    if (t.columns.empty())
        return {topY, true};
    const int32_t left = t.columns.front();
    page.setFontSize(t.titlePoints);
    page.ForeColor = Qt::black;
    const double bottomLimit = page.pageHeight() - page.pageHeight() / 30;
    page.setFontBold(true);
    PrintAt(page, left, topY, t.title);
    page.setFontSize(t.textPoints);
    page.setFontBold(t.headerBold);
    const double h = page.textHeight(QStringLiteral("0"));
    int32_t y = PageTwips(page.CurrentY + h * t.spaceAbove);
    PrintRow(page, t, y, t.headers);
    page.setFontBold(false);
    y = PageTwips(page.CurrentY + h * t.spaceBelow);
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
        if (y > bottomLimit) {
            if (!page.newPage())
                return {PageTwips(page.CurrentY), false};
            y = PageTwips(page.pageHeight() / 30);
            if (t.rowRuleWidth > 0)
                page.Line(left, y, t.ruleEnd, y, Qt::black);
            y = PageTwips(y + h / 4);
        }
        PrintRow(page, t, y, row);
        y = PageTwips(page.CurrentY + h / 4);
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

// Prints a report onto a PDF file as one job: A4 at the given resolution, in the page layout's
// margins, written under a temporary name and put in place only after the writer, the file and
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
        writer.setPageSize(QPageSize(QPageSize::A4));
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
    printer.setPageSize(QPageSize(QPageSize::A4));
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

bool RunReportJob(DocumentHost &host, QWidget *window, const QString &documentPath,
                  const std::function<void(PageSurface &)> &body)
{
    QPrinter &setup = host.printer();
    CommonDialog &dialogs = host.commonDialog();
    const QString jobName = window->windowTitle();
    QString pdf;
    if (setup.outputFormat() == QPrinter::PdfFormat && !setup.outputFileName().isEmpty()) {
        pdf = setup.outputFileName();
        if (!ConfirmOverwrite(dialogs, window, pdf))
            return false;
    } else if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        pdf = ChooseExportPath(host, window, documentPath, QStringLiteral(".pdf"), QStringLiteral("PDF files(*.pdf)|*.pdf"));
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
