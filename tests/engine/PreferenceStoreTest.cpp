// The preference store and its file backend: typed values, atomic saves, damaged files kept aside.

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

// Works on a real folder, dir_, because what matters here is which files remain after a save, a
// failed save or a load.
class PreferenceFileTest : public testing_support::SaveFolderFixture {
protected:
    PreferenceFileTest() : SaveFolderFixture("prefs") {}
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to make them
        // comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(PreferenceStore, KeysHoldOneKindAtATime) {
    PreferenceStore store(std::make_unique<engine::MemoryPreferenceBackend>());
    EXPECT_FALSE(store.HasKey("CoinCount"));
    EXPECT_EQ(store.GetInt("CoinCount", 7), 7);
    store.SetInt("CoinCount", 5);
    store.SetFloat("PlayerSpeed", 60.5f);
    store.SetString("SelectObj", "ItemObj3");
    EXPECT_EQ(store.GetInt("CoinCount"), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("PlayerSpeed"), 60.5f);
    EXPECT_EQ(store.GetString("SelectObj"), "ItemObj3");
    // The stored 5 isn't converted to 5.0: a read of the wrong kind counts as a missing key. The
    // default differs from the stored value, so the two can be told apart.
    EXPECT_FLOAT_EQ(store.GetFloat("CoinCount", -1), -1) << "another kind reads as the default";
    EXPECT_EQ(store.GetInt("SelectObj", -2), -2);
    // The key has one slot for all kinds, so the int is gone after this and the int read below
    // falls back to its default.
    store.SetFloat("CoinCount", 1.0f);
    EXPECT_EQ(store.GetInt("CoinCount", -3), -3) << "writing another kind replaces the value";
    store.DeleteKey("CoinCount");
    EXPECT_FALSE(store.HasKey("CoinCount"));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST(PreferenceStore, FlushWritesOnlyWhenSomethingChanged) {
    auto backend = std::make_unique<engine::MemoryPreferenceBackend>();
    // The store takes ownership in the next line. The backend itself doesn't move, so this pointer
    // stays good as long as the store lives.
    auto* raw = backend.get();
    PreferenceStore store(std::move(backend));
    // With nothing to write, Flush reports success without calling the backend.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(raw->SaveCount(), 0);
    store.SetInt("A", 1);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.Flush());
    // The first flush cleared the dirty state, so this one saves nothing and the count stays at 1.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(raw->SaveCount(), 1);
    // std::get throws if the value is held as another kind, so this checks the kind along with the
    // number.
    EXPECT_EQ(std::get<int>(raw->Load().at("A")), 1);
}

TEST_F(PreferenceFileTest, ValuesSurviveARestart) {
    {
        // The inner block ends this store before the next one opens, so what is read afterwards
        // can come only from the file.
        auto store = Open();
        store->SetInt("NowLevel", 12);
        // A float without a fraction is the hard case: written as a bare -1 it could come back as
        // an int. The int read below must get its default, 99.
        store->SetFloat("UpAndDown", -1.0f);
        store->SetFloat("PlayerSpeed", 60.25f);
        // Quotation marks need escaping in the file, and the three bytes at the end lie outside
        // ASCII. Both have to come back unchanged.
        store->SetString("SelectObj", "ItemObj17 \"quoted\" \xE3\x81\x82");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("NowLevel"), 12);
    EXPECT_FLOAT_EQ(store->GetFloat("UpAndDown"), -1.0f) << "a whole float stays a float";
    EXPECT_EQ(store->GetInt("UpAndDown", 99), 99);
    EXPECT_FLOAT_EQ(store->GetFloat("PlayerSpeed"), 60.25f);
    EXPECT_EQ(store->GetString("SelectObj"), "ItemObj17 \"quoted\" \xE3\x81\x82");
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"}) << "no temporary file is left";
    EXPECT_TRUE(log_.Lines().empty());
}

