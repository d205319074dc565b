// Document creation, the open road and closing documents.
#include "shell/FrmMain.h"

#include "app/PathUtils.h"
#include "datafiles/DataFileHeader.h"
#include "documents/common/CommandIcons.h"
#include "documents/common/DocumentWindow.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "instrument/InstrumentGate.h"
#include "instrument/SciPort.h"
#include "shell/LinkExecuteServer.h"
#include "shell/WidgetCommonDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>
#include <new>
#include <utility>

namespace halvex {

namespace {

constexpr PlainKey kOpenFilePath{"File", "Open File Path"};

// A child window's first size: three quarters of the workspace, at least 640 x 440 where the
// workspace has room for it (a document's own hint is far too small for its curve and list).
QSize ChildWindowSize(const QSize &workspace)
{
    const QSize wanted(std::max(640, workspace.width() * 3 / 4), std::max(440, workspace.height() * 3 / 4));
    return wanted.boundedTo(workspace);
}

// Where a window of `place`'s size, at most the area's, stands nearest `place` whole inside the area.
QPoint InsideArea(const QRect &place, const QRect &area)
{
    const int x = std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width()));
    const int y = std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height()));
    return {x, y};
}

} // namespace

void FrmMain::showDocument(QWidget *document)
{
    document->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(document);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame's own menu would claim the keys of the Close command (Ctrl+W, Ctrl+F4), which
    // then reach neither: the command owns them and closes the active document.
    if (QMenu *frameMenu = sub->systemMenu())
        for (QAction *action : frameMenu->actions())
            action->setShortcuts({});
    // The frame shows the document's caption, also an empty one (the frame keeps its old title
    // on its own).
    connect(document, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    const bool separate = m_mdiArea->viewMode() == QMdiArea::SubWindowView;
    if (separate)
        sub->resize(ChildWindowSize(m_mdiArea->viewport()->size()));
    sub->show();
    // The workspace places a new window after the last one, also past its edge: it comes whole
    // inside, its frame buttons within reach.
    if (separate)
        sub->move(InsideArea(sub->geometry(), m_mdiArea->viewport()->rect()));
    m_mdiArea->setActiveSubWindow(sub);
    // The workspace reports activations only while the main window is active.
    updateCommandStates();
    connect(sub, &QObject::destroyed, this, &FrmMain::fillWorkspaceWithCurrentTab, Qt::QueuedConnection);
    connect(sub, &QObject::destroyed, this, &FrmMain::updateCommandStates, Qt::QueuedConnection);
    sub->installEventFilter(this); // its closes (see closeWaitsInLine)
}

// The workspace maximises the next tab only after a window that closed; one deleted outright
// (a window that refused its file) would leave the tabs as small windows on the background.
void FrmMain::fillWorkspaceWithCurrentTab()
{
    if (m_mdiArea->viewMode() != QMdiArea::TabbedView)
        return;
    QMdiSubWindow *current = m_mdiArea->currentSubWindow();
    if (current && !current->isMaximized())
        current->showMaximized();
}

QWidget *FrmMain::createCommandWindow(int command)
{
    const auto create = m_factories.commandWindow(command);
    return create ? withKindIcon(create(*this), command) : nullptr;
}

QWidget *FrmMain::withKindIcon(QWidget *window, int command)
{
    if (window && !window->testAttribute(Qt::WA_SetWindowIcon)) {
        const QIcon icon = CommandIcon(command, false);
        if (!icon.isNull())
            window->setWindowIcon(icon);
    }
    return window;
}

void FrmMain::keepWindowsInside()
{
    if (m_mdiArea->viewMode() != QMdiArea::SubWindowView)
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->isMinimized() || sub->isMaximized() || area.contains(sub->geometry()))
            continue;
        const QSize size = sub->size().boundedTo(area.size()).expandedTo(sub->minimumSizeHint());
        sub->setGeometry(QRect(InsideArea(QRect(sub->pos(), size), area), size));
    }
}

// A disabled document window refuses to become active: where the application lost and regained
// the activation while this window was greyed (a connection, a lamp switch), the workspace is
// left with no active window, the title bars grey and the document commands greyed. The window
// that was active comes back once this window is enabled again (and its children before it).
void FrmMain::keepActiveDocumentOverGreying()
{
    if (!isEnabled())
        m_activeWhenGreyed = m_mdiArea->activeSubWindow();
    else if (const QPointer<QMdiSubWindow> active = std::exchange(m_activeWhenGreyed, nullptr);
             active && active->isVisible() && !m_mdiArea->activeSubWindow())
        m_mdiArea->setActiveSubWindow(active);
}

