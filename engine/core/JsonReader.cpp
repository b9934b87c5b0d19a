/*
 * Parses JSON in one forward pass by recursive descent. The cursor at_ is the only member that
 * moves: each reading method starts on the first character of its piece and, on success, leaves
 * the cursor just past it. ReadValue picks a method by that character, and objects and arrays call
 * back into it for what they hold. Numbers are scanned into a NumberText first and converted
 * afterwards. A false from any depth goes straight up to Read, which drops the half-built tree.
 */
#include "JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr unsigned char kByteOrderMarkStart = 0xEF;
// 18 decimal digits always fit an int64_t, so such a number is what nlohmann's strtoll/strtoull makes.
constexpr size_t kMaxIntegerDigits = 18;
// A decimal of at most 15 digits is exact as a double, and so is every power of ten up to 10^22.
constexpr size_t kMaxExactDigits = 15;
constexpr int kMaxExactPowerOfTen = 22;
// Indexed by the exponent itself, so it must hold kMaxExactPowerOfTen + 1 entries, or ExactDecimal
// would read past its end.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Past this an exponent is left to strtod, whatever the digits.
constexpr int kMaxExponent = 9999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool InRange(const char* at, unsigned char low, unsigned char high) {
    const auto byte = static_cast<unsigned char>(*at);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at `at` (nlohmann's table: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
size_t Utf8Length(const char* at, const char* end) {
    const auto lead = static_cast<unsigned char>(*at);
    // These bounds are for the second byte only, and some leads narrow them: after 0xED the limit
    // is 0x9F, so 0xED 0xA0, which would start a surrogate, gives 0. Later bytes take the full
    // 0x80 to 0xBF.
    unsigned char low = 0x80, high = 0xBF;
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - at) < length || !InRange(at + 1, low, high))
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!InRange(at + i, 0x80, 0xBF))
            return 0;
    return length;
}

// The character a backslash escape stands for; 0 for \u (left to nlohmann) and for what is not JSON.
char Unescaped(char c) {
    // Pairs of escape letter and result, so the loop steps by two. Its i + 1 bound keeps the
    // closing NUL from being taken for a letter.
    static constexpr char kPairs[] = "\"\"\\\\//b\bf\fn\nr\rt\t";
    for (size_t i = 0; i + 1 < sizeof kPairs; i += 2)
        if (kPairs[i] == c)
            return kPairs[i + 1];
    return '\0';
}

}  // namespace

bool JsonReader::Read(const std::string& text, nlohmann::json& out) {
    out = nullptr;
    if (!text.empty() && static_cast<unsigned char>(text[0]) == kByteOrderMarkStart)
        return false;
    JsonReader reader(text.data(), text.data() + text.size());
    // The text may hold one value only: in "1 2" the 2 is left after the space is skipped, so
    // AtEnd is false and the read declines.
    const bool read = reader.SkipSpace() && reader.ReadValue(out, 0) && reader.SkipSpace() && reader.AtEnd();
    if (!read)
        out = nullptr;
    return read;
}

// depth is the number of containers around this value. Some branches write out before their text
// is checked, as for true and null, which is fine because Read resets the tree on failure.
bool JsonReader::ReadValue(nlohmann::json& out, int depth) {
    if (AtEnd())
        return false;
    switch (*at_) {
        case '{':
            return ReadObject(out, depth + 1);
        case '[':
            return ReadArray(out, depth + 1);
        case '"':
            out = nlohmann::json::string_t();
            return ReadString(*out.get_ptr<nlohmann::json::string_t*>());
        case 't':
            out = true;
            return ReadWord("true", 4);
        case 'f':
            out = false;
            return ReadWord("false", 5);
        case 'n':
            out = nullptr;
            return ReadWord("null", 4);
        default:
            return ReadNumber(out);
    }
}

