/*
 * Registers six UI behaviour classes with the engine's component registry, each under a string
 * that spells its class name. The string is separate from the type, so renaming a class does not
 * change the key templates use.
 */
#include "FrameworkComponents.h"

#include "CoinGetAnimScript.h"
#include "MsgboxScript.h"
#include "UICoinScript.h"
#include "UILevelScript.h"
#include "UIProgressScript.h"
#include "UIStarScript.h"
#include "engine/core/ComponentRegistry.h"

namespace Velmora {

void RegisterFrameworkComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CoinGetAnimScript>("CoinGetAnimScript");
    ComponentRegistry::Register<MsgboxScript>("MsgboxScript");
    ComponentRegistry::Register<UICoinScript>("UICoinScript");
    ComponentRegistry::Register<UILevelScript>("UILevelScript");
    ComponentRegistry::Register<UIProgressScript>("UIProgressScript");
    ComponentRegistry::Register<UIStarScript>("UIStarScript");
}

}  // namespace Velmora
