#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace halvex {

// Walks through every text box of a dialog as the Tab key would, changing nothing: each box
// finishes its editing and loses the focus.
inline void LeaveEveryBox(QWidget &dialog)
{
    for (QLineEdit *box : dialog.findChildren<QLineEdit *>()) {
        Q_EMIT box->editingFinished();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
}

} // namespace halvex
