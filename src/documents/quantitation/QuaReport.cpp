// The printed quantitation report.
#include "documents/quantitation/FrmQua.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "app/Settings.h"
#include "datafiles/ProgramVersion.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/RetainedPicture.h"
#include "documents/quantitation/QuaCurvePicture.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace halvex {
namespace {

double Whole(double v)
{
    return double(RoundHalfEven(v));
}

// A table's columns at L + k × W / 10 up to W - L, fitted to the page for its texts in 10
// points (headers bold).
struct ReportColumns {
    std::vector<int32_t> x;
    int32_t right = 0;
};

ReportColumns FitColumns(PageSurface &page, double left, const std::vector<int> &k, const QStringList &headers,
                         const std::vector<QStringList> &rows)
{
    const double w = page.pageWidth();
    std::vector<int32_t> edges;
    for (int step : k)
        edges.push_back(PageTwips(left + Whole(w * step) / 10));
    page.setFontSize(10);
    page.setFontBold(false);
    const int32_t right = PageTwips(w - left);
    return {FitReportColumns(page, edges, right, headers, true, rows), right};
}

// Prints a row at y; returns the y below it.
double PrintRow(PageSurface &page, const ReportColumns &columns, double y, const QStringList &cells)
{
    const double h = Whole(page.textHeight(QStringLiteral("0")));
    return y + h * PrintReportCells(page, columns.x, columns.right, PageTwips(y), cells, h);
}

// Header in bold, a rule under it; the table's rows start at the returned y.
double PrintTableHead(PageSurface &page, const ReportColumns &columns, const QStringList &headers, double below)
{
    page.setFontSize(10);
    page.setFontBold(true);
    const double ruleY = PrintRow(page, columns, Whole(page.CurrentY + 100), headers) + 100;
    page.Line(columns.x.front(), ruleY, columns.right, ruleY, Qt::black);
    page.setFontBold(false);
    return Whole(ruleY + below);
}

// Prints the rows from rowY: a row whose text would start below the bottom margin, or end
// below the page, goes on a new page under a rule. False when the printer failed.
bool PrintRows(PageSurface &page, const ReportColumns &columns, double &rowY, const std::vector<QStringList> &rows)
{
    const double h = page.pageHeight(), line = Whole(page.textHeight(QStringLiteral("0")));
    for (const QStringList &cells : rows) {
        if (rowY > h - h / 30 || rowY + line * ReportCellLines(page, columns.x, columns.right, cells) > h) {
            if (!page.newPage())
                return false;
            rowY = Whole(h / 30);
            page.Line(columns.x.front(), rowY, columns.right, rowY, Qt::black);
            rowY += Whole(page.textHeight(QStringLiteral("0")) / 4);
        }
        rowY = PrintRow(page, columns, rowY, cells);
    }
    page.CurrentY = rowY;
    return true;
}

// A table whose title and header (`lines` text lines from the current y) would end below the
// page starts on a new page.
void KeepTableHeadOnPage(PageSurface &page, int lines)
{
    const double h = page.pageHeight();
    if (page.CurrentY + lines * page.textHeight(QStringLiteral("0")) > h && page.newPage())
        page.CurrentY = Whole(h / 30);
}

} // namespace

void FrmQua::PrintReport()
{
    m_exports.print([this](PageSurface &page, const QString &productName) { PrintReportOn(page, productName); });
}

void FrmQua::PrintHeadInfor(PageSurface &page, const QString &productName)
{
    const Settings &settings = m_main.settings();
    const QString time = m_main.clock().now().toString(QStringLiteral("yyyy/M/dd hh:mm"));
    // The version and the wavelength are drawn a gap after their labels.
    const std::vector<ReportHeadRow> rows = {
        {ResString(937) + windowTitle(), ResString(1050) + QLatin1Char(':') + time},
        {{ResString(1052), productName + QStringLiteral(": V") + ProgramVersionText()}, QCoreApplication::organizationName()},
        {ReportOperatorText(settings), ReportDepartmentText(settings)},
        {{ResString(1055), FormatPattern(MethodWaveLength[0], QStringLiteral("0.0")) + QStringLiteral("nm")}, QString()},
    };
    PrintReportHead(page, ResString(1049), rows);
}

