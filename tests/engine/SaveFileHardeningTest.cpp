// The save file under hostile conditions: values out of range or of the wrong kind, non-finite
// floats, things that are not regular files in its place, and a folder that cannot be written.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "SaveFolderFixture.h"
#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace fs = std::filesystem;
using engine::FilePreferenceBackend;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

class SaveFileHardeningTest : public testing_support::SaveFolderFixture {
protected:
    SaveFileHardeningTest() : SaveFolderFixture("save-hardening") {}
    int ErrorsHolding(const std::string& text) const { return log_.CountHolding(LogLevel::Error, text); }
};

// A save with three good values and one bad one.
std::string SaveWith(const std::string& badEntry) {
    return R"({"format": 1, "values": {"CoinCount": {"int": 500}, "Bad": )" + badEntry +
           R"(, "PlayerSpeed": {"float": 60}, "SelectObj": {"string": "ItemObj3"}}})";
}

TEST_F(SaveFileHardeningTest, OneBadValueCostsOnlyItself) {
    const char* badEntries[] = {
        R"({"float": 1e39})",         // beyond the float range: would be read as infinity
        R"({"float": -1e300})",       // far beyond
        R"({"float": null})",         // what an infinity used to be written as
        R"({"float": "60"})",         // a number as text
        R"({"int": 10000000000})",    // beyond int
        R"({"int": -10000000000})",   // far below int
        R"({"int": 2.5})",            // not whole
        R"({"int": true})",           // a flag
        R"({"string": 5})",           // not a text
        R"({"bool": true})",          // a kind this format does not have
        R"(5)",                       // no kind at all
        R"({"int": 1, "float": 2})",  // two kinds
        R"({})",                      // none
    };
    int copies = 0;
    for (const char* bad : badEntries) {
        SCOPED_TRACE(bad);
        WriteRaw(SaveWith(bad));
        log_.Clear();
        auto store = Open();
        EXPECT_EQ(store->GetInt("CoinCount"), 500);
        EXPECT_FLOAT_EQ(store->GetFloat("PlayerSpeed"), 60.0f);
        EXPECT_EQ(store->GetString("SelectObj"), "ItemObj3");
        EXPECT_FALSE(store->HasKey("Bad"));
        EXPECT_EQ(ErrorsHolding("Save file " + FilePath() + ": the value Bad should be"), 1);
        EXPECT_TRUE(fs::exists(FilePath())) << "the file with the good values stays in place";
        ++copies;
        EXPECT_TRUE(fs::exists(FilePath() + ".damaged-" + std::to_string(copies))) << "the file as it was";

        // The next save holds the good values only, and the one after that reads cleanly.
        store->SetInt("NowLevel", 4);
        ASSERT_TRUE(store->Flush());
        log_.Clear();
        auto again = Open();
        EXPECT_EQ(again->GetInt("CoinCount"), 500);
        EXPECT_EQ(again->GetInt("NowLevel"), 4);
        EXPECT_TRUE(log_.Lines().empty());
    }
}

TEST_F(SaveFileHardeningTest, NonFiniteFloatsNeverReachTheFile) {
    auto store = Open();
    store->SetFloat("PlayerSpeed", 60.0f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        store->SetFloat("PlayerSpeed", bad);
        EXPECT_FLOAT_EQ(store->GetFloat("PlayerSpeed"), 60.0f) << "the old value is kept";
    }
    store->SetFloat("Fresh", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(store->HasKey("Fresh"));
    EXPECT_EQ(ErrorsHolding("cannot hold a number that is not finite"), 4);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ReadRaw(FilePath()).find("null"), std::string::npos);
    EXPECT_FLOAT_EQ(Open()->GetFloat("PlayerSpeed"), 60.0f);
}

