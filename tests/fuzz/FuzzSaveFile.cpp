// The save file parser: any text either is refused or gives values that write out and read back
// as the same values.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"

namespace {

bool SameValue(const engine::PreferenceValue& a, const engine::PreferenceValue& b) {
    if (a.index() != b.index())
        return false;
    if (const float* fa = std::get_if<float>(&a))
        return *fa == std::get<float>(b);  // finite by construction: NaN never compares here
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceValues values;
    if (!engine::FilePreferenceBackend::Parse(text, values, "fuzz"))
        return 0;
    for (const auto& [key, value] : values) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            std::abort();  // a non-finite float must never be read
    }
    const std::string written = engine::FilePreferenceBackend::Serialize(values);
    engine::PreferenceValues again;
    int refused = 0;
    if (!engine::FilePreferenceBackend::Parse(written, again, "fuzz", &refused) || refused != 0)
        std::abort();  // what we write, we read back whole
    if (again.size() != values.size())
        std::abort();
    for (const auto& [key, value] : values) {
        auto it = again.find(key);
        if (it == again.end() || !SameValue(value, it->second))
            std::abort();
    }
    return 0;
}
