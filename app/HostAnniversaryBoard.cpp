/*
 * Plays the anniversary board for the automatic player: opens it from home when there is something
 * to do, spends pickaxes on blocks, opens stage rewards and closes it. PollHome makes the opening
 * tap, and Answer then runs AnswerBoard on each look while the board shows. A look starts at most
 * one action, and ReportHit or ReportClaim must settle that action from the saved progress before
 * the next begins. Taps are spaced by tapAt_, and blocks or stages that fail are set aside until
 * the board is opened again, so the play cannot hang on one of them.
 */
#include "HostAnniversaryBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/anniversary/AnniversaryConfig.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/Reward.h"

namespace tanglory {
namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Only the object's name is lowered, so the part must come in lower case: "open" matches
// "BtnOpen", while "Open" would match nothing.
bool NameHas(const platform::GameObject& object, const std::string& part) {
    std::string name = object.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find(part) != std::string::npos;
}

// The first button under the object a player can press whose name has the part ("" for any).
platform::Button* PressableUnder(platform::GameObject& object, const std::string& part) {
    for (platform::Button* button : object.GetComponentsInChildren<platform::Button>())
        if ((part.empty() || NameHas(button->gameObject(), part)) && Pressable(button)) return button;
    return nullptr;
}

// Reads the stage's configured preview, not a record of what was granted. Pickaxes of this event
// get their own wording, such as "+5 pickaxes"; other rewards go through RewardText.
std::string StageRewardsText(int stageId) {
    const AnniversaryConfig* config = AnniversaryService::Config();
    const AnniversaryStageEntry* stage = config ? config->GetStage(stageId) : nullptr;
    std::string text;
    if (stage)
        for (const Reward& reward : stage->rewardPreview.rewards) {
            const bool pickaxes =
                reward.type == Reward::Type::Event && reward.eventId == AnniversaryService::EventId;
            text += (text.empty() ? "" : " ") +
                    (pickaxes ? fmt::format("+{} pickaxes", reward.amount) : RewardText(reward));
        }
    return text.empty() ? "nothing" : text;
}

// While any of these holds, AnswerBoard starts no new tap.
bool Busy(const AnniversaryPopup& board) {
    return board.IsCompletingStage() || board.IsAnimatingGift() || board.IsResolvingBlockHit() ||
           board.IsInteractionBlocked();
}

// The object of that name under the transform (depth first), or none.
// The stage rewards the track offers now, in stage order.
std::vector<int> OpenableStages(const AnniversaryProgressData& progress) {
    const AnniversaryConfig* config = AnniversaryService::Config();
    std::vector<int> stages;
    if (!config) return stages;
    // Earlier stages stay openable until they are claimed, the current one only once it is
    // completed. With CurrentStage 2 completed and only stage 0 claimed, the list is 1, 2.
    for (int stage = 0; stage < config->GetMaxStage(); ++stage) {
        if (progress.IsStageClaimed(stage)) continue;
        if (stage < progress.CurrentStage ||
            (stage == progress.CurrentStage && AnniversaryService::IsCurrentStageCompleted()))
            stages.push_back(stage);
    }
    return stages;
}

}  // namespace

// Answer converts its popup to the board without asking for its type, so this must be true of the
// popup first.
bool AnniversaryBoardAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<AnniversaryPopup>(popup); }

bool AnniversaryBoardAnswer::BoardDue() {
    if (!AnniversaryService::CanShowHomeIcon() || AnniversaryService::IsBlockedByTimeCheat()) return false;
    // An unclaimed reward is reason enough to open the board, even without pickaxes or with all
    // stages done. Otherwise it takes an unfinished stage and at least one pickaxe.
    if (AnniversaryService::HasUnclaimedRewards()) return true;
    return !AnniversaryService::HasCompletedAllStages() && AnniversaryService::GetTokenBalance() >= 1;
}

// Busy tells the caller that the board is on its way; Idle means that nothing is to be waited for
// here. The wait ends when the board shows or after kLandSeconds, so a tap that opens nothing does
// not block home for good.
AnniversaryBoardAnswer::Step AnniversaryBoardAnswer::PollHome(double now, bool homeReady) {
    if (opening_) {
        // The board's own answer takes over once it shows (the flow's popups come first).
        if (ActiveObject<AnniversaryPopup>() || now - openedAt_ > kLandSeconds) {
            opening_ = false;
            return Step::Idle;
        }
        return Step::Busy;
    }
    if (!homeReady || looked_) return Step::Idle;
    // Set before the checks, so a look that finds no board due, no button or a failed tap is used
    // up as well and is not repeated every frame.
    looked_ = true;
    if (!BoardDue()) return Step::Idle;
    HomeFrame* home = ActiveObject<HomeFrame>();
    platform::Transform* found = home ? FindNamed(home->transform(), "BtnAnniversary") : nullptr;
    if (!found || !found->gameObject().activeInHierarchy()) return Step::Idle;
    platform::Button* button = found->gameObject().GetComponentInChildren<platform::Button>();
    if (!TapButton(button)) return Step::Idle;
    Print("home: anniversary board");
    opening_ = true;
    openedAt_ = now;
    return Step::Busy;
}

