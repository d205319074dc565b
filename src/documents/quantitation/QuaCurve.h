#pragma once

#include "documents/quantitation/QuaStandards.h"

#include <cstdint>

namespace halvex {

// Coefficients of the standard curve: concentration = K0 + K1·A + K2·A² + K3·A³.
struct CurveCoefficients {
    double K0 = 0, K1 = 0, K2 = 0, K3 = 0;
};

// What a fit leaves for the document. A fit that fails on its arithmetic stores nothing, so
// its coefficients stay 0 and r stays 1; a method-0 fit rejected for its r keeps K1 and r.
struct FitResult {
    bool accepted = false;
    CurveCoefficients k;
    double r = 1;
};

// The fit of a method over the first n standards of the table, reading the wavelength-1 values
// when waveLengthNo is 1 and the two-wavelength values otherwise. Method 0 is first order
// through the origin (concentration = K1·A), r including the origin as a point; method 1 first
// order (concentration = K0 + K1·A), r stored as its absolute value; methods 2 and 3 second
// order by the normal equations, r staying 1 (the third-order method runs the same second-order
// fit, so its K3 is always 0).
[[nodiscard]] FitResult FitStandards(const QuaStandardTable &t, int n, int32_t fittingLine, int32_t waveLengthNo);

enum class CurveStatus {
    Incomplete,    // a standard in use lacks its absorbance or concentration: no curve
    Accepted,      // the fit is the new valid curve
    Rejected,      // the fit failed: the curve is invalid ("Curve Create Error!")
    UnknownMethod, // a fitting method outside 0 to 3: no fit ran, the valid flag stays
};

struct CurveOutcome {
    CurveStatus status = CurveStatus::Incomplete;
    FitResult fit; // the fitted K0..K3 and r (as an empty fit leaves them where no fit ran)
};

// Checks the first stdCount standards and runs the fit of the method: the one-wavelength
// form when waveLengthNo is 1, the two-wavelength form otherwise.
[[nodiscard]] CurveOutcome CreateCurve(const QuaStandardTable &t, int stdCount, int32_t fittingLine, int32_t waveLengthNo);

// Concentration of an absorbance by the document's curve: the entered coefficients when
// curveItem is 2, the fitted ones otherwise; a method outside 0 to 3 gives A·entered K0.
[[nodiscard]] double ConcFromAbs(double absorbance, int32_t fittingLine, int32_t curveItem,
                                 const CurveCoefficients &fitted, const CurveCoefficients &entered);

} // namespace halvex
