/*
 * Turns a reward kind and its amount into display text. FormatAmount picks the style by kind: most
 * timed kinds get the minutes text, while NoAdTime gets days and leaves what is under a day to the
 * same minutes text.
 */
#include "ui_kit/rewards/RewardAmountText.h"

#include "platform/localization/LocalizationManager.h"

bool RewardAmountText::IsRewardCardPack(Reward::Type type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(Reward::Type::CASilver) &&
           value <= static_cast<int32_t>(Reward::Type::CAGold);
}

std::string RewardAmountText::FormatAmount(Reward::Type type, int32_t amount) {
    switch (type) {
        case Reward::Type::HeartTime:
        case Reward::Type::AddBoxTime:
        case Reward::Type::DoubleToken:
        case Reward::Type::NightmareDoubleToken:
            return FormatMinutes(amount);
        case Reward::Type::NoAdTime:
            return FormatNoAdTime(amount);
        case Reward::Type::AddSlot:
        case Reward::Type::Clean:
        case Reward::Type::MagicBox:
        case Reward::Type::Event:
        case Reward::Type::RvTicket:
            return "x" + std::to_string(amount);
        // Card packs have no case of their own and are caught here by range: CASilver with 3 gives
        // "x3", Coins with 3 gives "3".
        default:
            if (IsRewardCardPack(type)) return "x" + std::to_string(amount);
            return std::to_string(amount);
    }
}

std::string RewardAmountText::FormatMinutes(int32_t minutes) {
    // Tested first, so the last line never prints an empty minutes part: 120 gives "2h", not
    // "2h0m".
    if (minutes % 60 == 0) return std::to_string(minutes / 60) + "h";
    if (minutes < 60) return std::to_string(minutes) + "m";
    return std::to_string(minutes / 60) + "h" + std::to_string(minutes % 60) + "m";
}

std::string RewardAmountText::FormatNoAdTime(int32_t minutes) {
    if (minutes < MinutesPerDay) return FormatMinutes(minutes);
    // 1530 minutes is one day and a rest of 90, so the English text is "1 Day 1h30m".
    std::string text = FormatDays(minutes / MinutesPerDay);
    const int32_t rest = minutes % MinutesPerDay;
    if (rest != 0) text += " " + FormatMinutes(rest);
    return text;
}

std::string RewardAmountText::FormatDays(int32_t days) {
    const char* term = days == 1 ? "NO_ADS_VIP_PASS_DAY" : "NO_ADS_VIP_PASS_DAYS";
    const std::string number = std::to_string(days);
    const std::string translated = platform::LocalizationManager::Instance().GetTranslation(term);
    // An empty translation falls back on English words.
    if (translated.empty()) return number + " " + (days == 1 ? "Day" : "Days");
    return platform::LocalizationManager::ReplaceParameter(translated, "PARAM_0", number);
}
