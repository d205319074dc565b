// The DNA/protein document's text and spreadsheet exports.
#include "documents/photometry/FrmDNA.h"

#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/GridSheet.h"

namespace halvex {
namespace {

// Used by both the text and the sheet export as the line written in place of rows when the
// document has no records.
const QString kNoRecordText = QStringLiteral("No DNA/Protein Test Record!");

} // namespace

// The values are the record's stored ones; two tabs follow each of them but the name and note.
void FrmDNA::mmuFileOutputTXT()
{
    exportTextFile([this] {
        const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
        const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
        // Eight separators, one for each gap between the nine columns, taken in column order.
        const QStringList separators = {tab, tab, tab2, tab2, tab2, tab2, tab2, tab};
        const QChar point = formats.point;
        // The three Abs titles carry the analysis wavelengths, written with the export's decimal
        // separator.
        const QStringList header = {QStringLiteral("No"), QStringLiteral("Name"), AbsColumnTitle(GetWaveLength(0), point),
                                    AbsColumnTitle(GetWaveLength(1), point), AbsColumnTitle(GetWaveLength(2), point),
                                    QStringLiteral("DNA(ug/ml)"), QStringLiteral("Protein(ug/ml)"),
                                    QStringLiteral("Radio"), QStringLiteral("Note")};
        // The section opens with the three formula lines in export form, with the factors
        // unbracketed. The column header follows, joined with single tabs, unlike the row
        // separators.
        TextSection records{DnaFormulaLines(currentSetup(), false, formats) << header.join(QLatin1Char('\t')), {}, kNoRecordText};
        addRecordRows(records, formats, separators);
        // The 100% status is shown only when there were record rows to write.
        if (recordCount() > 0)
            m_main.StatusBarPercent(QStringLiteral("100%"));
        return std::vector<TextSection>{records};
    });
}

void FrmDNA::mmuFileOutputXLS()
{
    exportSheet(
        [this] {
            const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
            const QString absFormat = formats.abs;
            // DNA, protein and ratio go to the sheet with four fixed decimals, while the three
            // absorbances keep the display's abs format.
            const QString fixed4 = QStringLiteral("0.0000");
            GridSheetReport report;
            report.headLines = DnaFormulaLines(currentSetup(), false, formats);
            report.mergedHeadLines = 2;
            report.centredColumns = 9;
            // Each entry is a title, a cell format and a width. The "@" format keeps No., Name and
            // Note as text cells.
            report.columns = {{QStringLiteral("No."), QStringLiteral("@"), 5},
                              {QStringLiteral("Name"), QStringLiteral("@"), 22, true},
                              {AbsColumnTitle(GetWaveLength(0), formats.point), absFormat, 14},
                              {AbsColumnTitle(GetWaveLength(1), formats.point), absFormat, 14},
                              {AbsColumnTitle(GetWaveLength(2), formats.point), absFormat, 14},
                              {QStringLiteral("DNA(ug/ml)"), fixed4, 14},
                              {QStringLiteral("Protein(ug/ml)"), fixed4, 14},
                              {QStringLiteral("Radio"), fixed4, 14},
                              {QStringLiteral("Note"), QStringLiteral("@"), 22, true}};
            report.noRecordText = kNoRecordText;
            // The row number is passed as text to match its "@" column. Every other value is the
            // record's stored number, so the sheet applies the column formats to it.
            addSheetRows(report, [](const DnaFileRecord &r, int i) -> std::vector<std::variant<QString, double>> {
                return {FormatWhole(i + 1), r.Name, r.Abs[0], r.Abs[1], r.Abs[2], r.DNA, r.Protein, r.Ratio, r.Note};
            });
            return report;
        },
        QStringLiteral("Output xls File Error!"));
}

} // namespace halvex
