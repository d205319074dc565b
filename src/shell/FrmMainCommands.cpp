// The main window's command bars and the dispatch of their commands.
#include "shell/FrmMain.h"

#include "app/Settings.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentWindow.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "instrument/InstrumentGate.h"
#include "shell/MainStatusBar.h"
#include "shell/MainWindowSettings.h"
#include "shell/Themes.h"
#include "instrument/SciPort.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace halvex {

namespace Keys = MainWindowSettings;

namespace {

void setChecked(CommandBars &bars, int command, bool checked)
{
    if (QAction *a = bars.action(command))
        a->setChecked(checked);
}

template <size_t N>
bool Contains(const int (&commands)[N], int command)
{
    return std::find(std::begin(commands), std::end(commands), command) != std::end(commands);
}

// Commands that talk to the instrument: none starts while a document is inside a long action.
constexpr int kInstrumentCommands[] = {302, 303, 304, 306, 307, 308, 309, 310, 311, 314, 315, CmdSlitWidth, CmdAutoSampler};

bool IsInstrumentCommand(int command) { return Contains(kInstrumentCommands, command); }

// Commands carried out by the active document window: greyed without one, and greyed for a
// window that does not carry them out.
constexpr int kDocumentCommands[] = {110, 111, 116, 118, 119, 120, 304, 305, 313, 316, 317, 330, 331, 332, 402, 403, 412};
constexpr int kSetBlank = 315;
constexpr int kHelpBook = 602;

// Commands that act at once, use no instrument and open or ask nothing: they stay while work runs
// in its loop and never wait for the port (Stop Test, the closes, which take their place in the
// line of closes at once, the view switches, the window arrangement and the help book).
constexpr int kActsWhileWorkRuns[] = {FrmMain::kStopTestCommand, FrmMain::kCloseCommand, 114, 117, 202, 203, 204,
                                      205, 206, 207, CmdToggleBigIcon, 209, 502, 503, 504, kHelpBook};

// Commands that act on the active document window (Set Blank without one is the main
// window's own): a command that waits for the port stays bound to the window it was asked for.
bool ActsOnDocument(int command)
{
    return Contains(kDocumentCommands, command) || command == kSetBlank || command == 405 || command == 410;
}

QString HelpFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.chm"));
}

} // namespace

void FrmMain::BuildCommandBars()
{
    ApplyMenuStyle(MenuStyle);
    m_mdiArea->setViewMode(m_tabWorkspaceFlag ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    m_commandBars->build();
    SetFrmMainFont();
    m_commandBars->setExpandButton(m_expandButtonFlag);
    m_commandBars->bar(CommandBars::MainBar)->setVisible(m_mainToolsbarFlag);
    m_commandBars->bar(CommandBars::SpectrumBar)->setVisible(m_spectrumToolsbarFlag);
    m_commandBars->bar(CommandBars::OperateBar)->setVisible(m_operateToolsbarFlag);
    m_commandBars->bar(CommandBars::DataViewBar)->setVisible(m_dataDisplayToolsbarFlag);
    m_commandBars->applyIconSize(m_bigIconFlag);
    setChecked(*m_commandBars, 202, m_mainToolsbarFlag);
    setChecked(*m_commandBars, 203, m_spectrumToolsbarFlag);
    setChecked(*m_commandBars, 204, m_operateToolsbarFlag);
    setChecked(*m_commandBars, 205, m_dataDisplayToolsbarFlag);
    setChecked(*m_commandBars, 206, m_expandButtonFlag);
    setChecked(*m_commandBars, 207, m_tabWorkspaceFlag);
    setChecked(*m_commandBars, 209, m_statusToolsbarFlag);
    connect(m_commandBars, &CommandBars::executed, this, &FrmMain::CommandBars_Execute);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &FrmMain::updateCommandStates);
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &FrmMain::updateCommandStates);
    updateCommandStates();
}

