/*
 * Runs one punch rotation at a time, using the tween handle shake_ to tell whether one is under
 * way.
 */
#include "ui_kit/widgets/LockShake.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "ui_kit/audio/SettingManager.h"

bool LockShake::IsShaking() const {
    return shake_ && (shake_.IsActive() || shake_.IsPlaying());
}

void LockShake::Shake() {
    if (IsShaking()) return;
    platform::Transform* self = &transform();
    shake_ = platform::DOPunchRotation(self, {0, 0, 60}, 0.5f, 10, 1.f);
    shake_.SetEase(platform::Ease::Linear).OnComplete([this, self] {
        // Ends on an exact zero rotation whatever the punch left, and emptying the handle lets the
        // next Shake start.
        self->SetRotation(platform::QuaternionFromEuler({0, 0, 0}));
        shake_.Reset();
    });
    if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::chain_offer_lock);
}

void LockShake::OnDestroy() {
    // The completion reaches this component; a shake outliving it must not run it.
    if (IsShaking()) shake_.Kill();
}
