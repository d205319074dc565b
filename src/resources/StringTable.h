#pragma once

#include <QString>

namespace halvex {

// The program's user-visible texts, keyed by string number. Unknown numbers give "".
[[nodiscard]] QString ResString(int number);

} // namespace halvex
