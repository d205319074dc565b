// The printed report of the DNA/protein document: the head, the three formula lines and the
// record table.
#include "documents/photometry/FrmDNA.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"

#include <array>

namespace halvex {
namespace {

// Column positions in steps from StartX, for when every text fits on one line; the Note column
// takes the last 15 of the 100 steps that span the table, which runs to the right margin.
constexpr std::array<int, 9> kColumnSteps = {0, 5, 17, 28, 39, 50, 62, 75, 85};
constexpr double kTableSteps = 100;

QString WavelengthText(double nm)
{
    return FormatPattern(nm, QStringLiteral("0.0"));
}

// A formula line in its terms: the name with " = ", then each bracketed term with the sign or
// slash before it, so that a line breaks only between terms.
QStringList FormulaTerms(const QString &formula)
{
    QStringList terms;
    qsizetype from = 0;
    const qsizetype equals = formula.indexOf(QStringLiteral(" = "));
    if (equals >= 0) {
        from = equals + 3;
        terms << formula.left(from);
    }
    for (qsizetype k = from + 1; k < formula.size(); ++k) {
        const QChar c = formula.at(k);
        if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && k + 1 < formula.size() && formula.at(k + 1) == QLatin1Char('[')) {
            terms << formula.mid(from, k - from);
            from = k;
        }
    }
    terms << formula.mid(from);
    return terms;
}

} // namespace

void FrmDNA::PrintReportOn(PageSurface &page, const QString &productName)
{
    PrintCountedReport(page, productName, {108, recordCount(), 1},
                       [this](PageSurface &p, int32_t x, int32_t y) { PrintDataTable(p, x, y); });
}

// The formula lines in 12 points, wrapped between terms to the table's width, a rule; then in
// 10 points (less, down to 8, where the columns would not fit side by side) the bold column
// titles over a rule and one row per record, no rules between records. A formula line that
// would reach into the bottom margin starts a new page.
void FrmDNA::PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY)
{
    const QString zero = QStringLiteral("0");
    const int32_t right = PageTwips(page.pageWidth() - StartX);
    page.setFontSize(12);
    QStringList lines;
    for (const QString &formula : DnaFormulaLines(currentSetup(), true))
        lines << WrapReportParts(page, FormulaTerms(formula), right - StartX);
    const PrintedTableEnd formulas = PrintLinesOnPages(page, StartX, StartY, lines, 1.25 * page.textHeight(zero));
    if (!formulas.complete)
        return;
    const int32_t y = formulas.y;
    page.Line(StartX, y, right, y, Qt::black);
    PrintedTable table;
    for (int step : kColumnSteps)
        table.columns.push_back(PageTwips(StartX + step * (right - StartX) / kTableSteps));
    table.ruleEnd = right;
    table.headers = QStringList{QStringLiteral("No."), QStringLiteral("Name"),
                                QStringLiteral("Abs(") + WavelengthText(GetWaveLength(0)) + QLatin1Char(')'),
                                QStringLiteral("Abs(") + WavelengthText(GetWaveLength(1)) + QLatin1Char(')'),
                                QStringLiteral("Abs(") + WavelengthText(GetWaveLength(2)) + QLatin1Char(')'),
                                QStringLiteral("DNA(ug/ml)"), QStringLiteral("Protein(ug/ml)"), QStringLiteral("Radio"),
                                QStringLiteral("Note")};
    const QString absFormat = m_main.numberFormats().abs;
    table.rows = reportRows(page, [&absFormat](const DnaFileRecord &d, int r) -> QStringList {
        return {FormatWhole(r + 1), d.Name, FormatPattern(d.Abs[0], absFormat), FormatPattern(d.Abs[1], absFormat),
                FormatPattern(d.Abs[2], absFormat), FormatAutoPrecision(d.DNA), FormatAutoPrecision(d.Protein),
                FormatAutoPrecision(d.Ratio), d.Note};
    });
    table.emptyMessage = QStringLiteral("No DNA/Protein Test Record!");
    table.headerBold = true;
    table.spaceAbove = 0.25;
    table.spaceBelow = 0.25;
    table.headerRuleWidth = 1;
    table.rowRuleWidth = 0;
    (void)PrintTable(page, y, std::move(table));
}

} // namespace halvex
