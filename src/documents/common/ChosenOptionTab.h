#pragma once

#include <QObject>

class QWidget;

namespace halvex {

// Tab into a group of options (the radio buttons of one exclusive button group, or the
// auto-exclusive ones of one parent) lands on the option chosen, or on the first where none is:
// that option alone is a stop of the tab order, the others take the focus by click and by the
// arrow keys, which move the choice with the focus (the toolkit's own moves within a group).
// The stop follows the choice, by key, click or program, and is the chosen option again whenever
// the focus leaves the group.
class ChosenOptionTab : public QObject {
    Q_OBJECT
public:
    explicit ChosenOptionTab(QWidget *dialog);
    ChosenOptionTab(const ChosenOptionTab &) = delete;
    ChosenOptionTab &operator=(const ChosenOptionTab &) = delete;

    // Takes in the options the dialog has now; again after options were added.
    void coverOptions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void optionToggled();

    QWidget *m_dialog;
};

} // namespace halvex
