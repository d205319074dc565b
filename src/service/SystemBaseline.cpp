/*
 * Moves a system baseline between its file form and the program-wide InstrumentState tables, and
 * renders it for the grid, the text export and the spreadsheet export. ReadSystemBaseline refuses
 * files that do not fit the tables, and TakeSystemBaseline copies one in. Every reader of the
 * tables goes through BaselinePoints, so the grid, the saved file and both exports agree on the
 * point count. That count is 0 when no baseline is valid.
 */
#include "service/SystemBaseline.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/PathUtils.h"
#include "datafiles/FileNumberForm.h"
#include "datafiles/OleDate.h"
#include "documents/common/TextExport.h"

#include <QTime>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kColumns = 4;
// Number format and width (characters) of the sheet's columns A to D.
struct SheetColumnSpec {
    const char *numberFormat;
    double width;
};
// Column A is text ("@"), B has one decimal place, and C and D are whole numbers.
constexpr SheetColumnSpec kSheetColumns[kColumns] = {{"@", 5}, {"0.0", 15}, {"0", 8}, {"0", 10}};

CellFormat BlockFormat(int column, bool bold, CellFormat::Align align)
{
    CellFormat f;
    f.numberFormat = QLatin1String(kSheetColumns[column].numberFormat);
    f.bold = bold;
    f.align = align;
    return f;
}

// A column's own format: its number format only; font and borders belong to the filled block.
CellFormat ColumnFormat(int column)
{
    CellFormat f;
    f.numberFormat = QLatin1String(kSheetColumns[column].numberFormat);
    // The font and border are cleared so that a column's default carries only its number format.
    f.fontName.clear();
    f.fontSize = 0;
    f.border = false;
    return f;
}

} // namespace

std::optional<BslFileContents> ReadSystemBaseline(const OpenedFile &file)
{
    std::optional<BslFileContents> contents = BslFileReadAll(file);
    // A file with more records than the tables hold is refused whole, not truncated. A file with
    // no records passes.
    if (contents && contents->records.size() > size_t(InstrumentState::kBaselinePoints))
        return std::nullopt;
    return contents;
}

void TakeSystemBaseline(InstrumentState &state, const BslFileContents &file, const QString &path)
{
    // The clamp also bounds contents that did not come through ReadSystemBaseline.
    const size_t points = std::min(file.records.size(), size_t(InstrumentState::kBaselinePoints));
    for (size_t i = 0; i < points; ++i) {
        state.SysBaselineWL[i] = file.records[i].WaveLength;
        state.SysBaselineGain[i] = file.records[i].Gain;
        state.SysBaselineEnergy[i] = file.records[i].Energy;
    }
    // The range comes from the file's header, but the point count comes from the records copied,
    // not from param.PointCount.
    state.SysBaselineMinWL = file.param.MinWL;
    state.SysBaselineMaxWL = file.param.MaxWL;
    state.SysBaselinePointCount = int32_t(points);
    state.SysBaselineValid = true;
    state.SysBaselineFileName = GetFileName(path);
}

int BaselinePoints(const InstrumentState &state)
{
    // For example, a stored count of −3 gives 0, and a count above kBaselinePoints gives
    // kBaselinePoints.
    return state.SysBaselineValid ? std::clamp<int>(state.SysBaselinePointCount, 0, InstrumentState::kBaselinePoints) : 0;
}

QString BaselineCellText(const InstrumentState &state, int point, int column, QChar decimalPoint)
{
    // A point outside the loaded range gives an empty cell.
    if (point < 0 || point >= BaselinePoints(state))
        return {};
    const auto i = size_t(point);
    switch (column) {
    // Points are numbered from 1. Only the wavelength column uses decimalPoint.
    case 0: return FormatWhole(point + 1);
    case 1: return FormatPattern(state.SysBaselineWL[i], QStringLiteral("0.0"), decimalPoint);
    case 2: return FormatPattern(state.SysBaselineGain[i], QStringLiteral("0"));
    case 3: return FormatPattern(state.SysBaselineEnergy[i], QStringLiteral("0"));
    default: return {};
    }
}

