#include "RewardComponents.h"

#include "ItemCollectionControlScript.h"
#include "ItemCollectionScrollViewScript.h"
#include "ItemControlScript.h"
#include "ItemGachaScript.h"
#include "RouletteControlScript.h"
#include "RouletteItemScript.h"
#include "engine/core/ComponentRegistry.h"

namespace Velmora {

void RegisterRewardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ItemCollectionControlScript>("ItemCollectionControlScript");
    ComponentRegistry::Register<ItemCollectionScrollViewScript>("ItemCollectionScrollViewScript");
    ComponentRegistry::Register<ItemControlScript>("ItemControlScript");
    ComponentRegistry::Register<ItemGachaScript>("ItemGachaScript");
    ComponentRegistry::Register<RouletteControlScript>("RouletteControlScript");
    ComponentRegistry::Register<RouletteItemScript>("RouletteItemScript");
    // The operations the screens' buttons bind by name.
    ComponentRegistry::RegisterOperation("ItemControlScript", "PointerUpSelectItem",
                                         &ItemControlScript::PointerUpSelectItem);
    ComponentRegistry::RegisterOperation("ItemGachaScript", "PointerUpGacha",
                                         &ItemGachaScript::PointerUpGacha);
    ComponentRegistry::RegisterOperation("ItemGachaScript", "PointerUpGachaRe",
                                         &ItemGachaScript::PointerUpGachaRe);
    ComponentRegistry::RegisterOperation("RouletteControlScript", "PointerUpStop",
                                         &RouletteControlScript::PointerUpStop);
    ComponentRegistry::RegisterOperation("RouletteControlScript", "PointerUpOnemore",
                                         &RouletteControlScript::PointerUpOnemore);
    ComponentRegistry::RegisterOperation("RouletteControlScript", "RouletteStart",
                                         &RouletteControlScript::RouletteStart);
}

}  // namespace Velmora
