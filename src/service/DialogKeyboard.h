#pragma once

#include "documents/common/KeptFocus.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QWidget;

namespace halvex {

// A dialog's keyboard through the instrument work it waits for. While the work runs the keys
// typed to the dialog wait (a greyed dialog would lose them, and what the work shows would
// replace them). Once it has ended the widget that had the focus has it again (greying takes it
// away), a box whose text the work set is selected whole, as Tab leaves it, and the keys reach
// the focus in the order typed. A message box that stands over the dialog takes them instead,
// and they are dropped when the dialog has closed meanwhile.
class DialogKeyboard final : public QObject {
public:
    // `throughGate` runs work through the instrument gate as the dialog's buttons do.
    DialogKeyboard(QWidget &dialog, std::function<void(std::function<void()>)> throughGate);
    DialogKeyboard(const DialogKeyboard &) = delete;
    DialogKeyboard &operator=(const DialogKeyboard &) = delete;

    // Work begins and ends; work within work counts once.
    void workBegins();
    void workEnds();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreFocus();
    void handOnSoon();
    void handOn();
    void toBox(QWidget &box);
    void watch(bool on);

    QWidget &m_dialog;
    std::function<void(std::function<void()>)> m_throughGate;
    int m_work = 0;
    std::optional<KeptFocus> m_focus; // from when the work began
    std::deque<std::unique_ptr<QEvent>> m_keys; // key presses and releases, input method text
    bool m_watching = false;
    const QEvent *m_handingOn = nullptr; // the key being handed on passes
};

} // namespace halvex
