/*
 * Plays the event's popups by tapping their buttons and prints a line for what they showed. The
 * pieces meet in one file-wide State: OnFrameShown records the rank last seen as a board opens,
 * Answer reads it to print the rank line, and a tapped claim waits there until Poll sees the event
 * finished. That state is reset when a NightmareScreenLines is built and again when it is
 * destroyed, so two living at once would wipe each other's records. With none alive, boards are
 * still tapped but print no rank line, since no showing was recorded.
 */
#include "HostNightmare.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HostBuy.h"
#include "HostSupport.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

namespace {

// How often the icon is looked for while none is known (a scene search), in game seconds.
constexpr double kIconLookSeconds = 1.0;

// Joins name and amount pairs with commas, as in "Coins 500, Coins 20". An empty list reads
// "nothing", so the final line still says what was granted.
std::string Items(const std::vector<Reward>& rewards) {
    std::string items;
    for (const Reward& reward : rewards)
        items += (items.empty() ? "" : ", ") + RewardTypeName(reward.type) + " " + std::to_string(reward.amount);
    return items.empty() ? std::string("nothing") : items;
}

// What one showing of a board started from: the rank last seen as it opened.
struct BoardShowing {
    platform::Ref<FrameBase> popup;
    int32_t lastSeen = 0;
    bool printed = false;
};

// The end flow's claim, waiting for the flow to complete the event.
struct FinalClaim {
    int32_t rank = 0;
    std::vector<Reward> rewards;
};

// Kept outside the classes because the shown handler is a free function and Answer is static:
// neither has an object to keep it in.
struct State {
    BoardShowing board;
    std::optional<FinalClaim> claim;
};

State& Shared() {
    static State state;
    return state;
}

// Replacing the whole record also clears printed, so a popup object shown a second time gets a new
// line. Other frames leave the record alone.
void OnFrameShown(FrameBase* frame) {
    if (!frame || !platform::detail::IsA<NightmareLeaderboardPopupBase>(*frame)) return;
    // Before the board records what it shows: the rank the player saw last time.
    Shared().board = {frame, DizivUdedaruveService::GetLastSeenRank(), false};
}

// The board has nothing left to play: its load answered and no animation runs.
bool Settled(const NightmareLeaderboardPopupBase& board) { return !board.IsBoardLoading() && !board.IsAnimating(); }

// 0 stands for a board whose load gave no entries.
int32_t PlayerRank(const NightmareLeaderboardPopupBase& board) {
    return board.Entries() ? DizivUdedaruveLeaderboardView::FindPlayer(*board.Entries()).Rank : 0;
}

// Answer calls this on each pass until its tap takes, so the printed flag keeps it to one line per
// showing. A board other than the one last recorded prints nothing.
void PrintBoard(const NightmareLeaderboardPopupBase& board) {
    BoardShowing& showing = Shared().board;
    if (showing.popup.Get() != &board || showing.printed) return;
    showing.printed = true;
    // Answer calls in only after loading has ended, so absent entries here mean the load failed,
    // not that it is still running.
    if (!board.Entries()) {
        Print("nightmare leaderboard: load fail");
        return;
    }
    const int32_t size = static_cast<int32_t>(board.Entries()->size());
    // A last seen rank outside the list counts as no earlier look and starts from the bottom. With
    // 50 entries, 20 stays 20, while 0 or 60 becomes 50.
    const int32_t from = showing.lastSeen >= 1 && showing.lastSeen <= size ? showing.lastSeen : size;
    Print(fmt::format("nightmare leaderboard: rank {} → {}", from, PlayerRank(board)));
}

// The popup as a T when it is one.
template <class T>
T* As(FrameBase& popup) {
    return platform::detail::IsA<T>(popup) ? platform::detail::AsKnown<T>(&popup) : nullptr;
}

}  // namespace

struct NightmareScreenLines::Impl {
    // Held as a member because the destructor must remove the same delegate the constructor added.
    platform::Delegate<FrameBase*> shown{&OnFrameShown};
    platform::Ref<DizivUdedaruveHomeIcon> icon;
    double iconLookAt = 0;
    std::string rankText;
};

