/*
 * Runs a race on one stage: counts down, spawns the rivals, and turns distances to the goal into
 * gauge values. OnFirstFrame finds the goal before measuring any start distance, because those
 * distances are the base of all later progress. The rival lists are parallel, with index j meaning
 * the same rival in each, and EnemyNum is cut whenever spawning stops early so that it matches
 * them. During the race GoalMiddleCheck and NPCSpeedChange set rival speeds relative to the
 * player's.
 */
#include "StageControllerScript.h"

#include <algorithm>
#include <cmath>

#include "ParagliderScript.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/SkyDome.h"
#include "engine/ui/GaugeWidget.h"
#include "engine/ui/ImageWidget.h"
#include "framework/GlobalDataScript.h"

using engine::SceneObject;

namespace {

constexpr const char* kCountdownPictures[] = {"Start/start3", "Start/start2", "Start/start1"};
constexpr const char* kStartPicture = "Start/start";
constexpr float kCountdownStepSeconds = 1.0f;
constexpr float kStartPictureSeconds = 0.5f;

}  // namespace

void StageControllerScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("MaterialSkybox", MaterialSkybox);
    fields.Read("SkyboxIsRotation", SkyboxIsRotation);
    fields.ReadEnums("NPC_AutoType", NPC_AutoType);
    fields.Read("NPC_AutoTypeNormalCheckPointCourse", NPC_AutoTypeNormalCheckPointCourse);
    fields.Read("NPCSpeed", NPCSpeed);
    fields.Read("EntryCoin", EntryCoin);
    fields.Read("EnemyNum", EnemyNum);
}

void StageControllerScript::OnFirstFrame() {
    ApplySky();
    // Set before anything else is looked up; the player's glider ignores input until the mode
    // becomes START.
    SetStartMode(E_StartMode::COUNTDOWN);

    ImgCountdown = FindByName(IMG_COUNTDOWN_NAME);
    StartCountdown();

    DistanceGoal = FindByName(DISTANCE_GOAL_NAME);
    if (engine::GaugeWidget* gauge = DistanceGoal ? DistanceGoal->Get<engine::GaugeWidget>() : nullptr)
        gauge->SetMaxValue(GAUGE_MAX);

    Player = Object()->FindChild("Player");
    Goal = Object()->FindChild("Goal/GoalCol");
    if (!Goal)
        engine::Log::Error(Object()->PathName() + ": the stage has no goal at Goal/GoalCol");
    if (!Player)
        engine::Log::Error(Object()->PathName() + ": the stage holds no glider named Player");
    // Has to be taken while the glider still stands at its starting place. Without a glider it is
    // 0, which Progress handles separately.
    StartDistance = Player ? DistanceToGoal(*Player.Get()) : 0;
    NowDistance = StartDistance;

    SpawnRivals();
    // Added after the rivals, so indices in Chara match those in NPC and the player comes last. A
    // missing player still takes its slot as an empty reference.
    Chara.push_back(Player);
    SetGetPointRingCount(0);
}

// Queues three pictures of one second each and the start picture for half a second, so START comes
// 3.5 seconds after the sequence begins. The widget is looked up anew at each step, and a missing
// picture does not hold up the start.
void StageControllerScript::StartCountdown() {
    auto show = [this](const char* picture) {
        if (engine::ImageWidget* image = ImgCountdown ? ImgCountdown->Get<engine::ImageWidget>() : nullptr) {
            image->SetEnabled(true);
            image->SetPicture(picture);
        }
    };
    if (!ImgCountdown)
        engine::Log::Error("The race controller found no countdown picture named ImgCountdown");
    engine::Sequence countdown;
    for (const char* picture : kCountdownPictures)
        countdown.Do([show, picture] { show(picture); }).Wait(kCountdownStepSeconds);
    countdown.Do([show] { show(kStartPicture); }).Wait(kStartPictureSeconds).Do([this] {
        if (engine::ImageWidget* image = ImgCountdown ? ImgCountdown->Get<engine::ImageWidget>() : nullptr)
            image->SetEnabled(false);
        SetStartMode(E_StartMode::START);
    });
    StartSequence(std::move(countdown));
}

