#pragma once

#include "service/ServiceDialog.h"

class QComboBox;

namespace halvex {

// Moves the automatic sampler to a chosen position before a standard is measured. It shows the
// sampler's position at opening and stays open after each move until Close. A reading of the
// position at opening or a move that fails is said, and the list then shows no position, for the
// sampler may stand anywhere; a position must be chosen and moved to. Its caller has stopped the
// sampling timer and starts it again itself.
class FrmSelectSampler final : public ServiceDialog {
    Q_OBJECT
public:
    explicit FrmSelectSampler(DocumentHost &main);

    void Form_Load() override;
    // Whether the list shows where the sampler stands: false after a reading or a move that failed.
    [[nodiscard]] bool positionKnown() const;
    // For the standard's reading that it stands greyed for (showModalFor): loads the chooser and
    // returns once the user has closed it, with positionKnown().
    [[nodiscard]] bool takeOver();

public Q_SLOTS:
    void CommandOK_Click();
    void CommandCancel_Click();

protected:
    [[nodiscard]] bool withinRunningWork() const override { return true; }

private:
    // An exchange with the sampler failed: it is said, and the list shows no position.
    void positionLost();

    QComboBox *m_positions; // list index k is sampler position k + 1
};

} // namespace halvex
