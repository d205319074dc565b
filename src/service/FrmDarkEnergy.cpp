/*
 * Shows the dark energy of each gain level in a three-column grid and has the instrument measure
 * them again. The constructor lays out the frame, the grid and the buttons. Form_Load sizes the
 * grid from GainLevelCount each time the dialog loads and fills it from DarkEnergyTable.
 * CmdTest_Click runs CmdResetDark through runOnInstrument and refills the existing rows only when
 * the reset succeeds.
 */
#include "service/FrmDarkEnergy.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Twips.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace halvex {

namespace {

constexpr int kColumnWidths[] = {900, 800, 1000}; // twips
constexpr int kRowHeight = 285;                    // twips
constexpr int kGridBorder = 30;                    // twips, both sides together
constexpr int kGridWidth = 900 + 800 + 1000 + kGridBorder;
// The design height fits nine rows.
constexpr int kDesignRows = 1 + 8;                 // the header and eight gain levels
// 9 * 285 + 30 = 2595 twips.
constexpr int kGridHeight = kDesignRows * kRowHeight + kGridBorder;
constexpr int kFrameWidth = kGridWidth + 240;
constexpr int kFrameHeight = kGridHeight + 450;
// The frame starts at 120 twips, and the buttons sit 150 twips below its bottom.
constexpr int kButtonTop = 120 + kFrameHeight + 150;

// Gain levels the grid shows: GainLevelCount, kept within the table.
int shownLevels(const InstrumentState &state)
{
    // A negative count gives no level rows. A count at or above kDarkTableSize is cut to
    // kDarkTableSize - 1, the highest index that fillGrid reads, since table index 0 is never
    // shown.
    return std::clamp<int>(state.GainLevelCount, 0, InstrumentState::kDarkTableSize - 1);
}

} // namespace

FrmDarkEnergy::FrmDarkEnergy(DocumentHost &main)
    : InstrumentActionDialog(main, 1117, kFrameWidth + 240, kButtonTop + 405 + 150)
{
    auto *frame = new QGroupBox(ResString(711), this);
    PlaceControl(frame, "FrameBaseenergy", {120, 120, kFrameWidth, kFrameHeight});
    m_grid = new DataGrid(frame);
    PlaceControl(m_grid, "DarkEnergyGrid", {120, 330, kGridWidth, kGridHeight});
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setMinRowHeight(kRowHeight);
    m_grid->horizontalHeader()->setFixedHeight(TwipsToPixels(kRowHeight)); // row 0 is a row as the others

    // The second button is right-aligned to the frame: its left edge is at 120 + kFrameWidth -
    // 1335.
    QPushButton *test = placeButtons(1118, "CmdTest", {120, kButtonTop, 1335, 405}, 1119,
                                     {120 + kFrameWidth - 1335, kButtonTop, 1335, 405});
    onInstrumentClick(test, [this] { CmdTest_Click(); });
}

// The header row carries "No.", "Gain" and "Energy"; row i below it shows gain level i.
void FrmDarkEnergy::Form_Load()
{
    m_grid->setCols(3);
    // One row per shown level plus row 0.
    m_grid->setRows(shownLevels(frmMain().instrumentState()) + 1);
    const int headings[] = {706, 707, 708};
    for (int column = 0; column < 3; ++column) {
        m_grid->setHeader(column, ResString(headings[column]));
        m_grid->setColWidth(column, kColumnWidths[column]);
        m_grid->setColAlignment(column, Qt::AlignCenter);
    }
    fillGrid();
    tellWhenNotConnected();
}

void FrmDarkEnergy::fillGrid()
{
    const InstrumentState &state = frmMain().instrumentState();
    // The row count fixed at load also bounds a refill after a test, so a level count that changed
    // since then never writes past the last row.
    const int levels = std::min(shownLevels(state), m_grid->rows() - 1);
    for (int level = 1; level <= levels; ++level) {
        // The first two columns both show the level number; the energy is rounded to a whole
        // number.
        const QString cells[] = {QString::number(level), FormatPattern(level, QStringLiteral("0")),
                                 FormatPattern(state.DarkEnergyTable[size_t(level)], QStringLiteral("0"))};
        for (int column = 0; column < 3; ++column)
            m_grid->setText(level, column, cells[column]);
    }
}

void FrmDarkEnergy::CmdTest_Click()
{
    runOnInstrument([this](SamplingPause &) {
        bool reset = false;
        {
            Greyed greyed(*this);
            reset = commands().CmdResetDark();
            if (reset)
                fillGrid();
        }
        // The failure is reported outside the greyed block, after the dialog is usable again.
        if (!reset)
            frmMain().reportExchangeFailure(this, 1121);
    });
}

} // namespace halvex
