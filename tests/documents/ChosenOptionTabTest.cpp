// Tab into a group of auto-exclusive options on a dialog of the shared frame: the first option
// while none is chosen, then the option the program chose after the dialog showed, also after
// a press on another option that was let go outside it and so chose nothing.
#include "WaitLimits.h"

#include "app/UiFont.h"
#include "documents/common/ShellDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace halvex;

namespace {

QString FocusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("nowhere");
}

} // namespace

TEST(ChosenOptionTab, TabLandsOnTheChoiceTheProgramMadeAndNotOnAPressThatChoseNothing)
{
    ShellDialog dialog(nullptr, UiFont{QStringLiteral("Verdana"), 9, 1});
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new QLineEdit(&dialog);
    box->setObjectName(QStringLiteral("box"));
    layout->addWidget(box);
    auto *frame = new QGroupBox(&dialog);
    auto *options = new QVBoxLayout(frame);
    for (const char *name : {"first", "second", "third"}) {
        auto *option = new QRadioButton(QLatin1String(name), frame);
        option->setObjectName(QLatin1String(name));
        options->addWidget(option);
    }
    layout->addWidget(frame);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setObjectName(QStringLiteral("button"));
    layout->addWidget(button);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    QWindow *window = dialog.windowHandle();
    QStringList seen; // the focus after Tab from the box, after Tab on, after Shift+Tab
    const auto tabFromTheBox = [&] {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(window, Qt::Key_Tab);
        seen << FocusName();
        QTest::keyClick(window, Qt::Key_Tab);
        seen << FocusName();
        QTest::keyClick(window, Qt::Key_Backtab);
        seen << FocusName();
    };
    tabFromTheBox();
    auto *third = frame->findChild<QRadioButton *>(QStringLiteral("third"));
    third->setChecked(true);
    tabFromTheBox();
    auto *first = frame->findChild<QRadioButton *>(QStringLiteral("first"));
    QTest::mousePress(first, Qt::LeftButton);
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(first->width() + 20, first->height() + 20));
    seen << FocusName();
    QTest::keyClick(window, Qt::Key_Tab);
    seen << FocusName();
    QTest::keyClick(window, Qt::Key_Backtab);
    seen << FocusName();
    EXPECT_EQ(seen.join(' ').toStdString(), "first button first third button third first button third");
    EXPECT_TRUE(third->isChecked());
}