NightmareScreenLines::NightmareScreenLines() : impl_(std::make_unique<Impl>()) {
    // Cleared before subscribing, so a board or claim from an earlier run cannot be reported in
    // this one.
    Shared() = {};
    FrameBase::OnFrameShown.Add(impl_->shown);
}

NightmareScreenLines::~NightmareScreenLines() {
    FrameBase::OnFrameShown.Remove(impl_->shown);
    Shared() = {};
}

void NightmareScreenLines::Poll() {
    Impl& impl = *impl_;
    State& state = Shared();
    // Handled ahead of the icon, whose checks below return early. A missing payload, or one not
    // yet marked finished, leaves the claim waiting for a later frame.
    if (state.claim) {
        const auto payload = DizivUdedaruveService::FindPayload();
        if (payload && payload->finishedPopupShown) {
            Print(fmt::format("nightmare final: rank {}, granted {}", state.claim->rank, Items(state.claim->rewards)));
            state.claim.reset();
        }
    }
    DizivUdedaruveHomeIcon* icon = impl.icon.Get();
    if (!icon) {
        // The look time starts at 0, so the first poll searches at once. A search at 12.0 that
        // finds no icon puts the next one at 13.0.
        const double now = platform::Time::timeAsDouble();
        if (now < impl.iconLookAt) return;
        impl.iconLookAt = now + kIconLookSeconds;
        icon = DizivUdedaruveHomeIcon::Find();
        impl.icon = icon;
        if (!icon) return;
    }
    platform::Text* rank = icon->txtRank.Get();
    if (!rank || !icon->gameObject().activeInHierarchy() || !rank->gameObject().activeInHierarchy()) return;
    // Compared with the last text printed, which outlives the icon: coming home again with "#12"
    // still showing adds no line, and "#11" does. Blank text is not remembered.
    if (rank->text() == impl.rankText || rank->text().empty()) return;
    impl.rankText = rank->text();
    Print("nightmare icon: " + impl.rankText);
}

bool NightmareHomeAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<NightmareStartPopup>(popup) ||
           platform::detail::IsA<NightmareLeaderboardPopupBase>(popup);
}

void NightmareHomeAnswer::Answer(FrameBase& popup) {
    if (auto* start = As<NightmareStartPopup>(popup)) {
        if (TapButton(InnerButton(start->btnStart))) Print("nightmare start popup: Start");
        return;
    }
    if (auto* finish = As<NightmareLeaderboardFinishPopup>(popup)) {
        // Returning without a tap is normal while the board loads, animates or closes; the caller
        // has to offer the popup again later.
        if (!Settled(*finish) || finish->IsClosing()) return;
        PrintBoard(*finish);
        // A tap that did not take leaves before a claim is stored, so the next call can try again
        // without a false grant being reported.
        if (!TapButton(InnerButton(finish->btnClaim))) return;
        // What the end flow grants after the claim: the rank's rewards unless already taken, and
        // the milestones still unclaimed (both are claimed only once the board has hidden).
        const int32_t rank = PlayerRank(*finish);
        std::vector<Reward> rewards;
        if (!DizivUdedaruveService::IsEndRankRewardClaimed()) rewards = DizivUdedaruveRewards::GetRankRewards(rank);
        const std::vector<int32_t> milestones = DizivUdedaruveService::GetClaimableMilestones();
        for (const Reward& reward : DizivUdedaruveHomeStarter::GetMilestoneRewardsPreview(&milestones))
            rewards.push_back(reward);
        // Worked out now because, once the end flow has marked the rewards as claimed, the same
        // questions to the service would leave them out.
        Shared().claim = FinalClaim{rank, DizivUdedaruveRewards::Merge(rewards)};
        return;
    }
    if (auto* board = As<NightmareLeaderboardPopup>(popup)) {
        if (!Settled(*board) || board->IsClosing()) return;
        PrintBoard(*board);
        TapButton(InnerButton(board->btnClose));
    }
}

// False covers a missing frame manager, no such popup and a button that did not take the tap, so
// the caller can simply ask again on a later frame.
bool AnswerNightmareLosePopup() {
    FrameManager* frames = FrameManager::Instance();
    NightmareLosePopup* popup = frames ? frames->CheckShowingFrame<NightmareLosePopup>() : nullptr;
    if (!popup) return false;
    return TapButton(InnerButton(popup->btnHome));
}

}  // namespace tanglory
