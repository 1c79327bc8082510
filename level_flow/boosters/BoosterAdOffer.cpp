/*
 * Decides which buttons a purchase popup shows. Current gathers the remote values, the player
 * record and the segment's answer, and Resolve turns them into a Layout without reading any state
 * itself. CountUse raises the counter that UsedToday reads back, so each counted purchase lowers
 * what the limited mode has left.
 */
#include "level_flow/boosters/BoosterAdOffer.h"

#include <limits>

#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"

BoosterAdOffer::Layout BoosterAdOffer::Resolve(bool adsAllowed, int32_t mode, int32_t limit, int32_t usedToday,
                                               bool thresholdApplies, bool canAfford) {
    Layout layout;
    if (!adsAllowed) return layout;
    switch (mode) {
        case 2:
            layout.showAds = true;
            layout.coin = CoinPosition::Template;
            break;
        case 1: {
            layout.limit = limit;
            // Widened to 64 bits so that the subtraction cannot overflow. With a limit of 5, 3
            // used leaves 2 and shows the counted button; 5 used leaves 0 and shows the grey one.
            const int64_t left = static_cast<int64_t>(limit) - usedToday;
            if (left < 1) {
                layout.showAdsGray = true;
            } else {
                layout.showAdsCount = true;
                layout.left = static_cast<int32_t>(left);
            }
            layout.coin = CoinPosition::Template;
            break;
        }
        default:
            // 0 and unknown modes offer no advertisement: the coin button stands alone, centred.
            break;
    }
    // Must follow the switch, since it overrides the buttons chosen there. Both conditions are
    // needed: a player in the threshold without enough coins keeps the advertisement.
    if (thresholdApplies && canAfford) {
        layout.showAds = layout.showAdsCount = layout.showAdsGray = false;
        layout.coin = CoinPosition::Centre;
    }
    return layout;
}

BoosterAdOffer::Layout BoosterAdOffer::Current(int64_t price) {
    const bool allowed = CanOfferAds();
    if (!allowed) return Resolve(false, 0, 0, 0, false, false);
    const GameData* data = GameData::Instance();
    const bool canAfford = data && data->Coin() >= price;
    return Resolve(true, Mode(), Limit(), UsedToday(),
                   UserSegmentUtils::CanApplyBoosterAdThresholdForCurrentUserSegmentType(), canAfford);
}

bool BoosterAdOffer::CanOfferAds() {
    return Configs::CanShowRwBooster() && CV_Data::GetBoolData("show_all_reward_gameplay");
}

int32_t BoosterAdOffer::Mode() {
    return CV_Data::GetIntData(ModeKey);
}

int32_t BoosterAdOffer::Limit() {
    return CV_Data::GetIntData(LimitKey);
}

int32_t BoosterAdOffer::UsedToday() {
    const GameData* data = GameData::Instance();
    return data ? data->TotalBoosterUsed() : 0;
}

void BoosterAdOffer::CountUse() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t used = data->TotalBoosterUsed();
    // At the largest value the counter stays put instead of overflowing.
    if (used < std::numeric_limits<int32_t>::max()) data->SetTotalBoosterUsed(used + 1);
}
