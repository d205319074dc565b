#pragma once

#include "app/Settings.h"

namespace halvex {

// Keys of the options dialog's section that other parts read too: the operator and department
// the report heads print, and the serial port the connection tries first.
namespace OptionKeys {
inline constexpr PlainKey Operator{"Option", "Opearator"};
inline constexpr PlainKey Department{"Option", "Department"};
inline constexpr PlainKey PortId{"Option", "Port ID"};
} // namespace OptionKeys

} // namespace halvex
