/*
 * Plays the Halloween popup as a player would: taps reached, unclaimed pumpkins, taps the smash
 * popup until it breaks, waits for the claim and closes the screen. There are two ways in: Answer
 * takes a popup handed to it, while PollHome opens one from the home button and follows it until
 * it hides. Both lead to AnswerScreen, which makes at most one tap a poll and keeps its place in
 * smashingStage_, settled_ and tapAt_.
 */
#include "HostHalloweenPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/HalloweenPayload.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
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

bool IsClaimed(const HalloweenPayload& payload, int stage) {
    return std::find(payload.claimed.begin(), payload.claimed.end(), stage) != payload.claimed.end();
}

// The first reached, unclaimed stage not yet answered; 0 when none.
int NextReached(const std::set<int>& settled) {
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return 0;
    const int current = HalloweenService::ConvertToStage(payload->candies);
    // Stages count from 1. At stage 3, with 1 claimed and 2 settled, this returns 3; with nothing
    // settled it returns 2.
    for (int stage = 1; stage <= current; ++stage)
        if (!IsClaimed(*payload, stage) && !settled.count(stage)) return stage;
    return 0;
}

std::string RewardsText(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& reward : rewards) text += (text.empty() ? "" : ", ") + RewardText(reward);
    return text.empty() ? "nothing" : text;
}

}  // namespace

bool HalloweenPopupAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<HalloweenPopup>(popup);
}

FrameBase* HalloweenPopupAnswer::PopupOver() {
    return ActiveObject<CardRewardPopup>();
}

bool HalloweenPopupAnswer::SmashDue() {
    if (HalloweenService::IsBlockedByTimeCheat() || !HalloweenService::IsUnlockFeature() ||
        HalloweenService::IsEventTimeOver())
        return false;
    // The empty set asks about every reached stage, also those passed over on an earlier screen.
    return NextReached({}) > 0;
}

void HalloweenPopupAnswer::Answer(double now, FrameBase& popup) {
    // Needs a popup that Answers has accepted, since the result of the cast is dereferenced at
    // once.
    AnswerScreen(now, *platform::detail::AsKnown<HalloweenPopup>(&popup));
}

HalloweenPopupAnswer::Step HalloweenPopupAnswer::PollHome(double now, bool homeReady) {
    if (fromHome_) {
        HalloweenPopup* screen = screen_.Get();
        const bool showing = screen && screen->gameObject().activeInHierarchy();
        // screen_ is null from the home tap until the popup is found, so not showing means either
        // not open yet or hidden again; screenShown_ tells the two apart.
        if (!showing) {
            // The tap lands a frame or two later; once the screen was met and has hidden, done.
            if (screenShown_ || now - openedAt_ > kClaimLandSeconds) {
                fromHome_ = false;
                screenShown_ = false;
                return Step::Idle;
            }
            if (auto* opened = ActiveObject<HalloweenPopup>()) screen_ = opened;
            return Step::Busy;
        }
        // Counted from the tap on the home button, not from the popup's appearance.
        if (now - openedAt_ > kScreenBoundSeconds) {
            Print("pumpkin: still open after " + std::to_string(static_cast<int>(kScreenBoundSeconds)) +
                  " s, closed");
            screen->Hide(nullptr, true);
            return Step::Busy;
        }
        AnswerScreen(now, *screen);
        return Step::Busy;
    }
    if (!homeReady || looked_) return Step::Idle;
    // Set before the tests, so the look is not repeated when no smash is due or the button cannot
    // be tapped.
    looked_ = true;
    if (!SmashDue()) return Step::Idle;
    HomeFrame* home = ActiveObject<HomeFrame>();
    platform::Button* button = home ? home->btnHalloween.Get() : nullptr;
    if (!Pressable(button) || !platform::UIPointer::Click(&button->gameObject())) return Step::Idle;
    fromHome_ = true;
    screenShown_ = false;
    screen_ = nullptr;
    openedAt_ = now;
    tapAt_ = now + kTapGapSeconds;
    return Step::Busy;
}

