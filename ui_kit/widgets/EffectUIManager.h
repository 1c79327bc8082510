#pragma once
// The short particle effects of the interface, played at a position. Only the touch effect that
// every tap on a ruvi piece asks for and the pop-reward burst of the reward fly-outs exist so far,
// and only as records of the requests: their pooled particle instances (the touch queue made at
// level load, the pop-reward pool), and the coin, reward and pop bursts, come with the interface
// effects and their templates.
#include <cstdint>

#include "framework/bases/Singleton.h"
#include "platform/engine/Math.h"

class EffectUIManager : public Quickfen::Singleton<EffectUIManager> {
  public:
    // Plays the touch effect at the screen position (z 0 for a tap).
    void ShowTouchFX(platform::Vector3 screenPosition);

    // Plays the pop-reward burst at the world position.
    void ShowPopRewardEffect(platform::Vector3 worldPosition);
    // The pop burst and the coin-collect burst at a world position (a booster button that has
    // just been introduced).
    void ShowPopEffect(platform::Vector3 worldPosition);
    void ShowGetCoinEffect(platform::Vector3 worldPosition);

    // How many touch effects were asked for, and where the last one was.
    int32_t TouchFxCount() const { return touchFxCount_; }
    platform::Vector3 LastTouchFxPosition() const { return lastTouchFxPosition_; }
    // The same for the pop-reward burst.
    int32_t PopRewardCount() const { return popRewardCount_; }
    platform::Vector3 LastPopRewardPosition() const { return lastPopRewardPosition_; }
    int32_t PopEffectCount() const { return popEffectCount_; }
    int32_t GetCoinEffectCount() const { return getCoinEffectCount_; }

  private:
    int32_t touchFxCount_ = 0;
    platform::Vector3 lastTouchFxPosition_{0, 0, 0};
    int32_t popRewardCount_ = 0;
    platform::Vector3 lastPopRewardPosition_{0, 0, 0};
    int32_t popEffectCount_ = 0;
    int32_t getCoinEffectCount_ = 0;
};
