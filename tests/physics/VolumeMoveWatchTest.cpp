// The volumes a sync looks at: exactly those placed anew since a stamp, whether they moved, a
// parent above them did, or they were given another parent; in the order of the volume list.

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/VolumeMoveWatch.h"

namespace physics_tests {
namespace {

using engine::CollisionVolume;
using engine::physics::SerialList;
using engine::physics::VolumeMoveWatch;

class VolumeMoveWatchTest : public PhysicsTest {
public:  // the table's moves reach the street through the fixture
    // Two rows of buildings under their own parents and one post at the top level, each a volume
    // of the list in the order made.
    void MakeStreet() {
        rowA_ = World().CreateObject("RowA");
        rowB_ = World().CreateObject("RowB");
        for (int i = 0; i < 3; ++i)
            Add(Box("A" + std::to_string(i), Vec3(i * 10.0f, 0, 0), Vec3(2), false, rowA_));
        Add(Box("Post", Vec3(0, 0, 30), Vec3(1)));
        for (int i = 0; i < 2; ++i)
            Add(Box("B" + std::to_string(i), Vec3(i * 10.0f, 0, 20), Vec3(2), false, rowB_));
    }
    void Add(SceneObject* object) {
        auto volume = std::make_unique<CollisionVolume::Native>();
        volume->component = object->Get<engine::BoxVolume>();
        volume->serial = ++serial_;
        list_.Add(std::move(volume));
        watch_.Invalidate();
    }
    // The names of the objects whose volumes the watch finds placed anew since `since`.
    std::vector<std::string> NewerThan(uint64_t since) {
        std::vector<std::string> names;
        for (const CollisionVolume::Native* volume : watch_.NewerThan(list_, since))
            names.push_back(volume->component->Object()->Name());
        return names;
    }
    static uint64_t Now() { return SceneObject::LatestPlacementStamp(); }
    SceneObject* Find(const std::string& path) { return World().FindByPath(path); }

    SceneObject* rowA_ = nullptr;
    SceneObject* rowB_ = nullptr;
    SerialList<CollisionVolume::Native> list_;
    VolumeMoveWatch watch_;
    uint64_t serial_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(VolumeMoveWatchTest, FindsWhatWasPlacedAnewAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(VolumeMoveWatchTest&)> move;
        Names expected;
    };
    const Case cases[] = {
        {"nothing moved", [](auto&) {}, {}},
        {"one building", [](auto& t) { t.Find("RowB/B1")->SetPosition(Vec3(0, 1, 0)); }, {"B1"}},
        {"two, in list order",
         [](auto& t) {
             t.Find("RowB/B0")->SetLocalEulerAngles(Vec3(0, 10, 0));
             t.Find("RowA/A2")->SetLocalScale(Vec3(2));
         },
         {"A2", "B0"}},
        {"a row", [](auto& t) { t.rowA_->SetPosition(Vec3(0, 0, 1)); }, {"A0", "A1", "A2"}},
        {"the top-level post", [](auto& t) { t.Find("Post")->SetPosition(Vec3(1, 0, 30)); }, {"Post"}},
        {"a parent above a row", [](auto& t) { t.rowB_->SetParent(t.rowA_); }, {"B0", "B1"}},
    };
    for (const Case& c : cases) {
        Fresh();
        list_.Clear();
        MakeStreet();
        NewerThan(0);  // grouped while nothing has moved yet
        const uint64_t since = Now();
        c.move(*this);
        EXPECT_EQ(NewerThan(since), c.expected) << c.what;
        EXPECT_EQ(NewerThan(Now()), Names{}) << c.what << ": nothing since";
    }
}

TEST_F(VolumeMoveWatchTest, AVolumeGivenAnotherParentIsFollowedThere) {
    MakeStreet();
    NewerThan(0);
    uint64_t since = Now();
    SceneObject* a1 = Find("RowA/A1");
    a1->SetParent(rowB_);
    EXPECT_EQ(NewerThan(since), Names{"A1"});
    // Its new parent's move is its move; its old parent's is not.
    since = Now();
    rowB_->SetPosition(Vec3(5, 0, 0));
    EXPECT_EQ(NewerThan(since), (Names{"A1", "B0", "B1"}));
    since = Now();
    rowA_->SetPosition(Vec3(5, 0, 0));
    EXPECT_EQ(NewerThan(since), (Names{"A0", "A2"}));
}

TEST_F(VolumeMoveWatchTest, TheOldParentOfAVolumeThatLeftMayBeGone) {
    SceneObject* lone = World().CreateObject("Lone");
    Add(Box("Kiosk", Vec3(0), Vec3(1), false, lone));
    NewerThan(0);
    const uint64_t since = Now();
    SceneObject* kiosk = Find("Lone/Kiosk");
    kiosk->SetParent(nullptr);
    World().Remove(lone);
    Steps(1);  // the removal takes effect at the end of the frame
    ASSERT_EQ(World().FindByPath("Lone"), nullptr);
    EXPECT_EQ(NewerThan(since), Names{"Kiosk"});
}

// Through the physics world: a static volume moved to another parent, which then moves, is met by
// a sweep where it is now, among many siblings that stay.
TEST_F(VolumeMoveWatchTest, ASweepMeetsAVolumeWhoseNewParentMoved) {
    SceneObject* city = World().CreateObject("City");
    for (int i = 0; i < 20; ++i)
        Box("Tower" + std::to_string(i), Vec3(-100.0f - i * 10.0f, 0, 0), Vec3(2), false, city);
    SceneObject* crane = World().CreateObject("Crane");
    crane->SetPosition(Vec3(50, 0, 0));
    Steps(2);
    SceneObject* tower = Find("City/Tower3");
    tower->SetParent(crane, /*keepWorldPlacement=*/false);
    tower->SetLocalPosition(Vec3(0));
    ASSERT_TRUE(Physics().SweepBox(Vec3(50, 10, 0), Vec3(0.5f), Vec3(0, -1, 0), 20).has_value());
    crane->SetPosition(Vec3(0, 0, 40));
    const auto hit = Physics().SweepBox(Vec3(0, 10, 40), Vec3(0.5f), Vec3(0, -1, 0), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, tower);
    EXPECT_NEAR(hit->distance, 10 - 1 - 0.5f, 0.05f);
    EXPECT_FALSE(Physics().SweepBox(Vec3(50, 10, 0), Vec3(0.5f), Vec3(0, -1, 0), 20).has_value())
        << "gone from where the crane was";
}

}  // namespace
}  // namespace physics_tests
