#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;
class ItemObjScript;

// The progress result screen, reached when the progress meter is full: it offers the first skin
// the player does not own (or ProgressCoinNum coins when every skin is owned) for a rewarded
// advert. Collecting or declining empties the meter and returns to the game scene.
//
// Template fields: "TxtNum" (object with the prize amount's TextWidget), "ImgCongra",
// "TxtSkinGet" (with a TextWidget and a SoundEmitter), "ImgGetBtn", "TxtNoThanks" (objects). The
// screen's own object carries the ImageWidget that shows the prize.
class ProgressResultScript : public engine::Behaviour {
public:
    static constexpr float RETURN_DELAY = 2.0f;

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

    // The get button: asks for the rewarded advert that pays the prize.
    void PointerUpGet();
    // The decline control: the prize is forfeited, the meter emptied, back to the game scene.
    void PointerUpNoThanks();

    // The skin on offer, or null when coins are offered.
    const std::shared_ptr<ItemObjScript>& OfferedItem() const { return ItemObj; }

private:
    void PayPrize();
    void ReturnGameScene();

    engine::ObjectRef TxtNum;
    engine::ObjectRef ImgCongra;
    engine::ObjectRef TxtSkinGet;
    engine::ObjectRef ImgGetBtn;
    engine::ObjectRef TxtNoThanks;
    AdMobControllerScript* AdMob = nullptr;
    std::shared_ptr<ItemObjScript> ItemObj;
    bool paid_ = false;
    static constexpr const char* TXTCOIN = "Coin Get !";
};

}  // namespace Velmora
