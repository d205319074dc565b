#include "shell/ShellDialog.h"

#include "app/FormFont.h"

#include <QKeyEvent>
#include <QPushButton>

namespace halvex {

// Fixed-size dialog with a title bar and a close button, which uses the form font.
ShellDialog::ShellDialog(QWidget *parent, const UiFont &font)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    ApplyFormFont(this, font);
}

void ShellDialog::setDefaultButton(QPushButton *button, QPushButton *other)
{
    button->setDefault(true);
    button->setAutoDefault(true);
    // An auto-default button becomes the default while it has the focus, so this keeps Enter on
    // `button`.
    other->setAutoDefault(false);
}

void ShellDialog::fixSizeAndCentre()
{
    if (layout())
        adjustSize();
    // The size is fixed after adjustSize, so the layout must be complete before this call.
    setFixedSize(size());
    if (const QWidget *owner = parentWidget()) {
        const QWidget *window = owner->window();
        // Centres on the frame of the owner's top-level window, not on the owner widget itself.
        move(window->frameGeometry().center() - rect().center());
    }
}

void ShellDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Esc
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace halvex
