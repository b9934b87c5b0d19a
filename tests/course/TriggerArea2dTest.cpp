// The 2D trigger areas: overlap of boxes and circles in the x-y plane, and the trigger steps they
// report once per fixed step.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/physics2d/TriggerVolume2D.h"
#include "engine/physics2d/TriggerWorld2D.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Notes each trigger step it is told of as "step:other".
class AreaRecorder : public engine::Component {
public:
    void OnTriggerEntered(const engine::Contact& c) override { Note("enter", c); }
    void OnTriggerStaying(const engine::Contact& c) override { Note("stay", c); }
    void OnTriggerLeft(const engine::Contact& c) override { Note("left", c); }
    // Counts exact matches of the whole entry, so "enter:Coin" does not count a "stay:Coin" or an
    // entry for another object.
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(notes.begin(), notes.end(), entry));
    }
    std::vector<std::string> notes;

private:
    void Note(const char* step, const engine::Contact& c) {
        // Stores the other object's name as text, so the notes can still be read after that object
        // has been removed.
        notes.push_back(std::string(step) + ":" + c.other->Name());
    }
};

// Builds areas that each carry a recorder, so a meeting can be checked from both sides. Overlap
// asks the volumes directly and needs no step, while the enter, stay and leave notes come only
// from stepping the world.
class TriggerArea2dTest : public testing_support::TestWorld {
protected:
    // `size` is the full extent around the centre: {4, 2} at the origin reaches from -2 to 2 in x
    // and from -1 to 1 in y.
    SceneObject* Box(const std::string& name, const Vec3& at, const Vec2& size) {
        SceneObject* o = World().CreateObject(name);
        o->SetPosition(at);
        o->Add<engine::TriggerBox2D>()->SetSize(size);
        o->Add<AreaRecorder>();
        return o;
    }
    SceneObject* Circle(const std::string& name, const Vec3& at, float radius) {
        SceneObject* o = World().CreateObject(name);
        o->SetPosition(at);
        o->Add<engine::TriggerCircle2D>()->SetRadius(radius);
        o->Add<AreaRecorder>();
        return o;
    }
    // Only for objects made by Box or Circle, as the recorder is used without a null check.
    static AreaRecorder& Notes(SceneObject* o) { return *o->Get<AreaRecorder>(); }
    static bool Overlap(SceneObject* a, SceneObject* b) {
        return a->Get<engine::TriggerVolume2D>()->Overlaps(*b->Get<engine::TriggerVolume2D>());
    }
    // One frame of exactly one fixed step.
    void Step() { engine::HeadlessRunner(World(), engine::Time::kFixedStep).Play(1); }
};

struct OverlapCase {
    const char* what;
    Vec3 at;  // of the second area; the first sits at the origin
    bool overlaps;
};

