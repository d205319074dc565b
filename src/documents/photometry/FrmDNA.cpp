/*
 * Holds DNA/protein records in a grid document whose kind fixes its file type, extension, caption
 * and filter strings, editable columns and refused commands. The analysis set-up (three
 * wavelengths, factors F1 to F4 and the mode) lives in the document's own fields. It is copied
 * into a DnaSetup for writing files and saving settings, and copied back after loading settings or
 * reading a file. The grid shows a row number, the name, three absorbances titled by the
 * wavelengths, DNA, protein, ratio and note; only name and note take edits. The config dialog is
 * made once in the constructor and, after each showing, the grid is redrawn.
 */
#include "documents/photometry/FrmDNA.h"

#include "app/NumberText.h"
#include "app/RunAside.h"
#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/FrmDNAConfig.h"

#include <utility>

namespace halvex {
namespace {

constexpr int kNameColumn = 1;
constexpr int kNoteColumn = 8;

RecordGridKind DnaProteinKind()
{
    RecordGridKind kind;
    kind.fileType = KindDnaProtein;
    kind.captionString = 108;
    kind.extension = QStringLiteral(".dna");
    kind.filterString = 1027;
    kind.filePathKey = DnaSettingKeys::FilePath;
    kind.bitmapRefusalString = 1025;
    kind.editableColumns = {kNameColumn, kNoteColumn};
    kind.commandsNotCarriedOut = {304, 305, 315, 317, 330, 331, 332, 402, 403, 412}; // measures nothing
    return kind;
}

} // namespace

FrmDNA::FrmDNA(DocumentHost &main, QWidget *parent)
    : RecordGridDocument(main, DnaProteinKind(), parent), m_configWindow(new FrmDNAConfig(main, *this))
{
    // Form_Load runs after m_configWindow is set.
    Form_Load();
}

void FrmDNA::SetWaveLength(double WaveLengthData, int Index)
{
    // Only indexes 0 to 2 are written, so the array's fourth slot keeps its initial 0.
    if (Index >= 0 && Index <= 2)
        m_analysisWaveLength[size_t(Index)] = WaveLengthData;
}

double FrmDNA::GetWaveLength(int Index) const
{
    return Index >= 0 && Index <= 2 ? m_analysisWaveLength[size_t(Index)] : 0.0;
}

DnaSetup FrmDNA::currentSetup() const
{
    DnaSetup s;
    s.AnalysisWaveLength = m_analysisWaveLength;
    s.DNA_F1 = DNA_F1;
    s.DNA_F2 = DNA_F2;
    s.DNA_F3 = DNA_F3;
    s.DNA_F4 = DNA_F4;
    s.DNA_Option = DNA_Option;
    return s;
}

void FrmDNA::applySetup(const DnaSetup &s)
{
    m_analysisWaveLength = s.AnalysisWaveLength;
    DNA_F1 = s.DNA_F1;
    DNA_F2 = s.DNA_F2;
    DNA_F3 = s.DNA_F3;
    DNA_F4 = s.DNA_F4;
    DNA_Option = s.DNA_Option;
}

void FrmDNA::LoadSettings()
{
    // LoadDnaSettings starts from the set-up as it stands; the result is then copied back into the
    // fields.
    DnaSetup s = currentSetup();
    LoadDnaSettings(m_main.settings(), s);
    applySetup(s);
}

void FrmDNA::ShowConfigWindow()
{
    m_configWindow->showModal();
    // The column titles depend on the wavelengths, which the dialog may have just changed.
    RefreshDataGrid();
}

std::vector<GridColumn> FrmDNA::gridColumns() const
{
    // Columns with 0 in first place carry their own title. The three absorbance titles come from
    // the current wavelengths, so they follow the set-up.
    return {{706, 1200, kCentred},
            {1008, 2500, kLeftCentred},
            {0, 1500, kCentred, AbsColumnTitle(m_analysisWaveLength[0])},
            {0, 1500, kCentred, AbsColumnTitle(m_analysisWaveLength[1])},
            {0, 1500, kCentred, AbsColumnTitle(m_analysisWaveLength[2])},
            {0, 1800, kCentred, QStringLiteral("DNA(ug/ml)")},
            {0, 1900, kCentred, QStringLiteral("Protein(ug/ml)")},
            {0, 1800, kCentred, QStringLiteral("Radio")},
            {709, 1500, kLeftCentred}};
}

QString FrmDNA::recordCellText(const DnaFileRecord &r, int i, int col, const ExportFormats &formats) const
{
    switch (col) {
    // Row numbers are 1-based: record 0 shows "1".
    case 0: return FormatWhole(i + 1);
    case kNameColumn: return r.Name;
    case 2:
    case 3:
    // Columns 2 to 4 map to Abs[0] to Abs[2]; for example, column 3 shows Abs[1].
    case 4: return FormatPattern(r.Abs[size_t(col - 2)], formats.abs, formats.point);
    // Concentrations and the ratio use automatic precision rather than the absorbance pattern.
    case 5: return FormatAutoPrecision(r.DNA, formats.point);
    case 6: return FormatAutoPrecision(r.Protein, formats.point);
    case 7: return FormatAutoPrecision(r.Ratio, formats.point);
    case kNoteColumn: return r.Note;
    default: return {};
    }
}

void FrmDNA::storeEditedText(int record, int col, const QString &text)
{
    // Edits to any other column are dropped; these are the two columns listed as editable in the
    // kind.
    if (col == kNameColumn)
        recordAt(record).Name = text;
    else if (col == kNoteColumn)
        recordAt(record).Note = text;
}

bool FrmDNA::writeRecords(const QString &path, LostCharacters &lost)
{
    return WriteDnaDocumentFile(path, currentSetup(), storedRecords(), &lost);
}

// The file brings its own set-up; the settings stay as they are.
bool FrmDNA::readRecords(const OpenedFile &source)
{
    // Reads into copies, so a failed read leaves the set-up and records as they were. Both are
    // taken over only on success.
    DnaSetup setup = currentSetup();
    std::vector<DnaFileRecord> records;
    if (!RunAsideFor([&] { return ReadDnaDocumentFile(source, setup, records); }))
        return false;
    applySetup(setup);
    takeRecords(std::move(records));
    return true;
}

} // namespace halvex
