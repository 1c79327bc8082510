// The season pass's stage arithmetic and the time-cheat check.
#include <algorithm>
#include <string>

#include "events/ClockRollbackReport.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

// Every full ten bank tokens pay 150 coins, up to the skin's cap. The division comes first and
// drops the remainder, so 29 tokens give 2 * 150 = 300. A negative token count counts as zero, and
// without the configuration the cap is 0 and so is the result.
int32_t MasterPassPayload::BankCoin() const {
    auto* management = MasterPassConfigManagement::Instance();
    const int32_t cap = management ? management->MaxBankCoin(this) : 0;
    // The product is taken in 64 bits because a very large token count would overflow int32_t
    // before the cap is applied.
    const int64_t coins = static_cast<int64_t>(std::max(bankTokens, 0) / 10) * 150;
    // The upper bound is raised to at least 0, since std::clamp is undefined when its bounds are
    // reversed.
    return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, std::max(cap, 0)));
}

bool MasterPassService::RefreshTimeCheatState(MasterPassPayload* payload) {
    if (!payload || !payload->isInitialized) return _isTimeSkipper;
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    // Only a clock strictly behind the stamp blocks the pass; an equal second passes.
    if (now < payload->lastLoginUnixTime) {
        ClockRollbackReport::SendOnce();
        _isTimeSkipper = true;
        platform::Debug::LogError("Time manipulation detected. lastLoginUnixTime: " +
                                  std::to_string(payload->lastLoginUnixTime) +
                                  ", currentUnixTime: " + std::to_string(now));
        // The login stamp is left as it was, so the block holds until the clock catches up. With a
        // stamp of 1000, a call at 900 blocks and a later call at 1000 lifts the block and stamps
        // anew.
        SavePayload(payload);
        return true;
    }
    payload->lastLoginUnixTime = now;
    _isTimeSkipper = false;
    SavePayload(payload);
    return false;
}

int32_t MasterPassService::ThresholdAt(const MasterPassPayload* payload, int32_t stage0Based) {
    auto* management = MasterPassConfigManagement::Instance();
    const std::vector<int32_t>* thresholds = management ? management->Thresholds(payload) : nullptr;
    if (!thresholds || thresholds->empty()) return 0;
    // Any index is accepted: a negative one reads the first threshold, one past the end reads the
    // last.
    const int32_t last = static_cast<int32_t>(thresholds->size()) - 1;
    return (*thresholds)[static_cast<size_t>(std::clamp(stage0Based, 0, last))];
}

int32_t MasterPassService::ConvertToStage(const MasterPassPayload* payload, int32_t token) {
    auto* management = MasterPassConfigManagement::Instance();
    const std::vector<int32_t>* thresholds = management ? management->Thresholds(payload) : nullptr;
    if (!thresholds) return 0;
    int32_t stage = 0;
    // The scan runs to the end and keeps the last match, so with thresholds {0, 10, 30} 29 tokens
    // give stage 1 and 30 give stage 2. Tokens below every threshold also give 0.
    for (size_t i = 0; i < thresholds->size(); ++i)
        if ((*thresholds)[i] <= token) stage = static_cast<int32_t>(i);
    return stage;
}

int32_t MasterPassService::GetEffectiveEventId(const MasterPassPayload* payload) {
    if (!payload) return -1;
    int32_t eventId = -1;
    if (ShouldResolveFromPersistedCycle(payload)) {
        // A cycle that ran out keeps the skin of the window it was joined in until it is settled,
        // whatever today's window wears.
        if (TryGetPersistedCycleEventId(payload, eventId) && eventId >= 0) return eventId;
        return payload->eventId;
    }
    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    // The window is looked up with local time, unlike the login check, which compares UTC seconds.
    if (TryGetConfiguredCycleWindow(platform::DateTime::Now(), start, end, version))
        return GetEffectiveEventId(payload, start, end);
    return payload->eventId;
}

