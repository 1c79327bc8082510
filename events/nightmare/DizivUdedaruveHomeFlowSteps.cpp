/*
 * Decides whether a home visit should run the event's start or end side, and hands the work to the
 * home starter. In the start step, OnCanExecute picks one reason and passes it to SetResultOk, and
 * OnExecute branches on what GetReason returns. The end step has a single case and checks its
 * condition again when it runs. Neither step is known to the home flow until
 * RegisterNightmareHomeFlowSteps has run.
 */
#include "events/nightmare/DizivUdedaruveHomeFlowSteps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruvePhase.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

namespace {

using Starter = DizivUdedaruveHomeStarter;
using Service = DizivUdedaruveService;

// Without a flow manager the visit is treated as one that did not come from a level.
bool CameHomeFromALevel() {
    return HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsGameToHome();
}

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

}  // namespace

// ---------------------------------------------------------------- start

DizivUdedaruveStartStepSO::DizivUdedaruveStartStepSO() {
    stepName = StepName;
}

int32_t DizivUdedaruveStartStepSO::ChooseReason() {
    platform::DateTime trusted;
    // Only the success of the trusted-time call matters here; the time itself is not used.
    // Offline, the join stays provisional and the checks below go on.
    if (Service::IsProvisionalJoin() && Starter::IsOnline() && Service::TryGetServerUtc(trusted))
        return ReasonResolveProvisionalJoin;
    // Placed before the token check without losing the flight: OnExecute looks for tokens again
    // after the reveal.
    if (Service::NeedsHomeReveal()) return ReasonReveal;
    if (DizivUdedaruveGameplay::HasTokensToFly()) return ReasonTokenFly;
    // A home entry at app start offers nothing more; the way back from a level replays an
    // unfinished first flow, or invites a player who just won a normal level.
    if (!CameHomeFromALevel()) return 0;
    if (Service::NeedsFirstFlowReplay() && Starter::IsOnline()) return ReasonStart;
    const int32_t level = PlayerLevel();
    // The win flag alone is not enough: the player must also not have joined yet, and the event
    // must be enabled, unlocked and joinable at this level.
    if (Service::HasWonNormalLevelSinceLevelStart && !Service::HasJoined() && Service::IsEnabled() &&
        Service::IsUnlocked(level) && Service::CanJoin(level))
        return ReasonStart;
    return 0;
}

bool DizivUdedaruveStartStepSO::OnCanExecute() {
    const int32_t reason = ChooseReason();
    // Reason 0 means nothing to do, so it never reaches SetResultOk.
    return reason != 0 && SetResultOk(reason);
}

platform::Routine DizivUdedaruveStartStepSO::OnExecute() {
    bool ranStartFlow = false;
    switch (GetReason()) {
        case ReasonResolveProvisionalJoin:
            if (Service::ResolveProvisionalJoinOnline() == DizivUdedaruveProvisionalJoinDecision::Discard) {
                // The join is gone with its queue: the slots and the icon follow, nothing else.
                Starter::RefreshHome();
                MarkSkipShowCountThisRun();
                co_return;
            }
            // Confirmed or left for a later visit: the player is in the event either way.
            co_await Starter::PlayReveal();
            // Asked after the reveal has been awaited, because the connection may have dropped
            // meanwhile.
            if (Service::NeedsFirstFlowReplay() && Starter::IsOnline()) {
                co_await Starter::RunStart();
                ranStartFlow = true;
            }
            break;
        case ReasonReveal:
        case ReasonTokenFly:
            // For a token flight this normally ends at once, as PlayReveal returns when the level
            // path has no reveal to start. If one does start, the tokens wait for it.
            co_await Starter::PlayReveal();
            break;
        case ReasonStart:
            co_await Starter::RunStart();
            ranStartFlow = true;
            break;
        default:
            MarkSkipShowCountThisRun();
            co_return;
    }
    // Checked afresh for each reason that gets here, so tokens also fly after a reveal or a start
    // flow. A discarded join has already returned.
    if (DizivUdedaruveGameplay::HasTokensToFly()) co_await Starter::PlayTokenFly();
    if (!ranStartFlow) MarkSkipShowCountThisRun();
}

// ---------------------------------------------------------------- end

DizivUdedaruveEndStepSO::DizivUdedaruveEndStepSO() {
    stepName = StepName;
}

bool DizivUdedaruveEndStepSO::CanEndNow() {
    return Starter::CanAutoRunEnd() && Service::CanRunEndFlow();
}

bool DizivUdedaruveEndStepSO::OnCanExecute() {
    // The 0 is a plain result here, not the start step's "nothing to do": CanEndNow alone decides
    // whether the step runs.
    return CanEndNow() && SetResultOk(0);
}

platform::Routine DizivUdedaruveEndStepSO::OnExecute() {
    if (!CanEndNow()) {
        MarkSkipShowCountThisRun();
        co_return;
    }
    co_await Starter::RunEnd();
}

void RegisterNightmareHomeFlowSteps() {
    // One snapshot of the names serves both checks. Registering the first step does not change it,
    // which is harmless because the two names differ.
    const std::vector<std::string> known = HomeFlowSteps::Names();
    const auto registered = [&known](const char* name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    if (!registered(DizivUdedaruveStartStepSO::StepName))
        HomeFlowSteps::Register<DizivUdedaruveStartStepSO>(DizivUdedaruveStartStepSO::StepName);
    if (!registered(DizivUdedaruveEndStepSO::StepName))
        HomeFlowSteps::Register<DizivUdedaruveEndStepSO>(DizivUdedaruveEndStepSO::StepName);
}
