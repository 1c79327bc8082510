/*
 * Keeps the state of one piggy bank session: wins counted, stages claimed, purchases made and the
 * stage set chosen at the start. InitPayload creates the payload from the joined cycle, and the
 * other methods look it up afresh through EventService, change it and pass it to SavePayLoad.
 * Without a payload the setters do nothing and the queries fall back to a default. The stage list
 * comes from PiggyBankConfig, while the purchase counter lives outside the payload.
 */
#include "shop/offers/piggy_bank/PiggyBankService.h"

#include <algorithm>
#include <utility>

#include "events/EventBusMessages.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/kit/KitInt.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"

namespace {

// Built on the first call, so the counter isn't constructed during static initialisation.
// InitPayload doesn't touch it, so a new session leaves the count as it is.
KitInt& PurchaseCount() {
    static KitInt value{PiggyBankService::IapCountKey, 0};
    return value;
}

const std::vector<PiggyBankStage>* StagesInForce() {
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    return config ? &config->GetStages() : nullptr;
}

bool Claimed(const PiggyBankPayload& payload, int32_t stageId) {
    return std::find(payload.claims.begin(), payload.claims.end(), stageId) != payload.claims.end();
}

// A stage is reached when the wins equal or exceed its requirement: with 10 wins, a stage needing
// 10 counts and one needing 11 does not. With unclaimedOnly, stages already in the claims list are
// passed over. No config means nothing is reached.
bool AnyReached(const PiggyBankPayload& payload, bool unclaimedOnly) {
    const auto* stages = StagesInForce();
    if (!stages) return false;
    return std::any_of(stages->begin(), stages->end(), [&](const PiggyBankStage& stage) {
        return payload.levelWinCount >= stage.requiredLevelWin && !(unclaimedOnly && Claimed(payload, stage.stage));
    });
}

std::string SmallestDateText() { return platform::DateTime::MinValue().ToString("o"); }

}  // namespace

// ---------------------------------------------------------------- session

int32_t PiggyBankService::SegmentPackIdFor(UserSegmentTier tier, float averageCoinSpend) {
    // Each tier group accepts one spend band, and -1 means that no set fits. Tier D with 999 gets
    // set 0, but with 1000 gets -1. Tier B gets set 1 from 500 to 3000, both ends included. Tier S
    // needs more than 3000 for set 2, so exactly 3000 gives -1.
    switch (tier) {
        case UserSegmentTier::F:
        case UserSegmentTier::D:
            return averageCoinSpend < 1000.f ? 0 : -1;
        case UserSegmentTier::C:
        case UserSegmentTier::B:
        case UserSegmentTier::A:
            return averageCoinSpend >= 500.f && averageCoinSpend <= 3000.f ? 1 : -1;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return averageCoinSpend > 3000.f ? 2 : -1;
    }
    // Reached only by a tier value outside the listed enumerators.
    return -1;
}

void PiggyBankService::InitPayload() {
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::PiggyBank, snapshot)) {
        // A session without its cycle end would count as ended at once; keep none instead.
        platform::Debug::LogError(std::string(LogTag) + "no joined cycle: no session started");
        return;
    }
    const bool segmentOption = PiggyBankConfig::GetPiggyBankOption() == 1;
    // Stays -1 when the segment option is off. When it is on but there is no game data, spend
    // counts as 0, so tiers F and D get set 0 and the others keep -1.
    int32_t segment = -1;
    if (segmentOption) {
        const GameData* data = GameData::Instance();
        const float spend = data ? data->GetAverageCoinSpendInLastDays(14) : 0.f;
        segment = SegmentPackIdFor(UserSegmentUtils::GetUserSegmentTier(), spend);
    }
    auto payload = std::make_shared<PiggyBankPayload>();
    // The smallest date stands for "never shown", the same value GetLastShowPopupDate returns when
    // there is no payload.
    payload->lastShowPopupDate = SmallestDateText();
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    // The end is fixed here for the whole session. EndSesion compares against this stored value,
    // whereas IsInLastChanceWindow asks for the current snapshot.
    payload->endEventUnixTime = snapshot.cycleEndLocal.ToUnixTimeSeconds();
    // Tier and spend are evaluated once, so later changes to either don't switch the stage set in
    // the middle of a session.
    payload->currentSegmentPackId = segment;
    payload->isUsingSegmentOption = segmentOption;
    platform::Debug::Log(std::string(LogTag) + "session started, stage set " + std::to_string(segment));
    SavePayLoad(std::move(payload));
}

std::shared_ptr<PiggyBankPayload> PiggyBankService::FindPayload() {
    return EventService::FindPayload<PiggyBankPayload>(EventIds::PiggyBank);
}

void PiggyBankService::SavePayLoad(std::shared_ptr<PiggyBankPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[PiggyBankService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::PiggyBank, std::move(payload));
}

// ---------------------------------------------------------------- wins and claims

void PiggyBankService::IncrementLevelWinCount(int32_t amount) {
    const auto payload = FindPayload();
    if (!payload) return;
    payload->levelWinCount += amount;
    SavePayLoad(payload);
}

