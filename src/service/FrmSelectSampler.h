#pragma once

#include "service/ServiceDialog.h"

class QComboBox;

namespace halvex {

// Moves the automatic sampler to a chosen position before a standard is measured. It shows the
// sampler's position at opening and stays open after each move until Close. Its caller has
// stopped the sampling timer and starts it again itself.
class FrmSelectSampler final : public ServiceDialog {
    Q_OBJECT
public:
    explicit FrmSelectSampler(DocumentHost &main);

    void Form_Load() override;

public Q_SLOTS:
    void CommandOK_Click();
    void CommandCancel_Click();

private:
    QComboBox *m_positions; // list index k is sampler position k + 1
};

} // namespace halvex
