#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads the plain JSON our data files hold into nlohmann's tree, several times faster than
// nlohmann's own parser, which pushes every byte through its token buffers one at a time. It
// answers only for text it is sure of: when Read returns true, `out` is the tree that
// nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true) gives, value for value and
// kind for kind (unsigned, signed and floating-point numbers apart, the last of a repeated key
// kept). Anything else makes it decline (false, `out` null): not JSON, but also what it leaves to
// nlohmann, such as a byte-order mark, a NUL byte, a \u escape, a whole number of more than 18
// digits or nesting deeper than MAX_DEPTH. A caller asks nlohmann when it declines.
class JsonReader {
public:
    static constexpr int MAX_DEPTH = 256;

    static bool Read(const std::string& text, nlohmann::json& out);

private:
    JsonReader(const char* begin, const char* end) : at_(begin), end_(end) {}

    bool ReadValue(nlohmann::json& out, int depth);
    bool ReadObject(nlohmann::json& out, int depth);
    bool ReadArray(nlohmann::json& out, int depth);
    bool ReadString(std::string& out);
    // A number's text as scanned: its digits as one whole number (while it fits) and the power of
    // ten they are to be taken at.
    struct NumberText {
        bool negative = false;
        std::uint64_t digits = 0;
        size_t digitCount = 0;
        size_t fractionDigits = 0;
        bool whole = true;  // no point, no exponent
        int exponent = 0;
        bool exponentHuge = false;
    };

    bool ReadNumber(nlohmann::json& out);
    bool ScanNumber(NumberText& number);
    void TakeDigits(NumberText& number);
    bool ScanExponent(NumberText& number);
    static bool ReadWholeNumber(const NumberText& number, nlohmann::json& out);
    // The double strtod gives, worked out exactly where a few digits and a small power of ten allow.
    static bool ExactDecimal(const NumberText& number, double* out);
    static bool Strtod(const char* start, const char* end, double* out);
    bool ReadWord(const char* word, size_t length);
    // Passes over whitespace and comments; false at a comment nlohmann would refuse.
    bool SkipSpace();
    bool SkipComment();
    bool AtEnd() const { return at_ == end_; }

    const char* at_;
    const char* end_;
};

}  // namespace engine
