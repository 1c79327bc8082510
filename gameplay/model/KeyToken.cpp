/*
 * Runs a token's flight as one tween sequence held in _seq: Play builds it, and despawning,
 * disabling or destroying the token goes through KillFlight. That keeps a tween from moving a
 * token that is already hidden or back in its pool.
 */
#include "gameplay/model/KeyToken.h"

#include <utility>

#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Ease;
using platform::Vector3;

void KeyToken::Play(std::function<void()> completion, Vector3 start, Vector3 middle, Vector3 destination) {
    platform::Transform* t = &transform();
    gameObject().SetActive(true);
    t->SetPosition(start);
    t->SetLocalScale(Vector3(0, 0, 0));
    t->SetRotation(platform::Quaternion(1, 0, 0, 0));
    // An earlier sequence has to go before the new one is built, or both would drive the same
    // transform.
    KillFlight();

    // With the default lengths the timeline is 1.5 s and the middle lies a third along it; the
    // outer InQuad squares time, so it is reached at about 0.87 s instead of 0.5 s.
    platform::Sequence seq = platform::Tweens::Sequence();
    seq.Append(platform::DOMove(t, middle, appearDur).SetEase(Ease::InOutSine))
        .Join(platform::DOScale(t, overshootScale, appearDur).SetEase(Ease::OutBack))
        .AppendCallback([] {
            if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::key_ingame_in);
        })
        .Append(platform::DOScale(t, 1.f, settleDur).SetEase(Ease::InOutSine))
        .AppendInterval(midDelay)
        .Append(platform::DOMove(t, destination, arriveDur).SetEase(Ease::InQuart))
        .Join(platform::DOLocalRotate(t, Vector3(0, 270, 0), arriveDur, platform::RotateMode::LocalAxisAdd))
        .Join(platform::DOScale(t, targetScale, arriveDur).SetEase(Ease::InQuad))
        .SetEase(Ease::InQuad)
        .OnComplete([done = std::move(completion)]() mutable {
            // The completion gives the token back to its pool, which kills this very sequence:
            // nothing of the callback may be touched once it runs.
            std::function<void()> arrived = std::move(done);
            if (arrived) arrived();
        });
    _seq = seq;
}

void KeyToken::KillFlight() {
    if (_seq.IsActive()) _seq.Kill();
    // The emptied handle lets a second call for the same flight do nothing.
    _seq.Reset();
}

void KeyToken::OnSpawned() {
    // Keeps its world placement: the flight that follows starts from where the token is put.
    if (platform::Transform* root = PoolManager::PoolRoot()) transform().SetParent(root, true);
    gameObject().SetActive(true);
}

void KeyToken::OnDespawned() {
    gameObject().SetActive(false);
    KillFlight();
}

void KeyToken::OnDisable() {
    KillFlight();
}

void KeyToken::OnDestroy() {
    KillFlight();
}
