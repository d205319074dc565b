#pragma once

#include <limits>
#include <type_traits>

namespace halvex {

// The numbers a field's check lets a user type. A number from elsewhere (config.ini) beyond
// them is taken as the check takes a typed one: as the nearer limit. Text has no range.
template <typename T, bool = std::is_arithmetic_v<T>>
struct ValueRange {
    T lowest = std::numeric_limits<T>::lowest();
    T highest = std::numeric_limits<T>::max();

    [[nodiscard]] constexpr T limit(T value) const { return value < lowest ? lowest : value > highest ? highest : value; }
};
template <typename T>
struct ValueRange<T, false> {
};

} // namespace halvex
