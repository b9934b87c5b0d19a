// The system language: which locale variable wins, and which tags count as Japanese.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SystemLanguage.h"

using engine::SystemLanguage;

namespace {

// Sets up the locale environment for each case and asks which language tag results and whether it
// counts as Japanese. The environment and the installed source are process-wide, so the fixture
// saves and clears the variables first, then restores them and drops any source at the end.
// Table-driven cases cover precedence among the variables, and the tag rules are checked on plain
// strings with no environment involved.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the real ones back afterwards.
class LocaleEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            // The text is copied before the variable is unset, since getenv's pointer may not stay
            // valid after that. An absent variable is kept as nullopt, distinct from an empty one,
            // so that it can be unset again later.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
        SystemLanguage::SetSource(nullptr);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        SystemLanguage::SetSource(nullptr);
    }
    // Null leaves the variable unset, which relies on SetUp having cleared it; an empty string is
    // really set.
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

// Null stands for a variable that is not set and "" for one that is set but empty.
struct EnvironmentCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

class LocaleVariableTest : public LocaleEnvironmentTest,
                           public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(LocaleVariableTest, TheFirstNonEmptyVariableNamesTheLanguage) {
    const EnvironmentCase& c = GetParam();
    Set("LC_ALL", c.lcAll);
    Set("LC_MESSAGES", c.lcMessages);
    Set("LANG", c.lang);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), c.expected);
    EXPECT_EQ(SystemLanguage::Tag(), c.expected) << "with no source installed the environment is read";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleVariableTest,
    ::testing::Values(EnvironmentCase{"LangOnly", nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
                      EnvironmentCase{"MessagesBeatsLang", nullptr, "en_GB.UTF-8", "ja_JP.UTF-8",
                                      "en_GB.UTF-8"},
                      EnvironmentCase{"AllBeatsEveryOther", "ja_JP.UTF-8", "en_GB.UTF-8", "C", "ja_JP.UTF-8"},
                      EnvironmentCase{"EmptyIsSkipped", "", "", "ja_JP.UTF-8", "ja_JP.UTF-8"},
                      EnvironmentCase{"NothingSet", nullptr, nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

TEST_F(LocaleEnvironmentTest, AnInstalledSourceWinsUntilItIsTakenAway) {
    Set("LANG", "C");
    // The installed tag has to win over LANG, which is "C" and not Japanese.
    SystemLanguage::SetTag("ja-JP");
    EXPECT_TRUE(SystemLanguage::IsJapanese());
    SystemLanguage::SetSource(nullptr);
    EXPECT_EQ(SystemLanguage::Tag(), "C");
    EXPECT_FALSE(SystemLanguage::IsJapanese());
}

TEST(SystemLanguageTag, JapaneseIsJaAloneOrFollowedByARegionEncodingOrModifier) {
    for (const char* tag : {"ja", "ja_JP.UTF-8", "ja-JP", "JA_jp", "ja.eucJP", "ja@modifier"})
        EXPECT_TRUE(SystemLanguage::IsJapaneseTag(tag)) << tag;
    // "jav" begins with ja but goes on with a letter, and "zh-Hans-JP" has only the region of
    // Japan, so neither counts.
    for (const char* tag : {"", "j", "C", "POSIX", "en_US.UTF-8", "jav", "jv-ID", "zh-Hans-JP"})
        EXPECT_FALSE(SystemLanguage::IsJapaneseTag(tag)) << tag;
}

}  // namespace
