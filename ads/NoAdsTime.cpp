#include "ads/NoAdsTime.h"

#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"

int64_t NoAdsTime::Now() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

bool NoAdsTime::IsActive() {
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t expiry = record->NoAdTimeExpiryUtc();
    return expiry > 0 && Now() < expiry;
}

void NoAdsTime::Grant(int32_t minutes, const std::string& reason, const std::string& placement) {
    GameData* record = GameData::Instance();
    if (!record || minutes <= 0) return;
    record->AddNoAdTime(minutes, Now());
    record->DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "no_ads_time", minutes, reason, placement);
    });
}
