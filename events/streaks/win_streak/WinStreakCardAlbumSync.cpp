#include "events/streaks/win_streak/WinStreakCardAlbumSync.h"

#include "events/cards/CardConfig.h"
#include "events/streaks/win_streak/WinStreakService.h"

// The album raises CardConfig::AlbumSeasonResetSync at its season reset, after its own reset and
// before the new season's start time, so the win streak's card-album rewards follow the new season.
void RegisterWinStreakCardAlbumSync() {
    // Removed first, so a second registration never doubles the listener.
    CardConfig::AlbumSeasonResetSync.Remove(&WinStreakService::SynchronizeCardAlbumRewardState);
    CardConfig::AlbumSeasonResetSync.Add(&WinStreakService::SynchronizeCardAlbumRewardState);
}

void UnregisterWinStreakCardAlbumSync() {
    CardConfig::AlbumSeasonResetSync.Remove(&WinStreakService::SynchronizeCardAlbumRewardState);
}
