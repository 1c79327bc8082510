/*
 * Runs the end of a session from the time check to the last payment. OnCanExecute fixes the end
 * case as the step's result, and InitEndPopup reads it back and binds it to the two buttons. From
 * there control moves through popup callbacks rather than through the routine, with the home flow
 * paused across whatever opens next. The static _isEndFlowOpen spans the whole chain: OnCanExecute
 * refuses while it is set, so a path that finishes must clear it, which CloseEndFlow does for the
 * paths that pay.
 */
#include "events/seasonal/anniversary/AnniversaryEndStepSO.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "analytics/FeatureData.h"
#include "events/seasonal/anniversary/AnniversaryPayload.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* LogTag = "birthday_box: ";

void LogMissing(const char* templateName) {
    platform::Debug::LogWarning(std::string(LogTag) + "no popup \"" + templateName + "\" to open");
}

}  // namespace

// ---------------------------------------------------------------- checks

bool AnniversaryEndStepSO::CanRunEndFlow(const AnniversaryPayload* payload) {
    // Null is an accepted input, so callers can pass the result of a payload lookup without
    // testing it first.
    if (!payload || !payload->startedSession || !payload->startedMinigame) return false;
    if (payload->endedSession || payload->finishSession) return false;
    // The device clock as it reads, not the guard's: a clock moved back does not hold a session
    // open past its end.
    const int64_t now = AnniversaryTimeProvider::ToUnixSeconds(platform::DateTime::Now());
    // With an end of 1000 and the margin of 3, this turns true at 997.
    return now >= payload->endEventUnixTime - EndMarginSeconds;
}

// The order of the tests decides overlapping situations. Two pickaxes, an incomplete stage and an
// unclaimed reward give HasPickaxesStageIncomplete; the reward is paid later, when the last chance
// closes. Five pickaxes with every stage completed and claimed fall through to
// NoPickaxesNoRewards, so that case does not imply a zero balance.
AnniversaryEndStepSO::EndCase AnniversaryEndStepSO::ResolveEndCase() {
    const int32_t balance = AnniversaryService::GetTokenBalance();
    const bool allCompleted = AnniversaryService::HasCompletedAllStages();
    const bool unclaimed = AnniversaryService::HasUnclaimedRewards();
    if (balance > 0 && !allCompleted) return EndCase::HasPickaxesStageIncomplete;
    if (allCompleted && unclaimed) return EndCase::CompletedAllStagesWithUnclaimedRewards;
    if (unclaimed && balance < 1) return EndCase::NoPickaxesWithUnclaimedRewards;
    return EndCase::NoPickaxesNoRewards;
}

bool AnniversaryEndStepSO::OnCanExecute() {
    if (_isEndFlowOpen) return false;
    const auto payload = AnniversaryService::FindPayload();
    if (!CanRunEndFlow(payload.get())) return false;
    // The case travels as the step's integer result, so the popup shows the situation found here
    // even if the balance changes before it opens.
    return SetResultOk(static_cast<int32_t>(ResolveEndCase()));
}

// ---------------------------------------------------------------- the end popup

platform::Routine AnniversaryEndStepSO::OnExecute() {
    // Checked again because the session may have changed since the step was offered. Leaving here
    // is harmless to later runs, as the flag is not yet set.
    if (!CanRunEndFlow(AnniversaryService::FindPayload().get())) co_return;
    _isEndFlowOpen = true;
    FrameManager* frames = FrameManager::Instance();
    // The set-up callback writes this and the guard below reads it by reference. It must stay
    // declared before the guard, so that it is destroyed after it.
    bool opened = false;
    // Set by either button's action, which runs as the popup hides (before this wait ends).
    choiceMade_ = false;
    // An end popup hidden by neither button (taken away with its scene, or this routine stopped
    // while it shows) settled nothing: the end is offered again at a later flow run, not never.
    struct ReleaseUnlessChosen {
        platform::Ref<AnniversaryEndStepSO> step;
        const bool& opened;
        ~ReleaseUnlessChosen() {
            AnniversaryEndStepSO* s = step.Get();
            // A popup that never opened is dealt with at the end of the routine, and after a
            // choice the flag belongs to the button's handler, which may still have a board or a
            // presentation showing.
            if (!opened || !s || s->choiceMade_) return;
            platform::Debug::LogWarning("AnniversaryEndStepSO - the end popup closed without a choice; offered again later");
            _isEndFlowOpen = false;
        }
    } release{platform::Ref<AnniversaryEndStepSO>(this), opened};
    // Waited on until it hides, as a waiting push does; the set-up is a plain call, so the
    // routine's own frame holds nothing of it.
    if (frames)
        co_await frames->PushAndWait<AnniversaryEndPopup>(AnniversaryEndPopup::TemplateName,
                                                          [this, &opened](AnniversaryEndPopup* popup) {
                                                              if (!popup) return;
                                                              opened = true;
                                                              InitEndPopup(*popup);
                                                          });
    // Reached both without a frame manager and when the set-up received no popup. The guard does
    // nothing in this case, so the flag is cleared here.
    if (!opened) {
        LogMissing(AnniversaryEndPopup::TemplateName);
        _isEndFlowOpen = false;
    }
}

