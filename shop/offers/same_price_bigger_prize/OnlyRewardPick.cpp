/*
 * Shows one reward by switching all icons off, then switching on the icon that belongs to the
 * reward's type and, when the widget is set to do so, writing the amount into that icon's text.
 */
#include "shop/offers/same_price_bigger_prize/OnlyRewardPick.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

std::string OnlyRewardPick::AmountText(Reward::Type type, int32_t amount) {
    switch (type) {
        case Reward::Type::Coins:
            return std::to_string(amount);
        case Reward::Type::AddSlot:
        case Reward::Type::Clean:
        case Reward::Type::MagicBox:
            return "x" + std::to_string(amount);
        case Reward::Type::HeartTime: {
            std::string text;
            // Heart amounts are minutes: 90 gives "1h30m", 120 gives "2h", 45 gives "45m", and 0
            // gives an empty text.
            if (amount >= 60) text += std::to_string(amount / 60) + "h";
            if (amount % 60 > 0) text += std::to_string(amount % 60) + "m";
            return text;
        }
        default:
            return "";
    }
}

platform::GameObject* OnlyRewardPick::GetRewardObj(Reward::Type type) const {
    switch (type) {
        case Reward::Type::Coins: return coinIcon.Get();
        case Reward::Type::HeartTime: return heartIcon.Get();
        case Reward::Type::AddSlot: return hammerIcon.Get();
        case Reward::Type::Clean: return broomIcon.Get();
        case Reward::Type::MagicBox: return scissorIcon.Get();
        default: return nullptr;
    }
}

void OnlyRewardPick::DeActiveAll() {
    // Icons that are not wired are skipped, so a widget may carry only some of them.
    for (const auto* icon : {&coinIcon, &hammerIcon, &scissorIcon, &broomIcon, &heartIcon})
        if (platform::GameObject* object = icon->Get()) object->SetActive(false);
}

void OnlyRewardPick::UpdateDisplay(const Reward& reward) {
    // Clearing comes before the lookup, so a type without an icon leaves the widget blank instead
    // of showing the previous reward.
    DeActiveAll();
    platform::GameObject* icon = GetRewardObj(reward.type);
    if (!icon) return;
    icon->SetActive(true);
    if (!isSettingText) return;
    if (auto* text = icon->GetComponentInChildren<platform::Text>(true)) text->SetText(AmountText(reward.type, reward.amount));
}