void StageControllerScript::SpawnRivals() {
    if (EnemyNum > NPC_MAX_NUM || EnemyNum < 0) {
        engine::Log::Error(Object()->PathName() + ": EnemyNum " + std::to_string(EnemyNum) +
                           " is outside 0 to " + std::to_string(NPC_MAX_NUM));
        EnemyNum = std::clamp(EnemyNum, 0, NPC_MAX_NUM);
    }
    for (int i = 0; i < EnemyNum; ++i) {
        SceneObject* pos = Object()->FindChild(NPC_POS_PREFIX + std::to_string(i));
        if (!pos) {
            engine::Log::Error(Object()->PathName() + ": no spawn point " + NPC_POS_PREFIX +
                               std::to_string(i) + "; racing with " + std::to_string(i) + " rivals");
            // Spawn points must be numbered without gaps: with EnemyNum 4 and no point 2, the race
            // runs with rivals 0 and 1 even if point 3 exists.
            EnemyNum = i;
            break;
        }
        NPCPos.push_back(pos);
    }
    // Checked after EnemyNum has been cut, so pilots for rivals that will not fly are not reported
    // as missing.
    if (static_cast<int>(NPC_AutoType.size()) < EnemyNum) {
        engine::Log::Error(Object()->PathName() +
                           ": NPC_AutoType names fewer than EnemyNum pilots; the rest fly as LOSER");
        NPC_AutoType.resize(EnemyNum, E_AutoType::LOSER);
    }
    if (static_cast<int>(NPC_AutoTypeNormalCheckPointCourse.size()) < EnemyNum)
        NPC_AutoTypeNormalCheckPointCourse.resize(EnemyNum, 0);

    // Covers the full range of markers, so those without a rival stay hidden. Marker names count
    // from 1 while spawn points count from 0.
    for (int i = 0; i < NPC_MAX_NUM; ++i) {
        DistanceGoalNPC[i] = FindByName(DISTANCE_GOAL_NPC_PREFIX + std::to_string(i + 1));
        if (engine::ImageWidget* marker =
                DistanceGoalNPC[i] ? DistanceGoalNPC[i]->GetInChildren<engine::ImageWidget>(true) : nullptr)
            marker->SetEnabled(false);
    }

    for (int j = 0; j < EnemyNum; ++j) {
        SceneObject* pos = NPCPos[j].Get();
        pos->SetActive(true);
        if (engine::ImageWidget* marker =
                DistanceGoalNPC[j] ? DistanceGoalNPC[j]->GetInChildren<engine::ImageWidget>(true) : nullptr)
            marker->SetEnabled(true);

        // Drawn separately for each rival, so two of them can come from the same template.
        const std::string path = NPC_PREFAB_PATH + std::to_string(engine::Random::Range(1, NPC_MAX_NUM + 1));
        SceneObject* rival = Instantiate(path);
        if (!rival) {
            engine::Log::Error(Object()->PathName() + ": could not make the rival from " + path +
                               "; racing with " + std::to_string(j) + " rivals");
            // The rivals made so far have filled their lists up to j, so cutting the count here
            // keeps each later index valid.
            EnemyNum = j;
            break;
        }
        rival->SetPosition(pos->Position());
        // Parenting comes after placing and keeps the world placement, so the stage's own offset
        // does not shift the rival off its spawn point.
        rival->SetParent(Object(), /*keepWorldPlacement=*/true);
        rival->SetName("NPC" + std::to_string(j));

        const float distance = DistanceToGoal(*rival);
        // A remaining distance, not a distance flown. A rival starting 1000 from the goal gets 500
        // plus or minus up to MIDDLE_SPREAD, so rivals do not all change pace at the same place.
        GoalMiddlePos.push_back(engine::Random::Range(-MIDDLE_SPREAD, MIDDLE_SPREAD) + distance / 2);
        NPC.push_back(rival);
        Chara.push_back(rival);
        if (auto* glider = rival->Get<ParagliderScript>()) {
            // The cast goes by number, so the two enums must keep the same values for the same
            // pilots.
            glider->AutoType = static_cast<ParagliderScript::E_AutoType>(static_cast<int>(NPC_AutoType[j]));
            glider->AutoTypeNormalCheckPointCourse = NPC_AutoTypeNormalCheckPointCourse[j];
            glider->Speed = SPAWN_SPEED;
        } else {
            engine::Log::Error(path + ": the rival template carries no glider behaviour");
        }
        // Stored even when the template carries no glider behaviour, to keep this list in step
        // with NPC.
        StartDistanceNPC.push_back(distance);
        if (engine::GaugeWidget* gauge =
                DistanceGoalNPC[j] ? DistanceGoalNPC[j]->Get<engine::GaugeWidget>() : nullptr)
            gauge->SetMaxValue(GAUGE_MAX);
    }
    NowDistanceNPC = StartDistanceNPC;
    DisNPC.assign(EnemyNum, 0.0f);
    NPCMiddleReachedFlg.assign(EnemyNum, false);
}

