// The home entry's live-ops event work: joining, processing each event's cycle for this entry,
// opening the sessions of offers whose window has begun, closing ended offer sessions, and the
// event decisions that are not buttons (the token collection's end and boundary popups, the
// card-album claims outside the flow).
//
// Every service is reached through HomeLiveOps, so the order in which the entry talks to them can
// be checked against a recording fake; the player record and the run state are read directly.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/TimerEvent.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/MasterPassPayload.h"
#include "framework/events/GameConst.h"
#include "framework/time/WeekParityUtils.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/LogUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeClaimChain.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeTokenCollection.h"
#include "home/screen/TokenCollectionHomeEndPopupBranch.h"
#include "home/widgets/MenuBarManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "platform/ui/Selectable.h"

namespace {

HomeLiveOps& Ops() {
    return HomeLiveOps::Current();
}

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

constexpr int32_t kTokenCollectionUnlockLevel = 15;

// Every initialiser below runs inside ProcessCycleOnHomeEnter, through the seam in force then.
void Process(const std::string& eventId, void (HomeLiveOps::*init)()) {
    Ops().ProcessCycleOnHomeEnter(eventId, [init] { (HomeLiveOps::Current().*init)(); }, false);
}

}  // namespace

// ---------------------------------------------------------------- joining

void HomeFrame::EnsureJoinEvent(const std::string& eventId, int32_t unlockLevel) {
    if (PlayerLevel() < unlockLevel) return;
    HomeLiveOps& ops = Ops();
    if (ops.HasJoined(eventId)) return;
    ops.EnsureJoined(eventId);
}

// The joins in their order; the features' entries take their places by their join orders, one
// hundred apart: token collection 100, Halloween 200, its offer 300, season pass 400, chain offer
// 500, Black Friday 600, Thanksgiving 700, Umbrella 800, anniversary 900, Dazzling Drop 1000,
// Christmas 1100, piggy bank 1200, super out of coins 1300, Valentine 1400, rotating packs 1500,
// women's day 1600, starter pack 1700, win streak 1800, purchase bonus 1900, one-plus-two deal
// 2000, card treasures 2100, spring day 2200, one-plus-one 2300, one-or-all 2400, summer offers
// 2500 and 2600, labour day 2700.
void HomeFrame::EnsureJoinAllEvent() {
    HomeLiveOps& ops = Ops();
    // The switched-off events keep their places in this order; their switches skip them.
    if (ops.IsTokenCollectionEnabled()) EnsureJoinEvent(EventIds::TokenCollection, 15);
    if (ops.IsHalloWeenEnabled()) EnsureJoinEvent(EventIds::Halloween, 13);
    if (ops.IsHalloweenIAPEnabled()) EnsureJoinEvent(EventIds::HalloweenIap, 13);
    if (ops.IsMasterPassEnabled()) EnsureJoinEvent(EventIds::MasterPass, 10);
    HomeEntries::Run(*this, &HomeEntry::join, 500, 600);
    if (ops.IsBlackFridayStreakDealEnabled() || ops.IsBlackFridayMassiveDealEnabled())
        EnsureJoinEvent(EventIds::BlackFriday, 20);
    // Christmas 1100 among the features' entries; five events join through their own services
    // (the starter pack 1700 and the win streak 1800 among them); the last four check their own
    // switches.
    HomeEntries::Run(*this, &HomeEntry::join, 700, std::numeric_limits<int32_t>::max());
}

// ---------------------------------------------------------------- processing on entry

