#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace halvex {

// While a transaction waits for the instrument, the user interface runs with only the input
// that leads to Stop Test: the menu bar and its menus, the tool buttons of the Stop Test action,
// and a modal dialog opened meanwhile (the stop's question). Every other click, key or wheel
// turn is dropped: it would start something in the middle of the action that waits. Installed
// on the application for the object's lifetime.
class WaitInputFilter final : public QObject {
public:
    explicit WaitInputFilter(const QAction *stopTest);
    ~WaitInputFilter() override;
    WaitInputFilter(const WaitInputFilter &) = delete;
    WaitInputFilter &operator=(const WaitInputFilter &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool reachesStop(const QWidget *target) const;

    const QAction *m_stopTest;
    QPointer<QWidget> m_modalBefore; // the modal dialog the waiting action runs in, if any
};

} // namespace halvex
