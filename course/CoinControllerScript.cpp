/*
 * Raises the same shared total as the 2D coin, by one.
 */
#include "CoinControllerScript.h"

#include "framework/GlobalDataScript.h"

namespace Velmora {

void CoinControllerScript::Count() {
    GlobalDataScript::SetTempCoin(GlobalDataScript::TempCoin() + 1);
}

}  // namespace Velmora
