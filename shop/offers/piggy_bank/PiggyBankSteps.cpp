/*
 * Runs the two piggy bank steps of the home flow: one opens the popup during a session, the other
 * settles a session whose cycle is over. In each, OnCanExecute tests the payload and the joined
 * snapshot and records a result, and OnExecute does the showing or paying. The follow-up's test is
 * not a pure query, since it closes a bank that has nothing left to offer. Its payout pauses the
 * flow, and from there each way out has to resume it, either from the presentation's callbacks or
 * from the fallback at the end.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/piggy_bank/PiggyBankStepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

bool JoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    return HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::PiggyBank, snapshot);
}

// Closes the bank for good: no step looks at an ended session again.
void CloseBank(const std::shared_ptr<PiggyBankPayload>& payload) {
    // The flag is set before the save, so the stored payload already counts as ended and the
    // follow-up's test rejects it from then on.
    payload->endedSession = true;
    EventIndexStorage::Remove(EventIds::PiggyBank);
    PiggyBankService::SavePayLoad(payload);
}

void ProcessHome(HomeFrame* home) {
    if (home) ProcessEventPiggyBank(*home);
}

void ResumeFollowUp(const char* reason) {
    // The step type must match the one given to PauseFlow in the follow-up.
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<PiggyBankFollowUpStepSO>(reason);
}

}  // namespace

// ------------------------------------------------------------------ the opening step

bool PiggyBankStepSO::OnCanExecute() {
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return false;
    // The chain offer and the piggy bank take turns: a running chain keeps the bank closed.
    if (ChainOfferService::CheckChainRunningNoRule()) return false;
    if (!HomeLiveOps::Current().IsPiggyBankEnabled() || PiggyBankService::EndSesion() ||
        PiggyBankService::IsClaimAllStage())
        return false;
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot)) return false;
    if (PiggyBankService::IsUsingSegmentOption()) {
        // The first pass of a run opens the popup whatever the stage count is. SetResultOk also
        // keeps the reason, which OnExecute reads back through GetReason.
        if (!PiggyBankService::IsShowInNewSession()) return SetResultOk(static_cast<int32_t>(Reason::EachSession));
        const PiggyBankConfig* config = PiggyBankConfig::Instance();
        // If 1 stage was filled at the last showing and 2 are filled now, the popup opens again;
        // with equal counts it stays closed.
        if (config && payload->numberOfFinisedStagesShowLastTime < config->GetNumberOfFinishStage())
            return SetResultOk(static_cast<int32_t>(Reason::NewFinishedStage));
        return false;
    }
    if (snapshot.isFinishedByTime) return false;
    // Calendar dates are compared, not elapsed hours: shown at 23:50, the popup may open again at
    // 00:10. A bank never shown reads as the smallest date and passes.
    if (PiggyBankService::GetLastShowPopupDate().Date() < platform::DateTime::Now().Date())
        return SetResultOk(static_cast<int32_t>(Reason::EachDay));
    return false;
}

platform::Routine PiggyBankStepSO::OnExecute() {
    // Only EachSession needs the mark: NewFinishedStage is reached when it is already set, and
    // EachDay belongs to the classic option, which does not read it. It is set before the wait, so
    // it holds while the popup is open.
    if (static_cast<Reason>(GetReason()) == Reason::EachSession) PiggyBankService::TriggerShowInNewSession();
    Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    // The flow is not paused; the popup records its own showing.
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<PiggyBankPopup>();
}

// ------------------------------------------------------------------ the follow-up

bool PiggyBankFollowUpStepSO::OnCanExecute() {
    if (!HomeLiveOps::Current().IsPiggyBankEnabled()) return false;
    const auto payload = PiggyBankService::FindPayload();
    if (!payload || payload->endedSession) return false;
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot) || !snapshot.isFinishedByTime) return false;
    // The login time never moves back: with 5000 stored and a device clock turned back to 4000, it
    // stays 5000.
    payload->lastLoginUnixTime = std::max(payload->lastLoginUnixTime, TimedOffer::NowUnix());
    // A bought bank with a reached, unclaimed stage goes to OnExecute under either option. The log
    // says that the bank is over and leftover rewards can still be claimed.
    if (PiggyBankService::IsNotice()) {
        platform::Debug::Log("Piggy Bank đã hết, có thể nhận thưởng còn sót lại!!!");
        return SetResultOk(0);
    }
    // An unbought bank gets its last chance only before the next known cycle start, or when no
    // such start is known. Otherwise it falls through and is closed.
    if (PiggyBankService::IsUsingSegmentOption() && PiggyBankService::HasUnpurchasedProgress() &&
        PiggyBankService::IsInLastChanceWindow()) {
        platform::Debug::Log("Piggy Bank đã hết, chưa mua gói nhưng còn tiến độ => show last chance!!!");
        return SetResultOk(0);
    }
    platform::Debug::Log("Piggy Bank đã hết!!!!");
    // With nothing to pay or show, the bank is closed inside the test itself and the step never
    // executes. The home screen is processed at once so that it reflects the closed bank.
    CloseBank(payload);
    ProcessHome(platform::FindObjectOfType<HomeFrame>());
    return false;
}

platform::Routine PiggyBankFollowUpStepSO::OnExecute() {
    // Under the classic option the test passes only for a bought bank with unpaid stages, so that
    // case skips the popup and goes straight to the payout.
    if (PiggyBankService::IsUsingSegmentOption()) {
        // The last-chance or leftover showing; a purchase made in it pays through the payout below.
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
        if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<PiggyBankPopup>();
        // Asked again after the popup, because the player may have bought the bank or claimed
        // stages in it. If nothing is owed, the bank closes here; the flow has not been paused
        // yet, so no resume is needed.
        if (!PiggyBankService::IsNotice()) {
            if (const auto payload = PiggyBankService::FindPayload()) CloseBank(payload);
            GameConst::InvokeChangePiggyBank({});
            ProcessHome(platform::FindObjectOfType<HomeFrame>());
            co_return;
        }
    }

    // Looked up only after the popup's wait, so the payout works on the payload as it stands now.
    // A missing one returns before the pause and cannot leave the flow waiting.
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) co_return;
    CloseBank(payload);
    // Held as a Ref because the home screen may be gone by the time the presentation's callback
    // runs.
    platform::Ref<HomeFrame> home(platform::FindObjectOfType<HomeFrame>());
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<PiggyBankFollowUpStepSO>("piggy_bank_end");

    std::vector<Reward> shown;
    if (const PiggyBankConfig* config = PiggyBankConfig::Instance(); config && payload->iAPBoughtCount >= 1) {
        for (const PiggyBankStage& stage : config->GetStages()) {
            // With 12 wins and stages needing 5, 10 and 20, the first two are reached and the
            // third is skipped. A stage claimed earlier is skipped too, so it is not paid again.
            if (payload->levelWinCount < stage.requiredLevelWin || PiggyBankService::IsStageClaimed(stage.stage))
                continue;
            // A stage without a reward list counts as an empty one and is still marked as claimed.
            const std::vector<Reward> rewards = stage.reward.rewards.value_or(std::vector<Reward>{});
            // Each stage is its own grant, under its own placement.
            RewardUtils::GrantRewards(rewards, "reward",
                                      platform::Format(StagePlacementFormat, payload->iapName, stage.stage), true,
                                      false, true);
            shown.insert(shown.end(), rewards.begin(), rewards.end());
            // Added directly instead of through ClaimStage, which would save for each stage and
            // could send its cycle event; one save after the loop stores all the claims.
            payload->claims.push_back(stage.stage);
        }
    }
    PiggyBankService::SavePayLoad(payload);

    bool pushed = false;
    if (FrameManager* frames = FrameManager::Instance()) {
        // The setup lambda may capture locals by reference because the coroutine keeps them alive
        // while it waits here. The callback passed to Init copies home instead, so it does not
        // depend on this routine still running.
        co_await frames->PushAndWait<PurchaseSuccessPopup>([&](PurchaseSuccessPopup* popup) {
            if (!popup) return;
            // Set only when a popup really exists; otherwise the fallback below has to release the
            // flow.
            pushed = true;
            popup->Init(
                shown, BigRewardType::PiggyBank,
                [home](FrameBase* frame) {
                    GameConst::InvokeChangePiggyBank({});
                    if (!home) {
                        // Nothing to fly to: the coins would never land and resume the flow.
                        TempData::IsPauseUpdateCoinBar = false;
                        ResumeFollowUp("piggy_bank_end_no_home");
                        return;
                    }
                    ProcessEventPiggyBank(*home);
                    ResourcesBar* bar = home->GetCurrentCoinBar();
                    // The coin bar can disappear while the coins are in flight, so the effect
                    // callback checks this Ref instead of using the raw pointer.
                    platform::Ref<ResourcesBar> target(bar);
                    SplashItem::SplashCoin(
                        CoinsFlown, frame ? &frame->gameObject() : nullptr, bar ? bar->ObjCoin() : nullptr, 0.3f,
                        [target] {
                            if (target) target->ShowVFX();
                        },
                        [] {
                            if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::earn_coin);
                            TempData::IsPauseUpdateCoinBar = false;
                        },
                        [] { ResumeFollowUp("piggy_bank_end_presented"); });
                },
                false, nullptr, "");
        });
    }
    // Reached with pushed still false when there is no frame manager or no popup was made. The
    // rewards are already granted and saved, so only the coin bar and the paused flow need
    // releasing.
    if (!pushed) {
        platform::Debug::LogError("piggy_bank: the end rewards were granted but could not be presented");
        TempData::IsPauseUpdateCoinBar = false;
        ResumeFollowUp("piggy_bank_end_not_shown");
    }
}
