#include "events/seasonal/TokenCollectionService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "player_data/cloud/EventIds.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/TokenPayload.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

bool TokenCollectionService::IsEventAvailable() {
    // The join state is part of the event's payload, which comes with the token collection.
    return false;
}

void TokenCollectionService::GrantTokens(int32_t, const std::string&) {
    // Tokens are held by the event's payload, which comes with the token collection.
}

void TokenCollectionService::ActivateDoubleKey(int32_t seconds, const std::string& reason,
                                               const std::string& placement) {
    if (seconds < 1) return;
    if (GameData* record = GameData::Instance()) record->IncreaseDoubleKeyTime(seconds, reason, placement);
}

void TokenCollectionService::ActivateDoubleKey(platform::TimeSpan duration, const std::string& reason,
                                               const std::string& placement) {
    const double total = std::trunc(duration.TotalSeconds());
    const double capped = std::clamp(total, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    ActivateDoubleKey(static_cast<int32_t>(capped), reason, placement);
}

int32_t TokenCollectionService::GetCurrentKeyIconState() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const GameData* record = GameData::Instance();
    if (!config || !record) return 0;
    const int32_t count = static_cast<int32_t>(config->KeyTypes().size());
    if (count == 0) return 0;
    const int32_t state = record->TokenKeyTypeCount() % count;
    return state < 0 ? state + count : state;  // a count mended below 0 still names a key type
}

std::string TokenCollectionService::GetCurrentKeyIconPoolId() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const int32_t state = GetCurrentKeyIconState();
    const int32_t keyId = config && state < static_cast<int32_t>(config->KeyTypes().size())
                              ? config->KeyTypes()[static_cast<size_t>(state)].id
                              : state;
    return TokenCollectionConfig::GetKeyTokenPoolKey(keyId);
}

platform::GameObject* TokenCollectionService::GetCurrentKeyVfxHomePrefab() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    return config ? config->GetKeyVfxHomePrefab(GetCurrentKeyIconState()) : nullptr;
}

bool TokenCollectionService::IsDoubleKeyActive() {
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    return record->GetDoubleKeyStartTime() <= now && now < record->GetDoubleKeyEndTime();
}

bool TokenCollectionService::HasEventFinished() {
    EventCycleManager* manager = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!manager || !manager->TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot)) return false;
    return snapshot.isFinishedByTime || HasCompletedProgress();
}

bool TokenCollectionService::HasCompletedProgress() {
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    return !config || config->Thresholds().empty();
}

bool TokenCollectionService::HasCompletedProgressAndRewarded() {
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const size_t thresholds = config ? config->Thresholds().size() : 0;
    if (thresholds == 0) return true;
    return GetPayload()->uiLastAnimatedStage >= static_cast<int32_t>(thresholds);
}

std::shared_ptr<TokenPayload> TokenCollectionService::FindPayload() {
    return EventService::FindPayload<TokenPayload>(EventIds::TokenCollection);
}

std::shared_ptr<TokenPayload> TokenCollectionService::GetPayload() {
    return EventService::GetPayload<TokenPayload>(EventIds::TokenCollection);
}

void TokenCollectionService::SavePayload(std::shared_ptr<TokenPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[TokenCollection] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::TokenCollection, std::move(payload));
}
