// Coins and stars of the 3D course and of 2D scenes: taken once by whatever enters, counted into
// the level's TempCoin or TempStar, spinning (3D) until taken, removed a second after the take.

#include "course/Coin2dControlScript.h"
#include "course/CoinControllerScript.h"
#include "course/CourseFixture.h"
#include "course/Star2dControlScript.h"
#include "course/StarControllerScript.h"
#include "engine/physics2d/TriggerWorld2D.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ParticleEmitter.h"

using engine::SceneObject;
using engine::Vec3;
using Velmora::GlobalDataScript;

namespace {

// One pickup kind: its template, the counter it adds to and the name of its visible child.
struct PickupKind {
    const char* what;
    const char* path;
    const char* visible;
    int (*counter)();
    // Read to show that a take leaves the other total alone.
    int (*otherCounter)();
    Vec3 spinAxis;  // 3D only
};

const PickupKind kCoin3d{
    "3D coin", "Fixture/Coin", "Coin", GlobalDataScript::TempCoin, GlobalDataScript::TempStar, {0, 0, 1}};
const PickupKind kStar3d{
    "3D star", "Fixture/Star", "Star", GlobalDataScript::TempStar, GlobalDataScript::TempCoin, {0, 1, 0}};
// The empty axis is zero, which the tests also read as the sign of a 2D kind.
const PickupKind kCoin2d{
    "2D coin", "Fixture/Coin2d", "Coin2D", GlobalDataScript::TempCoin, GlobalDataScript::TempStar, {}};
const PickupKind kStar2d{
    "2D star", "Fixture/Star2d", "Star2D", GlobalDataScript::TempStar, GlobalDataScript::TempCoin, {}};

// Registers the four pickup templates and two touchers, so that a test can run the same steps over
// several kinds. A take happens by overlap: a toucher is put on the pickup, or a glider flies into
// it, and the next physics step reports the entry. The emitters loop, so the sound has to be
// stopped before a test can tell whether it starts again. Life after the take is counted in
// frames, 60 to the second.
class PickupTest : public testing_support::CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        // The take animation only grows the visible pickup, so that its spin can be told apart.
        const std::string threeD[][3] = {{"Fixture/Coin", "CoinControllerScript", "Coin"},
                                         {"Fixture/Star", "StarControllerScript", "Star"}};
        // A row gives the template path, the script type and the visible child's name, which are
        // joined into the text below.
        for (const auto& [path, type, visible] : threeD) {
            engine::Resources::AddTemplateText(path, R"({"name": ")" + visible + R"(Obj",
                "components": [ {"type": "SphereVolume", "Trigger": true, "Radius": 2},
                                {"type": "SoundEmitter", "Clip": "Sound/coin", "Loop": true},
                                {"type": ")" + type + R"("} ],
                "children": [ {"name": ")" + visible + R"(", "components": [ {"type": "MotionAnimator",
                                  "States": {"Take": [ {"motion": "pop", "peak": 2, "to": 2, "duration": 0.5} ]},
                                  "On": ["Take"]} ]},
                              {"name": "kirakira", "components": [ {"type": "ParticleEmitter"} ]} ] })");
        }
        const std::string twoD[][3] = {{"Fixture/Coin2d", "Coin2dControlScript", "Coin2D"},
                                       {"Fixture/Star2d", "Star2dControlScript", "Star2D"}};
        for (const auto& [path, type, visible] : twoD) {
            // There is no animator here, so the tests of the take animation run on the 3D kinds
            // alone.
            engine::Resources::AddTemplateText(path, R"({"name": ")" + visible + R"(Obj",
                "components": [ {"type": "TriggerBox2D", "Size": [2, 2]},
                                {"type": "SoundEmitter", "Clip": "Sound/star", "Loop": true},
                                {"type": ")" + type + R"("} ],
                "children": [ {"name": ")" + visible + R"("},
                              {"name": "kirakira", "components": [ {"type": "ParticleEmitter"} ]} ] })");
        }
        // The body has gravity off, so a toucher stays where it is put.
        engine::Resources::AddTemplateText("Fixture/Toucher", R"({"name": "Toucher",
            "components": [ {"type": "PhysicsBody", "UseGravity": false}, {"type": "SphereVolume", "Radius": 0.5} ] })");
        engine::Resources::AddTemplateText("Fixture/Toucher2d", R"({"name": "Toucher",
            "components": [ {"type": "TriggerCircle2D", "Radius": 0.5} ] })");
    }
    // Plays a frame, so that the script is running before anything enters.
    SceneObject* Pickup(const PickupKind& kind, const Vec3& position = {0, 50, 50}) {
        SceneObject* pickup = World().Instantiate(kind.path, stage_);
        pickup->SetPosition(position);
        Play(1);
        return pickup;
    }
    // Plays nothing, so that two touchers made in a row enter in the same step.
    SceneObject* Toucher(const char* path, const Vec3& position) {
        SceneObject* toucher = World().Instantiate(path, stage_);
        toucher->SetPosition(position);
        return toucher;
    }
    static SceneObject* Visible(SceneObject* pickup, const PickupKind& kind) {
        return pickup->FindChild(kind.visible);
    }
    static bool Sparkling(SceneObject* pickup) {
        return pickup->FindChild("kirakira")->Get<engine::ParticleEmitter>()->IsEmitting();
    }
};

