#include "ModalDriver.h"
#include "shell/WidgetCommonDialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The set-up only keeps the printer and its settings for the next print: it is not titled
// "Print", nor is its button.
TEST(PrinterSetup, TitleAndButtonSayItKeepsTheChoice)
{
    WidgetCommonDialog dialogs;
    QPrinter printer;
    QString title;
    QString button;
    WhenModal<QPrintDialog>([&](QPrintDialog &d) {
        title = d.windowTitle();
        if (auto *box = d.findChild<QDialogButtonBox *>())
            button = box->button(QDialogButtonBox::Ok)->text();
        d.reject();
    });
    EXPECT_FALSE(dialogs.printerSetup(nullptr, printer));
    EXPECT_EQ(title, "Printer Setup");
    EXPECT_EQ(button, "OK");
}

} // namespace
} // namespace halvex
