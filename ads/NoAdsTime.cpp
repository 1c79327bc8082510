#include "ads/NoAdsTime.h"

#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

int64_t NoAdsTime::Now() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

bool NoAdsTime::IsActive() {
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t expiry = record->NoAdTimeExpiryUtc();
    return expiry > 0 && Now() < expiry;
}
