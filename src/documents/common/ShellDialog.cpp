#include "documents/common/ShellDialog.h"

#include "app/FormFit.h"
#include "app/FormFont.h"
#include "app/ScreenFit.h"
#include "documents/common/ChosenOptionTab.h"
#include "documents/common/DialogParts.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace halvex {

ShellDialog::ShellDialog(QWidget *parent, const UiFont &font)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_optionTab(new ChosenOptionTab(this))
{
    ApplyFormFont(this, font);
}

void ShellDialog::setDefaultButton(QPushButton *button)
{
    button->setDefault(true);
}

std::pair<QPushButton *, QPushButton *> ShellDialog::addOkCancel(const std::function<void()> &ok)
{
    auto *okCmd = Named(new QPushButton(ResString(712), this), "OKCmd");
    auto *cancelCmd = Named(new QPushButton(ResString(713), this), "CancelCmd");
    setDefaultButton(okCmd);
    m_okCancel = {okCmd, cancelCmd};
    connect(okCmd, &QPushButton::clicked, this, ok);
    connect(cancelCmd, &QPushButton::clicked, this, &ShellDialog::reject);
    return {okCmd, cancelCmd};
}

QHBoxLayout *ShellDialog::okCancelRow(const std::function<void()> &ok)
{
    const auto [okCmd, cancelCmd] = addOkCancel(ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okCmd);
    buttons->addWidget(cancelCmd);
    return buttons;
}

void ShellDialog::placeOkCancel(const QRect &okPlace, const QRect &cancelPlace, const std::function<void()> &ok)
{
    const auto [okCmd, cancelCmd] = addOkCancel(ok);
    okCmd->setGeometry(okPlace);
    cancelCmd->setGeometry(cancelPlace);
}

void ShellDialog::fixSizeAndCentre()
{
    if (layout())
        adjustSize();
    setFixedSize(size());
    centreOverParent();
}

// The frame's size is known only once the window exists, so the centring is done again when
// the dialog shows.
void ShellDialog::centreOverParent()
{
    if (const QWidget *owner = parentWidget()) {
        const QRect frame = frameGeometry();
        move(owner->window()->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
        KeepInsideScreen(this);
    }
}

void ShellDialog::fitTexts()
{
    FitFormTexts(this);
    FitDialogToScreen(this, m_okCancel);
    centreOverParent();
}

void ShellDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Styles draw the focus mark only after a focus change by keyboard: the focus the dialog
    // opens with shows, too.
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_optionTab->coverOptions(); // before the window system gives the dialog its first focus
    selectTextOnFirstFocus();
    fitTexts();
    if (QWidget *owner = parentWidget())
        owner->window()->installEventFilter(this);
}

// The focus comes when the window system activates the dialog, for a reason that leaves a
// box's text as it is; the box the dialog opens with has its text selected, as Tab leaves it.
void ShellDialog::selectTextOnFirstFocus()
{
    disconnect(m_firstFocus);
    m_firstFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || now->window() != this)
            return;
        disconnect(m_firstFocus);
        if (auto *box = qobject_cast<QLineEdit *>(now))
            box->selectAll();
    });
}

void ShellDialog::hideEvent(QHideEvent *event)
{
    disconnect(m_firstFocus);
    if (QWidget *owner = parentWidget())
        owner->window()->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool ShellDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        centreOverParent();
    return QDialog::eventFilter(watched, event);
}

void ShellDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close(); // as the title bar's close button: Cancel, refused while the dialog is busy
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace halvex
