/*
 * Releasing the button plays the press sound and loads the game scene.
 */
#include "BtnGameBackScript.h"

#include "LevelEndActions.h"

namespace Velmora {

void BtnGameBackScript::PointerUpUI() {
    LevelEndActions::PlayPressSound(*Object());
    World().LoadScene(LevelEndActions::GameSceneName());
}

}  // namespace Velmora
