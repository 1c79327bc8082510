/*
 * Ties the permission prompt to level wins: each win may store a first-show mark, then sets or
 * clears the forced mark that the home-flow step reads.
 */
#include "notifications/NotificationLevelWinGrants.h"

#include "gameplay/level/LevelWinGrants.h"
#include "notifications/NotificationPermissionService.h"
#include "player_data/record/GameData.h"

namespace {

void CheckNotificationPrompt(GameManager&) {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Goes first, because it may store the mark that IsFirstShowNow reads next.
    NotificationPermissionService::OnLevelWon();
    if (NotificationPermissionService::IsFirstShowNow())
        data->MarkForced(Feature::NotificationPrompt);
    else
        data->ClearForced(Feature::NotificationPrompt);
}

}  // namespace

void RegisterNotificationLevelWinGrants() {
    LevelWinGrants::All().Add("CheckNotificationPrompt", CheckNotificationPrompt,
                              LevelWinGrants::NotificationPrompt);
}

void UnregisterNotificationLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckNotificationPrompt");
}
