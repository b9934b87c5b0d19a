/*
 * Looks up a key in a JSON object and converts its value. A reader returns true for an absent key
 * as well as for a converted value, and false only for a value that is present but unusable, so
 * callers can preload defaults and chain reads with &&. The vector and colour readers go through
 * ReadFloats and write to `out` only after it succeeds.
 */
#include "JsonValueReaders.h"

#include <algorithm>
#include <vector>

#include "engine/core/JsonValue.h"

namespace engine {

bool ReadNumber(const nlohmann::json& data, const char* key, float* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    return json_value::ToFloat(*it, out);
}

bool ReadInt(const nlohmann::json& data, const char* key, int* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_number())
        return false;
    if (it->is_number_float()) {
        // Counts may be written as 24.0 or 24.5: the whole part, when it fits an int.
        float number = 0.0f;
        // As a float INT_MAX rounds up to 2147483648, one past the largest int, so the upper test
        // must be >= to keep the cast in range. INT_MIN converts exactly and is allowed.
        if (!json_value::ToFloat(*it, &number) || number < static_cast<float>(INT_MIN) ||
            number >= static_cast<float>(INT_MAX))
            return false;
        *out = static_cast<int>(number);
        return true;
    }
    return json_value::ToInt(*it, out);
}

bool ReadBool(const nlohmann::json& data, const char* key, bool* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    return json_value::ToBool(*it, out);
}

bool ReadString(const nlohmann::json& data, const char* key, std::string* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    return json_value::ToString(*it, out);
}

bool ReadFloats(const nlohmann::json& data, const char* key, float* out, size_t count, size_t minimum) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_array() || it->size() < minimum || it->size() > count)
        return false;
    // Parsed aside first, so that a bad element leaves `out` as it was.
    std::vector<float> parsed(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        if (!json_value::ToFloat((*it)[i], &parsed[i]))
            return false;
    }
    std::copy(parsed.begin(), parsed.end(), out);
    return true;
}

bool ReadVec3(const nlohmann::json& data, const char* key, Vec3* out) {
    float v[3] = {out->x, out->y, out->z};
    if (!ReadFloats(data, key, v, 3, 3))
        return false;
    *out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool ReadColor(const nlohmann::json& data, const char* key, Color* out) {
    // Starts from the current colour, so a list of three numbers replaces r, g and b and keeps the
    // alpha already in `out`.
    float v[4] = {out->r, out->g, out->b, out->a};
    if (!ReadFloats(data, key, v, 4, 3))
        return false;
    *out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace engine
