// Our JSON reader against nlohmann's parser: whatever it reads is nlohmann's tree, kind for kind and
// bit for bit; what it declines (not JSON, or left to nlohmann) templates still get from nlohmann.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateNode.h"
#include "support/JsonDifference.h"

using engine::JsonReader;
using testing_support::JsonDifference;

namespace {

// With exceptions off, text nlohmann refuses comes back as a discarded value instead of a throw,
// so callers check is_discarded() before using the tree.
nlohmann::json NlohmannTree(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

// The name becomes the end of the gtest name, so it must be unique within its suite and hold only
// letters and digits.
struct Text {
    const char* name;
    std::string text;
};

// The innermost array is empty, so the depth is the number of arrays: 3 gives [[[]]].
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Texts the reader reads: each must be exactly nlohmann's tree.
class JsonReaderReads : public testing::TestWithParam<Text> {};

// Reading is asserted before the trees are compared: a declined text has no tree of ours worth
// comparing, and a discarded one of nlohmann's would mean the sample itself is wrong.
TEST_P(JsonReaderReads, TheTreeNlohmannReads) {
    nlohmann::json ours;
    ASSERT_TRUE(JsonReader::Read(GetParam().text, ours)) << GetParam().text;
    const nlohmann::json theirs = NlohmannTree(GetParam().text);
    ASSERT_FALSE(theirs.is_discarded());
    EXPECT_EQ(JsonDifference(ours, theirs), "") << GetParam().text;
}

// Raw literals hand JSON its backslashes; plain ones put real bytes in the text. Some Utf8 entries
// sit on the edges of the valid ranges: ED 9F BF is U+D7FF, the last before the surrogates, F4 8F
// BF BF is U+10FFFF, and E0 A0 80 is U+0800, the lowest in three bytes. In LineComments a lone \r
// has to end the comment, or the key b would be swallowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderReads,
    testing::Values(
        Text{"Object", R"({"name": "Skin1", "active": true, "gone": false, "none": null, "parts": [1, 2]})"},
        Text{"Scalars", "\"just a string\""}, Text{"Empty", " { \"a\" : { } , \"b\" : [ ] } "},
        Text{"Unsigned", R"([0, 7, 123456789012345678])"}, Text{"Signed", R"([-0, -1, -123456789012345678])"},
        Text{"Floats", R"([0.0, -0.0, 1.5, -2.25e3, 1E-2, 6.02e+23, 0.1, 3.0000000000000004])"},
        Text{"Underflow", R"([1e-400, -2.5e-320])"}, Text{"Escapes", R"(["a\"b\\c\/d\b\f\n\r\t", "\\\\"])"},
        Text{"Utf8",
             "[\"caf\xC3\xA9\", \"\xE3\x81\x82\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xED\x9F\xBF\", "
             "\"\xF4\x8F\xBF\xBF\", \"\xE0\xA0\x80\"]"},
        Text{"RepeatedKeyKeepsTheLast", R"({"a": {"x": 1}, "b": 2, "a": [3]})"},
        Text{"LineComments", "// head\n{\"a\": 1, // after\r\"b\": 2}// tail"},
        Text{"BlockComments", "/* head */{/**/\"a\"/* in */:/***/1/* x ** y */}/* tail **/"},
        Text{"Whitespace", "\t\r\n [\n1\t,\r2 ] \n"}, Text{"Deep", Nested(JsonReader::MAX_DEPTH)}),
    [](const testing::TestParamInfo<Text>& info) { return std::string(info.param.name); });

// Texts the reader declines, whether nlohmann refuses them or takes them: a template gets nlohmann's
// answer either way.
struct Declined {
    const char* name;
    // A std::string and not a char pointer, because two samples contain a NUL byte.
    std::string text;
    // What nlohmann makes of the text on its own; wrapped in an object the answer can differ.
    bool nlohmannReads;
};

class JsonReaderDeclines : public testing::TestWithParam<Declined> {};

TEST_P(JsonReaderDeclines, AndLeavesItToNlohmann) {
    const Declined& c = GetParam();
    // Starts out filled, so the null check below proves that a declined read clears its output.
    nlohmann::json ours = {{"left", "over"}};
    EXPECT_FALSE(JsonReader::Read(c.text, ours));
    EXPECT_TRUE(ours.is_null()) << "nothing half read is left behind";
    const nlohmann::json theirs = NlohmannTree(c.text);
    EXPECT_EQ(!theirs.is_discarded(), c.nlohmannReads);
    // Through the template loader, the answer nlohmann gives.
    const std::string object = "{\"value\": " + c.text + "\n}";
    // Parsed afresh because wrapping can change the verdict: nlohmann takes a byte order mark only
    // at the very start, and a NUL after the value ends the input before the closing brace.
    const nlohmann::json theirsInObject = NlohmannTree(object);
    const auto node = engine::TemplateNode::Parse(object, "Fixture/Declined");
    ASSERT_EQ(node != nullptr, !theirsInObject.is_discarded());
    // When both refuse the object there is no tree to compare.
    if (node) {
        EXPECT_EQ(JsonDifference(node->Data(), theirsInObject), "");
    }
}

