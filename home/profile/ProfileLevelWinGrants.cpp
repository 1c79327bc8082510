/*
 * Adds a level-win grant that unlocks one avatar from next level 100 and another from 200.
 */
#include "home/profile/ProfileLevelWinGrants.h"

#include "gameplay/level/LevelWinGrants.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"

namespace {

void CheckUnlockAvatar(GameManager&) {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t next = LevelWinGrants::NextLevel();
    // The checks are independent thresholds, not exact matches: 99 asks for nothing, 100 for the
    // first avatar, and 250 for both.
    if (next >= 100)
        data->UnlockAvatar(static_cast<int32_t>(AvatarType::Owl), "reward", "level_win", "avatar");
    if (next >= 200)
        data->UnlockAvatar(static_cast<int32_t>(AvatarType::Pufferfish), "reward", "level_win", "avatar");
}

}  // namespace

void RegisterProfileLevelWinGrants() {
    LevelWinGrants::All().Add("CheckUnlockAvatar", CheckUnlockAvatar, LevelWinGrants::Avatars);
}

void UnregisterProfileLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckUnlockAvatar");
}
