/*
 * Puts the piggy bank on the home screen by registering one entry whose handlers build the button,
 * join the event, start the session and refresh the button. Process starts a session when the
 * week, the chain offer, the cycle window and, under option 1, the player's spend allow it.
 * CheckShowButtonPiggyBank then reads the resulting payload to show or hide the button and its
 * dot. Apart from PayloadAbsentOrEnded, the handlers reach the bank's service through
 * PiggyBankHomeOps::Current(), so a replaced seam changes what they see.
 */
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"

#include <map>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/time/WeekParityUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/chain_offer/ChainOfferHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/frames/FrameManager.h"

void PiggyBankHomeOps::PiggyBankInitPayload() {
    PiggyBankService::InitPayload();
}
int32_t PiggyBankHomeOps::PiggyBankGetOption() {
    return PiggyBankConfig::GetPiggyBankOption();
}
bool PiggyBankHomeOps::PiggyBankHasPayload() {
    return PiggyBankService::FindPayload() != nullptr;
}
bool PiggyBankHomeOps::PiggyBankIsClaimAllStage() {
    return PiggyBankService::IsClaimAllStage();
}
bool PiggyBankHomeOps::PiggyBankIsNotice() {
    return PiggyBankService::IsNotice();
}
bool PiggyBankHomeOps::PiggyBankEndSesion() {
    return PiggyBankService::EndSesion();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

using Ops = PiggyBankHomeOps;

constexpr const char* EntryId = "piggy_bank";
// In the left column after the chain offer's button, before the starter pack's; joined after the
// Christmas events; its session starts after the Christmas events' (16), before the super
// out-of-coin offers'; its button refreshes after Black Friday's, before the Dazzling Drop's.
constexpr int32_t BuildOrder = 6;
constexpr int32_t JoinOrder = 1200;
constexpr int32_t ProcessOrder = 1600;
constexpr int32_t RefreshOrder = 1900;
// Gates the button only; Join passes its own literal 25, so a new level has to be set in both
// places.
constexpr int32_t PiggyBankLevel = 25;
// Has to match the parent and name BuildButton gives the button, since the refresh finds the
// object by this path.
constexpr const char* ButtonPath = "LeftButtons/BtnPiggyBank";
constexpr const char* NoticeIcon = "PiggyBankNotiIcon";

// Without game data the level counts as 1, which is below PiggyBankLevel and keeps the button
// hidden.
int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

void OnClickPiggyBank() {
    // Set before the push, so the placement is already in force when the popup reports its pack
    // show.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>("PiggyBankPopup");
}

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", "BtnPiggyBank", "Piggy");
    build.dot(*button, ButtonPath, NoticeIcon);
    button->onClick.AddListener([] { OnClickPiggyBank(); });
}

void Join(HomeFrame& frame) {
    if (HomeLiveOps::Current().IsPiggyBankEnabled()) frame.EnsureJoinEvent(EventIds::PiggyBank, 25);
}

// The tier and spend bands of piggy bank option 1 (average daily coin spend over 14 days).
bool PiggyBankSpendMatchesTier(UserSegmentTier tier, float averageSpend) {
    // The bands overlap from 500 to just under 1000: a spend of 700 matches F and D as well as C,
    // B and A. Both 500 and 3000 belong to the middle band, so S and SS need more than 3000. A
    // tier with no case here never matches.
    switch (tier) {
        case UserSegmentTier::F:
        case UserSegmentTier::D:
            return averageSpend < 1000.f;
        case UserSegmentTier::C:
        case UserSegmentTier::B:
        case UserSegmentTier::A:
            return averageSpend >= 500.f && averageSpend <= 3000.f;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return averageSpend > 3000.f;
    }
    return false;
}

// Parity is counted from the configured base date, which is taken as an odd week; 0 means even.
bool IsEvenWeek(platform::DateTime date) {
    return WeekParityUtils::GetWeekParity(date, Configs::BASE_WEEK_ODD_DATE(), /*isBaseEven=*/false) == 0;
}

// The local now (the bank's own clock) lies in the window, both ends included.
bool IsInWindow(const UserEventCycleSnapshot& snapshot) {
    const platform::DateTime now = HomeLiveOps::Current().NowForEvent(EventIds::PiggyBank);
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}

