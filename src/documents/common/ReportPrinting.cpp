#include "documents/common/ReportPrinting.h"

#include "app/Clock.h"
#include "app/EventBreaks.h"
#include "app/LocaleTime.h"
#include "app/NumberText.h"
#include "app/OptionKeys.h"
#include "app/RunAside.h"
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
#include <QLocale>
#include <QPageLayout>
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

namespace {

// A head cell drawn smaller than this share of its size is clipped instead.
constexpr double kLeastHeadCellScale = 2.0 / 3.0;

// A line of a head cell: a text and the text drawn a gap after it.
struct HeadLine {
    QString text;
    QString more;
};

double HeadLineWidth(PageSurface &page, const HeadLine &line)
{
    return page.textWidth(line.text) + (line.more.isEmpty() ? 0.0 : ReportTextGap(page) + page.textWidth(line.more));
}

// The lines of a head cell within the width at the least size of the current font: one when
// it fits, else its label and its value (the second text, or what follows the label's ":")
// each wrapped onto as many lines as they need.
std::vector<HeadLine> HeadCellLines(PageSurface &page, const ReportHeadCell &cell, double width)
{
    const HeadLine whole{cell.text, cell.more};
    const QFont font = page.font();
    page.setFontSize(font.pointSizeF() * kLeastHeadCellScale);
    std::vector<HeadLine> lines;
    if (HeadLineWidth(page, whole) <= width) {
        lines = {whole};
    } else {
        QStringList texts = {cell.text, cell.more};
        const qsizetype colon = cell.text.indexOf(QLatin1Char(':'));
        if (cell.more.isEmpty() && colon > 0 && colon + 1 < cell.text.size())
            texts = {cell.text.left(colon + 1), cell.text.mid(colon + 1)};
        for (const QString &text : texts)
            if (!text.isEmpty())
                for (const QString &line : WrapReportText(page, text, width))
                    lines.push_back({line, {}});
    }
    page.setFont(font);
    return lines;
}

// Prints a head cell's lines from (x, y), `step` apart: smaller, down to the least size, when
// a line is too wide for the width. The font stays as it was.
void PrintHeadCell(PageSurface &page, double x, double y, double width, double step, const std::vector<HeadLine> &lines)
{
    const QFont font = page.font();
    auto widest = [&page, &lines] {
        double w = 0;
        for (const HeadLine &line : lines)
            w = std::max(w, HeadLineWidth(page, line));
        return w;
    };
    const double least = font.pointSizeF() * kLeastHeadCellScale;
    for (double points = font.pointSizeF(); widest() > width && points > least;) {
        points = std::max(least, points * 0.95);
        page.setFontSize(points);
    }
    for (const HeadLine &line : lines) {
        page.CurrentX = x;
        page.CurrentY = y;
        page.Print(line.text);
        if (!line.more.isEmpty()) {
            page.CurrentX = x + page.textWidth(line.text) + ReportTextGap(page);
            page.CurrentY = y;
            page.Print(line.more);
        }
        y += step;
    }
    page.setFont(font);
}

// The head's framed grid of rows from y: a row is `pad` plus `line` for each line of its
// taller cell high, its texts `textY` below its top and `indent` inside its half. The texts
// are placed at whole twips when `whole` is set. Returns the y of the grid's last rule.
struct HeadGrid {
    double left, line, pad, textY, indent;
    bool whole;
};
double PrintHeadGrid(PageSurface &page, const HeadGrid &g, double y, const std::vector<ReportHeadRow> &rows)
{
    const double w = page.pageWidth();
    const double cell = w / 2 - g.left - 2 * g.indent;
    const double top = y;
    auto at = [&g](double v) { return g.whole ? double(PageTwips(v)) : v; };
    page.Line(g.left, at(y), w - g.left, at(y), Qt::black);
    for (const ReportHeadRow &row : rows) {
        const std::vector<HeadLine> leftLines = HeadCellLines(page, row.left, cell);
        const std::vector<HeadLine> rightLines = HeadCellLines(page, row.right, cell);
        const size_t lines = std::max(leftLines.size(), rightLines.size());
        PrintHeadCell(page, at(g.left + g.indent), at(y + g.textY), cell, g.line, leftLines);
        PrintHeadCell(page, at(w / 2 + g.indent), at(y + g.textY), cell, g.line, rightLines);
        y += g.pad + g.line * double(lines);
        page.Line(g.left, at(y), w - g.left, at(y), Qt::black);
    }
    for (double x : {g.left, w / 2, w - g.left})
        page.Line(x, at(top), x, at(y), Qt::black);
    return y;
}

} // namespace

