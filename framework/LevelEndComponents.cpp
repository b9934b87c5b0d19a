/*
 * Enters the level-end components in the engine's ComponentRegistry, each under a text name,
 * together with the member functions that can be called by name. Components with a single release
 * action go through RegisterButton; the mode controller and the progress result list their
 * operations one by one. The names are plain strings, so a template that uses a different spelling
 * will not find the entry.
 */
#include "LevelEndComponents.h"

#include "BtnGameBackScript.h"
#include "BtnGameClearBonusScript.h"
#include "BtnNextCollectionScript.h"
#include "BtnNextLvScript.h"
#include "BtnRetryScript.h"
#include "BtnRewardCoinScript.h"
#include "BtnSelectVibeScript.h"
#include "BtnSkipScript.h"
#include "GameModeControllerScript.h"
#include "ProgressResultScript.h"
#include "engine/core/ComponentRegistry.h"

namespace Velmora {
namespace {

// Registers T and then its release operation under the same component name. T must have an
// accessible PointerUpUI member, or the instantiation does not compile; a component with other
// operations has to be registered by hand, as below.
template <class T>
void RegisterButton(const char* name) {
    engine::ComponentRegistry::Register<T>(name);
    engine::ComponentRegistry::RegisterOperation<T>(name, "PointerUpUI", &T::PointerUpUI);
}

}  // namespace

void RegisterLevelEndComponents() {
    using engine::ComponentRegistry;
    RegisterButton<BtnGameBackScript>("BtnGameBackScript");
    RegisterButton<BtnGameClearBonusScript>("BtnGameClearBonusScript");
    RegisterButton<BtnNextCollectionScript>("BtnNextCollectionScript");
    RegisterButton<BtnNextLvScript>("BtnNextLvScript");
    RegisterButton<BtnRetryScript>("BtnRetryScript");
    RegisterButton<BtnRewardCoinScript>("BtnRewardCoinScript");
    RegisterButton<BtnSelectVibeScript>("BtnSelectVibeScript");
    RegisterButton<BtnSkipScript>("BtnSkipScript");

    // This component has no PointerUpUI entry; its three operations are registered under their own
    // names, and each has to repeat the component name exactly.
    ComponentRegistry::Register<GameModeControllerScript>("GameModeControllerScript");
    ComponentRegistry::RegisterOperation<GameModeControllerScript>("GameModeControllerScript", "ReviewShow",
                                                                   &GameModeControllerScript::ReviewShow);
    ComponentRegistry::RegisterOperation<GameModeControllerScript>("GameModeControllerScript", "ReviewEvent",
                                                                   &GameModeControllerScript::ReviewEvent);
    ComponentRegistry::RegisterOperation<GameModeControllerScript>("GameModeControllerScript", "CancelEvent",
                                                                   &GameModeControllerScript::CancelEvent);

    // The two choices of the result screen are separate operations on one component, so both
    // buttons act on the same paid state.
    ComponentRegistry::Register<ProgressResultScript>("ProgressResultScript");
    ComponentRegistry::RegisterOperation<ProgressResultScript>("ProgressResultScript", "PointerUpGet",
                                                               &ProgressResultScript::PointerUpGet);
    ComponentRegistry::RegisterOperation<ProgressResultScript>("ProgressResultScript", "PointerUpNoThanks",
                                                               &ProgressResultScript::PointerUpNoThanks);
}

}  // namespace Velmora
