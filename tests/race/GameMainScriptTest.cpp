// The game scene's bootstrap: configuration, the stage for the stage number, the glider in the
// selected skin on the start marker, and the reload on NEXT.

#include "race/GameMainScript.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <algorithm>

using engine::SceneObject;
using engine::Vec3;
using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;

namespace {

// Starts the game scene's bootstrap over small in-memory templates and checks the configuration,
// stage and glider it leaves behind. SetUp registers the templates, a test sets the level, skin or
// mode, and StartGameScene then adds the bootstrap and plays one frame; settings must come before
// that call to affect the first load. Each stage gets its own marker position from this function,
// such as (30, 103, -5) for stage 3, so a glider placed on the wrong stage's marker is noticed.
// Later cases swap in damaged or bare stage texts.
Vec3 MarkerPosition(int stage) {
    return Vec3(stage * 10.0f, 100.0f + stage, -5.0f);
}

class GameMainScriptTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Five small stages whose start markers stand at different places, and 36 skins each
        // carrying a child that names it.
        for (int n = 1; n <= 5; ++n) {
            // The position goes into the template as decimal text and comes back as floats, which
            // is why ExpectNear compares with a tolerance.
            const Vec3 p = MarkerPosition(n);
            engine::Resources::AddTemplateText(
                "Stage/Stage" + std::to_string(n),
                "{\"name\": \"Stage" + std::to_string(n) + "\", \"tag\": \"Stage\", \"children\": [" +
                    "{\"name\": \"Scenery\"}," +
                    "{\"name\": \"PlayerPos\", \"tag\": \"PlayerPos\", \"position\": [" +
                    std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]}]}");
        }
        // The glider is called Player in the scene whatever its skin, so the SkinN child is the
        // only trace of the template it was built from.
        for (int n = 1; n <= 36; ++n) {
            engine::Resources::AddTemplateText(
                "Player/Player" + std::to_string(n),
                "{\"name\": \"Player" + std::to_string(n) +
                    "\", \"tag\": \"Player\", \"rotation\": [0, 5, 0], \"children\": [{\"name\": \"Skin" +
                    std::to_string(n) + "\"}]}");
        }
    }

    // Adds a new bootstrap without removing an earlier one, so a second call in the same run
    // leaves two in the world and the helpers below follow the newest.
    GameMainScript* StartGameScene() {
        bootstrap_ = World().CreateObject("GameMain")->Add<GameMainScript>();
        Play(1);
        return bootstrap_;
    }
    SceneObject* Stage() const { return bootstrap_->LevelStage(); }
    // Searches under the current stage only, so a glider belonging to an old stage is never
    // returned. Null when no stage is loaded.
    SceneObject* Player() const { return Stage() ? Stage()->FindChild("Player") : nullptr; }
    int StagesInScene() const { return static_cast<int>(World().FindAllWithTag("Stage").size()); }
    // Const so that StagesInScene can call it; constness covers the pointer and not the runtime
    // behind it.
    engine::Runtime& World() const { return *runtime_; }

    // Set anew by StartGameScene. After Restart or after removing the object, call StartGameScene
    // again before using this pointer or the helpers built on it.
    GameMainScript* bootstrap_ = nullptr;
    std::vector<std::string> journal_;  // outlives the runtime, which notes removals into it
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(GameMainScriptTest, WritesThisGamesConfigurationBeforeTheFirstFrame) {
    StartGameScene();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(GlobalDataScript::GameMaxLevel(), 5);
    EXPECT_EQ(GlobalDataScript::GameUpProgress(), 5);
    EXPECT_EQ(GlobalDataScript::GameSceneName(), "GameMain");
    ASSERT_EQ(GlobalDataScript::ItemObjList().size(), 36u);
    // The catalogue counts from 0 and the skins from 1, so index 16 holds skin 17.
    EXPECT_EQ(GlobalDataScript::ItemObjList()[16]->IconFile(), "Icon/Player_17");
    EXPECT_EQ(GlobalDataScript::ItemObjList()[16]->ObjPrefab(), "Player/Player17");
    EXPECT_EQ(GlobalDataScript::GachaPrice(),
              (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_FALSE(GlobalDataScript::RewardGachaFlg());
    EXPECT_EQ(GlobalDataScript::RewardCoinNum(), 0);
    EXPECT_EQ(GlobalDataScript::VibeSelectFlg(), 0);
    // The fallback of -1 shows that the 0 was really written to the store.
    EXPECT_EQ(Store().GetInt("VibeSelect", -1), 0);
    EXPECT_EQ(GlobalDataScript::ProgressCoinNum(), 100);
    EXPECT_EQ(GlobalDataScript::RouletteItemNum(), (std::array<int, 6>{0, 100, 150, 200, 300, 500}));
    EXPECT_EQ(GlobalDataScript::RouletteBlank(), 100);
    EXPECT_EQ(GlobalDataScript::RewardUpGameCoinRate(), 5);
}

TEST_F(GameMainScriptTest, ConfigurationIsWrittenAgainOnEveryStartOfTheGameScene) {
    StartGameScene();
    GlobalDataScript::SetRewardCoinNum(250);
    GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_OFF);
    GlobalDataScript::RouletteItemNum()[0] = 7;
    Restart();
    // Values other than the defaults are in place before the bootstrap exists, so the zeros
    // expected below cannot be leftovers.
    GlobalDataScript::SetRewardCoinNum(250);  // values changed in this run, before the scene starts
    GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_OFF);
    StartGameScene();
    EXPECT_EQ(GlobalDataScript::RewardCoinNum(), 0);
    EXPECT_EQ(GlobalDataScript::VibeSelectFlg(), 0);
    EXPECT_EQ(Store().GetInt("VibeSelect"), 0);
    EXPECT_EQ(GlobalDataScript::GachaPrice().size(), 10u) << "the ladder is emptied first";
    StartGameScene();  // a second bootstrap in the same run rebuilds rather than appends
    // Appending would give 20 prices and 72 skins at this point.
    EXPECT_EQ(GlobalDataScript::GachaPrice().size(), 10u);
    EXPECT_EQ(GlobalDataScript::ItemObjList().size(), 36u);
}

