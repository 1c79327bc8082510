#include "events/streaks/win_streak/WinStreakCardAlbumSync.h"

#include "events/cards/CardConfig.h"
#include "events/streaks/win_streak/WinStreakService.h"

// The album raises CardConfig::AlbumSeasonResetSync at its season reset. Until the album model
// that declares it is in the tree this stays 0: set it to 1 with that model.
#define WIN_STREAK_HEARS_ALBUM_SEASON_RESET 0

void RegisterWinStreakCardAlbumSync() {
#if WIN_STREAK_HEARS_ALBUM_SEASON_RESET
    // Removed first, so a second registration never doubles the listener.
    CardConfig::AlbumSeasonResetSync.Remove(&WinStreakService::SynchronizeCardAlbumRewardState);
    CardConfig::AlbumSeasonResetSync.Add(&WinStreakService::SynchronizeCardAlbumRewardState);
#endif
}

void UnregisterWinStreakCardAlbumSync() {
#if WIN_STREAK_HEARS_ALBUM_SEASON_RESET
    CardConfig::AlbumSeasonResetSync.Remove(&WinStreakService::SynchronizeCardAlbumRewardState);
#endif
}
