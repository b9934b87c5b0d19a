// The analytics senders: the return-after-absence event by the days away, "NowTime" at start,
// pause and resume, the named-event parameter, and the progression events of a race.

#include "race/RaceFixture.h"
#include "services/ServiceComponents.h"
#include "services/analytics/EventSink.h"
#include "services/analytics/FirebaseAnalyticsScript.h"
#include "services/analytics/FirebaseControllerScript.h"
#include "services/analytics/GAManagerScript.h"
#include "services/analytics/PushMessagingClient.h"

using services::EventService;
using services::LocalClock;
using services::RecordingEventSink;
using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;

namespace {

// 2026-12-24 12:00:00 on the local wall clock.
constexpr int64_t kChristmasEve = 1798113600;
// The first count that a signed 32-bit integer cannot hold, 2147483648. The int64_t operand makes
// the shift run in 64 bits.
constexpr int64_t kTwoTo31 = int64_t{1} << 31;

// Each test runs against a recording sink installed as the event service and a wall clock fixed at
// kChristmasEve, so both the events and the saved times can be compared exactly.
class AnalyticsTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto sink = std::make_unique<RecordingEventSink>();
        // The pointer is taken before the move, which leaves the unique_ptr empty. The fixture
        // gives up ownership here, so sink_ only borrows the sink and must not be used after
        // Uninstall.
        sink_ = sink.get();
        EventService::Install(std::move(sink));
        LocalClock::Set(kChristmasEve);
    }
    // The world goes first, while the recording sink and the fixed clock are still in place, so
    // whatever its objects do on the way out meets the same surroundings as during the test.
    void TearDown() override {
        TestWorld::TearDown();
        EventService::Uninstall();
        LocalClock::UseSystemClock();
    }
    // The behaviour on a fresh object, through its first frame.
    void StartAnalytics() {
        World().CreateObject("Analytics")->Add<FirebaseAnalyticsScript>();
        Play(1);
    }
    // The saved "NowTime" as the backend holds it (that is, flushed).
    int FlushedNowTime() const {
        // Reads through the backend and not through Store(), so a value that was set but not
        // flushed does not count. A missing key and a value of another type both give -1.
        const engine::PreferenceValues saved = backend_->Load();
        auto it = saved.find("NowTime");
        return it != saved.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
    }

    RecordingEventSink* sink_ = nullptr;
};

// Whole days away pick the name, counted from one: 86399 / 86400 = 0 gives OneDay, 86400 / 86400 =
// 1 gives TwoDay, and 432000 / 86400 = 5 gives no event. The cases sit on both sides of these
// borders.
TEST_F(AnalyticsTest, TheReturnEventFollowsTheDaysAwayAndFiveDaysOrMoreSendNothing) {
    struct Case {
        int64_t absence;
        const char* event;  // "" for none
    };
    const Case cases[] = {
        {0, "OneDay_LoginLevel"},
        {86399, "OneDay_LoginLevel"},
        {86400, "TwoDay_LoginLevel"},
        {172799, "TwoDay_LoginLevel"},
        {172800, "ThreeDay_LoginLevel"},
        {259199, "ThreeDay_LoginLevel"},
        {259200, "FourDay_LoginLevel"},
        {345599, "FourDay_LoginLevel"},
        {345600, "FiveDay_LoginLevel"},
        {431999, "FiveDay_LoginLevel"},
        {432000, ""},
        {10 * 86400, ""},
        {-3600, "OneDay_LoginLevel"},  // the clock was set back
    };
    GlobalDataScript::SetNowLevel(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absence);
        sink_->Clear();
        // The cast fits, as these times are below 2^31. For the absence of -3600 the saved time
        // lies an hour ahead of the clock, and that still counts as the first day.
        Store().SetInt("NowTime", static_cast<int>(kChristmasEve - c.absence));
        StartAnalytics();
        if (*c.event == '\0') {
            EXPECT_TRUE(sink_->Events().empty());
            continue;
        }
        ASSERT_EQ(sink_->Events().size(), 1u);
        const services::RecordedEvent& event = sink_->Events()[0];
        EXPECT_EQ(event.kind, "event");
        EXPECT_EQ(event.name, c.event);
        ASSERT_EQ(event.parameters.size(), 1u);
        EXPECT_EQ(event.parameters[0].name, "Level");
        EXPECT_EQ(event.parameters[0].value, "Level3");
    }
}

// No "NowTime" is written beforehand, so there is nothing to measure from. The time must be saved
// all the same, or the next start would look like a first run again.
TEST_F(AnalyticsTest, AFirstRunSendsNothingAndSavesAndFlushesTheTime) {
    StartAnalytics();
    EXPECT_TRUE(sink_->Events().empty());
    EXPECT_EQ(FlushedNowTime(), kChristmasEve);
}

