#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// Readers for the nested values of scene components (model parts, motions). Each leaves `out`
// alone when the key is absent and says whether the value was usable.
bool ReadNumber(const nlohmann::json& data, const char* key, float* out);
bool ReadInt(const nlohmann::json& data, const char* key, int* out);
bool ReadBool(const nlohmann::json& data, const char* key, bool* out);
bool ReadString(const nlohmann::json& data, const char* key, std::string* out);
// `minimum` numbers at least, `count` at most (colours may leave out alpha).
bool ReadFloats(const nlohmann::json& data, const char* key, float* out, size_t count, size_t minimum);
bool ReadVec3(const nlohmann::json& data, const char* key, Vec3* out);
bool ReadColor(const nlohmann::json& data, const char* key, Color* out);

}  // namespace engine
