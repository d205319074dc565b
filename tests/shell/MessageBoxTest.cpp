#include "ModalDriver.h"
#include "resources/StringTable.h"
#include "shell/WidgetCommonDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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

} // namespace
} // namespace halvex
