/*
 * Implements the commands shared by scan documents by handing each one to the curve host or the
 * document host. Printing and exports go through the host's exports with callbacks into the
 * subclass's PrintReportOn and writeSheet. A redraw asks the subclass for its scene through
 * BuildScene. The peak search keeps its results in m_peakIndex and m_valleyIndex, and
 * applyMarkSwitches empties whichever list has its search switched off.
 */
#include "documents/common/ScanDocumentWindow.h"

#include "app/CommonDialog.h"
#include "app/FormFont.h"
#include "app/Settings.h"
#include "documents/common/CommandItem.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/PeakMarks.h"
#include "documents/common/PeakSearch.h"
#include "documents/common/RgbColor.h"
#include "resources/StringTable.h"

namespace halvex {

ScanDocumentWindow::ScanDocumentWindow(DocumentHost &main, const ScanKind &kind, QWidget *parent)
    : QMainWindow(parent)
    , m_main(main)
    , m_curve(*this, main, kind.xAxis, kind.modes, kind.otherModesAs)
    , m_markKeys(kind.markKeys)
    , m_popup(kind.popup)
{
    // RedrawCurveView reaches the pure virtual BuildScene, so a redraw must not fire before the
    // kind's constructor has finished.
    m_curve.setRedraw([this] { RedrawCurveView(); });
    m_curve.setContextMenu([this](const QPoint &p) { showPopupMenu(p); });
    ApplyFormFont(this, m_main.uiFont());
    setWindowTitle(ResString(kind.captionString));
}

ScanDocumentWindow::~ScanDocumentWindow() = default;

void ScanDocumentWindow::mmuSetPeakHeight()
{
    m_main.showPeakHeightDialog(*this);
    // This runs after the dialog returns, whether it was confirmed or cancelled, and uses the key
    // the kind gave in its mark keys.
    m_main.settings().write(m_markKeys.PeakHeight, marks.PeakHeight);
}

void ScanDocumentWindow::mmuZoomOut()
{
    m_curve.zoomOut();
}

void ScanDocumentWindow::PrintReport()
{
    m_curve.exports().print([this](PageSurface &page, const QString &productName) { PrintReportOn(page, productName); });
}

void ScanDocumentWindow::CopyPicture()
{
    m_curve.exports().copyPicture(m_curve.view().image());
}

void ScanDocumentWindow::mmuFileOutputBMP()
{
    m_curve.exports().exportBitmap(m_curve.view().image());
}

void ScanDocumentWindow::mmuFileOutputXLS()
{
    m_curve.exports().exportSpreadsheet(
        [this](const QString &path, const DocumentExports::Progress &progress) { return writeSheet(path, progress); });
}

void ScanDocumentWindow::RedrawCurveView()
{
    m_curve.showScene(BuildScene());
}

void ScanDocumentWindow::applyMarkSwitches()
{
    // Only the switched-off list is emptied; the other keeps its results until the next search.
    if (!marks.PeakEnable)
        m_peakIndex.clear();
    if (!marks.ValleyEnable)
        m_valleyIndex.clear();
    m_curve.showDataPane(DataTableEnable);
}

CurveScene ScanDocumentWindow::markedFrame() const
{
    return m_curve.frameScene(RgbColor(marks.ScaleColor), marks.GridEnable);
}

PeakMarkStyle ScanDocumentWindow::markStyle(const QString &xSuffix) const
{
    return {RgbColor(marks.PeakColor), RgbColor(marks.ValleyColor), marks.PeakDetailEnable, marks.ValleyDetailEnable,
            xSuffix};
}

void ScanDocumentWindow::searchPeaks(const double *abs, int count, int leftWalkLimit)
{
    PeakSearchParams params;
    params.minHeight = marks.PeakHeight;
    params.peaks = marks.PeakEnable;
    params.valleys = marks.ValleyEnable;
    params.leftWalkLimit = leftWalkLimit;
    // Both lists are replaced by the result, including the one whose search switch is off.
    const PeakSearchResult found = FindPeaks(abs, count, params);
    m_peakIndex = found.peaks;
    m_valleyIndex = found.valleys;
}

void ScanDocumentWindow::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

void ScanDocumentWindow::showPopupMenu(const QPoint &globalPos)
{
    // The window is raised before its menu opens, so it is in front while the menu shows.
    raise();
    m_main.ShowPopupMenu(m_popup, globalPos);
}

} // namespace halvex
