#pragma once

#include "service/ServiceDialog.h"

#include <array>

class QPushButton;
class QRadioButton;

namespace halvex {

// Sends one of five slit widths to the instrument as a slit code 1 to 5. The only service
// dialog that leaves the sampling timer running.
class FrmSlip final : public ServiceDialog {
    Q_OBJECT
public:
    static constexpr int kWidthCount = 5;

    explicit FrmSlip(DocumentHost &main);

    void Form_Load() override;

public Q_SLOTS:
    void CommandSetup_Click();
    void CommandClose_Click();

private:
    std::array<QRadioButton *, kWidthCount> m_options{}; // slit code k at index k - 1
};

} // namespace halvex