BslFileContents BaselineFileContents(const InstrumentState &state, const QDate &saveDay)
{
    BslFileContents file;
    const int points = BaselinePoints(state);
    file.param.MaxWL = state.SysBaselineMaxWL;
    file.param.MinWL = state.SysBaselineMinWL;
    // The save day becomes midnight UTC as an OLE date.
    file.param.SaveDate = ToOleDate(QDateTime(saveDay, QTime(0, 0), Qt::UTC));
    // PointCount is written as the clamped count, so it always matches the number of records
    // pushed.
    file.param.PointCount = points;
    for (size_t i = 0; i < size_t(points); ++i)
        file.records.push_back({state.SysBaselineWL[i], state.SysBaselineGain[i], state.SysBaselineEnergy[i]});
    return file;
}

QByteArray BaselineTextFile(const InstrumentState &state)
{
    TextSection points{{QStringLiteral("No\tWL.(nm)\tAmp\tEnergy")}, {}, {}};
    const int count = BaselinePoints(state);
    // The text export writes wavelengths with the file decimal point, not the system one.
    const QChar point = FileDecimalPoint();
    for (int i = 0; i < count; ++i)
        points.rows << JoinFields({BaselineCellText(state, i, 0), BaselineCellText(state, i, 1, point),
                                   BaselineCellText(state, i, 2), BaselineCellText(state, i, 3)},
                                  {});
    const TextSection end{{QStringLiteral("\tEnd of records,Thanks.")}, {}, {}};
    return BuildTextFile({points, end}).bytes;
}

Sheet BaselineSheet(const InstrumentState &state, const QDateTime &now)
{
    Sheet sheet;
    sheet.name = state.SysBaselineFileName;
    for (int c = 0; c < kColumns; ++c)
        sheet.columns.push_back({c, kSheetColumns[c].width, ColumnFormat(c)});
    // Row 0 is the title merged across columns A to D, and row 1 holds the headings.
    sheet.merge(0, 0, kColumns - 1, state.SysBaselineFileName + QStringLiteral("  Time:") + ExportTimeText(now),
                BlockFormat(0, true, CellFormat::Align::General));
    const QString headings[kColumns] = {QStringLiteral("No."), QStringLiteral("Wavelength(nm)"), QStringLiteral("Amp"),
                                        QStringLiteral("Energy")};
    const CellFormat heading = BlockFormat(0, true, CellFormat::Align::General);
    for (int c = 0; c < kColumns; ++c)
        sheet.setText(1, c, headings[c], heading);
    const int count = BaselinePoints(state);
    for (int i = 0; i < count; ++i) {
        const auto p = size_t(i);
        // Data starts at row 2, below the title and the headings.
        const int row = i + 2;
        sheet.setText(row, 0, FormatWhole(i + 1), BlockFormat(0, false, CellFormat::Align::Centre));
        sheet.setNumber(row, 1, state.SysBaselineWL[p], BlockFormat(1, false, CellFormat::Align::Centre));
        sheet.setNumber(row, 2, state.SysBaselineGain[p], BlockFormat(2, false, CellFormat::Align::Centre));
        sheet.setNumber(row, 3, state.SysBaselineEnergy[p], BlockFormat(3, false, CellFormat::Align::Centre));
        // The percentage is i × 100 / count, rounded half-even. For count 8, i = 1 gives 12.5 → 12
        // and i = 3 gives 37.5 → 38.
        sheet.progress.emplace_back(row, FormatWhole(RoundHalfEven(i * 100.0 / count)) + QLatin1Char('%'));
    }
    // The last data row is count + 1, so it gets a second entry, 100%, after its own percentage.
    // With no points there is no progress at all.
    if (count > 0)
        sheet.progress.emplace_back(count + 1, QStringLiteral("100%"));
    return sheet;
}

} // namespace halvex
