#pragma once

#include "service/InstrumentActionDialog.h"

#include <functional>

namespace halvex {

// Resets the instrument's wavelength drive ("adjustwl", up to minutes) and then brings the
// wavelength, the dark table, the blank and the live readouts up to date. The sampling timer is
// stopped only while the reset runs, and started again only after a fresh blank. A failure is
// said once, as every failed exchange is: not where the instrument went away, whose release
// says so. Only a reset whose wavelength and blank followed says that it is OK and closes.
class FrmResetWaveLength final : public InstrumentActionDialog {
    Q_OBJECT
public:
    explicit FrmResetWaveLength(DocumentHost &main);

    void Form_Load() override;
    // What sounds when a reset has ended; the system beep unless replaced.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

public Q_SLOTS:
    void CmdStart_Click();

private:
    // After a reset: its wavelength read back, then a blank (with the dark table and the
    // wavelength it needs); false when no blank was taken.
    [[nodiscard]] bool refreshAfterReset();

    std::function<void()> m_beep;
};

} // namespace halvex