int32_t PrintReportHead(PageSurface &page, const QString &title, const std::vector<ReportHeadRow> &rows)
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
    const double bottom = PrintHeadGrid(page, {x0, h, h / 2, h / 4, hA, false}, page.CurrentY + h, rows);
    // As after printing a last line a quarter of its pad above the rule.
    page.CurrentY = bottom - h / 4;
    return PageTwips(bottom);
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
    const double line = page.textHeight(zero);
    const double bottom = PrintHeadGrid(page, {double(left), line, r - line, r / 4.0, page.textWidth(zero), true}, y0, rows);
    return PageTwips(bottom + double(gapRows) * r);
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

QString ReportTimeText(const QDateTime &when, const char *form)
{
    return when.toString(QLatin1String(form)).replace(QLatin1Char('/'), DateSeparator(QLocale()));
}

QString ReportProgramText(const QString &productName)
{
    return productName + QStringLiteral(" V") + ProgramVersionText();
}

ReportCurveRect CurveReportRect(PageSurface &page, int textLines, int32_t headBottom)
{
    const double w = page.pageWidth(), h = page.pageHeight();
    const double h0 = page.textHeight(QStringLiteral("0"));
    // The value title stands eight "0" widths left of the frame, and a margin inside the page.
    const double titleRoom = 8 * page.textWidth(QStringLiteral("0")) + kLeastReportMargin;
    ReportCurveRect r;
    r.LEFT_X = PageTwips(std::max(w * 3 / 20, titleRoom));
    r.RIGHT_X = PageTwips(w - w / 20 - w / 40);
    r.TOP_Y = PageTwips(std::max(h / 30 + textLines * h0, headBottom + 2 * h0));
    r.BOTTOM_Y = PageTwips(h * 12 / 30 + r.TOP_Y);
    return r;
}

bool KeepCurveOnPage(PageSurface &page, ReportCurveRect &rect)
{
    const double margin = ReportPageMargin(page);
    if (rect.BOTTOM_Y + 1000.0 <= page.pageHeight() - margin)
        return true;
    if (!page.newPage())
        return false;
    const int32_t top = PageTwips(margin + 2 * page.textHeight(QStringLiteral("0")));
    rect.BOTTOM_Y += top - rect.TOP_Y;
    rect.TOP_Y = top;
    return true;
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

namespace {

// Prints a report onto a PDF file as one job: on the page layout's paper, orientation and
// margins at the given resolution, written under a temporary name and put in place only after
// the writer, the file and the disk all reported success. A file that failed leaves the
// system's error number in `fileError`.
bool PrintReportToPdf(const QString &path, const QString &jobName, const QPageLayout &layout, int resolution,
                      const std::function<void(PageSurface &)> &body, int &fileError)
{
    TempFileCommit file(path);
    fileError = file.error();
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
    const bool committed = RunAsideFor([&file] { return file.commit(); });
    fileError = file.error();
    return committed;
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
    int fileError = 0;
    if (!pdf.isEmpty() && !MayReplaceFile(pdf, &fileError)) {
        dialogs.information(window, jobName, FileErrorText(ResString(1213), pdf, fileError));
        return false;
    }
    // A long report lets the events through while it lays out its tables, between its pages,
    // and once more at its end.
    EventBreaks breaks;
    const auto paged = [&breaks, &body](PageSurface &page) {
        page.setBreak([&breaks] { breaks.take(); });
        body(page);
    };
    const bool printed = pdf.isEmpty()
                             ? PrintReportOnPrinter(setup, jobName, paged)
                             : PrintReportToPdf(pdf, jobName, setup.pageLayout(), setup.resolution(), paged, fileError);
    breaks.takeNow();
    const QString failed = QStringLiteral("Print Report Error!");
    if (!printed)
        dialogs.information(window, jobName, fileError != 0 ? FileErrorText(failed, pdf, fileError) : failed);
    return printed;
}

} // namespace halvex
