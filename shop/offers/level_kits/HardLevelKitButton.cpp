/*
 * Runs one kit button: a routine rewrites the remaining time and hides the object at the kit's
 * end, and a tap opens the popup for hardLevelKitType. The click listener lives from Awake to
 * OnDestroy and the countdown from OnEnable to OnDisable, so a hidden button keeps its listener
 * but runs no timer.
 */
#include "shop/offers/level_kits/HardLevelKitButton.h"

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"

void HardLevelKitButton::Init() {
    const GameData* data = GameData::Instance();
    _currentPackIndex = data ? data->CurrentPackIndex() : 1;
}

void HardLevelKitButton::Awake() {
    if (auto* button = gameObject().GetComponent<platform::Button>()) {
        button->onClick.AddListener(this, &HardLevelKitButton::OnClickButton);
        hooked_ = button;
    }
}

void HardLevelKitButton::OnDestroy() {
    // Uses the button remembered in Awake, so the listener comes off the same object it was added
    // to; an empty reference means there is nothing to remove.
    if (auto* button = hooked_.Get()) button->onClick.RemoveListener(this, &HardLevelKitButton::OnClickButton);
    hooked_.Reset();
}

void HardLevelKitButton::OnEnable() {
    // Ends any earlier countdown first, so that two routines never write the same label.
    StopCountDown();
    countdown_ = StartCoroutine(CountDown());
}

void HardLevelKitButton::OnDisable() {
    StopCountDown();
}

void HardLevelKitButton::StopCountDown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
}

void HardLevelKitButton::OnClickButton() {
    const GameData* data = GameData::Instance();
    if (data && platform::DateTime::UtcNow().ToUnixTimeSeconds() < data->LastLoginUnixTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), TooltipSeconds);
        return;
    }
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon;
    HardLevelKitTypes::PushPopup(hardLevelKitType);
}

platform::Routine HardLevelKitButton::CountDown() {
    // The builder sets the kit type and the label after AddComponent, so the first read waits
    // until the end of the frame.
    co_await platform::WaitForEndOfFrame{};
    for (;;) {
        // The end is read again on each pass, so a changed end time shows up after about a second.
        const platform::DateTime end = HardLevelKitTypes::EndTime(hardLevelKitType);
        const platform::DateTime now = platform::DateTime::Now();
        platform::Text* text = timeRemainingText.Get();
        if (end > now) {
            if (text) text->SetText(TextFormatUtils::FormatTimerDefault(end - now));
            co_await platform::WaitForSecondsRealtime{1.f};
            continue;
        }
        if (text) text->SetText(FinishedText);
        // Cleared before the object is deactivated: OnDisable calls StopCountDown, which would
        // otherwise try to stop the routine that is still executing.
        countdown_ = {};
        // Deactivating ends this routine with its host's object.
        gameObject().SetActive(false);
        co_return;
    }
}
