#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Math.h"
#include "ObjectRef.h"

namespace engine {

// Hands a component the values its template sets. Each Read leaves the target as it was when the
// template does not name the field, and logs an error (keeping it as it was) when the value has
// the wrong kind. Object references are written {"ref": "Child/Path"}, relative to the template's
// root object (in a scene file: the path from the top level).
class FieldReader {
public:
    using Resolver = std::function<SceneObject*(const std::string& path)>;

    FieldReader(const nlohmann::json& fields, Resolver resolve, std::string context);

    bool Has(const std::string& name) const;
    void Read(const std::string& name, int& value);
    void Read(const std::string& name, float& value);
    void Read(const std::string& name, bool& value);
    void Read(const std::string& name, std::string& value);
    void Read(const std::string& name, Vec2& value);
    void Read(const std::string& name, Vec3& value);
    void Read(const std::string& name, Color& value);
    void Read(const std::string& name, ObjectRef& value);
    void Read(const std::string& name, std::vector<int>& values);
    void Read(const std::string& name, std::vector<float>& values);
    void Read(const std::string& name, std::vector<std::string>& values);
    void Read(const std::string& name, std::vector<ObjectRef>& values);
    template <class Enum>
    void ReadEnum(const std::string& name, Enum& value) {
        int raw = static_cast<int>(value);
        Read(name, raw);
        value = static_cast<Enum>(raw);
    }
    template <class Enum>
    void ReadEnums(const std::string& name, std::vector<Enum>& values) {
        std::vector<int> raw;
        for (Enum e : values)
            raw.push_back(static_cast<int>(e));
        Read(name, raw);
        values.clear();
        for (int r : raw)
            values.push_back(static_cast<Enum>(r));
    }

    // What the log lines name: the template and component being read.
    const std::string& Context() const { return context_; }

    // The raw value, for components with fields of their own shape; null when absent.
    const nlohmann::json* Raw(const std::string& name) const;

private:
    bool ReadFloats(const nlohmann::json& value, float* out, size_t count, size_t minimum);
    bool ToObject(const nlohmann::json& value, ObjectRef& out);
    void Complain(const std::string& name, const char* expected);

    const nlohmann::json& fields_;
    Resolver resolve_;
    std::string context_;
};

}  // namespace engine
