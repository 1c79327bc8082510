/*
 * Fills labels with translated text and the countdown, holding no state of its own: each call asks
 * the localization manager or the offer service afresh.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapText.h"

#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"

void NightmareIapText::SetChildLabel(platform::GameObject* root, const std::string& childName,
                                     const std::string& term) {
    if (!root) return;
    // Translated once and then given to each matching label, since several objects may share the
    // child name.
    const std::string text = platform::LocalizationManager::Instance().GetTranslation(term);
    for (platform::Text* label : root->GetComponentsInChildren<platform::Text>(true))
        if (label->gameObject().name() == childName) label->SetText(text);
}

std::string NightmareIapText::PacksLeft(int32_t count) {
    const std::string text = platform::LocalizationManager::Instance().GetTranslation(PacksLeftTerm);
    return platform::LocalizationManager::ReplaceParameter(text, CountParameter, std::to_string(count));
}

bool NightmareIapText::ShowTimeLeft(platform::Text* label) {
    platform::TimeSpan remaining;
    if (!NightmareIapService::TryGetTimeRemaining(remaining)) return true;
    // Exactly zero already counts as over, and the label is left with its last text instead of
    // showing 0.
    if (remaining <= platform::TimeSpan()) return false;
    if (label) label->SetText(TextFormatUtils::FormatTimerDefault(remaining));
    return true;
}
