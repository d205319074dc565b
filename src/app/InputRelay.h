#pragma once

#include <QObject>
#include <QPointer>

namespace halvex {

// Input that the program hands on in steps: where the window system reads several keys at once,
// the keyboard's filter lets them go on to their windows one at a time, each through the window
// system again, so that each is decided once the one before it has acted. Each step needs a turn
// of the event loop. A long work that takes breaks for input (EventBreaks) lets the relay finish
// within its break, so that what was typed arrives at the pace it was typed, not one step a break.
class InputRelay : public QObject {
    Q_OBJECT

public:
    // The program's relay, where one is installed (on the X platform).
    [[nodiscard]] static InputRelay *current();

    // Whether input is still on its way through the relay.
    [[nodiscard]] virtual bool relaying() const = 0;

    // A scope from a command that asks a question to the last of its questions: every question
    // asked opens one, and a command that asks several (the quit, a close that waits its turn, a
    // save's file and overwrite question) spans them all. Every key typed meanwhile, whatever batch
    // it comes in, goes to the question standing when its turn comes, and waits while none stands,
    // rather than going to the window beneath; when the scope ends on an answer, the keys left and
    // those typed with the answer reach only a dialog the answer opens, never a document.
    class QuestionsInARow {
    public:
        QuestionsInARow();
        ~QuestionsInARow();
        QuestionsInARow(const QuestionsInARow &) = delete;
        QuestionsInARow &operator=(const QuestionsInARow &) = delete;

    private:
        QPointer<InputRelay> m_relay;
    };

Q_SIGNALS:
    // Nothing is on its way any more.
    void settled();

protected:
    explicit InputRelay(QObject *parent);
    ~InputRelay() override;

    [[nodiscard]] bool askingQuestionsInARow() const { return m_questionScopes > 0; }
    // The last scope of questions has ended.
    virtual void questionsInARowEnded() {}

private:
    int m_questionScopes = 0;
};

} // namespace halvex
