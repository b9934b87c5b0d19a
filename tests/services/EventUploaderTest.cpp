// The uploader's rules without a network: which addresses it takes, how batches are cut, when a
// failed batch is tried again, and that an accepted batch is never sent again.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/analytics/EventLog.h"

using services::EventLog;
using services::EventUploader;
using services::UploadTransport;

namespace {

// Answers each batch as the test says, and keeps the bodies.
class ScriptedTransport : public UploadTransport {
public:
    // Takes every batch and leaves it in flight until Poll gives the answer.
    bool Start(const std::string& body) override {
        bodies.push_back(body);
        pending = true;
        return true;
    }
    // An answer other than Pending is given once and ends the batch; after that the transport is
    // idle until the next Start. While answer is Pending the batch stays in flight.
    Result Poll() override {
        if (!pending)
            return Result::Idle;
        if (answer == Result::Pending)
            return Result::Pending;
        pending = false;
        return answer;
    }
    std::string LastError() const override { return "HTTP 503"; }

    std::vector<std::string> bodies;
    Result answer = Result::Accepted;
    bool pending = false;
};

// Joins a log in memory, an uploader and a scripted transport. The tests add events, call Poll on
// the log and read the bodies that came out at the transport.
class EventUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        log_ = std::make_unique<EventLog>(std::make_unique<services::MemoryEventLogStore>(), "s");
        auto transport = std::make_unique<ScriptedTransport>();
        transport_ = transport.get();
        EventUploader::Settings settings;
        settings.firstRetrySeconds = 1.0;
        settings.longestRetrySeconds = 4.0;
        settings.maxBatchEvents = 50;
        auto uploader = std::make_unique<EventUploader>(std::move(transport), "http://collector", settings);
        // The clock reads now_ anew at each call, so a test moves time by changing the member and
        // never has to sleep.
        uploader->SetClock([this] { return now_; });
        log_->SetUploader(std::move(uploader));
    }
    void Log(int count) {
        for (int i = 0; i < count; ++i)
            log_->NamedEvent("LevelClear", {{"Level", "Level" + std::to_string(i)}});
    }
    // The sequence numbers in one batch, in the order sent. A batch that was never sent makes at()
    // throw, which fails the test.
    std::vector<int64_t> BatchSeqs(size_t batch) const {
        std::vector<int64_t> seqs;
        const nlohmann::json body = nlohmann::json::parse(transport_->bodies.at(batch), nullptr, false);
        for (const nlohmann::json& event : body["events"])
            seqs.push_back(event["seq"]);
        return seqs;
    }

    std::unique_ptr<EventLog> log_;
    ScriptedTransport* transport_ = nullptr;
    double now_ = 100.0;
    engine::LogCapture capture_;
};

// The scheme may be in capitals, a host has to follow it, and spaces or line breaks are refused
// anywhere in the address. An address without a scheme is not completed.
TEST(CollectorAddress, OnlyPlainHttpAndHttpsAddressesAreTaken) {
    struct Case {
        const char* url;
        bool taken;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/events", true},
        {"https://collector.example/e", true},
        {"HTTPS://Collector.example/", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"ftp://host/x", false},
        {"http://host/a b", false},
        {"http://host/\n", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::IsCollectorAddress(c.url), c.taken) << c.url;
}

// With at most 50 events to a batch, 120 events go as 50, 50 and 20. Ten polls are more than these
// need, so a batch sent twice would show as a fourth body.
TEST_F(EventUploaderTest, WaitingEventsGoInBatchesAndAcceptedOnesNeverAgain) {
    Log(120);
    for (int i = 0; i < 10; ++i)
        log_->Poll();
    ASSERT_EQ(transport_->bodies.size(), 3u);
    EXPECT_EQ(BatchSeqs(0).front(), 1);
    EXPECT_EQ(BatchSeqs(0).size(), 50u);
    EXPECT_EQ(BatchSeqs(1).front(), 51);
    EXPECT_EQ(BatchSeqs(2).back(), 120);
    EXPECT_TRUE(log_->Waiting().empty());
    EXPECT_EQ(log_->Store().AcceptedSequence(), 120);
    Log(1);
    log_->Poll();
    // Polls once more after the new event has gone, to give a repeated sending the chance to show.
    log_->Poll();
    ASSERT_EQ(transport_->bodies.size(), 4u);
    EXPECT_EQ(BatchSeqs(3), std::vector<int64_t>{121}) << "only the new one";
}

// Two events of 25,000 characters fit into 61,440 bytes, but three would take over 75,000. The
// size therefore cuts the batch long before the limit of 50 events does, and the third event is
// left for a later one.
TEST_F(EventUploaderTest, ABatchIsKeptUnderTheBrowsersKeepaliveLimit) {
    log_->NamedEvent("Big", {{"Level", std::string(25000, 'x')}});
    log_->NamedEvent("Big", {{"Level", std::string(25000, 'y')}});
    log_->NamedEvent("Big", {{"Level", std::string(25000, 'z')}});
    log_->Poll();
    ASSERT_EQ(transport_->bodies.size(), 1u);
    EXPECT_LE(transport_->bodies[0].size(), 60u * 1024u);
    EXPECT_EQ(BatchSeqs(0), (std::vector<int64_t>{1, 2}));
}

// The waits are 1, 2, 4, 4 and 4 seconds, 15 in all, so the 40 seconds played leave ample room for
// six attempts.
TEST_F(EventUploaderTest, AFailedBatchIsTriedAgainAfterADelayThatDoublesUpToItsLimit) {
    transport_->answer = UploadTransport::Result::Failed;
    Log(3);
    std::vector<double> attempts;
    for (int step = 0; step < 400; ++step) {  // 40 seconds in tenths
        const size_t before = transport_->bodies.size();
        log_->Poll();
        // A new body means that this poll began an attempt.
        if (transport_->bodies.size() > before)
            attempts.push_back(now_);
        now_ += 0.1;
    }
    ASSERT_GE(attempts.size(), 6u);
    const double expected[] = {1.0, 2.0, 4.0, 4.0, 4.0};
    // Time moves in steps of 0.1 and a failure is seen only at a poll, so an attempt can come a
    // step or two late; the tolerance allows for that.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(attempts[i + 1] - attempts[i], expected[i], 0.25) << i;
    EXPECT_EQ(log_->Waiting().size(), 3u);
    // Several attempts have failed by now, yet the message must have appeared only once.
    EXPECT_EQ(
        capture_.Count(engine::LogLevel::Info,
                       "Could not send 3 event(s) to the collector http://collector (HTTP 503); they wait in "
                       "the event log"),
        1)
        << "one line per run of failures";

    // The 50 steps make 5 seconds, longer than the longest wait of 4, so the next attempt is sure
    // to fall within them.
    transport_->answer = UploadTransport::Result::Accepted;
    for (int step = 0; step < 50; ++step) {
        log_->Poll();
        now_ += 0.1;
    }
    EXPECT_TRUE(log_->Waiting().empty());
    EXPECT_TRUE(
        capture_.Contains(engine::LogLevel::Info, "Events reach the collector http://collector again"));
}

}  // namespace
