// The printed report of the multi-wavelength document: the head, the formula and the records,
// each row's items wrapping onto indented continuation lines.
#include "documents/photometry/FrmMulti.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/MultiRules.h"

namespace halvex {
namespace {

// A line of items from StartX: an item that would end past the right margin starts a
// continuation line at 2 × StartX, 5/4 text height lower.
class WrappedLine {
public:
    // With `draw` false nothing is printed: the line only moves on (to count its lines).
    WrappedLine(PageSurface &page, int32_t startX, int32_t &y, bool draw = true)
        : m_page(page), m_startX(startX), m_x(startX), m_y(y),
          m_right(page.pageWidth() - startX), m_lineStep(1.25 * page.textHeight(QStringLiteral("0"))), m_draw(draw)
    {
    }
    // Prints at the current x without a wrap check, then moves on by `advance`.
    void put(const QString &text, double advance)
    {
        if (m_draw)
            PrintAt(m_page, m_x, m_y, text);
        m_x = PageTwips(m_x + advance);
    }
    // Prints an item `width` wide, on a continuation line when it does not fit.
    void wrapped(const QString &text, double width)
    {
        if (m_x + width > m_right) {
            m_x = 2 * m_startX;
            m_y = PageTwips(m_y + m_lineStep);
        }
        put(text, width);
    }

private:
    PageSurface &m_page;
    int32_t m_startX;
    int32_t m_x;
    int32_t &m_y;
    double m_right;
    double m_lineStep;
    bool m_draw;
};

} // namespace

void FrmMulti::PrintReportOn(PageSurface &page, const QString &productName)
{
    PrintCountedReport(page, productName, {107, recordCount(), 2},
                       [this](PageSurface &p, int32_t x, int32_t y) { PrintDataTable(p, x, y); });
}

// In 10 points: the formula (every term as "+(k)"), a rule, the column titles, a rule, then one
// row per record 5/4 text height below the one before; no rules between records.
void FrmMulti::PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY)
{
    page.setFontSize(10);
    const QString zero = QStringLiteral("0");
    const double tw = page.textWidth(zero), th = page.textHeight(zero);
    const double right = page.pageWidth() - StartX;
    const int n = m_setup.MULTI_WorkWLNo;
    int32_t y = StartY;
    auto advance = [&y, th] { y = PageTwips(y + 1.25 * th); };
    auto rule = [&] { page.Line(StartX, y, right, y, Qt::black); };
    // Number, name, one cell per working wavelength and the result; a name wider than its
    // column is clipped to it, as continuation lines start below it.
    const double gap = ReportTextGap(page);
    auto printRow = [&](const QStringList &cells, int32_t &rowY, bool draw) {
        WrappedLine line(page, StartX, rowY, draw);
        line.put(cells[0], 5 * tw);
        line.put(ClipReportText(page, cells[1], 15 * tw - gap), 15 * tw);
        for (int c = 2; c < cells.size(); ++c)
            line.wrapped(cells[c], 12 * tw);
    };

    WrappedLine formula(page, StartX, y);
    if (n == 0) {
        formula.put(QStringLiteral("Error Wavelength and Error Wavelength Coefficient!"), 0);
    } else {
        const QString lead = QStringLiteral("Result = ");
        formula.put(lead, page.textWidth(lead));
        for (const QString &term : MultiFormulaTerms(m_setup, true))
            formula.wrapped(term, page.textWidth(term));
    }
    advance();
    rule();
    advance();
    QStringList titles = {QStringLiteral("No."), QStringLiteral("Name")};
    for (size_t j = 0; j < size_t(n); ++j)
        titles << QStringLiteral("Abs(") + FormatPattern(m_setup.WorkWaveLength[j], QStringLiteral("0.0")) + QLatin1Char(')');
    titles << QStringLiteral("Result");
    printRow(titles, y, true);
    advance();
    rule();
    if (recordCount() == 0) {
        advance();
        PrintAt(page, StartX, y, QStringLiteral("No Multi-Wavelength Record!"));
        return;
    }
    for (int r = 0; r < recordCount() && !page.failed(); ++r) {
        const MulFileRecord &m = record(r);
        QStringList cells = {FormatWhole(r + 1), m.Name};
        for (size_t j = 0; j < size_t(n); ++j)
            cells << FormatPattern(m.Abs[j], m_main.numberFormats().abs);
        cells << FormatResultValue(m.Result, m_main.numberFormats().abs);
        // The row ends a text height below its last line, 5/4 text height below y.
        int32_t lastLine = PageTwips(y + 1.25 * th);
        printRow(cells, lastLine, false);
        if (!BreakPageBeforeRow(page, y, lastLine + th - y))
            return;
        advance();
        printRow(cells, y, true);
    }
}

} // namespace halvex
