#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Which buttons the skin collection shows: the debug entry only when DebugFlg is set (its panel
// always starts hidden), and one of the two gacha buttons (the advert-paid one when
// RewardGachaFlg is set, else the coin-paid one) while a skin is left to win.
//
// Template fields (objects): "ImgGachaRe", "ImgGacha", "ImgDebug", "PnlDebugBG".
class ItemCollectionControlScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;

    engine::ObjectRef ImgGachaRe;
    engine::ObjectRef ImgGacha;
    engine::ObjectRef ImgDebug;
    engine::ObjectRef PnlDebugBG;
};

}  // namespace Velmora
