/*
 * Writes reward amounts into the panel's texts, choosing the text by reward kind. Each write
 * resolves its reference anew and does nothing when there is no text behind it.
 */
#include "ui_kit/rewards/RewardsGroupPanel.h"

#include "platform/ui/Text.h"

namespace {

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* got = text.Get()) got->SetText(value);
}

}  // namespace

std::string RewardsGroupPanel::HeartTimeText(int32_t minutes) {
    // Differs here from RewardAmountText::FormatMinutes, which gives "0h" for 0.
    if (minutes <= 0) return "";
    std::string text;
    if (minutes >= 60) text += std::to_string(minutes / 60) + "h";
    if (minutes % 60 > 0) text += std::to_string(minutes % 60) + "m";
    return text;
}

void RewardsGroupPanel::UpdateText(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) UpdateTextReward(reward);
}

void RewardsGroupPanel::UpdateTextReward(const Reward& reward) {
    using T = Reward::Type;
    const std::string times = "x" + std::to_string(reward.amount);
    switch (reward.type) {
        case T::Coins: SetText(coinTxt, std::to_string(reward.amount)); return;
        case T::HeartTime: SetText(heartTimeTxt, HeartTimeText(reward.amount)); return;
        case T::AddSlot: SetText(hammerTxt, times); return;
        case T::Clean: SetText(broomTxt, times); return;
        case T::MagicBox: SetText(scissorTxt, times); return;
        // The card-pack kinds share cardTxt, so of two different packs the later one shows. Kinds
        // without a text here, such as Star or Event, change nothing.
        default:
            if (RewardTypeCardExtension::IsCardPackRewardType(reward.type)) SetText(cardTxt, times);
            return;
    }
}

void RewardsGroupPanel::Clear() {
    for (const platform::Ref<platform::Text>* text : {&coinTxt, &heartTimeTxt, &scissorTxt, &hammerTxt, &broomTxt, &cardTxt})
        SetText(*text, "");
}
