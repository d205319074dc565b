#include "shell/WidgetCommonDialog.h"

#include "app/InputRelay.h"
#include "resources/StringTable.h"
#include "shell/NameOnlyIconProvider.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace halvex {
namespace {

QMessageBox::Icon messageIcon(CommonDialog::Icon icon)
{
    switch (icon) {
    case CommonDialog::Icon::None: return QMessageBox::NoIcon;
    case CommonDialog::Icon::Information: return QMessageBox::Information;
    case CommonDialog::Icon::Question: return QMessageBox::Question;
    case CommonDialog::Icon::Exclamation: return QMessageBox::Warning;
    case CommonDialog::Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Marks the boxes that notice shows.
constexpr char kNoticeProperty[] = "halvexNotice";

// A run without blanks longer than this (a path, a file name) may break between any two of its
// characters.
constexpr int kLongRun = 30;

// The text with an invisible break chance between the characters of each long run, so that a
// message box wraps a long file name inside a width that fits the screen rather than growing
// past it and cutting the name. A character and the marks or surrogate that complete it stay
// together.
QString Breakable(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QStringView run = QStringView(text).mid(runStart, i - runStart);
        for (qsizetype k = 0; k < run.size(); ++k) {
            out += run.at(k);
            const bool last = k + 1 == run.size();
            if (run.size() > kLongRun && !last && !run.at(k + 1).isLowSurrogate() && !run.at(k + 1).isMark())
                out += QChar(0x200B);
        }
        if (i < text.size())
            out += text.at(i);
        runStart = i + 1;
    }
    return out;
}

// A question's button letter (Y, N or C, typed alone or with Alt) answers it at once. The toolkit
// holds the button pressed for a moment first, and a key typed meanwhile still reaches this
// question: the answer to the question that follows this one, typed together with this answer
// (Ctrl+Q, Y, Y), would be spent on it.
class AnswerAtOnce final : public QObject {
public:
    explicit AnswerAtOnce(QMessageBox &box) : QObject(&box), m_box(box)
    {
        box.installEventFilter(this);
        const QList<QAbstractButton *> buttons = box.buttons();
        for (QAbstractButton *button : buttons)
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) { // Alt and the letter
            auto *button = qobject_cast<QAbstractButton *>(watched);
            if (!button || static_cast<QShortcutEvent *>(event)->isAmbiguous() || !button->isEnabled())
                return false;
            button->click();
            return true;
        }
        if (event->type() != QEvent::KeyPress || watched != &m_box)
            return false;
        // The letter alone, which reaches the box from the button with the focus.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const QList<QAbstractButton *> buttons = m_box.buttons();
        for (QAbstractButton *button : buttons) {
            const QKeySequence shortcut = button->shortcut();
            if (!shortcut.isEmpty() && shortcut[0].key() == key->key() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    QMessageBox &m_box;
};

// Qt's own file dialog (a desktop's dialog may read the files it lists) on a name-only icon
// provider; the path chosen, empty when cancelled. `selectedFilter` (when given) starts the
// dialog on that filter and receives the one chosen.
QString RunFileDialog(QWidget *parent, const QString &title, const QString &start, const QString &filters,
                      QFileDialog::AcceptMode mode, QString *selectedFilter = nullptr)
{
    NameOnlyIconProvider types; // outlives the dialog that lists with it
    QFileDialog dialog(parent, title, start, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    // The program asks its own overwrite question, so the dialog does not.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

} // namespace

bool IsNoticeBox(const QWidget *widget)
{
    return qobject_cast<const QMessageBox *>(widget) && widget->property(kNoticeProperty).toBool();
}

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts.at(i);
        const int paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0)
            description = description.left(paren);
        out << description.trimmed() + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QLatin1String(";;"));
}

void WidgetCommonDialog::information(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(messageIcon(icon), title, Breakable(text), QMessageBox::Ok, parent);
    box.exec();
}

void WidgetCommonDialog::notice(QWidget *parent, const QString &title, const QString &text)
{
    const QString shown = Breakable(text);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (IsNoticeBox(box) && box->isVisible() && box->text() == shown) {
            box->raise();
            box->activateWindow();
            return;
        }
    }
    auto *box = new QMessageBox(QMessageBox::Information, title, shown, QMessageBox::Ok, parent);
    box->setProperty(kNoticeProperty, true);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

CommonDialog::Answer WidgetCommonDialog::question(QWidget *parent, const QString &title, const QString &text,
                                                  Buttons buttons, Icon icon)
{
    QMessageBox::StandardButtons standard = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel)
        standard |= QMessageBox::Cancel;
    QMessageBox box(messageIcon(icon), title, Breakable(text), standard, parent);
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("&Cancel")); // the toolkit's own text has no letter
    new AnswerAtOnce(box);
    // The answer ends the question for the keys typed with it, wherever they were typed (see
    // InputRelay::QuestionsInARow).
    const InputRelay::QuestionsInARow asking;
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

QString WidgetCommonDialog::openFileName(QWidget *parent, const QString &title, const QString &filter,
                                         const QString &startDir)
{
    return RunFileDialog(parent, title, startDir, QtFileFilter(filter), QFileDialog::AcceptOpen);
}

QString WidgetCommonDialog::saveFileName(QWidget *parent, const QString &title, const QString &filter,
                                         const QString &proposedPath)
{
    return RunFileDialog(parent, title, proposedPath, QtFileFilter(filter), QFileDialog::AcceptSave);
}

QString WidgetCommonDialog::saveFileNameAndFilter(QWidget *parent, const QString &title, const QString &filter,
                                                  const QString &proposedPath, int &filterIndex)
{
    const QString filters = QtFileFilter(filter);
    const QStringList choices = filters.split(QLatin1String(";;"));
    QString selected = choices.value(m_lastFilterIndex - 1);
    const QString path = RunFileDialog(parent, title, proposedPath, filters, QFileDialog::AcceptSave, &selected);
    filterIndex = std::max(1, int(choices.indexOf(selected)) + 1);
    m_lastFilterIndex = filterIndex;
    return path;
}

QColor WidgetCommonDialog::color(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent);
}

bool WidgetCommonDialog::printerSetup(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    // Printing to a PDF file is a choice of its own, also where no printer exists.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The dialog only keeps the choice for the next print: its title and button say so.
    dialog.setWindowTitle(TitleText(ResString(115)));
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(ResString(712));
    return dialog.exec() == QDialog::Accepted;
}

// HALVEX_DESKTOP_OPENER names a program that is given the file instead of the desktop: the tests'
// programs record with it, so that no application of the desktop starts beside them.
void WidgetCommonDialog::openWithDesktop(const QString &path)
{
    const QString opener = qEnvironmentVariable("HALVEX_DESKTOP_OPENER");
    if (opener.isEmpty())
        (void)QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        (void)QProcess::startDetached(opener, {path});
}

} // namespace halvex
