#include "documents/common/ReportPrinting.h"

#include "app/NumberText.h"
#include "app/TempFileCommit.h"
#include "app/PageSurface.h"
#include "datafiles/ProgramVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cstdio>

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

QString ReportTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy/M/dd/ hh:mm"));
}

QString ReportProgramText(const QString &productName)
{
    return productName + QStringLiteral(" V") + ProgramVersionText();
}

ReportCurveRect CurveReportRect(PageSurface &page)
{
    const double w = page.pageWidth(), h = page.pageHeight();
    const double h0 = page.textHeight(QStringLiteral("0"));
    ReportCurveRect r;
    r.LEFT_X = PageTwips(w * 3 / 20);
    r.RIGHT_X = PageTwips(w - w / 20 - w / 40);
    r.TOP_Y = PageTwips(h / 30 + 10 * h0);
    r.BOTTOM_Y = PageTwips(h * 12 / 30 + r.TOP_Y);
    return r;
}

std::array<int32_t, 5> ReportTableColumns(double w)
{
    return {PageTwips(w / 20), PageTwips(w * 4 / 20), PageTwips(w * 10 / 20), PageTwips(w * 14 / 20),
            PageTwips(w * 19 / 20)};
}

namespace {

void PrintCells(PageSurface &page, const std::array<int32_t, 5> &c, int32_t y, const std::array<QString, 4> &cells)
{
    for (size_t k = 0; k < 4; ++k)
        PrintAt(page, c[k], y, cells[k]);
}

} // namespace

int32_t PrintListTable(PageSurface &page, int32_t topY, const ListTable &t)
{
    page.setFontSize(12);
    page.ForeColor = Qt::black;
    const double bottomLimit = page.pageHeight() - page.pageHeight() / 30;
    const std::array<int32_t, 5> c = ReportTableColumns(page.pageWidth());
    page.setFontBold(true);
    PrintAt(page, c[0], topY, t.title);
    page.setFontSize(10);
    page.setFontBold(false);
    const double h = page.textHeight(QStringLiteral("0"));
    int32_t y = PageTwips(page.CurrentY + h / 2);
    PrintCells(page, c, y, t.headers);
    y = PageTwips(page.CurrentY + h / 2);
    page.DrawWidth = 2;
    page.DrawStyle = Qt::SolidLine;
    page.Line(c[0], y, c[4], y, Qt::black);
    if (t.headerOnly)
        return PageTwips(page.CurrentY);
    if (t.rows.empty()) {
        PrintAt(page, c[0], PageTwips(y + h / 4), t.emptyMessage);
        return PageTwips(page.CurrentY);
    }
    page.DrawWidth = 1;
    for (const std::array<QString, 4> &row : t.rows) {
        y = PageTwips(y + h / 4);
        if (y > bottomLimit) {
            if (!page.newPage())
                return PageTwips(page.CurrentY);
            y = PageTwips(page.pageHeight() / 30);
            page.Line(c[0], y, c[4], y, Qt::black);
            y = PageTwips(y + h / 4);
        }
        PrintCells(page, c, y, row);
        y = PageTwips(y + h * 5 / 4);
        page.Line(c[0], y, c[4], y, Qt::black);
    }
    return PageTwips(page.CurrentY);
}

int32_t PrintRecordTable(PageSurface &page, int32_t topY, const RecordTable &t)
{
    page.setFontSize(12);
    page.ForeColor = Qt::black;
    const std::array<int32_t, 5> c = ReportTableColumns(page.pageWidth());
    page.setFontBold(true);
    PrintAt(page, c[0], topY, t.title);
    page.setFontSize(10);
    page.setFontBold(false);
    const double th = page.textHeight(QStringLiteral("0"));
    int32_t y = PageTwips(page.CurrentY + th * t.spaceAbove);
    PrintCells(page, c, y, t.headers);
    y = PageTwips(page.CurrentY + th * t.spaceBelow);
    page.DrawWidth = 2;
    page.DrawStyle = Qt::SolidLine;
    page.Line(c[0], y, c[4], y, Qt::black);
    if (t.thinAfterFirstRule)
        page.DrawWidth = 1;
    y = PageTwips(y + th / 4);
    if (y > page.pageHeight() - page.pageHeight() / 30) {
        if (!page.newPage())
            return 0;
        y = PageTwips(page.pageHeight() / 30);
        page.Line(c[0], y, c[4], y, Qt::black);
        y = PageTwips(y + th / 4);
    }
    PrintCells(page, c, y, t.row);
    y = PageTwips(y + th * 5 / 4);
    page.Line(c[0], y, c[4], y, Qt::black);
    return y;
}

bool PrintReportJob(QPrinter &printer, const QString &jobName, const std::function<void(PageSurface &)> &body)
{
    printer.setDocName(jobName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    std::unique_ptr<TempFileCommit> file;
    if (!target.isEmpty()) {
        file = std::make_unique<TempFileCommit>(target);
        if (!file->isValid())
            return false;
        printer.setOutputFileName(file->tempPath());
    }
    bool ok = false;
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            PainterPageSurface page(painter, printer);
            body(page);
            ok = painter.end();
        }
    }
    if (file) {
        printer.setOutputFileName(target);
        ok = ok && file->commit();
    }
    return ok;
}

} // namespace halvex
