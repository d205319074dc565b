// The printed report of the wavelength-scan document: head, curve with marks and the tables.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/CurveScene.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "resources/StringTable.h"

#include <utility>

namespace halvex {
namespace {

// Print steps, indexed by PrintDataIntervalIndex: index 3 prints every 10th point.
constexpr std::array<int, 7> kPrintIntervals = {1, 2, 5, 10, 20, 50, 100};

std::array<QString, 4> TableHeaders()
{
    return {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Abs"), QStringLiteral("Trans(%T)")};
}

} // namespace

// Prints the head, then the curve, peak table, max/min/average tables and all data, in that order.
// Each table starts 100 below the previous y, and printing stops once the page reports failure.
void FrmWLS::PrintReportOn(PageSurface &page, const QString &productName)
{
    SetReportFont(page, m_main.uiFont());
    const int32_t headBottom = PrintHeadInfor(page, productName);
    ReportCurveRect rect = CurveReportRect(page, 10, headBottom);
    int32_t y = rect.TOP_Y;
    if (page.failed())
        return;
    if (PrintCurvePicture) {
        // If the curve cannot be kept on the page, nothing more is printed.
        if (!KeepCurveOnPage(page, rect))
            return;
        PrintCurve(page, rect, PrintPeakValleyData);
        // The next table starts 400 below the curve, plus the 100 added before it, so 500 in all.
        // Without a curve, y stays at the top of the curve rectangle.
        y = rect.BOTTOM_Y + 400;
    }
    if (PrintPeakValleyData)
        y = PrintPeakDataTable(page, y + 100);
    if (page.failed())
        return;
    if (PrintMaxMinAverage) {
        // Max, min and average are recomputed for MaxStartWavelength..MaxEndWavelength just before
        // printing, so the tables match the current data.
        CaculateMaxMinAverage(MaxStartWavelength, MaxEndWavelength);
        y = PrintMaxMinAverageTable(page, y + 100);
    }
    if (PrintAllData && !page.failed())
        PrintAllDataTable(page, y + 100);
}

int32_t FrmWLS::PrintHeadInfor(PageSurface &page, const QString &productName)
{
    const DisplayMode *displayMode = m_curve.mode();
    // With no display mode, the mode title is left empty.
    const QString mode = displayMode ? ResString(displayMode->titleString) : QString();
    const QString range = FormatPattern(m_curve.displayed.xStart, QStringLiteral("0.0")) + QStringLiteral("nm - ")
        + FormatPattern(m_curve.displayed.xEnd, QStringLiteral("0.0")) + QStringLiteral("nm");
    std::vector<ReportHeadRow> rows = ReportHeadStart(m_main, {937, 938, 939}, windowTitle(), productName);
    rows.push_back({ResString(942) + range, ResString(943) + mode});
    // Returns the y below the head, where the curve rectangle begins.
    return PrintReportHead(page, ResString(936), rows);
}

// The curve of the report: the frame of the displayed scale with the printed titles, the
// values computed afresh from the energies, and the marks of the window's lists.
void FrmWLS::PrintCurve(PageSurface &page, const ReportCurveRect &rect, bool marks)
{
    CurveScene scene = BuildScene();
    scene.xTitle = QStringLiteral("WaveLength.(nm)");
    const DisplayMode *mode = m_curve.mode();
    // Values default to 0, so without a display mode the curve is printed flat.
    std::vector<double> values(static_cast<size_t>(m_recordNo), 0.0);
    if (mode) {
        scene.valueTitle = mode->printedTitle;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = mode->fromEnergies(m_sampleEnergy[i], m_refEnergy[i], m_darkEnergy[i]);
    }
    for (CurveSeries &series : scene.series)
        series.y.assign(values.begin(), values.begin() + std::min(values.size(), series.x.size()));
    PrintCurveScene(page, rect, std::move(scene), marks);
}

int32_t FrmWLS::PrintPeakDataTable(PageSurface &page, int32_t topY)
{
    ListTable table{ResString(925), TableHeaders(), {}, QStringLiteral("No Peak Data!")};
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    int number = 0;
    // Peaks and then valleys share one table, numbered continuously.
    for (const std::vector<int> *list : {&m_peakIndex, &m_valleyIndex}) {
        for (int p : *list) {
            const size_t k = size_t(p);
            table.rows.push_back({FormatWhole(++number), FormatPattern(m_wavelength[k], QStringLiteral("0.0")),
                                  FormatPattern(m_abs[k], absFormat), FormatPattern(m_trans[k], transFormat)});
        }
    }
    return PrintListTable(page, topY, table);
}

void FrmWLS::PrintAllDataTable(PageSurface &page, int32_t topY)
{
    ListTable table{ResString(924), TableHeaders(), {}, QStringLiteral("No Data!")};
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    // An index outside 0..6 prints the table header only.
    if (PrintDataIntervalIndex < 0 || PrintDataIntervalIndex >= int(kPrintIntervals.size())) {
        table.headerOnly = true;
    } else {
        const int n = kPrintIntervals[size_t(PrintDataIntervalIndex)];
        // Example: step 5 over 12 records prints rows 1, 6 and 11, since rows are numbered i + 1.
        for (int i = 0; i < m_recordNo; i += n) {
            const size_t k = size_t(i);
            table.rows.push_back({FormatWhole(i + 1), FormatPattern(m_wavelength[k], QStringLiteral("0.0")),
                                  FormatPattern(m_abs[k], absFormat), FormatPattern(m_trans[k], transFormat)});
        }
    }
    (void)PrintListTable(page, topY, table);
}

int32_t FrmWLS::PrintMaxMinAverageTable(PageSurface &page, int32_t topY)
{
    const QString wl = m_main.numberFormats().x, absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    // The range in the titles uses the x number format, while the average row's wavelength cell
    // below uses 0.0.
    const QString range = FormatPattern(MaxStartWavelength, wl) + QStringLiteral(" nm - ")
        + FormatPattern(MaxEndWavelength, wl) + QStringLiteral(" nm");
    const QString one = QStringLiteral("1"), tenth = QStringLiteral("0.0");
    const RecordTable max{ResString(1314) + QStringLiteral("  ") + range, TableHeaders(),
                          {one, FormatPattern(WLS_MaxWavelengthData, tenth), FormatPattern(WLS_MaxAbsData, absFormat),
                           FormatPattern(WLS_MaxTransData, transFormat)},
                          0.2, 0.5, false};
    const RecordTable min{ResString(1315) + QStringLiteral("  ") + range, TableHeaders(),
                          {one, FormatPattern(WLS_MinWavelengthData, tenth), FormatPattern(WLS_MinAbsData, absFormat),
                           FormatPattern(WLS_MinTransData, transFormat)},
                          0.5, 0.2, false};
    const RecordTable average{ResString(1316) + QStringLiteral("  ") + range, TableHeaders(),
                              {one, FormatPattern(MaxStartWavelength, tenth) + QLatin1Char('-')
                                        + FormatPattern(MaxEndWavelength, tenth),
                               FormatPattern(WLS_AverageAbsData, absFormat), FormatPattern(WLS_AverageTransData, transFormat)},
                              0.2, 0.5, true};
    // Three one-row tables (maximum, minimum, average) are printed, each 100 below the last; the
    // rest are skipped once the page fails.
    int32_t y = PrintRecordTable(page, topY + 100, max);
    if (!page.failed())
        y = PrintRecordTable(page, y + 100, min);
    if (!page.failed())
        y = PrintRecordTable(page, y + 100, average);
    return y;
}

} // namespace halvex
