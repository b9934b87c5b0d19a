#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "framework/ItemObjScript.h"

namespace Velmora {

// One field of the star roulette's wheel: a prize of coins or a skin, with its picture, its count
// label, a highlight frame shown while the arrow is over it, and its own tick sound (the
// SoundEmitter on the same object).
//
// Template fields: "ImgFrame", "ImgItem" (an ImageWidget), "TxtNum" (a TextWidget), all objects.
class RouletteItemScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;

    // A skin prize (num 1), or coins (no skin, num coins).
    void Init(std::shared_ptr<ItemObjScript> itemObj, int num);
    // Shows the frame and ticks.
    void SelectItem();
    void NoSelectItem();
    // Pays the prize: coins into the purse, or the skin. A skin that the player came to own after
    // the wheel was laid out pays RouletteBlank coins instead, so a win never pays nothing.
    void OpenItem();
    // The skin's icon, or the coin picture.
    std::string GetIconFile() const;
    int GetNum() const { return Num; }

    engine::ObjectRef ImgFrame;
    engine::ObjectRef ImgItem;
    engine::ObjectRef TxtNum;
    std::shared_ptr<ItemObjScript> ItemObj;
    int Num = 0;
};

}  // namespace Velmora
