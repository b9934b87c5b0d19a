// Item boxes: taken by the player only, riding ahead of it for a second, the grant, the way home.

#include "course/CourseFixture.h"
#include "course/ItemScript.h"
#include "engine/physics/CollisionVolume.h"

using engine::SceneObject;
using engine::Vec3;
using ItemType = ItemScript::E_ITEMTYPE;

namespace {

// Takes one item box through its round: closed at home, taken, riding on the glider, granting
// after a second, then starting from height 0 and climbing home. SetUp registers a template for
// each item kind and spawns the player. A test then makes a box, has it taken by real flight or by
// a direct call of the trigger handler, and plays frames until the taken flag falls. Frames run at
// 60 per second, so frame counts stand for the box's timings. The box's sound loops, so it is
// stopped before a check that a later step started it again.
class ItemTest : public testing_support::CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        // KIND stands without quotes, so the text is JSON only after the loop below puts a number
        // in its place.
        const std::string box = R"({
            "name": "ItemBox", "tag": "Item",
            "components": [ {"type": "BoxVolume", "Trigger": true, "Size": [4, 4, 4]},
                            {"type": "SoundEmitter", "Clip": "Sound/button", "Loop": true},
                            {"type": "ItemScript", "ItemType": KIND,
                             "StronBox": {"ref": "StrongBox"}, "OpenStrongBox": {"ref": "OpenStrongBox"},
                             "ItemBall": {"ref": "ItemBall"}, "ItemInvincible": {"ref": "ItemInvincible"},
                             "ItemGetConfirm": "Sound/item"} ],
            "children": [ {"name": "StrongBox"}, {"name": "OpenStrongBox"},
                          {"name": "ItemBall"}, {"name": "ItemInvincible"} ] })";
        for (const char* kind : {"0", "1"}) {
            std::string text = box;
            text.replace(text.find("KIND"), 4, kind);
            engine::Resources::AddTemplateText(std::string("Fixture/ItemBox") + kind, text);
        }
        SpawnPlayer();
    }
    // Picks the template by the number of the enum value, so only the values 0 and 1 have one. The
    // position is set before the first frame because the box keeps the place where it starts as
    // the home it returns to.
    ItemScript* Box(ItemType type, const Vec3& position = {0, 60, 300}) {
        SceneObject* box =
            World().Instantiate("Fixture/ItemBox" + std::to_string(static_cast<int>(type)), stage_);
        box->SetPosition(position);
        Play(1);
        return box->Get<ItemScript>();
    }
    static bool Shown(ItemScript* box, const char* part) {
        return box->Object()->FindChild(part)->ActiveSelf();
    }
    // The box's sound plays the clip: "Sound/button" when taken, "Sound/item" at the grant.
    static bool Sounds(ItemScript* box, const std::string& clip) {
        return Sounding(box->Object()) && box->GetItemGet()->ClipPath() == clip;
    }
    // Calls the handler directly, so the box need not touch `by` and can stand far off.
    void Take(ItemScript* box, SceneObject* by) { box->OnTriggerEntered(With(by)); }
    // The turn is compared by the absolute dot product, since a quaternion and its negative are
    // the same rotation; the value nears 1 as the two agree.
    static bool Riding(ItemScript* box, SceneObject* glider) {
        SceneObject* o = box->Object();
        return o->Parent() == glider && glm::length(o->LocalPosition() - Vec3(0, 0, 5)) < 1e-4f &&
               std::abs(glm::dot(o->LocalRotation(), engine::QuatFromEuler({0, 180, 0}))) > 1 - 1e-5f;
    }
    // Plays until the box hands its item over; answers the frames that took.
    int PlayUntilGranted(ItemScript* box) {
        int frames = 0;
        runner_->PlayUntil(
            [&] {
                ++frames;
                return !box->GetGetFlg();
            },
            200);
        // The count is of checks, which is one more than the frames between the first check and
        // the last.
        return frames - 1;
    }
};

TEST_F(ItemTest, AtHomeItIsClosedWithItsItemsHidden) {
    ItemScript* box = Box(ItemType::BALL);
    EXPECT_TRUE(Shown(box, "StrongBox"));
    EXPECT_FALSE(Shown(box, "OpenStrongBox"));
    EXPECT_FALSE(Shown(box, "ItemBall"));
    EXPECT_FALSE(Shown(box, "ItemInvincible"));
    EXPECT_TRUE(box->GetTargetPos());
    EXPECT_EQ(box->GetMyFirstPos(), Vec3(0, 60, 300));
    EXPECT_EQ(box->GetItemGetInit(), "Sound/button") << "the take sound is the clip the box starts with";
    EXPECT_FALSE(Sounding(box->Object()));
}