void HalloweenPopupAnswer::AnswerScreen(double now, HalloweenPopup& screen) {
    // A different popup, or the first poll of this one, starts afresh. The -1 below means no smash
    // is under way, since stages are 1 or more.
    if (screen_.Get() != &screen || !screenShown_) {
        screen_ = &screen;
        screenShown_ = true;
        settled_.clear();
        smashingStage_ = -1;
        closed_ = false;
        // The max keeps a later time that an earlier tap has already set.
        tapAt_ = std::max(tapAt_, now + kTapGapSeconds);
        const HalloweenPayload* payload = HalloweenService::FindPayload();
        const HalloweenConfig* config = HalloweenConfig::Instance();
        const int candies = payload ? payload->candies : 0;
        Print(fmt::format("pumpkin: popup open, {} candies, stage {} of {}", candies,
                          HalloweenService::ConvertToStage(candies), config ? config->GetMaxStage() : 0));
    }
    if (now < tapAt_) return;
    // A smash under way: its five taps once the pumpkin takes them, then the claim's landing; the
    // presentation is tapped away by the success-popup lines.
    if (smashingStage_ >= 0) {
        HalloweenBreakRewardPopup* smash = ActiveObject<HalloweenBreakRewardPopup>();
        const HalloweenPayload* payload = HalloweenService::FindPayload();
        const bool landed = payload && IsClaimed(*payload, smashingStage_);
        // While breaks remain the poll ends here, tapped or not, so the claim is judged only after
        // the last one.
        if (smash && smash->CountClickable() > 0) {
            if (smash->IsBreakEnabled() && TapButton(InnerButton(smash->btnBreak)))
                tapAt_ = now + kTapGapSeconds;
            return;
        }
        // A claim that has not landed is waited for until kClaimLandSeconds after the pumpkin's
        // tap; a landed one goes on at once.
        if (!landed && now - smashStartedAt_ < kClaimLandSeconds) return;
        if (smash || ActiveObject<PurchaseSuccessPopup>()) {
            // Printed once, as the presentation shows; the screen waits until it is gone.
            if (!settled_.count(smashingStage_) && landed) {
                Print(fmt::format("pumpkin: stage {} claimed {}", smashingStage_,
                                  RewardsText(smash ? smash->ShownRewards() : std::vector<Reward>{})));
                settled_.insert(smashingStage_);
            }
            // Bounds the wait for the presentation, so one that stays up cannot hold this stage
            // for ever.
            if (now - smashStartedAt_ < kClaimLandSeconds + kScreenBoundSeconds / 4) return;
        }
        if (!settled_.count(smashingStage_)) {
            Print(fmt::format("pumpkin: stage {} not claimed", smashingStage_));
            // Without this, NextReached could return the same stage again on the next poll.
            settled_.insert(smashingStage_);
        }
        smashingStage_ = -1;
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    if (screen.IsBlockingInput() || ActiveObject<PurchaseSuccessPopup>()) return;
    if (const int stage = NextReached(settled_); stage > 0) {
        // Stage 3 is btnsPumpkin[2]; a stage beyond the list gives a null button.
        const size_t at = static_cast<size_t>(stage - 1);
        platform::Button* pumpkin =
            at < screen.btnsPumpkin.size() ? InnerButton(screen.btnsPumpkin[at]) : nullptr;
        if (!TapButton(pumpkin)) {
            // A pumpkin a finger cannot reach is passed over.
            settled_.insert(stage);
            return;
        }
        smashingStage_ = stage;
        smashStartedAt_ = now;
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    platform::Button* close = InnerButton(screen.btnClose);
    if (!Pressable(close)) return;
    // The tap may be repeated after each gap until the popup hides, but the line is printed once.
    if (!closed_) Print("pumpkin: closed");
    closed_ = true;
    TapButton(close);
    tapAt_ = now + kTapGapSeconds;
}

}  // namespace tanglory
