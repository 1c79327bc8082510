/*
 * Drives the event's icon on the home screen: its visibility, countdown, rank, claimable count and
 * the tokens that fly to it. InitHomeIcon hooks the button, the token push and the network
 * watcher, and Unhook undoes this on destruction. Refresh takes the state from the service into
 * _state, which the timer, the board prefetch and the token flight then go by, so it has to run
 * before them. Answers that come later reach the icon through a Ref that is tested first, as the
 * icon may be gone by then.
 */
#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "framework/net/NetworkStatusWatcher.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/SplashItem.h"

// Hashed once at start-up instead of at each token hit.
const int32_t DizivUdedaruveHomeIcon::Collect = platform::Animator::StringToHash("collect");

namespace {

// A missing object is skipped, and one already in the wanted state is not set again.
void SetActiveIf(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* target = object.Get(); target && target->activeSelf() != active) target->SetActive(active);
}

}  // namespace

DizivUdedaruveHomeIcon* DizivUdedaruveHomeIcon::Find() {
    return platform::FindObjectOfType<DizivUdedaruveHomeIcon>(true);
}

// ------------------------------------------------------------------ hooks

void DizivUdedaruveHomeIcon::InitHomeIcon() {
    _initialised = true;
    // Each hook has its own flag, so a repeated call adds no second handler, and one whose object
    // was missing the first time can still be added later.
    if (KitButton* tapped = button.Get(); tapped && !_buttonHooked) {
        tapped->OnClicked.Add(this, &DizivUdedaruveHomeIcon::OnClick);
        // Remembered apart from the button field, so that Unhook removes the handler from the very
        // object it was added to.
        _hookedButton = tapped;
        _buttonHooked = true;
    }
    if (!_tokensPushedHooked) {
        DizivUdedaruveService::TokensPushed.Add(this, &DizivUdedaruveHomeIcon::PrefetchBoard);
        _tokensPushedHooked = true;
    }
    if (NetworkStatusWatcher* watcher = NetworkStatusWatcher::Instance(); watcher && !_networkHooked) {
        watcher->OnStatusChanged.Add(this, &DizivUdedaruveHomeIcon::OnNetworkStatusChanged);
        _hookedWatcher = watcher;
        _networkHooked = true;
    }
}

void DizivUdedaruveHomeIcon::OnShowHomeIcon(HomeStartPhase phase) {
    if (phase != HomeStartPhase::Post) return;
    // An icon built inside the home screen's template wakes after the screen's awake moment.
    if (!_initialised) InitHomeIcon();
    DizivUdedaruveAttempt::Flush();
    // The answer may come after the icon is destroyed; the Ref is tested before use.
    platform::Ref<DizivUdedaruveHomeIcon> self(this);
    DizivUdedaruveService::RefreshServerState([self](bool updated) {
        if (updated && self) self->Refresh();
    });
    // Shows what is known now, without waiting for the service. It comes before PrefetchBoard,
    // which does nothing unless _state is already Active.
    Refresh();
    PrefetchBoard();
}

void DizivUdedaruveHomeIcon::OnDestroy() {
    AbstractHomeIcon::OnDestroy();
    Unhook();
}

// Clearing each flag makes a second call harmless and lets InitHomeIcon hook again. The Refs give
// null for a button or watcher already gone, and then there is nothing to remove.
void DizivUdedaruveHomeIcon::Unhook() {
    if (_buttonHooked) {
        if (KitButton* tapped = _hookedButton.Get()) tapped->OnClicked.Remove(this, &DizivUdedaruveHomeIcon::OnClick);
        _hookedButton.Reset();
        _buttonHooked = false;
    }
    if (_tokensPushedHooked) {
        DizivUdedaruveService::TokensPushed.Remove(this, &DizivUdedaruveHomeIcon::PrefetchBoard);
        _tokensPushedHooked = false;
    }
    if (_networkHooked) {
        if (NetworkStatusWatcher* watcher = _hookedWatcher.Get())
            watcher->OnStatusChanged.Remove(this, &DizivUdedaruveHomeIcon::OnNetworkStatusChanged);
        _hookedWatcher.Reset();
        _networkHooked = false;
    }
}

void DizivUdedaruveHomeIcon::Hide() {
    // With a content object only that is switched, and the icon's own object keeps its active
    // state. Without one the base class hides the whole icon, unless it is inactive already.
    if (content.Get()) {
        SetActiveIf(content, false);
        return;
    }
    if (gameObject().activeSelf()) AbstractHomeIcon::Hide();
}

