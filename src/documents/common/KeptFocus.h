#pragma once

#include <QPointer>
#include <QWidget>

namespace halvex {

// The focus through a greying. Disabling a window takes the focus from its widgets (and from
// the dialogs standing over it), and enabling it again gives it to none: keys then go nowhere
// and Tab starts from the window's first stop. Made before the greying, this gives the focus
// back after it to the widget that had it; where none had it (the window came up meanwhile),
// to the first stop of the window's tab order. A window that became active during the greying
// (a dialog the window system activated late) has none either: it too gets its first stop. The
// window system is told too: the window that was active is active again there, so that keys
// reach it without a click.
class KeptFocus {
public:
    // The focus of `window` (its focus widget, also while it is not the active window), or
    // with none, the application's and its active window.
    explicit KeptFocus(QWidget *window = nullptr);

    void restore() const;

private:
    void activateAgain() const;

    QPointer<const QWidget> m_window;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_active; // the window to be active afterwards
};

} // namespace halvex
