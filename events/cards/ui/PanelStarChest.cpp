/*
 * Slides the panel between its resting place and one panel width to the left, and bumps the chest
 * on request. Both slides share one tween, so a new one replaces the one still running.
 */
#include "events/cards/ui/PanelStarChest.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/widgets/EffectUIManager.h"

void PanelStarChest::Awake() {
    if (rect) anchoredPosStart = rect->anchoredPosition();
}

void PanelStarChest::OnEnable() {
    if (rect) _rectWidth = rect->rect().width;
    if (chest) _oriAchoredPos = chest->anchoredPosition();
}

void PanelStarChest::OnDisable() {
    if (move_.IsActive()) move_.Kill();
    if (bump_.IsActive()) bump_.Kill();
}

void PanelStarChest::CallShow(std::function<void()> onComplete) {
    _isShow = true;
    // Activation comes before the slide because OnEnable measures the width used below: from a
    // resting x of 200 and a width of 300, the panel ends at -100.
    gameObject().SetActive(true);
    platform::RectTransform* panel = rect.Get();
    if (!panel) {
        if (onComplete) onComplete();
        return;
    }
    panel->SetAnchoredPosition(anchoredPosStart);
    if (move_.IsActive()) move_.Kill();
    move_ = platform::DOAnchorPosX(panel, anchoredPosStart.x - _rectWidth, durationMove)
                .SetTarget(this)
                .OnComplete([onComplete = std::move(onComplete)] {
                    if (onComplete) onComplete();
                });
}

void PanelStarChest::ShowVFX() {
    ++bumps_;
    platform::RectTransform* box = chest.Get();
    if (!box) return;
    if (bump_.IsActive()) bump_.Kill();
    // A bump cut short leaves the chest partly raised; putting it back first makes each bump start
    // from the same height.
    box->SetAnchoredPosition(_oriAchoredPos);
    bump_ = platform::Tweens::Sequence();
    bump_.SetTarget(this);
    bump_.Append(platform::DOAnchorPosY(box, _oriAchoredPos.y + 10.f, 0.1f))
        .Append(platform::DOAnchorPosY(box, _oriAchoredPos.y, 0.1f));
    if (EffectUIManager* effects = EffectUIManager::Find()) effects->ShowGetCoinEffect(box->position());
}

void PanelStarChest::CallHide(std::function<void()> onComplete) {
    platform::RectTransform* panel = rect.Get();
    if (!_isShow || !panel) {
        _isShow = false;
        if (onComplete) onComplete();
        return;
    }
    _isShow = false;
    // Starts from the fully shown place, even when the slide in had not finished.
    panel->SetAnchoredPosition({anchoredPosStart.x - _rectWidth, anchoredPosStart.y});
    if (move_.IsActive()) move_.Kill();
    // The callback checks through this reference that the panel still exists; onComplete is called
    // either way.
    platform::Ref<PanelStarChest> self(this);
    move_ = platform::DOAnchorPosX(panel, anchoredPosStart.x, durationMove)
                .SetTarget(this)
                .OnComplete([self, onComplete = std::move(onComplete)] {
                    if (PanelStarChest* shown = self.Get()) shown->gameObject().SetActive(false);
                    if (onComplete) onComplete();
                });
}