void StageControllerScript::OnFrame() {
    if (SkyboxIsRotation)
        TurnSky(engine::Time::Delta() * SKY_DEGREES_PER_SECOND);

    if (SceneObject* player = Player.Get())
        NowDistance = DistanceToGoal(*player);
    const int rivals = Rivals();
    for (int i = 0; i < rivals; ++i) {
        // A rival that no longer exists keeps its last distance, so its gauge stands still.
        if (SceneObject* rival = NPC[i].Get())
            NowDistanceNPC[i] = DistanceToGoal(*rival);
        DisNPC[i] = Progress(StartDistanceNPC[i], NowDistanceNPC[i]);
    }
    SetGaugeValue(DistanceGoal, Progress(StartDistance, NowDistance));
    for (int j = 0; j < rivals; ++j)
        SetGaugeValue(DistanceGoalNPC[j], DisNPC[j]);

    // Held back until the start so that the countdown leaves the spawn speeds alone.
    if (StartMode() == E_StartMode::START)
        GoalMiddleCheck();
}

void StageControllerScript::SetGaugeValue(const engine::ObjectRef& gauge, float value) {
    if (engine::GaugeWidget* widget = gauge ? gauge->Get<engine::GaugeWidget>() : nullptr)
        widget->SetValue(value);
}

float StageControllerScript::Progress(float startDistance, float nowDistance) {
    // With a start distance of 800 and 200 left, the result is three quarters of GAUGE_MAX. A
    // glider farther away than it started gives a negative value. A start distance of 0 would
    // divide by zero, so it gives a full gauge at the goal and an empty one elsewhere.
    if (startDistance > 0)
        return GAUGE_MAX - nowDistance / startDistance * GAUGE_MAX;
    return nowDistance <= 0 ? GAUGE_MAX : 0.0f;
}

float StageControllerScript::DistanceToGoal(const SceneObject& glider) const {
    const SceneObject* goal = Goal.Get();
    // Only z counts, so height and sideways drift do not affect progress. The absolute value makes
    // the distance grow again beyond the goal. Without a goal each distance is 0, which Progress
    // reports as full.
    return goal ? std::fabs(glider.Position().z - goal->Position().z) : 0.0f;
}

int StageControllerScript::Rivals() const {
    // The smaller of the two counts keeps loops inside the lists even while NPC is still empty.
    return std::min(EnemyNum, static_cast<int>(NPC.size()));
}

ParagliderScript* StageControllerScript::PlayerGlider() const {
    SceneObject* player = Player.Get();
    return player ? player->Get<ParagliderScript>() : nullptr;
}

ParagliderScript* StageControllerScript::RivalGlider(int index) const {
    SceneObject* rival = index >= 0 && index < static_cast<int>(NPC.size()) ? NPC[index].Get() : nullptr;
    return rival ? rival->Get<ParagliderScript>() : nullptr;
}

