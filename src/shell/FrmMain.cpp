#include "shell/FrmMain.h"

#include "app/KeepAwake.h"
#include "app/NumberText.h"
#include "app/ScreenFit.h"
#include "app/Twips.h"
#include "documents/common/DocumentWindow.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciLock.h"
#include "instrument/SciPort.h"
#include "instrument/SerialIo.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "instrument/InstrumentGate.h"
#include "shell/LinkExecuteServer.h"
#include "shell/MainStatusBar.h"
#include "shell/MainWindowSettings.h"
#include "shell/KeyboardBackAfterClose.h"
#include "shell/KeysToModalWindow.h"
#include "shell/QuitAskedInDialogs.h"
#include "shell/WidgetCommonDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace halvex {

namespace Keys = MainWindowSettings;

namespace {

constexpr char kCaption[] = "Halvex Basic";

QTimer *makeTimer(QObject *parent, int intervalMs, bool singleShot)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

// Deletes the objects one by one; one that went with another before its turn is skipped.
template <typename T>
void deleteEach(const QList<T *> &objects)
{
    const QList<QPointer<T>> guarded(objects.begin(), objects.end());
    for (const QPointer<T> &object : guarded)
        delete object.data();
}

// `size` cut to the available area of the primary screen.
QSize WithinScreen(const QSize &size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? size.boundedTo(screen->availableSize()) : size;
}

} // namespace

FrmMainSetup::FrmMainSetup() = default;
FrmMainSetup::~FrmMainSetup() = default;
FrmMainSetup::FrmMainSetup(FrmMainSetup &&) noexcept = default;
FrmMainSetup &FrmMainSetup::operator=(FrmMainSetup &&) noexcept = default;

QString CommandLinePath(const QString &commandLine)
{
    if (commandLine.size() >= 2 && commandLine.front() == QLatin1Char('"') && commandLine.back() == QLatin1Char('"'))
        return commandLine.mid(1, commandLine.size() - 2);
    return commandLine;
}

