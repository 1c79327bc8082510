/*
 * Adds two named grants to the level-win list. The token grant checks its own conditions here,
 * while the pickaxe grant leaves them to its service and hands the granted amount through TempData
 * to the home screen, whose collect animation uses it.
 */
#include "events/seasonal/SeasonalLevelWinGrants.h"

#include "events/EventService.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinGrants.h"

namespace {

void CheckAddToken(GameManager& gm) {
    // Every key the level placed counts, whether or not its flight reached the counter.
    if (!EventService::IsTokenCollectionEnabled() || gm.totalNumKey <= 0) return;
    if (!LevelWinGrants::HasJoinedSnapshot("token_collection") || TokenCollectionService::HasEventFinished())
        return;
    TokenCollectionService::GrantTokens(gm.totalNumKey, "level_win");
}

void CheckAddAnniversaryPickaxes(GameManager& gm) {
    const int32_t granted =
        AnniversaryService::GrantPickaxesFromLevelWin(LevelWinGrants::WonMode(gm), gm.currentLevel);
    // Written only for a positive grant, so a level that gives none leaves a count still waiting
    // for the home screen untouched.
    if (granted > 0) TempData::PreAnniversaryPickaxesCollected = granted;
}

}  // namespace

void RegisterSeasonalLevelWinGrants() {
    LevelWinGrants::All().Add("CheckAddToken", CheckAddToken, LevelWinGrants::KeyTokens);
    LevelWinGrants::All().Add("CheckAddAnniversaryPickaxes", CheckAddAnniversaryPickaxes,
                              LevelWinGrants::AnniversaryPickaxes);
}

// Removal goes by name, so these strings must stay equal to the ones used when registering.
void UnregisterSeasonalLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckAddToken");
    LevelWinGrants::All().Remove("CheckAddAnniversaryPickaxes");
}