void DizivUdedaruveHomeIcon::Show() {
    if (content.Get()) {
        SetActiveIf(content, true);
        return;
    }
    if (!gameObject().activeSelf()) AbstractHomeIcon::Show();
}

// ------------------------------------------------------------------ look

void DizivUdedaruveHomeIcon::Refresh() {
    const DizivUdedaruveIconState state = DizivUdedaruveService::GetHomeIconState();
    if (state != _state) {
        // Stored before the notification, so a listener that calls Refresh finds the state
        // unchanged and does not set off another round.
        _state = state;
        DizivUdedaruveService::NotifyHomeIconStateChanged();
    }
    // A hidden icon's texts and marks are left as they are; the next Refresh in a visible state
    // sets them.
    if (_state == DizivUdedaruveIconState::Hidden) {
        Hide();
        return;
    }
    Show();
    const bool finished = _state == DizivUdedaruveIconState::Finished;
    SetActiveIf(objActive, !finished);
    SetActiveIf(objFinished, finished);
    SetActiveIf(objNotiDot, DizivUdedaruveService::HasUnclaimedMilestone());
    RefreshClaimableCount();
    SetRankText(GetKnownRank());
    UpdateTimer();
}

void DizivUdedaruveHomeIcon::Update() {
    // Only the Active state counts down. Finished shows a fixed text that Refresh has already set.
    if (_state != DizivUdedaruveIconState::Active) return;
    const float now = platform::Time::unscaledTime();
    if (now < _nextTick) return;
    // Counted from now rather than from the missed tick, so a long frame is followed by one
    // update, not several.
    _nextTick = now + TickInterval;
    UpdateTimer();
}

void DizivUdedaruveHomeIcon::UpdateTimer() {
    if (_state == DizivUdedaruveIconState::Finished) {
        if (platform::Text* timer = txtTimer.Get()) timer->SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
        return;
    }
    platform::TimeSpan remaining;
    // With no remaining time to be had, the text stays as it was.
    if (!DizivUdedaruveService::TryGetTimeRemaining(remaining)) return;
    if (remaining <= platform::TimeSpan::Zero()) {
        // The window closed: the state has moved on. Refresh calls back here only in another
        // state (Finished or Hidden), so this cannot loop.
        if (_state == DizivUdedaruveIconState::Active && DizivUdedaruveService::GetHomeIconState() == _state) return;
        // Moves the icon on to its new state, which also sets the matching timer text or hides it.
        Refresh();
        return;
    }
    if (platform::Text* timer = txtTimer.Get()) timer->SetText(TextFormatUtils::FormatTimerDefault(remaining));
}

// The number shown is how many milestones can be claimed, not their token values.
void DizivUdedaruveHomeIcon::RefreshClaimableCount() {
    platform::Text* count = txtClaimableCount.Get();
    if (!count) return;
    const std::vector<int32_t> claimable = DizivUdedaruveService::GetClaimableMilestones();
    // With none the dot is hidden; its text is left as it was.
    if (claimable.empty()) return;
    count->SetText(std::to_string(claimable.size()));
}

void DizivUdedaruveHomeIcon::SetRankText(int32_t rank) {
    platform::Text* text = txtRank.Get();
    if (!text) return;
    const std::string shown = DizivUdedaruveLeaderboardView::GetRankText(rank);
    // Rank 7 shows as "#7"; rank 0 or below shows as a bare "--" without the sign.
    text->SetText(rank > 0 ? "#" + shown : shown);
}

int32_t DizivUdedaruveHomeIcon::GetKnownRank() const {
    std::optional<DizivUdedaruveLeaderboardView::Entries> board;
    // The last loaded board comes first, even when its cache time is over. The service's last seen
    // rank serves when there is no board or no row of the player in it.
    if (DizivUdedaruveLeaderboardView::TryGetLastLoadedEntries(board) && board) {
        for (const auto& entry : *board)
            if (entry.IsPlayer) return entry.Rank;
    }
    return DizivUdedaruveService::GetLastSeenRank();
}

// ------------------------------------------------------------------ board and network

void DizivUdedaruveHomeIcon::PrefetchBoard() {
    // Loads are for a running event with a connection. This is also the handler of TokensPushed,
    // so a push asks for the board again, subject to the view's cache.
    if (_state != DizivUdedaruveIconState::Active || !DizivUdedaruveGameplay::IsOnlineNow()) return;
    platform::Ref<DizivUdedaruveHomeIcon> self(this);
    DizivUdedaruveLeaderboardView::LoadEntries(
        [self](bool loaded, std::optional<DizivUdedaruveLeaderboardView::Entries> entries) {
            if (self) self->OnBoardLoaded(loaded, std::move(entries));
        });
}

