// The photometry document's text and spreadsheet exports.
#include "documents/photometry/FrmBasic.h"

#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/GridSheet.h"
#include "instrument/PhotometricConversion.h"

namespace halvex {

// Writes the photometry records as a text file; the lambda builds the single section that
// exportTextFile turns into bytes.
void FrmBasic::mmuFileOutputTXT()
{
    exportTextFile([this] {
        // Takes the display formats with the file's decimal separator and times sign, then fixes x
        // at "0.0" whatever the display uses.
        ExportFormats formats = ExportFileFormats(m_main.numberFormats());
        formats.x = QStringLiteral("0.0");
        // separators[k] joins field k to field k + 1: two tabs after the wavelength and after %T,
        // one tab elsewhere.
        const QStringList separators = {QStringLiteral("\t"), QStringLiteral("\t\t"), QStringLiteral("\t"),
                                        QStringLiteral("\t\t"), QStringLiteral("\t")};
        // A single heading line names the columns; addRecordRows fills the rows.
        TextSection records{{QStringLiteral("No\tWavelength(nm)\tAbs\tTrans(%T)\tEnergy\tNote.")}, {}, {}};
        addRecordRows(records, formats, separators);
        return std::vector<TextSection>{records};
    });
}

// Writes the same records as a spreadsheet; the second argument is the error text for a failed
// write.
void FrmBasic::mmuFileOutputXLS()
{
    exportSheet(
        [this] {
            GridSheetReport report;
            report.textHeader = true;
            report.centredColumns = 5;
            // Each column gives its title, number format and width; "@" is the spreadsheet's text
            // format.
            report.columns = {{QStringLiteral("No."), QStringLiteral("@"), 5},
                              {QStringLiteral("Wavelength(nm)"), QStringLiteral("0.0"), 17},
                              {QStringLiteral("Abs"), QStringLiteral("0.000"), 8},
                              {QStringLiteral("Trans(%T)"), QStringLiteral("0.0"), 13},
                              {QStringLiteral("Energy"), QStringLiteral("0"), 10},
                              {QStringLiteral("Note."), QStringLiteral("@"), 30}};
            report.noRecordText = QStringLiteral("No Photometry Test Record!");
            addSheetRows(report, [](const BasFileRecord &r, int i) -> std::vector<std::variant<QString, double>> {
                // Removes the note's trailing blanks, so the cell holds only its text.
                QString note = r.Note;
                while (note.endsWith(QLatin1Char(' ')))
                    note.chop(1);
                // Records are numbered from 1; Abs and %T are computed from the three energies
                // rather than read from the record.
                return {double(i + 1), r.WaveLength, CalcAbs(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy),
                        CalcTrans(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy), double(r.SampleEnergy), note};
            });
            return report;
        },
        QStringLiteral("Output xls Format file Error!"));
}

} // namespace halvex
