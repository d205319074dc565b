#pragma once

#include <QString>

#include <cstdint>

namespace halvex {

// The checks of the time-scan settings dialog's boxes when they lose the focus. Boxes are read
// in the system's number form they are shown in; times as whole seconds, halves to even.
// The box then shows `value`; `error` asks for the check's message.
struct TsBoxCheck {
    double value = 0;
    bool error = false;
};

// The time plan as OK takes it and as a test's start runs it: an end that does not lie above
// the start holds no range to read over (a file may still carry such a plan). The message
// number that refuses it, 1004 "End Time Error."; 0 for a plan that rises.
[[nodiscard]] int TimePlanError(double startSecond, double endSecond);

// Start time (message 1005): a start that is not a number, not below the end or above 10000
// becomes 0. An end box that holds no whole number is left to its own check.
[[nodiscard]] TsBoxCheck CheckStartTime(const QString &startText, const QString &endText);

// End time (message 1004): an end that is not a number, is 0 or is not above the start
// becomes 0, so that no test plans over an empty range.
[[nodiscard]] TsBoxCheck CheckEndTime(const QString &startText, const QString &endText);

// Work wavelength (message 1006): a text that is not a number, or a wavelength outside the
// instrument's range (both limits accepted), becomes 546.0.
[[nodiscard]] TsBoxCheck CheckWorkWavelength(const QString &text, double minWL, double maxWL);

// The boxes as OK takes them: the number at the start of the text (0 when there is none, so
// "0,500" and "inf" give 0 where "," is not the decimal separator); a time beyond 32 bits leaves
// `current`.
[[nodiscard]] int32_t ReadSecondsBox(const QString &text, int32_t current);
[[nodiscard]] double ReadRealBox(const QString &text);

} // namespace halvex
