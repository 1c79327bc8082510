#include "ui_kit/kit/KitTooltipManager.h"

#include "platform/engine/Time.h"

void KitTooltipManager::Show(const std::string& text, float duration) {
    const double now = platform::Time::unscaledTimeAsDouble();
    if (now - lastShownAt_ < MinSecondsBetween) return;
    lastShownAt_ = now;
    hideAt_ = now + (duration > 0.f ? duration : 0.f);
    shown_.push_back(text);
}

bool KitTooltipManager::IsShowing() {
    return !shown_.empty() && platform::Time::unscaledTimeAsDouble() < hideAt_;
}

std::string KitTooltipManager::CurrentText() {
    return IsShowing() ? shown_.back() : std::string();
}

void KitTooltipManager::ResetForTests() {
    shown_.clear();
    lastShownAt_ = -1e300;
    hideAt_ = -1e300;
}