TEST_F(ItemTest, ThePlayerFlyingInTakesItRidesWithItForASecondAndGetsABall) {
    const Vec3 ahead = player_->Object()->Position() + Vec3(0, 0, 30);
    ItemScript* box = Box(ItemType::BALL, ahead);
    runner_->PlayUntil([&] { return box->GetGetFlg(); }, 60);
    ASSERT_TRUE(box->GetGetFlg());
    EXPECT_TRUE(Riding(box, player_->Object())) << "5 ahead of the glider, turned to face it";
    EXPECT_FALSE(box->GetMyCollider()->Enabled());
    EXPECT_FALSE(Shown(box, "StrongBox"));
    EXPECT_TRUE(Shown(box, "OpenStrongBox"));
    EXPECT_TRUE(Shown(box, "ItemBall"));
    EXPECT_FALSE(Shown(box, "ItemInvincible"));
    EXPECT_TRUE(Sounds(box, "Sound/button"));
    EXPECT_EQ(player_->BallCount(), 0) << "nothing granted yet";
    // Without this the looping take sound could pass for a started grant sound once the clip is
    // changed.
    StopSound(box->Object());

    EXPECT_NEAR(PlayUntilGranted(box), 60, 1) << "one second after the take";
    EXPECT_EQ(player_->BallCount(), 1);
    EXPECT_TRUE(player_->GetInterferenceRange()->ActiveSelf()) << "ball throwing armed";
    EXPECT_TRUE(Sounds(box, "Sound/item"));
    EXPECT_EQ(box->Object()->Parent(), stage_);
    // The 0.2 leaves room for one frame of the climb home, 10 / 60 = 0.17.
    EXPECT_NEAR(glm::length(box->Object()->Position() - Vec3(ahead.x, 0, ahead.z)), 0, 0.2f)
        << "back at height 0 below its home";
    EXPECT_TRUE(box->GetMyCollider()->Enabled());
    EXPECT_TRUE(Shown(box, "StrongBox"));
    EXPECT_FALSE(Shown(box, "OpenStrongBox"));
    EXPECT_FALSE(Shown(box, "ItemBall"));
    EXPECT_FALSE(box->GetTargetPos());

    // The climb starts at height 0 and lasts height / 10 seconds; a home at 100 would need 600
    // frames, and 2 are added to spare.
    Play(static_cast<int>(ahead.y / 10 * 60) + 2);
    EXPECT_TRUE(box->GetTargetPos()) << "home at 10 per second";
    EXPECT_NEAR(glm::length(box->Object()->Position() - ahead), 0, 0.1f);
}

TEST_F(ItemTest, InvincibilityBoxMakesThePlayerInvincibleAndFaster) {
    ItemScript* box = Box(ItemType::INVINCIBLE);
    Take(box, player_->Object());
    EXPECT_TRUE(Shown(box, "ItemInvincible"));
    EXPECT_FALSE(Shown(box, "ItemBall"));
    PlayUntilGranted(box);
    EXPECT_TRUE(player_->InvincibleFlg);
    EXPECT_FLOAT_EQ(player_->GetInvincibleSpeed(), 1.5f);
    EXPECT_TRUE(player_->GetInvincibleEffect()->ActiveSelf());
    EXPECT_EQ(player_->BallCount(), 0);
}

TEST_F(ItemTest, ComputerGlidersAndOtherObjectsTakeNothing) {
    ItemScript* box = Box(ItemType::BALL);
    testing_support::TestGlider* rival = SpawnGlider({30, 100, 0});
    Play(1);
    SceneObject* ball = World().CreateObject("Ball", stage_);
    ball->SetTag("Ball");
    for (SceneObject* other : {rival->Object(), ball, player_->GetInterferenceRange()}) {
        SCOPED_TRACE(other->Name());
        Take(box, other);
        // Longer than the 60 frames from take to grant, so a grant that came late would show as
        // well.
        Play(70);
        EXPECT_FALSE(box->GetGetFlg());
        EXPECT_EQ(box->Object()->Parent(), stage_);
        EXPECT_TRUE(Shown(box, "StrongBox"));
        EXPECT_TRUE(box->GetMyCollider()->Enabled());
        EXPECT_EQ(rival->BallCount(), 0);
    }
    EXPECT_FALSE(Sounding(box->Object()));
}

TEST_F(ItemTest, ARivalFlyingThroughLeavesTheBoxClosed) {
    testing_support::TestGlider* rival = SpawnGlider({0, 100, 0});
    ItemScript* box = Box(ItemType::BALL, {0, 100, 30});
    player_->Object()->SetPosition({100, 100, 0});
    Play(60);
    // The box's volume ends at 30 + 2 = 32, so a rival beyond 40 has gone right through it.
    EXPECT_GT(rival->Object()->Position().z, 40) << "flew through";
    EXPECT_FALSE(box->GetGetFlg());
    EXPECT_TRUE(Shown(box, "StrongBox"));
    EXPECT_EQ(rival->BallCount(), 0);
}