// Menu, toolbar and pop-up entries of a command share one action, greyed where choosing it
// would do nothing, or would open, ask or write inside work that runs. The blank without a
// document is the main window's own.
void FrmMain::updateCommandStates()
{
    DocumentWindow *doc = ActiveForm();
    const auto carried = [doc](int command) {
        if (!doc)
            return false;
        const std::vector<int> &idle = doc->commandsNotCarriedOut();
        return std::find(idle.begin(), idle.end(), command) == idle.end();
    };
    const bool spectrum = doc && (doc->CheckFileType() == KindWavelengthScan || doc->CheckFileType() == KindProcessedSpectrum);
    const auto offered = [&](int command) {
        if (Contains(kDocumentCommands, command))
            return carried(command);
        if (command == 405 || command == 410)
            return spectrum && carried(command);
        if (command == kSetBlank)
            return !doc || carried(kSetBlank);
        if (command == kHelpBook)
            return QFileInfo::exists(HelpFile());
        return true;
    };
    for (const int command : m_commandBars->commands())
        m_commandBars->action(command)->setEnabled(offered(command) && !commandHeldBack(command));
}

// While a document's action runs, no instrument action may start (its own Stop Test stays);
// while work runs in its loop, only what acts at once without opening anything goes.
bool FrmMain::commandHeldBack(int command) const
{
    return (IsInstrumentCommand(command) && instrumentHeld()) || (!Contains(kActsWhileWorkRuns, command) && workRunning());
}

void FrmMain::ToggleBigIcon()
{
    m_bigIconFlag = !m_bigIconFlag;
    m_commandBars->applyIconSize(m_bigIconFlag);
    m_settings.write(Keys::BigIcon, m_bigIconFlag);
}

// A command chosen while an action waits for the instrument in its own loop would run inside
// that action: it waits for the port, as an instrument command does during any transaction, and
// every command behind the work that waits already. What acts at once whatever runs does so now:
// the close commands go to the line of closes, which keeps them in the order asked (see
// closeWaitsInLine).
bool FrmMain::commandWaits(int command) const
{
    if (Contains(kActsWhileWorkRuns, command) || !m_gate->mustWait())
        return false;
    return m_gate->pending() || m_port->callerWaits() || IsInstrumentCommand(command);
}

// A service dialog asked for while only a transaction under way holds the port shows at once,
// greyed: its load waits for the port, and the keys typed after the command reach the dialog, not
// the window beneath it. Behind other work that waits, or inside a caller's wait, it waits too.
bool FrmMain::dialogShowsNow(int command) const
{
    return m_factories.serviceDialog(command) && nothingWaitsForThePort();
}

bool FrmMain::nothingWaitsForThePort() const
{
    return !m_gate->pending() && !m_port->callerWaits();
}

void FrmMain::CommandBars_Execute(int command)
{
    executeFor(command, m_mdiArea->currentSubWindow());
}

// A command that waits keeps the document window that was active when it was asked for: it
// runs for that window once the port is free, whichever window is active then, and not at all
// when the window has closed meanwhile. One request, one action: a command asked again for the
// same window while it waits for the port or runs is refused at once, and never runs later.
void FrmMain::executeFor(int command, QMdiSubWindow *target)
{
    if (refusedWhileHeldBack(command))
        return;
    takeTypedText();
    if (Contains(kActsWhileWorkRuns, command)) {
        carryOut(command, target);
        return;
    }
    const bool bound = ActsOnDocument(command) && target;
    QObject *context = bound ? static_cast<QObject *>(target) : this;
    if (m_gate->asked(context, command)) {
        tellInstrumentHeld(this);
        return;
    }
    if (commandWaits(command) && !dialogShowsNow(command)) {
        m_gate->defer(
            context,
            [this, command, window = QPointer<QMdiSubWindow>(bound ? target : nullptr)] {
                if (!refusedWhileHeldBack(command))
                    carryOut(command, window);
            },
            command);
        return;
    }
    m_gate->runNow(context, command, [this, command, target] { carryOut(command, target); });
}

// Text still in a cell's editor is the document's for every command and close that is carried
// out, however it was asked: the command then reads what the window shows.
void FrmMain::takeTypedText() { CommitTypedText(*m_mdiArea); }

// A command greyed when it is asked (reached anyway: a key, a pop-up menu shown before) never
// runs later; an instrument command says why it does not run.
bool FrmMain::refusedWhileHeldBack(int command)
{
    if (!commandHeldBack(command))
        return false;
    if (IsInstrumentCommand(command) && instrumentHeld())
        tellInstrumentHeld(this);
    return true;
}

