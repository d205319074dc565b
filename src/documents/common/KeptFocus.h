#pragma once

#include <QPointer>
#include <QWidget>

namespace halvex {

// The focus through a greying. Disabling a window takes the focus from its widgets (and from
// the dialogs standing over it), and enabling it again gives it to none: keys then go nowhere
// and Tab starts from the window's first stop. Made before the greying, this gives the focus
// back after it to the widget that had it; where none had it (the window came up meanwhile),
// to the first stop of the window's tab order.
class KeptFocus {
public:
    // The focus of `window` (its focus widget, also while it is not the active window), or
    // with none, the application's.
    explicit KeptFocus(const QWidget *window = nullptr);

    void restore() const;

private:
    QPointer<const QWidget> m_window;
    QPointer<QWidget> m_widget;
};

} // namespace halvex
