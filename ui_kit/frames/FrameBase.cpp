#include "ui_kit/frames/FrameBase.h"

#include <optional>
#include <utility>
#include <vector>

#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

// The hides whose animation is playing, by popup: the completions of every Hide made meanwhile
// and whether all of them held the hide callback. Kept here, beside the popups rather than in
// them; an entry whose popup is gone is dropped when met.
struct PendingHide {
    platform::Ref<FrameBase> frame;
    std::vector<std::function<void()>> completions;
    bool holdCallback = true;
};

std::vector<PendingHide>& PendingHides() {
    static std::vector<PendingHide> pending;
    return pending;
}

PendingHide* FindPendingHide(const FrameBase* frame) {
    auto& pending = PendingHides();
    std::erase_if(pending, [](const PendingHide& entry) { return !entry.frame; });
    for (auto& entry : pending)
        if (entry.frame.Get() == frame) return &entry;
    return nullptr;
}

std::optional<PendingHide> TakePendingHide(const FrameBase* frame) {
    PendingHide* found = FindPendingHide(frame);
    if (!found) return std::nullopt;
    PendingHide taken = std::move(*found);
    auto& pending = PendingHides();
    std::erase_if(pending, [frame](const PendingHide& entry) { return !entry.frame || entry.frame.Get() == frame; });
    return taken;
}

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
    // A hide still animating is called off: the popup stays, and that hide's callbacks never run.
    TakePendingHide(this);
    if (hideAnimation) hideAnimation->ResetState();
    PlayOrComplete(instant ? nullptr : showAnimation.Get(), std::move(onCompleted));
    if (InGameplay()) {
        platform::Debug::Log("Lower Music Volume");
        if (auto* settings = SettingManager::Find()) settings->LowerMusicVolume();
    }
}

void FrameBase::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Ends the hide that animates: the popup goes, and every completion gathered for it runs.
    auto finishPending = [](FrameBase* frame) {
        std::optional<PendingHide> pending = TakePendingHide(frame);
        if (!pending) return;
        frame->FinishHide(
            [&pending] {
                for (auto& completion : pending->completions)
                    if (completion) completion();
            },
            pending->holdCallback);
    };
    // A hide whose animation something else stopped will never end by itself: start over.
    if (FindPendingHide(this) && !(hideAnimation && hideAnimation->IsPlaying())) TakePendingHide(this);
    if (PendingHide* pending = FindPendingHide(this)) {
        // A hide is already animating: this one joins it rather than restarting it, so the first
        // caller's completion still comes; an instant one ends it now.
        if (onCompleted) pending->completions.push_back(std::move(onCompleted));
        pending->holdCallback = pending->holdCallback && holdCallback;
        if (!instant) return;
        // Cut short: it goes with the hidden look, as an instant hide leaves it.
        if (hideAnimation) hideAnimation->Stop();
        if (showAnimation) showAnimation->ResetState();
        finishPending(this);
        return;
    }
    if (showAnimation) showAnimation->ResetState();
    if (!instant && hideAnimation) {
        PendingHide pending{this, {}, holdCallback};
        if (onCompleted) pending.completions.push_back(std::move(onCompleted));
        PendingHides().push_back(std::move(pending));
        platform::Ref<FrameBase> self(this);
        hideAnimation->Play([self, finishPending] {
            if (self) finishPending(self.Get());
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
    TakePendingHide(this);
    if (hideAnimation) hideAnimation->ResetState();
    PlayOrComplete(showAnimation.Get(), std::move(onCompleted));
}

void FrameBase::PlayHideAnimationOnly(std::function<void()> onCompleted) {
    TakePendingHide(this);
    if (showAnimation) showAnimation->ResetState();
    PlayOrComplete(hideAnimation.Get(), std::move(onCompleted));
}

void FrameBase::Init(FrameManager* manager) {
    uiManager = manager;
}