TEST_F(PickupTest, TwoVolumesEnteringAtOnceAddOnlyOne) {
    float x = 0;
    for (const PickupKind* kind : {&kCoin3d, &kStar3d, &kCoin2d, &kStar2d}) {
        SCOPED_TRACE(kind->what);
        x += 100;  // each pickup and its touchers on their own
        // Two different starting values, so that reading or raising the wrong counter would show.
        GlobalDataScript::SetTempCoin(4);
        GlobalDataScript::SetTempStar(1);
        const int before = kind->counter();
        const int otherBefore = kind->otherCounter();
        SceneObject* pickup = Pickup(*kind, {x, 50, 50});
        const char* toucher = kind->spinAxis == Vec3(0) ? "Fixture/Toucher2d" : "Fixture/Toucher";
        // Half a unit off centre is inside both the sphere of radius 2 and the 2 by 2 box, so both
        // touchers overlap from the start.
        Toucher(toucher, pickup->Position() + Vec3(0.5f, 0, 0));
        Toucher(toucher, pickup->Position() - Vec3(0, 0.5f, 0));
        EXPECT_EQ(kind->counter(), before);
        // One step reports both entries, so a script that counted each would end at before + 2.
        PlaySteps(1);
        EXPECT_EQ(kind->counter(), before + 1);
        EXPECT_EQ(kind->otherCounter(), otherBefore);
        EXPECT_TRUE(Sounding(pickup));
        EXPECT_TRUE(Sparkling(pickup));
        // The touchers are still inside; were one of them to take the pickup again, the sound
        // would start again.
        StopSound(pickup);
        PlaySteps(5);
        EXPECT_EQ(kind->counter(), before + 1) << "the touchers staying take nothing more";
        EXPECT_FALSE(Sounding(pickup));
    }
}

TEST_F(PickupTest, TheSparkleAndTheTakeAnimationWaitUntilTheTake) {
    float x = 0;
    for (const PickupKind* kind : {&kCoin3d, &kStar3d}) {
        SCOPED_TRACE(kind->what);
        x += 100;
        SceneObject* pickup = Pickup(*kind, {x, 50, 50});
        SceneObject* visible = Visible(pickup, *kind);
        auto* anim = visible->Get<engine::MotionAnimator>();
        EXPECT_FALSE(Sparkling(pickup));
        EXPECT_FALSE(anim->Enabled());
        EXPECT_FALSE(Sounding(pickup));
        // 30 frames are the whole 0.5 s of the take animation, so one that had been running would
        // have doubled the scale by now.
        Play(30);
        EXPECT_EQ(visible->LocalScale(), Vec3(1)) << "no take animation before the take";
        Toucher("Fixture/Toucher", pickup->Position());
        PlaySteps(1);
        EXPECT_TRUE(anim->Enabled());
        EXPECT_TRUE(Sparkling(pickup));
        Play(40);
        EXPECT_GT(visible->LocalScale().x, 1.5f) << "the take animation plays";
    }
}

