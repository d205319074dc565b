// The program's end: every question is asked before anything closes or is released.
#include "shell/FrmMain.h"

#include "app/CommonDialog.h"
#include "app/InputRelay.h"
#include "app/Settings.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"
#include "instrument/InstrumentGate.h"
#include "shell/LinkExecuteServer.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

constexpr int kQuitString = 1103;
constexpr int kCloseAnywayString = 3101;
constexpr int kSettingsNotWritten = 3204, kSettingsLost = 3205, kSettingsTooLarge = 3206, kMoreSettings = 3207;
constexpr int kListedSettings = 10;

// The settings file, why it could not be written, and the settings that are lost: only those
// whose change never reached the file (the first ten named).
QString SettingsLostText(const Settings &settings)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString cause = settings.writeError() ? qt_error_string(settings.writeError()) : ResString(kSettingsTooLarge);
    const QStringList &lost = settings.lostSettings();
    QStringList listed = lost.mid(0, kListedSettings);
    if (lost.size() > kListedSettings)
        listed << ResString(kMoreSettings).arg(lost.size() - kListedSettings);
    return ResString(kSettingsNotWritten) + QLatin1Char(' ') + settings.path() + QLatin1String(": ") + cause
        + QLatin1Char('.') + crlf + ResString(kSettingsLost) + crlf + listed.join(crlf);
}

} // namespace

// Closing, whatever started it: the quit question, then every document's own questions, each
// carried out as it is answered (Yes saves then, or stops a running test), then the
// instrument's answer. A No or Cancel anywhere leaves the windows and the connection as they
// were, and what was saved or stopped stays so. Only when every answer lets the program go are
// the stopped tests' points written, once the tests have ended; then the instrument is
// released and the window closes.
//
// While a close asks its questions the toolkit holds the window as closing, and takes any close
// of it asked meanwhile (the window manager's, the quit keys in a box, File > Exit, a close that
// waited in line) as carried out at once: the window would go and the program end with the
// questions unanswered. Such a close is the same quit, so the window refuses it (eventFilter)
// and the close under way goes on with its questions.
void FrmMain::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    const QScopedValueRollback<bool> asking(m_closeAsks, true);
    // Keys typed ahead (Ctrl+Q, Y, Y) answer the questions in turn, none lost between two of them.
    const InputRelay::QuestionsInARow questions;
    if (m_onOpenRoad) { // asked under the open road's message: carried out once the road ends
        m_quitAfterOpen = true;
        return;
    }
    if (closeWaitsInLine(this)) // asked again when its turn comes
        return;
    if (!m_quitAgreed && !askToQuit())
        return;
    m_quitAgreed = true;
    const DocumentWindow::QuitStep step = carryOutQuit();
    if (step == DocumentWindow::QuitStep::Waiting)
        return; // closes again when the stopped tests have ended (measurementEnded)
    m_quitAgreed = false;
    if (step == DocumentWindow::QuitStep::Refused) {
        callOffProgramEnd();
        return;
    }
    releaseForQuit();
    writeWindowPlacement();
    if (m_settings.writeFailed()) // said once, as the program ends
        m_commonDialog->information(this, windowTitle(), SettingsLostText(m_settings));
    // A closed main window neither opens the start-up file nor connects any more.
    m_timerFileOpen->stop();
    m_timerConnect->stop();
    dropWaitingWork();
    event->accept();
}

bool FrmMain::askToQuit()
{
    if (ActiveForm()
        && m_commonDialog->question(this, windowTitle(), ResString(kQuitString), CommonDialog::Buttons::YesNo,
                                    CommonDialog::Icon::Information)
               != CommonDialog::Answer::Yes)
        return false;
    beginProgramEnd();
    // Documents with a running test come last: a Yes to its stop stops it at once, and its
    // points can only be written once the program's end is agreed, so little can refuse after
    // their answer.
    std::vector<DocumentWindow *> docs = documents();
    std::stable_partition(docs.begin(), docs.end(), [](DocumentWindow *doc) { return !doc->isBusy(); });
    if (std::all_of(docs.begin(), docs.end(), [](DocumentWindow *doc) { return doc->askToQuit(); })
        && instrumentLetsGo())
        return true;
    callOffProgramEnd();
    return false;
}