// Gives the stage a token counts towards, where ConvertToStage gives the stage already reached.
// With {0, 10, 30}, token 10 still belongs to stage 1 and token 11 to stage 2, while
// ConvertToStage answers 1 for both. An empty table gives -1 and a single entry gives 0.
int32_t MasterPassService::ResolveTokenStage(const std::vector<int32_t>& thresholds, int32_t token) {
    const int32_t count = static_cast<int32_t>(thresholds.size());
    for (int32_t i = 1; i < count; ++i)
        if (thresholds[static_cast<size_t>(i)] >= token) return i;
    return count - 1;
}

// Walks the tokens after previousToken up to and including currentToken. With {0, 10, 30}, going
// from 8 to 12 yields {1, 9}, {1, 10}, {2, 1}, {2, 2}. An unchanged or lower count yields nothing.
std::vector<MasterPassService::FeatureStepProgress> MasterPassService::BuildTokenFeatureSteps(
    const std::vector<int32_t>* thresholds, int32_t previousToken, int32_t currentToken) {
    std::vector<FeatureStepProgress> steps;
    if (!thresholds || thresholds->size() <= 1 || previousToken >= currentToken) return steps;
    // Tokens beyond the last threshold belong to no stage, so they add no step.
    const int32_t end = std::min(currentToken, thresholds->back());
    for (int32_t t = std::max(previousToken, 0) + 1; t <= end; ++t) {
        const int32_t s = ResolveTokenStage(*thresholds, t);
        if (s <= 0) continue;
        const int32_t step = t - (*thresholds)[static_cast<size_t>(s - 1)];
        // A table whose first threshold is above zero gives no positive step for the tokens up to
        // it: with {5, 10}, token 3 would be step -2 of stage 1.
        if (step <= 0) continue;
        steps.push_back({s, step});
    }
    return steps;
}

std::vector<MasterPassService::FeatureStepProgress> MasterPassService::BuildBankFeatureSteps(
    int32_t previousBankToken, int32_t currentBankToken, int32_t tokenRequired, int32_t bankStageOffset) {
    std::vector<FeatureStepProgress> steps;
    // Refusing a tokenRequired of zero or less also protects the division and remainder below.
    if (previousBankToken >= currentBankToken || tokenRequired <= 0 || currentBankToken <= 0) return steps;
    // Here i is the number of tokens held before the one being reported. With tokenRequired 10 and
    // offset 30, going from 9 to 11 yields {31, 10} and then {32, 1}.
    for (int32_t i = std::max(previousBankToken, 0); i + 1 <= currentBankToken; ++i)
        steps.push_back({bankStageOffset + i / tokenRequired + 1, i % tokenRequired + 1});
    return steps;
}

bool MasterPassService::IsUnlockFeature() {
    const GameData* data = GameData::Instance();
    return data && data->Level() > 19;
}

bool MasterPassService::IsUnlockHint() {
    const GameData* data = GameData::Instance();
    return data && data->Level() >= 10 && data->Level() <= 19;
}

int32_t MasterPassService::CurrentStage() {
    const MasterPassPayload* payload = FindPayload();
    return payload ? ConvertToStage(payload, payload->tokens) : 0;
}

bool MasterPassService::IsMasterPassFinished() {
    const MasterPassPayload* payload = FindPayload();
    auto* management = MasterPassConfigManagement::Instance();
    if (!payload || !management) return false;
    // With the premium pass the bonus bank goes on after the last stage: finished once it is full.
    if (payload->purchasePremiumPass) {
        const int32_t maxBankCoin = management->MaxBankCoin(payload);
        // A cap of 0 must not count as a full bank, because an empty bank would then already
        // satisfy the comparison.
        return maxBankCoin > 0 && payload->BankCoin() >= maxBankCoin;
    }
    const int32_t maxStage = management->MaxStage(payload);
    // A last stage of 0 is ruled out for the same reason: ConvertToStage answers 0 at the start.
    return maxStage > 0 && ConvertToStage(payload, payload->tokens) >= maxStage;
}
