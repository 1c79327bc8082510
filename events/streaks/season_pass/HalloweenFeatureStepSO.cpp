/*
 * Decides when the home flow opens the Halloween popup and how an expired session is paid out and
 * closed. Each step tests its conditions in OnCanExecute and again in OnExecute, reading the
 * record and the service's clock flag both times. The first step turns a joined record into a
 * started one, which is what CanEndSession later requires. The end step hands its work to Settle,
 * whose service calls arrive as a bundle of callables, and a shared static flag keeps a second
 * settlement from beginning while one is open.
 */
#include "events/streaks/season_pass/HalloweenFeatureStepSO.h"

#include <optional>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/HalloweenPayload.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/CustomItemInfo.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

void RefreshHalloweenButton() {
    // The home screen may not exist when a popup closes; then there is no button to refresh.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) home->CheckShowButtonHallowWeen();
}

}  // namespace

// ---- the feature's popup ----

HalloweenFeatureStepSO::Facts HalloweenFeatureStepSO::GatherFacts(const HalloweenPayload* payload) {
    Facts f;
    f.hasPayload = payload != nullptr;
    f.timeCheat = HalloweenService::_isTimeSkipper;
    f.beforeStart = HalloweenService::IsBeforeEventStart();
    f.remoteEnabled = EventService::IsHalloWeenEnabled();
    f.unlocked = HalloweenService::IsUnlockFeature();
    f.completed = HalloweenService::HasCompletedProgress();
    // Without a record, joined, started and newDay keep their false defaults, so neither reason to
    // show applies.
    if (payload) {
        f.joined = payload->joinedSession;
        f.started = payload->startedSession;
        f.newDay = HalloweenService::IsNewDayForDailyPopup(payload);
    }
    return f;
}

bool HalloweenFeatureStepSO::IsDaily(const Facts& f) { return f.unlocked && f.newDay && !f.completed; }

bool HalloweenFeatureStepSO::ShouldShow(const Facts& f) {
    if (!f.hasPayload || f.timeCheat || f.beforeStart || !f.remoteEnabled) return false;
    // The two cases exclude each other: the daily one needs an unlocked feature, and that requires
    // a started session.
    return (f.joined && !f.started) || IsDaily(f);
}

bool HalloweenFeatureStepSO::StartsWithoutPopup(const Facts& f) { return f.joined && !f.started; }

bool HalloweenFeatureStepSO::OnCanExecute() {
    const Facts facts = GatherFacts(HalloweenService::FindPayload());
    if (!ShouldShow(facts)) return false;
    // Without the popup the session still starts, so candies are earned and the end step pays
    // the pumpkins they reach; the daily showing has nothing to show.
    if (!popup && !StartsWithoutPopup(facts)) return false;
    return SetResultOk(0);
}

platform::Routine HalloweenFeatureStepSO::OnExecute() {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    // Gathered anew, so a switch turned off or a clock block raised since OnCanExecute still stops
    // the step.
    const Facts facts = GatherFacts(payload);
    if (!facts.hasPayload || facts.timeCheat || facts.beforeStart || !facts.remoteEnabled) co_return;
    if (!popup && !StartsWithoutPopup(facts)) co_return;
    const bool daily = IsDaily(facts);
    if (facts.joined) {
        if (facts.started && !daily) co_return;
        if (!facts.started) {
            payload->startedSession = true;
            // Saved before the first wait, so a flow stopped during the popup still leaves the
            // session started. The local facts keep their earlier values.
            HalloweenService::SavePayload(payload);
            platform::Debug::Log("hallo_ween: active_session");
        }
    } else if (!daily) {
        co_return;
    }
    // Starting a session stamps the day as well, so the daily showing waits for the next local
    // day, even when no popup is installed.
    HalloweenService::MarkDailyPopupShown(payload);
    if (!popup) {
        platform::Debug::Log("hallo_ween: the feature's popup is not installed; the session started without it");
        co_return;
    }
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::halloween_pinata))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    // The popup would cover the coins still flying to the bar: it opens once they have landed.
    for (int frame = 0; SplashItem::SpawnPoint() && SplashItem::IsSplashing(); ++frame) {
        // At 60 frames a second the limit of 600 frames is about ten seconds, after which a stuck
        // icon no longer holds up the home flow.
        if (frame >= MaxSplashWaitFrames) {
            platform::Debug::LogWarning("hallo_ween: reward icons still flying; the popup opens anyway");
            break;
        }
        co_await platform::WaitForNextFrame{};
    }
    co_await popup();
    RefreshHalloweenButton();
}

// ---- the session's end ----

HalloweenFeatureEndStepSO::Settlement HalloweenFeatureEndStepSO::Settlement::FromService() {
    Settlement s;
    s.unclaimedStages = [] { return HalloweenService::GetUnclaimedStages(); };
    s.claimAll = [] { return HalloweenService::ClaimAllAvailableRewards(); };
    s.endSession = [](HalloweenPayload* payload) { HalloweenService::EndSession(payload); };
    s.showSuccess = [](std::function<void(PurchaseSuccessPopup*)> configure) -> platform::Routine {
        FrameManager* frames = FrameManager::Instance();
        // Returning here means configure does not run, which Settle notices because its pushed
        // flag stays false.
        if (!frames) co_return;
        PurchaseSuccessPopup::RegisterTemplate();
        co_await frames->PushAndWait<PurchaseSuccessPopup>([configure = std::move(configure)](PurchaseSuccessPopup* p) {
            if (p) configure(p);
        });
    };
    s.openCardPacks = [] { return OpenCardPacksGrantedByThisStep(); };
    s.initNextCycle = [] { HalloweenService::TryInitCycleOnHomeEnter(); };
    s.refreshHomeButton = [] { RefreshHalloweenButton(); };
    return s;
}

