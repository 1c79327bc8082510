// Joining and server synchronisation of the Nightmare event.
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "gameplay/TempData.h"

// Placeholder: the join and the state refresh are being built; a confirmed join answers true.
void DizivUdedaruveService::RequestConfirmJoin(std::function<void(bool)> onDone) {
    const auto payload = FindPayload();
    const bool confirmed = payload && payload->joined && payload->joinConfirmed;
    if (onDone) onDone(confirmed);
}

void DizivUdedaruveService::MarkNotJoined() {
    const auto payload = FindPayload();
    if (!payload || !payload->joined || !payload->joinConfirmed) return;
    payload->joinConfirmed = false;
    SavePayload(payload);
    DizivUdedaruveLeaderboardView::InvalidateCache();
}

void DizivUdedaruveService::ApplyBoardTotal(int32_t total) {
    if (total < 0) return;
    const auto payload = FindPayload();
    if (!payload || payload->confirmedTokens == total) return;
    payload->confirmedTokens = total;
    SavePayload(payload);
}

void DizivUdedaruveService::ApplyAttemptAccepted(const DizivUdedaruveLbResult* result, bool won, bool currentRun) {
    if (!result) return;
    if (const auto payload = FindPayload(); payload && result->TotalTokens >= 0 &&
                                            result->TotalTokens != payload->confirmedTokens) {
        const int32_t before = payload->confirmedTokens;
        payload->confirmedTokens = result->TotalTokens;
        if (won && result->TokensAwarded > 0)
            DizivUdedaruveTrackingService::OnTokensConfirmed(payload.get(), result->TokensAwarded, before);
        SavePayload(payload);
    }
    if (won && currentRun) {
        TempData::NightmareTokensCredited = TempData::NightmareTokensEarned > 0;
        if (result->PrevRank > 0 && result->TotalTokens - result->TokensAwarded > 0 &&
            TempData::NightmareRankBeforeRun < 1)
            TempData::NightmareRankBeforeRun = result->PrevRank;
    }
    DizivUdedaruveLeaderboardView::InvalidateCache();
    TokensPushed();
}

void DizivUdedaruveService::ApplyServerState(const DizivUdedaruveLbState& state) {
    if (DizivUdedaruveServerClock::Apply(&state)) ServerStateRefreshed();
}

void DizivUdedaruveService::ForgetServerState() { DizivUdedaruveServerClock::Clear(); }