// A missing file is normal and logs nothing, unlike a damaged one, which logs an error.
TEST_F(PreferenceFileTest, MissingFileIsAFreshInstallWithoutComplaint) {
    auto store = Open();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PreferenceFileTest, DamagedFileLoadsAsDefaultsAndIsKeptAside) {
    std::string valid;
    {
        auto store = Open();
        store->SetInt("CoinCount", 500);
        ASSERT_TRUE(store->Flush());
        // Real saved text is kept so that it can be cut in half below, which gives a file that
        // begins properly and then breaks off.
        valid = ReadRaw(FilePath());
    }
    const std::string damaged[] = {
        valid.substr(0, valid.size() / 2),   // truncated by a crash elsewhere
        "\x01\x02garbage\xff",               // not text at all
        "{\"format\": 99, \"values\": {}}",  // a future format
        "",                                  // empty
    };
    int asideCount = 0;
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Puts the damaged text where the store looks for its file. The previous round moved its
        // file away, so each round starts with just this one.
        WriteRaw(text);
        log_.Clear();
        auto store = Open();
        EXPECT_TRUE(store->Keys().empty()) << "defaults";
        // The numbers go up by one for each damaged file, from .damaged-1 to .damaged-4. A fixed
        // name would let the second file destroy the first.
        ++asideCount;
        const std::string aside = FilePath() + ".damaged-" + std::to_string(asideCount);
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log_.Lines()[0].text.find(aside), std::string::npos) << log_.Lines()[0].text;
        EXPECT_EQ(ReadRaw(aside), text) << "kept byte for byte, never overwritten";
        // The damaged file was moved and not copied, so the next save can't overwrite it.
        EXPECT_FALSE(fs::exists(FilePath()));
    }
    // New progress is saved beside the kept files.
    auto store = Open();
    // The last damaged file is out of the way, so this store starts empty and can save under the
    // usual name.
    store->SetInt("CoinCount", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("CoinCount"), 1);
}

TEST_F(PreferenceFileTest, CrashBeforeTheRenameLeavesThePreviousSaveWhole) {
    auto backend = std::make_unique<FilePreferenceBackend>(dir_.string());
    // Kept to swap the rename step later, after the store has taken ownership of the backend.
    auto* raw = backend.get();
    PreferenceStore store(std::move(backend));
    store.SetInt("CoinCount", 100);
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadRaw(FilePath());

    // Makes the last step of a save fail: the new content has been written to a temporary file but
    // can't take the place of the old one.
    raw->SetRenameFunction([](const std::string&, const std::string&) { return false; });
    store.SetInt("CoinCount", 200);
    EXPECT_FALSE(store.Flush());
    // If the store cleared its dirty state here, the next flush would do nothing and the 200 would
    // be lost.
    EXPECT_TRUE(store.IsDirty()) << "the change is still pending";
    EXPECT_TRUE(log_.Contains(
        LogLevel::Error, "Could not replace the save file " + FilePath() + "; the previous save is kept"));
    EXPECT_EQ(ReadRaw(FilePath()), before);
    // The temporary file is gone after the failure as well, so failed saves don't pile up.
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(Open()->GetInt("CoinCount"), 100);

    // Puts a working rename back. The next flush writes the 200 that is still pending, with no new
    // SetInt call.
    raw->SetRenameFunction([](const std::string& from, const std::string& to) {
        return std::rename(from.c_str(), to.c_str()) == 0;
    });
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Open()->GetInt("CoinCount"), 200);
}

TEST_F(PreferenceFileTest, SaveDirectoryIsMadeWhenMissing) {
    // Two missing levels, so making only the last folder wouldn't be enough.
    const fs::path nested = dir_ / "a" / "b";
    PreferenceStore store(std::make_unique<FilePreferenceBackend>(nested.string()));
    store.SetInt("X", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(fs::exists(nested / "preferences.json"));
}

TEST(UserDataDirectory, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied into a string at once, because the pointer from getenv may no longer be good after
    // setenv or unsetenv.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(engine::DefaultUserDataDirectory("com.velmora.paragliderrace"),
              "/tmp/xdg-test/com.velmora.paragliderrace");
    unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the path falls back to .local/share below the home folder. That part
    // is checked only where HOME is set.
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(engine::DefaultUserDataDirectory("app"), std::string(home) + "/.local/share/app");
    }
    // The environment belongs to the whole process, so the old value is put back for later tests.
    // If there was none, the unsetenv above has already restored that state.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
