/*
 * Steps through the win-streak board and its unlock popup as a player would, printing what comes
 * of it. Answer is called over and over with the game time and does one small thing per call, so
 * what it must remember (the claim in flight, the milestones done with, the last scroll) lives in
 * members that AnswerBoard resets at each new opening. Claims come first, one at a time, then a
 * possible look at a chest, then Close. Poll stands apart from this: it watches the home button
 * and prints its ring line once per button.
 */
#include "HostWinStreak.h"

#include <fmt/format.h>

#include <algorithm>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "events/streaks/win_streak/ui/WinStreakTutorialPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/Reward.h"

namespace tanglory {
namespace {

std::string RewardsText(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& reward : rewards) text += (text.empty() ? "" : ", ") + RewardText(reward);
    return text.empty() ? "nothing" : text;
}

}  // namespace

void WinStreakRingLines::Poll() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    if (!home || !home->gameObject().activeInHierarchy()) return;
    WinStreakHomeBtn* button = ActiveWinStreakHomeBtn(*home);
    if (!button || button == printed_.Get() || !button->gameObject().activeInHierarchy()) return;
    // One animation must have ended and none may be running, so the line is not printed in the
    // middle of a progression.
    if (button->FinishedProgressions() < 1 || button->RunningProgressions() > 0) return;
    printed_ = button;
    Print(fmt::format("home: win streak ring {:.2f}, rewards {}", WinStreakHomeBtn::CachedProgression(),
                      WinStreakHomeBtn::CachedReward()));
}

bool WinStreakBoardAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<WinStreakPopup>(popup) || platform::detail::IsA<WinStreakUnlockPopup>(popup);
}

void WinStreakBoardAnswer::Answer(double now, FrameBase& popup) {
    if (platform::detail::IsA<WinStreakUnlockPopup>(popup)) {
        auto* unlock = platform::detail::AsKnown<WinStreakUnlockPopup>(&popup);
        if (!unlock->IsClicked() && TapButton(InnerButton(unlock->btnStartPlay))) Print("win streak unlock: play");
        return;
    }
    AnswerBoard(now, *platform::detail::AsKnown<WinStreakPopup>(&popup));
}

void WinStreakBoardAnswer::AnswerBoard(double now, WinStreakPopup& board) {
    // The same board object can open again, which its address cannot show, so the opening count is
    // compared as well.
    if (board_.Get() != &board || opening_ != board.OpeningCount()) {
        board_ = &board;
        opening_ = board.OpeningCount();
        announced_.clear();
        settled_.clear();
        claiming_ = -1;
        scrolledFor_ = -1;
        Print(fmt::format("win streak board: {} → {}", board.OpenedFromStreak(), board.OpenedToStreak()));
    }
    // The first opening's tutorial covers the board: closed once its Close shows.
    if (auto* tutorial = ActiveObject<WinStreakTutorialPopup>()) {
        TapButton(InnerButton(tutorial->btnClose));
        return;
    }
    // A claim's reward presentation is tapped away by the success-popup lines.
    if (ActiveObject<PurchaseSuccessPopup>()) return;
    if (board.IsOpeningRunning() || board.IsProgressionInputLocked()) return;
    WinStreakManager* manager = board.Manager();
    if (claiming_ >= 0) {
        // The tap lands a frame or two later; a star still waiting for it after the bound was
        // refused (the clock check shows its tooltip and leaves the star as it was).
        WinStreakStar* star = claimingStar_.Get();
        // A tap made at 10.0 s is waited for until 13.0 s while the star keeps its claim hook.
        // Once the hook or the star is gone, or the time is up, the manager's record decides which
        // line is printed.
        if (star && star->IsClaimHooked() && now - claimTappedAt_ < kClaimLandSeconds) return;
        if (manager && manager->IsMilestoneClaimed(claiming_, nullptr)) {
            Print(fmt::format("win streak milestone {}: {}", claiming_, claimLine_));
        } else {
            Print(fmt::format("win streak milestone {}: not claimed", claiming_));
        }
        // Settled whatever the outcome: a refused star can still look claimable, and without this
        // entry the next look would tap it again.
        settled_.insert(claiming_);
        claiming_ = -1;
        return;
    }
    const int stars = board.ActiveStarCount();
    std::vector<WinStreakStar*> claimable;
    for (int j = 1; j < stars; ++j) {
        WinStreakStar* star = board.milestoneStars[j].Get();
        KitButton* claim = star ? star->claimBtn.Get() : nullptr;
        if (!claim || !claim->gameObject().activeInHierarchy() || !star->IsClaimHooked()) continue;
        if (settled_.count(star->RealIndex())) continue;
        claimable.push_back(star);
    }
    // The chest look has its turn only with no star left to claim, and while it returns true the
    // Close tap below waits.
    if (claimable.empty() && LookAtChest(now, board)) return;
    for (WinStreakStar* star : claimable)
        if (announced_.insert(star->RealIndex()).second)
            Print(fmt::format("win streak board: milestone {} claimable", star->RealIndex()));
    if (!claimable.empty()) {
        WinStreakStar* star = claimable.front();
        const int index = star->RealIndex();
        // Read before the tap and kept as text in claimLine_, because the line is printed in a
        // later call, after the claim has landed.
        const std::vector<Reward> rewards =
            manager ? manager->GetEffectiveMilestone(index, nullptr).GetRewardsAsModel() : std::vector<Reward>{};
        if (!Pressable(InnerButton(star->claimBtn))) {
            // One scroll per star, then three seconds for its button to take a tap. A star still
            // out of reach is settled unclaimed, so later looks move on to the next star or to
            // Close.
            if (scrolledFor_ != index) {
                board.ScrollTo(star->starIndex);
                scrolledFor_ = index;
                scrolledAt_ = now;
            } else if (now - scrolledAt_ >= kClaimLandSeconds) {
                Print(fmt::format("win streak milestone {}: out of reach", index));
                settled_.insert(index);
            }
            return;
        }
        // The claim counts as in flight only if the tap was made; otherwise nothing changes and
        // the next look tries again.
        if (TapButton(InnerButton(star->claimBtn))) {
            claiming_ = index;
            claimingStar_ = star;
            claimTappedAt_ = now;
            claimLine_ = RewardsText(rewards);
        }
        return;
    }
    TapButton(InnerButton(board.btnClose));
}

bool WinStreakBoardAnswer::LookAtChest(double now, WinStreakPopup& board) {
    if (chestLook_.Active()) return chestLook_.Step(now);
    if (!chestPick_.Pending()) return false;
    WinStreakManager* manager = board.Manager();
    if (!manager) return false;
    // The chests a finger reaches whose milestone is still to claim: a claimed one opens nothing.
    std::vector<WinStreakStar*> chests;
    for (int j = 1; j < board.ActiveStarCount(); ++j) {
        WinStreakStar* star = board.milestoneStars[j].Get();
        WinStreakChest* chest = star ? star->chest.Get() : nullptr;
        if (!chest || star->RealIndex() < 0 || manager->IsMilestoneClaimed(star->RealIndex(), nullptr)) continue;
        if (Pressable(InnerButton(chest->chestButton))) chests.push_back(star);
    }
    if (chests.empty()) return false;
    // Reached only with at least one chest in the list, so the pick is never drawn from a count of
    // zero.
    WinStreakStar* star = chests[chestPick_.Take(chests.size())];
    if (!TapButton(InnerButton(star->chest->chestButton))) return false;
    chestLook_.Tapped(now, fmt::format("win streak chest {}", star->RealIndex()));
    return true;
}

}  // namespace tanglory
