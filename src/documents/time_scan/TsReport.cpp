// The printed report of the time-scan document: head, curve with marks and the two tables.
#include "documents/time_scan/FrmTS.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/CurveScene.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsPlan.h"
#include "resources/StringTable.h"

#include <utility>

namespace halvex {
namespace {

// The head ends eleven lines of its font above the curve.
constexpr int kHeadLines = 11;

std::array<QString, 4> TableHeaders()
{
    return {QStringLiteral("No."), QStringLiteral("Time(s)"), QStringLiteral("Abs"), QStringLiteral("Trans(%T)")};
}

} // namespace

// The head, then as the print flags choose the curve (with its marks), the peak and valley
// table and the table of every point; each block starts a text line below the one before.
void FrmTS::PrintReportOn(PageSurface &page, const QString &productName)
{
    SetReportFont(page, m_main.uiFont());
    const int32_t headBottom = PrintHeadInfor(page, productName);
    if (page.failed())
        return;
    ReportCurveRect rect = CurveReportRect(page, kHeadLines, headBottom);
    int32_t y = rect.TOP_Y;
    if (PrintCurvePicture) {
        if (!KeepCurveOnPage(page, rect))
            return;
        PrintCurve(page, rect, PrintPeakValleyData);
        y = PageTwips(rect.BOTTOM_Y + 3 * page.textHeight(QStringLiteral("0")));
    }
    if (PrintPeakValleyData)
        y = PrintPeakDataTable(page, PageTwips(y + page.textHeight(QStringLiteral("0"))));
    if (PrintAllData && !page.failed())
        PrintAllDataTable(page, PageTwips(y + page.textHeight(QStringLiteral("0"))));
}

// The title and the eight cells: file, time of printing, program, company, operator,
// department, the time range the curve shows with the points' interval, and the displayed scale.
int32_t FrmTS::PrintHeadInfor(PageSurface &page, const QString &productName)
{
    const CurveScale shown = ShownScale();
    const int32_t intervalMs = IntervalMsOf(PointsPlan().intervalIndex);
    // The time range and the interval are drawn as two texts a gap apart.
    const ReportHeadCell scanTime{ResString(987) + FormatPattern(shown.xStart, QStringLiteral("0")) + QStringLiteral("s - ")
                                      + FormatPattern(shown.xEnd, QStringLiteral("0")) + QStringLiteral("s"),
                                  ResString(988) + FormatPattern(intervalMs / 1000.0, QStringLiteral("0.0"))};
    QString scanMode = ResString(989);
    if (m_curve.displayMode == 1)
        scanMode += QStringLiteral("Abs(") + FormatPattern(shown.absBottom, m_main.numberFormats().abs) + QStringLiteral("Abs - ")
            + FormatPattern(shown.absTop, m_main.numberFormats().abs) + QStringLiteral("Abs)");
    else // any other mode is drawn as transmittance
        scanMode += QStringLiteral("Trans%(") + FormatPattern(shown.transBottom, m_main.numberFormats().trans) + QStringLiteral("%T - ")
            + FormatPattern(shown.transTop, m_main.numberFormats().trans) + QStringLiteral("%T)");
    std::vector<ReportHeadRow> rows = ReportHeadStart(m_main, {982, 983, 984}, windowTitle(), productName);
    rows.push_back({scanTime, scanMode});
    return PrintReportHead(page, ResString(981), rows);
}

// The curve of the report: the frame of the displayed range with the printed titles and the
// points' wavelength caption, the grid always, the points as the window draws them, and the
// marks when asked for.
void FrmTS::PrintCurve(PageSurface &page, const ReportCurveRect &rect, bool marks)
{
    CurveScene scene = BuildScene();
    scene.grid = true;
    scene.xTitle = QStringLiteral("Second.(s)");
    scene.valueTitle = m_curve.displayMode == 1 ? QStringLiteral("Absorbancy (Abs)") : QStringLiteral("Transmission (%T)");
    scene.caption = QStringLiteral("WaveLength = ") + FormatPattern(PointsPlan().workWL, QStringLiteral("0.0")) + QStringLiteral(" nm");
    PrintCurveScene(page, rect, std::move(scene), marks);
}

// A row of either table: number, time, absorbance and transmittance of point p.
std::array<QString, 4> FrmTS::PrintedRow(int number, int p) const
{
    return {FormatWhole(number), FormatPattern(m_testTime[size_t(p)], QStringLiteral("0.0")) + QStringLiteral(" s"),
            FormatPattern(AbsOf(p), m_main.numberFormats().abs), FormatPattern(TransOf(p), m_main.numberFormats().trans)};
}

int32_t FrmTS::PrintPeakDataTable(PageSurface &page, int32_t topY)
{
    ListTable table{QStringLiteral("Peak/Valley Data List"), TableHeaders(), {}, QStringLiteral("No Peak/Valley Data")};
    int number = 0;
    for (const std::vector<int> *list : {&m_peakIndex, &m_valleyIndex})
        for (int p : *list)
            table.rows.push_back(PrintedRow(++number, p));
    return PrintListTable(page, topY, table);
}

void FrmTS::PrintAllDataTable(PageSurface &page, int32_t topY)
{
    ListTable table{QStringLiteral("Data List"), TableHeaders(), {}, QStringLiteral("No Data")};
    for (int i = 0; i < m_recordNo; ++i)
        table.rows.push_back(PrintedRow(i + 1, i));
    (void)PrintListTable(page, topY, table);
}

} // namespace halvex