FrmMain::FrmMain(FrmMainSetup setup, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(setup.configPath)
    , m_commonDialog(setup.commonDialog ? std::move(setup.commonDialog) : std::make_unique<WidgetCommonDialog>())
    , m_port(setup.port ? std::move(setup.port) : std::make_unique<SciPort>())
    , m_commands(std::make_unique<InstrumentCommands>(*m_port, m_instrument))
    , m_uiFont(setup.uiFont)
    , m_commandLine(setup.commandLine)
    , m_startAfterFirstPicture(setup.startAfterFirstPicture)
    , m_autoConnect(setup.autoConnect)
    , m_mdiArea(new QMdiArea(this))
    , m_status(nullptr)
    , m_timerFileOpen(makeTimer(this, 1, true))
    , m_timerConnect(makeTimer(this, setup.autoConnectDelayMs, true))
    , m_sampleTimer(makeTimer(this, setup.sampleIntervalMs, false))
    , m_clock(std::move(setup.clock))
    , m_waitClock(setup.waitClock)
{
    setCentralWidget(m_mdiArea);
    // A window that closes leaves the user in the window they were in before it (the workspace
    // would otherwise take the next one made after it, or the first).
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->viewport()->installEventFilter(this);
    m_commandBars = new CommandBars(*this, *m_mdiArea);
    m_port->setUiHook([this](SciPort::UiPhase phase) { instrumentUiHook(int(phase)); });
    m_port->setLostHook([this] { checkInstrumentLink(); });
    m_commands->setWavelengthReadHook([this](double wavelength) { showWavelengthReadBack(wavelength); });
    m_commands->setMoveHook([this] { instrumentMoves(); });
    connect(m_sampleTimer, &QTimer::timeout, this, &FrmMain::SampleTimer_Timer);
    // Also the size of a window started maximised: without a window manager it keeps it.
    resize(WithinScreen(QSize(TwipsToPixels(kDesignClientWidthTwips), TwipsToPixels(kDesignClientHeightTwips))));

    connect(m_timerFileOpen, &QTimer::timeout, this, &FrmMain::TimerFileOpen_Timer);
    connect(m_timerConnect, &QTimer::timeout, this, &FrmMain::TimerConnect_Timer);

    MDIForm_Load();
    new QuitAskedInDialogs(*this, m_commandBars->action(kExitCommand)); // owned by this window
    KeysToModalWindow::install(*this);
    KeyboardBackAfterClose::install(*this);
    // Work that waited starts neither inside a transaction nor inside a document's work that runs
    // in its own loop (between two readings of a series the port is free): it would halt it.
    m_gate = std::make_unique<InstrumentGate>([this] { return !m_port->isFree(); }, [this] { return workRunning(); });
    m_gate->setEmptiedHook([this] { wakeWaitingWork(); });
    m_port->setFreeHook([this] {
        m_gate->portFreed();
        wakeWaitingWork();
    });

    if (!setup.linkServerName.isEmpty()) {
        m_linkServer = new LinkExecuteServer(setup.linkServerName, this);
        // Direct: a request is handled, message boxes included, before the server hands out the next.
        connect(m_linkServer, &LinkExecuteServer::executeRequested, this, &FrmMain::MDIForm_LinkExecute,
                Qt::DirectConnection);
        m_linkServer->holdWhile([this] { return sentFileWaits(); });
    }
    if (!m_startAfterFirstPicture)
        beginStartup();
}

// The start-up timers start, and the link-execute server listens; once. A file named on the
// command line keeps the program from connecting by itself, whatever comes first or stands
// meanwhile (a box about the settings file).
void FrmMain::beginStartup()
{
    if (m_startupBegun)
        return;
    m_startupBegun = true;
    m_timerFileOpen->start();
    if (m_autoConnect && m_commandLine.isEmpty())
        m_timerConnect->start();
    if (m_linkServer)
        (void)m_linkServer->listen(); // a second instance simply does not serve requests
    Q_EMIT startupBegun();
}

// After the event being handled (the first paint) is over; a window closed before then does not
// start up.
void FrmMain::beginStartupLater()
{
    if (!m_startAfterFirstPicture || m_startupQueued)
        return;
    m_startupQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            beginStartup();
    });
}

