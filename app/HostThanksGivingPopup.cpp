/*
 * Plays the Thanksgiving popup one step per look: Answer tries its actions in a fixed order and
 * returns as soon as one uses up the look, so claims come before the dish, the dish before the
 * next stage's tab, and closing comes last. The members keep what spans several looks: the dish
 * look, the tab tapped and the home tap still waiting for its popup. PollHome only opens the popup
 * from the home screen. The file-level record of printed presentations keeps a finished stage from
 * being printed twice.
 */
#include "HostThanksGivingPopup.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "events/seasonal/ui/ThanksGivingWidgets.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameBase.h"
#include "home/screen/HomeFrame.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// The popup answered, and how many of its stage presentations have been printed.
struct Answering {
    platform::Ref<ThanksGivingPopup> popup;
    int printedFlows = 0;
};
// Kept outside the class, so it outlasts a single ThanksGivingPopupAnswer; a look at a different
// popup resets it.
Answering answering;

// A claimable card of the browsed stage that takes a tap, with the stage's claimed count so far.
ThanksGivingMissionUI* ClaimableCard(ThanksGivingPopup& popup, int& claimed, int& total) {
    const int index = popup.CurrentStageIndex();
    if (index < 0 || static_cast<size_t>(index) >= popup.missionStages.size()) return nullptr;
    ThanksGivingStageUI* stage = popup.missionStages[static_cast<size_t>(index)].Get();
    if (!stage) return nullptr;
    claimed = total = 0;
    ThanksGivingMissionUI* found = nullptr;
    for (const auto& ref : stage->Cards()) {
        ThanksGivingMissionUI* card = ref.Get();
        if (!card || !card->Mission()) continue;
        ++total;
        if (ThanksGivingService::IsMissionCompleted(card->Mission())) ++claimed;
        // The first claimable card is kept, but the loop runs on so that both counts cover the
        // whole stage.
        if (!found && ThanksGivingService::IsMissionClaimable(card->Mission()) && Pressable(InnerButton(card->cardButton)))
            found = card;
    }
    return found;
}

// The missions of a stage's cards: "<id> <progress>/<target>", comma separated.
std::string StageMissions(ThanksGivingPopup& popup, int index) {
    // A negative index turns into a huge size_t and fails the same bound check as one past the
    // end, so either reads as "none".
    ThanksGivingStageUI* stage =
        static_cast<size_t>(index) < popup.missionStages.size() ? popup.missionStages[static_cast<size_t>(index)].Get()
                                                                  : nullptr;
    std::string text;
    if (stage)
        for (const auto& ref : stage->Cards()) {
            const ThanksGivingMissionUI* card = ref.Get();
            const ThanksGivingMission* mission = card ? card->Mission() : nullptr;
            if (!mission) continue;
            text += fmt::format("{}{} {}/{}", text.empty() ? "" : ", ", mission->missionId,
                                ThanksGivingService::GetCurrentProgress(mission->missionType), mission->targetAmount);
        }
    return text.empty() ? "none" : text;
}

}  // namespace

bool ThanksGivingPopupAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<ThanksGivingPopup>(popup); }

