/*
 * Adds one win to the bank's session when the level-win grant runs, provided the bank is enabled,
 * its session is running, some stage is unclaimed and the event is joined.
 */
#include "shop/offers/piggy_bank/PiggyBankLevelWinGrants.h"

#include "events/EventService.h"
#include "gameplay/level/LevelWinGrants.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"

namespace {

void CheckAddLevelWinReqirePiggyBank(GameManager&) {
    if (!EventService::IsPiggyBankEnabled() || PiggyBankService::EndSesion() ||
        PiggyBankService::IsClaimAllStage())
        return;
    if (!LevelWinGrants::HasJoinedSnapshot("piggy_bank")) return;
    PiggyBankService::IncrementLevelWinCount(1);
    platform::Debug::Log(platform::Format("Win add piggy bank = {0}", 1));
}

}  // namespace

void RegisterPiggyBankLevelWinGrants() {
    LevelWinGrants::All().Add("CheckAddLevelWinReqirePiggyBank", CheckAddLevelWinReqirePiggyBank,
                              LevelWinGrants::PiggyBank);
}

void UnregisterPiggyBankLevelWinGrants() {
    // The name is the key, so it has to equal the one passed to Add.
    LevelWinGrants::All().Remove("CheckAddLevelWinReqirePiggyBank");
}
