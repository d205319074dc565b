#include "ModalDriver.h"
#include "resources/StringTable.h"
#include "shell/QuitAskedInDialogs.h"
#include "shell/WidgetCommonDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The overwrite question for a 250-byte file name fits the screen: the name wraps onto lines of
// the box, every character of it shown, none cut.
TEST(MessageBox, ALongFileNameWrapsInsideTheScreen)
{
    WidgetCommonDialog dialogs;
    const QString text = QStringLiteral("/home/user/") + QString(246, QLatin1Char('w')) + QStringLiteral(".wls")
        + ResString(1212);
    QRect box;
    QString shown;
    bool whole = false;
    WhenModal<QMessageBox>([&](QMessageBox &question) {
        box = question.frameGeometry();
        if (const auto *label = question.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            whole = label->wordWrap() && label->heightForWidth(label->width()) <= label->height()
                && label->width() >= label->minimumSizeHint().width();
        }
        question.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.question(nullptr, QStringLiteral("Smoothing1"), text, CommonDialog::Buttons::YesNo,
                               CommonDialog::Icon::Information),
              CommonDialog::Answer::No);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(box))
        << box.width() << " x " << box.height();
    EXPECT_TRUE(whole);
    EXPECT_EQ(shown.remove(QChar(0x200B)), text);
}

// Each button of a question answers it by its letter, alone or with Alt, and shows that letter
// underlined: Cancel too, where it stands.
TEST(MessageBox, EachButtonsLetterAnswersTheQuestion)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CommonDialog::Answer expected;
    };
    const Case cases[] = {
        {"Y", Qt::Key_Y, Qt::NoModifier, CommonDialog::Answer::Yes},
        {"N", Qt::Key_N, Qt::NoModifier, CommonDialog::Answer::No},
        {"C", Qt::Key_C, Qt::NoModifier, CommonDialog::Answer::Cancel},
        {"Shift+C", Qt::Key_C, Qt::ShiftModifier, CommonDialog::Answer::Cancel},
        {"Alt+C", Qt::Key_C, Qt::AltModifier, CommonDialog::Answer::Cancel},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, CommonDialog::Answer::No},
    };
    WidgetCommonDialog dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        WhenModal<QMessageBox>([&](QMessageBox &box) {
            for (const QAbstractButton *button : box.buttons())
                captions << button->text();
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, c.key, c.modifiers);
            if (box.isVisible())
                box.button(QMessageBox::Yes)->click(); // the letter did nothing: Yes, unlike every case's answer but Y's
        });
        const CommonDialog::Answer answer = dialogs.question(nullptr, QStringLiteral("notes.bas"), ResString(1210),
                                                             CommonDialog::Buttons::YesNoCancel, CommonDialog::Icon::Information);
        EXPECT_EQ(int(answer), int(c.expected));
        captions.sort();
        EXPECT_EQ(captions.join(QLatin1Char(' ')).toStdString(), "&Cancel &No &Yes");
    }
}

// A window that counts the closes asked of it and stays.
class ClosingCounter final : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->ignore();
    }
};

// The quit keys pressed in a message box ask the window behind it to close; other keys, and the
// quit keys once the watch has ended, do not.
TEST(MessageBox, TheQuitKeysInAMessageAskTheWindowToClose)
{
    ClosingCounter window;
    QAction quit;
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    WidgetCommonDialog dialogs;
    const auto pressInMessage = [&] {
        WhenModal<QMessageBox>([](QMessageBox &box) {
            QTest::keyClick(&box, Qt::Key_W, Qt::ControlModifier);
            QTest::keyClick(&box, Qt::Key_Q, Qt::ControlModifier);
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.information(nullptr, QStringLiteral("halvex"), ResString(1214), CommonDialog::Icon::Information);
    };
    {
        const QuitAskedInDialogs keys(window, &quit);
        pressInMessage();
        EXPECT_EQ(window.closes, 1);
    }
    pressInMessage();
    EXPECT_EQ(window.closes, 1);
}

} // namespace
} // namespace halvex
