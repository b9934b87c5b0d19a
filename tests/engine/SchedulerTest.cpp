// Operations scheduled by name and timed sequences run in game time and end with their owner.

#include "support/Probe.h"
#include "support/TestWorld.h"

using engine::Sequence;
using testing_support::Probe;

namespace {

// Drives named delayed operations and timed sequences by playing whole frames and counting what
// ran. Each test starts with one owner object carrying a probe, and the probe is what schedules
// operations and starts sequences. Frames last a sixtieth of a second, so a delay in seconds times
// 60 gives the frame on which it falls due. Scheduled operations live until their owner is
// removed, whereas a sequence already ends when its object is hidden.
class SchedulerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        object_ = World().CreateObject("Owner");
        probe_ = object_->Add<Probe>();
    }
    engine::SceneObject* object_ = nullptr;
    Probe* probe_ = nullptr;
};

TEST_F(SchedulerTest, ScheduledOperationRunsOnceAfterItsDelayInGameTime) {
    int runs = 0;
    probe_->Schedule("InterferenceInit", 0.5f, [&] { ++runs; });
    EXPECT_TRUE(probe_->IsScheduled("InterferenceInit"));
    Play(29);  // 0.483 s
    EXPECT_EQ(runs, 0);
    Play(1);  // 0.5 s
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(probe_->IsScheduled("InterferenceInit"));
    Play(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsScheduledOperationsAndSequences) {
    int runs = 0;
    bool sequenceDone = false;
    probe_->Schedule("later", 0.5f, [&] { ++runs; });
    probe_->StartSequence(Sequence().Wait(0.5f).Do([&] { sequenceDone = true; }));
    // 15 frames are 0.25 s, half of both delays. The 600 frames at scale zero add nothing, so 15
    // more complete the 0.5 s.
    Play(15);
    engine::Time::SetScale(0);
    Play(600);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(sequenceDone);
    engine::Time::SetScale(1);
    Play(15);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sequenceDone);
}

TEST_F(SchedulerTest, CancelledOperationNeverRunsAndOthersOfTheSameOwnerStillDo) {
    int cancelledRuns = 0;
    int keptRuns = 0;
    probe_->Schedule("a", 0.1f, [&] { ++cancelledRuns; });
    probe_->Schedule("b", 0.1f, [&] { ++keptRuns; });
    probe_->CancelScheduled("a");
    // 12 frames are 0.2 s, twice the delay, so an operation still pending would have run by now.
    Play(12);
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_EQ(keptRuns, 1);
}

TEST_F(SchedulerTest, ScheduledOperationSurvivesHidingButNotRemoval) {
    int runs = 0;
    probe_->Schedule("a", 0.1f, [&] { ++runs; });
    object_->SetActive(false);
    Play(12);
    EXPECT_EQ(runs, 1);
    probe_->Schedule("b", 0.1f, [&] { ++runs; });
    // Removal takes the probe with its object, so "b", due after 0.1 s, is dropped and the count
    // stays at 1.
    World().Remove(object_);
    Play(12);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, SequenceRunsLeadingActionsAtOnceAndWaitsInOrder) {
    std::vector<std::pair<int, std::string>> marks;  // frame, what
    probe_->StartSequence(Sequence()
                              .Do([&] {
                                  marks.push_back({engine::Time::FrameCount(), "three"});
                              })
                              .Wait(1.0f)
                              .Do([&] {
                                  marks.push_back({engine::Time::FrameCount(), "two"});
                              })
                              .Wait(1.0f)
                              .Do([&] {
                                  marks.push_back({engine::Time::FrameCount(), "one"});
                              })
                              .Wait(1.0f)
                              .Do([&] {
                                  marks.push_back({engine::Time::FrameCount(), "go"});
                              })
                              .Wait(0.5f)
                              .Do([&] {
                                  marks.push_back({engine::Time::FrameCount(), "start"});
                              }));
    // Checked before any frame is played: the first action has to run inside StartSequence itself.
    ASSERT_EQ(marks.size(), 1u);
    Play(300);
    // Frame counts are of frames already finished: the action of the frame ending at 1.0 s runs
    // while FrameCount still reads 59.
    ASSERT_EQ(marks.size(), 5u);
    // The waits add up to 1, 2, 3 and 3.5 s, which end on frames 60, 120, 180 and 210; each mark
    // reads one less.
    EXPECT_EQ(marks[1], std::make_pair(59, std::string("two")));
    EXPECT_EQ(marks[2], std::make_pair(119, std::string("one")));
    EXPECT_EQ(marks[3], std::make_pair(179, std::string("go")));
    EXPECT_EQ(marks[4], std::make_pair(209, std::string("start"))) << "3.5 s after the start";
}

TEST_F(SchedulerTest, SequenceEndsWhenItsObjectIsHidden) {
    bool done = false;
    probe_->StartSequence(Sequence().Wait(0.2f).Do([&] { done = true; }));
    // 5 frames are about 0.08 s, so the sequence is hidden while still in its 0.2 s wait.
    Play(5);
    object_->SetActive(false);
    // Showing the object again must not resume the sequence; the 30 frames that follow would be
    // enough to finish it.
    object_->SetActive(true);
    Play(30);
    EXPECT_FALSE(done);
}

TEST_F(SchedulerTest, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    int checks = 0;
    bool done = false;
    // The counter rises with each check, so the condition first holds on the third, and the action
    // follows in that same frame.
    probe_->StartSequence(Sequence().WaitUntil([&] { return ++checks >= 3; }).Do([&] { done = true; }));
    EXPECT_EQ(checks, 0);
    Play(2);
    EXPECT_FALSE(done);
    Play(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 3);
}

}  // namespace

namespace {

class SchedulerFromAFrameTest : public testing_support::TestWorld {};

TEST_F(SchedulerFromAFrameTest, DelayCountsFromTheFrameThatScheduled) {
    Probe* probe = World().CreateObject("Owner")->Add<Probe>();
    int scheduledOnFrame = -1;
    int ranOnFrame = -1;
    probe->SetHook([&](Probe& self, const std::string& step) {
        // Matches a single frame, so the operation is scheduled once and not again on later
        // frames.
        if (step == "frame" && self.Frames() == 10) {
            scheduledOnFrame = engine::Time::FrameCount();
            self.Schedule("later", 1.0f, [&] { ranOnFrame = engine::Time::FrameCount(); });
        }
    });
    Play(100);
    // Shows that the hook did fire, before the difference between the two frames is read.
    ASSERT_GE(scheduledOnFrame, 0);
    EXPECT_EQ(ranOnFrame - scheduledOnFrame, 60) << "one second at 60 frames per second";
}

}  // namespace