void FrmMain::carryOut(int command, QMdiSubWindow *target)
{
    DocumentWindow *doc = target ? dynamic_cast<DocumentWindow *>(target->widget()) : nullptr;
    switch (command) {
    case 102: mmuFileNew(); break;
    case 104: case 105: case 106: case 107: case 108: case 121: newDocument(command); break;
    case kOpenFileCommand: OpenFileCommand(); break;
    case FrmMain::kCloseCommand: mmuFileCloseOne(target); break;
    case 114: mmuFileCloseAll(); break;
    case 115: printerSetup(); break;
    case 117: close(); break;
    case 202: case 203: case 204: case 205: case 206: case 207: case 209: toggleView(command); break;
    case CmdToggleBigIcon:
        ToggleBigIcon();
        setChecked(*m_commandBars, CmdToggleBigIcon, m_bigIconFlag);
        break;
    case 210: mmuViewOption(); break;
    case 302: ConnectCommand(); break;
    case 303: ReleaseCommand(); break;
    case 306: TungstenLampCommand(); break;
    case 307: DeuteriumLampCommand(); break;
    case kSetBlank: mmuOperationRezero(doc); break;
    case 304:
        if (!ConnectFlag)
            m_commonDialog->information(this, windowTitle(), ResString(1090));
        else if (doc)
            doc->mmuStartTest();
        break;
    case 309:
        if (ConnectFlag)
            if (auto show = m_factories.serviceDialog(command))
                show(*this);
        break;
    case 308: case 310: case 311: case CmdSlitWidth: case CmdAutoSampler:
        if (auto show = m_factories.serviceDialog(command))
            show(*this);
        break;
    case 314: mmuBaseLine(); break;
    case 404: case 406: case 407: case 408: case 409: newProcessingWindow(command); break;
    case 405: case 410: spectrumProcess(command, doc); break;
    case 502: cascadeWindows(); break;
    case 503: tileWindows(true); break;
    case 504: tileWindows(false); break;
    case 602: showHelp(); break;
    case 603: showAbout(); break;
    default: documentCommand(command, doc); break;
    }
}

void FrmMain::documentCommand(int command, DocumentWindow *doc)
{
    if (!doc)
        return;
    switch (command) {
    case 110: doc->mmuSaveFile(); break;
    case 111: doc->mmuSaveAsFile(); break;
    case 116: doc->PrintReport(); break;
    case 118: doc->mmuFileOutputBMP(); break;
    case 119: doc->mmuFileOutputXLS(); break;
    case 120: doc->mmuFileOutputTXT(); break;
    case kStopTestCommand: doc->mmuStopTest(); break;
    case 313: doc->mmuDeleteReport(); break;
    case 316: doc->ShowConfigWindow(); break;
    case 317: doc->CopyPicture(); break;
    case 330: doc->mmuZoomOut(); break;
    case 331: doc->mmuZoomIn(); break;
    case 332: doc->mmuZoomWindow(); break;
    case 402: doc->FindPeak(); break;
    case 403: doc->mmuSetPeakHeight(); break;
    case 412: doc->ShowMaxMinAverageWindow(); break;
    default: break; // menu titles, readout fields and unknown numbers do nothing
    }
}

