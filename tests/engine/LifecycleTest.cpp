// The runtime's ordering rules: creation during instantiation, first-frame before per-frame, removal
// at the end of the frame, hidden objects skipped, fixed steps before the frame step.

#include <algorithm>

#include "support/Probe.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using testing_support::Probe;

namespace {

// Probes write "label:step" entries into one shared journal, so the order of entries is the order
// in which the runtime called them. Tests compare the whole journal, or count and place single
// entries, for which each probe needs its own label.
class LifecycleTest : public testing_support::TestWorld {
protected:
    // The probe gets a pointer to the journal, not a copy, so the steps of all probes end up in
    // one sequence.
    Probe* AddProbe(SceneObject* object, const std::string& label) {
        return object->Add<Probe>(&journal_, label);
    }
    // Compares whole entries, so "a:first" doesn't count towards "a:frame".
    int CountOf(const std::string& entry) const {
        return static_cast<int>(std::count(journal_.begin(), journal_.end(), entry));
    }
    // Gives the place of the first match, or the journal's size if there is none. A missing entry
    // therefore ranks after every present one, which is worth knowing when two places are
    // compared.
    size_t IndexOf(const std::string& entry) const {
        return std::find(journal_.begin(), journal_.end(), entry) - journal_.begin();
    }
    std::vector<std::string> journal_;
};

TEST_F(LifecycleTest, CreationAndEnableRunAtOnceFirstFrameWaitsForTheFrame) {
    SceneObject* object = World().CreateObject("A");
    AddProbe(object, "a");
    // The object is visible, so both steps ran inside Add, before any frame was played.
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:create", "a:enable"}));
    Play(1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:frame", "a:late"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringFrameStartsBeforeItsFirstFrameStepOnTheNextFrame) {
    SceneObject* spawner = World().CreateObject("Spawner");
    Probe* probe = AddProbe(spawner, "spawner");
    Probe* child = nullptr;
    // The hook runs inside the probe's own step. The test on Frames() makes it act once, in the
    // second frame; otherwise a new child would come with every frame.
    probe->SetHook([&](Probe& self, const std::string& step) {
        if (step == "frame" && self.Frames() == 2)
            child = AddProbe(World().CreateObject("Child"), "child");
    });
    Play(2);
    ASSERT_NE(child, nullptr);
    // Made during frame 2's pass: created at once, but no first-frame or per-frame step yet.
    EXPECT_EQ(CountOf("child:create"), 1);
    EXPECT_EQ(CountOf("child:first"), 0);
    EXPECT_EQ(CountOf("child:frame"), 0);
    Play(1);
    EXPECT_EQ(CountOf("child:first"), 1);
    EXPECT_EQ(CountOf("child:frame"), 1);
    EXPECT_LT(IndexOf("child:first"), IndexOf("child:frame"));
}

TEST_F(LifecycleTest, ObjectMadeInFirstFrameStepStartsInTheSameFrame) {
    Probe* probe = AddProbe(World().CreateObject("Spawner"), "spawner");
    // Acts on the spawner's first-frame step, which runs once, so one child is made. The child has
    // no hook of its own and starts no chain.
    probe->SetHook([&](Probe&, const std::string& step) {
        if (step == "first")
            AddProbe(World().CreateObject("Child"), "child");
    });
    Play(1);
    // The new child joined the same round of first-frame steps. A list of starters fixed before
    // the round would have put it off to the next frame.
    EXPECT_EQ(CountOf("child:first"), 1);
    EXPECT_LT(IndexOf("child:first"), IndexOf("child:frame"));
}

// Components with only one kind of step (or none) among others that have both: each step still
// reaches, in creation order, exactly the components that have it, frame after frame, also once
// the runtime has found out which have none.
class FrameOnly : public engine::Component {
public:
    // The journal is borrowed and has to outlive the component.
    explicit FrameOnly(std::vector<std::string>* journal) : journal_(journal) {}
    // The only step this class overrides. Its late step is the one inherited from Component, which
    // writes nothing.
    void OnFrame() override { journal_->push_back("frame-only:frame"); }

private:
    std::vector<std::string>* journal_;
};

class LateOnly : public engine::Component {
public:
    // The counterpart of FrameOnly, with the same borrowed journal.
    explicit LateOnly(std::vector<std::string>* journal) : journal_(journal) {}
    void OnLateFrame() override { journal_->push_back("late-only:late"); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(LifecycleTest, EachStepReachesTheComponentsThatHaveItInCreationOrder) {
    SceneObject* object = World().CreateObject("Mixed");
    // Attached before the FrameOnly on purpose: its entry must still come last, because all frame
    // steps run before any late step, whatever the creation order.
    object->Add<LateOnly>(&journal_);
    object->Add<engine::Component>();  // neither
    object->Add<FrameOnly>(&journal_);
    SceneObject* later = World().CreateObject("Later");
    // Hidden before it gets its component, so its FrameOnly adds nothing to the journal until it's
    // shown below.
    later->SetActive(false);
    later->Add<FrameOnly>(&journal_);
    // The first frame is played outside the loop, so the three compared frames come after the
    // runtime has had a chance to learn who has which step.
    Play(1);
    for (int frame = 0; frame < 3; ++frame) {
        journal_.clear();
        Play(1);
        EXPECT_EQ(journal_, (std::vector<std::string>{"frame-only:frame", "late-only:late"}));
    }
    // Changes the set of components after several frames have run: one wakes up and one is new.
    // Both must be taken in, although the runtime has already sorted the earlier ones.
    later->SetActive(true);
    object->Add<LateOnly>(&journal_);
    Play(1);  // first frames
    journal_.clear();
    Play(1);
    // The frame entries come from the two objects' FrameOnly components, the late entries from the
    // two LateOnly components on the first object.
    EXPECT_EQ(journal_, (std::vector<std::string>{"frame-only:frame", "frame-only:frame", "late-only:late",
                                                  "late-only:late"}));
}

TEST_F(LifecycleTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    SceneObject* victim = World().CreateObject("Victim");
    victim->SetTag("Target");
    AddProbe(victim, "victim");
    // Taken while the victim lives, because the plain pointer must not be used once the frame has
    // ended.
    engine::ObjectRef ref = victim->Ref();
    Probe* remover = AddProbe(World().CreateObject("Remover"), "remover");
    bool foundAfterRemove = false;
    // Removes the victim in the middle of the first frame and searches again at once, within the
    // same step, by name and by tag. The result is kept in a variable and checked after the frame.
    remover->SetHook([&](Probe& self, const std::string& step) {
        if (step == "frame" && self.Frames() == 1) {
            World().Remove(victim);
            foundAfterRemove =
                World().FindByName("Victim") != nullptr && World().FindWithTag("Target") != nullptr;
        }
    });
    Play(1);
    EXPECT_TRUE(foundAfterRemove) << "the object stays until the end of the frame";
    EXPECT_FALSE(ref) << "gone once the frame ended";
    EXPECT_EQ(World().FindByName("Victim"), nullptr);
    EXPECT_EQ(CountOf("victim:remove"), 1);
    // The victim still gets its late step in the frame in which it was removed, so other
    // components can rely on it until that frame is over.
    EXPECT_GT(IndexOf("victim:remove"), IndexOf("victim:late")) << "removal after the frame's late steps";
}

TEST_F(LifecycleTest, RemovalTakesChildrenAlongAndDelayedRemovalWaitsInGameTime) {
    SceneObject* parent = World().CreateObject("Parent");
    SceneObject* child = World().CreateObject("Child", parent);
    AddProbe(child, "child");
    engine::ObjectRef childRef = child->Ref();
    // Only the parent is named and the delay is in seconds. At 60 frames per second, 29 frames
    // stay short of 0.5 s and 31 make about 0.517 s, so the check doesn't hang on how the
    // thirtieth frame is rounded.
    World().Remove(parent, 0.5f);
    Play(29);  // 0.483 s
    EXPECT_TRUE(childRef);
    Play(2);
    EXPECT_FALSE(childRef);
    // The child's component is told of the removal too, and only once.
    EXPECT_EQ(CountOf("child:remove"), 1);
}

TEST_F(LifecycleTest, HiddenObjectsAreSkippedBySearchesAndGetNoFrameStep) {
    SceneObject* parent = World().CreateObject("Parent");
    SceneObject* child = World().CreateObject("Marker", parent);
    child->SetTag("PlayerPos");
    Probe* probe = AddProbe(child, "marker");
    Play(1);
    ASSERT_EQ(World().FindWithTag("PlayerPos"), child);

    // The child's own flag stays on while its state in the hierarchy turns off. The runtime goes
    // by the second, so the child is missed by searches and gets its disable step.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(World().FindWithTag("PlayerPos"), nullptr);
    EXPECT_EQ(World().FindByName("Marker"), nullptr);
    EXPECT_EQ(World().FindByPath("Parent/Marker"), nullptr);
    EXPECT_EQ(parent->FindChild("Marker"), child) << "a path below an object still finds hidden children";
    EXPECT_EQ(CountOf("marker:disable"), 1);
    Play(3);
    // Still 1, from the frame before it was hidden: the three frames played since don't count.
    EXPECT_EQ(probe->Frames(), 1);

    parent->SetActive(true);
    Play(2);
    // 1 frame before hiding and 2 after showing. The count goes on from where it was and doesn't
    // start again.
    EXPECT_EQ(probe->Frames(), 3);
    EXPECT_EQ(CountOf("marker:first"), 1) << "the first-frame step runs once in a life";
    // Once when the probe was attached and once when the parent was shown again.
    EXPECT_EQ(CountOf("marker:enable"), 2);
}

TEST_F(LifecycleTest, ObjectsBuiltHiddenAreCreatedWhenFirstShown) {
    SceneObject* object = World().CreateObject("Later");
    // Hidden before the probe is attached; the other way round, create and enable would run inside
    // Add.
    object->SetActive(false);
    AddProbe(object, "later");
    EXPECT_TRUE(journal_.empty());
    // Both steps run inside this call, without waiting for a frame.
    object->SetActive(true);
    EXPECT_EQ(journal_, (std::vector<std::string>{"later:create", "later:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    SceneObject* object = World().CreateObject("A");
    // Built by hand because Add would attach the probe while it's still enabled, and its enable
    // step would run at once. The object takes ownership with the move, so a plain pointer is kept
    // for later use.
    auto probe = std::make_unique<Probe>(&journal_, "a");
    probe->SetEnabled(false);
    Probe* raw = static_cast<Probe*>(object->AttachComponent(std::move(probe), "Probe"));
    Play(2);
    // A disabled component on a visible object is created, but it gets neither its enable step nor
    // any frame step.
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:create"}));
    raw->SetEnabled(true);
    Play(1);
    // The first-frame step was only put off. It runs in the first frame after enabling, together
    // with the per-frame step.
    EXPECT_EQ(CountOf("a:first"), 1);
    EXPECT_EQ(raw->Frames(), 1);
}

TEST_F(LifecycleTest, PauseAndResumeReachEveryComponent) {
    AddProbe(World().CreateObject("A"), "a");
    AddProbe(World().CreateObject("B"), "b");
    // Components hear about a change of state, so asking for a pause twice in a row still gives
    // one pause entry each.
    World().SetPaused(true);
    World().SetPaused(true);  // no second report
    World().SetPaused(false);
    EXPECT_EQ(CountOf("a:pause"), 1);
    EXPECT_EQ(CountOf("b:pause"), 1);
    EXPECT_EQ(CountOf("a:resume"), 1);
}

// Counts fixed steps and notes them in the journal, as the physics world will.
class StepCounter : public engine::Subsystem {
public:
    explicit StepCounter(std::vector<std::string>& journal) : journal_(journal) {}
    // Reads Time::Delta() inside the step, where it has to be the fixed step length and not the
    // length of the frame.
    void FixedStep() override {
        ++steps;
        deltaSeen = engine::Time::Delta();
        journal_.push_back("fixed");
    }
    int steps = 0;
    float deltaSeen = 0;

private:
    std::vector<std::string>& journal_;
};

TEST_F(LifecycleTest, FixedStepsRunBeforeTheFrameStepAsOftenAsGameTimeNeeds) {
    StepCounter counter(journal_);
    // The world is given the address of a local variable, so it must be taken out again before the
    // test returns.
    World().AddSubsystem(&counter);
    AddProbe(World().CreateObject("A"), "a");
    Play(60);  // one second at 60 frames per second: 50 steps of 0.02 s
    EXPECT_EQ(counter.steps, 50);
    EXPECT_FLOAT_EQ(counter.deltaSeen, 0.02f);
    // Within a frame that has a fixed step, it comes before the frame step.
    ASSERT_LT(IndexOf("fixed") + 1, journal_.size());
    // A frame of 1/60 s is shorter than a step of 0.02 s, so here a single fixed step comes due
    // and the frame step follows directly. The assertion above keeps the index inside the journal.
    EXPECT_EQ(journal_[IndexOf("fixed") + 1], "a:frame");

    engine::Time::SetScale(0);
    Play(30);
    EXPECT_EQ(counter.steps, 50) << "time scale 0 stops physics";
    // 30 frames at double speed give 30 / 60 * 2 = 1 s of game time, which is 50 more steps and
    // 100 in all.
    engine::Time::SetScale(2);
    Play(30);  // half a second of real time is one second of game time
    EXPECT_EQ(counter.steps, 100);
    // Ends the world's hold on the counter while the counter still exists.
    World().RemoveSubsystem(&counter);
}

// Reports come in between frames, and the next frame turns them into edges. Pressed and released
// hold for that one frame, while held lasts from the press to the release.
TEST_F(LifecycleTest, InputEdgesLastOneFrame) {
    engine::Input::ReportPointer(true, {10, 20});
    Play(1);
    EXPECT_TRUE(engine::Input::PointerPressed());
    EXPECT_TRUE(engine::Input::PointerHeld());
    Play(1);
    EXPECT_FALSE(engine::Input::PointerPressed());
    EXPECT_TRUE(engine::Input::PointerHeld());
    engine::Input::ReportPointer(false, {12, 22});
    Play(1);
    EXPECT_TRUE(engine::Input::PointerReleased());
    EXPECT_FALSE(engine::Input::PointerHeld());
    // The position comes from the latest report, also when that report was the release.
    EXPECT_EQ(engine::Input::PointerPosition(), engine::Vec2(12, 22));
}

}  // namespace
