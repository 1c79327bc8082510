#pragma once
// One key token's flight, on each key type's token template: it springs out of a piece to the
// middle of the screen, settles, then flies into the key counter of the play screen, turning and
// shrinking. Tokens are pooled per key type.
#include <functional>

#include "framework/kit/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

class KeyToken : public platform::Behaviour, public IPoolable {
  public:
    float appearDur = 0.5f;
    float overshootScale = 1.f;
    float settleDur = 0.2f;
    float midDelay = 0.1f;
    float arriveDur = 0.7f;
    float targetScale = 0.68f;

    // Shows the token at start (scale 0, no rotation) and flies it through middle to destination;
    // completion runs when it has arrived. A flight under way is dropped (its completion never
    // runs). The whole timeline is eased, so the stages are reached later than their lengths add
    // up to, and the arrival at their sum.
    void Play(std::function<void()> completion, platform::Vector3 start, platform::Vector3 middle,
              platform::Vector3 destination);
    // Seconds from the start of a flight to its arrival.
    float FlightDuration() const { return appearDur + settleDur + midDelay + arriveDur; }
    bool IsFlying() const { return _seq.IsActive(); }

    // Taken from its pool: under the pool manager's container (keeping its place) and shown.
    void OnSpawned() override;
    // Given back: hidden, its flight dropped.
    void OnDespawned() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void KillFlight();

    platform::Sequence _seq;
};