bool JsonReader::ReadObject(nlohmann::json& out, int depth) {
    // Bounds the recursion, and so the stack. The outermost container has depth 1, so 256 levels
    // pass and the 257th declines.
    if (depth > MAX_DEPTH)
        return false;
    ++at_;  // '{'
    out = nlohmann::json::object();
    auto& members = *out.get_ptr<nlohmann::json::object_t*>();
    if (!SkipSpace() || AtEnd())
        return false;
    if (*at_ == '}') {
        ++at_;
        return true;
    }
    std::string key;
    while (true) {
        // Also reached after a comma, so a trailing comma as in {"a":1,} declines here at the
        // brace.
        if (AtEnd() || *at_ != '"')
            return false;
        // ReadString appends, so the reused key must be emptied or the second name would begin
        // with the first.
        key.clear();
        if (!ReadString(key) || !SkipSpace() || AtEnd() || *at_ != ':')
            return false;
        ++at_;
        // A repeated key takes the later value, as in nlohmann's tree.
        nlohmann::json& value = members[key];
        if (!SkipSpace() || !ReadValue(value, depth) || !SkipSpace() || AtEnd())
            return false;
        const char after = *at_++;
        if (after == '}')
            return true;
        if (after != ',' || !SkipSpace())
            return false;
    }
}

bool JsonReader::ReadArray(nlohmann::json& out, int depth) {
    if (depth > MAX_DEPTH)
        return false;
    ++at_;  // '['
    out = nlohmann::json::array();
    auto& items = *out.get_ptr<nlohmann::json::array_t*>();
    if (!SkipSpace() || AtEnd())
        return false;
    if (*at_ == ']') {
        ++at_;
        return true;
    }
    while (true) {
        // The element is read in place at the back. After a trailing comma, as in [1,], ReadValue
        // hands the bracket to ReadNumber, which declines.
        items.emplace_back();
        if (!ReadValue(items.back(), depth) || !SkipSpace() || AtEnd())
            return false;
        const char after = *at_++;
        if (after == ']')
            return true;
        if (after != ',' || !SkipSpace())
            return false;
    }
}

bool JsonReader::ReadString(std::string& out) {
    ++at_;  // '"'
    while (true) {
        // A run of plain characters is copied at once.
        const char* run = at_;
        while (at_ != end_ && static_cast<unsigned char>(*at_) >= 0x20 &&
               static_cast<unsigned char>(*at_) < 0x80 && *at_ != '"' && *at_ != '\\')
            ++at_;
        out.append(run, at_);
        if (AtEnd())
            return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c >= 0x80) {
            const size_t length = Utf8Length(at_, end_);
            if (length == 0)
                return false;
            out.append(at_, length);
            at_ += length;
            continue;
        }
        // A backslash. \u escapes are left to nlohmann.
        if (++at_ == end_)
            return false;
        const char escaped = Unescaped(*at_++);
        if (escaped == '\0')
            return false;
        out += escaped;
    }
}

bool JsonReader::ReadNumber(nlohmann::json& out) {
    const char* start = at_;
    NumberText number;
    if (!ScanNumber(number))
        return false;
    if (number.whole)
        return ReadWholeNumber(number, out);
    double value = 0;
    if (!ExactDecimal(number, &value) && !Strtod(start, at_, &value))
        return false;
    out = value;
    return true;
}

bool JsonReader::ScanNumber(NumberText& number) {
    number.negative = *at_ == '-';
    if (number.negative)
        ++at_;
    if (AtEnd() || !IsDigit(*at_))
        return false;
    // A leading zero stands alone: in "012" the scan ends after the 0, and the caller then meets a
    // 1 where it needs a comma, a bracket or the end.
    if (*at_ == '0') {
        ++at_;
        ++number.digitCount;
    } else {
        TakeDigits(number);
    }
    if (at_ != end_ && *at_ == '.') {
        number.whole = false;
        ++at_;
        if (AtEnd() || !IsDigit(*at_))
            return false;
        const size_t before = number.digitCount;
        TakeDigits(number);
        // For "12.345" digits is 12345 and fractionDigits is 3, which ExactDecimal takes off the
        // exponent.
        number.fractionDigits = number.digitCount - before;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        number.whole = false;
        ++at_;
        return ScanExponent(number);
    }
    return true;
}