TEST_F(AnalyticsTest, PauseAndResumeOnlyMoveTheSavedTimeAndTheNextStartMeasuresFromThere) {
    Store().SetInt("NowTime", static_cast<int>(kChristmasEve - 7 * 86400));
    StartAnalytics();  // a week away: no event
    EXPECT_TRUE(sink_->Events().empty());

    LocalClock::Advance(3 * 86400);
    World().SetPaused(true);
    EXPECT_EQ(FlushedNowTime(), kChristmasEve + 3 * 86400) << "written and flushed at the pause";
    LocalClock::Advance(2 * 86400);
    World().SetPaused(false);
    EXPECT_EQ(FlushedNowTime(), kChristmasEve + 5 * 86400) << "written and flushed at the resume";
    EXPECT_TRUE(sink_->Events().empty()) << "a resume sends no event";

    // The last saved time is the one from the resume, so 86410 s have passed and 86410 / 86400 = 1
    // gives TwoDay. Measured from the pause it would be three days and ten seconds, which is
    // FourDay.
    LocalClock::Advance(86400 + 10);
    Restart();
    StartAnalytics();
    ASSERT_EQ(sink_->Events().size(), 1u);
    EXPECT_EQ(sink_->Events()[0].name, "TwoDay_LoginLevel");
}

