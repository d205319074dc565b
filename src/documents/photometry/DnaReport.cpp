// The printed report of the DNA/protein document: the head, the three formula lines and the
// records at fixed steps of the width of "0".
#include "documents/photometry/FrmDNA.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/ReportPrinting.h"
#include "shell/FrmMain.h"

#include <array>

namespace halvex {
namespace {

// Column positions in widths of "0" from StartX.
constexpr std::array<int, 9> kColumnSteps = {0, 5, 17, 28, 39, 50, 62, 75, 85};

QString WavelengthText(double nm)
{
    return FormatPattern(nm, QStringLiteral("0.0"));
}

} // namespace

void FrmDNA::PrintReport()
{
    printReport([this](PageSurface &page, const QString &productName) { PrintReportOn(page, productName); });
}

void FrmDNA::PrintReportOn(PageSurface &page, const QString &productName)
{
    PrintCountedReport(page, productName, {108, m_recordNo, 1},
                       [this](PageSurface &p, int32_t x, int32_t y) { PrintDataTable(p, x, y); });
}

// The formula lines in 12 points, never wrapped, a rule; then in 10 points the bold column
// titles between two rules and one row per record, no rules between records.
void FrmDNA::PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY)
{
    const QString zero = QStringLiteral("0");
    const double right = page.pageWidth() - StartX;
    int32_t y = StartY;
    auto advance = [&](double k) { y = PageTwips(y + k * page.textHeight(zero)); };
    auto rule = [&] { page.Line(StartX, y, right, y, Qt::black); };

    page.setFontSize(12);
    for (const QString &line : DnaFormulaLines(currentSetup(), true)) {
        PrintAt(page, StartX, y, line);
        advance(1.25);
    }
    rule();
    advance(0.25);
    page.setFontSize(10);
    const int32_t u = PageTwips(page.textWidth(zero));
    auto printRow = [&](const QStringList &cells) {
        for (size_t c = 0; c < kColumnSteps.size(); ++c)
            PrintAt(page, StartX + kColumnSteps[c] * u, y, cells[int(c)]);
    };
    page.setFontBold(true);
    printRow({QStringLiteral("No."), QStringLiteral("Name"),
              QStringLiteral("Abs(") + WavelengthText(GetWaveLength(0)) + QLatin1Char(')'),
              QStringLiteral("Abs(") + WavelengthText(GetWaveLength(1)) + QLatin1Char(')'),
              QStringLiteral("Abs(") + WavelengthText(GetWaveLength(2)) + QLatin1Char(')'), QStringLiteral("DNA(ug/ml)"),
              QStringLiteral("Protein(ug/ml)"), QStringLiteral("Radio"), QStringLiteral("Note")});
    advance(1.25);
    rule();
    advance(0.25);
    page.setFontBold(false);
    if (m_recordNo == 0) {
        PrintAt(page, StartX, y, QStringLiteral("No DNA/Protein Test Record!"));
        return;
    }
    for (int r = 0; r < m_recordNo && !page.failed(); ++r) {
        if (!BreakPageBeforeRow(page, y))
            return;
        const DnaFileRecord &d = m_records[size_t(r)];
        printRow({FormatWhole(r + 1), d.Name, FormatPattern(d.Abs[0], m_main.AbsStrFormat),
                  FormatPattern(d.Abs[1], m_main.AbsStrFormat), FormatPattern(d.Abs[2], m_main.AbsStrFormat),
                  FormatAutoPrecision(d.DNA), FormatAutoPrecision(d.Protein), FormatAutoPrecision(d.Ratio), d.Note});
        advance(1.25);
    }
}

} // namespace halvex