// From the user's Yes to the program's end, whatever the end still asks (a running test's stop,
// the save questions) and while a stopped test ends, nothing that waits opens or starts: the
// files other programs sent wait, a new one is answered BUSY, and the live readings stay
// stopped. The end called off, the program goes on as before: the files taken go on in order
// and the readings start again. Carried out, it drops them (dropWaitingWork).
void FrmMain::beginProgramEnd()
{
    if (std::exchange(m_programEnding, true))
        return;
    if (m_linkServer)
        m_linkServer->setEnding(true);
    beginSamplingPause(); // which may wait for a reading on its way
}

void FrmMain::callOffProgramEnd()
{
    if (!std::exchange(m_programEnding, false))
        return;
    if (m_linkServer)
        m_linkServer->setEnding(false);
    endSamplingPause(true);
}

// A connected instrument must answer for its wavelength. When it does not, the user may close
// anyway (default No), and the port is then closed without further commands.
bool FrmMain::instrumentLetsGo()
{
    m_quitSilently = false;
    if (!ConnectFlag)
        return true;
    SamplingPause pause(*this);
    double wavelength = 0.0;
    if (m_commands->CmdGetWL(wavelength))
        return true;
    m_quitSilently = m_commonDialog->question(this, windowTitle(), ResString(kCloseAnywayString),
                                              CommonDialog::Buttons::YesNoDefaultNo, CommonDialog::Icon::Question)
        == CommonDialog::Answer::Yes;
    return m_quitSilently;
}

// The stopped tests' points are written once the tests have ended.
DocumentWindow::QuitStep FrmMain::carryOutQuit()
{
    bool waiting = false;
    for (DocumentWindow *doc : documents()) {
        const DocumentWindow::QuitStep step = doc->carryOutQuit();
        if (step == DocumentWindow::QuitStep::Refused)
            return step;
        waiting = waiting || step == DocumentWindow::QuitStep::Waiting;
    }
    return waiting ? DocumentWindow::QuitStep::Waiting : DocumentWindow::QuitStep::Done;
}

void FrmMain::releaseForQuit()
{
    if (!ConnectFlag)
        return;
    if (m_quitSilently)
        enterReleasedState();
    else
        Disconnect();
}

// Closes, instrument work and files sent by other programs that waited behind the quit end with
// the program: none of them brings a window back.
void FrmMain::dropWaitingWork()
{
    m_closesWaiting.clear();
    m_closeSent = nullptr;
    m_closeKeysWait.reset();
    m_gate->clear();
    if (m_linkServer)
        m_linkServer->stop();
    if (std::exchange(m_programEnding, false))
        endSamplingPause(false); // the instrument is released: nothing to read
}

// Called at the end of a test's measuring, which may lie under the present event: the close is
// tried again from the event loop, and closes that waited for the test's end go on.
void FrmMain::measurementEnded()
{
    commandsChanged();
    if (m_quitAgreed && !anyDocumentBusy())
        QTimer::singleShot(0, this, [this] { close(); });
}

// A quit asked inside other work's loop, or during an action that the program's end cannot
// stop, waits for its end.
bool FrmMain::quitWaits() const
{
    return workRunsInALoop() || (!m_quitAgreed && anyDocumentWaitsBeforeQuit());
}

bool FrmMain::anyDocumentWaitsBeforeQuit() const
{
    const std::vector<DocumentWindow *> docs = documents();
    return std::any_of(docs.begin(), docs.end(), [](const DocumentWindow *doc) { return doc->waitsBeforeClosing(); });
}

std::vector<DocumentWindow *> FrmMain::documents() const
{
    std::vector<DocumentWindow *> docs;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (auto *doc = dynamic_cast<DocumentWindow *>(sub->widget()))
            docs.push_back(doc);
    return docs;
}

} // namespace halvex
