/*
 * Base frame of the service dialogs: a fixed twip-sized window titled from the string table, with
 * a DialogKeyboard child that holds and replays typed keys. Showing queues the load (or other
 * work) behind the host's gate once exec() runs. Meanwhile m_beforeLoad keeps the dialog greyed
 * and counted busy until loadNow() runs. If the work ends or is dropped without loadNow(), the
 * dialog rejects itself. Busy counts running actions in m_busy, and closeEvent refuses to close
 * while that count is above 0. Greyed wraps a Busy and also disables controls.
 */
#include "service/ServiceDialog.h"

#include "app/CommonDialog.h"
#include "app/Twips.h"
#include "app/WaitClock.h"
#include "documents/common/DocumentHost.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"
#include "service/DialogKeyboard.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace halvex {

ServiceDialog::ServiceDialog(DocumentHost &main, int captionString, int widthTwips, int heightTwips)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
    , m_keyboard(new DialogKeyboard(*this, [this](std::function<void()> next) {
        // The keyboard's held keys replay through the same route as the dialog's work: inside the
        // running work when that work opened this dialog, else after the instrument work.
        if (withinRunningWork())
            m_main.runWithinWork(m_keyboard, std::move(next));
        else
            m_main.runAfterInstrumentWork(m_keyboard, std::move(next));
    }, [this] { m_main.tellInstrumentHeld(this); }))
{
    setWindowTitle(TitleText(ResString(captionString)));
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

// Keys typed from the moment the dialog shows wait for the end of its load, as those typed
// during its exchanges do: the load's answers would otherwise replace what they typed. The load
// waits for the port like the dialog's buttons (a command that opens the dialog while a reading
// is under way shows it at once, so that what is typed next reaches it).
void ServiceDialog::showModal()
{
    showModalFor([this](std::function<void()> work) { throughGate(std::move(work)); }, [this] { loadNow(); });
}

void ServiceDialog::showModalFor(std::function<void(std::function<void()>)> start, std::function<void()> work)
{
    m_keyboard->openingBegins();
    // A zero-delay timer fires only once exec()'s event loop runs, so the dialog is on screen
    // before the gate is asked. exec() returns when the dialog closes.
    QTimer::singleShot(0, this, [this, start = std::move(start), work = std::move(work)] {
        m_beforeLoad.emplace(*this);
        // The work ended or dropped without the load (refused, or the line cleared) closes the
        // dialog.
        struct Turn {
            QPointer<ServiceDialog> dialog;
            ~Turn()
            {
                if (!dialog || !dialog->m_beforeLoad)
                    return;
                dialog->m_beforeLoad.reset();
                dialog->m_keyboard->openingEnds();
                dialog->reject();
            }
        };
        // The gate owns the copies of the lambda, and they share one Turn. When the last copy
        // goes, having run or been dropped, the destructor rejects only if loadNow() has not
        // already cleared m_beforeLoad. The QPointer skips a dialog already destroyed.
        const auto turn = std::make_shared<Turn>();
        turn->dialog = this;
        start([turn, work] { work(); });
    });
    exec();
}

void ServiceDialog::loadNow()
{
    // A second call, or a call after the Turn has closed the dialog, does nothing.
    if (!m_beforeLoad)
        return;
    // Resetting first re-enables the dialog and ends its Busy before Form_Load, so the load's own
    // greying is the only one in force.
    m_beforeLoad.reset();
    load();
    m_keyboard->openingEnds();
}

void ServiceDialog::load()
{
    Form_Load();
    fitTexts();
}

InstrumentCommands &ServiceDialog::commands() const
{
    return m_main.instrument();
}

bool ServiceDialog::tellWhenNotConnected()
{
    constexpr int kNotConnectedText = 1120;
    if (m_main.connected())
        return false;
    information(kNotConnectedText);
    return true;
}

void ServiceDialog::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

void ServiceDialog::onInstrumentClick(QAbstractButton *button, std::function<void()> work)
{
    connect(button, &QAbstractButton::clicked, this, [this, work = std::move(work)] { throughGate(work); });
}

void ServiceDialog::throughGate(std::function<void()> work)
{
    if (withinRunningWork())
        m_main.runWithinWork(this, std::move(work));
    else
        m_main.runInstrumentWork(this, std::move(work));
}

ServiceDialog::Busy::Busy(ServiceDialog &dialog)
    : m_dialog(dialog)
{
    // This is a count, not a flag, because a Greyed's Busy and an action's outer Busy nest.
    // Closing is allowed only when every one has ended.
    ++m_dialog.m_busy;
    m_dialog.m_keyboard->workBegins();
}

ServiceDialog::Busy::~Busy()
{
    --m_dialog.m_busy;
    m_dialog.m_keyboard->workEnds();
}

// m_busy is declared first, so the action counts as busy before any control is disabled and still
// counts until after they are enabled again.
ServiceDialog::Greyed::Greyed(ServiceDialog &dialog, std::initializer_list<QWidget *> controls)
    : m_busy(dialog)
    , m_dialog(dialog)
    , m_controls(controls)
{
    setEnabled(false);
}

ServiceDialog::Greyed::~Greyed()
{
    setEnabled(true);
}

void ServiceDialog::Greyed::setEnabled(bool enabled) const
{
    // An empty list greys the whole dialog. A non-empty list greys only its non-null entries.
    if (m_controls.empty())
        m_dialog.setEnabled(enabled);
    for (QWidget *c : m_controls) {
        if (c)
            c->setEnabled(enabled);
    }
}

ServiceDialog::CommandButtons ServiceDialog::placeCommandButtons(int actionCaption, const char *actionName,
                                                                TwipsRect actionPlace, int closeCaption,
                                                                const char *closeName, TwipsRect closePlace)
{
    CommandButtons buttons{new QPushButton(ResString(actionCaption), this), nullptr};
    PlaceControl(buttons.action, actionName, actionPlace);
    buttons.close = new QPushButton(ResString(closeCaption), this);
    PlaceControl(buttons.close, closeName, closePlace);
    // Enter presses the action button.
    setDefaultButton(buttons.action);
    return buttons;
}

bool ServiceDialog::readAtLoad(const std::function<bool()> &read)
{
    // The second read is tried only after the first fails, following a 500 ms pause on the host's
    // wait clock with the dialog greyed. The second try's result is returned.
    if (read())
        return true;
    {
        Greyed greyed(*this);
        m_main.sciPort().SciDelay(m_main.waitClock().realMs(kLoadPauseMs));
    }
    return read();
}

void ServiceDialog::closeEvent(QCloseEvent *event)
{
    // Any live Busy or Greyed makes a close request a no-op.
    if (m_busy > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace halvex
