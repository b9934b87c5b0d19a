/*
 * Fills the component registry with the collection, gacha and roulette behaviours, then ties
 * button operations to their member functions. Both steps go by string: a type name leads to a
 * class, and a type name plus an operation name leads to a method. These strings are what
 * templates refer to, so a class or method renamed in C++ must keep its old string here or the
 * templates must change with it.
 */
#include "RewardComponents.h"

#include "CollectionDebugScript.h"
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
    // The debug behaviour's operations are bound in the loop below. Its braced list needs one
    // common pair type, so a method with a different signature must get its own RegisterOperation
    // call.
    ComponentRegistry::Register<CollectionDebugScript>("CollectionDebugScript");
    // The operations the screens' buttons bind by name.
    for (const auto& [name, operation] :
         {std::pair{"PointerUpImgDebug", &CollectionDebugScript::PointerUpImgDebug},
          std::pair{"OnClickBtnOk", &CollectionDebugScript::OnClickBtnOk},
          std::pair{"OnClickBtnInitGacha", &CollectionDebugScript::OnClickBtnInitGacha},
          std::pair{"OnClickBtnOpenGacha", &CollectionDebugScript::OnClickBtnOpenGacha},
          std::pair{"OnClickBtnLanguage", &CollectionDebugScript::OnClickBtnLanguage},
          std::pair{"OnClickBtnClose", &CollectionDebugScript::OnClickBtnClose}})
        ComponentRegistry::RegisterOperation("CollectionDebugScript", name, operation);
    ComponentRegistry::RegisterOperation("ItemControlScript", "PointerUpSelectItem",
                                         &ItemControlScript::PointerUpSelectItem);
    // The first argument must repeat the name given to Register above, because the operation is
    // filed under that string and not under the C++ type.
    ComponentRegistry::RegisterOperation("ItemGachaScript", "PointerUpGacha",
                                         &ItemGachaScript::PointerUpGacha);
    ComponentRegistry::RegisterOperation("ItemGachaScript", "PointerUpGachaRe",
                                         &ItemGachaScript::PointerUpGachaRe);
    ComponentRegistry::RegisterOperation("RouletteControlScript", "PointerUpStop",
                                         &RouletteControlScript::PointerUpStop);
    ComponentRegistry::RegisterOperation("RouletteControlScript", "PointerUpOnemore",
                                         &RouletteControlScript::PointerUpOnemore);
    // Binding this to a button does not spin the wheel; it only hides the start caption.
    ComponentRegistry::RegisterOperation("RouletteControlScript", "RouletteStart",
                                         &RouletteControlScript::RouletteStart);
}

}  // namespace Velmora
