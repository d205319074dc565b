#pragma once

#include "app/CommonDialog.h"

class QWidget;

namespace halvex {

// The common dialogs shown with Qt's standard dialogs; the file dialogs are always Qt's own, which
// name the types of the files they list from the names alone (never opening a listed file).
class WidgetCommonDialog final : public CommonDialog {
public:
    void information(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;
    Answer question(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                    Icon icon) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter,
                         const QString &startDir) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &filter,
                         const QString &proposedPath) override;
    QString saveFileNameAndFilter(QWidget *parent, const QString &title, const QString &filter,
                                  const QString &proposedPath, int &filterIndex) override;
    QColor color(QWidget *parent, const QColor &initial) override;
    bool printerSetup(QWidget *parent, QPrinter &printer) override;
    void openWithDesktop(const QString &path) override;

private:
    int m_lastFilterIndex = 1; // of the last save that chose a kind of file
};

// Whether the widget is a box that notice shows: it asks nothing and waits for nothing, so what
// waits for open dialogs (the open road) passes it by.
[[nodiscard]] bool IsNoticeBox(const QWidget *widget);

// Turns the program's filter form "Text files(*.txt)|*.txt|…" into Qt's ";;"-separated form.
[[nodiscard]] QString QtFileFilter(const QString &filter);

} // namespace halvex