void PiggyBankService::ClaimStage(int32_t stageId) {
    const auto payload = FindPayload();
    if (!payload) return;
    // Claiming the same stage twice leaves a single entry and skips the save.
    if (!Claimed(*payload, stageId)) {
        payload->claims.push_back(stageId);
        SavePayLoad(payload);
    }
    // Must follow the save, because IsClaimAllStage looks the payload up again. It also runs for a
    // repeated claim, so the event goes out again if the bank is already complete.
    if (IsClaimAllStage()) platform::Bus::Send(CycleWindowUpdatedEvent{EventIds::PiggyBank});
}

bool PiggyBankService::IsStageClaimed(int32_t stageId) {
    const auto payload = FindPayload();
    return payload && Claimed(*payload, stageId);
}

bool PiggyBankService::IsClaimAllStage() {
    const auto payload = FindPayload();
    // Claims alone don't complete the bank; this session must also have a purchase.
    if (!payload || payload->iAPBoughtCount < 1) return false;
    const auto* stages = StagesInForce();
    if (!stages) return false;
    // An empty stage list counts as fully claimed, since all_of is true for an empty range.
    return std::all_of(stages->begin(), stages->end(),
                       [&](const PiggyBankStage& stage) { return Claimed(*payload, stage.stage); });
}

bool PiggyBankService::IsNotice() {
    const auto payload = FindPayload();
    // After a purchase only stages still to be claimed matter, so the notice goes away once each
    // reached stage is claimed.
    return payload && payload->iAPBoughtCount >= 1 && AnyReached(*payload, true);
}

bool PiggyBankService::HasUnpurchasedProgress() {
    const auto payload = FindPayload();
    return payload && payload->iAPBoughtCount < 1 && AnyReached(*payload, false);
}

// ---------------------------------------------------------------- the cycle's end

bool PiggyBankService::EndSesion() {
    const auto payload = FindPayload();
    if (!payload) return true;
    // The session counts as ended three seconds early: with an end at 1000, this is true from 997
    // on. A missing payload also reads as ended.
    return TimedOffer::NowUnix() >= payload->endEventUnixTime - 3;
}

bool PiggyBankService::IsInLastChanceWindow() {
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::PiggyBank, snapshot) || !snapshot.isFinishedByTime)
        return false;
    EventCycleManager* manager = EventCycleManager::Instance();
    platform::DateTime upcoming;
    // The window lasts from the timed finish until the next cycle starts. With no known next start
    // there is nothing to close it, so it stays open.
    if (!manager || !manager->TryGetUpcomingCycleStart(EventIds::PiggyBank, upcoming)) return true;
    return HomeLiveOps::Current().NowForEvent(EventIds::PiggyBank) < upcoming;
}

bool PiggyBankService::CanPurchaseInLastChanceWindow() {
    const auto payload = FindPayload();
    return payload && payload->iAPBoughtCount < 1 && IsInLastChanceWindow();
}

// ---------------------------------------------------------------- purchases and segments

void PiggyBankService::PiggyBankPurchased() { PurchaseCount().Set(PurchaseCount().Get() + 1); }

// Looks at the counter across sessions, unlike iAPBoughtCount, which starts anew with each
// payload.
bool PiggyBankService::IsPiggyBankPurchased() { return PurchaseCount().Get() > 0; }

bool PiggyBankService::IsUsingSegmentOption() {
    const auto payload = FindPayload();
    // A running session keeps the option it started with, even if the config changes; the config
    // decides only while there is no session.
    return payload ? payload->isUsingSegmentOption : PiggyBankConfig::GetPiggyBankOption() == 1;
}

int32_t PiggyBankService::GetCurrentSegmentPackId() {
    const auto payload = FindPayload();
    return payload && payload->isUsingSegmentOption ? payload->currentSegmentPackId : -1;
}

// ---------------------------------------------------------------- popup marks

platform::DateTime PiggyBankService::GetLastShowPopupDate() {
    const auto payload = FindPayload();
    if (!payload) return platform::DateTime::MinValue();
    // An empty mark is replaced and saved here, so this getter can write to the payload.
    if (payload->lastShowPopupDate.empty()) {
        payload->lastShowPopupDate = SmallestDateText();
        SavePayLoad(payload);
    }
    platform::DateTime date;
    if (!platform::DateTime::TryParseRoundTrip(payload->lastShowPopupDate, date)) {
        // A damaged mark only makes the popup due again; the session itself stays.
        platform::Debug::LogError(std::string(LogTag) + "unreadable last show date \"" + payload->lastShowPopupDate +
                                  "\": read as never shown");
        return platform::DateTime::MinValue();
    }
    return date;
}

void PiggyBankService::SetLastShowDate(platform::DateTime date) {
    const auto payload = FindPayload();
    if (!payload) return;
    // Uses the same round-trip "o" format that GetLastShowPopupDate parses; another format could
    // make the mark unreadable there.
    payload->lastShowPopupDate = date.ToString("o");
    SavePayLoad(payload);
}

void PiggyBankService::UpdateNumberOfFinisedStagesShowLastTime() {
    const auto payload = FindPayload();
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    if (!payload || !config) return;
    // Stores the finished-stage count as of this call, so a later showing can tell which stages
    // were finished since.
    payload->numberOfFinisedStagesShowLastTime = config->GetNumberOfFinishStage();
    SavePayLoad(payload);
}
