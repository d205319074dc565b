#pragma once

#include <QString>

namespace halvex {

// The limits of a curve window's value scale for one display mode (1 absorbance,
// 2 transmittance, 3 energy); energy values are whole numbers.
struct ScaleLimit {
    double lower = 0;
    double upper = 0;
    bool whole = false;
};
[[nodiscard]] ScaleLimit ScaleLimitOf(int displayMode);

// The working bottom or top after its box's text is checked: a text that is not a number, or a
// number beyond the limit, gives the limit; energy values go to the nearest whole number (halves
// to even), and one that does not fit a 32-bit integer leaves the working value as it was.
[[nodiscard]] double CheckScaleBottom(int displayMode, const QString &text, double current);
[[nodiscard]] double CheckScaleTop(int displayMode, const QString &text, double current);

// A wavelength box of a settings dialog: a number outside the instrument's range, or a text
// that is not a number, becomes the nearer limit (the lower one for text) and the box then
// shows it.
struct WavelengthCheck {
    double value = 0;
    bool rewrite = false; // the box shows the value in "0.0"
};
[[nodiscard]] WavelengthCheck CheckWavelength(const QString &text, double minWL, double maxWL);

} // namespace halvex
