#pragma once

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// A value for a message; bytes that are not UTF-8 are replaced rather than thrown at.
inline std::string JsonShown(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Where two trees first differ ("" when they are the same), stricter than nlohmann's ==: the kinds
// must match too (1, 1u and 1.0 differ), and floating-point values must match bit for bit.
inline std::string JsonDifference(const nlohmann::json& a, const nlohmann::json& b,
                                  const std::string& at = "") {
    if (a.type() != b.type())
        return at + ": " + a.type_name() + " against " + b.type_name();
    switch (a.type()) {
        case nlohmann::json::value_t::object: {
            if (a.size() != b.size())
                return at + ": " + std::to_string(a.size()) + " members against " + std::to_string(b.size());
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key())
                    return at + ": key " + i.key() + " against " + j.key();
                if (std::string inner = JsonDifference(i.value(), j.value(), at + "/" + i.key());
                    !inner.empty())
                    return inner;
            }
            return "";
        }
        case nlohmann::json::value_t::array: {
            if (a.size() != b.size())
                return at + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (std::string inner = JsonDifference(a[i], b[i], at + "/" + std::to_string(i));
                    !inner.empty())
                    return inner;
            return "";
        }
        case nlohmann::json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0 ? ""
                                                      : at + ": " + JsonShown(a) + " against " + JsonShown(b);
        }
        default:
            return a == b ? "" : at + ": " + JsonShown(a) + " against " + JsonShown(b);
    }
}

}  // namespace testing_support