void AnniversaryEndStepSO::InitEndPopup(AnniversaryEndPopup& popup) {
    const EndCase endCase = static_cast<EndCase>(GetReason());
    // The buttons hold a reference that can be tested, not a bare this, so a press after the step
    // is gone does nothing.
    platform::Ref<AnniversaryEndStepSO> self(this);
    popup.Init(
        endCase,
        [self, endCase] {
            if (AnniversaryEndStepSO* step = self.Get()) step->HandleEndPopupContinueAction(endCase);
        },
        [self, endCase] {
            if (AnniversaryEndStepSO* step = self.Get()) step->HandleEndPopupCloseAction(endCase);
        });
}

void AnniversaryEndStepSO::HandleEndPopupContinueAction(EndCase endCase) {
    // Must be set on every button path, or the guard in OnExecute would clear the flag while the
    // follow-up is still open.
    choiceMade_ = true;
    switch (endCase) {
        case EndCase::HasPickaxesStageIncomplete:
            OpenMainPopupForLastChance();
            return;
        case EndCase::CompletedAllStagesWithUnclaimedRewards:
        case EndCase::NoPickaxesWithUnclaimedRewards:
            ClaimPendingRewardsAndCloseEvent(EndRewardsClosedReason);
            return;
        case EndCase::NoPickaxesNoRewards:
            break;
    }
    // Nothing is owed and nothing else opens, so this path neither pauses nor resumes the flow.
    // The empty settlement still moves the count for watchers.
    AnniversaryService::MarkSessionEnded();
    _isEndFlowOpen = false;
    RecordSettlement({});
}

// Differs from continue only while pickaxes can still be used: giving them up needs a second
// question.
void AnniversaryEndStepSO::HandleEndPopupCloseAction(EndCase endCase) {
    choiceMade_ = true;
    if (endCase == EndCase::HasPickaxesStageIncomplete) {
        OpenQuitPopup();
        return;
    }
    HandleEndPopupContinueAction(endCase);
}

// ---------------------------------------------------------------- last chance, stay or quit

void AnniversaryEndStepSO::OpenMainPopupForLastChance() {
    // The button's action runs before OnExecute's wait ends, so the pause is in place before the
    // routine returns and the flow could move on.
    Pause(LastChanceMainReason);
    FrameManager* frames = FrameManager::Instance();
    AnniversaryPopup* popup =
        frames ? frames->Push<AnniversaryPopup>(AnniversaryPopup::FlowTemplateName) : nullptr;
    // The session is not marked ended and the pickaxes are kept, so with the flag down the step
    // can offer the end again.
    if (!popup) {
        LogMissing(AnniversaryPopup::FlowTemplateName);
        _isEndFlowOpen = false;
        Resume(MainMissingPrefabReason);
        return;
    }
    platform::Ref<AnniversaryEndStepSO> self(this);
    // Hiding the board is what settles the session, whichever way it was closed. The reset runs
    // even if the step is gone, while the payment needs the step.
    popup->onHidden = [self](FrameBase*) {
        AnniversaryService::ResetPickaxes();
        if (AnniversaryEndStepSO* step = self.Get())
            step->ClaimPendingRewardsAndCloseEvent(LastChanceMainClosedReason);
    };
}

