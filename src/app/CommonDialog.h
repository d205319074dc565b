#pragma once

#include <QColor>
#include <QString>

class QWidget;
class QPrinter;

namespace halvex {

// The one place through which every window shows message boxes, questions and the file,
// colour and printer dialogs, and hands files to the desktop's applications. Tests replace it
// with a scripted implementation, so that no test ever blocks on a modal dialog or starts an
// application of the desktop.
class CommonDialog {
public:
    enum class Answer { Yes, No, Cancel };
    enum class Buttons { YesNo, YesNoCancel, YesNoDefaultNo };
    enum class Icon { None, Information, Question, Exclamation, Critical };

    virtual ~CommonDialog() = default;

    // An information box with one OK button.
    virtual void information(QWidget *parent, const QString &title, const QString &text,
                             Icon icon = Icon::Information) = 0;
    // An information box that does not wait for its OK: what runs goes on beneath it (a refusal
    // said while a series reads). The same text still shown comes to the front, not twice.
    virtual void notice(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual Answer question(QWidget *parent, const QString &title, const QString &text,
                            Buttons buttons = Buttons::YesNo, Icon icon = Icon::Question) = 0;

    // Filters use the program's form "Description(*.ext)|*.ext[|...]". An empty result means
    // the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &startDir) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &proposedPath) = 0;
    // A save dialog whose filters also choose the kind of file: filterIndex receives the filter
    // chosen (from 1). The dialog starts on the filter chosen in its last such use.
    virtual QString saveFileNameAndFilter(QWidget *parent, const QString &title, const QString &filter,
                                          const QString &proposedPath, int &filterIndex) = 0;
    // An invalid colour means the user cancelled.
    virtual QColor color(QWidget *parent, const QColor &initial) = 0;
    // Shows the printer set-up dialog for the printer; false when the user cancelled.
    virtual bool printerSetup(QWidget *parent, QPrinter &printer) = 0;
    // Opens the file with the desktop's default application for its type (a finished export, the
    // help file) and returns at once; nothing happens where the desktop has none.
    virtual void openWithDesktop(const QString &path) = 0;
};

} // namespace halvex
