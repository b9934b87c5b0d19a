/*
 * Runs the coin animation as a state machine stepped by OnFrame: AnimStart sets the amounts,
 * GENERATE_COIN adds coins, COIN_MOVE flies them and END waits for the payer. ImgCoinList_ holds
 * the coins still to arrive, and its becoming empty is what ends the flight. The counter is
 * written only through TmpNum, so the stored purse is not touched here. A missing template or goal
 * still leads to END, because payers wait for it.
 */
#include "CoinGetAnimScript.h"

#include <algorithm>
#include <cmath>

#include "UICoinScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/ui/UiRect.h"

using engine::SceneObject;
using engine::Vec2;

namespace Velmora {

void CoinGetAnimScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgCoinPrefab", ImgCoinPrefab);
    fields.Read("GoalObj", GoalObj);
    fields.Read("audioEnd", audioEnd);
    fields.Read("CoinScript", CoinScript);
}

void CoinGetAnimScript::OnFirstFrame() {
    // Overrides an earlier mode, so AnimStart must come after this.
    AnimMode = E_ANIM_MODE::IDLE;
    MyRectT = Object()->Get<engine::UiRect>();
    if (!MyRectT)
        engine::Log::Error(Object()->PathName() +
                           ": the coin fly-in has no UiRect; coins start at the canvas centre");
    if (!Counter())
        engine::Log::Error(Object()->PathName() + ": the coin fly-in has no coin counter (CoinScript)");
}

void CoinGetAnimScript::OnRemove() {
    // Coins are created under this object's parent, not under this object, so they would not go
    // with it.
    RemoveCoinsInFlight();
}

UICoinScript* CoinGetAnimScript::Counter() const {
    SceneObject* object = CoinScript.Get();
    return object ? object->Get<UICoinScript>() : nullptr;
}

void CoinGetAnimScript::SetCounter(int value) {
    if (UICoinScript* counter = Counter())
        counter->TmpNum = value;
}

void CoinGetAnimScript::AnimStart(int nowCoin, int addCoin) {
    AnimMode = E_ANIM_MODE::GENERATE_COIN;
    // Coins of an earlier animation would otherwise stay on screen for good.
    RemoveCoinsInFlight();
    // Forgets the last run's coin, so a run in which none arrives plays no end sound.
    audio = engine::ObjectRef();
    SetCounter(nowCoin);
    AddCoin = addCoin;
    SumCoin = nowCoin + addCoin;
    if (addCoin <= 0) {
        SetCounter(0);
        AnimMode = E_ANIM_MODE::END;
    }
}

void CoinGetAnimScript::RemoveCoinsInFlight() {
    for (const engine::ObjectRef& coin : ImgCoinList_) {
        if (SceneObject* object = coin.Get())
            Remove(object);
    }
    ImgCoinList_.clear();
}

void CoinGetAnimScript::OnFrame() {
    switch (AnimMode) {
        case E_ANIM_MODE::GENERATE_COIN:
            // One coin a frame for 15 frames, and the next frame only switches the mode; the coins
            // stand still until then.
            if (static_cast<int>(ImgCoinList_.size()) < COIN_INSTANCE_NUM) {
                GenerateCoin();
            } else {
                AnimMode = E_ANIM_MODE::COIN_MOVE;
            }
            break;
        case E_ANIM_MODE::COIN_MOVE:
            if (ImgCoinList_.empty()) {
                FinishAnimation();
            } else {
                MoveCoins();
            }
            break;
        case E_ANIM_MODE::IDLE:
        case E_ANIM_MODE::END:
            break;
    }
}

void CoinGetAnimScript::GenerateCoin() {
    SceneObject* coin = Instantiate(ImgCoinPrefab, Object()->Parent());
    auto* coinRect = coin ? coin->Get<engine::UiRect>() : nullptr;
    if (!coinRect) {
        // Without coins nothing can arrive: pay the counter out at once so the payer goes on.
        engine::Log::Error(Object()->PathName() + ": the coin template " + ImgCoinPrefab +
                           " gave no interface element; the fly-in ends at once");
        if (coin)
            Remove(coin);
        RemoveCoinsInFlight();
        FinishAnimation();
        return;
    }
    const Vec2 origin = MyRectT ? MyRectT->CanvasPosition().value_or(Vec2(0.0f)) : Vec2(0.0f);
    const Vec2 offset(engine::Random::Range(-SCATTER_RANGE, SCATTER_RANGE),
                      engine::Random::Range(-SCATTER_RANGE, SCATTER_RANGE));
    coinRect->SetCanvasPosition(origin + offset);
    ImgCoinList_.push_back(coin->Ref());
}

