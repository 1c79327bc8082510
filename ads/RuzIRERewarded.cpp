// The ads facade's rewarded road: the re-entry guard, the ticket, then the mediation manager.
#include <memory>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// One ticket of the player, spent, saved and reported under the placement; false when there is none.
bool TryConsumeRvTicket(const std::string& placement) {
    GameData* data = GameData::Instance();
    return data && data->TryConsumeRvTicket(placement);
}

void ShowNoAdsTooltip() {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(RuzIRE::NoAdsTooltipTerm);
    KitTooltipManager::Show(text.empty() ? RuzIRE::NoAdsTooltipTerm : text, RuzIRE::NoAdsTooltipSeconds);
}

MediationManager* StartedManager() {
    if (!MediationManager::IsInitialize || !MediationManager::Exists()) return nullptr;
    return MediationManager::Instance();
}

}  // namespace

void RuzIRE::OpenAdReward(const std::string& placement, std::function<void(bool)> callback) {
    const double now = platform::Time::timeAsDouble();
    if (lastTimeOpenAdsReward_ > now) return;
    lastTimeOpenAdsReward_ = now + RewardedReentrySeconds;

    if (TryConsumeRvTicket(placement)) {
        // A ticket stands for a watched rewarded ad in the player's segment.
        UserSegmentData::LogWatchAdReward();
        OnRewardedSucceeded.Invoke(placement);
        if (callback) callback(true);
        return;
    }
    MediationManager* manager = StartedManager();
    if (!manager) {
        ShowNoAdsTooltip();
        if (callback) callback(false);
        return;
    }
    // The unit keeps one pending completion; the guard makes sure this one runs at most once
    // whatever the road reports.
    struct Pending {
        std::function<void(bool)> callback;
        bool done = false;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(callback)});
    manager->ShowRewarded(placement, [placement, pending](bool earned) {
        if (pending->done) return;
        pending->done = true;
        std::function<void(bool)> call = std::move(pending->callback);
        if (earned)
            OnRewardedSucceeded.Invoke(placement);
        else
            ShowNoAdsTooltip();
        if (call) call(earned);
    });
}

bool RuzIRE::IsRewardedAvailable() {
    if (HasRvTicket()) return true;
    MediationManager* manager = StartedManager();
    return manager && manager->IsRewardedAvailable();
}
