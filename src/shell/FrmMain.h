#pragma once

#include "app/Clock.h"
#include "app/WaitClock.h"
#include "app/InputRelay.h"
#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/DocumentWindow.h"
#include "instrument/EnergyRing.h"
#include "app/CommonDialog.h"
#include "shell/CommandLayout.h"
#include "shell/FrmMainState.h"
#include "shell/WindowFactories.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QTimer;

namespace halvex {

class CommandBars;
class InstrumentGate;
class InstrumentCommands;
class SciPort;
class LinkExecuteServer;
class MainStatusBar;

// What the main window is built from. Tests pass their own config path and a scripted
// common dialog, and may leave the link-execute server off.
struct FrmMainSetup {
    FrmMainSetup();
    ~FrmMainSetup();
    FrmMainSetup(FrmMainSetup &&) noexcept;
    FrmMainSetup &operator=(FrmMainSetup &&) noexcept;

    QString configPath;
    std::unique_ptr<CommonDialog> commonDialog; // null: the standard dialogs
    QString commandLine;                        // the program's arguments as one text
    UiFont uiFont;
    QString linkServerName; // empty: no link-execute server
    std::unique_ptr<SciPort> port; // null: the serial ports of this machine
    Clock clock;                    // the time that reports and exports print
    WaitClock waitClock;            // the clock that timed plans wait on
    bool autoConnect = true;        // false: no automatic connection (for tests that connect themselves)
    int autoConnectDelayMs = 2000;  // from the start-up's begin to the automatic connection
    // False: the start-up (the two start-up timers and the link-execute server) begins with the
    // window's creation. True: only once the window has painted its first picture (or has been
    // shown minimised), so that what the picture does not need comes after it.
    bool startAfterFirstPicture = false;
    int sampleIntervalMs = 100;     // from one live reading to the next
};

// The one multiple-document main window. It owns the settings, the common dialogs and the
// instrument state and hands references to the documents and dialogs it creates.
class FrmMain final : public QMainWindow, public FrmMainState, public DocumentHost {
    Q_OBJECT
public:
    static constexpr int kDesignClientWidthTwips = 11880;
    static constexpr int kDesignClientHeightTwips = 8490;

    explicit FrmMain(FrmMainSetup setup, QWidget *parent = nullptr);
    ~FrmMain() override;
    FrmMain(const FrmMain &) = delete;
    FrmMain &operator=(const FrmMain &) = delete;

    [[nodiscard]] Settings &settings() override { return m_settings; }
    [[nodiscard]] CommonDialog &commonDialog() override { return *m_commonDialog; }
    [[nodiscard]] InstrumentState &instrumentState() override { return m_instrument; }
    [[nodiscard]] SciPort &sciPort() override { return *m_port; }
    [[nodiscard]] InstrumentCommands &instrument() override { return *m_commands; }
    [[nodiscard]] bool connected() const override { return ConnectFlag; }
    [[nodiscard]] const UiFont &uiFont() const override { return m_uiFont; }
    [[nodiscard]] QWidget *dialogParent() override { return this; }
    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdiArea; }
    [[nodiscard]] MainStatusBar *mainStatus() const { return m_status; }
    [[nodiscard]] CommandBars &commandBars() const { return *m_commandBars; }
    [[nodiscard]] WindowFactories &windowFactories() { return m_factories; }
    [[nodiscard]] const Clock &clock() const override { return m_clock; }
    [[nodiscard]] const WaitClock &waitClock() const override { return m_waitClock; }
    // The printer set-up choice (a printer or a PDF file) that the next report prints with.
    // Made on first use: a printer loads the print system, which start-up does not need.
    [[nodiscard]] QPrinter &printer() override;
    [[nodiscard]] ExportFormats numberFormats() const override;
    [[nodiscard]] QString lastUsedFolder() const override;
    void setLastUsedFolder(const QString &folder) override { m_lastUsedFolder = folder; }
    [[nodiscard]] bool anyDocumentBusy() const override;
    void commandsChanged() override;
    void measurementEnded() override;
    void processMessages() override;
    void runInstrumentWork(QObject *context, std::function<void()> work) override;
    void runSelectSamplerWork(QObject *context, std::function<void()> work) override;
    void runAfterInstrumentWork(QObject *context, std::function<void()> work) override;
    void runWithinWork(QObject *context, std::function<void()> work) override;
    void tellInstrumentHeld(QWidget *asker) override;

