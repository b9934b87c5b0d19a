// The reminders: four left behind at a pause, all taken away at a resume and at start-up, on a
// channel named after the app, in the language in force at the pause.

#include "engine/core/BuildSettings.h"
#include "engine/core/SystemLanguage.h"
#include "framework/LanguageScript.h"
#include "services/LocalClock.h"
#include "services/notifications/LocalPushNotificationScript.h"
#include "services/notifications/NotificationService.h"
#include "services/notifications/RegisterLocalPushNotificationScript.h"
#include "support/TestWorld.h"

using services::LocalClock;
using services::Notification;
using services::NotificationChannel;
using services::Notifications;
using services::RecordingNotificationService;
using Velmora::LanguageScript;

namespace {

// Noon rather than midnight; together with kDay it makes the day arithmetic below exact to the
// second.
constexpr int64_t kLeftAt = 1798113600;  // 2026-12-24 12:00 local
constexpr int64_t kDay = 86400;

// Fixture that puts a recording service behind Notifications and a hand-driven clock behind
// LocalClock. Tests act through World().SetPaused() and Wait(), then read the outcome from
// service_, so days pass without any real waiting.
class RemindersTest : public testing_support::TestWorld {
protected:
    // The base set-up comes first because it builds the runtime. The raw pointer is taken before
    // the service is moved into Notifications, which owns it from then on.
    void SetUp() override {
        TestWorld::SetUp();
        auto service = std::make_unique<RecordingNotificationService>();
        service_ = service.get();
        Notifications::Install(std::move(service));
        LocalClock::Set(kLeftAt);
        LanguageScript::ResetStaticState();
        engine::SystemLanguage::SetTag("en_US.UTF-8");
    }
    // The runtime goes first, while the service and the fixed clock are still installed, so
    // components being destroyed can still reach them. service_ must not be used after the
    // uninstall.
    void TearDown() override {
        TestWorld::TearDown();
        Notifications::Uninstall();
        LocalClock::UseSystemClock();
        LanguageScript::ResetStaticState();
        engine::SystemLanguage::SetSource(nullptr);
    }
    // One frame is played so that the component's start-up work is done before a test pauses the
    // world.
    void StartReminders() {
        World().CreateObject("Reminders")->Add<Velmora::RegisterLocalPushNotificationScript>();
        Play(1);
    }
    // Moves the clock on by `seconds` while the service keeps showing what falls due.
    void Wait(int64_t seconds) {
        // The clock must move before the poll, since the service judges what is due by the time it
        // finds then.
        LocalClock::Advance(seconds);
        service_->Poll();
    }
    // Keeps the order in which the service lists them, so a comparison checks sequence as well as
    // wording.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const Notification& n : service_->Shown())
            texts.push_back(n.text);
        return texts;
    }
    // The column is chosen before the load, so the table is read with the new language already in
    // force.
    static void UseLanguage(int column) {
        LanguageScript::SetLanguageNo(column);
        LanguageScript::LoadCsv();
    }

    // Not owned; valid between SetUp and the uninstall in TearDown.
    RecordingNotificationService* service_ = nullptr;
};

TEST_F(RemindersTest, LeavingForEightDaysShowsFourRemindersAtOneTwoThreeAndSevenDays) {
    StartReminders();
    World().SetPaused(true);
    ASSERT_EQ(service_->Pending().size(), 4u);
    const std::vector<std::string> all = {
        "Time for another flight?\nA new course is waiting for you.",
        "The sky is calling!\nGet ahead of your rivals.",
        "It has been a while!\nCollect coins and unlock a new glider.",
        "Long time no see!\nYour rivals are waiting in the sky.",
    };
    // The waits add up from the pause: 86399 s shows nothing, 86400 s the first, 172800 s the
    // second and 259200 s the third. Then 604799 s is one second short of day seven, and the last
    // wait ends on day eight.
    Wait(kDay - 1);
    EXPECT_TRUE(service_->Shown().empty()) << "nothing before a day";
    Wait(1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>(all.begin(), all.begin() + 1));
    Wait(kDay);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>(all.begin(), all.begin() + 2));
    Wait(kDay);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>(all.begin(), all.begin() + 3));
    Wait(4 * kDay - 1);
    EXPECT_EQ(service_->Shown().size(), 3u) << "the fourth waits for the seventh day";
    Wait(1 + kDay);
    EXPECT_EQ(ShownTexts(), all);
    EXPECT_TRUE(service_->Pending().empty());

    // fireTime holds the planned moment, not the poll that showed it: the fourth is first polled
    // on day eight yet must still read kLeftAt + 604800.
    const int64_t offsets[] = {kDay, 2 * kDay, 3 * kDay, 7 * kDay};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Notification& n = service_->Shown()[i];
        EXPECT_EQ(n.title, engine::build::kProductName);
        EXPECT_EQ(n.number, 1);
        EXPECT_EQ(n.channelId, engine::build::kProductName);
        EXPECT_EQ(n.fireTime, kLeftAt + offsets[i]);
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.largeIcon, "icon_large");
        EXPECT_EQ(n.style, Notification::Style::Plain);
        EXPECT_FALSE(n.cancelWhenTouched);
        EXPECT_EQ(n.group, "");
        EXPECT_EQ(n.repeatSeconds, 0);
        EXPECT_EQ(n.colour, 0u);
        EXPECT_FALSE(n.customTimestamp);
    }
}