// Dialogs and document windows hold on to this window (its settings, port and sampling
// pauses): they end first, while it is still whole, and its own members after them.
FrmMain::~FrmMain()
{
    m_mdiArea->disconnect(this);
    deleteEach(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
    deleteEach(m_mdiArea->subWindowList());
}

QPrinter &FrmMain::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void FrmMain::MDIForm_Load()
{
    m_instrument.InstrumentMinWL = kWavelengthRange.lowest;
    m_instrument.InstrumentMaxWL = kWavelengthRange.highest;
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    setWindowTitle(QLatin1String(kCaption));
    QCoreApplication::setApplicationName(QLatin1String(kCaption));
    m_instrument.GainLevelCount = 8;
    LoadSettings();
    BuildCommandBars();
    fitIntoScreen();
    ConnectFlag = false;
}

void FrmMain::LoadSettings()
{
    Settings &s = m_settings;
    const SettingsBatch batch(s); // the defaults written back reach the file once
    int32_t windowState = 0;
    (void)s.load(Keys::WindowsStates, windowState);
    switch (windowState) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
    (void)s.load(Keys::Precise, PreciseValue);
    (void)s.load(Keys::AutoSearch, AutoSearch);
    (void)s.load(Keys::MainToolsbar, m_mainToolsbarFlag);
    (void)s.load(Keys::OperateToolsbar, m_operateToolsbarFlag);
    (void)s.load(Keys::SpectrumToolsbar, m_spectrumToolsbarFlag);
    (void)s.load(Keys::DataDisplayToolsbar, m_dataDisplayToolsbarFlag);
    (void)s.load(Keys::ExpandButton, m_expandButtonFlag);
    (void)s.load(Keys::TabWorkspace, m_tabWorkspaceFlag);
    (void)s.load(Keys::BigIcon, m_bigIconFlag);
    (void)s.load(Keys::StatusToolsbar, m_statusToolsbarFlag);
    (void)s.load(Keys::MenuStyle, MenuStyle);
    setDisplayFormats(PreciseValue, QStringLiteral("0.000000"));
    if (windowState == 0)
        applyStoredSize();
    (void)s.load(Keys::ZeroPosition, m_instrument.SamplerZeroPosition);
    for (int position = 1; position <= InstrumentState::kSamplerPositions; ++position) {
        const QByteArray key = QByteArray::number(position) + "# Position";
        bool enabled = m_instrument.SamplerPositionEnabled[size_t(position - 1)];
        (void)s.load(SettingKey<bool>{Keys::kSamplerSection, key.constData(), true}, enabled);
        m_instrument.SamplerPositionEnabled[size_t(position - 1)] = enabled;
    }
    m_status->setVisible(m_statusToolsbarFlag);
}

// Height and width are stored in twips as single-precision texts and default to the present
// size. A stored size larger than the screen is reduced to the screen's available area.
void FrmMain::applyStoredSize()
{
    auto readTwips = [this](const PlainKey &key, int present) {
        const QString text = m_settings.read(key);
        if (text.isEmpty()) {
            m_settings.write(key, Settings::toText(float(present)));
            return present;
        }
        const std::optional<int64_t> value = ParseWhole(text, 0, 1 << 24);
        return value ? int(*value) : present;
    };
    const int heightTwips = readTwips(Keys::WindowsHeight, int(PixelsToTwips(height())));
    const int widthTwips = readTwips(Keys::WindowsWidth, int(PixelsToTwips(width())));
    resize(WithinScreen(QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips))).expandedTo(QSize(200, 150)));
}

DocumentWindow *FrmMain::ActiveForm() const
{
    QMdiSubWindow *sub = m_mdiArea->currentSubWindow();
    return sub ? dynamic_cast<DocumentWindow *>(sub->widget()) : nullptr;
}

void FrmMain::SetFrmMainFont()
{
    QFont font = this->font();
    font.setFamily(m_uiFont.UiFontName);
    font.setPointSize(m_uiFont.UiFontSize);
    menuBar()->setFont(font);
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->setFont(font);
    m_status->setFont(font);
}

void FrmMain::StatusBarPercent(const QString &percentStatus)
{
    m_status->setPanelText(5, percentStatus);
}

void FrmMain::StatusBarWaveLength(const QString &waveLengthStatus)
{
    m_status->setPanelText(4, waveLengthStatus);
}

bool FrmMain::fileOpenTimerActive() const
{
    return m_timerFileOpen->isActive();
}

bool FrmMain::connectTimerActive() const
{
    return m_timerConnect->isActive();
}

void FrmMain::TimerFileOpen_Timer()
{
    m_timerFileOpen->stop();
    // Asked once the window is up: the session bus is not waited for before it shows.
    RequestKeepAwake();
    if (!m_settings.fileReadable()) // said once, when the window is up
        m_commonDialog->information(this, windowTitle(), ResString(3203) + QLatin1String("\r\n") + m_settings.path());
    if (!m_commandLine.isEmpty()) {
        // A relative path names a file of the folder the program was started in; the path
        // opened (and remembered) is the whole one.
        const QString path = CommandLinePath(m_commandLine);
        OpenFileByName(path.isEmpty() ? path : QDir::current().absoluteFilePath(path));
    }
    Q_EMIT startupFileHandled();
}

void FrmMain::TimerConnect_Timer()
{
    m_timerConnect->stop();
    if (!ConnectFlag && !m_connecting) // a manual connection may have come first
        mmuOperationConnect();
}

