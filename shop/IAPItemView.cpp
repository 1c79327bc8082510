/*
 * Setup writes a catalogue entry into the labels and keeps the name's term, which lets the
 * language handler translate the name again without the entry. Enabling subscribes that handler
 * and disabling removes it. The amounts are written by Setup alone, so a language change leaves
 * them as they are.
 */
#include "shop/IAPItemView.h"

#include <cstdint>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "shop/IAPRewardCatalogService.h"

void IAPItemView::Setup(const IAPRewardCatalogSO::Entry& entry) {
    _productId = entry.productId;
    if (nameText && !entry.localizedTerm.empty()) {
        _term = entry.localizedTerm;
        nameText->SetText(localizeName ? TMPLocalizeUtils::GetLocalizedString(_term)
                                       : TMPLocalizeUtils::GetSpecificLanguageString(_term, "English"));
    }
    // The first reward of each kind, as the shop shows it.
    const auto amount = [&](Reward::Type type) { return IAPRewardCatalogService::GetRewardAmount(entry, type); };
    const int32_t coin = amount(Reward::Type::Coins);
    const int32_t magicBox = amount(Reward::Type::MagicBox);
    const int32_t clean = amount(Reward::Type::Clean);
    const int32_t addSlot = amount(Reward::Type::AddSlot);
    const int32_t heartTime = amount(Reward::Type::HeartTime);
    const int32_t heartBonus = amount(Reward::Type::HeartBonus);
    const int32_t addBox = amount(Reward::Type::AddBoxTime);
    platform::Debug::Log(platform::Format(
        "Setting up IAPItemView for productId: {0}, coin: {1}, magicBox: {2}, clean: {3}, addSlot: {4}, "
        "heartTime: {5}, heartBonus: {6}, addBoxAmount: {7}",
        _productId, coin, magicBox, clean, addSlot, heartTime, heartBonus, addBox));
    // Zero amounts are shown as formatted, not hidden.
    const std::pair<platform::Ref<platform::Text>*, std::pair<Reward::Type, int32_t>> labels[] = {
        {&coinText, {Reward::Type::Coins, coin}},
        {&boosterMagicText, {Reward::Type::MagicBox, magicBox}},
        {&boosterCleanText, {Reward::Type::Clean, clean}},
        {&boosterSlotText, {Reward::Type::AddSlot, addSlot}},
        {&infiHeartText, {Reward::Type::HeartTime, heartTime}},
        {&bonusHeartText, {Reward::Type::HeartBonus, heartBonus}},
        {&addBoxText, {Reward::Type::AddBoxTime, addBox}},
    };
    // The table points at the label members themselves, so an unset one is skipped here. Without
    // FormatAmount an amount of 3 reads "3"; with it, the type goes along, so the same number can
    // read differently for each kind.
    for (const auto& [label, reward] : labels) {
        if (*label)
            (*label)->SetText(FormatAmount ? FormatAmount(reward.first, reward.second) : std::to_string(reward.second));
    }
}

void IAPItemView::RefreshLocalizedText() {
    // The term is empty until Setup stores one, so enabling the view earlier leaves the name
    // label's text alone.
    if (!localizeName || !nameText || _term.empty()) return;
    nameText->SetText(TMPLocalizeUtils::GetLocalizedString(_term));
}

void IAPItemView::OnEnable() {
    // Remembered so that OnDisable can compare it with the current instance before using it.
    _languageSource = &platform::LocalizationManager::Instance();
    _languageSource->LanguageChanged().Add(this, &IAPItemView::RefreshLocalizedText);
    // Catches up with a language change made while the view was disabled, when the handler was not
    // subscribed.
    RefreshLocalizedText();
}

void IAPItemView::OnDisable() {
    // The manager may have been replaced meanwhile; only the one listened to is told.
    if (_languageSource != nullptr && _languageSource == &platform::LocalizationManager::Instance()) {
        _languageSource->LanguageChanged().Remove(this, &IAPItemView::RefreshLocalizedText);
    }
    // Cleared even when nothing was removed, so a second OnDisable does nothing.
    _languageSource = nullptr;
}
