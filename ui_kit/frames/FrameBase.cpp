#include "ui_kit/frames/FrameBase.h"

#include <utility>

#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

bool InGameplay() {
    return platform::SceneManager::GetActiveScene().name == "Gameplay";
}

// Plays the animation with onCompleted as its completion; without one, completes at once.
void PlayOrComplete(UIAnimation* animation, std::function<void()> onCompleted) {
    if (animation)
        animation->Play(std::move(onCompleted));
    else if (onCompleted)
        onCompleted();
}

}  // namespace

void FrameBase::Show(std::function<void()> onCompleted) {
    onHidden = nullptr;
    gameObject().SetActive(true);
    OnShow(nullptr, false);
    if (onCompleted) onCompleted();
}

void FrameBase::OnShow(std::function<void()> onCompleted, bool instant) {
    gameObject().SetActive(true);
    OnFrameShown.Invoke(this);
    if (hideAnimation) hideAnimation->ResetState();
    PlayOrComplete(instant ? nullptr : showAnimation.Get(), std::move(onCompleted));
    if (InGameplay()) {
        platform::Debug::Log("Lower Music Volume");
        if (auto* settings = SettingManager::Find()) settings->LowerMusicVolume();
    }
}

void FrameBase::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (showAnimation) showAnimation->ResetState();
    if (!instant && hideAnimation) {
        platform::Ref<FrameBase> self(this);
        hideAnimation->Play([self, onCompleted = std::move(onCompleted), holdCallback] {
            if (self) self->FinishHide(onCompleted, holdCallback);
        });
        return;
    }
    FinishHide(onCompleted, holdCallback);
}

void FrameBase::FinishHide(const std::function<void()>& onCompleted, bool holdCallback) {
    gameObject().SetActive(false);
    OnFrameHidden.Invoke(this);
    if (!holdCallback) {
        // Taken out before the call, so a callback that shows the popup again and sets a new hide
        // callback keeps it.
        auto callback = std::move(onHidden);
        onHidden = nullptr;
        auto waits = std::move(hideWaits_);
        hideWaits_.clear();
        for (auto& closed : waits) *closed = true;
        if (callback) callback(this);
    }
    if (onCompleted) onCompleted();
    if (InGameplay()) {
        platform::Debug::Log("Reset Music Volume");
        if (auto* settings = SettingManager::Find()) settings->ResetMusicVolume();
    }
}

void FrameBase::PlayShowAnimationOnly(std::function<void()> onCompleted) {
    if (hideAnimation) hideAnimation->ResetState();
    PlayOrComplete(showAnimation.Get(), std::move(onCompleted));
}

void FrameBase::PlayHideAnimationOnly(std::function<void()> onCompleted) {
    if (showAnimation) showAnimation->ResetState();
    PlayOrComplete(hideAnimation.Get(), std::move(onCompleted));
}

void FrameBase::Init(FrameManager* manager) {
    uiManager = manager;
}