TEST_F(PickupTest, ThreeDPickupsSpinAtFiftyDegreesASecondUntilTakenThenStayVisibleUntilRemoved) {
    float x = 0;
    for (const PickupKind* kind : {&kCoin3d, &kStar3d}) {
        SCOPED_TRACE(kind->what);
        x += 100;
        SceneObject* pickup = Pickup(*kind, {x, 50, 50});
        SceneObject* visible = Visible(pickup, *kind);
        const engine::Quat start = visible->LocalRotation();
        Play(36);
        // The turn is multiplied on the right, so it goes round the pickup's own axis: 50 degrees
        // x 36 / 60 = 30.
        const engine::Quat turned = start * glm::angleAxis(glm::radians(50.0f * 36 / 60), kind->spinAxis);
        EXPECT_NEAR(std::abs(glm::dot(visible->LocalRotation(), turned)), 1, 1e-5) << "30 degrees in 0.6 s";
        engine::ObjectRef ref = pickup;
        Toucher("Fixture/Toucher", pickup->Position());
        PlaySteps(1);
        // Read after the step of the take, so any turn made up to then is included and the later
        // comparison can be exact.
        const engine::Quat taken = visible->LocalRotation();
        // 55 frames fall within the second, and the 10 more below go past its 60.
        Play(55);
        ASSERT_TRUE(ref) << "still there within the second";
        EXPECT_EQ(visible->LocalRotation(), taken) << "stopped spinning at the take";
        EXPECT_TRUE(visible->ActiveInHierarchy());
        Play(10);
        EXPECT_FALSE(ref) << "removed a second after the take";
    }
}

TEST_F(PickupTest, TwoDPickupsDropTheirPictureAfterAFifthOfASecondAndGoAfterASecond) {
    float x = 0;
    for (const PickupKind* kind : {&kCoin2d, &kStar2d}) {
        SCOPED_TRACE(kind->what);
        x += 100;
        SceneObject* pickup = Pickup(*kind, {x, 10, 0});
        // The picture is removed rather than hidden, so it is followed by a reference that turns
        // false.
        engine::ObjectRef visible = Visible(pickup, *kind);
        engine::ObjectRef ref = pickup;
        // A child that was never found would pass the later check that it has gone.
        ASSERT_TRUE(visible);
        Toucher("Fixture/Toucher2d", {x + 0.5f, 10, 0});
        PlaySteps(1);
        // 0.2 s are 12 frames: the picture is there after 10 and gone after 13; 48 more make 61,
        // past the full second.
        Play(10);
        EXPECT_TRUE(visible);
        Play(3);
        EXPECT_FALSE(visible) << "gone 0.2 s after the take";
        EXPECT_TRUE(ref);
        Play(48);
        EXPECT_FALSE(ref);
    }
}

TEST_F(PickupTest, AnyGliderFlyingThroughTakesACoinRivalsIncluded) {
    const PickupKind& kind = kCoin3d;
    for (const char* tag : {"NPC", "Player"}) {
        SCOPED_TRACE(tag);
        // Read anew in each round, since the count goes on from the last one.
        const int before = GlobalDataScript::TempCoin();
        testing_support::TestGlider* glider = SpawnGlider({200, 100, 0});
        glider->Object()->SetTag(tag);
        SceneObject* pickup = Pickup(kind, {200, 100, 20});
        Play(40);
        // The coin's sphere ends at 20 + 2 = 22, so the glider has left it behind.
        EXPECT_GT(glider->Object()->Position().z, 25);
        EXPECT_EQ(GlobalDataScript::TempCoin(), before + 1);
        EXPECT_TRUE(pickup->Get<Velmora::CoinControllerScript>()->GetGetFlg());
        World().Remove(glider->Object());
        Play(1);
    }
}

TEST_F(PickupTest, ThePlayerCarriesTheCoinItTookAndItCountsOnce) {
    player_ = SpawnPlayer();
    SceneObject* pickup = Pickup(kCoin3d, player_->Object()->Position() + Vec3(0, 0, 20));
    // Short of the 60 frames after which a taken pickup is removed, so its parent can still be
    // read.
    Play(30);
    EXPECT_EQ(pickup->Parent(), player_->Object()) << "taken along by the glider's contact rule";
    EXPECT_EQ(GlobalDataScript::TempCoin(), 1);
    // The coin now moves with the player, so the two may stay in touch; ten more frames must not
    // add a second one.
    Play(10);
    EXPECT_EQ(GlobalDataScript::TempCoin(), 1);
}

}  // namespace