TEST_F(GameMainScriptTest, LoadsTheStageForTheStageNumberWithTheGliderOnItsMarker) {
    GlobalDataScript::SetNowLevel(3);
    StartGameScene();
    EXPECT_EQ(bootstrap_->LoadedStagePath(), "Stage/Stage3");
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(Stage()->Name(), "Stage3");
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Parent(), Stage());
    ExpectNear(player->Position(), MarkerPosition(3));
    EXPECT_NEAR(player->EulerAngles().y, 5, 1e-3) << "the template's rotation stays";
    SceneObject* marker = Stage()->FindChild("PlayerPos");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->ActiveSelf()) << "the start marker is hidden";
    // The marker is still a child of the stage, but the lookup by tag does not return it once it
    // is inactive.
    EXPECT_EQ(World().FindWithTag("PlayerPos"), nullptr);
}

TEST_F(GameMainScriptTest, StageNumberBeyondTheStoredStagesPicksOneAndKeepsItForRetries) {
    // Level 6 is one past the five stored stages. The pick is not fixed, so the test checks its
    // range and then follows whatever number came out.
    GlobalDataScript::SetNowLevel(6);
    StartGameScene();
    const int picked = GlobalDataScript::StageNum();
    ASSERT_GE(picked, 1);
    ASSERT_LE(picked, 5);
    EXPECT_EQ(Store().GetInt("StageNum"), picked);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 6);
    EXPECT_EQ(bootstrap_->LoadedStagePath(), "Stage/Stage" + std::to_string(picked));
    ExpectNear(Player()->Position(), MarkerPosition(picked));

    // A retry of the level (NEXT without a level change) loads the same stage, as does a restart.
    GlobalDataScript::SetGameMode(Mode::NEXT);
    Play(1);
    EXPECT_EQ(bootstrap_->LoadedStagePath(), "Stage/Stage" + std::to_string(picked));
    // The pick was stored under StageNum, which is how it outlasts the restart.
    Restart();
    StartGameScene();
    EXPECT_EQ(bootstrap_->LoadedStagePath(), "Stage/Stage" + std::to_string(picked));
}

TEST_F(GameMainScriptTest, NextIsConsumedInOneFrameWithExactlyOneReload) {
    StartGameScene();
    // A reference that turns false once its object is gone. A plain pointer could not be tested
    // after the reload.
    engine::ObjectRef first = Stage();
    GlobalDataScript::SetNowLevel(2);
    GlobalDataScript::SetGameMode(Mode::NEXT);
    Play(1);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    EXPECT_FALSE(first) << "the old stage went at the end of the frame, with its glider";
    EXPECT_EQ(StagesInScene(), 1);
    // Holds on to the reloaded stage, so that a further reload in the next three frames shows as a
    // different object even if it has the same name.
    engine::ObjectRef second = Stage();
    EXPECT_EQ(Stage()->Name(), "Stage2");
    // The old stage still stood while the new glider was placed, yet the new marker was found.
    ExpectNear(Player()->Position(), MarkerPosition(2));
    Play(3);
    EXPECT_EQ(Stage(), second.Get()) << "no further reload";
    EXPECT_EQ(StagesInScene(), 1);
}

