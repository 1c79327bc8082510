// The endless offer's and the winter-trinket mini-game's operations of the Christmas service.
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapService.h"

namespace {

// The session's end from the joined cycle; false (logged) when the player has not joined it, so
// that no session starts without an end (it would count as ended at once).
bool JoinedCycleEnd(const char* eventId, int64_t& endUnix) {
    UserEventCycleSnapshot snapshot;
    // endUnix is written only on success. Both session starters return null on false before they
    // build a payload, so a refused start leaves no new record and no raised counter.
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(eventId, snapshot)) {
        platform::Debug::LogError(std::string(eventId) + ": no joined cycle: no session started");
        return false;
    }
    // Converted to Unix seconds because the end is later compared with TimedOffer::NowUnix().
    endUnix = snapshot.cycleEndLocal.ToUnixTimeSeconds();
    return true;
}

// Callers must expect null: the stage getters then return null, the claim returns false, and the
// snowflake target and progress return 0.
const ChristmasIapEndlessConfig* EndlessConfig() {
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    if (!config) platform::Debug::LogError("christmas_iap: endless: no configuration");
    return config;
}

}  // namespace

// ---- endless offer ----

std::shared_ptr<ChristmasIapEndlessPayload> ChristmasIapService::FindEndlessPayload() {
    return FindIapEndlessPayload();
}

// The stage, claim and token functions below dereference this result unchecked, so they depend on
// it handing back a payload even when none was stored. Use FindEndlessPayload where a mere look
// must not create a record.
std::shared_ptr<ChristmasIapEndlessPayload> ChristmasIapService::GetChristmasIapEndlessPayload() {
    platform::Debug::Log("christmas_iap: endless: get payload data");
    return EventService::GetPayload<ChristmasIapEndlessPayload>(EventIds::ChristmasIapEndless);
}

std::shared_ptr<ChristmasIapEndlessPayload> ChristmasIapService::InitIapEndlessPayload() {
    platform::Debug::Log("christmas_iap: endless: init payload data");
    int64_t end = 0;
    if (!JoinedCycleEnd(EventIds::ChristmasIapEndless, end)) return nullptr;
    // Built from scratch without looking at a stored record, so stage and token start at the
    // type's defaults rather than carrying over from an earlier session.
    auto payload = std::make_shared<ChristmasIapEndlessPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    payload->endEventUnixTime = end;
    SaveIapEndlessPayload(payload);
    IncrementEndlessCount();
    return payload;
}

const ChristmasIapEndlessStage* ChristmasIapService::GetCurrentIapEndlessStage(int32_t offset) {
    const ChristmasIapEndlessConfig* config = EndlessConfig();
    if (!config) return nullptr;
    // Added in 64 bits so that a large offset cannot overflow before the range check. Positions
    // count from 0: with three stages, currentStage 2 and offset 0 give the last entry, while
    // offset 1 gives 3 and is refused.
    const int64_t position = static_cast<int64_t>(GetChristmasIapEndlessPayload()->currentStage) + offset;
    if (position < 0 || position >= config->GetMaxStage()) {
        platform::Debug::LogError(platform::Format("christmas_iap: endless: no stage at {0}", position));
        return nullptr;
    }
    // Points into the configuration's own list, so the caller must not delete it or keep it beyond
    // the configuration's life.
    return &config->stages[static_cast<size_t>(position)];
}

bool ChristmasIapService::ClaimEndlessPresentsStage() {
    const auto payload = GetChristmasIapEndlessPayload();
    const ChristmasIapEndlessConfig* config = EndlessConfig();
    // currentStage is the index of the next stage to claim, not of the last one claimed. At 2, the
    // claim pays stages[2], moves currentStage to 3 and tracks "christmas_iap_endless_presents_3",
    // so the tracked number counts from 1.
    const int32_t claimed = payload->currentStage;
    // A claim past the ladder's end has no stage to pay: refused, nothing counted.
    if (!config || claimed < 0 || claimed >= config->GetMaxStage()) {
        platform::Debug::LogError(platform::Format("christmas_iap: endless: no stage {0} to claim", claimed));
        return false;
    }
    // Kept from before the bonus because the snowflake check takes both totals: a token of 5 and a
    // bonus of 3 hand it 5 and 8. Reading it after the addition would make the two equal.
    const int32_t previous = payload->token;
    payload->currentStage = claimed + 1;
    RuzIRE::AddTrackingEventFirebase(platform::Format("christmas_iap_endless_presents_{0}", payload->currentStage));
    payload->token += config->stages[static_cast<size_t>(claimed)].tokenBonus;
    config->CheckClaimSnowflakesBonusReward(previous, payload->token);
    // One save covers both the new stage and the new token, after the snowflake check has run on
    // the new total. The refusals above return before either is changed.
    SaveIapEndlessPayload(payload);
    return true;
}

