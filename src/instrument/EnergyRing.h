#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace halvex {

// The live readouts' ring of the last 20 energy readings. It holds only readings taken under
// the same conditions (wavelength, gain, blank, sample): whoever changes them starts it again,
// empty, and it fills from its first slot.
class EnergyRing {
public:
    static constexpr int kSlots = 20;

    // Forgets every reading.
    void restart();
    // Takes a reading into the next slot (the oldest once the ring is full). True when the
    // readouts are to be refreshed with it: at the first reading after a restart, and whenever
    // a fifth slot has been written (slots 4, 9, 14 and 19).
    [[nodiscard]] bool add(int32_t energy);
    // The mean of the readings held, to the nearest whole energy (halves to even): without the
    // largest and the smallest from three readings on, of both with two, the reading with one;
    // none while the ring is empty.
    [[nodiscard]] std::optional<int32_t> mean() const;

private:
    std::array<int32_t, kSlots> m_slots{};
    int m_next = 0; // the slot the next reading is written to
    int m_held = 0; // the readings held, 0..20
};

} // namespace halvex
