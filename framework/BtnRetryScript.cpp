#include "BtnRetryScript.h"

#include "GlobalDataScript.h"
#include "LevelEndActions.h"

namespace Velmora {

void BtnRetryScript::PointerUpUI() {
    LevelEndActions::PlayPressSound(*Object());
    GlobalDataScript::SetTempCoin(0);
    GlobalDataScript::SetTempStar(0);
    // NowLevel stays, so the bootstrap loads the same stage again.
    GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::NEXT);
}

}  // namespace Velmora
