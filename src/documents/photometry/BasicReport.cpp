// The printed report of the photometry document: the head box and the record table.
#include "documents/photometry/FrmBasic.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace halvex {

void FrmBasic::PrintReportOn(PageSurface &page, const QString &productName)
{
    SetReportFont(page, m_main.uiFont());
    const int32_t headBottom = PrintHeadInfor(page, productName);
    if (!page.failed())
        PrintDataTable(page, headBottom);
}

// Four ruled rows: file and time, version and the program's company, operator and
// department, one empty row.
int32_t FrmBasic::PrintHeadInfor(PageSurface &page, const QString &productName)
{
    std::vector<ReportHeadRow> rows = ReportHeadStart(m_main, {937, 938, 939}, windowTitle(), productName);
    rows.push_back({});
    return PrintReportHead(page, ResString(1317), rows);
}

// The record list at five columns of the page width, from nine 12-point lines below the top
// margin and at least half a line below the head; absorbance and %T are computed from the
// energies in the display formats.
void FrmBasic::PrintDataTable(PageSurface &page, int32_t headBottom)
{
    const double w = page.pageWidth();
    page.setFontSize(12);
    const double line = page.textHeight(QStringLiteral("0"));
    const int32_t top = PageTwips(std::max(page.pageHeight() / 30 + 9 * line, headBottom + line / 2));
    PrintedTable table;
    table.title = ResString(1059);
    for (int k : {1, 3, 6, 9, 12})
        table.columns.push_back(PageTwips(k * w / 20));
    table.ruleEnd = PageTwips(19 * w / 20);
    table.headers = {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Abs"),
                     QStringLiteral("Trans(%T)"), QStringLiteral("Note.")};
    table.emptyMessage = QStringLiteral("No Test Data");
    const ExportFormats formats = m_main.numberFormats();
    table.rows = reportRows(page, [&formats](const BasFileRecord &r, int i) -> QStringList {
        return {FormatWhole(i + 1), FormatPattern(r.WaveLength, QStringLiteral("0.0")),
                FormatPattern(CalcAbs(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy), formats.abs),
                FormatPattern(CalcTrans(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy), formats.trans), r.Note};
    });
    (void)PrintTable(page, top, std::move(table));
}

} // namespace halvex
