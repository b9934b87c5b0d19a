// The two-language text table: the column by system language, the table's line and field rules,
// the escapes, a flip at run time, a missing table, and the shipped table itself.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SystemLanguage.h"
#include "framework/LanguageScript.h"
#include "support/TestFolder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using Velmora::LanguageScript;
using Id = Velmora::LanguageScript::eDISPLAY_NO;

namespace {

// LanguageScript keeps its table and column in static state, loaded on first use, so one test's
// table would answer in the next. The fixture resets that state on both sides of a test. A test
// names its table, and its system language if not English, before the first lookup; later changes
// need LoadCsv.
class LanguageScriptTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        folder_ = testing_support::FreshTestFolder("paraglider-language");
        fs::create_directories(folder_ / "Framework" / "CSV");
        savedRoot_ = engine::Resources::Root();
        LanguageScript::ResetStaticState();
        // English is the default here, so lookups read column 1 unless a test sets another tag or
        // column.
        engine::SystemLanguage::SetTag("en_US.UTF-8");
    }
    void TearDown() override {
        LanguageScript::ResetStaticState();
        engine::SystemLanguage::SetSource(nullptr);
        // The root goes back before the folder is deleted, so that it is not left pointing at a
        // folder that is gone.
        engine::Resources::SetRoot(savedRoot_);
        fs::remove_all(folder_);
        TestWorld::TearDown();
    }

    // The table the next first use reads, instead of the shipped one.
    void UseTable(const std::string& text) {
        // Binary mode keeps the line endings exactly as a test typed them. The stream is a
        // temporary that closes at the end of this statement, so the file is complete before the
        // folder is searched.
        std::ofstream(folder_ / "Framework" / "CSV" / "Language.csv", std::ios::binary) << text;
        engine::Resources::AddSearchFolder(folder_.string());
    }
    // SetUp makes the folders but no table, so with the root here the lookup finds none.
    void UseNoTable() { engine::Resources::SetRoot(folder_.string()); }
    // Takes a plain number so that a tiny table can be asked by row, whatever the enum calls that
    // row.
    static std::string Str(int id) { return LanguageScript::GetStr(static_cast<Id>(id)); }

    fs::path folder_;
    std::string savedRoot_;
};

struct LanguageCase {
    const char* name;
    const char* systemTag;
    int column;
    const char* logLine;
    const char* text;
};

// The fixture's SetUp runs first and sets the English tag, which the test body then replaces with
// the case's own.
class SystemLanguageColumnTest : public LanguageScriptTest,
                                 public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SystemLanguageColumnTest, TheColumnFollowsTheSystemLanguageOnFirstUse) {
    const LanguageCase& c = GetParam();
    // Has to come before the first lookup, which is when the column is chosen.
    engine::SystemLanguage::SetTag(c.systemTag);
    UseTable("はい,Yes\n");
    EXPECT_EQ(Str(0), c.text);
    EXPECT_EQ(LanguageScript::LanguageNo(), c.column);
    EXPECT_EQ(log_.Count(LogLevel::Info, c.logLine), 1);
}