TEST_F(TriggerArea2dTest, BoxAndCircleOverlapInTheXYPlaneOnly) {
    SceneObject* box = Box("Box", {0, 0, 0}, {4, 2});
    // The box ends at x = 2 and the circle's radius is 1, so on the axis they overlap up to a
    // centre of x = 3: 2.8 does, 3.05 does not. Against the corner (2, 1) the distance decides:
    // (2.8, 1.8) is about 1.13 away and clear, though the circle's bounding square would overlap;
    // (2.5, 1.4) is about 0.64 away and overlaps.
    const OverlapCase cases[] = {
        {"circle inside", {1, 0.5f, 0}, true},
        {"circle over the right edge", {2.8f, 0, 0}, true},
        {"circle just clear of the right edge", {3.05f, 0, 0}, false},
        {"circle near a corner, but clear of it", {2.8f, 1.8f, 0}, false},
        {"circle over a corner", {2.5f, 1.4f, 0}, true},
        {"far away in z counts as the same place", {1, 0, 500}, true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* circle = Circle("Circle", c.at, 1);
        EXPECT_EQ(Overlap(box, circle), c.overlaps);
        // Asked from both sides, because the answer must not depend on which shape does the
        // asking.
        EXPECT_EQ(Overlap(circle, box), c.overlaps);
        World().Remove(circle);
        Play(1);
    }
}

TEST_F(TriggerArea2dTest, BoxesAndCirclesAmongThemselvesWithScaleAndOffset) {
    SceneObject* a = Box("A", {0, 0, 0}, {2, 2});
    SceneObject* b = Box("B", {2.5f, 0, 0}, {2, 2});
    // A ends at x = 1 and B begins at 2.5 - 1 = 1.5, which leaves a gap of 0.5.
    EXPECT_FALSE(Overlap(a, b));
    b->SetLocalScale({1.6f, 1, 1});  // half width 1.6 reaches x 0.9
    EXPECT_TRUE(Overlap(a, b));
    b->SetLocalScale({1, 1, 1});
    // The offset moves B's left edge to 2.5 - 0.6 - 1 = 0.9, inside A, while the object itself
    // stays where it is.
    b->Get<engine::TriggerVolume2D>()->SetOffset({-0.6f, 0});
    EXPECT_TRUE(Overlap(a, b));
    // With the offset cleared, B's left edge lies at 2 - 1 = 1, exactly on A's right edge.
    b->SetPosition({2, 0, 0});
    b->Get<engine::TriggerVolume2D>()->SetOffset({0, 0});
    EXPECT_FALSE(Overlap(a, b)) << "edges that only touch do not overlap";

    SceneObject* c = Circle("C", {10, 0, 0}, 1);
    SceneObject* d = Circle("D", {11.9f, 0, 0}, 1);
    // Two circles overlap while their centres are closer than the sum of the radii: 1.9 is below
    // 2, and the 2.1 tried next is not.
    EXPECT_TRUE(Overlap(c, d));
    d->SetPosition({12.1f, 0, 0});
    EXPECT_FALSE(Overlap(c, d));
    // The radius grows to 1.2 and the sum to 2.2, above the distance of 2.1; scaling by y would
    // give only 1.5 and no overlap.
    c->SetLocalScale({1.2f, 0.5f, 1});  // the larger of x and y scales the radius
    EXPECT_TRUE(Overlap(c, d));
}

TEST_F(TriggerArea2dTest, APassageIsEnteredStayedInAndLeftOnBothSides) {
    SceneObject* gate = Box("Gate", {0, 0, 0}, {2, 2});
    SceneObject* coin = Circle("Coin", {-3, 0, 0}, 0.5f);
    for (int i = 0; i < 12; ++i) {
        // Each move comes before its step, so the coin is tested at -2.5, -2 and so on up to 3,
        // well clear of the gate at both ends.
        coin->SetPosition(coin->Position() + Vec3(0.5f, 0, 0));
        Step();
    }
    // The coin overlaps the gate while its centre is less than 1.5 from the gate's: entered at
    // x = -1, staying at -0.5, 0, 0.5 and 1, left at 1.5 (where they only touch).
    const std::vector<std::string> gateNotes{"enter:Coin", "stay:Coin", "stay:Coin",
                                             "stay:Coin",  "stay:Coin", "left:Coin"};
    // The whole list is compared, so a repeated enter, a missing stay or a note made outside the
    // passage fails as well.
    EXPECT_EQ(Notes(gate).notes, gateNotes);
    const std::vector<std::string> coinNotes{"enter:Gate", "stay:Gate", "stay:Gate",
                                             "stay:Gate",  "stay:Gate", "left:Gate"};
    EXPECT_EQ(Notes(coin).notes, coinNotes);
}

TEST_F(TriggerArea2dTest, SwitchingAnAreaOffEndsItsOverlapsWithoutAReport) {
    SceneObject* gate = Box("Gate", {0, 0, 0}, {2, 2});
    SceneObject* coin = Circle("Coin", {0, 0, 0}, 0.5f);
    Step();
    ASSERT_EQ(Notes(gate).Count("enter:Coin"), 1);
    // Only the area is switched off and the object stays active; the step that follows has to drop
    // the pair without a leave note.
    coin->Get<engine::TriggerVolume2D>()->SetEnabled(false);
    Step();
    coin->Get<engine::TriggerVolume2D>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Notes(gate).Count("left:Coin"), 0);
    EXPECT_EQ(Notes(gate).Count("enter:Coin"), 2) << "switched on again, it enters anew";
    // Now the coin's whole object goes inactive and then the gate is removed, two more ways to end
    // an overlap that must stay unreported.
    coin->SetActive(false);
    Step();
    World().Remove(gate);
    Step();
    EXPECT_EQ(Notes(coin).Count("left:Gate"), 0);
    // Neither the inactive coin's area nor the removed gate's may remain registered.
    EXPECT_EQ(engine::TriggerWorld2D::Of(World()).VolumeCount(), 0u);
}

TEST_F(TriggerArea2dTest, TwoAreasOnOneObjectNeverPair) {
    SceneObject* both = Box("Both", {0, 0, 0}, {2, 2});
    // Both areas are centred on the same point, so they would pair at once if areas of one object
    // were not left out.
    both->Add<engine::TriggerCircle2D>();
    Step();
    EXPECT_TRUE(Notes(both).notes.empty());
}

TEST_F(TriggerArea2dTest, SizesNotAboveZeroAreReplacedWithALogLine) {
    SceneObject* o = World().CreateObject("Bad");
    auto* box = o->Add<engine::TriggerBox2D>();
    // One bad axis replaces the whole size: {0, 3} becomes (1, 1), not (1, 3).
    box->SetSize({0, 3});
    auto* circle = o->Add<engine::TriggerCircle2D>();
    circle->SetRadius(-1);
    EXPECT_EQ(box->Size(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(circle->Radius(), 0.5f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "Bad TriggerBox2D: Size should be above 0 on both axes; using [1, 1]"),
              1);
}

}  // namespace
