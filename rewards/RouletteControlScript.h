#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

class AdMobControllerScript;
class CoinGetAnimScript;
class RouletteItemScript;

// The star roulette: a wheel of six fields (five of coins, one of the first skin not owned yet)
// under an arrow that speeds up, runs at full speed until the stop button is released, slows down
// over a fixed law and stops on the prize. Coins are paid through the coin fly-in on the same
// object, a skin at once; paying spends the stars. A rewarded advert buys one more spin, on which
// the won field becomes a blank coin field. The wheel's layout is saved while a spin is pending,
// so quitting in the middle brings back the same wheel.
//
// The arrow's angle is kept here as a number wrapped into [0, 360) and written to the arrow's z
// rotation, so the field boundaries hold exactly whatever the rotation would read back.
//
// Template fields (objects): "ImgArrow", "RItems" (six objects with a RouletteItemScript, field 0
// to 5 counter-clockwise from the top), "Effect", "ImgSelectItem" (an ImageWidget with the result's
// SoundEmitter), "ImgStopBtn", "ImgOnemoreBtn", "TxtSelectNum", "TxtNoThanks", "ImgBackBtn",
// "TxtRouletteStart".
class RouletteControlScript : public engine::Behaviour {
public:
    static constexpr float ITEM_AREA_1 = 330.0f;
    static constexpr float ITEM_AREA_2 = 30.0f;
    static constexpr float ITEM_AREA_3 = 90.0f;
    static constexpr float ITEM_AREA_4 = 150.0f;
    static constexpr float ITEM_AREA_5 = 210.0f;
    static constexpr float ITEM_AREA_6 = 270.0f;
    static constexpr float ROTATE_SPEED_MAX = -1000.0f;
    static constexpr float ROTATE_SPEED_LAST = -50.0f;
    static constexpr float MODE_TIME_START = 1.0f;
    static constexpr float MODE_TIME_UP = 2.0f;
    static constexpr float MODE_TIME_DOWN = 2.0f;
    static constexpr float MODE_TIME_DOWN_2 = 2.0f;
    static constexpr const char* SAVE_ROULETTE_STATUS = "RouletteStatus";
    static constexpr const char* SAVE_ROULETTE_POSITION = "RoulettePosition";

    enum class ROULETTE_MODE : int {
        START = 0,
        SPEED_UP = 1,
        SPEED_MAX = 2,
        SPEED_DOWN = 3,
        SPEED_DOWN_2 = 4,
        STOP = 5,
        ONE_MORE = 6,
    };

    RouletteControlScript();

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Stop button: the arrow starts slowing down.
    void PointerUpStop();
    // One-more button: asks for the rewarded advert that pays one more spin.
    void PointerUpOnemore();
    // Recomputes the field under the arrow; a new field is highlighted and ticks.
    void UpdateSelectItem();
    // Hides the start caption.
    void RouletteStart();

    // The field under an arrow at `degrees` (0 <= degrees < 360).
    static int FieldAt(float degrees);

    float ArrowAngle() const { return arrowAngle_; }
    // Wraps into [0, 360) and turns the arrow there.
    void SetArrowAngle(float degrees);
    ROULETTE_MODE GetRouletteMode() const { return RouletteMode; }
    int GetSelectIndex() const { return SelectIndex; }
    float GetRotateSpeed() const { return RotateSpeed; }
    const std::array<int, GlobalDataScript::ROULETTE_NUM>& GetItemNum() const { return ItemNum; }
    RouletteItemScript* Item(int index) const;

    engine::ObjectRef ImgArrow;
    std::vector<engine::ObjectRef> RItems;
    engine::ObjectRef Effect;
    engine::ObjectRef ImgSelectItem;
    engine::ObjectRef ImgStopBtn;
    engine::ObjectRef ImgOnemoreBtn;
    engine::ObjectRef TxtSelectNum;
    engine::ObjectRef TxtNoThanks;
    engine::ObjectRef ImgBackBtn;
    engine::ObjectRef TxtRouletteStart;

private:
    void LoadLayout();
    void BuildLayout();
    void SaveLayout();
    void InitItemsNum();
    void InitItem(int index);
    void Turn(float degreesPerSecond);
    void StepSpin();
    void ShowPrize();
    void RouletteResult();
    void TakeOneMoreSpin();
    void Enter(ROULETTE_MODE mode, bool restartTimer);
    float ModeTime() const;
    void PlayResultSound();

    AdMobControllerScript* AdMob = nullptr;
    CoinGetAnimScript* CoinAnim = nullptr;
    float RotateSpeed = 0.0f;
    std::array<int, GlobalDataScript::ROULETTE_NUM> ItemNum{};
    int SelectIndex = 0;
    ROULETTE_MODE RouletteMode = ROULETTE_MODE::START;
    float StartTime = 0.0f;
    float arrowAngle_ = 0.0f;
};

}  // namespace Velmora
