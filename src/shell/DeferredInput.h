#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QEvent;
class QWidget;

namespace halvex {

// Holds the user's input while an instrument transaction runs and hands it on, in the order it
// came, once the transaction has returned: late, never lost. Only the input that leads to Stop
// Test (the menu bar and its menus, the Stop Test tool buttons) and input to a modal dialog opened
// during the transaction act at once. Commands chosen meanwhile wait in the same line (defer).
// Installed on the application for the object's lifetime.
class DeferredInput final : public QObject {
public:
    // `holding`: whether a transaction runs now.
    DeferredInput(std::function<bool()> holding, const QAction *stopTest);
    ~DeferredInput() override;
    DeferredInput(const DeferredInput &) = delete;
    DeferredInput &operator=(const DeferredInput &) = delete;

    // A transaction begins: the modal dialog open now (the one it runs in) is held like the rest.
    void transactionBegins();
    // A transaction has ended: what waits is handed on as soon as no transaction runs.
    void replayLater();
    // Whether something given now must wait behind what is held: a transaction runs, or input
    // held earlier has not been handed on yet.
    [[nodiscard]] bool mustWait() const;
    // Whether input or commands wait to be handed on.
    [[nodiscard]] bool pending() const { return !m_held.empty(); }
    // Runs `command` after everything held before it, once no transaction runs.
    void defer(std::function<void()> command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> target;
        bool key; // to the focus widget of the time when its window no longer has the focus
        std::unique_ptr<QEvent> event;
        std::function<void()> command;
    };

    [[nodiscard]] bool actsAtOnce(const QWidget *target) const;
    [[nodiscard]] bool partOfReplay(const QEvent *event) const;
    void hold(QObject *target, const QEvent *event);
    void replayOne();

    std::function<bool()> m_holding;
    const QAction *m_stopTest;
    QPointer<QWidget> m_modalBefore; // the modal dialog the transaction runs in, if any
    std::deque<Held> m_held;
    bool m_replayPosted = false;
    bool m_handingOn = false; // a held item is being handed on
    // The event being handed on, and the event-loop level it is handed on at: the copies that
    // carry it on to parent widgets belong to it.
    const QEvent *m_replaying = nullptr;
    int m_replayLoopLevel = -1;
};

} // namespace halvex
