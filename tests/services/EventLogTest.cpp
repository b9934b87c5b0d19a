// The local event log: its JSON lines, sequence numbers across runs, the accepted mark, the file's
// size bound with rotation, and damaged or unwritable files.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/analytics/EventLog.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using services::EventLog;
using services::FileEventLogStore;

namespace {

// Works on a real folder through FileEventLogStore, so the tests can open the same files again as
// a later run would, or damage them beforehand.
class EventLogTest : public ::testing::Test {
protected:
    // The folder is removed here as well as in TearDown, because files left by a run that broke
    // off would shift the sequence numbers.
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir_ = testing_support::TestFolderPath("paraglider-eventlog");
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call makes a new log over the same folder, which is how the tests play a later run. The
    // fixed clock lets whole lines be compared. The default bound is far above what the short
    // tests write, so they never rotate.
    std::unique_ptr<EventLog> OpenLog(const std::string& session, size_t maxFileBytes = 64 * 1024) {
        auto log = std::make_unique<EventLog>(
            std::make_unique<FileEventLogStore>(dir_.string(), maxFileBytes), session);
        log->SetClock([] { return int64_t{1798113600123}; });
        return log;
    }
    // Parses with exceptions off: a bad line becomes a discarded value that fails the comparison
    // in the test, instead of throwing out of it.
    static std::vector<nlohmann::json> Parsed(const std::vector<std::string>& lines) {
        std::vector<nlohmann::json> events;
        for (const std::string& line : lines)
            events.push_back(nlohmann::json::parse(line, nullptr, false));
        return events;
    }
    // Reads the file while the log may still be open, so it sees only lines that have already been
    // written through.
    std::vector<nlohmann::json> FileEvents(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return Parsed(lines);
    }

    // Error lines that hold `part`.
    int ErrorsWith(const std::string& part) const { return log_.CountHolding(engine::LogLevel::Error, part); }

