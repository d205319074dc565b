#pragma once

#include <QString>

namespace halvex {

// The program's user-visible texts, keyed by string number. Unknown numbers give "".
[[nodiscard]] QString ResString(int number);

// A menu caption as a window title shows it: without its mnemonic ("(&P)" goes whole, a lone
// "&" goes, "&&" is one "&"), and without what follows a tab or the closing "...".
[[nodiscard]] QString TitleText(const QString &caption);

} // namespace halvex
