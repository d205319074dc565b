/*
 * Reads typed dialog numbers and rejects non-finite ones. Rounds a value by formatting it with a
 * display pattern and parsing the text back.
 */
#include "documents/common/ServiceNumbers.h"

#include "app/NumberText.h"

#include <cmath>

namespace halvex {

std::optional<double> ParseDialogNumber(const QString &text)
{
    const std::optional<double> value = ParseReal(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

double RoundToPattern(double value, const QString &pattern)
{
    return ParseReal(FormatPattern(value, pattern)).value_or(value);
}

} // namespace halvex
