#pragma once

#include "documents/common/KeptFocus.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace halvex {

// A dialog's keyboard through the instrument work it waits for. While the work runs the keys
// typed to the dialog wait (a greyed dialog would lose them, and what the work shows would
// replace them). Once it has ended the widget that had the focus has it again (greying takes it
// away), a box whose text the work set is selected whole, as Tab leaves it, and the keys reach
// the focus in the order typed. They are carried out by the dialog or not at all: a window that
// opens over the dialog (the work's message) or the dialog's close drops them.
// A key typed while an action of the dialog runs does what a click could do then: one that
// presses a button (Return, Enter, Space on a button, a button's Alt letter) or closes the
// dialog (Escape) is refused at once, said by `refuse`, and never carried out later; what is
// typed into the dialog's boxes waits as above. Keys typed while the dialog opens, before its
// load has ended, reach it afterwards whatever they press.
class DialogKeyboard final : public QObject {
public:
    // `throughGate` runs work through the instrument gate as the dialog's buttons do; `refuse`
    // says that a press was refused because an action runs.
    DialogKeyboard(QWidget &dialog, std::function<void(std::function<void()>)> throughGate,
                   std::function<void()> refuse);
    DialogKeyboard(const DialogKeyboard &) = delete;
    DialogKeyboard &operator=(const DialogKeyboard &) = delete;

    // The dialog opens: work that begins with its showing and ends after its load.
    void openingBegins();
    void openingEnds();
    // Work begins and ends; work within work counts once.
    void workBegins();
    void workEnds();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held {
        std::unique_ptr<QEvent> event;
        bool duringAction; // typed while an action of the dialog ran
    };

    // Whether a key typed now is refused: it presses a button while an action runs.
    [[nodiscard]] bool refusedNow(const QEvent &event);
    // Whether `key` reaching `focus` (null where it is not known) presses one of the dialog's
    // buttons or closes the dialog.
    [[nodiscard]] bool presses(const QKeyEvent &key, const QWidget *focus) const;
    // Whether a key held before may move the focus before the next one arrives.
    [[nodiscard]] bool focusMayMove() const;
    // Drops the release that belongs to a press refused.
    [[nodiscard]] bool releaseOfRefused(const QEvent &event);
    void restoreFocus();
    void handOnSoon();
    void handOn();
    void watch(bool on);

    QWidget &m_dialog;
    std::function<void(std::function<void()>)> m_throughGate;
    std::function<void()> m_refuse;
    int m_work = 0;
    bool m_opening = false;
    std::optional<KeptFocus> m_focus; // from when the work began
    QPointer<QWidget> m_aim; // the focus the keys typed during the work will reach
    std::deque<Held> m_keys; // key presses and releases, input method text
    std::vector<int> m_refusedKeys; // pressed and refused: their releases are dropped
    bool m_watching = false;
    const QEvent *m_handingOn = nullptr; // the key being handed on passes
};

} // namespace halvex
