// The chase camera: view kinds, following without turning, and the goal fly-to.

#include "race/PlayerFixture.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class PlayerCameraTest : public testing_support::PlayerWorld {
protected:
    SceneObject* CameraObject() const { return Camera()->Object(); }
    // The difference is taken in world axes and is not turned by the glider's rotation, so a
    // constant value means the camera does not swing round with the glider.
    Vec3 CameraOffset() const { return CameraObject()->Position() - player_->Object()->Position(); }
};

// The offset here is the one used when the camera is set up with the view already stored. For view
// 2 it differs from the offset used when the view is changed during play.
struct ViewCase {
    int storedView;
    Vec3 setUpOffset;
    Vec3 angles;
};

TEST_F(PlayerCameraTest, StoredViewIsInForceFromTheFirstFrame) {
    const ViewCase cases[] = {
        {0, {0, 4, -10}, {15, 0, 0}},
        {1, {0, 1, -10}, {0, 0, 0}},
        {2, {0, 0, 0.5f}, {0, 0, 0}},
        {7, {0, 4, -10}, {0, 0, 0}},  // outside the table: the constructed values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedView);
        // Stored before the spawn, because the camera takes its view kind in the first frame,
        // which SpawnPlayer plays.
        StoreTuning(c.storedView);
        SpawnPlayer();
        ExpectNear(CameraOffset(), c.setUpOffset);
        ExpectNear(CameraObject()->EulerAngles(), c.angles);
        // The pieces hold the camera, which Camera() finds by tag, so the old one must go before
        // the next case spawns another.
        World().Remove(pieces_);
        World().Remove(player_->Object());
        Play(1);
    }
}

TEST_F(PlayerCameraTest, FollowsAtAFixedOffsetWithoutTurningWithTheGlider) {
    StoreTuning(0);
    StartRace();
    SpawnPlayer();
    engine::Input::ReportPointer(true, {540, 960});
    Play(1);
    engine::Input::ReportPointer(true, {800, 960});  // turn right
    Play(30);
    // The finger moved 260 of 1080 pixels, 0.241 of the width, which steers to about 24 degrees;
    // 20 leaves a margin.
    EXPECT_GT(player_->Object()->EulerAngles().y, 20);
    ExpectNear(CameraOffset(), {0, 4, -10});
    ExpectNear(CameraObject()->EulerAngles(), {15, 0, 0});
}

TEST_F(PlayerCameraTest, ViewChangeDuringPlayUsesTheDuringPlayOffsets) {
    SpawnPlayer();
    // From the second row on, each view differs from the one before it, so the camera has a real
    // change to make.
    const std::pair<int, Vec3> cases[] = {{2, {0, -3, 5}}, {0, {0, 4, -10}}, {1, {0, 1, -10}}};
    for (const auto& [view, offset] : cases) {
        Camera()->ViewType = view;
        Play(1);
        ExpectNear(CameraOffset(), offset);
    }
}