void HomeFrame::ProcessEventsOnHomeEnter() {
    HomeLiveOps& ops = Ops();

    // 1. Token collection, above level 14.
    if (PlayerLevel() > 14 && ops.IsTokenCollectionEnabled())
        Process(EventIds::TokenCollection, &HomeLiveOps::TokenCollectionInitPayload);

    // 2. Chain offer (200): the feature's entry.
    HomeEntries::Run(*this, &HomeEntry::process, 200, 300);

    // 3. Season pass: a new payload starts with an empty fill and the card-season mark.
    std::vector<std::string> passKeys;
    if (ops.IsMasterPassEnabled(passKeys) && !ops.MasterPassIsPendingEndSessionSettlement(ops.MasterPassFindPayload()) &&
        ops.IsPayloadAbsentOrEnded(EventIds::MasterPass)) {
        platform::Ref<HomeFrame> self(this);
        ops.ProcessCycleOnHomeEnter(
            EventIds::MasterPass,
            [self, passKeys] {
                HomeLiveOps& current = HomeLiveOps::Current();
                current.MasterPassInitPayload(passKeys);
                if (HomeFrame* frame = self.Get()) frame->ResetMasterPassButtonProgress();
                MasterPassPayload* payload = current.MasterPassFindPayload();
                const GameData* record = GameData::Instance();
                if (payload && record) {
                    payload->isChangeByCardSeason = record->IsClaimFreeStartSeason();
                    current.MasterPassSavePayload(payload);
                }
            },
            false);
    }

    // 4. Win streak (400); 5. purchase bonus (500), then the one-plus-two deal (550); 6. birthday
    // card-treasure offer (600); 7. Thanksgiving, its own cycle (700); 8. Umbrella (800); 9. the
    // anniversary (900): the features' entries.
    HomeEntries::Run(*this, &HomeEntry::process, 400, 1000);

    // 10. Halloween and its offer.
    ops.HalloweenTryInitCycleOnHomeEnter();
    ops.HalloweenIapTryInitCycleOnHomeEnter();

    // The Dazzling Drop's own start (1050); 11. one-plus-one, or the labour-day variant, which
    // shares its payload initialiser (1100); 12. one-or-all (1200); 13. the rotating boost packs,
    // always on: the high-value handler (1300), then the low-value one (1310); 14. guaranteed card
    // packs (1400); 15. the seasonal offers: Valentine (1500), women's day (1510), spring day
    // (1520), then the summer offers (1530, 1540); the Christmas events (1590), before the piggy
    // bank: the features' entries.
    HomeEntries::Run(*this, &HomeEntry::process, 1000, 1600);

    // 16. Piggy bank (1600); 17. super out-of-coin offers (1700): the features' entries.
    HomeEntries::Run(*this, &HomeEntry::process, 1600, 1800);
}

// ---------------------------------------------------------------- end of sessions

void HomeFrame::CheckEventEndSession() {
    HomeLiveOps& ops = Ops();
    // The features' entries take their places by their end-of-session orders, one hundred apart:
    // Valentine 100, women's day 200, spring day 300, the rotating packs 400 and 500, the
    // guaranteed card packs 600, the starter pack 700, one-plus-one 800, one-or-all 900, the summer
    // offers 1000 and 1100, Umbrella 1200, anniversary 1300, Halloween 1400, its offer 1500, the
    // secret deal 1600. The ranges cover every order, so no entry's end is left out.
    HomeEntries::Run(*this, &HomeEntry::endSession, 0, 1400);
    ops.HalloweenCheckEndSession();
    ops.HalloweenIapCheckEndSession();
    HomeEntries::Run(*this, &HomeEntry::endSession, 1400, std::numeric_limits<int32_t>::max());
}

void HomeFrame::CheckShowPopupFromGameToHome() {
    if (!TempData::IsStartGame) return;
    HomeLiveOps& ops = Ops();
    if (HomeEntries::ShowHomePopup(*this)) return;
    if (!ops.IsTokenCollectionEnabled() || !ops.ConsumeJustStartedFlag(EventIds::TokenCollection)) return;
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->pushStartPopup)
        parts->pushStartPopup();
}

void HomeFrame::CheckShowPopupFromEntryToHome() {
    if (TempData::IsStartGame) return;
    // A feature's popup in the way (the Halloween break reward).
    if (HomeEntries::AnyHoldsEntryPopup()) return;
    HomeEntries::ShowHomePopup(*this);
}

// ---------------------------------------------------------------- token collection end

namespace {

// An open start/end popup, or one the frame manager can make: the marks saved before showing are
// only set when something will show.
bool CanPresentTokenCollectionUnlockPopup() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->canPresentStartOrEndPopup && parts->canPresentStartOrEndPopup();
}

}  // namespace

bool HomeFrame::TryGetTokenCollectionEndPopupState(platform::DateTime& cycleEndLocal, bool& alreadyExpired) {
    cycleEndLocal = platform::DateTime::MinValue();
    alreadyExpired = false;
    HomeLiveOps& ops = Ops();
    UserEventCycleSnapshot snapshot;
    bool found = false;
    if (ops.IsEventFrameworkPresent()) {
        found = ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot);
        if (found) cycleEndLocal = snapshot.cycleEndLocal;
    }
    // Without a payload the popup counts as shown: there is nothing to end.
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    const bool endPopupShown = !payload || payload->endPopupShown;
    return TokenCollectionHomeEndPopupBranch::CanWatchEndPopup(
        ops.IsTokenCollectionEnabled(), PlayerLevel(), kTokenCollectionUnlockLevel, found, found && snapshot.joined,
        endPopupShown, snapshot.isActiveNow, snapshot.isFinishedByTime, cycleEndLocal,
        ops.NowForEvent(EventIds::TokenCollection), alreadyExpired);
}

