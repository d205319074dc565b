#pragma once

#include "documents/common/DialogParts.h"
#include "documents/common/ShellDialog.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace halvex {

class DialogKeyboard;
class DocumentHost;
class InstrumentCommands;

// The frame every instrument service dialog shares: the shell's dialog frame over the main
// window with a caption from the string table and the instrument at hand. While an action runs
// the dialog cannot be closed.
class ServiceDialog : public ShellDialog {
    Q_OBJECT
public:
    ServiceDialog(const ServiceDialog &) = delete;
    ServiceDialog &operator=(const ServiceDialog &) = delete;

    // Shows the dialog modally and runs its load through the host's gate once it is on screen:
    // until the port is free the dialog stands greyed, the keys typed to it waiting for the load's
    // end. A load refused or dropped there closes the dialog. Returns when it closes.
    void showModal();
    // Shows the dialog modally as showModal() does, but once it is on screen `start` runs `work`
    // through the host's gate in place of the load, and the dialog stands greyed, holding the
    // keys typed to it, until that work calls loadNow(). Work that ends, or is refused or dropped,
    // without calling it closes the dialog. Returns when the dialog closes.
    void showModalFor(std::function<void(std::function<void()>)> start, std::function<void()> work);
    // The load of a dialog that stands greyed for its load, then the keys typed meanwhile.
    void loadNow();
    // The load sequence: the controls take the program's state and the instrument's answers.
    virtual void Form_Load() = 0;
    // The load sequence, then the controls widened to the texts it filled in.
    void load();

protected:
    ServiceDialog(DocumentHost &main, int captionString, int widthTwips, int heightTwips);

    [[nodiscard]] DocumentHost &frmMain() const { return m_main; }
    [[nodiscard]] InstrumentCommands &commands() const;
    // An information box with a text of the string table, titled with the dialog's caption.
    void information(int textNumber);
    // Says so when no instrument is connected; true then.
    bool tellWhenNotConnected();
    // A click on `button` starts `work` on the instrument through the host's gate: at once when
    // the port is free, else once the running transaction has ended.
    void onInstrumentClick(QAbstractButton *button, std::function<void()> work);
    // Runs `work` through the host's gate as the dialog's buttons start theirs: behind the work
    // that waits there. A dialog that running work opened and waits on goes ahead of it.
    void throughGate(std::function<void()> work);
    // Whether running work opened this dialog and waits on it.
    [[nodiscard]] virtual bool withinRunningWork() const { return false; }
    // The dialog's two command buttons at their places: the action, which Enter presses, and the
    // one that closes the dialog. The dialog connects them.
    struct CommandButtons {
        QPushButton *action = nullptr;
        QPushButton *close = nullptr;
    };
    CommandButtons placeCommandButtons(int actionCaption, const char *actionName, TwipsRect actionPlace,
                                       int closeCaption, const char *closeName, TwipsRect closePlace);
    // A reading at load: when it fails, the dialog is disabled for a short pause while the user
    // interface runs, and the reading is tried once more. True when a reading succeeded.
    [[nodiscard]] bool readAtLoad(const std::function<bool()> &read);

    // Marks an action under way: the dialog refuses to close until it ends, a key typed meanwhile
    // that presses a button is refused and said, and the other keys typed meanwhile reach it once
    // it has ended, at the focus it had (DialogKeyboard).
    class Busy {
    public:
        explicit Busy(ServiceDialog &dialog);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        ServiceDialog &m_dialog;
    };
    // An action under way with the dialog greyed, or only the controls given (a null one is
    // passed over): the one greying of every instrument dialog while it waits for the
    // instrument. The controls are enabled again before the action's end gives the focus back.
    class Greyed {
    public:
        explicit Greyed(ServiceDialog &dialog, std::initializer_list<QWidget *> controls = {});
        ~Greyed();
        Greyed(const Greyed &) = delete;
        Greyed &operator=(const Greyed &) = delete;

    private:
        void setEnabled(bool enabled) const;

        Busy m_busy;
        QWidget &m_dialog;
        std::vector<QWidget *> m_controls; // empty: the dialog
    };

    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int kLoadPauseMs = 500; // on the host's wait clock

    DocumentHost &m_main;
    int m_busy = 0;
    std::optional<Greyed> m_beforeLoad; // shown, its load waiting for the port
    DialogKeyboard *m_keyboard; // a child
};

} // namespace halvex