// Runs for all three views because the fly-to must not start from the view's own offset.
TEST_F(PlayerCameraTest, GoalFlyToStartsBehindWhateverTheViewAndArrivesInAboutFiveSeconds) {
    for (int view : {0, 1, 2}) {
        SCOPED_TRACE(view);
        StoreTuning(view);
        SpawnPlayer();
        PlayerCameraScript* camera = Camera();
        camera->SetGoalFlg(true);
        Play(1);
        // The first step placed the camera at (0, 4, -10) and then turned the offset a little
        // toward the goal view: a sixtieth of the 150 degrees between them.
        const float moved = glm::length(camera->GetOffset() - Vec3(0, 4, -10));
        EXPECT_GT(moved, 0.1f);
        EXPECT_LT(moved, 0.6f);
        int arrivedOnFrame = -1;
        // Counts from 2 because one frame has already been played, and gives up after 15 seconds;
        // the count then stays at -1 and the assertion below stops the test.
        for (int frame = 2; frame < 900 && arrivedOnFrame < 0; ++frame) {
            Play(1);
            if (camera->GoalCameraMoveFinishFlg())
                arrivedOnFrame = frame;
        }
        ASSERT_GT(arrivedOnFrame, 0);
        EXPECT_NEAR(arrivedOnFrame / 60.0f, 5.0f, 1.5f);
        // Two further seconds with the flag still raised: arriving is a lasting state, not a pulse
        // for one frame.
        Play(120);
        EXPECT_TRUE(camera->GoalCameraMoveFinishFlg()) << "never falls again";
        // It looks at the glider.
        const Vec3 toGlider = glm::normalize(player_->Object()->Position() - CameraObject()->Position());
        // A dot product of 0.999 allows about 2.6 degrees between the view direction and the line
        // to the glider.
        EXPECT_GT(glm::dot(CameraObject()->Forward(), toGlider), 0.999f);
        // Handing the camera a glider again resets both the goal flag and the finished flag, so
        // one camera can serve another race.
        camera->CameraSet(player_->Object());
        EXPECT_FALSE(camera->GoalCameraMoveFinishFlg()) << "cleared by the next hand-over";
        EXPECT_FALSE(camera->GoalFlg());
        World().Remove(pieces_);
        World().Remove(player_->Object());
        Play(1);
    }
}

TEST_F(PlayerCameraTest, ViewChangeDuringTheFlyToContinuesFromTheNewOffset) {
    SpawnPlayer();
    PlayerCameraScript* camera = Camera();
    camera->SetGoalFlg(true);
    // One second in, the fly-to is well under way but far from its arrival at about five seconds.
    Play(60);
    camera->ViewType = 2;
    Play(1);
    // Re-placed at the view's offset, then interpolated one step from there, not from (0, 4, -10).
    EXPECT_LT(glm::length(camera->GetOffset() - Vec3(0, -3, 5)), 0.3f);
}

TEST_F(PlayerCameraTest, GliderGoneLeavesTheCameraWhereItWas) {
    SpawnPlayer();
    const Vec3 before = CameraObject()->Position();
    World().Remove(player_->Object());
    // Exact equality after these frames: with its glider gone, the camera must neither move nor
    // fail.
    Play(5);
    EXPECT_EQ(CameraObject()->Position(), before);
}

}  // namespace

namespace {

class CameraOrderTest : public testing_support::PlayerWorld {};

TEST_F(CameraOrderTest, StoredViewIsInForceEvenWhenTheGliderStartsBeforeTheCamera) {
    // The glider is made first, so its first-frame step (which hands itself to the camera) runs
    // before the camera's own; the camera still sets itself up first.
    StoreTuning(0);
    // The tuning object gets a template of its own because the shared scene pieces would bring a
    // camera along and fix the order this test wants to reverse.
    engine::Resources::AddTemplateText("Fixture/TuningOnly", R"({"name": "ImgGameDebug",
        "components": [ {"type": "DebugGameScript"} ]})");
    World().Instantiate("Fixture/TuningOnly");
    SceneObject* glider = World().Instantiate("Fixture/Player", stage_);
    glider->SetPosition({0, 100, 0});
    engine::Resources::AddTemplateText("Fixture/CameraOnly", R"({"name": "Main Camera", "tag": "MainCamera",
        "components": [ {"type": "PlayerCameraScript"} ]})");
    SceneObject* camera = World().Instantiate("Fixture/CameraOnly");
    // No frame runs until both objects exist, so their first steps fall in the same frame with the
    // glider's ahead.
    Play(1);
    ExpectNear(camera->Position() - glider->Position(), {0, 4, -10});
    // The pitch is the telling check: a camera left at its constructed values has the same offset
    // (0, 4, -10) but a pitch of 0.
    ExpectNear(camera->EulerAngles(), {15, 0, 0});
    EXPECT_EQ(camera->Get<PlayerCameraScript>()->GetPlayer(), glider);
}

}  // namespace
