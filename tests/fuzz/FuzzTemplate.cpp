// The template and scene loader with every component of the game registered: any text is either
// refused or built (as a template and as a scene), and two frames run on what was built.

#include <cstdint>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateNode.h"
#include "framework/GlobalDataScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetEchoToStderr(false);
        GameSession::RegisterAllComponents();
        engine::PreferenceStore::Install(
            std::make_unique<engine::PreferenceStore>(std::make_unique<engine::MemoryPreferenceBackend>()));
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Velmora::GlobalDataScript::ResetStaticState();
    // Under the fuzzed names, so that the text may name itself or the real resources.
    engine::Resources::AddTemplateText("Fuzz/Template", text);
    engine::Resources::AddTemplateText("Scenes/Fuzz", text);
    {
        engine::Runtime runtime;
        runtime.Instantiate("Fuzz/Template");
        runtime.AdvanceFrame(1.0f / 60.0f);
    }
    {
        engine::Runtime runtime;
        runtime.LoadSceneNow("Fuzz");
        runtime.AdvanceFrame(1.0f / 60.0f);
        runtime.AdvanceFrame(1.0f / 60.0f);
    }
    engine::Resources::ClearTemplateTexts();
    return 0;
}
