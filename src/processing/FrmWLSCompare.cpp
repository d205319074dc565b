#include "processing/FrmWLSCompare.h"

#include "app/CommonDialog.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/CurveScene.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/RgbColor.h"
#include "processing/CompareScene.h"
#include "processing/SpectrumOptionFrames.h"
#include "processing/SpectrumSlot.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace halvex {
namespace {

ProcessedSpectrumPolicy ComparePolicy()
{
    ProcessedSpectrumPolicy p;
    p.captionString = 404;
    p.kind = KindCompare;
    p.keys = &CompareSettingKeys::Display;
    p.pane = {0, {924}, {706, 702, 703, 705}, {900, 900, 1100, 1100}, 300};
    p.popup = {{316}, {317, true}, {104, true}, {105}, {106}, {107}, {108}};
    p.xLadder = &WavelengthLadder;
    p.otherModesDrawnAsTrans = true;
    // Nothing to save, and no peak search over ten spectra.
    p.commandsNotCarriedOut.insert(p.commandsNotCarriedOut.end(), {110, 111, 402, 403});
    return p;
}

} // namespace

FrmWLSCompare::FrmWLSCompare(DocumentHost &main, QWidget *parent)
    : ProcessedSpectrumWindow(main, ComparePolicy(), parent)
{
    Form_Load();
}

// Mode, scale, scale colour and grid; the pane is always shown.
SpectrumDisplaySettings FrmWLSCompare::displayRecord() const
{
    SpectrumDisplaySettings s;
    SpectrumScaleFields::Of(m_settings).storeIn(s);
    s.marks.ScaleColor = m_settings.ScaleColor;
    s.marks.GridEnable = m_settings.GridEnable;
    s.DataTableEnable = true;
    return s;
}

void FrmWLSCompare::loadSettings(SpectrumDisplaySettings &s)
{
    LoadCompareSettings(mainWindow().settings(), m_settings);
    s = displayRecord();
}

// The dialog starts from the configured scale (a zoom is dropped). Whichever button closed
// it, the record comes back and every named scan is read again in slot order: a file that
// cannot be read keeps the slot's previous file, or leaves the slot empty.
void FrmWLSCompare::runDisplayDialog(SpectrumDisplaySettings &exchange)
{
    m_copy = m_settings;
    SpectrumScaleFields::Of(exchange).storeIn(m_copy);
    FrmWLSCompareConfig dialog(mainWindow(), this);
    dialog.exec();
    SpectrumScaleFields::Of(m_copy).storeIn(m_settings);
    m_settings.CurveColor = m_copy.CurveColor;
    m_tabSlots.clear();
    for (int k = 0; k < kCompareSlots; ++k) {
        const bool loaded = ReloadSlot(m_settings.FileName[size_t(k)], m_slots[size_t(k)], m_copy.FileName[size_t(k)],
                                       [this](const QString &path) {
                                           mainWindow().commonDialog().information(this, windowTitle(), path + ResString(1151));
                                       });
        if (loaded)
            m_tabSlots.push_back(k);
    }
    m_settings.ScaleColor = m_copy.ScaleColor;
    m_settings.GridEnable = m_copy.GridEnable;
    exchange = displayRecord();
}

// The section takes the scale in order, as the picture shows it.
void FrmWLSCompare::writeSettings(const SpectrumDisplaySettings &s)
{
    SpectrumScaleFields::Of(s).storeIn(m_settings);
    WriteCompareSettings(mainWindow().settings(), m_settings);
}

CurveScene FrmWLSCompare::buildScene() const
{
    CurveScene scene = ProcessedSpectrumWindow::buildScene();
    AddCompareCurves(scene, m_settings, m_slots);
    return scene;
}

// One tab per scan read, titled with its file name and headed in its colour; without any,
// one empty record list.
void FrmWLSCompare::DisplayRecordTable()
{
    FrmDataTabel &table = curve().dataTable();
    const int tabs = std::max(1, int(m_tabSlots.size()));
    table.SetTabNo(tabs);
    for (int t = 0; t < tabs; ++t) {
        DataGrid &grid = table.grid(t);
        grid.setCols(4);
        const std::array<int, 4> heads = {706, 702, 703, 705};
        const std::array<int, 4> widths = m_tabSlots.empty() ? std::array<int, 4>{900, 900, 1100, 1100}
                                                             : std::array<int, 4>{600, 900, 800, 800};
        for (int c = 0; c < 4; ++c) {
            grid.setHeader(c, ResString(heads[size_t(c)]));
            grid.setColWidth(c, widths[size_t(c)]);
        }
    }
    if (m_tabSlots.empty()) {
        table.setTabCaption(1, ResString(924));
        table.grid(0).setHeaderBackColor(QColor());
        fillPointGrid(0, {}, 0);
        return;
    }
    for (int t = 0; t < int(m_tabSlots.size()); ++t) {
        const int k = m_tabSlots[size_t(t)];
        table.setTabCaption(t + 1, QLatin1Char(' ') + GetFileName(m_settings.FileName[size_t(k)]) + QLatin1Char(' '));
        table.grid(t).setHeaderBackColor(RgbColor(m_settings.CurveColor[size_t(k)]));
        fillPointGrid(t, m_slots[size_t(k)], int32_t(m_slots[size_t(k)].size()));
    }
}

void FrmWLSCompare::mmuFileOutputXLS()
{
    mainWindow().commonDialog().information(this, windowTitle(), ResString(1152));
}

void FrmWLSCompare::mmuFileOutputTXT()
{
    mainWindow().commonDialog().information(this, windowTitle(), ResString(1153));
}

} // namespace halvex
