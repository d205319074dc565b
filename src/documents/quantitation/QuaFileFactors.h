#pragma once

#include "datafiles/QuaFile.h"

#include <optional>

namespace halvex {

// The weighting factors a quantitation document's values were weighted with: factor 1 times the
// absorbance at wavelength 1 (also with one wavelength), plus factor 2 times the absorbance at
// wavelength 2 with two.
struct QuaFactors {
    double factor1 = 0, factor2 = 0;
};

// Every standard entry of a ".qua" file carries the factors in its absorbance slots 3 and 4, and
// the unweighted absorbance read at wavelength 1 in slot 5 (with two wavelengths the same as
// slot 0). A factor of 0 is stored as -0: slots 3 and 4 that both hold +0 (all bits clear), as
// files written before the factors were kept hold them, tell no factors, so that every pair of
// finite factors, (0, 0) too, is told apart from none. The other fields keep their meaning and
// the file its size.
void StampFactors(QuaFileParam &p, const QuaFactors &factors);

// The factors a file's values were weighted with. From the slots where every entry names the same
// factors (not both +0) and each measured standard's weighted value follows from them and its
// readings; failing that, with two wavelengths, from the measured standards' and the samples' two
// readings and weighted values, where two of them are read in other proportions at the two
// wavelengths and all agree. Empty when the file cannot tell (as a file whose slots hold
// nothing and whose readings stand in one proportion).
[[nodiscard]] std::optional<QuaFactors> FactorsOfFile(const QuaFileContents &file);

} // namespace halvex