    // The document window that has the focus among the document windows, or null.
    [[nodiscard]] DocumentWindow *ActiveForm() const;
    // Adds a document window (a widget implementing DocumentWindow) and shows it; it
    // becomes the active document.
    void showDocument(QWidget *document) override;
    [[nodiscard]] QWidget *createCommandWindow(int command) override;
    void newDocumentLater(int command) override;
    void showPeakHeightDialog(DocumentWindow &document) override;
    [[nodiscard]] bool showSelectSampler() override;

    void SetFrmMainFont();
    void StatusBarPercent(const QString &percentStatus) override;
    void StatusBarWaveLength(const QString &waveLengthStatus) override;

    // Stop Test: the one command taken while a transaction waits for the instrument.
    static constexpr int kStopTestCommand = 305;
    static constexpr int kOpenFileCommand = 109;
    static constexpr int kCloseCommand = 113;
    static constexpr int kExitCommand = 117;
    // Runs a command as if its menu entry had been chosen.
    void CommandBars_Execute(int command);
    // A right-button menu of command entries for a document window; the choice is
    // dispatched like the menu command.
    void ShowPopupMenu(const std::vector<CommandItem> &items, const QPoint &globalPos) override;

    // Live readouts.
    void ToolsBarWaveLength(double inWaveLength) override;
    void ToolsBarClearWaveLength(const QString &inString) override;
    void ToolsBarAbsData(double inAbs) override;
    void ToolsBarClearAbsData(const QString &inString) override;
    void ToolsBarTransData(double inTrans) override;
    void ToolsBarClearTransData(const QString &inString) override;
    void ToolsBarFullEnergyData(const Blank &blank) override;
    // The one road that starts the live readings: never while an action holds them paused.
    void SampleTimerStart();
    void SampleTimerStop();
    [[nodiscard]] bool sampleTimerActive() const;
    // Live readings that fail this many times in a row count as an instrument gone away.
    static constexpr int kFailedReadingsForLost = 3;
    // A live reading's wait for its answer: a silent instrument is found within a few seconds.
    static constexpr int kLiveReadingWaitSeconds = 1;
    // Whether the program is inside an action: a measurement or export of a document, a
    // sampling pause (every instrument action holds one), a transaction, a connection, a modal
    // dialog or work that waits for the port.
    [[nodiscard]] bool actionInProgress() const;
    // Whether a file sent by another program must wait: it opens when File > Open could open
    // it at once, in the order sent.
    [[nodiscard]] bool sentFileWaits() const;

    // Instrument connection, blank and lamps.
    void mmuOperationConnect();
    void ConnectCommand();
    void ReleaseCommand();
    void Disconnect();
    // Set Blank: the document window's own blank, or the main window's without one.
    void mmuOperationRezero(DocumentWindow *doc);
    [[nodiscard]] bool mmuRezeroEnergy() override;
    void blanksServeNoMore() override;
    void instrumentFailed() override;
    void reportExchangeFailure(QWidget *window, int textNumber) override;
    void beginSamplingPause() override;
    void endSamplingPause(bool restart) override;
    void TungstenLampCommand();
    void DeuteriumLampCommand();

    // Documents and files.
    void mmuFileNew();
    void mmuNewFileQua() { newDocument(104); }
    void mmuNewFileTS() { newDocument(105); }
    void mmuNewFileWLS() { newDocument(106); }
    void mmuNewFileMulti() { newDocument(107); }
    void mmuNewFileDNA() { newDocument(108); }
    void mmuNewFileBasic() { newDocument(121); }
    void OpenFileCommand();
    void OpenFileByName(const QString &path);
    // File > Close for a document window (none: nothing closes).
    void mmuFileCloseOne(QMdiSubWindow *sub);
    void mmuFileCloseAll();
    [[nodiscard]] bool anyDocumentWaitsBeforeQuit() const;
    void mmuViewOption();
    void mmuBaseLine();

