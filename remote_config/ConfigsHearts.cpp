#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/time/DateTime.h"
#include "remote_config/Configs.h"

int32_t Configs::GetMaxHeart() {
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const bool maxLives = MasterPassAccessPolicy::HasMaxLivesAccess(MasterPassService::FindPayload(), now);
    return maxLives && !MasterPassService::IsBlockedByTimeCheat() ? SeasonPassMaxHeart : BaseMaxHeart;
}
