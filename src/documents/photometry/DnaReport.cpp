// The printed report of the DNA/protein document: the head, the three formula lines and the
// records at fixed steps of the width of "0".
#include "documents/photometry/FrmDNA.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"

#include <array>

namespace halvex {
namespace {

// Column positions in steps from StartX; the Note column takes the last 15 of the 100 steps
// that span the table, which runs to the right margin.
constexpr std::array<int, 9> kColumnSteps = {0, 5, 17, 28, 39, 50, 62, 75, 85};
constexpr double kTableSteps = 100;

QString WavelengthText(double nm)
{
    return FormatPattern(nm, QStringLiteral("0.0"));
}

} // namespace

void FrmDNA::PrintReportOn(PageSurface &page, const QString &productName)
{
    PrintCountedReport(page, productName, {108, recordCount(), 1},
                       [this](PageSurface &p, int32_t x, int32_t y) { PrintDataTable(p, x, y); });
}

// The formula lines in 12 points, wrapped to the table's width, a rule; then in 10 points (less,
// down to 7, where the columns' words would not fit side by side) the bold column titles between
// two rules and one row per record, no rules between records. The columns are fitted to the
// page and a cell wraps within its column.
void FrmDNA::PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY)
{
    const QString zero = QStringLiteral("0");
    const int32_t right = PageTwips(page.pageWidth() - StartX);
    int32_t y = StartY;
    auto advance = [&](double k) { y = PageTwips(y + k * page.textHeight(zero)); };
    auto rule = [&] { page.Line(StartX, y, right, y, Qt::black); };

    page.setFontSize(12);
    for (const QString &formula : DnaFormulaLines(currentSetup(), true)) {
        for (const QString &line : WrapReportText(page, formula, right - StartX)) {
            PrintAt(page, StartX, y, line);
            advance(1.25);
        }
    }
    rule();
    advance(0.25);
    page.setFontSize(10);
    const QStringList titles{QStringLiteral("No."), QStringLiteral("Name"),
                             QStringLiteral("Abs(") + WavelengthText(GetWaveLength(0)) + QLatin1Char(')'),
                             QStringLiteral("Abs(") + WavelengthText(GetWaveLength(1)) + QLatin1Char(')'),
                             QStringLiteral("Abs(") + WavelengthText(GetWaveLength(2)) + QLatin1Char(')'),
                             QStringLiteral("DNA(ug/ml)"), QStringLiteral("Protein(ug/ml)"), QStringLiteral("Radio"),
                             QStringLiteral("Note")};
    std::vector<QStringList> rows;
    for (int r = 0; r < recordCount(); ++r) {
        const DnaFileRecord &d = record(r);
        rows.push_back({FormatWhole(r + 1), d.Name, FormatPattern(d.Abs[0], m_main.numberFormats().abs),
                        FormatPattern(d.Abs[1], m_main.numberFormats().abs), FormatPattern(d.Abs[2], m_main.numberFormats().abs),
                        FormatAutoPrecision(d.DNA), FormatAutoPrecision(d.Protein), FormatAutoPrecision(d.Ratio), d.Note});
    }
    FitReportFont(page, right - StartX, titles, true, rows, 7);
    std::vector<int32_t> edges;
    for (int step : kColumnSteps)
        edges.push_back(PageTwips(StartX + step * (right - StartX) / kTableSteps));
    const std::vector<int32_t> columns = FitReportColumns(page, edges, right, titles, true, rows);
    const double h = page.textHeight(zero);
    // A row's cells; y then stands at its last line.
    auto printRow = [&](const QStringList &cells) {
        y = PageTwips(y + (PrintReportCells(page, columns, right, y, cells, h) - 1) * h);
    };
    page.setFontBold(true);
    printRow(titles);
    advance(1.25);
    rule();
    advance(0.25);
    page.setFontBold(false);
    if (rows.empty()) {
        PrintAt(page, StartX, y, QStringLiteral("No DNA/Protein Test Record!"));
        return;
    }
    for (const QStringList &cells : rows) {
        if (page.failed() || !BreakPageBeforeRow(page, y, ReportCellLines(page, columns, right, cells) * h))
            return;
        printRow(cells);
        advance(1.25);
    }
}

} // namespace halvex
