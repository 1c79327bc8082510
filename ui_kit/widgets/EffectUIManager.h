#pragma once
// The short particle effects of the interface, played at a position: the coin, reward, pop and
// pop-reward bursts come from the shared object pool and go back to it a second later; the touch
// effect that every tap on a ruvi piece shows comes from a small queue of its own under
// `touchFxRoot`, made on first need (or at level load through ForceInitTouchPool), which grows
// by one when a burst of taps finds it empty.
//
// A missing template plays nothing (the request is still counted, so callers can be checked).
#include <cstdint>
#include <deque>

#include "framework/bases/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

class EffectUIManager : public Quickfen::Singleton<EffectUIManager> {
  public:
    // Seconds an effect plays before it goes back.
    static constexpr float EffectSeconds = 1.f;

    // Effect templates, set on the manager.
    platform::Ref<platform::ParticleSystem> prfGetCoin;
    platform::Ref<platform::ParticleSystem> prfGetReward;
    platform::Ref<platform::ParticleSystem> fxPop;
    platform::Ref<platform::ParticleSystem> fxPopReward;
    platform::Ref<platform::ParticleSystem> prfTouchFX;
    // Parent of the touch effects (the manager itself when absent) and the queue's starting size.
    platform::Ref<platform::Transform> touchFxRoot;
    int32_t touchFxPoolSize = 3;

    // Plays the touch effect at the position (z 0 for a tap).
    void ShowTouchFX(platform::Vector3 position);
    // The pooled bursts at a world position.
    void ShowGetCoinEffect(platform::Vector3 worldPosition);
    void ShowGetRewardEffect(platform::Vector3 worldPosition);
    void ShowPopEffect(platform::Vector3 worldPosition);
    void ShowPopRewardEffect(platform::Vector3 worldPosition);
    // Makes the touch queue now (a level load), when it is not made yet.
    void ForceInitTouchPool();

    // The touch queue exists, and how many idle touch effects wait in it.
    bool HasTouchPool() const { return touchPoolMade_; }
    size_t IdleTouchFxCount() const { return touchFxPool_.size(); }
    // Touch effects made so far (queue and extra ones alike).
    int32_t TouchFxMade() const { return touchFxMade_; }

    // How many of each were asked for, and where the last touch and pop-reward were.
    int32_t TouchFxCount() const { return touchFxCount_; }
    platform::Vector3 LastTouchFxPosition() const { return lastTouchFxPosition_; }
    int32_t PopRewardCount() const { return popRewardCount_; }
    platform::Vector3 LastPopRewardPosition() const { return lastPopRewardPosition_; }
    int32_t PopEffectCount() const { return popEffectCount_; }
    int32_t GetCoinEffectCount() const { return getCoinEffectCount_; }
    int32_t GetRewardEffectCount() const { return getRewardEffectCount_; }

  private:
    void ShowPooled(platform::ParticleSystem* effect, platform::Vector3 worldPosition);
    platform::ParticleSystem* MakeTouchFx();
    void InitTouchPool();

    std::deque<platform::Ref<platform::ParticleSystem>> touchFxPool_;
    bool touchPoolMade_ = false;
    int32_t touchFxMade_ = 0;
    int32_t touchFxCount_ = 0;
    platform::Vector3 lastTouchFxPosition_{0, 0, 0};
    int32_t popRewardCount_ = 0;
    platform::Vector3 lastPopRewardPosition_{0, 0, 0};
    int32_t popEffectCount_ = 0;
    int32_t getCoinEffectCount_ = 0;
    int32_t getRewardEffectCount_ = 0;
};