struct StockCase {
    int before;
    int after;
};

TEST_F(ItemTest, ABallBeyondTheThirdLeavesTheStockAtThreeWithTheRangeShown) {
    const StockCase cases[] = {{0, 1}, {2, 3}, {3, 3}};
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.before);
        ItemScript* box = Box(ItemType::BALL);
        player_->SetBallCount(c.before);
        // Hidden first, so that the grant itself has to show it, even in the round where the count
        // stays at 3.
        player_->GetInterferenceRange()->SetActive(false);
        Take(box, player_->Object());
        PlayUntilGranted(box);
        EXPECT_EQ(player_->BallCount(), c.after);
        EXPECT_TRUE(player_->GetInterferenceRange()->ActiveSelf());
        World().Remove(box->Object());
        Play(1);
    }
}

TEST_F(ItemTest, TakenOnItsWayHomeItRidesAgainAndReappearsBelowThatSpot) {
    ItemScript* box = Box(ItemType::BALL);
    Take(box, player_->Object());
    PlayUntilGranted(box);
    // 120 frames at 10 per second lift the box from 0 to about 20, well short of its home at 60.
    Play(120);
    const Vec3 onTheWay = box->Object()->Position();
    ASSERT_GT(onTheWay.y, 15);
    ASSERT_FALSE(box->GetTargetPos());
    StopSound(box->Object());
    Take(box, player_->Object());
    EXPECT_TRUE(box->GetGetFlg()) << "its volume is on again on the way home";
    EXPECT_TRUE(Sounds(box, "Sound/button")) << "the take sound again, not the grant sound";
    // Ten frames short of the grant; a box still climbing home would have moved about 8 from its
    // place on the glider by now.
    Play(50);
    EXPECT_TRUE(Riding(box, player_->Object())) << "it rides with the glider, not drifting home meanwhile";
    PlayUntilGranted(box);
    EXPECT_EQ(player_->BallCount(), 2);
    // The box comes back below the spot of the second take, not below the place the glider has
    // carried it to.
    EXPECT_NEAR(glm::length(box->Object()->Position() - Vec3(onTheWay.x, 0, onTheWay.z)), 0, 0.2f);
    Play(400);
    EXPECT_TRUE(box->GetTargetPos());
    EXPECT_NEAR(glm::length(box->Object()->Position() - box->GetMyFirstPos()), 0, 0.1f);
}

TEST_F(ItemTest, TheGrantComesOneSecondAfterTheTakeEvenAfterTheGoal) {
    ItemScript* box = Box(ItemType::BALL);
    Take(box, player_->Object());
    Play(20);
    SceneObject* goal = World().CreateObject("GoalCol", stage_);
    goal->SetTag("Goal");
    // Reaching the goal hides the range; the grant 40 frames later (60 - 20) shows it again, as
    // the box's timer runs on regardless.
    player_->OnTriggerEntered(With(goal));
    ASSERT_TRUE(player_->GetGoalFlg());
    EXPECT_FALSE(player_->GetInterferenceRange()->ActiveSelf());
    EXPECT_NEAR(PlayUntilGranted(box), 40, 1);
    EXPECT_EQ(player_->BallCount(), 1);
    EXPECT_TRUE(player_->GetInterferenceRange()->ActiveSelf());
    EXPECT_TRUE(Sounds(box, "Sound/item"));
}

TEST_F(ItemTest, TheGrantGoesToTheGliderAboveABodyNamedHumanAndNowhereForOtherNames) {
    testing_support::TestGlider* rival = SpawnGlider({30, 100, 0});
    Play(1);
    for (const char* name : {"Human", "Wing"}) {
        SCOPED_TRACE(name);
        SceneObject* body = World().CreateObject(name, rival->Object());
        // Both bodies carry this tag, so both take the box; the name then settles whether the
        // grant finds a glider.
        body->SetTag("Player");
        ItemScript* box = Box(ItemType::BALL);
        Take(box, body);
        EXPECT_TRUE(box->GetGetFlg());
        // Null means a take without a receiver: the ride and the return still run, only the grant
        // falls away.
        EXPECT_EQ(box->GetScript(), std::string(name) == "Human" ? rival : nullptr);
        // Clears the ball granted in the Human round, which would otherwise make the Wing round
        // read 1.
        rival->SetBallCount(0);
        PlayUntilGranted(box);
        EXPECT_EQ(rival->BallCount(), std::string(name) == "Human" ? 1 : 0);
        EXPECT_EQ(box->Object()->Parent(), stage_) << "home all the same";
        World().Remove(box->Object());
        World().Remove(body);
        Play(1);
    }
}

}  // namespace