void AnniversaryBoardAnswer::Answer(double now, FrameBase& popup) {
    AnswerBoard(now, *platform::detail::AsKnown<AnniversaryPopup>(&popup));
}

// Returns whether a tap went out, not whether the block broke; ReportHit learns that from the
// progress data.
bool AnniversaryBoardAnswer::TapBlock(AnniversaryPopup& board, int blockId) {
    std::vector<AnniversaryBlock*> cells = board.gameObject().GetComponentsInChildren<AnniversaryBlock>();
    for (AnniversaryBlock* cell : cells)
        if (cell->BlockId() == blockId) return TapButton(PressableUnder(cell->gameObject(), ""));
    // Cells are drawn but none with this id took the tap, so the block counts as covered. Calling
    // the handler here would hit a block that a player could not reach.
    if (!cells.empty()) return false;
    // No cell drawn at all: the tap goes to the handler a drawn cell would call.
    if (!standInSaid_) {
        standInSaid_ = true;
        Print("anniversary: the board draws no blocks; taps go to its tap handler");
    }
    board.OnBlockHit(blockId);
    return true;
}

bool AnniversaryBoardAnswer::TapOpenReward(AnniversaryPopup& board, int stageId) {
    std::vector<AnniversaryReward*> cells = board.gameObject().GetComponentsInChildren<AnniversaryReward>();
    // The stage id is used as an index into the reward cells, so this relies on the cells coming
    // in stage order.
    if (stageId < static_cast<int>(cells.size()))
        if (platform::Button* open = PressableUnder(cells[stageId]->gameObject(), "open")) return TapButton(open);
    if (!cells.empty()) return false;
    if (!standInSaid_) {
        standInSaid_ = true;
        Print("anniversary: the board draws no reward track; opens go to its open handler");
    }
    board.OnOpenStageReward(stageId);
    return true;
}

// Settles the pending hit by comparing the progress now with the copies taken before the tap. It
// may be called repeatedly: until the hit lands or kLandSeconds pass it prints nothing and leaves
// the hit pending.
void AnniversaryBoardAnswer::ReportHit(double now) {
    const AnniversaryProgressData after = AnniversaryService::GetProgressData();
    // A hit that completed the stage may have advanced it already (nothing to animate): the new
    // board holds the same ids again.
    const bool advanced = after.CurrentStage != stageBefore_;
    // The block has to have left the remaining list, unless the stage moved on: the new stage may
    // list the same id, and the hit would then look as if it had failed.
    const bool landed =
        advanced || (Contains(remainingBefore_, hitBlock_) && !Contains(after.RemainingBlockIds, hitBlock_));
    if (!landed) {
        if (now - hitAt_ < kLandSeconds) return;
        Print(fmt::format("anniversary: hit {} did not land", hitBlock_));
        // Not tried again during this opening, so one block that does not respond cannot hold up
        // the others.
        skipped_.insert(hitBlock_);
        hitBlock_ = -1;
        return;
    }
    const AnniversaryLayoutConfig* layouts = AnniversaryService::LayoutConfig();
    // Looked up for the stage that was hit, since the progress may already stand at the next one.
    const AnniversaryLayout* layout = layouts ? layouts->GetLayout(after.LayoutSet, stageBefore_) : nullptr;
    const int gifts = layout ? static_cast<int>(layout->anniversaryGifts.size()) : 0;
    std::string line = fmt::format("anniversary: hit {}", hitBlock_);
    // After an advance the collected list belongs to the new stage, so every gift of the old one
    // not collected before counts as revealed. With 3 gifts and only index 0 collected, the line
    // names gifts 2 and 3.
    if (advanced) {
        for (int gift = 0; gift < gifts; ++gift)
            if (!Contains(collectedBefore_, gift)) line += fmt::format(", gift {} revealed", gift + 1);
    } else {
        for (int gift : after.CollectedItemIds)
            if (!Contains(collectedBefore_, gift)) line += fmt::format(", gift {} revealed", gift + 1);
    }
    // Without an advance, the hit completes the stage only if it brought the collected count up to
    // the layout's gifts: 2 before and 3 after of 3 does, 3 before does not. A missing layout
    // gives 0 gifts and no completion on this path.
    const bool completed = advanced || (gifts > 0 && static_cast<int>(after.CollectedItemIds.size()) >= gifts &&
                                        static_cast<int>(collectedBefore_.size()) < gifts);
    if (completed) line += fmt::format(", stage {} complete", stageBefore_ + 1);
    Print(line);
    hitBlock_ = -1;
}