    [[nodiscard]] bool fileOpenTimerActive() const;
    [[nodiscard]] bool connectTimerActive() const;

Q_SIGNALS:
    // The start-up timers run and the link-execute server listens from here on.
    void startupBegun();
    // The command-line tick has run (whether or not it opened a file).
    void startupFileHandled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MDIForm_Load();
    void BuildCommandBars();
    void ToggleBigIcon();
    void toggleView(int command);
    // Runs a command for the document window `target` (the active one when it was asked for).
    void executeFor(int command, QMdiSubWindow *target);
    // Refuses a command greyed by the work that runs; true then.
    [[nodiscard]] bool refusedWhileHeldBack(int command);
    // Carries out a command for `target` (see executeFor).
    void carryOut(int command, QMdiSubWindow *target);
    void documentCommand(int command, DocumentWindow *doc);
    void updateCommandStates();
    // Whether an action holds the instrument commands back: a document's action (a test, an
    // export), or instrument work that holds the live readings paused (a lamp switch, the main
    // window's blank, a service dialog's action, a connection).
    [[nodiscard]] bool instrumentHeld() const { return anyDocumentBusy() || m_samplingPauses > 0; }
    // Whether work runs in a loop of its own (a document's series of readings, blank or
    // export): only the commands that act at once without opening anything stay enabled, and
    // work that waits for the port waits for its end.
    [[nodiscard]] bool workRunning() const;
    // Whether a command is greyed by the work that runs (see updateCommandStates).
    [[nodiscard]] bool commandHeldBack(int command) const;
    void newProcessingWindow(int command);
    void spectrumProcess(int command, DocumentWindow *doc);
    void printerSetup();
    void tileWindows(bool sideBySide);
    void cascadeWindows();
    [[nodiscard]] QList<QMdiSubWindow *> arrangedWindows() const;
    void showHelp();
    void showAbout();
    void newDocument(int command);
    // A document window just made, with the picture of the command of its kind (`command`) as
    // its icon unless it chose its own.
    QWidget *withKindIcon(QWidget *window, int command);
    // In separate windows, a window the shrinking workspace left beyond its edge comes back
    // inside, no larger than the workspace, its frame buttons within reach.
    void keepWindowsInside();
    // The document window active when this window was greyed is active again once it is enabled.
    void keepActiveDocumentOverGreying();
    // In tabbed view, the current document fills the workspace again after a window went.
    void fillWorkspaceWithCurrentTab();
    void showNewWindow(QWidget *window);
    // The open road's steps; false when nothing opened (a message said why).
    [[nodiscard]] bool openFileOnRoad(const QString &path);
    [[nodiscard]] bool OpenBaselineFile(const OpenedFile &file);
    // The window's read of a file on the open road; false when the window refused it.
    [[nodiscard]] bool openInWindow(DocumentWindow &doc, const OpenedFile &file);
    [[nodiscard]] QWidget *openDialogWindow() const;
    [[nodiscard]] QString formatReadout(double value, const QString &format) const;
    void LoadSettings();
    void applyStoredSize();
    void fitIntoScreen();
    void fitOnceWindowManagerPlaced(const QEvent &event);
    void beginStartup();
    void beginStartupLater();
    void TimerFileOpen_Timer();
    void TimerConnect_Timer();
    void SampleTimer_Timer();
    void showBlankReadouts();
    void toggleLamp(bool deuterium);
    // Closes of document windows and the quit wait in one line, in the order asked; a closer is
    // a document's frame, or this window for the quit. True while the close keeps its place.
    [[nodiscard]] bool closeWaitsInLine(QWidget *closer);
    void takeTypedText();
    void sendFirstWaitingClose();
    [[nodiscard]] bool closeMustWait(const QWidget *closer) const;
    [[nodiscard]] bool closeAsks(const QWidget *closer) const;
    [[nodiscard]] bool closeBehindCommands(const QWidget *closer) const;
    [[nodiscard]] bool closeWaits(const QMdiSubWindow *sub) const;
    [[nodiscard]] bool workRunsInALoop() const;
    [[nodiscard]] bool quitWaits() const;
    // The user agreed to end the program, or a later answer called the end off (see FrmMainQuit.cpp).
    void beginProgramEnd();
    void callOffProgramEnd();
    // The program ends: what waited behind its quit is dropped.
    void dropWaitingWork();
    // The program's end (FrmMainQuit.cpp).
    [[nodiscard]] bool askToQuit();
    [[nodiscard]] bool instrumentLetsGo();
    [[nodiscard]] DocumentWindow::QuitStep carryOutQuit();
    void releaseForQuit();
    [[nodiscard]] std::vector<DocumentWindow *> documents() const;
    [[nodiscard]] bool serialLockUsable();
    void enterReleasedState();
    void checkInstrumentLink();
    void releaseLostInstrument();
    void liveReadingFailed(bool refused);
    void readyLiveGain();
    void liveReadingDone(std::optional<int32_t> energy, bool refused);
    void showWavelengthReadBack(double wavelength);
    void instrumentMoves();
    void clearLiveValues();
    void instrumentUiHook(int phase);
    [[nodiscard]] bool commandWaits(int command) const;
    [[nodiscard]] bool dialogShowsNow(int command) const;
    // No work waits in line for the port and no caller waits inside its own exchange.
    [[nodiscard]] bool nothingWaitsForThePort() const;
    void MDIForm_LinkExecute(const QString &path);
    void wakeWaitingWork();
    void writeWindowPlacement();

