// The printed quantitation report.
#include "documents/quantitation/FrmQua.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "app/Settings.h"
#include "datafiles/ProgramVersion.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/ReportTable.h"
#include "documents/common/RetainedPicture.h"
#include "documents/quantitation/QuaCurvePicture.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSizeF>

#include <algorithm>

namespace halvex {
namespace {

double Whole(double v)
{
    return double(RoundHalfEven(v));
}

// A table in 10 points under its title in 10 points, bold headers, one rule under them, with
// columns at L + k × W / 10 up to W - L.
PrintedTable QuaTable(PageSurface &page, const QString &title, double left, const std::vector<int> &k)
{
    const double w = page.pageWidth();
    PrintedTable t;
    t.title = title;
    for (int step : k)
        t.columns.push_back(PageTwips(left + Whole(w * step) / 10));
    t.ruleEnd = PageTwips(w - left);
    t.titlePoints = 10;
    t.headerBold = true;
    t.rowRuleWidth = 0;
    t.headerRuleWidth = 1;
    return t;
}

// Where the picture is printed, and how large.
struct PicturePlace {
    QSizeF size;
    double top = 0;
    bool newPage = false; // on a new page, as the room left on this one is too small
};

// The picture keeps the shape it is given, made smaller to end three lines above the bottom
// margin (and the `below` twips its equation may take under it) where the page has too little
// room for it, down to half its size and never below the least size at which its texts stand
// whole (made wider for those). Where the room left below `top` is less than that, it goes to
// the top of a new page.
PicturePlace PlacePicture(PageSurface &page, QSizeF size, const QSizeF &least, double top, double below)
{
    const double lineA = page.textHeight(QStringLiteral("A")), margin = ReportPageMargin(page);
    const double foot = page.pageHeight() - margin - 3 * lineA - below, freshTop = margin + lineA;
    if (size.height() > foot - freshTop && foot > freshTop)
        size *= (foot - freshTop) / size.height(); // as large as a page holds it
    size = size.expandedTo(least);
    const double room = foot - top;
    if (room >= size.height())
        return {size, top, false};
    if (room >= std::max(size.height() / 2, least.height()))
        return {(size * (room / size.height())).expandedTo(least), top, false};
    return {size, freshTop, true};
}

// A text from the current line on at `left`, wrapped to the width the page leaves right of it
// less as much again.
void PrintWrapped(PageSurface &page, double left, const QString &text)
{
    for (const QString &line : WrapReportText(page, text, page.pageWidth() - 2 * left)) {
        page.CurrentX = left;
        page.Print(line);
    }
}

} // namespace

void FrmQua::PrintReport()
{
    m_exports.print([this](PageSurface &page, const QString &productName) { PrintReportOn(page, productName); });
}

void FrmQua::PrintHeadInfor(PageSurface &page, const QString &productName)
{
    const Settings &settings = m_main.settings();
    const QString time = ReportTimeText(m_main.clock().now(), kReportTimeShort);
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
    const double w = page.pageWidth(), left = w / 15, lineA = page.textHeight(QStringLiteral("A"));
    QuaPictureStyle style = pictureStyle();
    style.pixelTwips = page.twipsPerPixelX();
    style.wrapEquation = true; // the picture is no wider than the page
    const QuaEquation equation = wholePictureEquation(setWholePictureAxes() == PictureContent::Curve);
    const QSizeF least = QuaCurvePicture::LeastWholeSize(style, *this, equation);
    const double pw = w - 2 * (left - 200);
    // The equation takes the most rows at the least width.
    const double below = QuaCurvePicture::EquationRowsBelow(style, equation, least.width());
    const PicturePlace place = PlacePicture(page, QSizeF(pw, picH * pw / picW), least, page.CurrentY + lineA, below);
    if (place.newPage && !page.newPage())
        return;
    const double ph = place.size.height();
    const double rowsBelow = QuaCurvePicture::EquationRowsBelow(style, equation, place.size.width());
    // It is drawn afresh at its printed size, so its texts keep their sizes.
    page.paintInTwips([&](QPainter &p) {
        p.translate(left - 200, place.top);
        p.setClipRect(QRectF(0, 0, place.size.width(), ph + rowsBelow));
        p.fillRect(QRectF(0, ph, place.size.width(), rowsBelow), style.background); // under the equation's rows
        QuaCurvePicture picture(p, place.size.width(), ph, style);
        DrawWholePicture(picture);
    });
    page.CurrentX = left;
    page.CurrentY = place.top + ph + rowsBelow + lineA;
    page.setFontSize(10);
    page.setFontBold(false);
    PrintWrapped(page, left, CoefficientLine());
    if (QUA_Curve_Item == 2) {
        page.CurrentY += 100;
        PrintWrapped(page, left, ResString(1057));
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
    // No valid curve from the standards: no coefficients, as the picture shows no equation.
    if (!entered && !curveFitted())
        return line;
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
    std::vector<QStringList> rows;
    for (int j = 0; j < standardsInUse(); ++j) {
        const size_t s = size_t(j);
        // As the standards' grid: a value not measured (or entered) yet is no number.
        QStringList cells{FormatWhole(j + 1), StdName[s]};
        cells << standardAbsCells(j) << (StdConcEntered[s] ? Get5BitString(StdConc[s]) : QString());
        rows.push_back(cells);
    }
    PrintedTable table = QuaTable(page, ResString(1058), left, two ? std::vector<int>{0, 1, 3, 4, 5, 7} : std::vector<int>{0, 1, 3, 5});
    table.titleBold = false;
    table.headers = headers;
    table.rows = std::move(rows);
    page.CurrentY = PrintTable(page, PageTwips(page.CurrentY + 100), std::move(table)).y;
}

// The rows run on over further pages under the header printed again.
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
    // Taken whole: a name or note typed meanwhile changes no row.
    const std::vector<QuaSampleRecord> samples(SampleRecords.begin(), SampleRecords.begin() + count);
    const QString absFormat = m_main.numberFormats().abs;
    std::vector<QStringList> rows =
        MakeReportRows(page, count, [&](int i) { return sampleCells(samples[size_t(i)], i, absFormat); });
    if (page.failed())
        return;
    PrintedTable table =
        QuaTable(page, ResString(1059), left, two ? std::vector<int>{0, 1, 3, 4, 5, 7, 8} : std::vector<int>{0, 1, 3, 5, 6});
    table.headers = headers;
    table.rows = std::move(rows);
    table.emptyMessage = ResString(1060);
    (void)PrintTable(page, PageTwips(page.CurrentY + 300), std::move(table));
}

} // namespace halvex
