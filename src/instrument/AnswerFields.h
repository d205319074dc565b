#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace halvex {

// Answer field `index` (1 = first) of a reply to a command of `commandLength` characters. The
// answer starts after the echo and the two characters that end it; a field runs up to the next
// CR (a LF after a CR starts the next field), the last one to the end of the reply. Empty when
// the reply has no such field.
[[nodiscard]] std::optional<QString> AnswerField(const QString &reply, int commandLength, int index);

// The instrument's answer to a command it does not carry out, and the connection's probe, which
// is sent to draw that answer.
inline constexpr char kRefusalAnswer[] = "Invalid Command.";
inline constexpr char kProbeCommand[] = "check";

// Whether `reply` is the instrument's refusal of `command`: its first answer field is exactly
// kRefusalAnswer and the command is not the probe, whose answer that is.
[[nodiscard]] bool RefusesCommand(const QString &reply, const QString &command);

// A whole-number field: white space around it ignored, a fraction rounded halves to even.
// Empty when the field is not a number or lies outside the 32-bit range.
[[nodiscard]] std::optional<int32_t> IntegerField(const QString &field);

// The longest leading decimal number of the field, "." as the decimal point whatever the
// locale, leading white space skipped; empty when the field starts with no number.
[[nodiscard]] std::optional<double> WavelengthField(const QString &field);

// The wavelength of "swl ": a blank (or "-") in front, "." as the point, no trailing zeros, no
// "0" before the point below 1, at most 15 significant digits ("swl " + " 546.5").
[[nodiscard]] QString SwlNumberText(double wavelength);

// The wavelength of "setlampwl ": one decimal, halves away from zero, always "." ("350.3").
[[nodiscard]] QString LampWlNumberText(double wavelength);

} // namespace halvex
