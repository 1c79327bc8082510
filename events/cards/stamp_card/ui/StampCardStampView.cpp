/*
 * Shows one stamp slot as idle, being stamped or done. Each of these first puts the slot back in
 * its rest pose, then switches the placeholder and asks the animator for a state; where the
 * animator cannot play, ApplyFallback draws the end result at once. The rest pose is captured a
 * single time, on Awake or at the first reset, whichever comes first.
 */
#include "events/cards/stamp_card/ui/StampCardStampView.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"

int32_t StampCardStampView::IdleState() {
    static const int32_t hash = platform::Animator::StringToHash(IdleStateName);
    return hash;
}

int32_t StampCardStampView::StampingState() {
    static const int32_t hash = platform::Animator::StringToHash(StampingStateName);
    return hash;
}

int32_t StampCardStampView::DoneState() {
    static const int32_t hash = platform::Animator::StringToHash(DoneStateName);
    return hash;
}

void StampCardStampView::Awake() {
    CaptureRestPose();
    // Stamps are stamped while the game may be paused behind the popup.
    if (platform::Animator* anim = animator.Get())
        anim->SetUpdateMode(platform::AnimatorUpdateMode::UnscaledTime);
}

// A slot disabled in the middle of a stamp would otherwise keep its half-animated pose for the
// next showing.
void StampCardStampView::OnDisable() {
    ResetPose();
}

void StampCardStampView::CaptureRestPose() {
    // A second capture could take a pose that the animation has already changed, and later resets
    // would then restore that one.
    if (_hasRestPose) return;
    _hasRestPose = true;
    _restLocalScale = transform().localScale();
    _restLocalRotation = transform().localRotation();
    if (platform::Image* filled = filledImage.Get())
        _restFilledLocalRotation = filled->transform().localRotation();
}

void StampCardStampView::ResetPose() {
    CaptureRestPose();
    transform().SetLocalScale(_restLocalScale);
    transform().SetLocalRotation(_restLocalRotation);
    if (platform::Image* filled = filledImage.Get())
        filled->transform().SetLocalRotation(_restFilledLocalRotation);
    HideFx();
}

void StampCardStampView::ConfigureSprites(const std::string& empty, const std::string& filled) {
    if (platform::Image* image = placeholderImage.Get()) image->SetSprite(empty);
    if (platform::Image* image = emptyImage.Get()) image->SetSprite(empty);
    if (platform::Image* image = filledImage.Get()) image->SetSprite(filled);
}

void StampCardStampView::ShowIdle() {
    ResetPose();
    SetFilledScale(0.f);
    ShowPlaceholder(true);
    if (!TryPlay(IdleState())) ApplyFallback(false);
}

void StampCardStampView::ShowDone() {
    ResetPose();
    SetFilledScale(1.f);
    ShowPlaceholder(false);
    if (!TryPlay(DoneState())) ApplyFallback(true);
}

void StampCardStampView::PlayStamp() {
    // Unlike idle and done, no filled scale is set before playing; only the fallback sets it, to
    // 1.
    ResetPose();
    ShowPlaceholder(false);
    if (!TryPlay(StampingState())) ApplyFallback(true);
}

bool StampCardStampView::TryPlay(int32_t state) {
    platform::Animator* anim = animator.Get();
    if (!anim || !anim->isActiveAndEnabled()) return false;
    // Starts on layer 0 at time 0, so asking for the state that already runs plays it from the
    // beginning.
    anim->Play(state, 0, 0.f);
    return true;
}

void StampCardStampView::ApplyFallback(bool filled) {
    ShowPlaceholder(!filled);
    if (platform::Image* image = filledImage.Get()) {
        platform::Color color = image->color();
        // Only the alpha changes, so the tint given by the template stays.
        color.a = filled ? 1.f : 0.f;
        image->SetColor(color);
    }
    SetFilledScale(filled ? 1.f : 0.f);
    HideFx();
}

void StampCardStampView::SetFilledScale(float scale) {
    if (platform::Image* image = filledImage.Get()) image->transform().SetLocalScale({scale, scale, scale});
}

void StampCardStampView::ShowPlaceholder(bool shown) {
    if (platform::Image* image = placeholderImage.Get()) image->gameObject().SetActive(shown);
}

void StampCardStampView::HideFx() {
    // A slot without this child is simply left as it is.
    if (platform::Transform* fx = transform().Find(FxChildName)) fx->gameObject().SetActive(false);
}
