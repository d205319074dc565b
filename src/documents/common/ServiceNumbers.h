#pragma once

#include <QString>

#include <optional>

namespace halvex {

// Wavelengths in the service dialogs: one decimal, the system's decimal separator.
inline const QString kWavelengthPattern = QStringLiteral("0.0");

// A finite number typed into a dialog (system number format, C form also accepted); empty
// when the text is not a number.
[[nodiscard]] std::optional<double> ParseDialogNumber(const QString &text);

// The value as the display pattern shows it, read back as a number (546.14 with "0.0" → 546.1).
[[nodiscard]] double RoundToPattern(double value, const QString &pattern);

} // namespace halvex
