#pragma once

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Conversions of values read from data files. None of them throws: each says whether the value
// has the kind asked for and fits the target, and leaves `out` alone when it does not.
namespace json_value {

// A whole number (or a number without a fractional part) within [minimum, maximum].
bool ToInt(const nlohmann::json& value, int* out, int minimum = INT_MIN, int maximum = INT_MAX);
// A finite number that a float holds (no infinity, no NaN, nothing beyond the float range).
bool ToFloat(const nlohmann::json& value, float* out);
bool ToBool(const nlohmann::json& value, bool* out);
bool ToString(const nlohmann::json& value, std::string* out);

// "/children/3/name": where a value sits inside its file, for log lines.
std::string Child(const std::string& pointer, const std::string& key);
std::string Child(const std::string& pointer, size_t index);

}  // namespace json_value
}  // namespace engine
