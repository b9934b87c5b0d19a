/*
 * Counts a text label up from the stored progress to that progress plus the level's gain, filling
 * a picture in step. Enabling, the first frame and a changed stored progress each restart the
 * count through a shared start time and flag. The frame step derives the value from elapsed time,
 * updates whichever widgets were found, and idles once the final value is written.
 */
#include "UIProgressScript.h"

#include <string>

#include "GlobalDataScript.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"

namespace Velmora {

void UIProgressScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ColorPresentBox", ColorPresentBox);
}

void UIProgressScript::StartCountUp() {
    StartTime = static_cast<float>(engine::Time::SinceSceneLoad());
    CountedFrom = GlobalDataScript::GameProgress();
    AnimFlg = true;
}

void UIProgressScript::OnEnabled() {
    StartCountUp();
}

void UIProgressScript::OnFirstFrame() {
    TxtProgress = Object()->Get<engine::TextWidget>();
    if (TxtProgress) {
        TxtProgress->SetText(std::to_string(GlobalDataScript::GameProgress()));
    } else {
        engine::Log::Error(Object()->PathName() + ": the progress display has no text label");
    }
    StartCountUp();
    engine::SceneObject* box = ColorPresentBox.Get();
    ImgColorPresentBox = box ? box->Get<engine::ImageWidget>() : nullptr;
    if (!ImgColorPresentBox)
        engine::Log::Error(Object()->PathName() + ": ColorPresentBox names no picture to fill");
}

void UIProgressScript::OnFrame() {
    // NEXT banks the level and loads the next stage in the same scene, where nothing shows this
    // display again: a new stored progress starts the count-up over, or the meter would stand still.
    if (GlobalDataScript::GameProgress() != CountedFrom)
        StartCountUp();
    if (!AnimFlg)
        return;
    const float elapsed = static_cast<float>(engine::Time::SinceSceneLoad()) - StartTime;
    int value = 0;
    if (elapsed <= PROGRESS_TIME) {
        // Elapsed seconds serve directly as the fraction, which works only while PROGRESS_TIME is
        // 1. The cast drops decimals: a gain of 5 adds 2 at 0.5 seconds.
        value = GlobalDataScript::GameProgress() +
                static_cast<int>(elapsed * static_cast<float>(GlobalDataScript::GameUpProgress()));
    } else {
        // Frames rarely land exactly on the end time, so the full sum is written once here.
        value = GlobalDataScript::GameProgress() + GlobalDataScript::GameUpProgress();
        AnimFlg = false;
    }
    if (TxtProgress)
        TxtProgress->SetText(std::to_string(value));
    // Progress 40 fills 0.4 * 0.93 + 0.05 = 0.422 of the picture.
    if (ImgColorPresentBox)
        ImgColorPresentBox->SetFillAmount(static_cast<float>(value) / 100.0f * FILL_SPAN + FILL_START);
}

}  // namespace Velmora
