#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QEvent;
class QWidget;
class QWindow;

namespace halvex {

// Holds the user's input while an instrument transaction runs and hands it on, in the order it
// came, once the transaction has returned: late, never lost, and with the effect it would have had
// at once (a press moves the focus only when it is handed on, a key goes to the focus of that
// time). Only the input that leads to Stop Test (the menu bar and its menus, the Stop Test tool
// buttons) and input to a modal dialog opened during the transaction act at once. Commands chosen
// meanwhile wait in the same line (defer). Installed on the application for the object's lifetime.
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
    // Between the steps of a measurement: hands on what is held now, each item followed by what
    // it sets off; what comes meanwhile waits for the next step.
    void handOnWaiting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> target;
        bool key; // to the focus widget of the time it is handed on
        std::unique_ptr<QEvent> event;
        std::function<void()> command;
    };

    [[nodiscard]] bool actsAtOnce(const QWidget *target) const;
    [[nodiscard]] bool partOfReplay(const QEvent *event) const;
    bool holdOnWindow(QWindow *window, const QEvent *event);
    void hold(QObject *target, const QEvent *event);
    void replayOne();

    std::function<bool()> m_holding;
    const QAction *m_stopTest;
    QPointer<QWidget> m_modalBefore; // the modal dialog the transaction runs in, if any
    std::deque<Held> m_held;
    bool m_replayPosted = false;
    bool m_handingOn = false; // a held item is being handed on
    bool m_buttonsHeld = false; // a press waits in the line: its moves and release follow it
    // The event being handed on, and the event-loop level it is handed on at: the copies that
    // carry it on to parent widgets belong to it.
    const QEvent *m_replaying = nullptr;
    int m_replayLoopLevel = -1;
};

} // namespace halvex