// Head, picture, coefficients, the standards (or the coefficient label) and the records; the
// records run on over further pages.
void FrmQua::PrintReportOn(PageSurface &page, const QString &productName)
{
    SetReportFont(page, m_main.uiFont());
    PrintHeadInfor(page, productName);
    if (page.failed())
        return;
    // The window's picture shape; one never laid out takes the shape of its opening size.
    const bool laidOut = m_pictureBox->testAttribute(Qt::WA_Resized) && !m_pictureBox->size().isEmpty();
    const double picW = laidOut ? m_pictureBox->width() : 5, picH = laidOut ? m_pictureBox->height() : 4;
    const double w = page.pageWidth(), left = w / 15;
    const double top = page.CurrentY + page.textHeight(QStringLiteral("A"));
    // The picture keeps its shape; on a wide page it is made smaller to end three lines above
    // the page's end. It is drawn afresh at its printed size, so its texts keep their sizes.
    double pw = w - 2 * (left - 200), ph = picH * pw / picW;
    const double room = page.pageHeight() - top - 3 * page.textHeight(QStringLiteral("A"));
    if (ph > room && room > 0) {
        pw *= room / ph;
        ph = room;
    }
    QuaPictureStyle style = pictureStyle();
    style.pixelTwips = page.twipsPerPixelX();
    page.paintInTwips([&](QPainter &p) {
        p.translate(left - 200, top);
        p.setClipRect(QRectF(0, 0, pw, ph));
        QuaCurvePicture picture(p, pw, ph, style);
        DrawWholePicture(picture);
    });
    page.CurrentX = left;
    page.CurrentY += ph + 2 * page.textHeight(QStringLiteral("A"));
    page.setFontSize(10);
    page.setFontBold(false);
    page.Print(CoefficientLine());
    if (QUA_Curve_Item == 2) {
        page.CurrentX = left;
        page.CurrentY += 100;
        page.Print(ResString(1057));
    } else {
        PrintStandardTable(page);
    }
    PrintRecordList(page);
}

QString FrmQua::CoefficientLine() const
{
    const bool entered = QUA_Curve_Item == 2;
    const std::array<double, 4> k = entered ? std::array<double, 4>{QUA_Curve_K0, QUA_Curve_K1, QUA_Curve_K2, QUA_Curve_K3}
                                            : std::array<double, 4>{QUA_Sample_K0, QUA_Sample_K1, QUA_Sample_K2, QUA_Sample_K3};
    QString line = ResString(1056);
    if (QUA_FittingLine == 0)
        return line + QStringLiteral("K1=") + Get5BitString(k[1]);
    if (QUA_FittingLine < 0 || QUA_FittingLine > 3)
        return line;
    for (int i = QUA_FittingLine; i >= 0; --i)
        line += QStringLiteral(" K%1=").arg(i) + Get5BitString(k[size_t(i)]);
    return line;
}

void FrmQua::PrintStandardTable(PageSurface &page)
{
    const double left = page.pageWidth() / 15;
    const QString wl0 = FormatPattern(MethodWaveLength[0], m_main.numberFormats().x);
    const QString wl1 = FormatPattern(MethodWaveLength[1], m_main.numberFormats().x);
    const QString conc = QStringLiteral("Conc(") + QUA_ConcUnit + QLatin1Char(')');
    const bool two = twoWavelengths();
    QStringList headers{QStringLiteral("No."), ResString(1042), "Abs(" + wl0 + ")"};
    if (two)
        headers << "Abs(" + wl1 + ")" << "Abs(" + wl0 + "-" + wl1 + ")";
    headers << conc;
    const QString absFormat = m_main.numberFormats().abs;
    std::vector<QStringList> rows;
    for (int j = 0; j < standardsInUse(); ++j) {
        const size_t s = size_t(j);
        QStringList cells{FormatWhole(j + 1), StdName[s], FormatPattern(StdAbs[0][s], absFormat)};
        if (two)
            cells << FormatPattern(StdAbs[1][s], absFormat) << FormatPattern(StdAbs[2][s], absFormat);
        cells << Get5BitString(StdConc[s]);
        rows.push_back(cells);
    }
    const ReportColumns columns =
        FitColumns(page, left, two ? std::vector<int>{0, 1, 3, 4, 5, 7} : std::vector<int>{0, 1, 3, 5}, headers, rows);
    KeepTableHeadOnPage(page, 4);
    page.CurrentX = left;
    page.CurrentY += 100;
    page.Print(ResString(1058));
    double rowY = PrintTableHead(page, columns, headers, 200);
    (void)PrintRows(page, columns, rowY, rows);
}

// The rows run on over further pages; the header is not repeated.
void FrmQua::PrintRecordList(PageSurface &page)
{
    const double left = page.pageWidth() / 15;
    const QString wl0 = FormatPattern(MethodWaveLength[0], m_main.numberFormats().x);
    const QString wl1 = FormatPattern(MethodWaveLength[1], m_main.numberFormats().x);
    const bool two = twoWavelengths();
    QStringList headers{QStringLiteral("No."), ResString(1042), "Abs(" + wl0 + ")"};
    if (two)
        headers << "Abs(" + wl1 + ")" << "Abs(" + wl0 + "-" + wl1 + ")";
    headers << QStringLiteral("Conc(") + QUA_ConcUnit + QLatin1Char(')') << ResString(709);
    const int count = std::clamp<int>(QUA_RecordNo, 0, int(SampleRecords.size()));
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(sampleCells(i));
    const ReportColumns columns =
        FitColumns(page, left, two ? std::vector<int>{0, 1, 3, 4, 5, 7, 8} : std::vector<int>{0, 1, 3, 5, 6}, headers, rows);
    if (page.failed())
        return;
    KeepTableHeadOnPage(page, 5);
    page.CurrentX = left;
    page.CurrentY += 300;
    page.setFontBold(true);
    page.Print(ResString(1059));
    double rowY = PrintTableHead(page, columns, headers, 100);
    if (rows.empty()) {
        PrintAt(page, int(left), int(rowY), ResString(1060));
        return;
    }
    (void)PrintRows(page, columns, rowY, rows);
}

} // namespace halvex
