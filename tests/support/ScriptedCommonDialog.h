#pragma once

#include "app/CommonDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// A common-dialog service for tests: answers are queued in advance, and every dialog that
// was shown is recorded. A dialog shown without a queued answer gets the "cancel" answer
// (No / Cancel, an empty path, an invalid colour, false) and is recorded all the same. Files
// handed to the desktop are only recorded: no application of the desktop starts.
class ScriptedCommonDialog final : public halvex::CommonDialog {
public:
    struct Shown {
        QString kind; // "information", "notice", "question", "open", "save", "color", "printer"
        QString title;
        QString text; // message text, or the filter of a file dialog
        QString path; // start folder or proposed path of a file dialog
    };

    std::deque<Answer> answers;
    std::deque<QString> paths;  // answers of open and save dialogs
    std::deque<QColor> colors;
    std::deque<bool> printerAnswers;
    QList<Shown> shown;
    QStringList openedWithDesktop;
    std::function<void()> onQuestion;    // called as each question shows
    std::function<void()> onInformation; // called as each message shows

    void information(QWidget *, const QString &title, const QString &text, Icon) override
    {
        shown.append({QStringLiteral("information"), title, text, {}});
        if (onInformation)
            onInformation();
    }
    // A box that does not wait for its OK: recorded, nothing called.
    void notice(QWidget *, const QString &title, const QString &text) override
    {
        shown.append({QStringLiteral("notice"), title, text, {}});
    }
    Answer question(QWidget *, const QString &title, const QString &text, Buttons buttons, Icon) override
    {
        shown.append({QStringLiteral("question"), title, text, {}});
        if (onQuestion)
            onQuestion();
        return take(answers, buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No);
    }
    QString openFileName(QWidget *, const QString &title, const QString &filter, const QString &startDir) override
    {
        shown.append({QStringLiteral("open"), title, filter, startDir});
        return take(paths, QString());
    }
    QString saveFileName(QWidget *, const QString &title, const QString &filter, const QString &proposed) override
    {
        shown.append({QStringLiteral("save"), title, filter, proposed});
        return take(paths, QString());
    }
    // The filter a save that chooses a kind of file reports (from 1).
    int filterIndex = 1;
    QString saveFileNameAndFilter(QWidget *, const QString &title, const QString &filter, const QString &proposed,
                                  int &index) override
    {
        shown.append({QStringLiteral("save"), title, filter, proposed});
        index = filterIndex;
        return take(paths, QString());
    }
    QColor color(QWidget *, const QColor &) override
    {
        shown.append({QStringLiteral("color"), {}, {}, {}});
        return take(colors, QColor());
    }
    bool printerSetup(QWidget *, QPrinter &) override
    {
        shown.append({QStringLiteral("printer"), {}, {}, {}});
        return take(printerAnswers, false);
    }
    void openWithDesktop(const QString &path) override { openedWithDesktop << path; }

    // Texts of all information boxes shown so far, those that wait for their OK and those that
    // do not.
    QStringList messages() const
    {
        QStringList out;
        for (const Shown &s : shown)
            if (s.kind == QLatin1String("information") || s.kind == QLatin1String("notice"))
                out << s.text;
        return out;
    }

private:
    template <typename T>
    static T take(std::deque<T> &queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
