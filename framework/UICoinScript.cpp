/*
 * Finds its text label on the first frame and rewrites it every frame from the global coin counts,
 * unless an animation has put its own number in TmpNum.
 */
#include "UICoinScript.h"

#include <string>

#include "GlobalDataScript.h"
#include "engine/core/Log.h"
#include "engine/ui/TextWidget.h"

namespace Velmora {

void UICoinScript::OnFirstFrame() {
    txt = Object()->Get<engine::TextWidget>();
    if (!txt) {
        engine::Log::Error(Object()->PathName() + ": the coin counter has no text label");
        return;
    }
    txt->SetText("0");
    TmpNum = 0;
}

void UICoinScript::OnFrame() {
    if (!txt)
        return;
    // With 120 stored and 15 won, 135 is shown; a TmpNum of 128 replaces that sum until it is set
    // back to 0.
    const int shown = TmpNum != 0 ? TmpNum : GlobalDataScript::CoinCount() + GlobalDataScript::TempCoin();
    txt->SetText(std::to_string(shown));
}

}  // namespace Velmora
