#pragma once

#include "documents/quantitation/QuaStandards.h"

#include <cstdint>

namespace halvex {

// The set-up a standard's stored values were read and weighted under. With one wavelength the
// value is the absorbance at wavelength 1 times factor 1; with two the absorbances at both
// wavelengths are kept unweighted beside factor 1 × A1 + factor 2 × A2.
struct QuaReadingSetup {
    bool two = false;
    double waveLength1 = 0, waveLength2 = 0; // nm
    double factor1 = 0, factor2 = 0;

    // The same wavelengths are read: the second counts only with two.
    [[nodiscard]] bool sameWavelengths(const QuaReadingSetup &other) const;
    // The same wavelengths read and weighted alike: stored values stay what they are.
    [[nodiscard]] bool sameValues(const QuaReadingSetup &other) const;
    // Every wavelength read here was read under before as well, in the same place: its blank and
    // readings hold.
    [[nodiscard]] bool wavelengthsReadUnder(const QuaReadingSetup &before) const;
};

// What the fitted curve is made from: the standards' set-up, the fitting method and the number
// of standards in use.
struct QuaCurveBasis {
    QuaReadingSetup reading;
    int32_t fittingLine = 0;
    int stdCount = 0;
};

// Brings every measured entry of the table from the set-up it was read under to the present one.
// At the same wavelengths its value is worked out again from its readings: a new factor weights
// the absorbances kept with two wavelengths, or the one-wavelength absorbance recovered from its
// old factor (not from a factor 0); two wavelengths going to one keep the absorbance at the first.
// Otherwise (another wavelength, one wavelength going to two) the entry counts as not measured.
void RemakeStandardValues(QuaStandardTable &t, const QuaReadingSetup &before, const QuaReadingSetup &now);

} // namespace halvex