const ChristmasIapEndlessSnowflakeStage* ChristmasIapService::GetCurrentSnowflakeStage(int32_t) {
    const ChristmasIapEndlessConfig* config = EndlessConfig();
    // The snowflake stage follows from the token total, not from currentStage, so it moves only as
    // claims add tokens.
    return config ? config->GetSnowflakeStage(GetChristmasIapEndlessPayload()->token) : nullptr;
}

int32_t ChristmasIapService::GetChristmasIapEndlessSnowflakesTarget() {
    const ChristmasIapEndlessConfig* config = EndlessConfig();
    // The whole token total goes in and the configuration works out the current stage's share. A
    // result of 0 can mean no configuration, so a caller dividing progress by this target must
    // check it first.
    return config ? config->GetSnowflakeCurrentStageTarget(GetChristmasIapEndlessPayload()->token) : 0;
}

int32_t ChristmasIapService::GetChristmasIapEndlessSnowflakesProgress() {
    const ChristmasIapEndlessConfig* config = EndlessConfig();
    return config ? config->GetSnowflakeCurrentStageProgress(GetChristmasIapEndlessPayload()->token) : 0;
}

// ---- mini-game ----

WinterTrinketsPayload* ChristmasIapService::FindMinigamePayload() {
    // The shared pointer is dropped here and the raw one owns nothing: it stays valid only while
    // the event storage holds this same payload. Look it up again rather than keep it.
    return EventService::FindPayload<WinterTrinketsPayload>(EventIds::ChristmasMinigame).get();
}

void ChristmasIapService::SavePayload(const std::shared_ptr<WinterTrinketsPayload>& payload) {
    if (!payload) {
        platform::Debug::LogError("christmas_minigame: no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::ChristmasMinigame, payload);
}

std::shared_ptr<WinterTrinketsPayload> ChristmasIapService::InitMinigamePayload() {
    platform::Debug::Log("christmas_minigame init payload data");
    int64_t end = 0;
    if (!JoinedCycleEnd(EventIds::ChristmasMinigame, end)) return nullptr;
    auto payload = std::make_shared<WinterTrinketsPayload>();
    payload->finishSession = false;
    payload->isNewFirstStage = true;
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    payload->endEventUnixTime = end;
    SavePayload(payload);
    // From a count of 0 this gives 1, so IsFirstTimeChristmasMinigame still holds during the first
    // session; the tutorial's raise to 2 ends it.
    DoneFristTimeChristmasMiniGame();  // the session counter; the tutorial raises it once more
    // The session is already saved and counted by now, so missing feature data only skips the open
    // index.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::christmas_winter_trinkets))
        feature->IncreaseOpenIndex();
    return payload;
}

bool ChristmasIapService::CanShowChristmasMinigame() {
    const WinterTrinketsPayload* payload = FindMinigamePayload();
    // The clock is not consulted: a session past its end time still passes until it is marked
    // ended or finished. CheckEndStageMiniGame and the home icon look at the time themselves.
    return payload && payload->startedSession && !payload->endedSession && IsMinigameSwitchOn() &&
           !payload->finishSession;
}

bool ChristmasIapService::CheckEndStageMiniGame() {
    WinterTrinketsPayload* payload = FindMinigamePayload();
    if (!payload) return false;
    // False here means there is no running mini-game to end, not that time is left.
    if (payload->endedSession || !payload->startedSession || !payload->startedMinigame || !CanShowChristmasMinigame())
        return false;
    // Raised in memory only: the home screen's end check is the one that saves it.
    const int64_t now = TimedOffer::NowUnix();
    // The login only moves forward, and before EndSessionByTime is asked, which is handed no time
    // of its own. With 1000 stored and a clock set back to 900, it stays 1000.
    if (now >= payload->lastLoginUnixTime) payload->lastLoginUnixTime = now;
    return payload->EndSessionByTime();
}

bool ChristmasIapService::IsEndStageMinigame() {
    const WinterTrinketsPayload* payload = FindMinigamePayload();
    // Judges by the login as stored, without raising it to now as CheckEndStageMiniGame does, so
    // the two can differ until that one has run.
    return payload && payload->EndSessionByTime();
}

bool ChristmasIapService::IsShowIconChristmasMinigameHome() {
    const WinterTrinketsPayload* payload = FindMinigamePayload();
    if (!payload || payload->endedSession) return false;
    // The last-chance rule starts 3 seconds before the end: with an end at 1000 it applies from
    // 997. A mini-game not yet started skips it and falls through to the finishSession test.
    if (payload->startedSession && payload->startedMinigame && CanShowChristmasMinigame() &&
        TimedOffer::NowUnix() >= payload->endEventUnixTime - 3) {
        // Time is up: the icon stays only as a last chance to spend the pickaxes left.
        const MiniGameData1* board = MiniGameData1::Instance();
        // A missing board counts as no pickaxes, so the icon is hidden.
        return board && board->Pickaxes() >= 1;
    }
    return !payload->finishSession;
}
