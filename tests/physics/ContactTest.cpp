// Solid contacts: begin, stay and end, a contact of a single step, resting contacts, contacts
// reaching the object of the body when the volume sits on a child, and more of them than the world
// keeps room for.

#include "PhysicsFixture.h"

namespace physics_tests {
namespace {

// Checks which contact reports reach which object, and in which step. Each test places boxes and
// balls with the fixture, steps the world, then reads the recorders on both sides of the contact.
// Every recorded event carries the world's step count, so the tests can compare exact steps and
// not just totals. A recorder has to be on its object before the contact happens; Box and Ball add
// one, while objects built by hand get theirs from RecorderOf.
class ContactTest : public PhysicsTest {};

// The report kinds expected for a solid or a trigger block, so that one test body serves both.
struct OneStepCase {
    const char* what;
    bool trigger;
    const char* begin;
    const char* end;
    const char* stay;
};

TEST_F(ContactTest, ATouchOfASingleStepStillBeginsAndEnds) {
    const OneStepCase cases[] = {
        {"solid", false, "begin", "end", "stay"},
        {"trigger", true, "enter", "left", "staying"},
    };
    for (const OneStepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SceneObject* block = Box("Block", Vec3(0, 0, 0), Vec3(2, 2, 2), c.trigger);
        SceneObject* ball = Ball("Ball", Vec3(0, 0, -5), Vec3(0));
        // The ball's front is at z = -4.5 and the block's near face at z = -1, so these steps must
        // pass without contact.
        Steps(2);
        ball->SetPosition(Vec3(0, 0, -1.3f));  // 0.2 into the block, for one step
        Steps(1);
        // Taken straight after the step with the overlap. Reports from that step carry this same
        // count, which is what the begin check relies on.
        const int touched = Physics().StepCount();
        ball->SetPosition(Vec3(0, 0, -5));
        // The first of these steps finds the ball gone and must report the end; the other two
        // would expose a late or repeated report.
        Steps(3);
        for (SceneObject* side : {block, ball}) {
            ContactRecorder* recorder = RecorderOf(side);
            EXPECT_EQ(recorder->StepsOf(c.begin), std::vector<int>{touched}) << side->Name();
            EXPECT_EQ(recorder->StepsOf(c.end), std::vector<int>{touched + 1}) << side->Name();
            EXPECT_EQ(recorder->Count(c.stay), 0) << side->Name();
        }
        EXPECT_EQ(RecorderOf(block)->First(c.begin)->other, ball);
        EXPECT_EQ(RecorderOf(ball)->First(c.begin)->other, block);
    }
}

TEST_F(ContactTest, ARestingContactBeginsOnceAndStaysEveryStep) {
    SceneObject* floor = Box("Floor", Vec3(0, -1, 0), Vec3(20, 2, 20));
    SceneObject* ball = Ball("Ball", Vec3(0, 1, 0), Vec3(0), /*gravity=*/true);
    // Three seconds, far more than the half unit of falling needs, so most of the run is spent at
    // rest.
    Steps(150);
    ContactRecorder* recorder = RecorderOf(ball);
    // An assertion, because the first begin step is read by index below.
    ASSERT_EQ(recorder->Count("begin", floor), 1);
    EXPECT_EQ(recorder->Count("end"), 0);
    const int began = recorder->StepsOf("begin")[0];
    std::vector<int> expectedStays;
    // If the contact begins in step 16, for example, the stays must be 17, 18 and so on up to the
    // current count, with no gap and no repeat.
    for (int step = began + 1; step <= Physics().StepCount(); ++step)
        expectedStays.push_back(step);
    EXPECT_EQ(recorder->StepsOf("stay"), expectedStays);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f) << "resting on the floor";
    EXPECT_EQ(RecorderOf(floor)->Count("begin", ball), 1);
}

TEST_F(ContactTest, ContactsReachTheBodysObjectWhenTheVolumeSitsOnAChild) {
    SceneObject* floor = Box("Floor", Vec3(0, -1, 0), Vec3(20, 2, 20));
    SceneObject* glider = World().CreateObject("Glider");
    glider->SetPosition(Vec3(0, 3, 0));
    auto* body = glider->Add<engine::PhysicsBody>();
    // Without this the body could tip over on landing, and the keel would no longer be straight
    // below the glider.
    body->SetFreezeRotation(true);
    SceneObject* keel = World().CreateObject("Keel", glider);
    keel->SetLocalPosition(Vec3(0, -1, 0));
    auto* keelBox = keel->Add<engine::BoxVolume>();
    RecorderOf(glider);
    RecorderOf(keel);
    // Holds before any step has run: a volume finds the body on its parent as soon as it is added.
    EXPECT_EQ(keelBox->AttachedBody(), body);
    Steps(100);

    for (SceneObject* side : {glider, keel}) {
        const ContactEvent* begin = RecorderOf(side)->First("begin");
        ASSERT_NE(begin, nullptr) << side->Name();
        EXPECT_EQ(begin->other, floor) << side->Name();
        EXPECT_EQ(begin->otherVolume, floor->Get<engine::BoxVolume>()) << side->Name();
    }
    const ContactEvent* floorBegin = RecorderOf(floor)->First("begin");
    ASSERT_NE(floorBegin, nullptr);
    // The two sides differ: the glider's own object is told of the contact too, but the floor sees
    // the keel as the other object, not the glider that owns the body.
    EXPECT_EQ(floorBegin->other, keel) << "the object that carries the volume";
    EXPECT_EQ(floorBegin->otherVolume, keelBox);
    // The keel's offset is part of the body: it rests on the keel, one unit above it.
    EXPECT_NEAR(keel->Position().y, 0.5f, 0.02f);
    // The floor's top is at y = 0 and the keel box is one unit high, so the keel rests at 0.5 and
    // the glider at 1.5.
    EXPECT_NEAR(glider->Position().y, 1.5f, 0.02f);
}

TEST_F(ContactTest, SolidContactsNeedADynamicBody) {
    struct Case {
        const char* what;
        bool kinematic;
        int expectedBegins;
    };
    const Case cases[] = {{"dynamic against static", false, 1}, {"kinematic against static", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SceneObject* wall = Box("Wall", Vec3(0, 0, 0), Vec3(2, 2, 2));
        // The ball's front reaches z = -0.9, which is 0.1 inside the wall's face at z = -1, so the
        // two overlap from the first step.
        SceneObject* ball = Ball("Ball", Vec3(0, 0, -1.4f), Vec3(0));
        // Set before the first step, so the kinematic ball never touches the wall as a dynamic
        // one.
        ball->Get<engine::PhysicsBody>()->SetKinematic(c.kinematic);
        Steps(2);
        EXPECT_EQ(RecorderOf(wall)->Count("begin", ball), c.expectedBegins);
        EXPECT_EQ(RecorderOf(ball)->Count("begin", wall), c.expectedBegins);
    }
}

// The world keeps room for a stage's few contacts; a crowd with more resting pairs than that room
// holds (Bullet then takes the rest from the heap) loses none, and every ball in it lands exactly
// where the same ball lands alone, in a world made before the crowd's and in one made after it.
TEST_F(ContactTest, ACrowdPastTheWorldsContactRoomRestsLikeOneBallAlone) {
    constexpr int kSide = 20;  // 400 resting pairs
    auto spot = [](int i) { return Vec3(2.0f * (i % kSide), 0.6f, 2.0f * (i / kSide)); };
    const std::vector<int> sampled = {0, kSide * kSide / 2 + 7, kSide * kSide - 1};
    auto restAlone = [&](int i) {
        Fresh();
        Box("Floor", Vec3(kSide, -1, kSide), Vec3(4 * kSide, 2, 4 * kSide));
        SceneObject* ball = Ball("Ball", spot(i), Vec3(0), /*gravity=*/true);
        Steps(120);
        return std::make_pair(ball->Position(), ball->Rotation());
    };
    std::vector<std::pair<Vec3, engine::Quat>> alone;
    for (int i : sampled)
        alone.push_back(restAlone(i));

    Fresh();
    SceneObject* floor = Box("Floor", Vec3(kSide, -1, kSide), Vec3(4 * kSide, 2, 4 * kSide));
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < kSide * kSide; ++i)
        crowd.push_back(Ball("Ball" + std::to_string(i), spot(i), Vec3(0), /*gravity=*/true));
    Steps(120);
    for (SceneObject* ball : crowd) {
        ContactRecorder* recorder = RecorderOf(ball);
        ASSERT_EQ(recorder->Count("begin", floor), 1) << ball->Name();
        EXPECT_EQ(recorder->Count("end"), 0) << ball->Name();
        EXPECT_EQ(recorder->Count("stay", floor), Physics().StepCount() - recorder->StepsOf("begin")[0])
            << ball->Name();
    }
    EXPECT_EQ(RecorderOf(floor)->Count("begin"), kSide * kSide);
    for (size_t k = 0; k < sampled.size(); ++k) {
        SCOPED_TRACE(sampled[k]);
        EXPECT_EQ(crowd[sampled[k]]->Position(), alone[k].first);
        EXPECT_EQ(crowd[sampled[k]]->Rotation(), alone[k].second);
    }
    // Each world made after this one takes the crowd's away, so the crowd is read up to here.
    crowd.clear();
    for (size_t k = 0; k < sampled.size(); ++k) {
        SCOPED_TRACE(sampled[k]);
        const auto after = restAlone(sampled[k]);
        EXPECT_EQ(after.first, alone[k].first);
        EXPECT_EQ(after.second, alone[k].second);
    }
}

}  // namespace
}  // namespace physics_tests
