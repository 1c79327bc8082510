/*
 * Adds a level-win step that grants nothing and only logs the switch, the level check and whether
 * the player has joined. The step is kept by name, so adding and removing must use the same
 * string.
 */
#include "shop/offers/christmas/ChristmasLevelWinGrants.h"

#include "events/EventService.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinGrants.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "shop/offers/christmas/ChristmasIapService.h"

namespace {

void CheckAddPickaxes(GameManager& gm) {
    // The winter-trinket mini-game's switch is off: no pickaxes; the line says why.
    const bool enabled = EventService::IsChristmasMinigame();
    // Level 20 itself passes; level 19 does not.
    const bool checkLevel = gm.currentLevel >= 20;
    const auto* payload = ChristmasIapService::FindMinigamePayload();
    // No payload counts as not joined; otherwise the session must be started and neither ended nor
    // finished.
    const bool joined =
        payload && payload->startedSession && !payload->endedSession && !payload->finishSession;
    platform::Debug::Log(
        platform::Format("winter_trinkets: stop add winter trinkets. enable:{0}, checkLevel:{1}, join:{2}",
                         enabled, checkLevel, joined));
}

}  // namespace

void RegisterChristmasLevelWinGrants() {
    LevelWinGrants::All().Add("CheckAddPickaxes", CheckAddPickaxes, LevelWinGrants::WinterTrinkets);
}

void UnregisterChristmasLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckAddPickaxes");
}
