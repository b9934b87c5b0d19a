#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 decoding for text drawing. Malformed bytes become U+FFFD instead of stopping the text, so one
// bad character in a translation never hides a whole label.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    static std::u32string Decode(std::string_view text);
};

}  // namespace engine