void DizivUdedaruveHomeIcon::OnBoardLoaded(bool loaded,
                                           std::optional<std::vector<DizivUdedaruveLeaderboardEntry>> entries) {
    // A failed load leaves the rank on display as it is.
    if (!loaded || !entries) return;
    // A board without the player's row yields a default row with rank 0, shown as "--".
    SetRankText(DizivUdedaruveLeaderboardView::FindPlayer(*entries).Rank);
}

void DizivUdedaruveHomeIcon::OnNetworkStatusChanged(NetworkStatus status) {
    // Acts only when a connection is reported; other statuses change nothing on the icon.
    if (status != NetworkStatus::WiFi && status != NetworkStatus::MobileData) return;
    platform::Ref<DizivUdedaruveHomeIcon> self(this);
    DizivUdedaruveService::RefreshServerState([self](bool updated) {
        if (!self) return;
        // Refresh goes first so that PrefetchBoard judges by the new state. The board is asked for
        // even when the server state brought no update.
        if (updated) self->Refresh();
        self->PrefetchBoard();
    });
}

// ------------------------------------------------------------------ tap and tokens

void DizivUdedaruveHomeIcon::OnClick() { DizivUdedaruveHomeStarter::OpenLeaderboard(); }

void DizivUdedaruveHomeIcon::OnTokenHit() {
    platform::Animator* animator = iconAnimator.Get();
    // The trigger is set only on an animator that can play it; otherwise the hit passes without
    // animation.
    if (animator && animator->isActiveAndEnabled()) animator->SetTrigger(Collect);
}

platform::Routine DizivUdedaruveHomeIcon::PlayTokenFly() {
    // Cleared first, so a run that ends early leaves 0 and not the count of the flight before.
    _lastFlyCount = 0;
    const int32_t tokens = DizivUdedaruveGameplay::TakeTokensToFly();
    // Brings _state up to date for the test on the next line, and the icon's look along with it,
    // even when no tokens fly.
    Refresh();
    if (tokens <= 0 || _state == DizivUdedaruveIconState::Hidden || !tokenTemplate || !SplashItem::Find()) co_return;

    // The routine runs on its caller (the home flow), which may outlive the icon.
    platform::Ref<DizivUdedaruveHomeIcon> self(this);
    // The icon's place is final only once the layout has run at the end of a frame.
    co_await platform::WaitForNextFrame{};
    // Tested after each wait and before any member is used, because the icon may have been
    // destroyed during the wait.
    if (!self) co_return;
    platform::Canvas::ForceUpdateCanvases();
    co_await platform::WaitForEndOfFrame{};
    if (!self) co_return;

    platform::GameObject* source = tokenFlySource.Get();
    // Tokens start from the assigned source or else from the play button. With neither there is no
    // flight.
    if (!source) {
        if (ButtonPlayHome* play = platform::FindObjectOfType<ButtonPlayHome>()) source = &play->gameObject();
    }
    if (!source) co_return;
    // Without a target of their own the tokens fly to the icon itself.
    platform::GameObject* target = tokenFlyTarget ? tokenFlyTarget.Get() : &gameObject();
    platform::GameObject* picture = tokenTemplate.Get();
    if (!picture || !target) co_return;

    // At least 1, so that clamp's upper bound is not below its lower one when maxFlyItems is 0 or
    // negative. With maxFlyItems 10, 25 tokens fly as 10 pictures and 3 tokens as 3.
    const int32_t limit = std::max(1, maxFlyItems);
    const int32_t count = std::clamp(tokens, 1, limit);
    _lastFlyCount = count;
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::nightmare_token_hit_icon);

    // Shared with the callback, which may still run after this routine has timed out and its
    // locals are gone.
    auto done = std::make_shared<bool>(false);
    SplashItem::SplashFollowTarget(
        count, picture, source, target, TokenFlyLastDelay,
        [self] {
            if (self) self->OnTokenHit();
        },
        nullptr, [done] { *done = true; });
    // Bounds the wait: if the flight never reports its end, the home flow that runs this routine
    // still goes on.
    const float giveUpAt = platform::Time::unscaledTime() + TokenFlyTimeout;
    while (!*done && platform::Time::unscaledTime() < giveUpAt) co_await platform::WaitForNextFrame{};
}