void HomeFrame::HandleTokenCollectionExpired() {
    platform::DateTime cycleEndLocal;
    bool alreadyExpired = false;
    if (TryGetTokenCollectionEndPopupState(cycleEndLocal, alreadyExpired) && alreadyExpired)
        NotifyTokenCollectionEndTimeReached(cycleEndLocal);
}

void HomeFrame::NotifyTokenCollectionEndTimeReached(platform::DateTime cycleEndLocal) {
    // One announcement per cycle end: the bar and the popup are handled once.
    if (cycleEndLocal == _tokenCollectionEndTimeNotifiedEndLocal) return;
    _tokenCollectionEndTimeNotifiedEndLocal = cycleEndLocal;
    HandleShowTokenBar();
    RedrawTokenBar();
    QueueTokenCollectionEndPopup();
}

void HomeFrame::RedrawTokenBar() {
    if (HomeTokenStageBar* bar = tokenStageProgressBar.Get()) bar->Refresh();
}

void HomeFrame::QueueTokenCollectionEndPopup() {
    if (_tokenCollectionEndPopupFlowRunning) return;
    // Routines run only on an active screen; a hidden one shows the popup on a later entry.
    if (!isActiveAndEnabled()) return;
    StartCoroutine(CoShowTokenCollectionEndPopupWhenHomeReady());
}

bool HomeFrame::IsTokenCollectionEndPopupHomeReady() {
    const ::MenuBarManager* bar = menuBarManager.Get();
    const bool onHomePage = !bar || bar->OptionMenu() == MenuBarOption::Home;
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    const bool popupActive = parts && parts->isCollectionPopupActive && parts->isCollectionPopupActive();
    const HomeFlowManager* flow = HomeFlowManager::Instance();
    const bool flowRunning = flow && flow->IsRunningFlow();
    return TokenCollectionHomeEndPopupBranch::IsMainHomeReady(gameObject().activeInHierarchy() && enabled(),
                                                              onHomePage, ::MenuBarManager::IsContentMoving(),
                                                              popupActive, flowRunning);
}

bool HomeFrame::CanStillShowTokenCollectionEndPopup() {
    HomeLiveOps& ops = Ops();
    if (!ops.IsTokenCollectionEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot) || !snapshot.isFinishedByTime) return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    return payload && !payload->endPopupShown;
}

bool HomeFrame::TryCloseActiveTokenCollectionPopupForEndFlow() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->closeCollectionPopup && parts->closeCollectionPopup();
}

bool HomeFrame::TryPrepareTokenCollectionEndPopup(bool& completed) {
    completed = false;
    if (!CanStillShowTokenCollectionEndPopup()) return false;
    HomeLiveOps& ops = Ops();
    TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
    if (!ops.TokenCollectionTryGetCyclePresentationState(state)) return false;
    if (state != TokenCollectionCycleState::EndedIncomplete && state != TokenCollectionCycleState::EndedComplete)
        return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    if (!payload) return false;
    completed = state == TokenCollectionCycleState::EndedComplete;
    // Saved before the popup shows: an interrupted showing never repeats.
    payload->endPopupShown = true;
    ops.TokenCollectionSavePayload(payload);
    return true;
}

platform::Routine HomeFrame::CoShowTokenCollectionEndPopupWhenHomeReady() {
    _tokenCollectionEndPopupFlowRunning = true;
    bool triedClose = false;
    for (;;) {
        if (!IsTokenCollectionEndPopupHomeReady()) {
            if (!triedClose) {
                // An open token-collection popup is closed once to make room.
                triedClose = true;
                TryCloseActiveTokenCollectionPopupForEndFlow();
                co_await platform::WaitForNextFrame{};
                continue;
            }
            if (!CanStillShowTokenCollectionEndPopup()) break;
            co_await platform::WaitForNextFrame{};
            continue;
        }
        // The popup is marked shown only when there is one to show.
        if (!CanPresentTokenCollectionUnlockPopup()) break;
        bool completed = false;
        if (TryPrepareTokenCollectionEndPopup(completed)) {
            // Registered: CanPresentTokenCollectionUnlockPopup answered yes.
            const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
            if (parts && parts->showEndPopup) co_await parts->showEndPopup(completed);
        }
        break;
    }
    _tokenCollectionEndPopupFlowRunning = false;
}

