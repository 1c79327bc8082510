/*
 * Answers an open season pass board one tap at a time, and opens it from the home pass button when
 * something waits there. PollHome and Answer both end in AnswerBoard, which the caller runs frame
 * by frame: it waits out popups over the board and count-ins, claims rewards one by one, may tap
 * activate, then closes. What was already tried on this opening is kept in board_, settled_ and
 * claimingStage_, while tapAt_ spaces the taps. Arrived must be called for each home visit, or
 * PollHome looks at the button just once.
 */
#include "HostMasterPassBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/Reward.h"

namespace tanglory {
namespace {

// A missing reward list and an empty one both give "nothing"; two rewards with the texts A and B
// give "A, B".
std::string RewardsText(const RewardPreview& preview) {
    std::string text;
    if (preview.rewards)
        for (const Reward& reward : *preview.rewards) text += (text.empty() ? "" : ", ") + RewardText(reward);
    return text.empty() ? "nothing" : text;
}

}  // namespace

bool MasterPassBoardAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<MasterPassPopup>(popup); }

bool MasterPassBoardAnswer::BoardDue() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // A pass that is not running, is blocked or is still locked is never due, whatever it has left
    // to claim.
    if (!payload || !payload->startedSession || payload->endedSession || MasterPassService::IsBlockedByTimeCheat() ||
        !MasterPassService::IsUnlockFeature())
        return false;
    const int32_t stage = MasterPassService::ConvertToStage(payload, payload->tokens);
    // Stage 0 and the stage reached both count. With stage 2 reached and the free rewards taken,
    // an unclaimed premium reward at stage 1 makes the board due only if the premium pass was
    // bought.
    for (int32_t s = 0; s <= stage; ++s)
        if (!payload->IsStageClaimed(s, false) || (payload->purchasePremiumPass && !payload->IsStageClaimed(s, true)))
            return true;
    // The stage before the uncounted tokens: with 50 tokens, 20 of them uncounted, the stages of
    // 30 and 50 are compared. Tokens that reach no new stage do not make the board due.
    const int32_t before =
        MasterPassService::ConvertToStage(payload, payload->tokens - TempData::PreMasterPassTokenCollectedForPopup);
    if (TempData::UseUpdateMasterPassTokenCollectPopup && before < stage) return true;
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    // Bank tokens count only for a bought pass already at its last stage.
    return TempData::UseUpdateMasterPassBankTokenCollectPopup && payload->purchasePremiumPass && config &&
           stage >= config->MaxStage(payload) && TempData::PreMasterPassBankTokenCollectedForPopup > 0;
}

FrameBase* MasterPassBoardAnswer::PopupOver() {
    // When both popups show, the explanation is answered first.
    if (auto* explanation = ActiveObject<MasterPassTutorialPopup>()) return explanation;
    return ActiveObject<MasterPassActivatePopup>();
}

FrameBase* MasterPassBoardAnswer::ActivateOpened() const {
    return activateTapped_ ? ActiveObject<MasterPassActivatePopup>() : nullptr;
}

void MasterPassBoardAnswer::Answer(double now, FrameBase& popup) {
    // The cast is dereferenced unchecked, so the caller must have had true from Answers for this
    // popup.
    AnswerBoard(now, *platform::detail::AsKnown<MasterPassPopup>(&popup));
}

// Busy holds the home flow from the tap on the home button until the board has hidden again, or
// has failed to show in time.
MasterPassBoardAnswer::Step MasterPassBoardAnswer::PollHome(double now, bool homeReady) {
    if (fromHome_) {
        MasterPassPopup* board = board_.Get();
        const bool showing = board && board->gameObject().activeInHierarchy();
        if (!showing) {
            // The tap lands a frame or two later; once the board was met and has hidden, done.
            if (boardShown_ || now - openedAt_ > kClaimLandSeconds) {
                fromHome_ = false;
                boardShown_ = false;
                return Step::Idle;
            }
            if (auto* opened = ActiveObject<MasterPassPopup>()) board_ = opened;
            return Step::Busy;
        }
        if (now - openedAt_ > kBoardBoundSeconds) {
            Print("pass board: still open after " + std::to_string(static_cast<int>(kBoardBoundSeconds)) +
                  " s, closed");
            // fromHome_ stays set here; the next poll finds the board hidden and ends the answer
            // through the branch above.
            board->Hide(nullptr, true);
            return Step::Busy;
        }
        AnswerBoard(now, *board);
        return Step::Busy;
    }
    if (!homeReady || looked_) return Step::Idle;
    // Set before the checks below, so a visit whose pass is not due, or whose button takes no tap,
    // is not looked at again until Arrived.
    looked_ = true;
    if (!BoardDue()) return Step::Idle;
    HomeFrame* home = ActiveObject<HomeFrame>();
    platform::Button* button = home ? home->btnMasterPassActive.Get() : nullptr;
    if (!Pressable(button)) return Step::Idle;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const int current = MasterPassService::ConvertToStage(payload, payload->tokens);
    const int before =
        MasterPassService::ConvertToStage(payload, payload->tokens - TempData::PreMasterPassTokenCollectedForPopup);
    countIn_.reset();
    // Left empty when the won tokens reach no new stage, so AnswerBoard prints no count-in line
    // for that opening.
    if (TempData::UseUpdateMasterPassTokenCollectPopup && before < current) countIn_ = std::make_pair(before, current);
    if (!platform::UIPointer::Click(&button->gameObject())) return Step::Idle;
    fromHome_ = true;
    boardShown_ = false;
    board_ = nullptr;
    openedAt_ = now;
    tapAt_ = now + kTapGapSeconds;
    return Step::Busy;
}

