#pragma once
// The firework sound of a confetti burst: each frame, a particle count higher than the last
// frame's plays one of the two firework sounds, unless any confetti played one within the shared
// cooldown (bursts of several effects at once sound once).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class ParticleSystem;
}

class StarterPackConfettiSfx : public platform::Behaviour {
  public:
    static constexpr float cooldown = 0.08f;

    // The particle system watched; the one on the same object when not set.
    platform::Ref<platform::ParticleSystem> particles;

    void Awake() override;
    void Update() override;

    // When any confetti last played (game time); shared by every instance.
    static float LastPlayTime() { return lastPlayTime_; }
    static void ResetCooldown() { lastPlayTime_ = -1e9f; }

  private:
    int lastParticleCount_ = 0;
    static inline float lastPlayTime_ = -1e9f;
};