void AnniversaryEndStepSO::OpenQuitPopup() {
    Pause(EndQuitReason);
    FrameManager* frames = FrameManager::Instance();
    AnniversaryEndQuitPopup* popup =
        frames ? frames->Push<AnniversaryEndQuitPopup>(AnniversaryEndQuitPopup::TemplateName) : nullptr;
    // Same way out as for a missing board: nothing is settled and the end can be offered later.
    if (!popup) {
        LogMissing(AnniversaryEndQuitPopup::TemplateName);
        _isEndFlowOpen = false;
        Resume(QuitMissingPrefabReason);
        return;
    }
    platform::Ref<AnniversaryEndStepSO> self(this);
    popup->Init(
        [self] {
            if (AnniversaryEndStepSO* step = self.Get()) step->HandleQuitPopupStay();
        },
        [self] {
            if (AnniversaryEndStepSO* step = self.Get()) step->HandleQuitPopupQuit();
        });
}

void AnniversaryEndStepSO::HandleQuitPopupStay() {
    // The board the player chose to go back to counts as opened by a click.
    AnniversaryService::SetNextFeatureOpenTypeMetricove(FeatureData::OpenTypeEnum::Click);
    // The end flow stays open here; closing that board settles directly, without asking to quit
    // again.
    OpenMainPopupForLastChance();
}

void AnniversaryEndStepSO::HandleQuitPopupQuit() {
    // Quitting gives up the pickaxes only; rewards of completed stages are still paid by the next
    // call.
    AnniversaryService::ResetPickaxes();
    ClaimPendingRewardsAndCloseEvent(QuitConfirmedReason);
}

// ---------------------------------------------------------------- settlement

void AnniversaryEndStepSO::ClaimPendingRewardsAndCloseEvent(const std::string& resumeReason) {
    std::vector<Reward> paid = AnniversaryService::ClaimAllAvailableRewards();
    // Recorded before the list is moved into the presentation below.
    RecordSettlement(paid);
    if (paid.empty()) {
        CloseEndFlow(resumeReason);
        return;
    }
    // Marked ended before anything is shown, so an interrupted presentation does not bring the end
    // popup back.
    AnniversaryService::MarkSessionEnded();
    const bool hasCoin = std::any_of(paid.begin(), paid.end(),
                                     [](const Reward& reward) { return reward.type == Reward::Type::Coins; });
    // The coin bar counts the paid coins only as the presentation's coins land.
    if (hasCoin) TempData::IsPauseUpdateCoinBar = true;
    Pause(EndRewardsReason);

    platform::Ref<AnniversaryEndStepSO> self(this);
    // Copies the reason, because the parameter is a reference that may be gone when the
    // presentation closes.
    auto close = [self, resumeReason] {
        if (AnniversaryEndStepSO* step = self.Get()) step->CloseEndFlow(resumeReason);
    };
    std::function<void(FrameBase*)> onHidden;
    std::function<void()> onFinishSplash;
    // Just one of the two callbacks is filled, so the presentation has a single signal to close
    // on: the end of the splash with coins, the hiding of the popup without.
    if (hasCoin)
        onFinishSplash = close;
    else
        onHidden = [close](FrameBase*) { close(); };
    RewardUtils::ShowRewardSuccessfulPopup(std::move(paid), BigRewardType::Anniversary, std::move(onHidden),
                                           hasCoin, std::move(onFinishSplash), "");

    // The rewards are granted already: without a presentation to end it, the end flow ends now
    // rather than leave the home flow paused for good.
    FrameManager* frames = FrameManager::Instance();
    if (!frames || !frames->CheckShowingFrame<PurchaseSuccessPopup>()) {
        platform::Debug::LogError(std::string(LogTag) +
                                  "the end rewards' presentation could not open; they were granted");
        // Lifts the hold set for coins above; with no presentation no splash will end it.
        TempData::IsPauseUpdateCoinBar = false;
        CloseEndFlow(resumeReason);
    }
}

// Resume comes last, so whatever it starts already finds the session ended and the flag down.
void AnniversaryEndStepSO::CloseEndFlow(const std::string& resumeReason) {
    AnniversaryService::MarkSessionEnded();
    _isEndFlowOpen = false;
    Resume(resumeReason);
}

// ---------------------------------------------------------------- helpers

void AnniversaryEndStepSO::Pause(const std::string& reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<AnniversaryEndStepSO>(reason);
}

void AnniversaryEndStepSO::Resume(const std::string& reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<AnniversaryEndStepSO>(reason);
}

// Takes the list by value, which leaves the caller's own list intact for the presentation.
void AnniversaryEndStepSO::RecordSettlement(std::vector<Reward> paid) {
    lastSettlement_.count += 1;
    lastSettlement_.paid = std::move(paid);
}
