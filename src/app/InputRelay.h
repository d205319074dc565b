#pragma once

#include <QObject>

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

Q_SIGNALS:
    // Nothing is on its way any more.
    void settled();

protected:
    explicit InputRelay(QObject *parent);
    ~InputRelay() override;
};

} // namespace halvex
