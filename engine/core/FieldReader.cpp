/*
 * Converts the JSON values of one component's template fields into typed C++ values. Each Read
 * looks its field up through Raw, returns at once when it is absent, and otherwise checks the kind
 * and converts, passing a mismatch to Complain. Vectors and colours share ReadFloats, lists share
 * ReadList, and object references go through ToObject, which asks the resolver supplied by the
 * caller. Compound values are parsed into temporaries first, so a bad element cannot leave a
 * half-written target.
 */
#include "FieldReader.h"

#include <algorithm>

#include "JsonValue.h"
#include "Log.h"
#include "SceneObject.h"

namespace engine {

// Only a reference to the JSON is kept, so the caller's value must outlive this reader. The
// resolver and context are owned here.
FieldReader::FieldReader(const nlohmann::json& fields, Resolver resolve, std::string context)
    : fields_(fields), resolve_(std::move(resolve)), context_(std::move(context)) {}

bool FieldReader::Has(const std::string& name) const {
    return fields_.is_object() && fields_.contains(name);
}

// A field written as JSON null is present, so this returns a pointer to that null value, not a
// null pointer. Callers then treat it as a value of the wrong kind, except for object references,
// where it means none.
const nlohmann::json* FieldReader::Raw(const std::string& name) const {
    if (!Has(name))
        return nullptr;
    return &fields_.at(name);
}

// The message promises that the target is unchanged, so a caller must not have assigned to it
// before reporting.
void FieldReader::Complain(const std::string& name, const char* expected) {
    Log::Error(context_ + ": field " + name + " should be " + expected + "; keeping its default");
}

void FieldReader::Read(const std::string& name, int& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    // True and false are accepted as 1 and 0. The kind test comes before ToInt, so a number
    // written as 3.0 is refused even though its value is whole.
    if (raw->is_boolean()) {
        value = raw->get<bool>() ? 1 : 0;
    } else if (!(raw->is_number_integer() || raw->is_number_unsigned()) || !json_value::ToInt(*raw, &value)) {
        Complain(name, "a whole number from -2147483648 to 2147483647");
    }
}

void FieldReader::Read(const std::string& name, float& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!json_value::ToFloat(*raw, &value))
        Complain(name, "a finite number");
}

void FieldReader::Read(const std::string& name, bool& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (raw->is_boolean()) {
        value = raw->get<bool>();
    } else if (raw->is_number_integer() || raw->is_number_unsigned()) {
        // Any whole number other than zero counts as true, so 2 gives true and 0 gives false. A
        // number written as 0.0 is not of an integer kind and is reported instead.
        value = !(raw->is_number_integer() ? raw->get<std::int64_t>() == 0 : raw->get<std::uint64_t>() == 0);
    } else {
        Complain(name, "true or false");
    }
}

void FieldReader::Read(const std::string& name, std::string& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!json_value::ToString(*raw, &value))
        Complain(name, "a text");
}

// Accepts an array of minimum to count numbers and writes only as many as the array holds; the
// rest of out keeps what the caller put there. The count must not exceed 4, the size of the local
// buffer.
bool FieldReader::ReadFloats(const nlohmann::json& value, float* out, size_t count, size_t minimum) {
    if (!value.is_array() || value.size() < minimum || value.size() > count)
        return false;
    float parsed[4] = {};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!json_value::ToFloat(value[i], &parsed[i]))
            return false;
    }
    // Reached only once all elements have converted, so a failure on the last one leaves out
    // untouched.
    std::copy(parsed, parsed + value.size(), out);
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
        Complain(name, "two finite numbers");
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
        Complain(name, "three finite numbers");
    }
}

void FieldReader::Read(const std::string& name, Color& value) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    // Alpha starts at 1 instead of the target's old alpha, so a three-number colour is always
    // opaque: [0.2, 0.4, 0.6] gives alpha 1 even if the target was half transparent.
    float v[4] = {value.r, value.g, value.b, 1.0f};
    if (ReadFloats(*raw, v, 4, 3)) {
        value = Color{v[0], v[1], v[2], v[3]};
    } else {
        Complain(name, "a colour of three or four numbers");
    }
}

// Returns false only for a value of the wrong shape. A well-formed path that finds nothing logs
// its own error, sets an empty reference and still returns true, so the caller does not complain a
// second time and the old reference is not kept.
bool FieldReader::ToObject(const nlohmann::json& value, ObjectRef& out) {
    if (value.is_null()) {
        out = ObjectRef();
        return true;
    }
    if (!value.is_object())
        return false;
    auto ref = value.find("ref");
    std::string path;
    if (ref == value.end() || !json_value::ToString(*ref, &path))
        return false;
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

// Replaces the whole list or leaves it alone: one element that fails to convert rejects the rest
// too. An empty array is valid and clears the list, so template values are never appended to
// defaults.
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
            // Unlike the single int field, a list does not take true or false as 1 or 0.
            return (e.is_number_integer() || e.is_number_unsigned()) && json_value::ToInt(e, &out);
        })) {
        Complain(name, "a list of whole numbers");
    }
}

void FieldReader::Read(const std::string& name, std::vector<float>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<float>(*raw, values,
                         [](const nlohmann::json& e, float& out) { return json_value::ToFloat(e, &out); })) {
        Complain(name, "a list of finite numbers");
    }
}

void FieldReader::Read(const std::string& name, std::vector<std::string>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    if (!ReadList<std::string>(*raw, values, [](const nlohmann::json& e, std::string& out) {
            return json_value::ToString(e, &out);
        })) {
        Complain(name, "a list of texts");
    }
}

void FieldReader::Read(const std::string& name, std::vector<ObjectRef>& values) {
    const nlohmann::json* raw = Raw(name);
    if (!raw)
        return;
    // A null or unresolved element stays in the list as an empty reference, so the later elements
    // keep their positions. Only a misshapen element rejects the list.
    if (!ReadList<ObjectRef>(*raw, values,
                             [this](const nlohmann::json& e, ObjectRef& out) { return ToObject(e, out); })) {
        Complain(name, "a list of object references");
    }
}

}  // namespace engine