// 16. Piggy bank: even UTC weeks only (sharing the weeks with no chain offer), a cycle that
// started in an even week, and under option 1 the player's tier must match their spend. The
// initialiser runs inside the cycle processing, through the seam in force then.
void Process(HomeFrame&) {
    HomeLiveOps& home = HomeLiveOps::Current();
    // The last test keeps a running session from being initialised again on a later home entry;
    // only an absent or ended payload goes on.
    if (!home.IsPiggyBankEnabled() || !IsEvenWeek(platform::DateTime::UtcNow()) ||
        ChainOfferHomeOps::Current().ChainOfferCheckChainRunningNoRule() ||
        !home.IsPayloadAbsentOrEnded(EventIds::PiggyBank))
        return;
    UserEventCycleSnapshot snapshot;
    if (!home.GetSnapshot(EventIds::PiggyBank, snapshot)) return;
    bool eligible = true;
    if (Ops::Current().PiggyBankGetOption() == 1) {
        const GameData* data = GameData::Instance();
        // Missing game data counts as a spend of 0, which only tiers F and D accept.
        const float spend = data ? data->GetAverageCoinSpendInLastDays(14) : 0.f;
        eligible = PiggyBankSpendMatchesTier(UserSegmentUtils::GetUserSegmentTier(), spend);
    }
    // Today's week was tested above; the cycle's start is tested as well, so a cycle that began in
    // an odd week and runs on into an even one does not open the bank.
    if (eligible && IsEvenWeek(snapshot.cycleStartLocal) && IsInWindow(snapshot)) {
        platform::Debug::Log("piggy_bank: call init_session");
        home.ProcessCycleOnHomeEnter(
            EventIds::PiggyBank, [] { Ops::Current().PiggyBankInitPayload(); }, false);
    }
}

// The null test comes first, so EndSesion is asked only when a payload exists.
bool PayloadAbsentOrEnded() {
    return !PiggyBankService::FindPayload() || PiggyBankService::EndSesion();
}

}  // namespace

void CheckShowButtonPiggyBank(HomeFrame& frame) {
    platform::GameObject* button = heldObjects.In(frame, ButtonPath, {ButtonPath});
    if (!button) return;
    HomeLiveOps& home = HomeLiveOps::Current();
    Ops& ops = Ops::Current();
    UserEventCycleSnapshot snapshot;
    // The order matters at the end: the snapshot is filled by TryGetJoinedSnapshot, so its fields
    // may be read only after that call has succeeded. A cycle that has not started yet keeps the
    // button hidden even with a payload present.
    const bool show = home.IsPiggyBankEnabled() && PlayerLevel() >= PiggyBankLevel &&
                      !ChainOfferHomeOps::Current().ChainOfferCheckChainRunningNoRule() &&
                      ops.PiggyBankHasPayload() && !ops.PiggyBankIsClaimAllStage() &&
                      !ops.PiggyBankEndSesion() && home.TryGetJoinedSnapshot("piggy_bank", snapshot) &&
                      !snapshot.isFinishedByTime &&
                      snapshot.cycleStartLocal <= home.NowForEvent("piggy_bank");
    button->SetActive(show);
    // Tied to the button's own state, so news alone never lights the dot of a hidden button.
    if (platform::GameObject* dot = heldObjects.In(frame, NoticeIcon, {ButtonPath, NoticeIcon}))
        dot->SetActive(show && ops.PiggyBankIsNotice());
}

// The order is needed: processing works on joined events and may create the payload, and the
// button's check reads that payload last.
void ProcessEventPiggyBank(HomeFrame& frame) {
    frame.EnsureJoinAllEvent();
    frame.ProcessEventsOnHomeEnter();
    CheckShowButtonPiggyBank(frame);
}

void RegisterPiggyBankHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowButtonPiggyBank, "CheckShowButtonPiggyBank"};
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnChangePiggyBank, &CheckShowButtonPiggyBank);
    // Leaving home runs the same check as a refresh, so the button has one rule for its
    // visibility.
    entry.leaveHome = &CheckShowButtonPiggyBank;
    entry.sessionEventId = EventIds::PiggyBank;
    entry.payloadAbsentOrEnded = &PayloadAbsentOrEnded;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterPiggyBankHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