void ThanksGivingPopupAnswer::Answer(double now, FrameBase& frame) {
    auto* popup = platform::detail::AsKnown<ThanksGivingPopup>(&frame);
    if (answering.popup.Get() != popup) {
        answering.popup = popup;
        // Presentations finished before this popup was first looked at count as printed: one
        // already at 2 gets its next line at 3.
        answering.printedFlows = popup->CompletedFlows();
    }
    // Checked ahead of IsBlocked, so a finished stage gets its line even while something else
    // already runs. The index is 0-based: index 1 prints as stage 2.
    if (popup->CompletedFlows() != answering.printedFlows) {
        answering.printedFlows = popup->CompletedFlows();
        const ThanksGivingService::StageCompletion& done = popup->LastPresentedCompletion();
        Print(fmt::format("thanksgiving: stage {} reward {}", done.stageIndex + 1, RewardTexts(done.rewards)));
    }
    // A flight, a stage's presentation or the final reward runs: waited out.
    if (popup->IsBlocked()) return;
    if (platform::GameObject* tutorial = popup->tutorial.Get(); tutorial && tutorial->activeInHierarchy()) {
        TapButton(InnerButton(popup->tutorialCloseButton));
        return;
    }
    int claimed = 0;
    int total = 0;
    if (ThanksGivingMissionUI* card = ClaimableCard(*popup, claimed, total)) {
        // Copied before the tap, so the line does not depend on what the tap does to the card or
        // the shown stage.
        const std::string id = card->Mission()->missionId;
        const int stage = popup->CurrentStageIndex() + 1;
        // The count was taken before this tap, so the tapped card is added: 2 claimed of 5 prints
        // 3/5. The look ends here even when the tap fails, so the popup is not closed while the
        // shown stage has a card to claim.
        if (TapButton(InnerButton(card->cardButton)))
            Print(fmt::format("thanksgiving: mission {} claimed, stage {} {}/{}", id, stage, claimed + 1, total));
        return;
    }
    // Step answers false in the look that ends the bubble, and that same look then goes on to the
    // next stage's tab.
    if (dishLook_.Active() && dishLook_.Step(now)) return;
    // The tapped stage shows: its missions read as the cards show them.
    if (browsed_ >= 0) {
        // Cleared before the comparison, so the read is tried once; if the tap did not bring up
        // that stage, the look goes on towards closing.
        const int browsed = std::exchange(browsed_, -1);
        if (popup->CurrentStageIndex() == browsed) {
            Print(fmt::format("thanksgiving: stage {} read, missions {}", browsed + 1, StageMissions(*popup, browsed)));
            return;
        }
    }
    // After the dish, the next stage's tab, to see what comes.
    if (browsePending_ && !dishLook_.Active() && !dishPick_.Pending()) {
        browsePending_ = false;
        // With 5 tabs and index 4 shown, next is 5 and past the end: no tab is tapped and the look
        // goes on to the close button.
        const size_t next = static_cast<size_t>(popup->CurrentStageIndex() + 1);
        if (next < popup->stageButtons.size() && TapButton(InnerButton(popup->stageButtons[next]))) {
            browsed_ = static_cast<int>(next);
            return;
        }
    }
    // A prize still to present is the popup's own flow, not a look.
    const bool prizeWaiting = ThanksGivingService::IsAllStageCompleted() && !ThanksGivingService::ClaimedFinalReward();
    if (dishPick_.Pending() && !prizeWaiting && Pressable(InnerButton(popup->finalRewardButton))) {
        // With one anchor the result is always 0 and not needed; the call spends the pick, even
        // when the tap then fails, so the dish is not tried at every look.
        dishPick_.Take(1);
        if (TapButton(InnerButton(popup->finalRewardButton))) {
            dishLook_.Tapped(now, "thanksgiving dish");
            browsePending_ = true;
            return;
        }
    }
    TapButton(InnerButton(popup->closeButton));
}

ThanksGivingPopupAnswer::Step ThanksGivingPopupAnswer::PollHome(double now, bool homeReady) {
    if (opening_) {
        // The wait ends when the popup is active or the bound has passed, so a tap that opened
        // nothing cannot hold the home visit at Busy: tapped at 20.0, it gives up after 23.0.
        if (ActiveObject<ThanksGivingPopup>() || now - openedAt_ > kLandSeconds) {
            opening_ = false;
            return Step::Idle;
        }
        return Step::Busy;
    }
    if (!homeReady || looked_) return Step::Idle;
    // Set before the badge is checked, so a visit without a badge is spent too; Arrived allows the
    // next one.
    looked_ = true;
    HomeFrame* home = ActiveObject<HomeFrame>();
    platform::Transform* badge = home ? FindNamed(home->transform(), "ThanksGivingNotiIcon") : nullptr;
    if (!badge || !badge->gameObject().activeInHierarchy()) return Step::Idle;
    platform::Transform* found = FindNamed(home->transform(), "BtnThanksGiving");
    platform::Button* button = found ? found->gameObject().GetComponent<platform::Button>() : nullptr;
    if (!TapButton(button)) return Step::Idle;
    Print("home: thanksgiving popup");
    opening_ = true;
    openedAt_ = now;
    return Step::Busy;
}

}  // namespace tanglory
