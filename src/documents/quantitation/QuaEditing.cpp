// Cell editing on the quantitation document's grids, its pop-up menu and record deletion.
#include "documents/quantitation/FrmQua.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "resources/StringTable.h"

namespace halvex {
namespace {

enum class CellAction { None, Edit, Measure };

// What a double click on a standard's cell does: names, concentrations and notes are edited,
// absorbances measured. A concentration is editable only while no sample is measured.
CellAction StandardCellAction(int col, bool two, bool haveSamples)
{
    const int concCol = two ? 5 : 3, noteCol = two ? 6 : 4;
    if (col == 1 || col == noteCol)
        return CellAction::Edit;
    if (col == concCol)
        return haveSamples ? CellAction::None : CellAction::Edit;
    if (col == 2 || (two && (col == 3 || col == 4)))
        return CellAction::Measure;
    return CellAction::None;
}

} // namespace

void FrmQua::QuaConfigGrid_DblClick(int row, int col)
{
    if (QUA_Curve_Item != 1 || row < 1)
        return;
    EditRow = row;
    EditCol = col;
    switch (StandardCellAction(col, twoWavelengths(), QUA_RecordNo != 0)) {
    case CellAction::Edit: m_standardGrid->editCell(row, col); break;
    case CellAction::Measure: {
        std::function<void()> measure = [this, col, row] { MeasureStandard(col, row); };
        // A reading that will show the sampler chooser shows it before it starts.
        if (m_main.instrumentState().SamplerPresent && !standardRefusal())
            m_main.runSelectSamplerWork(this, std::move(measure));
        else
            m_main.runInstrumentWork(this, std::move(measure));
        break;
    }
    case CellAction::None: break;
    }
}

void FrmQua::RecordGrid_DblClick(int row, int col)
{
    if (row < 1)
        return;
    EditRow = row;
    EditCol = col;
    if (recordCellEdits(col))
        m_recordGrid->editCell(row, col);
}

bool FrmQua::standardCellEdits(int row, int col) const
{
    return QUA_Curve_Item == 1 && row >= 1
           && StandardCellAction(col, twoWavelengths(), QUA_RecordNo != 0) == CellAction::Edit;
}

bool FrmQua::recordCellEdits(int col) const { return col == 1 || col == (twoWavelengths() ? 6 : 4); }

// A concentration that is not a number changes nothing: its cell shows again the value in use
// (none: empty). A valid one fits the curve again.
void FrmQua::StandardCellEdited(int row, int col, const QString &text)
{
    const int j = row - 1;
    if (j < 0 || j >= QuaStandardTable::kEntries)
        return;
    const size_t k = size_t(j);
    const bool two = twoWavelengths();
    if (col == (two ? 5 : 3)) {
        const std::optional<double> value = ParseReal(text);
        m_standardGrid->setText(row, col, value ? text : standardConcCell(j));
        if (!value)
            return;
        StdConc[k] = *value;
        StdConcEntered[k] = true;
        CreateCurve();
    } else if (col == (two ? 6 : 4)) {
        m_standardGrid->setText(row, col, text);
        StdNote[k] = text;
    } else if (col == 1) {
        m_standardGrid->setText(row, col, text);
        StdName[k] = text;
    } else {
        return;
    }
    DataModified = true;
}

// With no sample measured, the empty first row edits the record under measurement.
void FrmQua::RecordCellEdited(int row, int col, const QString &text)
{
    const int i = row - 1;
    if (i < 0 || size_t(i) >= SampleRecords.size())
        return;
    m_recordGrid->setText(row, col, text);
    if (col == 1)
        SampleRecords[size_t(i)].Name = text;
    else
        SampleRecords[size_t(i)].Note = text;
    // Typed into the row of the sample being read: kept for its position should the reading fail.
    if (m_positionRead >= 0 && i == QUA_RecordNo) {
        TypedSampleText &typed = m_typedWhileRead[size_t(m_positionRead)];
        (col == 1 ? typed.name : typed.note) = text;
    }
    DataModified = true;
}

void FrmQua::ShowPopupMenu(const QPoint &globalPos)
{
    raise();
    m_main.ShowPopupMenu({{304}, {305}, {315, true}, {316, true}, {317, true}, {121, true}, {104}, {105}, {106},
                          {107}, {108}},
                         globalPos);
}

void FrmQua::mmuDeleteReport()
{
    if (isBusy())
        return;
    const int s = m_recordGrid->currentRow();
    if (s == 0 || QUA_RecordNo == 0 || s > QUA_RecordNo) {
        information(1215);
        return;
    }
    const QString question = ResString(1216) + QLatin1Char('<') + FormatWhole(s) + QLatin1Char('>') + ResString(1217);
    if (m_main.commonDialog().question(this, windowTitle(), question, CommonDialog::Buttons::YesNo,
                                       CommonDialog::Icon::Information)
        != CommonDialog::Answer::Yes)
        return;
    removeRecord(s - 1);
    DataModified = true;
    FillRecordGrid();
}

} // namespace halvex