void FrmMain::newDocumentLater(int command)
{
    // Behind the input that waits, and never inside a transaction (its settings dialog would
    // hold the live readings).
    m_gate->defer(this, [this, command] { newDocument(command); });
}

bool FrmMain::showSelectSampler()
{
    return !m_factories.selectSampler || m_factories.selectSampler(*this);
}

ExportFormats FrmMain::numberFormats() const
{
    return {WaveLengthStrFormat, AbsStrFormat, TransStrFormat, RParaFormat};
}

// The last folder of a save or export dialog; before the first, the folder of the file opened
// last, else the user's home.
QString FrmMain::lastUsedFolder() const
{
    if (!m_lastUsedFolder.isEmpty())
        return m_lastUsedFolder;
    const QString opened = GetFilePath(m_settings.read(kOpenFilePath));
    return opened.isEmpty() ? QDir::homePath() : opened;
}

bool FrmMain::anyDocumentBusy() const
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        const auto *doc = dynamic_cast<const DocumentWindow *>(sub->widget());
        if (doc && doc->isBusy())
            return true;
    }
    return false;
}

bool FrmMain::workRunning() const
{
    const std::vector<DocumentWindow *> docs = documents();
    return std::any_of(docs.begin(), docs.end(), [](const DocumentWindow *doc) { return doc->workRunning(); });
}

void FrmMain::newDocument(int command)
{
    const DocumentFactory *kind = m_factories.kindForCommand(command);
    if (!kind || !kind->create)
        return;
    const int number = ++m_documentCounters[command];
    QWidget *window = withKindIcon(kind->create(*this), kind->captionString);
    window->setWindowTitle(ResString(kind->captionString) + QString::number(number));
    showNewWindow(window);
}

// A window made by a command: shown, then its settings dialog once.
void FrmMain::showNewWindow(QWidget *window)
{
    showDocument(window);
    if (auto *doc = dynamic_cast<DocumentWindow *>(window))
        doc->ShowConfigWindow();
}

// The open dialog starts in the folder of the file opened last; before any, in the home folder,
// as the save dialogs do.
void FrmMain::OpenFileCommand()
{
    QString startDir = GetFilePath(m_settings.read(kOpenFilePath));
    if (startDir.isEmpty()) {
        m_settings.write(kOpenFilePath, QString());
        startDir = QDir::homePath();
    }
    const QString path = m_commonDialog->openFileName(this, QString(), ResString(1104), startDir);
    if (!path.isEmpty())
        OpenFileByName(path);
}

// A dialog that is open (shown) blocks the open road; hidden dialogs that windows keep
// loaded for later do not, nor does a box that only tells something (a refusal said while an
// action runs): the file opens beside it.
QWidget *FrmMain::openDialogWindow() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && qobject_cast<QDialog *>(w) && !IsNoticeBox(w))
            return w;
    }
    return nullptr;
}

// Only a path that opened is remembered. A quit asked while the road's messages stand is
// carried out once the road has ended.
void FrmMain::OpenFileByName(const QString &path)
{
    {
        const QScopedValueRollback<bool> onRoad(m_onOpenRoad, true);
        if (openFileOnRoad(path))
            m_settings.write(kOpenFilePath, path);
    }
    if (!m_onOpenRoad && std::exchange(m_quitAfterOpen, false))
        m_gate->defer(this, [this] { close(); });
}

// The file is opened once, and its header and records are read from that one open: a name
// that turns into something else meanwhile (a FIFO would hold the program) changes nothing.
bool FrmMain::openFileOnRoad(const QString &path)
{
    const QString title = windowTitle();
    const OpenedFile file(path);
    if (!file.isOpen()) {
        m_commonDialog->information(this, title, ResString(1214));
        return false;
    }
    if (QWidget *dialog = openDialogWindow()) {
        m_commonDialog->information(this, title,
                                    QLatin1Char('<') + path + QLatin1Char('>') + ResString(1214) + QLatin1String("\r\n")
                                        + ResString(1219) + QLatin1Char('[') + dialog->windowTitle()
                                        + QLatin1String("]!"));
        return false;
    }
    int32_t fileType = 0;
    if (!CheckFileHeader(file, fileType)) {
        m_commonDialog->information(this, title, ResString(1214));
        return false;
    }
    const QString fileTitle = GetFileName(path);
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        const auto *doc = dynamic_cast<const DocumentWindow *>(sub->widget());
        if (doc && sub->widget()->windowTitle() == fileTitle && doc->OpenFileName() == path) {
            m_mdiArea->setActiveSubWindow(sub);
            m_commonDialog->information(this, title, QLatin1Char('<') + path + QLatin1Char('>') + ResString(1218));
            return false;
        }
    }
    if (fileType == KindSystemBaseline)
        return OpenBaselineFile(file);
    const DocumentFactory *kind = m_factories.kindForFileType(fileType);
    if (!kind || !kind->create) {
        m_commonDialog->information(this, title, ResString(1106));
        return false;
    }
    const QPointer<QMdiSubWindow> before = m_mdiArea->activeSubWindow();
    QWidget *window = withKindIcon(kind->create(*this), kind->captionString);
    window->setWindowTitle(fileTitle);
    showDocument(window);
    // A window made for a file it refused goes at once: it holds nothing a save could write
    // over the damaged file. (Its message box may have let the window go already.)
    const QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    auto *doc = dynamic_cast<DocumentWindow *>(window);
    if (doc && openInWindow(*doc, file))
        return true;
    delete frame.data();
    if (before) // the document the user had in front comes back
        m_mdiArea->setActiveSubWindow(before);
    return false;
}

