/*
 * Shows how long the special deal still runs, or the last-chance text once its window has passed.
 * Enabling, regained focus and the countdown's own end all lead to CheckCountDown, which leaves
 * the decision to CheckWindow and then moves the text to suit. Nothing is remembered between
 * checks: each one reads the record and the clock afresh.
 */
#include "shop/special_deal/SpecialDealTimeRemain.h"

#include <string>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/CountDownTextUI.h"

std::string SpecialDealTimeRemain::LastChanceText() {
    std::string text = TMPLocalizeUtils::GetLocalizedString(LastChanceTerm);
    // A term that comes back empty or as its own key counts as untranslated and gives way to the
    // built-in text.
    return text.empty() || text == LastChanceTerm ? std::string(LastChanceFallback) : text;
}

bool SpecialDealTimeRemain::CheckWindow(CountDownTextUI* countdown, platform::GameObject* clock, bool bubble,
                                        std::function<void()> onEnd) {
    if (!countdown) return false;
    countdown->gameObject().SetActive(true);
    GameData* record = GameData::Instance();
    const platform::DateTime now = platform::DateTime::Now();
    const platform::DateTime end =
        record ? record->TryGetSpecialDealEndTime() : platform::DateTime::MinValue();
    if (now < end) {
        if (clock) clock->SetActive(true);
        // Counted from now: the countdown counts the span it is given from the moment it is shown,
        // so the window's own start would show the whole window again however much of it is gone.
        countdown->Show(now, end, std::move(onEnd));
        return true;
    }
    if (clock) clock->SetActive(false);
    countdown->StopCountDown(LastChanceText(), bubble);
    return false;
}

SpecialDealTimeRemain* SpecialDealTimeRemain::Create(platform::GameObject& parent) {
    platform::GameObject* root = UiTemplate::Child(parent, "SpecialDealTimeRemain", {0, 0}, {360, 70});
    // Kept inactive while it is put together, so that OnEnable does not run a check before the
    // countdown and clock are set; the activation at the end triggers the first one.
    root->SetActive(false);
    auto* label = root->AddComponent<SpecialDealTimeRemain>();
    platform::GameObject* clock = UiTemplate::Child(*root, "ObjClock", {-150, 0}, {60, 60});
    clock->AddComponent<platform::Image>()->SetRaycastTarget(false);
    label->objClock = clock;
    platform::Text* text = UiTemplate::TextChild(*root, "Countdown", {30, 0}, {280, 70}, "");
    auto* countdown = text->gameObject().AddComponent<CountDownTextUI>();
    countdown->text = text;
    label->countdown = countdown;
    // The text sits 30 to the right while the clock takes the left side, and is centred once the
    // clock is hidden.
    label->pos = {30, 0, 0};
    label->posNoClock = {0, 0, 0};
    root->SetActive(true);
    return label;
}

void SpecialDealTimeRemain::Awake() {
    // Registered under a name because Invoke and CancelInvoke address the check by that name.
    RegisterInvokable(CheckMethod, [this] { CheckCountDown(); });
}

void SpecialDealTimeRemain::OnEnable() {
    if (delayCheckCountDown)
        Invoke(CheckMethod, DelayCheckSeconds);
    else
        CheckCountDown();
}

void SpecialDealTimeRemain::OnDisable() {
    // Drops a delayed check still pending, which would otherwise run on a disabled label.
    CancelInvoke(CheckMethod);
}

void SpecialDealTimeRemain::OnApplicationFocus(bool focused) {
    if (focused) CheckCountDown();
}

void SpecialDealTimeRemain::CheckCountDown() {
    CountDownTextUI* label = countdown.Get();
    if (!label) return;
    // When the countdown ends this method runs again; now is no longer before the end, so that
    // pass switches to the last-chance text and position.
    const bool running = CheckWindow(label, objClock.Get(), isBubble, [this] { CheckCountDown(); });
    label->transform().SetLocalPosition(running ? pos : posNoClock);
}