    fs::path dir_;
    engine::LogCapture log_;
};

// Both sides are parsed, so spacing and the order of the keys do not matter. A progression event
// has no parameters of its own; its status is stored as one.
TEST_F(EventLogTest, EachEventIsOneJsonLineWithTimeSessionNameAndParameters) {
    auto log = OpenLog("session-a");
    log->NamedEvent("LevelClear", {{"Level", "Level4"}});
    log->ProgressionEvent("complete", "Start");
    const auto events = FileEvents(dir_ / "events.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], nlohmann::json::parse(R"({"seq":1,"time":1798113600123,"session":"session-a",
        "kind":"event","name":"LevelClear","parameters":{"Level":"Level4"}})"));
    EXPECT_EQ(events[1], nlohmann::json::parse(R"({"seq":2,"time":1798113600123,"session":"session-a",
        "kind":"progression","name":"Start","parameters":{"status":"complete"}})"));
}

// Events 1 to 5 are written and 3 is marked, which leaves 4 and 5 waiting. The second run goes on
// with 6. The inner block closes the first log before the folder is opened again.
TEST_F(EventLogTest, SequenceNumbersGoOnAcrossRunsAndAcceptedEventsNoLongerWait) {
    {
        auto log = OpenLog("first");
        for (int i = 0; i < 5; ++i)
            log->NamedEvent("E" + std::to_string(i), {});
        // The mark is inclusive: everything up to and including 3 counts as accepted.
        log->MarkAccepted(3);
        ASSERT_EQ(log->Waiting().size(), 2u);
        EXPECT_EQ(log->Waiting().front().sequence, 4);
    }
    auto log = OpenLog("second");
    EXPECT_EQ(log->AcceptedSequence(), 3);
    ASSERT_EQ(log->Waiting().size(), 2u) << "the two unaccepted events of the last run wait";
    log->NamedEvent("E5", {});
    EXPECT_EQ(log->Waiting().back().sequence, 6);
    EXPECT_EQ(Parsed({log->Waiting().back().line})[0]["session"], "second");

    // Even with the log files gone, new events never reuse an accepted number.
    fs::remove(dir_ / "events.jsonl");
    // With the file removed, this mark of 6 is the only thing left on disk to count from, so the
    // next event has to be 7.
    log->MarkAccepted(6);
    auto fresh = OpenLog("third");
    fresh->NamedEvent("E6", {});
    EXPECT_EQ(fresh->Waiting().front().sequence, 7);
}

// A line is over 100 bytes, so 200 of them pass 20,000 bytes, while two files hold 4,000 at most.
// The log must therefore rotate several times and drop its oldest events.
TEST_F(EventLogTest, TheFileIsRotatedSoTheLogStaysWithinItsBound) {
    constexpr size_t kMaxFileBytes = 2000;
    auto log = OpenLog("s", kMaxFileBytes);
    for (int i = 0; i < 200; ++i)
        log->NamedEvent("LevelClear", {{"Level", "Level" + std::to_string(i)}});
    EXPECT_LE(fs::file_size(dir_ / "events.jsonl"), kMaxFileBytes);
    EXPECT_LE(fs::file_size(dir_ / "events.1.jsonl"), kMaxFileBytes);
    // No event is accepted in this test, so no mark file adds to the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "two log files, no third";
    // A separate store reads the files back, which shows the order comes from disk and not from
    // the log's memory. Steps of exactly one also cover the border between the older and the newer
    // file.
    const auto kept = Parsed(FileEventLogStore(dir_.string(), kMaxFileBytes).ReadLines());
    ASSERT_GT(kept.size(), 10u);
    EXPECT_EQ(kept.back()["seq"], 200) << "the newest are kept";
    for (size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]["seq"], kept[i - 1]["seq"].get<int>() + 1) << "in order, without gaps";
}

TEST_F(EventLogTest, DamagedLinesAndADamagedMarkAreSkippedWithALogLine) {
    fs::create_directories(dir_);
    {
        // The inner block closes both streams, so their contents are on disk before the log opens.
        std::ofstream out(dir_ / "events.jsonl");
        out << R"({"seq":1,"name":"A"})"
            << "\n"
            << "{\"seq\": \"two\"}\n"
            << "not json at all\n"
            << R"({"seq":4,"name":"B"})"
            << "\n";
        std::ofstream mark(dir_ / "events-accepted.json");
        mark << R"({"accepted": -3})";
    }
    auto log = OpenLog("s");
    EXPECT_EQ(log->AcceptedSequence(), 0);
    ASSERT_EQ(log->Waiting().size(), 2u);
    log->NamedEvent("C", {});
    EXPECT_EQ(log->Waiting().back().sequence, 5);
    EXPECT_EQ(ErrorsWith((dir_ / "events.jsonl").string() +
                         " has 2 line(s) without a whole number in the field seq"),
              1);
    EXPECT_EQ(
        ErrorsWith((dir_ / "events-accepted.json").string() + " has no whole number in the field accepted"),
        1);
}

// A plain file in the folder's place makes the open fail whatever rights the user has, unlike a
// folder without write permission, which root could still write to.
TEST_F(EventLogTest, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    fs::create_directories(dir_.parent_path());
    std::ofstream(dir_.string()) << "a file where the folder should be";
    auto log = OpenLog("s");
    log->NamedEvent("A", {});
    log->NamedEvent("B", {});
    EXPECT_EQ(ErrorsWith("Could not open the event log"), 1);
    EXPECT_EQ(log->Waiting().size(), 2u) << "still waiting in memory for this run";
    fs::remove(dir_);
}

// The old values are copied into strings before the first setenv, since changing the environment
// can invalidate the pointers from getenv. The checks are EXPECTs, so a failed one still reaches
// the lines that restore the variables.
TEST(EventLogStateFolder, FollowsXdgStateHomeOrFallsBackToTheHomeFolder) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const std::string keepState = savedState ? savedState : "";
    const std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
    EXPECT_EQ(services::DefaultUserStateDirectory("com.example.game"), "/tmp/state-here/com.example.game");
    // A relative path is passed over as if the variable were not set, so HOME decides.
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(services::DefaultUserStateDirectory("com.example.game"),
              "/home/pilot/.local/state/com.example.game");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(services::DefaultUserStateDirectory("com.example.game"),
              "/home/pilot/.local/state/com.example.game");
    if (savedState)
        setenv("XDG_STATE_HOME", keepState.c_str(), 1);
    setenv("HOME", keepHome.c_str(), 1);
}

TEST_F(EventLogTest, AFifoOrADeviceInPlaceOfALogFileNeitherBlocksNorIsRead) {
    // Each would block the open (a FIFO without a writer or reader) or never end (/dev/zero).
    for (const char* name : {"events.jsonl", "events.1.jsonl", "events-accepted.json"}) {
        SCOPED_TRACE(name);
        // A fresh folder for each name, so that only one file is a FIFO at a time.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0);
        log_.Clear();
        FileEventLogStore store(dir_.string(), 64 * 1024);
        // The three calls together append, read the lines and read the mark, so each of the names
        // is met by one of them. The test finishing at all is part of the proof.
        store.Append("{\"event\": \"a\"}");
        (void)store.ReadLines();
        EXPECT_EQ(store.AcceptedSequence(), 0);
        // More than one of the calls may meet the same FIFO and report it, hence at least one line
        // and not exactly one.
        EXPECT_GE(ErrorsWith("is not a regular file"), 1);
    }
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The check has to look at what the link points to. Removing the folder later deletes only the
    // link, not the device.
    fs::create_symlink("/dev/zero", dir_ / "events-accepted.json");
    log_.Clear();
    EXPECT_EQ(FileEventLogStore(dir_.string(), 64 * 1024).AcceptedSequence(), 0);
    EXPECT_EQ(
        ErrorsWith("The upload mark " + (dir_ / "events-accepted.json").string() + " is not a regular file"),
        1);
}

}  // namespace