// A file too large for the memory at hand is refused like a damaged one.
bool FrmMain::openInWindow(DocumentWindow &doc, const OpenedFile &file)
{
    try {
        return doc.mmuOpenFile(file);
    } catch (const std::bad_alloc &) {
        m_commonDialog->information(this, windowTitle(), ResString(1214));
        return false;
    }
}

// The file is read whole before anything is asked: a damaged one is refused without the
// question whether to replace the loaded baseline.
bool FrmMain::OpenBaselineFile(const OpenedFile &file)
{
    if (!m_factories.baselineFile)
        return false;
    return m_factories.baselineFile(*this, file, [this] {
        return !m_instrument.SysBaselineValid
            || m_commonDialog->question(this, windowTitle(), ResString(1195), CommonDialog::Buttons::YesNo,
                                        CommonDialog::Icon::None)
                   == CommonDialog::Answer::Yes;
    });
}

void FrmMain::mmuBaseLine()
{
    if (auto show = m_factories.serviceDialog(314))
        show(*this);
}

void FrmMain::mmuFileCloseOne(QMdiSubWindow *sub)
{
    if (sub)
        sub->close();
}

void FrmMain::mmuFileCloseAll()
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        sub->close(); // a window that refuses stays; the others still close
}

// A loop runs inside other work: a modal dialog or message box, a pop-up menu, a caller's wait
// for the instrument, a connection. The work under it may be any window's own, so no window
// goes meanwhile: it would be destroyed under its own code once the loop handles its deletion.
bool FrmMain::workRunsInALoop() const
{
    return QApplication::activeModalWidget() != nullptr || m_popupMenuRuns || m_port->callerWaits() || m_connecting;
}

bool FrmMain::closeWaits(const QMdiSubWindow *sub) const
{
    const auto *doc = dynamic_cast<const DocumentWindow *>(sub->widget());
    return workRunsInALoop() || (doc && doc->waitsBeforeClosing());
}

// Every close of a document window passes here (File > Close, Close All, the keys, its close
// button or tab, a close that waited), and so does the quit: they are carried out in the order
// asked. One that cannot be carried out now (it must wait, commands asked before it wait for the
// port, or a close asked before it still waits) takes its place at the end of the line and is
// refused for now; a quit already agreed to goes before the closes asked after it. Only the first
// of the line goes on, through the gate once its wait has ended; it then asks its questions as
// usual, and the next one's turn comes after them.
bool FrmMain::closeWaitsInLine(QWidget *closer)
{
    takeTypedText(); // a note not yet confirmed is a change the close asks about
    const auto placed = std::find(m_closesWaiting.begin(), m_closesWaiting.end(), closer);
    if (placed != m_closesWaiting.end()) {
        if (placed != m_closesWaiting.begin() || m_closeSent == closer || closeBehindCommands(closer)
            || closeMustWait(closer))
            return true; // asked again before its turn: it keeps its place
        m_closesWaiting.erase(placed);
        return false;
    }
    const bool agreedQuit = closer == this && m_quitAgreed;
    if ((agreedQuit || m_closesWaiting.empty()) && !closeMustWait(closer) && !closeBehindCommands(closer))
        return false;
    m_closesWaiting.emplace(agreedQuit ? m_closesWaiting.begin() : m_closesWaiting.end(), closer);
    if (!closeMustWait(closer) && closeAsks(closer) && !m_closeKeysWait)
        m_closeKeysWait.emplace(); // a moment's wait for the port: Ctrl+Q, Y, Y answer its questions
    sendFirstWaitingClose();
    return true;
}