void CoinGetAnimScript::MoveCoins() {
    SceneObject* goalObject = GoalObj.Get();
    auto* goalRect = goalObject ? goalObject->Get<engine::UiRect>() : nullptr;
    const std::optional<Vec2> goal = goalRect ? goalRect->CanvasPosition() : std::nullopt;
    if (!goal) {
        // Nowhere to fly to (no counter on screen): every coin counts as arrived, so the payment
        // still ends.
        engine::Log::Error(Object()->PathName() +
                           ": the coin fly-in's goal is not on screen; the coins land at once");
    }
    // In list order; an arrived coin leaves the list and the next one takes its place.
    size_t i = 0;
    while (i < ImgCoinList_.size()) {
        SceneObject* coin = ImgCoinList_[i].Get();
        if (!coin) {
            // A coin removed elsewhere adds nothing to the counter, but it must leave the list or
            // this loop would not end.
            ImgCoinList_.erase(ImgCoinList_.begin() + static_cast<long>(i));
            continue;
        }
        if (goal && !MoveCoin(*coin, *goal)) {
            ++i;
            continue;
        }
        // The count includes this coin, so the last one in the list passes 1.
        Arrive(*coin, static_cast<int>(ImgCoinList_.size()));
        ImgCoinList_.erase(ImgCoinList_.begin() + static_cast<long>(i));
    }
}

bool CoinGetAnimScript::MoveCoin(SceneObject& coin, const Vec2& goal) {
    auto* rect = coin.Get<engine::UiRect>();
    const std::optional<Vec2> from = rect ? rect->CanvasPosition() : std::nullopt;
    if (!from)
        return true;  // hidden or broken coin: it cannot fly, so it lands
    // Covers a share of the remaining distance: a frame of 0.02 s gives 0.1, so 100 pixels shrink
    // to 90. Frames of 0.2 s or more reach 1 and land on the goal without overshooting.
    const float factor = engine::Clamp(engine::Time::Delta() * COIN_ANIME_SPEED, 0.0f, 1.0f);
    const Vec2 now = *from + (goal - *from) * factor;
    rect->SetCanvasPosition(now);
    // Within the margin on both axes, wherever the counter stands relative to the coin.
    return std::fabs(now.x - goal.x) <= ARRIVE_MARGIN && std::fabs(now.y - goal.y) <= ARRIVE_MARGIN;
}

void CoinGetAnimScript::Arrive(SceneObject& coin, int coinsInFlight) {
    audio = coin.Ref();
    if (auto* sound = coin.Get<engine::SoundEmitter>())
        sound->Play();
    if (UICoinScript* counter = Counter()) {
        // The share grows as the list shrinks: for 80 coins the first of 15 adds 5 and the tenth
        // 80 / 6 = 13. That makes 79, the eleventh would add 16, and the cap below holds the
        // counter at SumCoin. A coin that arrives last adds the full AddCoin, so integer division
        // leaves nothing uncounted.
        counter->TmpNum += AddCoin / std::max(coinsInFlight, 1);
        if (counter->TmpNum >= SumCoin)
            counter->TmpNum = SumCoin;
    }
    // The delay keeps the coin's SoundEmitter available for FinishAnimation, which runs in a later
    // frame.
    Remove(&coin, COIN_REST_SECONDS);
}

void CoinGetAnimScript::FinishAnimation() {
    SceneObject* last = audio.Get();
    auto* sound = last ? last->Get<engine::SoundEmitter>() : nullptr;
    if (sound && !audioEnd.empty()) {
        sound->SetClip(audioEnd);
        sound->Play();
    }
    SetCounter(0);
    AnimMode = E_ANIM_MODE::END;
}

}  // namespace Velmora
