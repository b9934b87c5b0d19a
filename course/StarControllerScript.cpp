/*
 * Adds one to the shared star tally whenever Count runs.
 */
#include "StarControllerScript.h"

#include "framework/GlobalDataScript.h"

namespace Velmora {

void StarControllerScript::Count() {
    GlobalDataScript::SetTempStar(GlobalDataScript::TempStar() + 1);
}

}  // namespace Velmora
