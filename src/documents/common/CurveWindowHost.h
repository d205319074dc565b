#pragma once

#include "documents/common/BusyGuard.h"
#include "documents/common/CurveScale.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/DocumentExports.h"

#include <QString>

#include <functional>
#include <vector>

class QColor;
class QDockWidget;
class QMainWindow;
class QPoint;

namespace halvex {

class CurveView;
class DocumentHost;
class FrmDataTabel;
struct CurveScene;
struct ExportFormats;
struct ZoomRect;

// The x axis of a curve window: its ladder, tick format, title, the widening limits of
// "Zoom In", the rubber band's least span and rounding format, and the cursor's x readout.
struct CurveXAxis {
    const TickLadder &(*ladder)() = nullptr;
    bool unitCompare = true;
    QString format;     // tick and edge values
    int titleString = 0;
    double minZoomSpan = 0;
    const QString ExportFormats::*zoomFormat = nullptr;
    QString (*readoutText)(double x) = nullptr; // null: the view's own x formats
    const TickLadder &(*zoomLadder)() = nullptr; // "Zoom In"'s ladder; null: the frame's
    // The rubber band's rules of a display mode; null: the mode's value rules with the x
    // format and least span above.
    RubberBandRules (*zoomRules)(int displayMode, const ExportFormats &formats) = nullptr;
};

// The docked list pane: its title, one tab per caption, and the columns every tab's grid gets.
struct DataPaneLayout {
    int titleString = 0;
    std::vector<int> tabCaptions;   // string numbers
    std::vector<int> headerStrings; // one per column
    std::vector<int> columnWidths;  // twips
    int width = 300;                // pixels, docked at the right
};

// What every curve window is built on: the curve view as the central widget, the docked list
// pane, the configured and displayed scale with the display mode, the zooms, the busy state
// and the exports. The window fills the scene (curves, marks) and the lists from its own data.
class CurveWindowHost {
public:
    // `otherModesAs`: the mode a display mode not in `modes` is drawn in; 0 draws none.
    CurveWindowHost(QMainWindow &window, DocumentHost &host, CurveXAxis xAxis, const std::vector<DisplayMode> &modes,
                    int otherModesAs = 0);
    CurveWindowHost(const CurveWindowHost &) = delete;
    CurveWindowHost &operator=(const CurveWindowHost &) = delete;

    // The window's state, read and written by its dialogs.
    CurveScale displayed;
    CurveScale configured;
    int32_t displayMode = 1;

    [[nodiscard]] CurveView &view() { return *m_view; }
    [[nodiscard]] FrmDataTabel &dataTable() { return *m_dataTable; }
    [[nodiscard]] QDockWidget &dataDock() { return *m_dock; }
    [[nodiscard]] BusyState &busyState() { return m_busy; }
    [[nodiscard]] bool isBusy() const { return m_busy.isBusy(); }
    [[nodiscard]] DocumentExports &exports() { return m_exports; }
    [[nodiscard]] const DocumentExports &exports() const { return m_exports; }
    // The displayed mode, or null when the window draws none (frame only).
    [[nodiscard]] const DisplayMode *mode() const;

    // Called after a zoom changed the displayed scale, and with a pop-up menu's position.
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }
    void setContextMenu(std::function<void(const QPoint &globalPos)> menu) { m_contextMenu = std::move(menu); }

    void attachDataPane(const DataPaneLayout &layout);
    // Docks the pane again at the right edge and shows it; or hides it.
    void showDataPane(bool visible);

    void keepDisplayedAsConfigured() { configured = displayed; }
    void showConfigured()
    {
        displayed = configured;
        m_xZoomed = false;
    }

    // Whether a zoom (a rubber band or "Zoom In") chose the displayed x range since the
    // configured scale was last shown or the range was taken as the data's own.
    [[nodiscard]] bool xZoomed() const { return m_xZoomed; }
    // A zoom shows the x range `start` to `end`.
    void zoomX(double start, double end);
    // The displayed x range is the one the data was taken over (a measurement planned on it).
    void takeXAsDataRange() { m_xZoomed = false; }

    // The frame of the displayed scale and mode (axes, titles, ranges); the window adds curves
    // and marks, then shows it with the cursor readout of the mode.
    [[nodiscard]] CurveScene frameScene(const QColor &scaleColor, bool grid) const;
    void showScene(const CurveScene &scene);

    // "Zoom Out" toggles the rubber-band mode; "Zoom In" widens both ranges to the next ticks
    // within the mode's limits and [xLowLimit, xHighLimit]; "Zoom Window" shows the configured scale.
    void zoomOut();
    void zoomIn(double xLowLimit, double xHighLimit);
    // The value part of "Zoom In" alone: the mode's range widened to its ticks, not redrawn.
    void widenValues();
    void zoomWindow();

private:
    void applyZoomRectangle(const ZoomRect &rect);
    // Gives the docked pane the width that shows its columns whole, within half the window.
    void widenPane();
    // Gives the docked pane its width at once.
    void placePane();
    // Keeps a pane docked beside the curve within half the window, or hides it while the
    // curve needs the whole width.
    void limitPane();
    [[nodiscard]] int widestPane() const;
    void redraw();

    QMainWindow &m_window;
    bool m_paneSized = false;
    bool m_paneWanted = true;    // the pane is to show (the window's switch)
    bool m_paneSqueezed = false; // hidden for want of room, shown again when the window has it
    int m_paneWidth = 300;
    DocumentHost &m_host;
    CurveXAxis m_xAxis;
    const std::vector<DisplayMode> &m_modes;
    int m_otherModesAs = 0;
    bool m_xZoomed = false; // see xZoomed
    CurveView *m_view = nullptr;
    QDockWidget *m_dock = nullptr;
    FrmDataTabel *m_dataTable = nullptr;
    BusyState m_busy;
    DocumentExports m_exports;
    std::function<void()> m_redraw;
    std::function<void(const QPoint &)> m_contextMenu;
};

} // namespace halvex
