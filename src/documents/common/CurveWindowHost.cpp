#include "documents/common/CurveWindowHost.h"

#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PaneShare.h"
#include "documents/common/TextExport.h"
#include "documents/common/ZoomMath.h"
#include "resources/StringTable.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

constexpr int kPaneHeight = 120;

// Calls `resized` after the watched widget's width changed, with whether it grew.
class WidthWatch : public QObject {
public:
    WidthWatch(QObject &watched, std::function<void(bool grown)> resized)
        : QObject(&watched), m_resized(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            if (resize->size().width() != resize->oldSize().width())
                m_resized(resize->size().width() > resize->oldSize().width());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_resized;
};

} // namespace

CurveWindowHost::CurveWindowHost(QMainWindow &window, DocumentHost &host, CurveXAxis xAxis,
                                 const std::vector<DisplayMode> &modes, int otherModesAs)
    : m_window(window), m_host(host), m_xAxis(std::move(xAxis)), m_modes(modes), m_otherModesAs(otherModesAs)
    , m_busy(host), m_exports(host, window, m_busy)
{
    m_view = new CurveView(&window);
    window.setCentralWidget(m_view);
    QObject::connect(m_view, &CurveView::zoomRectangle, &window, [this](const ZoomRect &r) { applyZoomRectangle(r); });
    QObject::connect(m_view, &CurveView::contextMenuRequested, &window, [this](const QPoint &p) {
        if (m_contextMenu)
            m_contextMenu(p);
    });
    QObject::connect(m_view, &CurveView::doubleClicked, &window, [this] { showDataPane(true); });
}

const DisplayMode *CurveWindowHost::mode() const
{
    if (const DisplayMode *known = FindDisplayMode(m_modes, displayMode))
        return known;
    return FindDisplayMode(m_modes, m_otherModesAs);
}

void CurveWindowHost::redraw()
{
    if (m_redraw)
        m_redraw();
}

void CurveWindowHost::attachDataPane(const DataPaneLayout &layout)
{
    m_paneWidth = layout.width;
    m_dock = new QDockWidget(ResString(layout.titleString), &m_window);
    m_dock->setObjectName(QStringLiteral("DataTablePane"));
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dataTable = new FrmDataTabel(m_dock);
    m_dock->setWidget(m_dataTable);
    const int tabs = int(layout.tabCaptions.size());
    const int columns = int(layout.headerStrings.size());
    m_dataTable->SetTabNo(tabs);
    for (int g = 0; g < tabs; ++g) {
        DataGrid &grid = m_dataTable->grid(g);
        grid.setCols(columns);
        for (int c = 0; c < columns; ++c) {
            grid.setHeader(c, ResString(layout.headerStrings[size_t(c)]));
            grid.setColWidth(c, layout.columnWidths[size_t(c)]);
        }
        grid.setRows(2);
    }
    for (int t = 0; t < tabs; ++t)
        m_dataTable->setTabCaption(t + 1, ResString(layout.tabCaptions[size_t(t)]));
    m_dataTable->selectTab(1);
    m_paneWidth = std::max(m_paneWidth, m_dataTable->readableWidth());
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_window.resizeDocks({m_dock}, {m_paneWidth}, Qt::Horizontal);
    m_window.resizeDocks({m_dock}, {kPaneHeight}, Qt::Vertical);
    // Captions set later (file names) and columns widened to their texts widen the pane, and
    // so does the window growing: every column shows whole as far as the curve keeps half the
    // window. The pane docked beside the curve is never wider than that, also when the window
    // shrinks (tiled, or a separate window): the grid scrolls its columns beyond. The columns
    // are measured unstretched, so a wider pane never asks for a wider one.
    QObject::connect(m_dataTable, &FrmDataTabel::readableWidthChanged, m_dock, [this] { widenPane(); });
    m_window.installEventFilter(new WidthWatch(m_window, [this](bool grown) {
        limitPane();
        if (grown)
            QMetaObject::invokeMethod(m_dock, [this] { widenPane(); }, Qt::QueuedConnection);
    }));
    QObject::connect(m_dock, &QDockWidget::topLevelChanged, m_dock, [this] { limitPane(); });
    QObject::connect(m_dock, &QDockWidget::dockLocationChanged, m_dock, [this] { limitPane(); });
    limitPane();
    // The width is given again once the window shows at its size: a small window squeezes it
    // (so does the limit taken from the window before it has its size).
    QObject::connect(m_dock, &QDockWidget::visibilityChanged, m_dock, [this](bool visible) {
        if (visible && !m_paneSized) {
            m_paneSized = true;
            placePane();
        }
    });
}

// Half the window, and less where the curve needs more than half of it to be drawn; none when
// that is less than the pane's own least width: the list gives way before the curve does.
int CurveWindowHost::widestPane() const
{
    constexpr int kSeparator = 8; // the splitter between curve and pane, and the frames
    const int curveNeeds = int(std::ceil(m_view->scene().minCurveWidth / kTwipsPerScreenPixel)) + kSeparator;
    return PaneShare(m_window.width(), m_window.width() / 2, curveNeeds, m_dock->minimumSizeHint().width());
}