// The way back from every reward scene: the level-end action set NEXT before the scene changed.
// Entering then used to build the stage twice (first frame, then the frame step seeing NEXT).
TEST_F(GameMainScriptTest, EnteringTheSceneWithNextBuildsOneStageAndPlays) {
    // The probe notes its creation in the journal under its label, here as "stage:create". The
    // factory captures this fixture to reach the journal.
    engine::ComponentRegistry::Register(
        "Probe", [this] { return std::make_unique<testing_support::Probe>(&journal_); });
    // Registering the path again replaces the Stage3 text from SetUp with one that carries the
    // probe.
    engine::Resources::AddTemplateText(
        "Stage/Stage3",
        R"({"name": "Stage3", "tag": "Stage", "components": [ {"type": "Probe", "Label": "stage"} ],
                           "children": [ {"name": "PlayerPos", "tag": "PlayerPos"} ]})");
    GlobalDataScript::SetNowLevel(3);
    // NEXT is set before the bootstrap exists, so the first load and the handling of NEXT fall
    // into the same frame.
    GlobalDataScript::SetGameMode(Mode::NEXT);
    StartGameScene();
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    engine::ObjectRef stage = Stage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(Stage()->Name(), "Stage3");
    Play(2);
    EXPECT_EQ(Stage(), stage.Get());
    // Counts every build, including a stage already removed again, which StagesInScene would miss.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "stage:create"), 1) << "one stage built";
    EXPECT_EQ(StagesInScene(), 1);
}

TEST_F(GameMainScriptTest, SelectedSkinSeventeenFliesAsPlayer) {
    GlobalDataScript::SetSelectItemKeyName("ItemObj17");
    StartGameScene();
    // Reloads once more, so the skin is checked on a rebuilt stage and a glider left over from the
    // first load would add to the children counted below.
    GlobalDataScript::SetGameMode(Mode::NEXT);
    Play(1);
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "Player");
    EXPECT_NE(player->FindChild("Skin17"), nullptr) << "built from Player/Player17";
    // The hidden marker still counts as a child.
    EXPECT_EQ(Stage()->Children().size(), 3u) << "scenery, marker and one glider";
}

TEST_F(GameMainScriptTest, UnknownSelectedSkinFliesTheFirstSkinWithoutChangingTheSave) {
    // The catalogue ends at skin 36, so this name matches no entry.
    GlobalDataScript::SetSelectItemKeyName("ItemObj99");
    StartGameScene();
    ASSERT_NE(Player(), nullptr);
    EXPECT_NE(Player()->FindChild("Skin1"), nullptr);
    EXPECT_EQ(Store().GetString("SelectObj"), "ItemObj99");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                              "The selected skin ItemObj99 is not in the catalogue; using the first skin"));
}

TEST_F(GameMainScriptTest, StageWithoutAStartMarkerStillLoadsWithALogLine) {
    // No level is set, so the bootstrap loads stage 1, whose text is replaced here by one without
    // children.
    engine::Resources::AddTemplateText("Stage/Stage1", R"({"name": "Bare", "tag": "Stage"})");
    StartGameScene();
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Error, "Stage Stage/Stage1 has no start marker tagged PlayerPos"));
}

TEST_F(GameMainScriptTest, ADamagedStageFallsBackToTheNextStoredStage) {
    struct Damage {
        const char* what;
        const char* text;
    };
    // Three ways to fail: text that does not parse, valid JSON of the wrong kind, and a template
    // that names itself, which would expand without end if the loader did not stop it.
    const Damage damages[] = {
        {"cut short", "{\"name\": \"Stage2\", \"children\": ["},
        {"not an object", "[1, 2, 3]"},
        {"a template of itself", "{\"template\": \"Stage/Stage2\"}"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        engine::Resources::AddTemplateText("Stage/Stage2", damage.text);
        GlobalDataScript::SetNowLevel(2);
        // Emptied on each round, so the message found below belongs to this kind of damage and not
        // to the one before.
        log_.Clear();
        StartGameScene();
        EXPECT_EQ(bootstrap_->LoadedStagePath(), "Stage/Stage3");
        ASSERT_NE(Player(), nullptr) << "the player flies on the stage played instead";
        ExpectNear(Player()->Position(), MarkerPosition(3));
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                                  "Stage Stage/Stage2 could not be loaded; playing Stage/Stage3 instead"));
        EXPECT_EQ(GlobalDataScript::StageNum(), 2) << "the saved stage stays for when the file is mended";
        // The frame lets the removal take effect before the next round adds its own bootstrap;
        // otherwise two would run side by side.
        World().Remove(bootstrap_->Object());
        Play(1);
    }
}

TEST_F(GameMainScriptTest, WithEveryStageDamagedTheSceneStaysUpWithALogLine) {
    for (int n = 1; n <= 5; ++n)
        engine::Resources::AddTemplateText("Stage/Stage" + std::to_string(n), "{ broken");
    StartGameScene();
    EXPECT_EQ(Stage(), nullptr);
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Error,
                      "Could not load the stage Stage/Stage1 nor any other stored stage; no race is loaded"));
    // With no stage there is no glider and no race, and the frame step has to cope with that on
    // every frame.
    Play(10);
}

}  // namespace
