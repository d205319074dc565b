/*
 * Supplies the photometry document's grid, file and settings hooks to the shared record-grid base.
 * PhotometryKind describes the kind to the base. gridColumns and recordCellText render each record
 * into six columns, and storeEditedText takes note edits back. writeRecords and readRecords move
 * the records to and from .bas files. Absorbance and %T are never stored; they are computed from
 * the record's sample, reference and dark energies each time a cell is shown.
 */
#include "documents/photometry/FrmBasic.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/RunAside.h"
#include "app/Settings.h"
#include "datafiles/BasicFile.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/FrmBasicConfig.h"
#include "instrument/PhotometricConversion.h"

#include <QDateTime>

namespace halvex {
namespace {

// Only the note column is editable. Its index must match the last entry of gridColumns and its
// case in recordCellText.
constexpr int kNoteColumn = 5;

RecordGridKind PhotometryKind()
{
    RecordGridKind kind;
    kind.fileType = KindPhotometry;
    kind.captionString = 121;
    kind.extension = QStringLiteral(".bas");
    kind.filterString = 1193;
    kind.filePathKey = BasicSettingKeys::FilePath;
    kind.bitmapRefusalString = 969;
    kind.editableColumns = {kNoteColumn};
    kind.commandsNotCarriedOut = {305, 317, 330, 331, 332, 402, 403, 412}; // no curve, no stop
    return kind;
}

} // namespace

FrmBasic::FrmBasic(DocumentHost &main, QWidget *parent)
    : RecordGridDocument(main, PhotometryKind(), parent)
{
    // Form_Load runs after the base has been constructed with the photometry kind.
    Form_Load();
}

void FrmBasic::LoadSettings()
{
    (void)m_main.settings().load(BasicSettingKeys::Wavelength, WaveLength);
}

void FrmBasic::ShowConfigWindow()
{
    FrmBasicConfig dialog(m_main, this);
    dialog.exec();
}

std::vector<GridColumn> FrmBasic::gridColumns() const
{
    // Six columns in the order recordCellText numbers them; the note is the widest and the only
    // left-aligned one.
    return {{706, 1200, kCentred}, {701, 1800, kCentred}, {703, 2200, kCentred},
            {705, 2000, kCentred}, {708, 1700, kCentred}, {709, 6000, kLeftCentred}};
}

QString FrmBasic::recordCellText(const BasFileRecord &r, int i, int col, const ExportFormats &formats) const
{
    switch (col) {
    case 0: return FormatWhole(i + 1);
    // The wavelength uses the display's x format and the chosen decimal point, unlike the printed
    // report's fixed "0.0".
    case 1: return FormatPattern(r.WaveLength, formats.x, formats.point);
    case 2: return FormatPattern(CalcAbs(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy), formats.abs, formats.point);
    case 3: return FormatPattern(CalcTrans(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy), formats.trans, formats.point);
    // Column 4 shows the raw sample energy as a whole number.
    case 4: return FormatWhole(r.SampleEnergy);
    case kNoteColumn: return r.Note;
    // Column indices outside 0 to 5 give an empty cell.
    default: return {};
    }
}

void FrmBasic::storeEditedText(int record, int col, const QString &text)
{
    // Edits reported for any other column are dropped.
    if (col == kNoteColumn)
        recordAt(record).Note = text;
}

bool FrmBasic::writeRecords(const QString &path, LostCharacters &lost)
{
    BasicFileContents contents;
    contents.param.SoftwareVersion = BasicSoftwareVersionText();
    // The test time written into the file is the host clock's time at saving, not the time of the
    // readings.
    contents.param.TestTime = BasicTestTimeText(m_main.clock().now());
    contents.records = storedRecords();
    // RecordNo is taken from the copied records, so the count always matches the records written.
    contents.param.RecordNo = int32_t(contents.records.size());
    return BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting, &lost);
}

bool FrmBasic::readRecords(const OpenedFile &source)
{
    // The file is read through RunAsideFor. The document's records are replaced only when the read
    // returns contents; a failed read leaves them untouched.
    std::optional<BasicFileContents> contents = RunAsideFor([&source] { return BasicFileReadAll(source); });
    if (!contents)
        return false;
    takeRecords(std::move(contents->records));
    return true;
}

} // namespace halvex
