/*
 * Reads and writes numbers digit by digit, without the locale-dependent library parsers. Both
 * parsers take an optional sign, demand that the rest of the text is used up, and set the result
 * only on success; Fixed rounds to a whole count of the smallest decimal unit and splits that into
 * two integers.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Thirty digits stay below 1e30, well inside the float range.
constexpr size_t kMaxDecimalLength = 30;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes a leading sign; true for a minus.
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

}  // namespace

bool NumberText::ParseDecimal(std::string_view text, float* value) {
    if (text.empty() || text.size() > kMaxDecimalLength)
        return false;
    const bool negative = TakeSign(text);
    double whole = 0.0;
    double fraction = 0.0;
    double scale = 1.0;
    int digits = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        whole = whole * 10.0 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            scale /= 10.0;
            // For "2.75" the scale goes 0.1, then 0.01, adding 0.7 and 0.05 to a whole part of 2.
            fraction += (text[i] - '0') * scale;
        }
    }
    // Digits on both sides of the point count, so ".5" passes while "." and "-" fail; leftover
    // text refuses "1e5".
    if (digits == 0 || i != text.size())
        return false;
    const double result = (whole + fraction) * (negative ? -1.0 : 1.0);
    if (!std::isfinite(result) || std::fabs(result) > std::numeric_limits<float>::max())
        return false;
    *value = static_cast<float>(result);
    return true;
}

bool NumberText::ParseInteger(std::string_view text, long long minimum, long long maximum, long long* value) {
    if (text.empty())
        return false;
    const bool negative = TakeSign(text);
    if (text.empty())
        return false;
    // Accumulated as a negative number so the most negative value fits.
    long long result = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined: after 922337203685477580 a
        // further 8 still fits, a 9 does not.
        if (result < (std::numeric_limits<long long>::min() + digit) / 10)
            return false;
        result = result * 10 - digit;
    }
    if (!negative) {
        // The most negative value has no positive counterpart, so 9223372036854775808 is taken
        // only with a minus.
        if (result == std::numeric_limits<long long>::min())
            return false;
        result = -result;
    }
    if (result < minimum || result > maximum)
        return false;
    *value = result;
    return true;
}

std::string NumberText::Fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return "0";
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    double unit = 1.0;
    for (int d = 0; d < decimals; ++d)
        unit *= 10.0;
    const double scaled = std::round(std::fabs(value) * unit);
    // Keeps the cast to uint64_t in range; a larger count gives "0" as well.
    if (scaled > 9.0e18)
        return "0";
    const auto whole = static_cast<uint64_t>(scaled);
    const auto units = static_cast<uint64_t>(unit);
    // The sign depends on the rounded count, so -0.001 with 2 decimals reads "0.00", not "-0.00".
    std::string text = (value < 0 && whole != 0) ? "-" : "";
    text += std::to_string(whole / units);
    if (decimals > 0) {
        std::string fraction = std::to_string(whole % units);
        // Restores the leading zeros: 3.05 with 2 decimals is 305 units, whose remainder 5 is
        // padded to "05".
        text += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

}  // namespace engine