// ---------------------------------------------------------------- token collection boundary

void HomeFrame::ProcessTokenCollectionBoundaryOnHome() {
    HomeLiveOps& ops = Ops();
    if (_tokenCollectionBoundaryFlowRunning || !gameObject().activeInHierarchy() || !enabled() ||
        !ops.IsTokenCollectionEnabled() || PlayerLevel() <= 14 || !ops.IsEventFrameworkPresent())
        return;
    platform::DateTime start = platform::DateTime::MinValue();
    UserEventCycleSnapshot snapshot;
    if (ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot)) start = snapshot.cycleStartLocal;
    if (start != platform::DateTime::MinValue() && start == _tokenCollectionLastBoundaryStartLocal) {
        RedrawTokenBar();
        return;
    }
    _tokenCollectionLastBoundaryStartLocal = start;
    Process(EventIds::TokenCollection, &HomeLiveOps::TokenCollectionInitPayload);
    HandleShowTokenBar();
    RedrawTokenBar();
    StartCoroutine(CoStartTokenCollectionBoundaryFlow());
}

bool HomeFrame::CanShowTokenCollectionBoundaryPopup() {
    HomeLiveOps& ops = Ops();
    if (!ops.IsTokenCollectionEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot) || !snapshot.isActiveNow) return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    return payload && !payload->firstOpenPopup;
}

platform::Routine HomeFrame::CoStartTokenCollectionBoundaryFlow() {
    _tokenCollectionBoundaryFlowRunning = true;
    co_await platform::WaitForNextFrame{};
    if (CanShowTokenCollectionBoundaryPopup() && CanPresentTokenCollectionUnlockPopup()) {
        HomeLiveOps& ops = Ops();
        ops.ConsumeJustStartedFlag(EventIds::TokenCollection);
        if (GameData* data = GameData::Instance(); data && data->HasForced(Feature::KeyCollection))
            data->ClearForced(Feature::KeyCollection);
        // The first-open mark is saved before the popup shows, so the start popup shows once.
        if (const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload()) {
            payload->firstOpenPopup = true;
            ops.TokenCollectionSavePayload(payload);
        }
        if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
            parts && parts->showBoundaryPopup) {
            // Named before the wait: a temporary with a destructor inside a co_await expression is
            // not safe with every compiler.
            platform::Ref<HomeFrame> self(this);
            std::function<bool()> stillWanted = [self] { return self.Get() != nullptr; };
            platform::Routine show = parts->showBoundaryPopup(std::move(stillWanted));
            co_await std::move(show);
        }
    }
    _tokenCollectionBoundaryFlowRunning = false;
}

// ---------------------------------------------------------------- card-album claims

void HomeFrame::CheckCardAlbumClaimRewardOutHomeFlow() {
    HomeClaimChain* config = cardConfig.Get();
    HomeLiveOps& ops = Ops();
    if (!config || !ops.CardIsInEvent(config)) return;
    MoreHeartPopup* moreHeart = nullptr;
    if (FrameManager* manager = FrameManager::Instance(); manager && manager->FindActiveFrame(moreHeart)) {
        _isCheckOpenCardRewardWhenMoreLifePopup = true;
        moreHeart->CallClose();
    }
    // The chain calls back here after each presented claim: one completion handler per chain, so
    // the chain's end runs it once.
    const platform::Delegate<> handler(this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
    if (!config->ActionCompleteClaim.Contains(handler)) config->ActionCompleteClaim.Add(handler);
    ops.CardCheckClaimReward(config);
}

void HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow() {
    _isStopFlowCheckCardPackReward = false;
    if (_isCheckOpenCardRewardWhenMoreLifePopup) {
        _isCheckOpenCardRewardWhenMoreLifePopup = false;
        if (FrameManager* manager = FrameManager::Instance()) manager->Push<MoreHeartPopup>();
    } else {
        GameConst::InvokeClickHomeBarButton();
    }
    if (HomeClaimChain* config = cardConfig.Get())
        config->ActionCompleteClaim.Remove(
            this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
}