TEST_F(RemindersTest, ReturningWithinADayLeavesNonePendingAndNoneShown) {
    StartReminders();
    World().SetPaused(true);
    // One minute short of the first reminder, so all four are still waiting when the app returns.
    Wait(kDay - 60);
    World().SetPaused(false);
    EXPECT_TRUE(service_->Pending().empty());
    EXPECT_TRUE(service_->Shown().empty());
    // Runs well past the seventh day, so a reminder that had survived the resume would have to
    // appear here.
    Wait(10 * kDay);
    EXPECT_TRUE(service_->Shown().empty()) << "nothing comes later either";
}

TEST_F(RemindersTest, AShownReminderIsRemovedAtTheResume) {
    StartReminders();
    World().SetPaused(true);
    // Only the first reminder is due by now, which leaves one shown and three pending: the resume
    // has to clear both lists.
    Wait(kDay + 5);
    ASSERT_EQ(service_->Shown().size(), 1u);
    World().SetPaused(false);
    EXPECT_TRUE(service_->Shown().empty());
    EXPECT_TRUE(service_->Pending().empty());
    World().SetPaused(true);
    EXPECT_EQ(service_->Pending().size(), 4u) << "the next pause schedules four again";
}

TEST_F(RemindersTest, StartUpClearsWhatAnAppClosedInTheBackgroundLeftBehind) {
    LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::LOCALPUSH_ONEDAY);  // the table, read once
    // The delays of 3600 and 0 seconds give one entry of each kind: with the clock standing still,
    // the poll shows the second and leaves the first pending.
    Velmora::LocalPushNotificationScript::AddSchedule("Old", "left by the last run", 1, 3600, "Old");
    Velmora::LocalPushNotificationScript::AddSchedule("Old", "shown already", 1, 0, "Old");
    service_->Poll();
    ASSERT_EQ(service_->Pending().size(), 1u);
    ASSERT_EQ(service_->Shown().size(), 1u);
    // No pause or resume has happened yet, so the clearing can come only from the component's
    // start-up.
    StartReminders();
    EXPECT_TRUE(service_->Pending().empty());
    EXPECT_TRUE(service_->Shown().empty());
    World().SetPaused(true);
    EXPECT_EQ(service_->Pending().size(), 4u) << "no pile-up with the stale ones";
}

TEST_F(RemindersTest, TheChannelIsTheProductNameWithTheLocalizedSuffixAndItsOptionsAreOff) {
    struct Case {
        int column;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {LanguageScript::SYSTEM_LANGUAGE_NO_JP, "Paraglider Race Reminders",
         "Reminders to come back and fly"},
        // The table's texts carry their own leading space; the code adds none.
        {LanguageScript::SYSTEM_LANGUAGE_JP, "Paraglider Race のお知らせ", "フライトのお誘いをお届けします"},
    };
    StartReminders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language changes before the pause because the channel is registered during the
        // pause, with the texts of that moment.
        UseLanguage(c.column);
        World().SetPaused(true);
        // The second round must replace the first channel, not add one: the id stays the product
        // name while the name and description change with the language.
        ASSERT_EQ(service_->Channels().size(), 1u) << "registered again, under the same id";
        const NotificationChannel& channel = service_->Channels()[0];
        EXPECT_EQ(channel.id, engine::build::kProductName);
        EXPECT_EQ(channel.name, c.name);
        EXPECT_EQ(channel.description, c.description);
        EXPECT_EQ(channel.importance, NotificationChannel::Importance::High);
        EXPECT_FALSE(channel.bypassDoNotDisturb);
        EXPECT_FALSE(channel.showBadge);
        EXPECT_FALSE(channel.lights);
        EXPECT_FALSE(channel.vibration);
        EXPECT_TRUE(channel.vibrationPattern.empty());
        EXPECT_EQ(channel.lockScreen, NotificationChannel::LockScreen::Private);
        // Ends the pause, so that the next round's SetPaused(true) is a real change and registers
        // the channel again.
        World().SetPaused(false);
    }
    EXPECT_EQ(service_->RegisterCount(), 2) << "once per pause";
}

TEST_F(RemindersTest, ReminderTextsFollowTheLanguageInForceAtThePause) {
    StartReminders();
    UseLanguage(LanguageScript::SYSTEM_LANGUAGE_JP);
    World().SetPaused(true);
    ASSERT_EQ(service_->Pending().size(), 4u);
    // Index 3 is the last one scheduled, the seven-day reminder.
    EXPECT_EQ(service_->Pending()[3].text, "お久しぶりです！\nライバルたちが空で待っています。");
    UseLanguage(LanguageScript::SYSTEM_LANGUAGE_NO_JP);
    EXPECT_EQ(service_->Pending()[3].text, "お久しぶりです！\nライバルたちが空で待っています。")
        << "a waiting reminder keeps its text";
    // New texts need a full resume and pause: the resume drops the four Japanese reminders and the
    // pause schedules four in the language now set.
    World().SetPaused(false);
    World().SetPaused(true);
    ASSERT_EQ(service_->Pending().size(), 4u);
    EXPECT_EQ(service_->Pending()[3].text, "Long time no see!\nYour rivals are waiting in the sky.");
}

}  // namespace
