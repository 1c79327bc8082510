/*
 * Plays one of two firework sounds when a watched particle system gains particles; the last play
 * time is common to the instances, while each keeps its own previous count.
 */
#include "ui_kit/widgets/StarterPackConfettiSfx.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

// The sound choice is only for the ear: a generator of its own keeps the engine's seeded sequence.
platform::RandomGenerator& SoundRandom() {
    static platform::RandomGenerator generator(0xc0ffe1u);
    return generator;
}

}  // namespace

void StarterPackConfettiSfx::Awake() {
    if (!particles) particles = GetComponent<platform::ParticleSystem>();
}

void StarterPackConfettiSfx::Update() {
    platform::ParticleSystem* system = particles.Get();
    if (!system) return;
    const int count = system->particleCount();
    const float now = platform::Time::time();
    if (count > lastParticleCount_ && now - lastPlayTime_ > cooldown) {
        // Set before the settings lookup, so the cooldown starts even when there is no
        // SettingManager to play the sound.
        lastPlayTime_ = now;
        const EnumAudio sound =
            SoundRandom().NextDouble() < 0.5 ? EnumAudio::firework_explosion_1 : EnumAudio::firework_explosion_2;
        if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(sound);
    }
    // Stored during the cooldown too, so a burst that falls inside it is dropped rather than
    // sounded late.
    lastParticleCount_ = count;
}
