#pragma once

#include "documents/common/KeptFocus.h"

#include <QWidget>

namespace halvex {

struct UiFont;

// A small borderless box saying "Please wait." while a long instrument exchange runs. While it
// is open the window it stands over takes no input.
class FrmWait final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 3885;
    static constexpr int kHeightTwips = 825;

    FrmWait(QWidget &owner, const UiFont &font);
    ~FrmWait() override;
    FrmWait(const FrmWait &) = delete;
    FrmWait &operator=(const FrmWait &) = delete;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget &m_owner;
    KeptFocus m_focus; // before the owner is disabled
    QImage m_picture; // drawn once when loaded
};

} // namespace halvex
