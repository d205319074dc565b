// The printed report of the multi-wavelength document: the head, the formula and the record
// table.
#include "documents/photometry/FrmMulti.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/MultiRules.h"

namespace halvex {

void FrmMulti::PrintReportOn(PageSurface &page, const QString &productName)
{
    PrintCountedReport(page, productName, {107, recordCount(), 2},
                       [this](PageSurface &p, int32_t x, int32_t y) { PrintDataTable(p, x, y); });
}

// In 10 points: the formula (every term as "+(k)"), wrapped between terms and run on to a new
// page where it reaches the bottom margin, a rule, then the
// record table: the column titles over a rule and one row per record, no rules between
// records. The number, name and result columns and one per working wavelength take the widths
// of 5, 15, 12 and 12 "0"s where the texts fit so.
void FrmMulti::PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY)
{
    page.setFontSize(10);
    const QString zero = QStringLiteral("0");
    const double tw = page.textWidth(zero), th = page.textHeight(zero);
    const int32_t right = PageTwips(page.pageWidth() - StartX);
    const int n = m_setup.MULTI_WorkWLNo;
    QStringList formula;
    if (n == 0)
        formula << QStringLiteral("Error Wavelength and Error Wavelength Coefficient!");
    else
        formula << QStringLiteral("Result = ") << MultiFormulaTerms(m_setup, true);
    const PrintedTableEnd lines = PrintLinesOnPages(page, StartX, StartY, WrapReportParts(page, formula, right - StartX), 1.25 * th);
    if (!lines.complete)
        return;
    const int32_t y = lines.y;
    page.Line(StartX, y, right, y, Qt::black);

    PrintedTable table;
    table.ruleEnd = right;
    table.headers = QStringList{QStringLiteral("No."), QStringLiteral("Name")};
    for (size_t j = 0; j < size_t(n); ++j)
        table.headers << QStringLiteral("Abs(") + FormatPattern(m_setup.WorkWaveLength[j], QStringLiteral("0.0")) + QLatin1Char(')');
    table.headers << QStringLiteral("Result");
    double x = StartX;
    for (int c = 0; c < table.headers.size(); ++c) {
        table.columns.push_back(PageTwips(x));
        x += (c == 0 ? 5 : c == 1 ? 15 : 12) * tw;
    }
    const QString absFormat = m_main.numberFormats().abs;
    table.rows = reportRows(page, [&absFormat, n](const MulFileRecord &m, int r) {
        QStringList cells = {FormatWhole(r + 1), m.Name};
        for (size_t j = 0; j < size_t(n); ++j)
            cells << FormatPattern(m.Abs[j], absFormat);
        cells << FormatResultValue(m.Result, absFormat);
        return cells;
    });
    table.emptyMessage = QStringLiteral("No Multi-Wavelength Record!");
    table.spaceAbove = 0.5;
    table.spaceBelow = 0.25;
    table.headerRuleWidth = 1;
    table.rowRuleWidth = 0;
    (void)PrintTable(page, y, std::move(table));
}

} // namespace halvex