// Waits up to kLandSeconds for the claim to show in the progress; force reports the present state
// without waiting.
void AnniversaryBoardAnswer::ReportClaim(double now, bool force) {
    const bool claimed = AnniversaryService::GetProgressData().IsStageClaimed(claimingStage_);
    if (!claimed && !force && now - claimAt_ < kLandSeconds) return;
    Print(fmt::format("anniversary: stage {} reward {}", claimingStage_ + 1,
                      claimed ? StageRewardsText(claimingStage_) : std::string("not claimed")));
    // Settled whether claimed or not, so a reward that failed to open is not tapped again during
    // this opening.
    settled_.insert(claimingStage_);
    claimingStage_ = -1;
}

// One look at the board, in order of priority: settle the pending hit or claim, clear what lies
// over the board, hit a block, open a reward, and close only when none of these is left to do.
void AnniversaryBoardAnswer::AnswerBoard(double now, AnniversaryPopup& board) {
    // A new opening: another board, or the same one again after a while unseen (it is cached).
    const bool reopened = now - lastLook_ > kReopenGapSeconds;
    lastLook_ = now;
    if (board_.Get() != &board || reopened) {
        board_ = &board;
        hitBlock_ = -1;
        claimingStage_ = -1;
        skipped_.clear();
        settled_.clear();
        // Gives a newly opened board a moment before the first tap; max keeps a later time that
        // was already set.
        tapAt_ = std::max(tapAt_, now + kTapGapSeconds);
    }
    // A tap's outcome is read at once (the tap is handled as it lands); a claim's once the record
    // shows it.
    if (hitBlock_ >= 0) ReportHit(now);
    if (claimingStage_ >= 0) ReportClaim(now, false);
    // The rules popup over the board is closed as a player closes it.
    if (AnniversaryTutorialPopup* rules = ActiveObject<AnniversaryTutorialPopup>()) {
        // Falls back to the popup's own Close when no close button can be pressed, so the rules
        // cannot cover the board for good.
        if (!TapButton(PressableUnder(rules->gameObject(), "close"))) rules->Close();
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    // A stage reward's presentation is tapped away by the success-popup lines.
    if (ActiveObject<PurchaseSuccessPopup>()) return;
    // A new tap now would overwrite the state that the pending hit or claim is judged by, or land
    // during an animation.
    if (now < tapAt_ || hitBlock_ >= 0 || claimingStage_ >= 0 || Busy(board)) return;

    const AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    if (!AnniversaryService::HasCompletedAllStages() && progress.Pickaxes >= 1)
        for (int block : progress.RemainingBlockIds) {
            if (skipped_.count(block)) continue;
            // These copies must be taken before the tap: the board may handle it at once, and
            // ReportHit would then have nothing older to compare with.
            remainingBefore_.assign(progress.RemainingBlockIds.begin(), progress.RemainingBlockIds.end());
            collectedBefore_.assign(progress.CollectedItemIds.begin(), progress.CollectedItemIds.end());
            stageBefore_ = progress.CurrentStage;
            if (!TapBlock(board, block)) {
                // Covered for now: tried again at the next look, passed over after a while.
                if (coveredSince_ < 0) coveredSince_ = now;
                if (now - coveredSince_ > kLandSeconds) {
                    skipped_.insert(block);
                    coveredSince_ = -1;
                }
                // Ends the look without trying another block or closing the board, so a block
                // covered for a short time keeps its turn.
                return;
            }
            // A tap went out, so the next covered block starts its own wait from zero.
            coveredSince_ = -1;
            hitBlock_ = block;
            hitAt_ = now;
            ReportHit(now);
            tapAt_ = now + kTapGapSeconds;
            return;
        }
    // Reached only when no pickaxe or no untried block is left, so rewards are opened after the
    // hitting is done.
    for (int stage : OpenableStages(progress)) {
        if (settled_.count(stage)) continue;
        if (!TapOpenReward(board, stage)) {
            settled_.insert(stage);  // no open button a finger reaches: passed over
            continue;
        }
        claimingStage_ = stage;
        claimAt_ = now;
        ReportClaim(now, false);
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    if (TapButton(InnerButton(board.btnClose))) {
        tapAt_ = now + kTapGapSeconds;
        return;
    }
    // Without a close button that can be tapped the board is hidden directly, so the run does not
    // stay on it.
    board.Hide();
}

}  // namespace tanglory
