#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/ItemObjScript.h"

namespace engine {
class SoundEmitter;
}

namespace Velmora {

class AdMobControllerScript;

// The skin gacha: draws one skin the player does not own. A draw starts from the gacha button
// (paid in coins, at the price of the ladder's current rung) or from the re-draw button (paid by
// a rewarded advert). The picture flicks through the candidates, fast for a random 2.5 to 3.5 s,
// then slowly for 2 s, and lands on the prize, which becomes owned and selected; a screen with a
// price label charges the price at the landing and moves up the ladder.
//
// The selection hops along with the pictures so the collection grid follows the draw, but only
// for this run: the saved selection stays the owned skin it was until the landing, and a draw cut
// short (the screen left, the object hidden) puts that skin back as the selection.
//
// Template fields (objects): "GachaParent", "EffectRay", "PnlFilter", "TxtGachaPrice" (optional),
// "ImgGachaItemSelect" (an ImageWidget); sound clips by path: "AcpGachaSelect", "AcpGachaGet";
// the sounds play on the SoundEmitter of the same object.
class ItemGachaScript : public engine::Behaviour {
public:
    static constexpr float ANIME_START_TIME_MIN = 2.5f;
    static constexpr float ANIME_START_TIME_MAX = 3.5f;
    static constexpr float ANIME_START_SWITCHING_TIME = 0.1f;
    static constexpr float ANIME_DECELERATE_TIME = 2.0f;
    static constexpr float ANIME_DECELERATE_SWITCHING_TIME = 0.5f;
    static constexpr int ANIME_IDLE = 0;
    static constexpr int ANIME_START = 1;
    static constexpr int ANIME_DECELERATE = 2;
    static constexpr int ANIME_END = 3;

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

    // Gacha button: a coin-paid draw when the purse holds the price.
    void PointerUpGacha();
    // Re-draw button: asks for the rewarded advert that pays a draw.
    void PointerUpGachaRe();
    void HideEffect();

    int GetAnimMode() const { return AnimMode; }
    float GetAnimeStartTime() const { return AnimeStartTime; }
    const std::vector<std::shared_ptr<ItemObjScript>>& GetNotGetItems() const { return NotGetItems; }

    engine::ObjectRef GachaParent;
    engine::ObjectRef EffectRay;
    engine::ObjectRef PnlFilter;
    engine::ObjectRef TxtGachaPrice;
    engine::ObjectRef ImgGachaItemSelect;
    std::string AcpGachaSelect;
    std::string AcpGachaGet;

private:
    void InitGachaAnim();
    void GachaSelectItemAnim(float modeTime, float animTime, int nextMode);
    void Land();
    void ChargePrice();
    void ShowPrice();
    void ShowPicture(const ItemObjScript& skin, bool revealed);
    void PlaySound(const std::string& clip);
    void AbandonDraw();
    float Now() const;

    int AnimMode = ANIME_IDLE;
    float AnimeStartTime = ANIME_START_TIME_MIN;
    float StartTime = 0.0f;
    float StopTime = 0.0f;
    int SelectItemNum = 0;
    engine::SoundEmitter* MyAudio = nullptr;
    std::vector<std::shared_ptr<ItemObjScript>> NotGetItems;
    AdMobControllerScript* AdMob = nullptr;
    // The owned skin that was selected when the draw began.
    std::string selectionBeforeDraw_;
};

}  // namespace Velmora
