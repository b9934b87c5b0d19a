#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class SoundEmitter;
class UiRect;
}  // namespace engine

namespace Velmora {

class UICoinScript;

// The coin fly-in: scatters COIN_INSTANCE_NUM coin pictures around its own place on screen, one
// per frame, flies them into the coin counter (GoalObj) and counts the counter (CoinScript's
// TmpNum) up as each arrives, ending with a sound. The payer starts it with AnimStart, changes the
// stored purse itself, and waits for AnimMode END, which it sets back to IDLE.
//
// Positions are taken in the interface's shared canvas space, so the counter may stand anywhere
// on the screen relative to the coins: a coin arrives when it is within ARRIVE_MARGIN of the
// counter on both axes, which the ever-closing approach always reaches.
//
// Template fields: "ImgCoinPrefab" (template path of one coin: a UiRect element with a
// SoundEmitter, played on its arrival), "GoalObj" (object), "audioEnd" (sound clip path),
// "CoinScript" (the object carrying the UICoinScript).
class CoinGetAnimScript : public engine::Behaviour {
public:
    enum class E_ANIM_MODE : int {
        IDLE = 0,
        GENERATE_COIN = 1,
        COIN_MOVE = 2,
        END = 3,
    };

    static constexpr int COIN_INSTANCE_NUM = 15;
    static constexpr float COIN_ANIME_SPEED = 5.0f;
    // How close (canvas reference pixels, each axis) a coin must come to the counter to arrive.
    static constexpr float ARRIVE_MARGIN = 3.0f;
    // How far (canvas reference pixels, each axis) coins scatter from this object's place.
    static constexpr float SCATTER_RANGE = 150.0f;
    // How long an arrived coin rests on the counter before it is removed.
    static constexpr float COIN_REST_SECONDS = 1.0f;

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;

    // Starts showing the counter go from nowCoin to nowCoin + addCoin. Coins of an animation still
    // in flight are removed. An amount of 0 ends at once, with no coin and no sound.
    void AnimStart(int nowCoin, int addCoin);

    E_ANIM_MODE AnimMode = E_ANIM_MODE::IDLE;

    // The coins in flight, in creation order.
    const std::vector<engine::ObjectRef>& ImgCoinList() const { return ImgCoinList_; }

private:
    void GenerateCoin();
    void MoveCoins();
    bool MoveCoin(engine::SceneObject& coin, const engine::Vec2& goal);
    void Arrive(engine::SceneObject& coin, int coinsInFlight);
    void FinishAnimation();
    void RemoveCoinsInFlight();
    UICoinScript* Counter() const;
    void SetCounter(int value);

    std::string ImgCoinPrefab;
    engine::ObjectRef GoalObj;
    std::string audioEnd;
    engine::ObjectRef CoinScript;
    std::vector<engine::ObjectRef> ImgCoinList_;
    engine::UiRect* MyRectT = nullptr;
    engine::ObjectRef audio;  // the coin that arrived last, whose sound source plays the end
    int AddCoin = 0;
    int SumCoin = 0;
};

}  // namespace Velmora