// The first close of the line goes through the gate once its wait has ended, one at a time: the
// next is sent once that one has been carried out or must wait again.
void FrmMain::sendFirstWaitingClose()
{
    m_closesWaiting.erase(std::remove_if(m_closesWaiting.begin(), m_closesWaiting.end(),
                                         [](const QPointer<QWidget> &closer) { return closer.isNull(); }),
                          m_closesWaiting.end()); // windows that went meanwhile
    if (m_closesWaiting.empty() || m_closeSent || closeMustWait(m_closesWaiting.front()))
        return;
    QWidget *first = m_closesWaiting.front();
    m_closeSent = first;
    m_gate->defer(first, [this, first] {
        m_closeSent = nullptr;
        first->close();
        m_closeKeysWait.reset();
        sendFirstWaitingClose();
    });
}

// Whether a close asks a question when its turn comes: the quit, whether to quit while a document
// is open; a document, whether to save its changes or stop its test.
bool FrmMain::closeAsks(const QWidget *closer) const
{
    if (closer == this)
        return ActiveForm() != nullptr;
    const auto *sub = qobject_cast<const QMdiSubWindow *>(closer);
    const auto *doc = sub ? dynamic_cast<const DocumentWindow *>(sub->widget()) : nullptr;
    return doc && doc->asksBeforeClosing();
}

bool FrmMain::closeMustWait(const QWidget *closer) const
{
    const auto *sub = qobject_cast<const QMdiSubWindow *>(closer);
    return sub ? closeWaits(sub) : quitWaits();
}

// A close goes behind the commands asked before it that wait for the port; the quit, which
// needs the port itself, also waits for a transaction under way.
bool FrmMain::closeBehindCommands(const QWidget *closer) const
{
    return m_gate->mustWait() && (closer == this || m_gate->pending());
}

// A document's action began or ended: its commands change, and work that waited for its end
// goes on.
void FrmMain::commandsChanged()
{
    updateCommandStates();
    m_gate->portFreed();
    wakeWaitingWork();
}

// Each end of what holds sent files, a quit or a close back calls this: they go on from the
// event loop, behind the input given before (never inside the calls that held them), closes
// and the quit in the order asked.
void FrmMain::wakeWaitingWork()
{
    if (m_linkServer)
        m_linkServer->wake();
    sendFirstWaitingClose();
}

void FrmMain::processMessages()
{
    QCoreApplication::processEvents();
}

// Work asked for while a document's action holds the instrument (a series, a blank, a time scan,
// an export) is refused, and said at once; so is work whose turn in the line comes during such an
// action. It never runs once that action has ended. (The main window's own actions take the input
// meanwhile: a lamp switch greys the window, and a service dialog's buttons ask for its own work.)
// A window's request while its own work waits in line or runs is refused the same way: one
// request, one action.
void FrmMain::runInstrumentWork(QObject *context, std::function<void()> work)
{
    const auto refused = [this, context] {
        if (!anyDocumentBusy())
            return false;
        tellInstrumentHeld(qobject_cast<QWidget *>(context));
        return true;
    };
    if (m_gate->asked(context)) {
        tellInstrumentHeld(qobject_cast<QWidget *>(context));
        return;
    }
    if (!refused())
        m_gate->run(context, [refused, work = std::move(work)] {
            if (!refused())
                work();
        });
}

// Said without waiting for its OK: a series under way reads on beneath the box.
void FrmMain::tellInstrumentHeld(QWidget *asker)
{
    constexpr int kHeldByActionText = 3401;
    QWidget *parent = asker ? asker : this;
    m_commonDialog->notice(parent, parent->windowTitle(), ResString(kHeldByActionText));
}

// As a service dialog asked during a transaction (dialogShowsNow), the chooser shows before its
// work holds the port: while a transaction under way ends, and while the reading's own exchanges
// before the chooser run, so that the keys typed after the request reach it, not the document
// beneath. Work that waits behind other work, or is refused, shows nothing yet.
void FrmMain::runSelectSamplerWork(QObject *context, std::function<void()> work)
{
    const bool showsNow = m_factories.selectSamplerFor && nothingWaitsForThePort() && !anyDocumentBusy()
                          && !m_gate->asked(context);
    if (!showsNow) {
        runInstrumentWork(context, std::move(work));
        return;
    }
    m_factories.selectSamplerFor(
        *this, [this, context](std::function<void()> reading) { runInstrumentWork(context, std::move(reading)); },
        std::move(work));
}

void FrmMain::runAfterInstrumentWork(QObject *context, std::function<void()> work)
{
    m_gate->run(context, std::move(work));
}

void FrmMain::runWithinWork(QObject *context, std::function<void()> work)
{
    m_gate->runWithinWork(context, std::move(work));
}

} // namespace halvex
