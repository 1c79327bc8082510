/*
 * Stands in for screens that have no template, so the flow can go on without them. Built is the
 * question asked before opening one; EndPresentation and ClaimPrize then do the lasting part of
 * the skipped screen's work, on the event and on the player's coins.
 */
#include "events/swamp_quest/ui/SwampQuestLaterScreens.h"

#include <exception>
#include <set>
#include <string>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "ui_kit/rewards/Reward.h"

namespace {

// Names already logged, created on first use and kept for the whole application run.
std::set<std::string>& Reported() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

bool SwampQuestScreensToCome::Built(const std::string& templateName) {
    if (platform::Templates::Has(templateName)) return true;
    // The insert succeeds only for a new name, so asking again about the same template logs
    // nothing.
    if (Reported().insert(templateName).second)
        platform::Debug::Log("[SwampQuest] " + templateName + " is not built yet: it is skipped");
    return false;
}

// Other presentations mark nothing, and a null event still gets its onDone. The marks come first,
// so the callback already sees the event moved on.
void SwampQuestScreensToCome::EndPresentation(SwampQuestEvent* swampEvent, SwampQuestPresentation presentation,
                                              const std::function<void()>& onDone) {
    if (swampEvent) {
        if (presentation == SwampQuestPresentation::LoseAnim) swampEvent->MarkLoseAnimShown();
        if (presentation == SwampQuestPresentation::UserFinalJump ||
            presentation == SwampQuestPresentation::OthersFinalJump)
            swampEvent->MarkFinalJumpShown();
    }
    if (onDone) onDone();
}

int32_t SwampQuestScreensToCome::ClaimPrize(SwampQuestEvent* swampEvent) {
    if (!swampEvent) return 0;
    // Read before the claim, which may change the state the stage comes from.
    const int32_t stage = swampEvent->State()->stage;
    // The claim is saved before the grant, so a failing grant never pays twice.
    const int32_t amount = swampEvent->ClaimReward();
    if (amount <= 0) return 0;
    // A throwing grant is logged with its amount and ends in 0, so 0 does not prove that nothing
    // was pending.
    try {
        RewardUtils::GrantRewards({Reward(Reward::Type::Coins, amount)}, SwampQuestTracking::ResourceEarnReason,
                                  SwampQuestTracking::Placement(stage), /*doCard=*/true,
                                  /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);
    } catch (const std::exception& e) {
        platform::Debug::LogError("[SwampQuest] granting the prize of " + std::to_string(amount) +
                                  " coins failed: " + e.what());
        return 0;
    }
    platform::Debug::Log("[SwampQuest] prize granted without the reward popup: " + std::to_string(amount) +
                         " coins");
    return amount;
}

void SwampQuestScreensToCome::ResetForTests() { Reported().clear(); }
