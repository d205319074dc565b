// The samples' grid and the standards' grid of the quantitation document.
#include "documents/quantitation/FrmQua.h"

#include "app/NumberText.h"
#include "app/Twips.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace halvex {
namespace {

// Least row height given to every grid that is set up through Apply.
constexpr int kMinRowHeight = 295;

struct Column {
    QString header;
    int width; // twips
    bool centred;
};

// Sets the column count from the list, then each column's alignment, header and width in list
// order. Centred columns centre both ways, and the others sit left and vertically centred. Rows
// are left untouched.
void Apply(DataGrid &grid, const std::vector<Column> &columns)
{
    grid.setCols(int(columns.size()));
    grid.setMinRowHeight(kMinRowHeight);
    for (int c = 0; c < int(columns.size()); ++c) {
        const Column &col = columns[size_t(c)];
        grid.setColAlignment(c, col.centred ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
        grid.setHeader(c, col.header);
        grid.setColWidth(c, col.width);
    }
}

// The wavelength is written with the caller's number format, which here is the x-axis format.
QString WavelengthHeader(double wavelength, const QString &format)
{
    return QStringLiteral("Abs[") + FormatPattern(wavelength, format) + QStringLiteral("nm]");
}

// ΔAbs[(P1)xWL1nm + (P2)xWL2nm]
QString TwoWavelengthHeader(const QuaDocumentState &doc, const QString &wavelengthFormat)
{
    return QStringLiteral("\u0394Abs[(") + FormatAutoPrecision(doc.QUA_WavelengthPara1) + QStringLiteral(")x")
           + FormatPattern(doc.MethodWaveLength[0], wavelengthFormat) + QStringLiteral("nm + (")
           + FormatAutoPrecision(doc.QUA_WavelengthPara2) + QStringLiteral(")x")
           + FormatPattern(doc.MethodWaveLength[1], wavelengthFormat) + QStringLiteral("nm]");
}

} // namespace

// One wavelength gives five columns and two give seven (number, name, each absorbance, the
// combined value, the unit, the note). Any other wavelength count leaves the columns as they were.
void FrmQua::SetupRecordGrid()
{
    const QString wl = m_main.numberFormats().x;
    const QString wl1 = WavelengthHeader(MethodWaveLength[0], wl);
    if (QUA_WaveLength_No == 1) {
        Apply(*m_recordGrid, {{ResString(706), 1200, true}, {ResString(1042), 2000, false}, {wl1, 2000, true},
                              {QUA_ConcUnit, 1300, true}, {QStringLiteral("Note."), 1300, false}});
        // Kept in pixels to match the note column's twip width set just above.
        m_recordNoteWidth = TwipsToPixels(1300);
    } else if (QUA_WaveLength_No == 2) {
        Apply(*m_recordGrid, {{ResString(706), 500, true}, {ResString(1042), 1000, false}, {wl1, 1400, true},
                              {WavelengthHeader(MethodWaveLength[1], wl), 1400, true},
                              {TwoWavelengthHeader(*this, wl), 4400, true}, {QUA_ConcUnit, 1000, true},
                              {QStringLiteral("Note."), 1000, false}});
        m_recordNoteWidth = TwipsToPixels(1000);
    }
    if (isVisible())
        ArrangePanes(); // the record list's width follows its columns
}

// The rows show the records through a row source: texts are made only for the rows on the
// screen. The current cell stays, on the last row when its own went.
void FrmQua::FillRecordGrid()
{
    // Bounded by the stored records, so a count that is too large or negative never indexes past
    // them: 12 with 10 records shows 10.
    const int count = std::clamp<int>(QUA_RecordNo, 0, int(SampleRecords.size()));
    // No records: the header and one blank row remain, and the row source is dropped so that no
    // callback reads old records.
    if (count == 0) {
        m_recordGrid->setRowSource(0, {});
        m_recordGrid->setRows(2);
        for (int c = 0; c < recordColumns(); ++c)
            m_recordGrid->setText(1, c, QString());
        return;
    }
    // Read before the row source is replaced, so that the old position can be put back afterwards.
    const int currentRow = m_recordGrid->currentRow(), currentCol = m_recordGrid->currentCol();
    const QString absFormat = m_main.numberFormats().abs;
    // Each call checks its index against SampleRecords, so a call after records are removed yields
    // empty text instead of reading past the end.
    m_recordGrid->setRowSource(count, [this, absFormat](int record, int col) {
        return size_t(record) < SampleRecords.size() ? sampleCell(SampleRecords[size_t(record)], record, col, absFormat)
                                                     : QString();
    });
    // Row 0 is the header, so only a data row is restored. Current row 15 with 10 records moves to
    // 10.
    if (currentRow > 0)
        m_recordGrid->setCurrentCell(std::min(currentRow, count), currentCol);
}

// One text per record-grid column, built through sampleCell; the printed record list uses these.
QStringList FrmQua::sampleCells(const QuaSampleRecord &r, int i, const QString &absFormat) const
{
    QStringList cells;
    for (int c = 0; c < recordColumns(); ++c)
        cells << sampleCell(r, i, c, absFormat);
    return cells;
}

// One cell of sample record r, the i-th: number, name, absorbance(s), concentration, note.
QString FrmQua::sampleCell(const QuaSampleRecord &r, int i, int col, const QString &absFormat) const
{
    // Two wavelengths: columns 2 to 4 are Abs[0], Abs[1] and the combined Abs[2], 5 is the
    // concentration and 6 the note. One wavelength: 2, 3 and 4.
    const int abs = twoWavelengths() ? 3 : 1; // absorbance columns after the name
    if (col == 0)
        return FormatWhole(i + 1);
    if (col == 1)
        return r.Name;
    if (col >= 2 && col < 2 + abs)
        return FormatPattern(r.Abs[size_t(col - 2)], absFormat);
    if (col == 2 + abs)
        return FormatAutoPrecision(r.Conc);
    // Columns past the note give empty text.
    return col == 3 + abs ? r.Note : QString();
}

// Same layout as the record grid, with resource headers for the absorbance and concentration under
// one wavelength. Afterwards the rows list the standards or show the coefficient label, chosen by
// QUA_Curve_Item.
void FrmQua::SetupStandardGrid()
{
    const QString wl = m_main.numberFormats().x;
    if (QUA_WaveLength_No == 1) {
        Apply(*m_standardGrid, {{ResString(706), 1200, true}, {ResString(1042), 1500, false},
                                {ResString(703), 2000, true}, {ResString(1043), 1300, true},
                                {ResString(709), 1000, false}});
    } else if (QUA_WaveLength_No == 2) {
        Apply(*m_standardGrid, {{ResString(706), 500, true}, {ResString(1042), 1000, false},
                                {WavelengthHeader(MethodWaveLength[0], wl), 1400, true},
                                {WavelengthHeader(MethodWaveLength[1], wl), 1400, true},
                                {TwoWavelengthHeader(*this, wl), 4400, true}, {ResString(1043), 1000, true},
                                {ResString(709), 1000, false}});
    }
    // Only item 1 lists the standards; every other value, 2 included, shows the coefficient label.
    if (QUA_Curve_Item == 1)
        FillStandardGrid();
    else
        ShowCoefficientGrid();
}

// One row per standard of the method; the table has at most 20 in use.
void FrmQua::FillStandardGrid()
{
    // Must match the column count SetupStandardGrid gives for the same wavelength count.
    const int columns = twoWavelengths() ? 7 : 5;
    // QUA_SampleNO 25 lists only kMaxInUse rows, and a negative value lists none.
    const int count = std::clamp(QUA_SampleNO, 0, QuaStandardTable::kMaxInUse);
    if (count == 0) {
        m_standardGrid->setRows(2);
        // Widened so the error text fits; the width stays until SetupStandardGrid sets the widths
        // again.
        m_standardGrid->setColWidth(1, 2500);
        for (int c = 0; c < columns; ++c)
            m_standardGrid->setText(1, c, c == 1 ? QStringLiteral("Curve Data Error!") : QString());
        return;
    }
    m_standardGrid->setRows(count + 1);
    for (int j = 0; j < count; ++j) {
        const size_t k = size_t(j);
        // Cells follow the columns: number, name, one or three absorbance cells, concentration,
        // note.
        QStringList cells{FormatWhole(j + 1), StdName[k]};
        cells << standardAbsCells(j) << standardConcCell(j) << StdNote[k];
        for (int c = 0; c < cells.size(); ++c)
            m_standardGrid->setText(j + 1, c, cells[c]);
    }
}

QString FrmQua::standardConcCell(int j) const
{
    const size_t k = size_t(j);
    // A concentration not entered yet shows empty, not 0.
    return StdConcEntered[k] ? FormatAutoPrecision(StdConc[k]) : QString();
}

QStringList FrmQua::standardAbsCells(int j) const
{
    const size_t k = size_t(j);
    const QString absFormat = m_main.numberFormats().abs;
    QStringList cells;
    // StdAbs is indexed [slot][standard], with slots 0 and 1 for the readings and 2 for the
    // combined value. An unmeasured standard gives empty cells in every slot.
    for (int index = 0; index < (twoWavelengths() ? 3 : 1); ++index)
        cells << (StdAbsMeasured[k] ? FormatPattern(StdAbs[size_t(index)][k], absFormat) : QString());
    return cells;
}

// Replaces the standards' rows with one row reading "Coefficient Mode" and clears every header.
// SetupStandardGrid restores them the next time it runs.
void FrmQua::ShowCoefficientGrid()
{
    const int columns = twoWavelengths() ? 7 : 5;
    m_standardGrid->setRows(2);
    m_standardGrid->setColWidth(1, 2500);
    for (int c = 0; c < columns; ++c) {
        m_standardGrid->setHeader(c, QString());
        m_standardGrid->setText(1, c, c == 1 ? QStringLiteral("Coefficient Mode") : QString());
    }
}

} // namespace halvex
