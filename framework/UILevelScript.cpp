/*
 * Finds its text label on the first frame and then copies the current level into it every frame,
 * so no other code has to announce a level change.
 */
#include "UILevelScript.h"

#include <string>

#include "GlobalDataScript.h"
#include "engine/core/Log.h"
#include "engine/ui/TextWidget.h"

namespace Velmora {

void UILevelScript::OnFirstFrame() {
    txt = Object()->Get<engine::TextWidget>();
    if (!txt) {
        engine::Log::Error(Object()->PathName() + ": the level number has no text label");
        return;
    }
    // A placeholder until OnFrame writes the real level.
    txt->SetText("1");
}

void UILevelScript::OnFrame() {
    if (txt)
        txt->SetText(std::to_string(GlobalDataScript::NowLevel()));
}

}  // namespace Velmora
