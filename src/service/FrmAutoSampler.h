#pragma once

#include "app/InstrumentState.h"
#include "service/ServiceDialog.h"

#include <array>

class QCheckBox;
class QRadioButton;

namespace halvex {

// Edits which of the eight sampler positions are in use and which holds the blank. The choice
// lives in memory for the rest of the run; the dialog sends nothing and writes no settings.
class FrmAutoSampler final : public ServiceDialog {
    Q_OBJECT
public:
    static constexpr int kPositions = InstrumentState::kSamplerPositions;

    explicit FrmAutoSampler(DocumentHost &main);

    void Form_Load() override;

public Q_SLOTS:
    void CommandSetup_Click();
    void CommandClose_Click();

private:
    std::array<QCheckBox *, kPositions> m_inUse{};      // position n at index n - 1
    std::array<QRadioButton *, kPositions> m_zero{};    // position n at index n - 1
};

} // namespace halvex
