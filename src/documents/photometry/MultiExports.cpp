// The multi-wavelength document's text and spreadsheet exports.
#include "documents/photometry/FrmMulti.h"

#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/GridSheet.h"
#include "documents/photometry/MultiRules.h"

namespace halvex {
namespace {

// Both exports show this text when the document has no records.
const QString kNoRecordText = QStringLiteral("No Multi-Wavelength Record!");

QString WavelengthCountLine(int n)
{
    return QStringLiteral("Wavelength No: ") + FormatWhole(n);
}

} // namespace

// One tab after the number and the name, two after each absorbance.
void FrmMulti::mmuFileOutputTXT()
{
    exportTextFile([this] {
        const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
        const int n = m_setup.MULTI_WorkWLNo;
        QStringList header = {QStringLiteral("No."), QStringLiteral("Name")};
        // Separators hold one entry fewer than the cells. For n = 3, the cells are No, Name, three
        // absorbances and Result, six in all, with 2 + 3 = 5 separators.
        QStringList separators = {QStringLiteral("\t"), QStringLiteral("\t")};
        for (int j = 0; j < n; ++j) {
            header << AbsColumnTitle(m_setup.WorkWaveLength[size_t(j)], formats.point);
            separators << QStringLiteral("\t\t");
        }
        header << QStringLiteral("Result");
        // The three head lines are the count, the formula and the tab-joined header, and
        // addRecordRows then fills the rows.
        TextSection records{{WavelengthCountLine(n), MultiFormulaLine(m_setup, formats), header.join(QLatin1Char('\t'))},
                            {},
                            kNoRecordText};
        addRecordRows(records, formats, separators);
        return std::vector<TextSection>{records};
    });
}

void FrmMulti::mmuFileOutputXLS()
{
    exportSheet(
        [this] {
            const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
            const QString absFormat = formats.abs;
            const int n = m_setup.MULTI_WorkWLNo;
            GridSheetReport report;
            report.headLines = {WavelengthCountLine(n), MultiFormulaLine(m_setup, formats)};
            // Both head lines are merged across the block.
            report.mergedHeadLines = 2;
            // The n + 3 columns are No, Name, n absorbances and Result, so the whole record area
            // is centred except Name, which is marked left. For example, n = 2 gives five columns.
            report.centredColumns = n + 3;
            // Both leading columns use the text format "@". Name is 22 characters wide and
            // left-aligned.
            report.columns = {{QStringLiteral("No."), QStringLiteral("@"), 5},
                              {QStringLiteral("Name"), QStringLiteral("@"), 22, true}};
            for (int j = 0; j < n; ++j)
                report.columns.push_back({AbsColumnTitle(m_setup.WorkWaveLength[size_t(j)], formats.point), absFormat, 14});
            report.columns.push_back({QStringLiteral("Result"), absFormat, 22});
            report.noRecordText = kNoRecordText;
            addSheetRows(report, [n](const MulFileRecord &r, int i) {
                // The number is written as 1-based text, while absorbances and the result stay
                // doubles so the sheet applies absFormat to them.
                std::vector<std::variant<QString, double>> row = {FormatWhole(i + 1), r.Name};
                for (int j = 0; j < n; ++j)
                    row.emplace_back(r.Abs[size_t(j)]);
                row.emplace_back(r.Result);
                return row;
            });
            return report;
        },
        QStringLiteral("Output xls File Error!"));
}

} // namespace halvex
