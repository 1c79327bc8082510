/*
 * Turns a nightmare's index into its level, a win's pieces into tokens, and a leaderboard load
 * into the rank to compare with later. BeginAttempt opens the attempt that OnNightmareWon later
 * wins. The tokens of that win then stay in TempData until TakeTokensToFly empties them, and they
 * may fly only once they are credited or the run's result is queued. ExitToHome closes the run
 * whether it was won or not.
 */
#include "events/nightmare/DizivUdedaruveGameplay.h"

#include <algorithm>
#include <cstdio>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"

namespace {

// 1 .. pool size; a negative index takes the first template.
int32_t TemplateNumber(int32_t nightmareIndex) {
    // The remainder keeps the sign of the index, so without this -3 would give -3 + 1 = -2, a
    // template outside the pool.
    if (nightmareIndex < 0) return 1;
    return nightmareIndex % DizivUdedaruveService::NightmareLevelPoolSize + 1;
}

}  // namespace

bool DizivUdedaruveGameplay::IsOnlineNow() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

std::string DizivUdedaruveGameplay::GetLevelPath(int32_t nightmareIndex) {
    return std::string(LevelPathPrefix) + std::to_string(TemplateNumber(nightmareIndex));
}

std::string DizivUdedaruveGameplay::GetLevelId(int32_t nightmareIndex) {
    char number[8];
    // Padded to two digits, unlike the path: index 6 gives "nm_07" here but "LevelNightmare7"
    // there.
    std::snprintf(number, sizeof number, "%02d", TemplateNumber(nightmareIndex));
    return std::string(LevelIdPrefix) + number;
}

void DizivUdedaruveGameplay::BeginAttempt(int32_t nightmareIndex) {
    TempData::NightmareTokensCredited = false;
    DizivUdedaruveAttempt::Begin(GetLevelId(nightmareIndex));
}

int32_t DizivUdedaruveGameplay::GetTokenMultiplier() {
    if (!dealTokenBoost) return 1;
    platform::DateTime now;
    // With no trusted time, the service's clock stands in, so a win still gets its factor.
    if (!DizivUdedaruveTimeProvider::TryGetTrustedUtc(now)) now = DizivUdedaruveService::NowUtc();
    // The deal answers 1 or 2; anything else is not a factor the service accepts for a run.
    return std::clamp(dealTokenBoost(TempData::NightmareAttemptStartUnix, now), 1, 2);
}

void DizivUdedaruveGameplay::OnNightmareWon(int32_t ruviCount) {
    const int32_t base = std::max(0, ruviCount);
    // Multiplied in 64 bits and then capped: 18 pieces doubled give 36, while 1500000000 doubled
    // would overflow 32 bits and becomes 2147483647.
    const int64_t doubled = static_cast<int64_t>(base) * GetTokenMultiplier();
    const auto tokens = static_cast<int32_t>(std::min<int64_t>(doubled, INT32_MAX));
    TempData::NightmareTokensEarned = tokens;
    // Cleared before Win is called, so a mark set during that call is not wiped here.
    TempData::NightmareTokensCredited = false;
    DizivUdedaruveService::FinishNightmare();
    // The unmultiplied count goes with it, so that a refused doubled result can be sent again.
    DizivUdedaruveAttempt::Win(tokens, base);
}

bool DizivUdedaruveGameplay::IsWinTokensCounted() {
    return TempData::NightmareTokensCredited ||
           DizivUdedaruveAttempt::CurrentRunStatus() == DizivUdedaruveRunStatus::Queued;
}

bool DizivUdedaruveGameplay::HasTokensToFly() {
    return TempData::NightmareTokensEarned >= 1 && IsWinTokensCounted();
}

int32_t DizivUdedaruveGameplay::TakeTokensToFly() {
    // Must be read before the fields below are cleared, since the check reads the credited mark. A
    // second call returns 0.
    const int32_t tokens = IsWinTokensCounted() ? TempData::NightmareTokensEarned : 0;
    TempData::NightmareTokensEarned = 0;
    TempData::NightmareTokensCredited = false;
    return tokens;
}

void DizivUdedaruveGameplay::CaptureRankBeforeRun() {
    // 0 stands for an unknown rank, for which GetRankChange reports no change. It stays when the
    // load fails or the board has no row for the player.
    TempData::NightmareRankBeforeRun = 0;
    DizivUdedaruveLeaderboardView::LoadEntries(
        [](bool loaded, std::optional<DizivUdedaruveLeaderboardView::Entries> entries) {
            if (!loaded || !entries) return;
            const DizivUdedaruveLeaderboardEntry player = DizivUdedaruveLeaderboardView::FindPlayer(*entries);
            if (!player.IsPlayer) return;
            // The run's accepted result may have set the rank while the board loaded: it is newer.
            if (TempData::NightmareRankBeforeRun < 1) TempData::NightmareRankBeforeRun = player.Rank;
        });
}

int32_t DizivUdedaruveGameplay::GetRankChange(int32_t rankBefore, int32_t rankAfter) {
    if (rankBefore < 1 || rankAfter < 1 || rankBefore == rankAfter) return 0;
    // A smaller rank is better: from 12 to 8 gives 1, from 8 to 12 gives -1.
    return rankAfter < rankBefore ? 1 : -1;
}

bool DizivUdedaruveGameplay::ShouldShowWinTokens() {
    const DizivUdedaruveRunStatus status = DizivUdedaruveAttempt::CurrentRunStatus();
    return TempData::NightmareTokensEarned > 0 &&
           (status == DizivUdedaruveRunStatus::Queued || status == DizivUdedaruveRunStatus::Accepted);
}

bool DizivUdedaruveGameplay::IsWinWaitingForConnection() {
    return DizivUdedaruveAttempt::CurrentRunStatus() == DizivUdedaruveRunStatus::OfflineWin;
}

std::string DizivUdedaruveGameplay::GetWinTokenText(int32_t tokens) { return "+" + std::to_string(tokens); }

void DizivUdedaruveGameplay::ExitToHome() {
    DizivUdedaruveAttempt::CloseRun();
    DizivUdedaruveService::FinishNightmare();
    TempData::IsNightmareLevel = false;
    // Without a scene changer the run is still closed; only the scene stays.
    if (auto* entry = SceneChanger::Instance()) {
        entry->ChangeScene(SceneChanger::HomeScene, true);
    } else {
        platform::Debug::LogWarning("[DizivUdedaruve] no entry component to change to Home");
    }
}
