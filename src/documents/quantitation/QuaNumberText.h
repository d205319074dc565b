#pragma once

#include "app/NumberText.h"

#include <QString>

namespace halvex {

// The number format of the curve equation, the printed report and the exports: one to four
// decimals by the size of the value, absStrFormat ("0.000" or "0.0000") near zero. The
// negative limits carry one more 9 than the positive ones; a value ShownWithExponent as every
// pattern shows it (FormatPattern). Written with `point`.
[[nodiscard]] QString Get5BitString(double value, const QString &absStrFormat, QChar point = SystemDecimalPoint());

} // namespace halvex
