/*
 * Forwards chained handle calls to the manager's live record: delay and easing are written into
 * the slot, callbacks go to the manager's lists.
 */
#include "ui_kit/kit/tween/TweenCore.h"

#include <string>

#include "platform/engine/Debug.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace kit {

EasingFunction::Function TweenCore::defaultEasing() {
    static const EasingFunction::Function linear = EasingFunction::GetEasingFunction(kit::Ease::Linear);
    return linear;
}

namespace {

// Uses Current, not Instance, so a handle call never creates a manager. Don't keep the pointer:
// growing the pool can move the slots.
TweenCore* LiveSlot(const TweenCore& handle) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Find(handle) : nullptr;
}

}  // namespace

TweenCore TweenCore::Delay(float seconds) const {
    // Elapsed time includes the delay, so setting 2 on a tween 0.5 s in leaves 1.5 s to wait.
    if (TweenCore* slot = LiveSlot(*this)) slot->delay = seconds;
    return *this;
}

TweenCore TweenCore::Ease(kit::Ease ease) const {
    TweenCore* slot = LiveSlot(*this);
    if (!slot) return *this;
    EasingFunction::Function fn = EasingFunction::GetEasingFunction(ease);
    if (!fn) {
        // A number read from data may lie outside the table; the tween keeps the easing it has.
        platform::Debug::LogWarning("[KitTween] ease " + std::to_string(static_cast<std::int32_t>(ease)) +
                                    " is not an ease (0..31); tween " + std::to_string(ID) + " keeps its easing");
        return *this;
    }
    slot->function = fn;
    return *this;
}

TweenCore TweenCore::OnUpdate(std::function<void(float)> callback) const {
    // The callback gets seconds since the delay ended, not eased progress; the last value can
    // exceed the duration.
    if (TweenManager* manager = TweenManager::Current()) manager->AppendOnUpdate(*this, std::move(callback));
    return *this;
}

TweenCore TweenCore::OnComplete(std::function<void()> callback) const {
    if (TweenManager* manager = TweenManager::Current()) manager->AppendOnComplete(*this, std::move(callback));
    return *this;
}

}  // namespace kit