TEST_F(AnalyticsTest, AbsencesAcross2038AreMeasuredInSixtyFourBits) {
    // 2038-01-19 03:14:08 is the first second past the largest 32-bit count.
    EXPECT_EQ(FirebaseAnalyticsScript::ToUnixDateTime({2038, 1, 19, 3, 14, 8}), kTwoTo31);
    // The epoch itself must give zero, and the line after it ties kChristmasEve to the date in its
    // comment.
    EXPECT_EQ(FirebaseAnalyticsScript::ToUnixDateTime({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(FirebaseAnalyticsScript::ToUnixDateTime({2026, 12, 24, 12, 0, 0}), kChristmasEve);

    struct Case {
        int64_t lastSeen;
        int64_t now;
        const char* event;
    };
    const Case cases[] = {
        {kTwoTo31 - 100, kTwoTo31 - 100 + 86400, "TwoDay_LoginLevel"},          // left before, back after
        {kTwoTo31 + 5000, kTwoTo31 + 5000 + 3600, "OneDay_LoginLevel"},         // both after
        {kTwoTo31 + 5000, kTwoTo31 + 5000 + 432000, ""},                        // both after, too long
        {int64_t{1} << 32, (int64_t{1} << 32) + 300000, "FourDay_LoginLevel"},  // the 32-bit form wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSeen);
        sink_->Clear();
        // The first start writes the saved time through the script itself, in whatever form it
        // uses, instead of the test putting a number into the store. Only the second start is
        // judged.
        LocalClock::Set(c.lastSeen);
        StartAnalytics();
        // The first start may have sent an event of its own, measured from the time the previous
        // case saved, so it is dropped here.
        sink_->Clear();
        LocalClock::Set(c.now);
        Restart();
        StartAnalytics();
        // With an empty name this count is zero in any case; the size check on the next line is
        // what proves that no event was sent.
        EXPECT_EQ(sink_->Count("event", c.event), *c.event ? 1 : 0);
        EXPECT_EQ(sink_->Events().size(), *c.event ? 1u : 0u);
        EXPECT_EQ(Store().GetInt("NowTime", 0), FirebaseAnalyticsScript::SavedFormOf(c.now))
            << "still one whole number under the same key";
    }
}

// The value is the parameter name with the number put behind it, "Level" and 12 giving "Level12".
// The third argument becomes the event name.
TEST_F(AnalyticsTest, TheNamedEventsParameterRepeatsItsName) {
    FirebaseControllerScript::FirebaseEventSend("Level", 12, "LevelClear");
    ASSERT_EQ(sink_->Events().size(), 1u);
    EXPECT_EQ(sink_->Events()[0].name, "LevelClear");
    EXPECT_EQ(sink_->Events()[0].Parameter("Level"), "Level12");
}

// The service object is ensured twice to show that the second call adds no other manager. The
// object is remembered so that the later check proves it is the same one and not a replacement.
TEST_F(AnalyticsTest, OneManagerSurvivesSceneLoadsAndASecondOneRemovesItself) {
    services::EnsureServiceObject(World());
    services::EnsureServiceObject(World());
    Play(1);
    ASSERT_NE(GAManagerScript::instance, nullptr);
    EXPECT_TRUE(GAManagerScript::instance->Initialised());
    engine::SceneObject* manager = GAManagerScript::instance->Object();

    // A scene that brings its own manager and return report.
    engine::SceneObject* second = World().CreateObject("SecondManager");
    // The return report is added before the manager, and it must still stay silent when the
    // duplicate removes itself.
    second->Add<FirebaseAnalyticsScript>();
    second->Add<GAManagerScript>();
    Play(2);
    EXPECT_EQ(GAManagerScript::instance->Object(), manager);
    EXPECT_EQ(World().FindByName("SecondManager"), nullptr);
    int managers = 0;
    // Visits the whole world instead of searching by name, so a second manager under a different
    // object name would be counted too.
    World().VisitAll(
        [&managers](engine::SceneObject& object) { managers += object.Get<GAManagerScript>() ? 1 : 0; });
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(sink_->Events().empty()) << "the removed one sent no return event";

    GAManagerScript::instance->GACompleteEventSend("Start");
    ASSERT_EQ(sink_->Events().size(), 1u);
    EXPECT_EQ(sink_->Events()[0].kind, "progression");
    EXPECT_EQ(sink_->Events()[0].name, "Start");
    EXPECT_EQ(sink_->Events()[0].Parameter("status"), "complete");
}

// The client's state is static and outlives a test, so it is reset at both ends: before, to count
// only the subscribers made here, and after, so that the handlers do not reach later tests. A
// token delivered before registration must do no harm.
TEST_F(AnalyticsTest, ThePushMessagingHandlersTakeTokensAndMessagesOnceRegistered) {
    services::PushMessagingClient::Reset();
    services::PushMessagingClient::DeliverToken("nobody listens");
    FirebaseControllerScript::RegisterPushMessaging();
    EXPECT_EQ(services::PushMessagingClient::SubscriberCount(), 2);
    services::PushMessagingClient::DeliverToken("token-1");
    services::PushMessagingClient::DeliverMessage("sender", "hello");
    EXPECT_TRUE(sink_->Events().empty()) << "the handlers report nothing";
    services::PushMessagingClient::Reset();
}

// The result panel over a finished race table decides the level and sends its progression event
// after the level-end state is set.
class ProgressionEventsTest : public testing_support::RaceWorld {
protected:
    // Notes the level-end state at the moment each progression event arrives.
    class ModeNotingSink : public RecordingEventSink {
    public:
        // The base records the event first, so modes and Events() grow together and share their
        // indices.
        void ProgressionEvent(const std::string& status, const std::string& progression) override {
            RecordingEventSink::ProgressionEvent(status, progression);
            modes.push_back(GlobalDataScript::GameMode());
        }
        std::vector<Mode> modes;
    };

    void SetUp() override {
        RaceWorld::SetUp();
        auto sink = std::make_unique<ModeNotingSink>();
        sink_ = sink.get();
        EventService::Install(std::move(sink));
    }
    void TearDown() override {
        RaceWorld::TearDown();
        EventService::Uninstall();
    }
    // Fills the goal table as a finished race would leave it, with enemyNum + 1 rows because the
    // player has one too. ShowResult(3, 2) writes places "1" to "4" and puts the player third.
    // Returns null when the panel could not be made, so callers must check.
    ResultScript* ShowResult(int enemyNum, int playerSlot) {
        LoadStage({});
        controller_->EnemyNum = enemyNum;
        for (int k = 0; k <= enemyNum; ++k) {
            goal_->Ranking[k] = std::to_string(k + 1);
            goal_->GoalTime[k] = "0:40:00";
            goal_->Tag[k] = k == playerSlot ? "Player" : "NPC";
        }
        engine::SceneObject* panel = World().Instantiate("Result/ResultPanel", World().FindByName("Canvas"));
        Play(1);
        return panel ? panel->Get<ResultScript>() : nullptr;
    }

    ModeNotingSink* sink_ = nullptr;
};

// A win at level 5 ends in BONUS_CLEAR but still sends "Clear"; the player in slot 2, third place,
// sends "Failed".
TEST_F(ProgressionEventsTest, AWonRaceSendsClearAndALostOneFailedOnceTheLevelIsDecided) {
    struct Case {
        int playerSlot;
        int level;
        const char* progression;
        Mode mode;
    };
    const Case cases[] = {
        {0, 2, "Clear", Mode::CLEAR}, {0, 5, "Clear", Mode::BONUS_CLEAR}, {2, 2, "Failed", Mode::FAILED}};
    services::EnsureServiceObject(World());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progression);
        sink_->Clear();
        sink_->modes.clear();
        // Goes back to PLAY so that the end state of the previous case cannot pass for this one's.
        GlobalDataScript::SetGameMode(Mode::PLAY);
        GlobalDataScript::SetNowLevel(c.level);
        ResultScript* result = ShowResult(3, c.playerSlot);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(sink_->Events().empty()) << "nothing before the result is decided";
        result->ClearResult();
        result->ClearResult();  // a tap and the automatic close in one frame
        ASSERT_EQ(sink_->Events().size(), 1u);
        EXPECT_EQ(sink_->Events()[0].kind, "progression");
        EXPECT_EQ(sink_->Events()[0].name, c.progression);
        EXPECT_EQ(sink_->Events()[0].Parameter("status"), "complete");
        // Compares the state as it was when the event arrived, not as it is now, which proves that
        // the state is set before the sending. It also holds for one event only, despite the two
        // ClearResult calls.
        EXPECT_EQ(sink_->modes, std::vector<Mode>{c.mode});
        World().Remove(hud_);
        World().Remove(raceStage_);
        Play(1);
    }
}

// The player in slot 0 wins, and the level must still end in CLEAR: deciding the result may not
// depend on a manager being there.
TEST_F(ProgressionEventsTest, WithoutAManagerTheResultSendsNothing) {
    ResultScript* result = ShowResult(1, 0);
    ASSERT_NE(result, nullptr);
    result->ClearResult();
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR);
    EXPECT_TRUE(sink_->Events().empty());
}

}  // namespace
