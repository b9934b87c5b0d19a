/*
 * Releasing the button banks a cleared level and hands over to MoveOnAfterClear with the advert
 * controller found in the first frame.
 */
#include "BtnNextLvScript.h"

#include "GlobalDataScript.h"
#include "LevelEndActions.h"
#include "services/analytics/FirebaseControllerScript.h"

namespace Velmora {

void BtnNextLvScript::OnFirstFrame() {
    AdMob = LevelEndActions::FindAdController(World(), Object()->PathName());
}

void BtnNextLvScript::PointerUpUI() {
    if (!LevelEndActions::IsLevelCleared(GlobalDataScript::GameMode()))
        return;
    LevelEndActions::PlayPressSound(*Object());
    // Banking comes before the event, so NowLevel already holds the new level.
    GlobalDataScript::ClearStage();
    FirebaseControllerScript::FirebaseEventSend("Level", GlobalDataScript::NowLevel(), "LevelClear");
    LevelEndActions::MoveOnAfterClear(World(), AdMob);
}

}  // namespace Velmora
