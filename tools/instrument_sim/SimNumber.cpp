/*
 * Reads numbers from text for the options and the control file, with messages that quote what did
 * not read. ReadNumber lets strtod convert and then checks the whole text against a plain decimal
 * grammar, so other forms that strtod accepts are turned away. ReadWholeNumber narrows that
 * further to a range and to digits alone.
 */
#include "SimNumber.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace halvex::sim {
namespace {

// Skips the digits from `at`; how many there were.
size_t SkipDigits(const std::string &text, size_t &at)
{
    const size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at - from;
}

// [+-] digits [. digits] [e [+-] digits], with a digit on at least one side of the point.
bool IsDecimal(const std::string &text)
{
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // The digits on both sides of the point count together, so ".5" and "5." read but "." alone
    // does not.
    size_t digits = SkipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += SkipDigits(text, at);
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (SkipDigits(text, at) == 0)
            return false;
    }
    return at == text.size();
}

} // namespace

std::string Trimmed(const std::string &text)
{
    constexpr const char *kBlanks = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Quoted(const std::string &text)
{
    return '"' + text + '"';
}

bool ReadNumber(const std::string &text, double &value, std::string &why)
{
    const std::string t = Trimmed(text);
    const std::string quoted = Quoted(t);
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end); // the C locale's: a point
    // The empty check is needed because strtod on "" stops at its start, which is also its end.
    if (t.empty() || end != t.c_str() + t.size()) {
        why = quoted + " is not a number";
        return false;
    }
    // "1e999" and "inf" pass the check above and fail here.
    if (!std::isfinite(v)) {
        why = quoted + " is not a finite number";
        return false;
    }
    // "0x10" converts in full in strtod and fails only here.
    if (!IsDecimal(t)) {
        why = quoted + " is not a decimal number";
        return false;
    }
    value = v;
    return true;
}

bool ReadWholeNumber(const std::string &text, long long min, long long max, const std::string &what, long long &value,
                     std::string &why)
{
    double v = 0.0;
    if (!ReadNumber(text, v, why))
        return false;
    const std::string t = Trimmed(text);
    const std::string quoted = Quoted(t);
    // The range is checked before the digits, so "-1" with min 0 is reported as out of range
    // rather than as not digits.
    if (v != std::floor(v) || v < double(min) || v > double(max)) {
        why = quoted + " is not " + what + " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
        return false;
    }
    size_t at = 0;
    // SkipDigits from 0 must reach the end. For "1e3" the value 1000 is in range, but the scan
    // stops at "e".
    if (SkipDigits(t, at) != t.size()) { // "1e3", "+5", "5.0"
        why = quoted + " is not written in digits alone";
        return false;
    }
    value = static_cast<long long>(v);
    return true;
}

} // namespace halvex::sim
