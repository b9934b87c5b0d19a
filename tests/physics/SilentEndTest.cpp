// Taking a volume out of the world (switching it off, hiding its object or a parent, removing it)
// ends its contacts without reports; switched back on it enters again. Contact handlers may do
// all of that, and create objects, in the middle of the reports of a step.

#include "PhysicsFixture.h"

namespace physics_tests {
namespace {

// Checks that contacts end without a report when a volume leaves the world, and that handlers may
// change the world while reports are going out. The first test runs each way of leaving against
// both sides of a trigger contact, comparing event counts from before and after. The second does
// the same for a solid floor under a ball. The last hangs a hook on the gate's recorder that acts
// on each enter, then counts what the gate was told.
class SilentEndTest : public PhysicsTest {};

// A way to take an object out of the world, paired with its undo. An empty undo marks a removal,
// and the test branches on that.
struct WayOut {
    const char* what;
    std::function<void(SceneObject& object)> out;
    std::function<void(SceneObject& object)> back;  // null: there is no way back
};

// Asking for the CollisionVolume base lets the same entries work on the box gate and the sphere
// ball. Hiding a parent needs the target to have one.
const WayOut kWaysOut[] = {
    {"switch the volume off", [](SceneObject& o) { o.Get<engine::CollisionVolume>()->SetEnabled(false); },
     [](SceneObject& o) { o.Get<engine::CollisionVolume>()->SetEnabled(true); }},
    {"hide the object", [](SceneObject& o) { o.SetActive(false); },
     [](SceneObject& o) { o.SetActive(true); }},
    {"hide a parent", [](SceneObject& o) { o.Parent()->SetActive(false); },
     [](SceneObject& o) { o.Parent()->SetActive(true); }},
    {"remove the object", [](SceneObject& o) { o.GetRuntime().Remove(&o); }, nullptr},
};

struct Side {
    const char* what;
    bool gate;  // take the gate out, or the ball
};

TEST_F(SilentEndTest, LeavingTheWorldEndsContactsWithoutReportsAndComingBackEntersAgain) {
    const Side sides[] = {{"gate", true}, {"ball", false}};
    for (const WayOut& way : kWaysOut) {
        for (const Side& side : sides) {
            SCOPED_TRACE(std::string(way.what) + " of the " + side.what);
            Fresh();
            // Separate holders, so that hiding the parent of one side leaves the other side
            // active.
            SceneObject* gateHolder = World().CreateObject("GateHolder");
            SceneObject* ballHolder = World().CreateObject("BallHolder");
            SceneObject* gate = Box("Gate", Vec3(0, 0, 0), Vec3(4, 4, 4), /*trigger=*/true, gateHolder);
            // At 0.5 per second the ball drifts 0.01 a step, about 0.1 in the whole case, so it
            // stays deep inside the gate and cannot leave by moving.
            SceneObject* ball = Ball("Ball", Vec3(0, 0, 0), Vec3(0, 0, 0.5f), false, 0.5f, ballHolder);
            // The first step reports the enter and the next two report staying, which gives the
            // counts asserted below.
            Steps(3);
            ContactRecorder* gateLog = RecorderOf(gate);
            ContactRecorder* ballLog = RecorderOf(ball);
            ASSERT_EQ(gateLog->Count("enter", ball), 1);
            ASSERT_EQ(ballLog->Count("enter", gate), 1);
            ASSERT_EQ(gateLog->Count("staying", ball), 2);

            SceneObject& target = side.gate ? *gate : *ball;
            // Counts of all kinds are kept, so any report after the exit, whatever its kind,
            // changes the size.
            const size_t gateEvents = gateLog->events.size();
            const size_t ballEvents = ballLog->events.size();
            way.out(target);
            Steps(5);
            const bool removed = !way.back;
            if (removed) {
                // The removal took effect at the end of the first of those frames.
                ContactRecorder* survivor = side.gate ? ballLog : gateLog;
                // Just the surviving side is read, because the other recorder goes away with its
                // removed object.
                EXPECT_EQ(survivor->events.size(), side.gate ? ballEvents : gateEvents);
                continue;
            }
            EXPECT_EQ(gateLog->events.size(), gateEvents) << "no left, no stays";
            EXPECT_EQ(ballLog->events.size(), ballEvents);

            way.back(target);
            // Two steps again: one for the new enter and one for the staying that must be the last
            // event.
            Steps(2);
            // The first enter plus the one after coming back. A contact remembered through the
            // absence would go on with staying and leave this at 1.
            EXPECT_EQ(gateLog->Count("enter", ball), 2);
            EXPECT_EQ(ballLog->Count("enter", gate), 2);
            EXPECT_EQ(gateLog->Count("left"), 0);
            EXPECT_EQ(gateLog->events.back().kind, "staying");
        }
    }
}

TEST_F(SilentEndTest, SwitchingASolidVolumeOffEndsItsContactSilently) {
    SceneObject* floor = Box("Floor", Vec3(0, -1, 0), Vec3(20, 2, 20));
    // The floor's top is at y = 0 and the radius is 0.5, so the ball starts just touching and
    // needs no fall.
    SceneObject* ball = Ball("Ball", Vec3(0, 0.5f, 0), Vec3(0), /*gravity=*/true);
    Steps(5);
    ASSERT_EQ(RecorderOf(ball)->Count("begin", floor), 1);
    floor->Get<engine::BoxVolume>()->SetEnabled(false);
    // In 0.6 s of free fall the ball drops about 1.8, clearly below y = 0, so the contact is
    // really over when the missing end is checked.
    Steps(30);
    EXPECT_EQ(RecorderOf(ball)->Count("end"), 0);
    EXPECT_EQ(RecorderOf(floor)->Count("end"), 0);
    EXPECT_LT(ball->Position().y, 0.0f) << "with the floor gone it falls";
}

// What the gate does on an enter, and what its recorder must hold afterwards: the number of
// enters, and whether any staying was reported.
struct HandlerCase {
    const char* what;
    // Runs from the gate's recorder on each enter.
    std::function<void(SceneObject& gate, const ContactEvent& e)> onEnter;
    int expectedEnters;
    bool ballsStayReported;
};

TEST_F(SilentEndTest, HandlersMayChangeTheWorldInTheMiddleOfTheReports) {
    const HandlerCase cases[] = {
        {"hide the other", [](SceneObject&, const ContactEvent& e) { e.other->SetActive(false); }, 2, false},
        {"remove the other",
         [](SceneObject& gate, const ContactEvent& e) { gate.GetRuntime().Remove(e.other); }, 2, false},
        {"switch its own volume off",
         [](SceneObject& gate, const ContactEvent&) {
             // The gate goes out during the first ball's enter, so the second ball's enter, due in
             // the same step, must not arrive: one enter, not two.
             gate.Get<engine::CollisionVolume>()->SetEnabled(false);
         },
         1, false},
        {"create another ball inside",
         [](SceneObject& gate, const ContactEvent& e) {
             // The spawned ball enters the gate as well and runs this handler again; without the
             // return each one would create another.
             if (e.otherName == "Spawned")
                 return;
             SceneObject* spawned = gate.GetRuntime().CreateObject("Spawned");
             // The gate spans -4 to 4 in x and y and 1 to 9 in z. The new ball lands at x = -2 or
             // 2, y = 2, z = 5: well inside, and clear of the ball that caused it. Two balls and
             // two spawned ones make the four enters.
             spawned->SetPosition(Vec3(e.other->Position().x, 2, gate.Position().z));
             spawned->Add<engine::PhysicsBody>()->SetUseGravity(false);
             spawned->Add<engine::SphereVolume>();
         },
         4, true},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SceneObject* gate = Box("Gate", Vec3(0, 0, 5), Vec3(8, 8, 8), /*trigger=*/true);
        // Both balls enter in the same step.
        Ball("LeftBall", Vec3(-2, 0, 0), Vec3(0, 0, 2));
        // Both fronts start at z = 0.5 and advance 0.04 a step, so they reach the gate's face at z
        // = 1 together. The cases need this, since the handler for one ball then runs while the
        // other's report is still due.
        Ball("RightBall", Vec3(2, 0, 0), Vec3(0, 0, 2));
        ContactRecorder* gateLog = RecorderOf(gate);
        int enterStep = -1;
        // The hook refers to locals of this pass, so it must not run after the pass ends; the next
        // Fresh starts a new runtime before any further step.
        gateLog->hook = [&](ContactRecorder&, const ContactEvent& e) {
            if (e.kind != "enter")
                return;
            // Keeps the step of the first enter, with -1 meaning none so far. Spawned balls are
            // compared with it below.
            if (enterStep < 0)
                enterStep = e.step;
            c.onEnter(*gate, e);
        };
        Steps(40);  // the balls move 1.6, all inside the gate
        EXPECT_EQ(gateLog->Count("enter"), c.expectedEnters);
        EXPECT_EQ(gateLog->Count("left"), 0);
        for (const ContactEvent& e : gateLog->events) {
            // Told apart by the recorded name, because the object behind the pointer may have been
            // removed by the handler.
            if (e.kind == "enter" && e.otherName == "Spawned") {
                EXPECT_GT(e.step, enterStep) << "objects made in a report join before the next step";
            }
        }
        const bool staysAfterEnter = std::any_of(gateLog->events.begin(), gateLog->events.end(),
                                                 [](const ContactEvent& e) { return e.kind == "staying"; });
        // Hidden or removed balls, or a gate switched off, leave nothing to stay in contact, so a
        // single staying would mean a contact outlived its volume. With spawned balls all contacts
        // go on, and staying must appear.
        EXPECT_EQ(staysAfterEnter, c.ballsStayReported);
    }
}

}  // namespace
}  // namespace physics_tests
