/*
 * Checked conversions from JSON values to plain C++ types, plus builders for the path text that
 * names a value's place. Each conversion tests the kind first, then the range where one applies,
 * and writes the result last, so a caller can preset a default and keep it on failure.
 */
#include "JsonValue.h"

#include <cmath>
#include <limits>

namespace engine::json_value {

bool ToInt(const nlohmann::json& value, int* out, int minimum, int maximum) {
    // Compared in the widest type of each kind, so that nothing is narrowed before it is checked.
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        if (wide < minimum || wide > maximum)
            return false;
        *out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        if (maximum < 0 || wide > static_cast<std::uint64_t>(maximum) ||
            static_cast<std::int64_t>(wide) < minimum)
            return false;
        *out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_float()) {
        const double wide = value.get<double>();
        // 3.0 passes and 3.5 fails the floor test. The range is checked before the cast, because
        // converting a double outside the int range is undefined.
        if (!std::isfinite(wide) || wide != std::floor(wide) || wide < minimum || wide > maximum)
            return false;
        *out = static_cast<int>(wide);
        return true;
    }
    return false;
}

bool ToFloat(const nlohmann::json& value, float* out) {
    if (!value.is_number())
        return false;
    const double wide = value.get<double>();
    // 1e39 is a finite double but exceeds the float maximum of about 3.4e38, so it is refused.
    // Lost precision is no reason to refuse.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
        return false;
    *out = static_cast<float>(wide);
    return true;
}

bool ToBool(const nlohmann::json& value, bool* out) {
    if (!value.is_boolean())
        return false;
    *out = value.get<bool>();
    return true;
}

bool ToString(const nlohmann::json& value, std::string* out) {
    if (!value.is_string())
        return false;
    *out = value.get<std::string>();
    return true;
}

std::string Child(const std::string& pointer, const std::string& key) {
    // JSON pointer escaping: "~" and "/" inside a key.
    std::string escaped;
    // Each character is escaped once, in a single pass, so an added "~" is not escaped again: key
    // "a/b~c" under "/values" gives "/values/a~1b~0c".
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return pointer + "/" + escaped;
}

std::string Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace engine::json_value