// Compares the stored login time, not the current clock, so RefreshTimeCheatState has to move that
// time up first. Reaching the end exactly is enough: with an end of 2000, a login time of 2000
// passes and 1999 does not.
bool HalloweenFeatureEndStepSO::CanEndSession(const HalloweenPayload* payload) {
    return payload && EventService::IsHalloWeenEnabled() && payload->startedSession && !payload->endedSession &&
           HalloweenService::IsTrustedTime() && payload->lastLoginUnixTime >= payload->endEventUnixTime;
}

bool HalloweenFeatureEndStepSO::HasCardPack(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards)
        if (RewardUtils::IsRewardCardPack(reward.type)) return true;
    return false;
}

void HalloweenFeatureEndStepSO::AddProfileRewardItems(PurchaseSuccessPopup* popup, const std::vector<Reward>& rewards) {
    if (!popup) return;
    std::vector<CustomItemInfo> items;
    for (const Reward& reward : rewards) {
        const std::optional<std::string> sprite = RewardUtils::GetProfileRewardSprite(&reward);
        if (!sprite) continue;
        items.emplace_back(*sprite, "", RewardUtils::GetProfileRewardIconSize(&reward));
    }
    if (!items.empty()) popup->AddCustomItemList(items, CustomItemRow::Top);
}

void HalloweenFeatureEndStepSO::CloseEndFlow(const Settlement& settlement) {
    if (!_isEndFlowOpen) return;
    // Lowered before the callbacks run, so a repeated call returns at once and the next cycle is
    // tried once per settlement.
    _isEndFlowOpen = false;
    // The next cycle is tried before the refresh, so the button is checked against the new state.
    if (settlement.initNextCycle) settlement.initNextCycle();
    if (settlement.refreshHomeButton) settlement.refreshHomeButton();
}

platform::Routine HalloweenFeatureEndStepSO::OpenCardPacksGrantedByThisStep() {
    return StampCardRewardedPackFlow::OpenRewardedCardPacks<HalloweenFeatureEndStepSO>();
}

// Takes the settlement by value because the routine outlives its caller's expression; the copy
// stays alive across the waits, and CloseOnExit refers to it.
platform::Routine HalloweenFeatureEndStepSO::Settle(HalloweenPayload* payload, Settlement settlement) {
    if (!payload) co_return;
    _isEndFlowOpen = true;
    // Closes the flow however the routine ends, also when it is stopped while a popup is open.
    struct CloseOnExit {
        const Settlement& settlement;
        ~CloseOnExit() { CloseEndFlow(settlement); }
    } close{settlement};
    // Read before claimAll, which leaves nothing unclaimed; the count only feeds the log line.
    const std::vector<int32_t> stages = settlement.unclaimedStages ? settlement.unclaimedStages() : std::vector<int32_t>{};
    const std::vector<Reward> rewards = settlement.claimAll ? settlement.claimAll() : std::vector<Reward>{};
    platform::Debug::Log("hallo_ween: end session. count_pinata=" + std::to_string(stages.size()) +
                         ", candy=" + std::to_string(payload->candies) +
                         ", claimed=" + std::to_string(payload->claimed.size()));
    // Comes after the claims: once the session is marked as ended, CanEndSession refuses it, so a
    // routine stopped between the two would leave pumpkins unpaid.
    if (settlement.endSession) settlement.endSession(payload);
    // This return also passes through CloseOnExit, so the next cycle is tried even when nothing
    // was left to claim.
    if (rewards.empty()) {
        platform::Debug::Log("hallo_ween: khong con pinata nao de nhan thuong");
        co_return;
    }
    const bool hasCardPack = HasCardPack(rewards);
    bool pushed = false;
    if (settlement.showSuccess) {
        // The captured references stay valid because pushed and rewards live in this routine,
        // which waits for showSuccess to finish.
        co_await settlement.showSuccess([&pushed, &rewards, hasCardPack](PurchaseSuccessPopup* popup) {
            pushed = true;
            // The popup takes its extras after Init, in the same frame.
            popup->Init(rewards, BigRewardType::Halloween, nullptr, false, nullptr, "", false, false);
            AddProfileRewardItems(popup, rewards);
            if (hasCardPack) popup->DeferCardPackClaim();
        });
    }
    // Packs are opened here only if the popup was really pushed, since only then was their claim
    // deferred.
    if (pushed && hasCardPack && settlement.openCardPacks) co_await settlement.openCardPacks();
}

bool HalloweenFeatureEndStepSO::OnCanExecute() {
    // Tested before the clock check, so an open settlement's record is not touched from here.
    if (_isEndFlowOpen) return false;
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return false;
    // The clock check moves the login time up to the trusted now, which is what lets the session
    // reach its end; its answer itself is not needed here.
    HalloweenService::RefreshTimeCheatState(payload);
    if (HalloweenService::_isTimeSkipper || !CanEndSession(payload)) return false;
    return SetResultOk(0);
}

platform::Routine HalloweenFeatureEndStepSO::OnExecute() {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (_isEndFlowOpen || HalloweenService::_isTimeSkipper || !CanEndSession(payload)) co_return;
    co_await Settle(payload, Settlement::FromService());
}
