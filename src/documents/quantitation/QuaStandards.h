#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// The standard table of a quantitation document: 21 entries, of which the first StdCount
// (at most 20) are the standards in use. Entries past StdCount keep their contents.
struct QuaStandardTable {
    static constexpr int kEntries = 21;
    static constexpr int kMaxInUse = 20;
    static constexpr int kAbsValues = 6;

    std::array<QString, kEntries> StdName;
    // StdAbs[k][j]: value k of standard j; 0 the wavelength-1 value, 1 the absorbance at
    // wavelength 2, 2 the two-wavelength value, 3 to 5 carried to and from files unchanged.
    std::array<std::array<double, kEntries>, kAbsValues> StdAbs{};
    std::array<bool, kEntries> StdAbsMeasured{};
    std::array<double, kEntries> StdConc{};
    std::array<bool, kEntries> StdConcEntered{};
    std::array<QString, kEntries> StdNote;
};

// The absorbance value the curve uses: the wavelength-1 value for a one-wavelength method,
// the two-wavelength value for any other wavelength count.
[[nodiscard]] constexpr int CurveAbsIndex(int32_t waveLengthNo) { return waveLengthNo == 1 ? 0 : 2; }

} // namespace halvex