void FrmMain::toggleView(int command)
{
    bool *flag = nullptr;
    const SettingKey<bool> *key = nullptr;
    bool visible = false;
    switch (command) {
    case 202: case 203: case 204: case 205: {
        const int index = command == 202 ? CommandBars::MainBar
                          : command == 203 ? CommandBars::SpectrumBar
                          : command == 204 ? CommandBars::OperateBar
                                           : CommandBars::DataViewBar;
        QToolBar *bar = m_commandBars->bar(index);
        bar->setVisible(bar->isHidden());
        visible = !bar->isHidden();
        flag = command == 202 ? &m_mainToolsbarFlag
               : command == 203 ? &m_spectrumToolsbarFlag
               : command == 204 ? &m_operateToolsbarFlag
                                : &m_dataDisplayToolsbarFlag;
        key = command == 202 ? &Keys::MainToolsbar
              : command == 203 ? &Keys::SpectrumToolsbar
              : command == 204 ? &Keys::OperateToolsbar
                               : &Keys::DataDisplayToolsbar;
        break;
    }
    case 206:
        m_commandBars->setExpandButton(!m_commandBars->expandButton());
        visible = m_commandBars->expandButton();
        flag = &m_expandButtonFlag;
        key = &Keys::ExpandButton;
        break;
    case 207:
        m_tabWorkspaceFlag = !m_tabWorkspaceFlag;
        m_mdiArea->setViewMode(m_tabWorkspaceFlag ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
        // Windows opened as tabs have never had a size of their own: they come out cascaded.
        if (!m_tabWorkspaceFlag)
            cascadeWindows();
        visible = m_tabWorkspaceFlag;
        flag = &m_tabWorkspaceFlag;
        key = &Keys::TabWorkspace;
        break;
    case 209:
        m_status->setVisible(m_status->isHidden());
        visible = !m_status->isHidden();
        flag = &m_statusToolsbarFlag;
        key = &Keys::StatusToolsbar;
        break;
    default: return;
    }
    *flag = visible;
    setChecked(*m_commandBars, command, visible);
    m_settings.write(*key, visible);
}

void FrmMain::newProcessingWindow(int command)
{
    if (QWidget *window = createCommandWindow(command))
        showNewWindow(window);
}

void FrmMain::spectrumProcess(int command, DocumentWindow *doc)
{
    if (!doc)
        return;
    const int kind = doc->CheckFileType();
    if (kind != KindWavelengthScan && kind != KindProcessedSpectrum)
        return;
    if (command == 405)
        doc->mmuSpectrumSmooth();
    else
        doc->mmuSpectrumDev();
}

// The windows that cascading and tiling place: every one not minimised, in the order they
// were opened; none while tabs show one window at a time.
QList<QMdiSubWindow *> FrmMain::arrangedWindows() const
{
    QList<QMdiSubWindow *> windows;
    if (m_mdiArea->viewMode() == QMdiArea::TabbedView)
        return windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (!sub->isMinimized())
            windows.append(sub);
    return windows;
}

// Each window a title bar lower and further right than the one before, all of one size and
// inside the workspace, the active one on top. The size keeps at least half the workspace in
// each direction; more windows than steps start the stack again at the top left.
void FrmMain::cascadeWindows()
{
    const QList<QMdiSubWindow *> windows = arrangedWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    const int steps = std::min({int(windows.size()) - 1, area.width() / 2 / step, area.height() / 2 / step});
    const QSize size(area.width() - steps * step, area.height() - steps * step);
    QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    for (int i = 0; i < int(windows.size()); ++i) {
        const int at = (i % (steps + 1)) * step;
        windows[i]->showNormal();
        windows[i]->setGeometry(QRect(QPoint(at, at), size));
        windows[i]->raise();
    }
    if (active)
        active->raise();
}

// Vertical tiling puts the windows side by side, horizontal tiling one above another.
void FrmMain::tileWindows(bool sideBySide)
{
    const QList<QMdiSubWindow *> windows = arrangedWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (sideBySide) {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            windows[i]->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            windows[i]->setGeometry(0, top, area.width(), bottom - top);
        }
    }
}

void FrmMain::printerSetup()
{
    (void)m_commonDialog->printerSetup(this, printer());
}

void FrmMain::showHelp()
{
    const QString help = HelpFile();
    if (QFileInfo::exists(help))
        m_commonDialog->openWithDesktop(help);
}

// No menu opens while work runs in its loop: it would stand inside that loop and halt it.
void FrmMain::ShowPopupMenu(const std::vector<CommandItem> &items, const QPoint &globalPos)
{
    if (workRunning())
        return;
    updateCommandStates();
    {
        const QScopedValueRollback running(m_popupMenuRuns, true);
        (void)m_commandBars->showPopup(items, globalPos);
    }
    wakeWaitingWork();
}

// Closes of document windows pass here (see closeWaitsInLine); the right-button menu of the empty
// client area; windows kept inside a shrinking workspace.
bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && m_closeAsks && watched == windowHandle()) {
        event->ignore(); // the same quit as the close under way (see closeEvent)
        return true;
    }
    if (event->type() == QEvent::Close) {
        auto *sub = qobject_cast<QMdiSubWindow *>(watched);
        if (sub && closeWaitsInLine(sub)) {
            event->ignore();
            return true;
        }
    }
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize)
        keepWindowsInside();
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            raise();
            ShowPopupMenu({{302}, {121, true}, {104}, {105}, {106}, {107}, {108}}, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace halvex
