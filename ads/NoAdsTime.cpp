/*
 * Answers how much timed no-ads is left, and grants or trims it, keeping no state of its own: the
 * expiry lives in GameData and the time comes from TrustTimeProvider. Without a player record,
 * queries give false or 0 and a grant does nothing.
 */
#include "ads/NoAdsTime.h"

#include "player_data/record/NoAdsTimeRules.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"

int64_t NoAdsTime::Now() {
    auto* provider = TrustTimeProvider::Instance();
    return provider ? provider->Now().ToUnixTimeSeconds() : platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
}

bool NoAdsTime::IsActive() {
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t expiry = record->NoAdTimeExpiryUtc();
    // The clock is asked only when some time was ever granted: the ads facade reads this for
    // every ad, and a player without timed no-ads needs no trusted time for it.
    return expiry > 0 && NoAdsTimeRules::IsActive(expiry, Now());
}

int64_t NoAdsTime::RemainingSeconds() {
    const GameData* record = GameData::Instance();
    // Tested first so that the clock is not read when nothing was granted.
    if (!record || record->NoAdTimeExpiryUtc() <= 0) return 0;
    return NoAdsTimeRules::Remaining(record->NoAdTimeExpiryUtc(), Now());
}

void NoAdsTime::Grant(int32_t minutes, const std::string& reason, const std::string& placement) {
    GameData* record = GameData::Instance();
    if (!record || minutes <= 0) return;
    record->AddNoAdTime(minutes, Now());
    // Captures by value, since the effect may run after this call has returned and its string
    // references have ended.
    record->DispatchRewardEffect([=] {
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "no_ads_time", minutes, reason, placement);
    });
}

bool NoAdsTime::ClampToTrusted() {
    GameData* record = GameData::Instance();
    if (!record) return false;
    auto* provider = TrustTimeProvider::Instance();
    // Now() is not used here: its device clock fallback must never shorten a grant.
    if (!provider || !provider->IsTrusted()) return false;
    return record->ClampNoAdTime(provider->Now().ToUnixTimeSeconds());
}