void JsonReader::TakeDigits(NumberText& number) {
    for (; at_ != end_ && IsDigit(*at_); ++at_) {
        // Takes in up to 19 digits, which still fit 64 unsigned bits, then only counts. For longer
        // numbers digits is incomplete, so its users must check digitCount first. Leading zeros
        // count too: "0.05" has three digits.
        if (number.digitCount <= kMaxIntegerDigits)
            number.digits = number.digits * 10 + static_cast<std::uint64_t>(*at_ - '0');
        ++number.digitCount;
    }
}

bool JsonReader::ScanExponent(NumberText& number) {
    const bool negative = at_ != end_ && *at_ == '-';
    if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
        ++at_;
    if (AtEnd() || !IsDigit(*at_))
        return false;
    int exponent = 0;
    // The cap is applied at each digit, so the sum never passes 100009 and cannot overflow,
    // however long the exponent is.
    for (; at_ != end_ && IsDigit(*at_); ++at_)
        exponent = std::min(exponent * 10 + (*at_ - '0'), kMaxExponent + 1);
    number.exponentHuge = exponent > kMaxExponent;
    number.exponent = negative ? -exponent : exponent;
    return true;
}

bool JsonReader::ReadWholeNumber(const NumberText& number, nlohmann::json& out) {
    if (number.digitCount > kMaxIntegerDigits)
        return false;
    // nlohmann keeps a number without a minus as unsigned and one with it as signed ("-0" too).
    if (number.negative)
        out = -static_cast<std::int64_t>(number.digits);
    else
        out = number.digits;
    return true;
}

// "1.25" gives digits 125 and a power of -2, so 125 / 100; "1.5e3" gives 15 and 2, so 15 * 100. A
// negative power divides, because a factor such as 0.01 is not exact as a double.
bool JsonReader::ExactDecimal(const NumberText& number, double* out) {
    const int powerOfTen = number.exponent - static_cast<int>(number.fractionDigits);
    if (number.digitCount > kMaxExactDigits || number.exponentHuge || powerOfTen < -kMaxExactPowerOfTen ||
        powerOfTen > kMaxExactPowerOfTen)
        return false;
    // Both exact, so one multiplication or division rounds as strtod does (to the nearest).
    const double digits = static_cast<double>(number.digits);
    const double value =
        powerOfTen >= 0 ? digits * kPowersOfTen[powerOfTen] : digits / kPowersOfTen[-powerOfTen];
    *out = number.negative ? -value : value;
    return true;
}

bool JsonReader::Strtod(const char* start, const char* end, double* out) {
    // The same strtod on the same characters as nlohmann's; a locale whose decimal point is not
    // '.' stops it early, and then nlohmann decides.
    const std::string token(start, end);
    char* parsedEnd = nullptr;
    const double value = std::strtod(token.c_str(), &parsedEnd);
    if (parsedEnd != token.c_str() + token.size() || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

// Checks the remaining length before comparing, but not what follows the word: in "nullx" it is
// the caller that declines at the x.
bool JsonReader::ReadWord(const char* word, size_t length) {
    if (static_cast<size_t>(end_ - at_) < length || std::char_traits<char>::compare(at_, word, length) != 0)
        return false;
    at_ += length;
    return true;
}

// True at the end of the text as well, so callers that need another character test AtEnd
// afterwards. The loop lets spaces and comments follow each other in any order.
bool JsonReader::SkipSpace() {
    while (at_ != end_) {
        switch (*at_) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                ++at_;
                break;
            case '/':
                if (!SkipComment())
                    return false;
                break;
            default:
                return true;
        }
    }
    return true;
}

bool JsonReader::SkipComment() {
    ++at_;  // '/'
    if (AtEnd())
        return false;
    const char kind = *at_++;
    if (kind == '/') {
        while (at_ != end_ && *at_ != '\n' && *at_ != '\r') {
            if (*at_ == '\0')
                return false;
            ++at_;
        }
        return true;
    }
    if (kind != '*')
        return false;
    // The search starts after the opening star, so that star cannot also close the comment. A
    // block comment without an end runs out of the loop and declines.
    for (; at_ != end_; ++at_) {
        if (*at_ == '\0')
            return false;
        if (*at_ == '*' && at_ + 1 != end_ && at_[1] == '/') {
            at_ += 2;
            return true;
        }
    }
    return false;
}

}  // namespace engine