    Settings m_settings;
    std::unique_ptr<CommonDialog> m_commonDialog;
    InstrumentState m_instrument;
    std::unique_ptr<SciPort> m_port;
    std::unique_ptr<InstrumentCommands> m_commands;
    bool m_connecting = false;  // a connection sequence is under way
    int m_samplingPauses = 0;   // SamplingPause objects alive
    int m_failedReadings = 0;   // live readings failed in a row
    bool m_liveReading = false; // a live reading is on its way: its result has not been taken
    bool m_lostQueued = false;  // the lost-instrument road is queued
    // The answers taken when a window last said that an exchange failed: a loss that follows
    // with no answer taken between (only failures, or answers that hold no number) was said.
    std::optional<uint64_t> m_lossSaidAtAnswers;
    bool m_waitCursor = false;  // a transaction waits for the instrument: busy pointer shown
    bool m_programEnding = false; // the user agreed to end the program; questions may still call it off
    bool m_quitAgreed = false;  // every question of the program's end was answered to go on
    bool m_closeAsks = false;   // a close of the main window runs: one asked meanwhile is the same quit
    bool m_quitSilently = false; // the instrument did not answer: the port closes without commands
    bool m_popupMenuRuns = false; // a pop-up menu runs its own loop
    bool m_onOpenRoad = false;   // a file is being opened (its messages may stand)
    bool m_quitAfterOpen = false; // a quit was asked meanwhile: carried out once the road ends
    UiFont m_uiFont;
    QString m_commandLine;
    QString m_lastUsedFolder; // of a save or export dialog, this session
    bool m_startAfterFirstPicture;
    bool m_autoConnect;
    bool m_startupQueued = false; // the start-up waits for the end of the first paint
    bool m_startupBegun = false;
    bool m_fitWhenPlaced = false; // the window manager's next placement of the normal window is fitted
    QPointer<QMdiSubWindow> m_activeWhenGreyed; // see keepActiveDocumentOverGreying

    QMdiArea *m_mdiArea;
    MainStatusBar *m_status;
    LinkExecuteServer *m_linkServer = nullptr;
    CommandBars *m_commandBars = nullptr;
    WindowFactories m_factories;
    QTimer *m_timerFileOpen;
    QTimer *m_timerConnect;
    QTimer *m_sampleTimer;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<InstrumentGate> m_gate; // work asked for while a transaction runs
    // Closes that wait, in the order asked: document frames, this window for the quit.
    std::vector<QPointer<QWidget>> m_closesWaiting;
    QPointer<QWidget> m_closeSent; // the first of them, on its way through the gate
    // While a close or the quit waits a moment for the port, keys typed after it wait for its
    // questions.
    std::optional<InputRelay::QuestionsInARow> m_closeKeysWait;
    Clock m_clock;
    WaitClock m_waitClock;
    QHash<int, int> m_documentCounters; // per new-document command
    EnergyRing m_energyRing;            // the sampling timer's last energies

    // View flags from the settings.
    bool m_mainToolsbarFlag = false;
    bool m_operateToolsbarFlag = false;
    bool m_spectrumToolsbarFlag = false;
    bool m_dataDisplayToolsbarFlag = false;
    bool m_expandButtonFlag = false;
    bool m_tabWorkspaceFlag = false;
    bool m_bigIconFlag = false;
    bool m_statusToolsbarFlag = false;
};

// The file path of a command line: the text as given, less one surrounding pair of quotes.
[[nodiscard]] QString CommandLinePath(const QString &commandLine);

} // namespace halvex
