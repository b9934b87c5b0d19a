#include "FieldReader.h"

#include "Log.h"
#include "SceneObject.h"

namespace engine {

FieldReader::FieldReader(const nlohmann::json& fields, Resolver resolve, std::string context)
    : fields_(fields), resolve_(std::move(resolve)), context_(std::move(context)) {}

bool FieldReader::Has(const std::string& name) const {
    return fields_.is_object() && fields_.contains(name);
}

const nlohmann::json* FieldReader::Raw(const std::string& name) const {
    if (!Has(name))
        return nullptr;
    return &fields_.at(name);
}

void FieldReader::Complain(const std::string& name, const char* expected) {
    Log::Error(context_ + ": field " + name + " should be " + expected + "; keeping its default");
}

void FieldReader::Read(const std::string& name, int& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (raw->is_number_integer() || raw->is_number_unsigned()) {
        value = raw->get<int>();
    } else if (raw->is_boolean()) {
        value = raw->get<bool>() ? 1 : 0;
    } else {
        Complain(name, "a whole number");
    }
}

void FieldReader::Read(const std::string& name, float& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (raw->is_number()) {
        value = raw->get<float>();
    } else {
        Complain(name, "a number");
    }
}

void FieldReader::Read(const std::string& name, bool& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (raw->is_boolean()) {
        value = raw->get<bool>();
    } else if (raw->is_number_integer()) {
        value = raw->get<int>() != 0;
    } else {
        Complain(name, "true or false");
    }
}

void FieldReader::Read(const std::string& name, std::string& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (raw->is_string()) {
        value = raw->get<std::string>();
    } else {
        Complain(name, "a text");
    }
}

bool FieldReader::ReadFloats(const nlohmann::json& value, float* out, size_t count, size_t minimum) {
    if (!value.is_array() || value.size() < minimum || value.size() > count)
        return false;
    for (const auto& element : value) {
        if (!element.is_number())
            return false;
    }
    for (size_t i = 0; i < value.size(); ++i)
        out[i] = value[i].get<float>();
    return true;
}

void FieldReader::Read(const std::string& name, Vec2& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    float v[2] = {value.x, value.y};
    if (ReadFloats(*raw, v, 2, 2)) {
        value = Vec2(v[0], v[1]);
    } else {
        Complain(name, "two numbers");
    }
}

void FieldReader::Read(const std::string& name, Vec3& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    float v[3] = {value.x, value.y, value.z};
    if (ReadFloats(*raw, v, 3, 3)) {
        value = Vec3(v[0], v[1], v[2]);
    } else {
        Complain(name, "three numbers");
    }
}

void FieldReader::Read(const std::string& name, Color& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    float v[4] = {value.r, value.g, value.b, 1.0f};
    if (ReadFloats(*raw, v, 4, 3)) {
        value = Color{v[0], v[1], v[2], v[3]};
    } else {
        Complain(name, "a colour of three or four numbers");
    }
}

bool FieldReader::ToObject(const nlohmann::json& value, ObjectRef& out) {
    if (value.is_null()) {
        out = ObjectRef();
        return true;
    }
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        return false;
    const std::string path = value["ref"].get<std::string>();
    SceneObject* object = resolve_ ? resolve_(path) : nullptr;
    if (!object)
        Log::Error(context_ + ": no object at " + path);
    out = ObjectRef(object);
    return true;
}

void FieldReader::Read(const std::string& name, ObjectRef& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ToObject(*raw, value))
        Complain(name, "an object reference {\"ref\": path}");
}

template <class T, class Convert>
static bool ReadList(const nlohmann::json& raw, std::vector<T>& values, Convert convert) {
    if (!raw.is_array())
        return false;
    std::vector<T> parsed;
    for (const auto& element : raw) {
        T item{};
        if (!convert(element, item))
            return false;
        parsed.push_back(item);
    }
    values = std::move(parsed);
    return true;
}

void FieldReader::Read(const std::string& name, std::vector<int>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<int>(*raw, values, [](const nlohmann::json& e, int& out) {
            if (!e.is_number_integer())
                return false;
            out = e.get<int>();
            return true;
        })) {
        Complain(name, "a list of whole numbers");
    }
}

void FieldReader::Read(const std::string& name, std::vector<float>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<float>(*raw, values, [](const nlohmann::json& e, float& out) {
            if (!e.is_number())
                return false;
            out = e.get<float>();
            return true;
        })) {
        Complain(name, "a list of numbers");
    }
}

void FieldReader::Read(const std::string& name, std::vector<std::string>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<std::string>(*raw, values, [](const nlohmann::json& e, std::string& out) {
            if (!e.is_string())
                return false;
            out = e.get<std::string>();
            return true;
        })) {
        Complain(name, "a list of texts");
    }
}

void FieldReader::Read(const std::string& name, std::vector<ObjectRef>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<ObjectRef>(*raw, values,
                             [this](const nlohmann::json& e, ObjectRef& out) { return ToObject(e, out); })) {
        Complain(name, "a list of object references");
    }
}

}  // namespace engine
