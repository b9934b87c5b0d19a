/*
 * Adds up game time once the start signal is given and stamps each rival with that time on the
 * first frame it is at or past the goal line. AfterFrame has to follow every played frame, since a
 * frame left out is missing from the clock and from each later finish.
 */
#include "RivalFinishWatch.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CollisionVolume.h"
#include "race/StageControllerScript.h"

RivalFinishWatch::RivalFinishWatch(engine::Runtime& runtime) : runtime_(runtime) {}

void RivalFinishWatch::AfterFrame() {
    if (StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START)
        return;
    auto* controller = runtime_.FindComponent<StageControllerScript>();
    engine::SceneObject* stage = controller ? controller->Object() : nullptr;
    engine::SceneObject* goal = stage ? stage->FindChild("Goal/GoalCol") : nullptr;
    if (!goal)
        return;
    raceSeconds_ += engine::Time::Delta();
    if (rivals_ < 0) {
        rivals_ = controller->EnemyNum;
        finish_.assign(static_cast<size_t>(std::max(0, rivals_)), -1.0);
    }
    // The line is the near face of the goal's volume: a glider that enters it is stopped there.
    const auto* volume = goal->Get<engine::BoxVolume>();
    // With the goal at z 1000 and a volume 10 deep, the line is at 995.
    const float line = goal->Position().z - (volume ? volume->Size().z * 0.5f : 0.0f);
    for (int i = 0; i < rivals_; ++i) {
        engine::SceneObject* rival = controller->GetNPC(i);
        if (finish_[i] < 0 && rival && rival->Position().z >= line)
            finish_[i] = raceSeconds_;
    }
}

bool RivalFinishWatch::AllFinished() const {
    // all_of is true for an empty list, so the count test keeps the answer false until the rivals
    // are known; a race without rivals then counts as finished.
    return rivals_ >= 0 && std::all_of(finish_.begin(), finish_.end(), [](double t) { return t >= 0; });
}

double RivalFinishWatch::BestRivalSeconds() const {
    double best = -1;
    for (double t : finish_) {
        if (t >= 0 && (best < 0 || t < best))
            best = t;
    }
    return best;
}