TEST_F(SaveFileHardeningTest, OnlyARegularFileOfBoundedSizeIsRead) {
    struct Intruder {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Intruder intruders[] = {
        {"a FIFO with no writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "it is not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is not a regular file"},
        {"a file too large to be a save",
         [](const std::string& p) {
             std::ofstream(p) << "{";
             fs::resize_file(p, FilePreferenceBackend::kMaxFileBytes + 1);
         },
         "larger than"},
        {"a link to nowhere", [](const std::string& p) { fs::create_symlink("/nonexistent/save", p); },
         "No such file"},
    };
    int aside = 0;
    for (const Intruder& intruder : intruders) {
        SCOPED_TRACE(intruder.what);
        intruder.make(FilePath());
        log_.Clear();
        const auto started = std::chrono::steady_clock::now();
        auto store = Open();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "no hang";
        EXPECT_TRUE(store->Keys().empty());
        ++aside;
        EXPECT_EQ(ErrorsHolding(intruder.reason), 1) << (log_.Lines().empty() ? "" : log_.Lines()[0].text);
        EXPECT_EQ(ErrorsHolding("the file is kept as " + FilePath() + ".damaged-" + std::to_string(aside)),
                  1);
        // The game saves again in its place.
        store->SetInt("CoinCount", aside);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(Open()->GetInt("CoinCount"), aside);
        fs::remove(FilePath());
    }
}

// Fails every save, counting the attempts.
class FailingBackend : public engine::PreferenceBackend {
public:
    explicit FailingBackend(int* attempts) : attempts_(attempts) {}
    engine::PreferenceValues Load() override { return {}; }
    bool Save(const engine::PreferenceValues&) override {
        ++*attempts_;
        return false;
    }

private:
    int* attempts_;
};

TEST_F(SaveFileHardeningTest, AFailingSaveIsRetriedAtTheNextChangeOrAfterTheDelay) {
    int attempts = 0;
    PreferenceStore::Install(std::make_unique<PreferenceStore>(std::make_unique<FailingBackend>(&attempts)));
    PreferenceStore& store = PreferenceStore::Current();
    store.SetInt("CoinCount", 1);
    for (int frame = 0; frame < 600; ++frame)
        PreferenceStore::FlushIfInstalled();
    EXPECT_EQ(attempts, 1) << "ten seconds of frames, one attempt";
    store.SetInt("CoinCount", 2);
    PreferenceStore::FlushIfInstalled();
    PreferenceStore::FlushIfInstalled();
    EXPECT_EQ(attempts, 2) << "a change is tried at once";
    store.SetRetryDelay(std::chrono::milliseconds(0));
    PreferenceStore::FlushIfInstalled();
    EXPECT_EQ(attempts, 3) << "and again once the delay has passed";
    EXPECT_TRUE(store.IsDirty());
    PreferenceStore::Install(nullptr);
}

TEST_F(SaveFileHardeningTest, AnUnwritableFolderIsLoggedOncePerDistinctFailure) {
    // A file where the save folder should be.
    const fs::path blocker = dir_ / "blocker";
    std::ofstream(blocker) << "not a folder";
    const std::string saveDir = (blocker / "save").string();
    PreferenceStore::Install(
        std::make_unique<PreferenceStore>(std::make_unique<FilePreferenceBackend>(saveDir)));
    PreferenceStore& store = PreferenceStore::Current();
    store.SetRetryDelay(std::chrono::milliseconds(0));  // retried every frame: the log still stays quiet
    for (int frame = 0; frame < 300; ++frame) {
        store.SetInt("CoinCount", frame);
        PreferenceStore::FlushIfInstalled();
    }
    EXPECT_EQ(ErrorsHolding("Could not write the save file"), 1);
    EXPECT_EQ(ErrorsHolding("Not a directory"), 1);
    EXPECT_TRUE(store.IsDirty());

    // The way is cleared: the next attempt saves, says so, and a new failure is reported afresh.
    fs::remove(blocker);
    PreferenceStore::FlushIfInstalled();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Save file " + saveDir + "/preferences.json written again"));
    EXPECT_EQ(PreferenceStore(std::make_unique<FilePreferenceBackend>(saveDir)).GetInt("CoinCount"), 299);
    PreferenceStore::Install(nullptr);
}

}  // namespace
