#pragma once

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QRect;

namespace halvex {

class ChosenOptionTab;
struct UiFont;

// The frame the small modal dialogs of the main window share: a fixed border without
// minimise and maximise buttons, the user-interface font, centred over its parent. Return and
// Enter press the button that has the focus, elsewhere the default button. The dialog opens with
// its focus marked, and a box that has it has its text selected. Tab into a group of options
// lands on the option chosen, and the arrow keys move the choice (`ChosenOptionTab`). Esc and
// the title bar's close button close the dialog as Cancel does. Every text shows whole: controls
// too narrow for it grow when the dialog shows. A dialog larger than its screen's available area
// scrolls its contents, OK and Cancel in view.
class ShellDialog : public QDialog {
    Q_OBJECT
public:
    ShellDialog(QWidget *parent, const UiFont &font);

protected:
    // Makes the button, already the dialog's, the one Return presses where the focus is on no button.
    void setDefaultButton(QPushButton *button);
    // "OK" and "Cancel" at the right of a row, OK the default button running `ok`, Cancel
    // rejecting the dialog.
    [[nodiscard]] QHBoxLayout *okCancelRow(const std::function<void()> &ok);
    // The same two buttons at fixed places on the dialog (pixels; `TwipsPlace` converts twips).
    void placeOkCancel(const QRect &okPlace, const QRect &cancelPlace, const std::function<void()> &ok);
    // Fixes the size at the present layout's size and centres the dialog over its parent.
    void fixSizeAndCentre();
    // Widens whatever is too narrow for its text in the font in use (the dialog too, for its
    // title) and centres the dialog again. Done when the dialog shows; again after a load that
    // changes texts.
    void fitTexts();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Keeps the dialog centred while its owner window is still being placed or resized (at
    // start-up the desktop places the main window after the first dialog may have shown).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "OK", the default button running `ok`, and "Cancel", rejecting the dialog.
    std::pair<QPushButton *, QPushButton *> addOkCancel(const std::function<void()> &ok);
    void centreOverParent();
    void selectTextOnFirstFocus();

    std::vector<QWidget *> m_okCancel;
    ChosenOptionTab *m_optionTab;
    QMetaObject::Connection m_firstFocus;
};

} // namespace halvex