// Takes at most one action per look and returns, so the next look sees what the tap changed before
// choosing again.
void MasterPassBoardAnswer::AnswerBoard(double now, MasterPassPopup& board) {
    // A new opening, even of the same board object: PollHome stores board_ before the first
    // answer, so boardShown_ has to be tested too. activateTapped_ is left alone, since it holds
    // for the whole run.
    if (board_.Get() != &board || !boardShown_) {
        board_ = &board;
        boardShown_ = true;
        countInPrinted_ = false;
        settled_.clear();
        claimingStage_ = -1;
        noCloseSince_ = -1;
        tapAt_ = std::max(tapAt_, now + kTapGapSeconds);
    }
    // The explanation and the activate popup over the board are answered where they opened; a
    // claim's chest presentation by the success-popup lines.
    if (ActiveObject<MasterPassTutorialPopup>() || ActiveObject<MasterPassActivatePopup>() ||
        ActiveObject<PurchaseSuccessPopup>())
        return;
    if (now < tapAt_) return;
    // The first-time tutorial: its two targets, as they show.
    if (board.objectTutorial && board.objectTutorial->activeInHierarchy()) {
        // The second target is tried only when the first takes no tap, so one look never taps
        // both.
        if (TapButton(InnerButton(board.btnTutorial01)) || TapButton(InnerButton(board.btnTutorial02)))
            tapAt_ = now + kTapGapSeconds;
        return;
    }
    if (board.IsPlayingCollectAnimation()) {
        // Time spent in an animation does not count towards leaving a board without a close
        // button.
        noCloseSince_ = -1;
        if (countIn_ && !countInPrinted_) {
            countInPrinted_ = true;
            Print(fmt::format("pass board: count-in stage {} → {}", countIn_->first, countIn_->second));
        }
        return;
    }
    countIn_.reset();
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (claimingStage_ >= 0) {
        // The stored record decides whether the claim landed, not the row's look. A claim tapped
        // at 10.0 s is awaited until 13.0 s, then printed as "not claimed".
        const bool landed = payload && payload->IsStageClaimed(claimingStage_, claimingTrack_ != 0);
        if (!landed && now - claimTappedAt_ < kClaimLandSeconds) return;
        Print(fmt::format("pass claim: stage {} {} {}", claimingStage_, claimingTrack_ == 0 ? "free" : "premium",
                          landed ? claimLine_ : std::string("not claimed")));
        // Refused claims are settled too; otherwise the same reward would be tapped again after
        // every wait and the board never closed.
        settled_.insert({claimingStage_, claimingTrack_});
        claimingStage_ = -1;
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    for (MasterPassItem* row : board.Items()) {
        if (!row) continue;
        const int stage = row->StageIndex();
        for (int track = 0; track < 2; ++track) {
            const TokenItem::ItemStatus status = track == 0 ? row->FreeItemStatus() : row->PremiumItemStatus();
            if (status != TokenItem::ItemStatus::CanClaim || settled_.count({stage, track})) continue;
            // The record is checked beside the row, so a row still showing a reward as claimable
            // after its claim gets no second tap.
            if (payload && payload->IsStageClaimed(stage, track != 0)) continue;
            // Dragged into view first, as a player does.
            board.ScrollToIndex(stage, 0.f, platform::Ease::InOutSine);
            // The claim mark (shown exactly while the reward can be claimed) claims every kind of
            // reward, a chest as well; the reward cell itself only previews a chest.
            platform::Button* button = InnerButton(track == 0 ? row->freeClaimObj : row->premiumClaimObj);
            if (!TapButton(button)) {
                // A row without a reward a finger reaches is passed over.
                settled_.insert({stage, track});
                continue;
            }
            claimingStage_ = stage;
            claimingTrack_ = track;
            claimTappedAt_ = now;
            // The text is taken at the tap and printed only once the claim has landed.
            claimLine_ = RewardsText(track == 0 ? row->FreeReward() : row->PremiumReward());
            tapAt_ = now + kTapGapSeconds;
            return;
        }
    }
    // TapButton comes last in the condition, so the one try per run is spent only when the button
    // really took the tap.
    if (!activateTapped_ && buysPass_ && payload && !payload->purchasePremiumPass && buysPass_() &&
        TapButton(InnerButton(board.btnActive))) {
        Print("pass board: activate");
        activateTapped_ = true;
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    // Reached only when no reward is left to tap, so closing cannot skip one.
    if (TapButton(InnerButton(board.btnClose))) {
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    // Neither a count-in nor a way out: a player would leave the screen; the host closes it.
    if (noCloseSince_ < 0) noCloseSince_ = now;
    if (now - noCloseSince_ > kNoCloseSeconds) {
        Print("pass board: no close button, left");
        board.Hide(nullptr, true);
    }
}

}  // namespace tanglory