// Japanese is recognised with and without a region or encoding after it; the other tags here fall
// to column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguageColumnTest,
    ::testing::Values(LanguageCase{"JapaneseLocale", "ja_JP.UTF-8", 0, "SystemLanguage = Japanese", "はい"},
                      LanguageCase{"JapaneseBrowser", "ja", 0, "SystemLanguage = Japanese", "はい"},
                      LanguageCase{"EnglishLocale", "en_US.UTF-8", 1, "SystemLanguage = No Japanese", "Yes"},
                      LanguageCase{"PlainC", "C", 1, "SystemLanguage = No Japanese", "Yes"},
                      LanguageCase{"NoneNamed", "", 1, "SystemLanguage = No Japanese", "Yes"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageScriptTest, BlankLinesAndEveryLineEndingLeaveTheIdsInPlace) {
    UseTable("\n\r\nzero-j,zero\r\n\r\n\rone-j,one\rtwo-j,two\n\n\nthree-j,three");
    // This is the first use in the test, so the count loads the table by itself. The blank lines,
    // whether ended by LF, CR LF or a lone CR, take no id: four records remain.
    EXPECT_EQ(LanguageScript::LoadedCount(), 4);
    EXPECT_EQ(Str(0), "zero");
    EXPECT_EQ(Str(1), "one");
    EXPECT_EQ(Str(2), "two");
    EXPECT_EQ(Str(3), "three") << "the last line needs no ending";
}

TEST_F(LanguageScriptTest, AShortRecordIsReportedAndEveryLaterIdAnswersForTheOneBelow) {
    // Column 1 is read, and the second record has only column 0. It is dropped, which leaves a, c,
    // d as ids 0, 1, 2.
    UseTable("a-j,a\nonly-japanese\nc-j,c\nd-j,d\n");
    EXPECT_EQ(LanguageScript::LoadedCount(), 3);
    EXPECT_EQ(log_.Count(LogLevel::Error, "language csv no data : only-japanese"), 1);
    EXPECT_EQ(Str(1), "c") << "the short record took no position";
    EXPECT_EQ(Str(2), "d");

    LanguageScript::SetLanguageNo(LanguageScript::SYSTEM_LANGUAGE_JP);
    // Loading again replaces the records instead of adding to them: the count becomes 4, not 3 +
    // 4.
    LanguageScript::LoadCsv();
    EXPECT_EQ(Str(1), "only-japanese") << "column 0 has the field, so nothing shifts";
    EXPECT_EQ(LanguageScript::LoadedCount(), 4);
}

TEST_F(LanguageScriptTest, ACommaInsideTheJapaneseTextEndsItsField) {
    // There is no quoting, so the first record has three fields and the third is never read.
    UseTable("前半,後半,English\n,empty-japanese\n");
    EXPECT_EQ(Str(0), "後半") << "the part after the comma takes column 1";
    EXPECT_EQ(Str(1), "empty-japanese");
    LanguageScript::SetLanguageNo(LanguageScript::SYSTEM_LANGUAGE_JP);
    LanguageScript::LoadCsv();
    EXPECT_EQ(Str(0), "前半");
    EXPECT_EQ(Str(1), "") << "an empty field is a text, not a missing one";
    EXPECT_EQ(log_.Count(LogLevel::Error, "language csv no data : ,empty-japanese"), 0);
}

TEST_F(LanguageScriptTest, BothTypedLineBreakEscapesBecomeOneNewline) {
    // The raw strings hold typed backslashes, while the plain "\n" pieces between them are real
    // line ends that close a record.
    UseTable(R"(j,first\r\nsecond)"
             "\n"
             R"(j,first\nsecond)"
             "\n"
             R"(j,a\r\n\nb\\nc)"
             "\n"
             R"(j, spaced ,x)"
             "\n");
    EXPECT_EQ(Str(0), "first\nsecond");
    EXPECT_EQ(Str(1), "first\nsecond");
    // Read from the left: a, the long escape, the short escape, b, a single backslash that stays,
    // the short escape, c.
    EXPECT_EQ(Str(2), "a\n\nb\\\nc") << "the longer escape is taken first and never split";
    EXPECT_EQ(Str(3), " spaced ") << "spaces are kept";
}

TEST_F(LanguageScriptTest, ALeadingByteOrderMarkIsNotPartOfTheFirstRecord) {
    UseTable("\xEF\xBB\xBFはい,Yes\n");
    // The mark sits directly before column 0, so a leftover would show there; a lookup in column 1
    // would not notice it.
    LanguageScript::SetLanguageNo(LanguageScript::SYSTEM_LANGUAGE_JP);
    LanguageScript::LoadCsv();
    EXPECT_EQ(Str(0), "はい");
}

TEST_F(LanguageScriptTest, AFlipAtRunTimeAnswersAtOnceAndIsNotKept) {
    UseTable("はい,Yes\nいいえ,No\n");
    ASSERT_EQ(Str(1), "No");
    LanguageScript::SetLanguageNo(LanguageScript::SYSTEM_LANGUAGE_JP);
    EXPECT_EQ(Str(1), "No") << "setting the column alone does not reload";
    LanguageScript::LoadCsv();
    EXPECT_EQ(Str(1), "いいえ");
    EXPECT_TRUE(Store().Keys().empty()) << "nothing is written to the preference store";

    LanguageScript::ResetStaticState();  // the next app run
    // With the state gone the column is worked out again from the English tag, so the flip to
    // Japanese is lost.
    EXPECT_EQ(LanguageScript::LanguageNo(), LanguageScript::SYSTEM_LANGUAGE_NO_JP);
    EXPECT_EQ(Str(1), "No");
}

TEST_F(LanguageScriptTest, AMissingTableLogsOnceAndEveryTextIsEmpty) {
    UseNoTable();
    EXPECT_EQ(Str(0), "");
    EXPECT_EQ(LanguageScript::LoadedCount(), 0);
    int tableErrors = 0;
    // Lines of any level that name the table's path are counted. Two calls have asked for the
    // missing table by now, so a count of one shows that a failed load is not tried again.
    for (const engine::LogLine& line : log_.Lines())
        tableErrors += line.text.find("Framework/CSV/Language") != std::string::npos;
    EXPECT_EQ(tableErrors, 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "LanguageScript: no text for id 0 (the table holds 0)"));
}

TEST_F(LanguageScriptTest, AnIdPastTheTableIsReportedAndAnswersEmpty) {
    UseTable("a-j,a\n");
    // This id is 20, far past the single record, and gets an empty text instead of a read beyond
    // the table.
    EXPECT_EQ(LanguageScript::GetStr(Id::LOADING_MESSAGE), "");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "LanguageScript: no text for id 20 (the table holds 1)"));
}

TEST_F(LanguageScriptTest, TheShippedTableHasAUsableTextForEveryIdInBothLanguages) {
    // No test table is set up, so the shipped one is read. The explicit load is needed for the
    // second column, because the first is still in memory.
    for (int column : {LanguageScript::SYSTEM_LANGUAGE_JP, LanguageScript::SYSTEM_LANGUAGE_NO_JP}) {
        SCOPED_TRACE(column);
        LanguageScript::SetLanguageNo(column);
        LanguageScript::LoadCsv();
        // A short record would lower the count and shift the ids after it, so equality also guards
        // the order.
        EXPECT_EQ(LanguageScript::LoadedCount(), LanguageScript::DISPLAY_NO_COUNT);
        for (int id = 0; id < LanguageScript::DISPLAY_NO_COUNT; ++id) {
            const std::string text = Str(id);
            EXPECT_FALSE(text.empty()) << "id " << id;
            EXPECT_EQ(text.find('\\'), std::string::npos) << "id " << id << " keeps an escape: " << text;
        }
    }
    for (const engine::LogLine& line : log_.Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // The Japanese column is Japanese: every text holds characters beyond ASCII.
    LanguageScript::SetLanguageNo(LanguageScript::SYSTEM_LANGUAGE_JP);
    // The loop above ended on column 1, so the Japanese texts have to be loaded again.
    LanguageScript::LoadCsv();
    for (int id = 0; id < LanguageScript::DISPLAY_NO_COUNT; ++id) {
        const std::string text = Str(id);
        EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << "id " << id << ": " << text;
    }
}

}  // namespace
