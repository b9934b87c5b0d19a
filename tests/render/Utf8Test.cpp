/*
 * Runs a table of byte strings through the UTF-8 decoder and compares the codepoints, covering
 * sequences of one to four bytes and malformed input. Each row becomes a test of its own, named
 * after the row.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr char32_t kBad = Utf8::kReplacement;

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, DecodesToCodepoints) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected);
}

// A malformed sequence gives one replacement character, not one per byte: the four bytes F4 90 80
// 80 yield a single kBad. Decoding then resumes at the byte that broke the sequence, so E3 82
// followed by Z keeps the Z. InvalidLead splits its literal because the hex escape would otherwise
// swallow the letter a.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(Utf8Case{"Empty", "", U""}, Utf8Case{"Ascii", "Lap 3/5", U"Lap 3/5"},
                      Utf8Case{"Japanese", "\xE3\x82\xB4\xE3\x83\xBC\xE3\x83\xAB", U"\u30B4\u30FC\u30EB"},
                      Utf8Case{"Mixed", "1\xE4\xBD\x8D!", U"1\u4F4D!"},
                      Utf8Case{"TwoByte", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      Utf8Case{"FourByte", "\xF0\x9F\xAA\x82", U"\U0001FA82"},
                      Utf8Case{"StrayContinuation", "a\x80z", std::u32string{U'a', kBad, U'z'}},
                      Utf8Case{"Truncated", "a\xE3\x82", std::u32string{U'a', kBad}},
                      Utf8Case{"InterruptedSequence", "\xE3\x82Z", std::u32string{kBad, U'Z'}},
                      Utf8Case{"Overlong", "\xC0\xAF", std::u32string{kBad}},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", std::u32string{kBad}},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", std::u32string{kBad}},
                      Utf8Case{"InvalidLead",
                               "\xFF"
                               "a",
                               std::u32string{kBad, U'a'}}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
