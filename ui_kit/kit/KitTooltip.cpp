/*
 * Runs a banner's life as one coroutine: Show starts it, and either the wait runs out or Hide cuts
 * it short; both ways the object goes back to KitPool.
 */
#include "ui_kit/kit/KitTooltip.h"

#include <cmath>

#include "framework/kit/KitPool.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

void KitTooltip::Show(const std::string& content, float duration) {
    // The old wait would otherwise run out during the new message and pool the banner early.
    if (show_) StopCoroutine(show_);
    content_ = content;
    if (auto* text = txtTooltip.Get()) text->SetText(content);
    show_ = StartCoroutine(ShowRoutine(std::isfinite(duration) && duration > 0.f ? duration : 0.f));
}

void KitTooltip::Hide() {
    if (show_) StopCoroutine(show_);
    show_ = {};
    KitPool::Destroy(&gameObject());
}

bool KitTooltip::IsShowing() const { return show_.IsRunning() && gameObject().activeInHierarchy(); }

platform::Routine KitTooltip::ShowRoutine(float duration) {
    co_await platform::WaitForSeconds{duration};
    KitPool::Destroy(&gameObject());
}
