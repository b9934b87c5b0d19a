// The course objects' templates as shipped: each one builds, finds its parts and plays a second
// without an error line, and carries the tag the gliders and pilots look for.

#include "course/CourseFixture.h"
#include "course/ItemScript.h"
#include "course/ObstacleScript.h"
#include "course/PointRingScript.h"

using engine::SceneObject;

namespace {

// Instantiates the shipped course templates by path in the fixture's world, lets frames run, then
// compares what was built with the expected names, tags, sound clips and parts. The first test
// keeps its ten objects in one world, so error lines gather in the shared log and are checked once
// after the loop. The second reads the scripts' getters after a single frame.
class CourseTemplatesTest : public testing_support::CourseWorld {
protected:
    // Returns the texts rather than a count, so a failed comparison with the empty list prints the
    // messages themselves.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : log_.Lines()) {
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        }
        return errors;
    }
};

struct TemplateCase {
    const char* path;
    const char* name;
    const char* tag;
};

TEST_F(CourseTemplatesTest, EveryTemplateBuildsAndRunsWithoutAnErrorLine) {
    const TemplateCase cases[] = {
        {"Course/PointRing", "PointRing", "PointRing"},
        {"Course/Balloon", "Balloon", "FriableObstacle"},
        {"Course/ItemBoxBall", "ItemBoxBall", "Item"},
        {"Course/ItemBoxInvincible", "ItemBoxInvincible", "Item"},
        {"Course/Coin", "CoinObj", "Untagged"},
        {"Course/Star", "StarObj", "Untagged"},
        {"Course/Coin2D", "Coin2DObj", "Untagged"},
        {"Course/Star2D", "Star2DObj", "Untagged"},
        {"Course/Effect/RingEffect", "RingEffect", "Untagged"},
        {"Course/Effect/BalloonBurst", "BalloonBurst", "Untagged"},
    };
    // The test removes nothing between cases, so each object is placed 100 further along x than
    // the one before: the first at 100, the tenth at 1000.
    float x = 0;
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.path);
        SceneObject* object = World().Instantiate(c.path, stage_);
        ASSERT_NE(object, nullptr);
        object->SetPosition({x += 100, 500, 0});
        Play(60);
        EXPECT_EQ(object->Name(), c.name) << "the glider's pickup rule finds coins and stars by name";
        EXPECT_EQ(object->Tag(), c.tag);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CourseTemplatesTest, TheShippedObjectsHaveTheirSoundsAndParts) {
    auto* ring = World().Instantiate("Course/PointRing", stage_)->Get<PointRingScript>();
    auto* balloon = World().Instantiate("Course/Balloon", stage_)->Get<ObstacleScript>();
    auto* box = World().Instantiate("Course/ItemBoxInvincible", stage_)->Get<ItemScript>();
    Play(1);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer. The same holds
    // for the balloon's break sound.
    ASSERT_NE(ring->GetAccele(), nullptr);
    EXPECT_EQ(ring->GetAccele()->ClipPath(), "Sound/ring");
    ASSERT_NE(balloon->GetBalloonBreak(), nullptr);
    EXPECT_EQ(balloon->GetBalloonBreak()->ClipPath(), "Sound/balloon_pop");
    EXPECT_NE(balloon->GetMyMesh(), nullptr);
    EXPECT_NE(balloon->GetMyCollider(), nullptr);
    EXPECT_EQ(box->ItemType, ItemScript::E_ITEMTYPE::INVINCIBLE);
    EXPECT_EQ(box->GetItemGetInit(), "Sound/button");
    EXPECT_EQ(box->GetItemGetConfirm(), "Sound/item");
    EXPECT_NE(box->GetMyCollider(), nullptr);
}

}  // namespace
