#pragma once

#include <string>
#include <string_view>

namespace engine {

// Numbers typed by people, read and written the same way whatever the locale and without
// exceptions. A text is taken only when all of it is the number: no spaces, no exponent, no
// "nan" or "inf", no comma for the decimal point.
class NumberText {
public:
    // [+|-] digits [. digits], or [+|-] . digits; at most 30 characters; a finite float.
    static bool ParseDecimal(std::string_view text, float* value);
    // [+|-] digits, within [minimum, maximum].
    static bool ParseInteger(std::string_view text, long long minimum, long long maximum, long long* value);
    // `value` with exactly `decimals` digits after a "." (60 with 2 reads "60.00"); "0" for a
    // value that is not finite.
    static std::string Fixed(double value, int decimals);
};

}  // namespace engine