// The bad UTF-8 samples lie just past the valid edges: ED A0 80 would be U+D800 and F4 90 80 80
// would be U+110000. Samples with a NUL give their length, since the constructor would otherwise
// stop at that byte. PastUnsigned is 2^64, one more than 64 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderDeclines,
    testing::Values(
        Declined{"NothingAtAll", "", false}, Declined{"OnlySpace", "  \n", false},
        Declined{"TrailingComma", "[1, 2,]", false}, Declined{"TrailingCommaInObject", R"({"a": 1,})", false},
        Declined{"MissingColon", R"({"a" 1})", false}, Declined{"UnquotedKey", "{a: 1}", false},
        Declined{"LeadingZero", "[01]", false}, Declined{"BarePoint", "[1.]", false},
        Declined{"BareExponent", "[1e+]", false}, Declined{"LoneMinus", "[-]", false},
        Declined{"PlusSign", "[+1]", false}, Declined{"Overflow", "[1e400]", false},
        Declined{"MisspeltWord", "[nul]", false}, Declined{"WordRunsOn", "[truex]", false},
        Declined{"Unterminated", "[\"abc", false}, Declined{"ControlCharacter", "[\"a\tb\"]", false},
        Declined{"UnknownEscape", R"(["\x"])", false}, Declined{"Overlong", "[\"\xC0\x80\"]", false},
        Declined{"Surrogate", "[\"\xED\xA0\x80\"]", false},
        Declined{"PastUnicode", "[\"\xF4\x90\x80\x80\"]", false},
        Declined{"CutSequence", "[\"\xE3\x81\"]", false}, Declined{"StrayByte", "[\"\xFF\"]", false},
        Declined{"OpenComment", "[1] /* never closed", false}, Declined{"LoneSlash", "[1] /", false},
        Declined{"TwoValues", "[1] [2]", false}, Declined{"Garbage", "[1] x", false},
        // Valid, but left to nlohmann.
        Declined{"UnicodeEscape", R"(["\u00e9\ud83d\ude00"])", true},
        Declined{"ByteOrderMark", "\xEF\xBB\xBF[1]", true},
        Declined{"NulAfterTheValue", std::string("[1]\0x", 5), true},
        Declined{"NulInALineComment", std::string("[1] //\0", 7), true},
        Declined{"LongWholeNumber", "[1234567890123456789]", true},
        Declined{"PastUnsigned", "[18446744073709551616]", true},
        Declined{"TooDeep", Nested(JsonReader::MAX_DEPTH + 1), true}),
    [](const testing::TestParamInfo<Declined>& info) { return std::string(info.param.name); });

// Decimals of every shape the reader converts itself (up to 15 digits, powers of ten up to 22 either
// way) and some past that, which go to strtod: each the very double nlohmann's strtod gives.
TEST(JsonReaderTest, ReadsDecimalsToTheDoubleStrtodGives) {
    // A fixed seed, so a failing number turns up again on the next run.
    std::mt19937 random(17);
    auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) {
        std::string whole = digits(1 + static_cast<int>(random() % 10));
        // JSON forbids leading zeros, so they are cut, but one digit always stays: "0070" becomes
        // "70", and "000", where the search finds nothing, becomes "0".
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
        std::string number = (random() % 3 == 0 ? "-" : "") + whole;
        if (random() % 4 != 0)
            number += "." + digits(1 + static_cast<int>(random() % 12));
        // Exponents run from -39 to 39, past the 22 on both sides. With at most ten whole digits
        // the values stay below 1e50, so none overflows and gets the text declined.
        if (random() % 2 == 0)
            number += std::string(random() % 2 ? "e" : "E") + (random() % 2 ? "-" : "+") +
                      std::to_string(random() % 40);
        text += (i ? "," : "") + number;
    }
    text += "]";
    nlohmann::json ours;
    // All the numbers share one array, so a single declined number fails the whole read.
    ASSERT_TRUE(JsonReader::Read(text, ours));
    EXPECT_EQ(JsonDifference(ours, NlohmannTree(text)), "");
}

// Every template the game ships: read by our reader, and the same tree as nlohmann's.
TEST(JsonReaderTest, ReadsEveryResourceFileAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Resources::Root())) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        nlohmann::json ours;
        ASSERT_TRUE(JsonReader::Read(text.str(), ours)) << entry.path();
        EXPECT_EQ(JsonDifference(ours, NlohmannTree(text.str())), "") << entry.path();
        ++files;
    }
    // Without this an empty resource folder would pass with nothing compared.
    EXPECT_GT(files, 100);
}

}  // namespace