SceneObject* StageControllerScript::GetNPC(int index) const {
    return index >= 0 && index < static_cast<int>(NPC.size()) ? NPC[index].Get() : nullptr;
}

std::vector<ParagliderScript*> StageControllerScript::GetChara() const {
    std::vector<ParagliderScript*> gliders;
    for (const engine::ObjectRef& chara : Chara)
        gliders.push_back(chara ? chara->Get<ParagliderScript>() : nullptr);
    return gliders;
}

int StageControllerScript::CoinCalculation(int ranking) const {
    // Other ranks get just the entry coins, without the ring multiplier or the coins in TempCoin.
    if (ranking != 1)
        return EntryCoin;
    // The share of the rings is formed in double precision and rounded to single precision before
    // 1 is added, so 10 rings give exactly 2 and 30 rings exactly 4.
    const float ringShare = static_cast<float>(GetPointRingCount() * 0.1);
    // A started group of ten rings counts as a whole one: 0 rings give 1, while 11 rings give 2.1,
    // rounded up to 3, so an entry of 100 pays 300 plus TempCoin.
    const int multiplier = static_cast<int>(std::ceil(ringShare + 1.0f));
    // Saturating: the entry coins come from the stage file.
    return engine::SaturatingAdd(Velmora::GlobalDataScript::TempCoin(),
                                 engine::SaturatingMultiply(EntryCoin, multiplier));
}

void StageControllerScript::GoalMiddleCheck() {
    MiddleFlg = true;
    ParagliderScript* player = PlayerGlider();
    const int rivals = Rivals();
    // Without a player there is no speed to pace against, so no rival is marked as past the
    // middle.
    for (int i = 0; i < rivals && player; ++i) {
        SceneObject* rival = NPC[i].Get();
        if (!rival || DistanceToGoal(*rival) > GoalMiddlePos[i])
            continue;
        // The list limits the new speed to one draw per rival; otherwise it would be drawn again
        // on each frame past the middle.
        if (std::find(MiddleList.begin(), MiddleList.end(), rival) == MiddleList.end()) {
            if (ParagliderScript* glider = rival->Get<ParagliderScript>())
                glider->Speed = player->Speed + engine::Random::Range(SLOW_MIN, SLOW_MAX);
            MiddleList.push_back(rival);
        }
        // NPCSpeedChange reads this to go on using the slow range for the rival.
        NPCMiddleReachedFlg[i] = true;
    }
    MiddleFlg = false;
}

void StageControllerScript::NPCSpeedChange(float playerspeed) {
    const int rivals = Rivals();
    for (int i = 0; i < rivals; ++i) {
        ParagliderScript* glider = RivalGlider(i);
        if (!glider)
            continue;
        // Each rival draws its own offset, so a change of player speed does not leave them all
        // flying at one pace.
        const float offset = NPCMiddleReachedFlg[i] ? engine::Random::Range(SLOW_MIN, SLOW_MAX)
                                                    : engine::Random::Range(PACE_MIN, PACE_MAX);
        glider->Speed = playerspeed + offset;
    }
}

void StageControllerScript::ApplySky() {
    engine::SkyDome* sky = MaterialSkybox ? MaterialSkybox->Get<engine::SkyDome>() : nullptr;
    // A dome that is absent or switched off leaves the current sky in place.
    if (sky && sky->IsActiveAndEnabled())
        sky->MakeCurrent();
}

void StageControllerScript::TurnSky(float degrees) {
    engine::SkyDome* sky = MaterialSkybox ? MaterialSkybox->Get<engine::SkyDome>() : nullptr;
    if (!sky)
        return;
    // Wrapping keeps the angle small over a long race, where an ever-growing float would lose the
    // fine steps: 359.5 plus 1 becomes 0.5.
    sky->SetFloat("_Rotation", engine::WrapDegrees360(sky->GetFloat("_Rotation") + degrees));
}
