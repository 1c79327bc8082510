#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

constexpr float kNoAdsTooltipSeconds = 3.f;

// One ticket of the player, spent, saved and reported under the placement; false when there is none.
bool TryConsumeRvTicket(const std::string& placement) {
    GameData* data = GameData::Instance();
    return data && data->TryConsumeRvTicket(placement);
}

void ShowNoAdsTooltip() {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(RuzIRE::NoAdsTooltipTerm);
    KitTooltipManager::Show(text.empty() ? RuzIRE::NoAdsTooltipTerm : text, kNoAdsTooltipSeconds);
}

}  // namespace

void RuzIRE::OpenAdReward(const std::string& placement, std::function<void(bool)> callback) {
    const double now = platform::Time::timeAsDouble();
    if (lastTimeOpenAdsReward_ > now) return;
    lastTimeOpenAdsReward_ = now + RewardedReentrySeconds;

    if (TryConsumeRvTicket(placement)) {
        OnRewardedSucceeded.Invoke(placement);
        if (callback) callback(true);
        return;
    }
    if (!RewardedAdPlayer) {
        ShowNoAdsTooltip();
        if (callback) callback(false);
        return;
    }
    RewardedAdPlayer(placement, [placement, callback = std::move(callback)](bool earned) {
        if (earned) {
            // A watched ad counts towards the player's segment (a ticket spend is no ad).
            UserSegmentData::LogWatchAdReward();
            OnRewardedSucceeded.Invoke(placement);
        } else
            ShowNoAdsTooltip();
        if (callback) callback(earned);
    });
}
