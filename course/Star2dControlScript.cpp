/*
 * Supplies the counting step that PickupScript leaves to its subclasses.
 */
#include "Star2dControlScript.h"

#include "framework/GlobalDataScript.h"

namespace Velmora {

void Star2dControlScript::Count() {
    GlobalDataScript::SetTempStar(GlobalDataScript::TempStar() + 1);
}

}  // namespace Velmora
