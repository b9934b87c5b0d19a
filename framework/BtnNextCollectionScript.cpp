/*
 * Releasing the button zeroes both temporary counters before the collection scene loads, so
 * neither amount carries over.
 */
#include "BtnNextCollectionScript.h"

#include "GlobalDataScript.h"
#include "LevelEndActions.h"

namespace Velmora {

void BtnNextCollectionScript::PointerUpUI() {
    LevelEndActions::PlayPressSound(*Object());
    GlobalDataScript::SetTempCoin(0);
    GlobalDataScript::SetTempStar(0);
    World().LoadScene(GlobalDataScript::SCENE_ITEM_COLLECTION);
}

}  // namespace Velmora
