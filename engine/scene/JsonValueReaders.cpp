#include "JsonValueReaders.h"

#include <cmath>

namespace engine {

bool ReadNumber(const nlohmann::json& data, const char* key, float* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_number())
        return false;
    *out = it->get<float>();
    return std::isfinite(*out);
}

bool ReadInt(const nlohmann::json& data, const char* key, int* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_number())
        return false;
    *out = static_cast<int>(it->get<double>());
    return true;
}

bool ReadBool(const nlohmann::json& data, const char* key, bool* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_boolean())
        return false;
    *out = it->get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& data, const char* key, std::string* out) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_string())
        return false;
    *out = it->get<std::string>();
    return true;
}

bool ReadFloats(const nlohmann::json& data, const char* key, float* out, size_t count, size_t minimum) {
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_array() || it->size() < minimum || it->size() > count)
        return false;
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number())
            return false;
        out[i] = (*it)[i].get<float>();
    }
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
    float v[4] = {out->r, out->g, out->b, out->a};
    if (!ReadFloats(data, key, v, 4, 3))
        return false;
    *out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace engine
