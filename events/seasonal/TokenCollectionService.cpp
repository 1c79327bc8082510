#include "events/seasonal/TokenCollectionService.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
