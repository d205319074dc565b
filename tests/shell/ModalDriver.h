#include "WaitLimits.h"

#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Acts on a modal dialog of type T as soon as its exec() is running. Should the dialog not
// appear, or stay open after the action, every open dialog is rejected after a generous
// limit, so that no test can block.
template <typename T>
void WhenModal(std::function<void(T &)> act, QDeadlineTimer deadline = QDeadlineTimer(halvex::WaitMs()))
{
    QTimer::singleShot(20, qApp, [act, deadline] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<T *>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                QTimer::singleShot(halvex::WaitMs(), dialog, [dialog] {
                    if (dialog->isVisible()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        dialog->reject();
                    }
                });
                return;
            }
        }
        if (!deadline.hasExpired()) {
            WhenModal<T>(act, deadline);
            return;
        }
        ADD_FAILURE() << "no modal dialog appeared";
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                dialog->reject();
    });
}