// Keeps a pane docked beside the curve within its widest; a pane without room is hidden until
// the window has room for it again.
void CurveWindowHost::limitPane()
{
    const Qt::DockWidgetArea area = m_window.dockWidgetArea(m_dock);
    const bool beside = !m_dock->isFloating() && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea);
    const int widest = beside ? widestPane() : QWIDGETSIZE_MAX;
    if (widest > 0)
        m_dock->setMaximumWidth(widest);
    const bool squeeze = widest == 0 && m_paneWanted;
    if (squeeze == m_paneSqueezed)
        return;
    m_paneSqueezed = squeeze;
    m_dock->setVisible(!squeeze);
    if (!squeeze)
        placePane();
}

void CurveWindowHost::widenPane()
{
    m_paneWidth = std::max(m_paneWidth, std::min(m_dataTable->readableWidth(), widestPane()));
    if (!m_dock->isFloating() && m_dock->isVisible() && m_dock->width() < m_paneWidth)
        placePane();
}

// Placed now, not at the next layout pass: the picture drawn next already has the curve's final
// width, and no later pass (a list filling) narrows the curve under the user.
void CurveWindowHost::placePane()
{
    m_window.resizeDocks({m_dock}, {m_paneWidth}, Qt::Horizontal);
    m_window.layout()->activate();
}

void CurveWindowHost::showDataPane(bool visible)
{
    m_paneWanted = visible;
    m_paneSqueezed = false;
    if (!visible) {
        m_dock->hide();
        return;
    }
    m_dock->setFloating(false);
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->show();
    placePane();
    limitPane();
}

CurveScene CurveWindowHost::frameScene(const QColor &scaleColor, bool grid) const
{
    CurveScene scene;
    scene.fontFamily = m_window.font().family();
    scene.scaleColor = scaleColor;
    scene.grid = grid;
    scene.xTitle = ResString(m_xAxis.titleString);
    scene.xAxis = {&m_xAxis.ladder(), m_xAxis.unitCompare, m_xAxis.format, m_xAxis.format, displayed.xStart, displayed.xEnd};
    scene.mapping.xStart = displayed.xStart;
    scene.mapping.xEnd = displayed.xEnd;
    if (const DisplayMode *m = mode()) {
        scene.valueAxis = {&m->ladder(), m->unitCompare, m->axisFormat, m->axisFormat, displayed.*m->bottom, displayed.*m->top};
        scene.valueTitle = ResString(m->titleString);
        scene.mapping.valueBottom = scene.valueAxis.edgeLow;
        scene.mapping.valueTop = scene.valueAxis.edgeHigh;
    }
    return scene;
}

void CurveWindowHost::showScene(const CurveScene &scene)
{
    CursorReadout readout;
    if (m_xAxis.readoutText)
        readout.xText = m_xAxis.readoutText;
    readout.valueText = [this](double v) {
        const DisplayMode *m = mode();
        return m ? m->valueText(v, m_host.numberFormats()) : QString();
    };
    const bool newLeastWidth = scene.minCurveWidth != m_view->scene().minCurveWidth;
    m_view->setReadout(readout);
    m_view->setScene(scene);
    if (m_dock && newLeastWidth)
        limitPane();
}

void CurveWindowHost::zoomOut()
{
    m_view->setZoomMode(!m_view->zoomMode());
}

void CurveWindowHost::widenValues()
{
    if (const DisplayMode *m = mode()) {
        const AxisRange r = WidenToTicks(m->ladder(), {displayed.*m->bottom, displayed.*m->top}, m->lowLimit, m->highLimit);
        m->setRange(displayed, r.low, r.high);
    }
}

void CurveWindowHost::zoomIn(double xLowLimit, double xHighLimit)
{
    widenValues();
    const TickLadder &xLadder = m_xAxis.zoomLadder ? m_xAxis.zoomLadder() : m_xAxis.ladder();
    const AxisRange x = WidenToTicks(xLadder, {displayed.xStart, displayed.xEnd}, xLowLimit, xHighLimit);
    zoomX(x.low, x.high);
    redraw();
}

void CurveWindowHost::zoomX(double start, double end)
{
    displayed.xStart = start;
    displayed.xEnd = end;
    m_xZoomed = true;
}

void CurveWindowHost::zoomWindow()
{
    showConfigured();
    redraw();
}

// A released rubber band narrows the displayed ranges, all of them or none.
void CurveWindowHost::applyZoomRectangle(const ZoomRect &rect)
{
    const ExportFormats formats = m_host.numberFormats();
    const DisplayMode *m = mode();
    RubberBandRules rules;
    if (m_xAxis.zoomRules) {
        rules = m_xAxis.zoomRules(m ? m->number : displayMode, formats);
    } else {
        rules = ValueZoomRules(m, formats);
        rules.xPattern = formats.*m_xAxis.zoomFormat;
        rules.minXSpan = m_xAxis.minZoomSpan;
    }
    const ZoomedRanges z = RangesFromRectangle(m_view->mapping(), rect, rules);
    if (!z.accepted)
        return;
    if (m)
        m->setRange(displayed, z.valueBottom, z.valueTop);
    zoomX(z.xStart, z.xEnd);
    redraw();
}

} // namespace halvex
