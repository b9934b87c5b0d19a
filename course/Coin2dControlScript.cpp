/*
 * Reads the shared coin total and writes it back raised by one.
 */
#include "Coin2dControlScript.h"

#include "framework/GlobalDataScript.h"

namespace Velmora {

void Coin2dControlScript::Count() {
    GlobalDataScript::SetTempCoin(GlobalDataScript::TempCoin() + 1);
}

}  // namespace Velmora