// The serial lock's files must be this user's own: another user's file could hold every
// transaction up. Says so once, before a connection is tried.
bool FrmMain::serialLockUsable()
{
    const QString &path = m_port->lockPath();
    if (SciLock::CheckFiles(path) == SciLock::Failure::None)
        return true;
    m_commonDialog->information(this, windowTitle(), ResString(3001) + QLatin1String("\r\n") + path);
    return false;
}

// Handed out by the server only when File > Open could open the file at once (see sentFileWaits).
void FrmMain::MDIForm_LinkExecute(const QString &path)
{
    raise();
    activateWindow();
    setWindowState(Qt::WindowNoState);
    show();
    OpenFileByName(path);
}

bool FrmMain::actionInProgress() const
{
    return m_samplingPauses > 0 || m_connecting || m_port->busy() || anyDocumentBusy()
           || QApplication::activeModalWidget() != nullptr || m_gate->pending();
}

// File > Open is out of reach while a modal dialog shows or a connection runs (the window is
// disabled then), and waits for the port while a caller waits for it; a series or an export
// lets no work into its loops. A running time scan holds none of these.
bool FrmMain::sentFileWaits() const
{
    return QApplication::activeModalWidget() != nullptr || m_connecting || anyDocumentWaitsBeforeQuit()
           || commandWaits(kOpenFileCommand);
}

// The frame is known once the window has shown: the window is fitted into the screen again.
void FrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        QTimer::singleShot(0, this, &FrmMain::fitIntoScreen);
        m_fitWhenPlaced = true;
    }
    if (isMinimized())
        beginStartupLater();
}

// A window manager places a window shown, or made normal again, after the program's own fit
// (a maximised window comes back where the manager remembers it, also past the screen's edge):
// its first placement as a normal window, frame known, is fitted into the screen once more.
void FrmMain::fitOnceWindowManagerPlaced(const QEvent &event)
{
    constexpr Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (event.type() == QEvent::WindowStateChange
        && (static_cast<const QWindowStateChangeEvent &>(event).oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_fitWhenPlaced = true;
    const bool placed = event.spontaneous() && (event.type() == QEvent::Move || event.type() == QEvent::Resize);
    if (placed && m_fitWhenPlaced && !(windowState() & notNormal)) {
        m_fitWhenPlaced = false;
        QTimer::singleShot(0, this, &FrmMain::fitIntoScreen);
    }
}

bool FrmMain::event(QEvent *event)
{
    fitOnceWindowManagerPlaced(*event);
    if (event->type() == QEvent::Paint)
        beginStartupLater();
    if (event->type() == QEvent::WindowUnblocked) // the last modal dialog over it has closed
        wakeWaitingWork();
    if (event->type() == QEvent::EnabledChange)
        keepActiveDocumentOverGreying();
    return QMainWindow::event(event);
}

// The status bar's panels, which set the window's least width, learn the width the screen
// leaves: they keep within it, whatever texts come later.
void FrmMain::fitIntoScreen()
{
    if (const QScreen *screen = this->screen()) {
        const int frameExtra = frameGeometry().width() - width();
        const int room = screen->availableGeometry().width() - frameExtra;
        m_status->setScreenRoom(room);
        if (room < width())
            layout()->activate(); // the window's least size follows the panels now, not later
    }
    KeepInsideScreen(this);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_status->LayoutStatusBar(int(PixelsToTwips(width())));
}

void FrmMain::writeWindowPlacement()
{
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const SettingsBatch batch(m_settings);
    m_settings.write(Keys::WindowsStates, int32_t(state));
    m_settings.write(Keys::WindowsHeight, Settings::toText(float(PixelsToTwips(height()))));
    m_settings.write(Keys::WindowsWidth, Settings::toText(float(PixelsToTwips(width()))));
}

} // namespace halvex
