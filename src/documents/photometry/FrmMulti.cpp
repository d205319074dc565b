/*
 * Holds multi-wavelength records in a grid document whose columns grow with the number of working
 * wavelengths. All set-up (the count plus the wavelength and coefficient slots) lives in one
 * MultiSetup. Settings fill it, the file writer takes it and a successful read replaces it. Slot
 * accessors ignore an out-of-range index, and the count is clamped. The config dialog is made
 * once, shown on demand, and followed by a grid redraw.
 */
#include "documents/photometry/FrmMulti.h"

#include "app/NumberText.h"
#include "app/RunAside.h"
#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/FrmMultiConfig.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/photometry/MultiRules.h"

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

constexpr int kNameColumn = 1;

RecordGridKind MultiWavelengthKind()
{
    RecordGridKind kind;
    kind.fileType = KindMultiWavelength;
    kind.captionString = 107;
    kind.extension = QStringLiteral(".mul");
    kind.filterString = 1014;
    kind.filePathKey = MultiSettingKeys::FilePath;
    kind.bitmapRefusalString = 1015;
    kind.editableColumns = {kNameColumn};
    // Unlike the DNA kind, this kind sets remembersOpenedPath to false.
    kind.remembersOpenedPath = false;
    kind.commandsNotCarriedOut = {304, 305, 315, 317, 330, 331, 332, 402, 403, 412}; // measures nothing
    return kind;
}

// Slot indexes are checked against kMultiSlots, while the count is limited by
// kMultiMaxWorkWavelengths.
bool ValidSlot(int id) { return id >= 0 && id < kMultiSlots; }

} // namespace

FrmMulti::FrmMulti(DocumentHost &main, QWidget *parent)
    : RecordGridDocument(main, MultiWavelengthKind(), parent), m_configWindow(new FrmMultiConfig(main, *this))
{
    Form_Load();
}

void FrmMulti::SetWorkWLNo(int32_t count)
{
    // A count of -3 becomes 0, and one above the maximum becomes the maximum.
    m_setup.MULTI_WorkWLNo = std::clamp(count, 0, kMultiMaxWorkWavelengths);
}

void FrmMulti::GetWorkWaveLength(int WaveLengthID, double &WaveLength) const
{
    // For an invalid id, the out value is untouched, so the caller's own starting value stays.
    if (ValidSlot(WaveLengthID))
        WaveLength = m_setup.WorkWaveLength[size_t(WaveLengthID)];
}

void FrmMulti::SetWorkWaveLength(int WaveLengthID, double WaveLength)
{
    if (ValidSlot(WaveLengthID))
        m_setup.WorkWaveLength[size_t(WaveLengthID)] = WaveLength;
}

void FrmMulti::GetParameter(int ParaID, double &ParaMeter) const
{
    if (ValidSlot(ParaID))
        ParaMeter = m_setup.WorkParameter[size_t(ParaID)];
}

void FrmMulti::SetParameter(int ParaID, double ParaMeter)
{
    if (ValidSlot(ParaID))
        m_setup.WorkParameter[size_t(ParaID)] = ParaMeter;
}

void FrmMulti::LoadSettings()
{
    // Settings load straight into m_setup; there is no copy step as in the DNA document.
    LoadMultiSettings(m_main.settings(), m_setup);
}

void FrmMulti::ShowConfigWindow()
{
    m_configWindow->showModal();
    RefreshDataGrid();
}

std::vector<GridColumn> FrmMulti::gridColumns() const
{
    // Two fixed columns come first, then one per working wavelength, then the result. With a count
    // of 3, the result is column 5.
    std::vector<GridColumn> columns = {{706, 1200, kCentred}, {1008, 2500, kLeftCentred}};
    for (int k = 0; k < m_setup.MULTI_WorkWLNo; ++k)
        columns.push_back({0, 1400, kCentred, AbsColumnTitle(m_setup.WorkWaveLength[size_t(k)])});
    columns.push_back({1009, 1800, kCentred});
    return columns;
}

QString FrmMulti::recordCellText(const MulFileRecord &r, int i, int col, const ExportFormats &formats) const
{
    const int n = m_setup.MULTI_WorkWLNo;
    if (col == 0)
        return FormatWhole(i + 1);
    if (col == kNameColumn)
        return r.Name;
    // With n = 3, columns 2 to 4 show Abs[0] to Abs[2], and column 5 falls to the result below.
    if (col >= 2 && col < n + 2)
        return FormatPattern(r.Abs[size_t(col - 2)], formats.abs, formats.point);
    if (col == n + 2)
        return FormatResultValue(r.Result, formats.abs, formats.point);
    return {};
}

void FrmMulti::storeEditedText(int record, int col, const QString &text)
{
    // Only the name takes edits; every other column is ignored.
    if (col == kNameColumn)
        recordAt(record).Name = text;
}

bool FrmMulti::writeRecords(const QString &path, LostCharacters &lost)
{
    return WriteMultiDocumentFile(path, m_setup, storedRecords(), &lost);
}

// The file brings its own working wavelengths; the settings stay as they are.
bool FrmMulti::readRecords(const OpenedFile &source)
{
    // Reads into a copy, so m_setup and the records change only when the read succeeds.
    MultiSetup setup = m_setup;
    std::vector<MulFileRecord> records;
    if (!RunAsideFor([&] { return ReadMultiDocumentFile(source, setup, records); }))
        return false;
    m_setup = setup;
    takeRecords(std::move(records));
    return true;
}

} // namespace halvex
