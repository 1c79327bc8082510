// The board popups' shared body: creation, showing, the board requests and their looks, the timer,
// the milestone progress and its grant, and what a hide stops and records.
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using View = DizivUdedaruveLeaderboardView;
using BoardRows = View::Entries;

// Rounds halves to the even neighbour, as the progress counter shows them.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// Accepts null and skips objects already in the wanted state, so it can be called on every
// refresh.
void SetActive(platform::Component* component, bool active) {
    if (component && component->gameObject().activeSelf() != active) component->gameObject().SetActive(active);
}

// The result points into the given rows and is valid only while they live; null when no row is the
// player's.
const DizivUdedaruveLeaderboardEntry* FindPlayerEntry(const BoardRows& entries) {
    for (const auto& entry : entries)
        if (entry.IsPlayer) return &entry;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void NightmareLeaderboardPopupBase::Awake() {
    // A second run would add the click handlers twice.
    if (_created) return;
    _created = true;
    OnCreated();
}

void NightmareLeaderboardPopupBase::OnCreated() {
    if (btnMilestoneGift) btnMilestoneGift->OnClicked.Add(this, &NightmareLeaderboardPopupBase::OnMilestoneGiftClicked);
    if (btnInfo) btnInfo->OnClicked.Add(this, &NightmareLeaderboardPopupBase::OnInfo);
    // The scroll rect is found before SetupStickyRow runs, which needs it as neighbour and drag
    // target. Inactive parents are searched too, as the popup may be created hidden.
    if (rowContainer) _scrollRect = rowContainer->GetComponentInParent<platform::ScrollRect>(true);
    if (platform::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->onValueChanged.Add(this, &NightmareLeaderboardPopupBase::OnListScrolled);
        // The viewport's mask is used only when none was assigned.
        if (!scrollMask && scroll->viewport()) scrollMask = scroll->viewport()->GetComponent<platform::RectMask2D>();
    }
    ClearTemplateRows();
    SetupStickyRow();
    CreateDebugButtons();
}

// Follows the scroll at once instead of waiting for the late frame.
void NightmareLeaderboardPopupBase::OnListScrolled(platform::Vector2) { UpdateStickyRow(); }

void NightmareLeaderboardPopupBase::Update() {
    // OnDisable sets the softness to 0, so it is asked for again each frame; the setter writes
    // only a difference.
    ApplyMaskSoftness(true);
    const float now = platform::Time::unscaledTime();
    if (now >= _nextTick) {
        _nextTick = now + TickInterval;
        RefreshTimer();
    }
}

void NightmareLeaderboardPopupBase::LateUpdate() { OnLateFrame(); }

// Late in the frame, so that rows moved by the frame's updates already have their new place.
void NightmareLeaderboardPopupBase::OnLateFrame() { UpdateStickyRow(); }

void NightmareLeaderboardPopupBase::OnDisable() {
    // The engine drops the routines with the object; the handles and flags follow.
    const bool rankChangeWasRunning = _rankAnimLive;
    // The state saved above has to be read before the routines are stopped and _rankAnimLive is
    // cleared, since the last step decides by it whether to record the rank.
    if (_rankAnimRoutine.IsRunning()) StopCoroutine(_rankAnimRoutine);
    if (_firstOpenScrollRoutine.IsRunning()) StopCoroutine(_firstOpenScrollRoutine);
    if (_milestoneRoutine.IsRunning()) StopCoroutine(_milestoneRoutine);
    _rankAnimRoutine = {};
    _firstOpenScrollRoutine = {};
    _milestoneRoutine = {};
    _rankAnimLive = false;
    // An answer still on its way belongs to this showing: the next one asks again.
    ++_loadRequest;
    _isBoardLoading = false;
    // A stopped routine does not reach its own end, so scrolling, the layout and the sticky row's
    // lift are put back here.
    if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(true);
    ApplyMaskSoftness(false);
    SetRankAnimLayoutFrozen(false);
    if (myRow) myRow->ResetLift();
    // Seen once, even when cut short: the next opening does not replay the same change.
    if (rankChangeWasRunning && !_rankAnimIsDebug) DizivUdedaruveService::SetLastSeenRank(_rankAnimTarget);
}

void NightmareLeaderboardPopupBase::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The popup object can be shown again after a close, and the flag from that close would keep
    // its buttons dead.
    _isClicked = false;
    DizivUdedaruveTrackingService::TrackLeaderboardOpened();
    Refresh();
}

// ------------------------------------------------------------------ board

void NightmareLeaderboardPopupBase::Refresh() {
    // The milestone routine is started before the load is flagged below. It still waits for the
    // board, because it first sleeps for its start delay and reads the flag only afterwards.
    RefreshTimer();
    StartMilestoneProgress();
    StopRankChange(false);
    StopFirstOpenScroll();

    // Only the newest request may fill the board. If request 3 is still under way when a refresh
    // makes it 4, the answer to 3 finds a different number and is dropped.
    const int32_t request = ++_loadRequest;
    if (DizivUdedaruveDebug::PreviewProfileAssets()) {
        ShowProfilePreview();
        return;
    }
    // Set before the call, because the answer may come inside it and clear the flag; set
    // afterwards, the flag would stay on.
    _isBoardLoading = true;
    platform::Ref<NightmareLeaderboardPopupBase> self(this);
    View::LoadEntries([self, request](bool loaded, std::optional<BoardRows> entries) {
        NightmareLeaderboardPopupBase* popup = self.Get();
        if (!popup || request != popup->_loadRequest) return;
        popup->_isBoardLoading = false;
        // A successful answer without entries is treated as an empty board.
        popup->ApplyEntries(loaded, entries ? *entries : BoardRows{});
    });
    // The view may have answered from its cache inside the call: then nothing more to show.
    if (!_isBoardLoading || request != _loadRequest) return;
    // Until the answer comes, the last known board is shown, and the loading look only when there
    // is none.
    if (!ShowBoardPreview()) SetLoading(true);
}

void NightmareLeaderboardPopupBase::ShowProfilePreview() {
    // No answer is awaited for this board, so the milestone routine must not go on waiting for
    // one.
    _isBoardLoading = false;
    SetLoadFailed(false);
    const BoardRows board = DizivUdedaruveDebug::BuildProfilePreviewBoard();
    ShowBoard(board);
}

// Shows the last loaded board with the player at the rank seen last, which is where ApplyEntries
// starts its rank change, so the board does not jump when the answer arrives. False when there is
// no such board.
bool NightmareLeaderboardPopupBase::ShowBoardPreview() {
    std::optional<BoardRows> last;
    if (!View::TryGetLastLoadedEntries(last) || !last || last->empty()) return false;
    const int32_t size = static_cast<int32_t>(last->size());
    int32_t rank = DizivUdedaruveService::GetLastSeenRank();
    // A rank that does not fit the board becomes the last place: with 50 rows, both 0 and 73 turn
    // into 50.
    if (rank < 1 || rank > size) rank = size;
    SetLoadFailed(false);
    ShowBoard(View::MovePlayerTo(*last, rank));
    return true;
}

void NightmareLeaderboardPopupBase::ApplyEntries(bool loaded, const std::vector<DizivUdedaruveLeaderboardEntry>& entries) {
    if (!loaded) {
        // A board already on screen (the preview) stays; the failure shows only over nothing.
        if (!IsBoardShowing()) SetLoadFailed(true);
        return;
    }
    SetLoadFailed(false);
    _entries = entries;
    DizivUdedaruveService::MarkFirstFlowCompleted();
    const int32_t size = static_cast<int32_t>(entries.size());
    const int32_t toRank = View::FindPlayer(entries).Rank;
    const int32_t lastSeen = DizivUdedaruveService::GetLastSeenRank();
    // A player who has not seen a rank yet starts from the last place. With 50 entries and a new
    // rank of 8, the board is first drawn with the player at 50 and then animated to 8; with a
    // last seen rank of 12 it starts at 12.
    const int32_t startRank = lastSeen > 0 ? lastSeen : size;
    const bool active = gameObject().activeInHierarchy();
    // A start rank beyond the board, an unchanged rank or an inactive popup skips the animation
    // and shows the result directly.
    if (startRank >= 1 && startRank != toRank && startRank <= size && active) {
        ShowBoard(View::MovePlayerTo(entries, startRank));
        // Marks the change as a real one, so that OnDisable records its target rank if the popup
        // goes away in the middle.
        _rankAnimIsDebug = false;
        StartRankChange(startRank, toRank);
        return;
    }
    ShowBoard(entries);
    DizivUdedaruveService::SetLastSeenRank(toRank);
    // Without a seen rank this is reached on an active popup only when the player really is in
    // last place or the board is empty, since otherwise the rank change above has run.
    if (lastSeen < 1 && active) _firstOpenScrollRoutine = StartCoroutine(PlayFirstOpenScroll());
}

bool NightmareLeaderboardPopupBase::IsBoardShowing() const {
    const platform::ScrollRect* scroll = _scrollRect.Get();
    return scroll && scroll->gameObject().activeInHierarchy() && _activeRowCount > 0;
}

void NightmareLeaderboardPopupBase::SetListVisible(bool visible) {
    SetActive(_scrollRect.Get(), visible);
    // The sticky row follows the list row from the next update; hidden with the list at once.
    if (!visible) SetActive(myRow.Get(), false);
}

// Loading hides both the list and the failure text, so an earlier failure does not show during a
// new request.
void NightmareLeaderboardPopupBase::SetLoading(bool loading) {
    SetActive(txtLoadFail.Get(), false);
    SetListVisible(!loading);
}

void NightmareLeaderboardPopupBase::SetLoadFailed(bool failed) {
    if (platform::Text* text = txtLoadFail.Get()) {
        if (failed) text->SetText(LoadFailText);
        SetActive(text, failed);
    }
    SetListVisible(!failed);
}

void NightmareLeaderboardPopupBase::ShowBoard(const std::vector<DizivUdedaruveLeaderboardEntry>& entries) {
    // The order matters: the list is activated before its layout is measured, and RefreshRows
    // picks the player's row that RefreshPlayer then centres on.
    SetListVisible(true);
    RefreshRows(entries);
    RefreshPlayer(FindPlayerEntry(entries));
}

// A milestone routine that is merely waiting for the board does not count, so a slow load does not
// stop the player from closing the popup.
bool NightmareLeaderboardPopupBase::IsAnimating() const {
    return (_milestoneRoutine.IsRunning() && !_isBoardLoading) || _rankAnimRoutine.IsRunning() ||
           _firstOpenScrollRoutine.IsRunning();
}

// Called before Hide, so that further taps are refused while the popup closes. It also records the
// closing, so callers check IsClosing first to count it once.
void NightmareLeaderboardPopupBase::MarkClosing() {
    _isClicked = true;
    DizivUdedaruveTrackingService::TrackLeaderboardClosed(IsEndMode());
}

// ------------------------------------------------------------------ buttons

void NightmareLeaderboardPopupBase::OnInfo() {
    if (IsClosing() || IsAnimating()) return;
    DizivUdedaruveTrackingService::TrackLeaderboardInspect();
    NightmareTutorialPopup::RegisterTemplates();
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<NightmareTutorialPopup>();
}

void NightmareLeaderboardPopupBase::OnMilestoneGiftClicked() {
    // The threshold is below 1 once no milestone is left, and then there is no reward to show.
    if (IsAnimating() || _milestoneGiftThreshold < 1) return;
    TooltipContainer* tooltip = TooltipContainer::Instance();
    if (!tooltip) return;
    DizivUdedaruveTrackingService::TrackLeaderboardInspect();
    const std::vector<Reward> rewards =
        DizivUdedaruveRewards::Merge(DizivUdedaruveRewards::GetMilestoneRewards(_milestoneGiftThreshold));
    // The tooltip points at the gift picture, or at the button's own image if there is no picture.
    // With neither it is not shown.
    platform::GameObject* anchor = nullptr;
    if (imgMilestoneGift) {
        anchor = &imgMilestoneGift->gameObject();
    } else if (btnMilestoneGift && btnMilestoneGift->buttonImage) {
        anchor = &btnMilestoneGift->buttonImage->gameObject();
    }
    if (!anchor || rewards.empty()) return;
    tooltip->SetContent(rewards, anchor, false, 3, 0, -1, {0, 0}, {0, 0});
}

// ------------------------------------------------------------------ timer and milestones

void NightmareLeaderboardPopupBase::RefreshTimer() {
    platform::Text* text = txtTimer.Get();
    if (!text) return;
    platform::TimeSpan remaining;
    // The finished text also covers a remaining time that cannot be read or is not above zero, not
    // just the end flow.
    if (!IsEndMode() && DizivUdedaruveService::TryGetTimeRemaining(remaining) && remaining > platform::TimeSpan()) {
        text->SetText(TextFormatUtils::FormatTimerDefault(remaining));
        return;
    }
    text->SetText(TMPLocalizeUtils::GetLocalizedString("TOKEN_TIMER_FINISHED"));
}

void NightmareLeaderboardPopupBase::StartMilestoneProgress() {
    if (_milestoneRoutine.IsRunning()) StopCoroutine(_milestoneRoutine);
    _milestoneRoutine = {};
    const int32_t tokens = DizivUdedaruveService::GetDisplayTokens();
    // Starts where the last animation ended, held between 0 and the current tokens: 80 animated of
    // 120 plays from 80 to 120, while 150 animated of 120 starts at 120.
    const int32_t from = std::max(0, std::min(DizivUdedaruveService::GetMilestoneAnimatedTokens(), tokens));
    // An unclaimed milestone starts the routine even when the counter stands still, because the
    // claim happens at the routine's end.
    const bool nothingToPlay = from == tokens && !DizivUdedaruveService::HasUnclaimedMilestone();
    // Here the bar jumps to its value and this call claims nothing.
    if (nothingToPlay || !gameObject().activeInHierarchy() || IsEndMode()) {
        RefreshProgress(tokens);
        return;
    }
    RefreshProgress(from);
    _milestoneRoutine = StartCoroutine(PlayMilestoneProgress(from, tokens));
}

platform::Routine NightmareLeaderboardPopupBase::PlayMilestoneProgress(int32_t from, int32_t to) {
    // Real time, so the delay also passes while the game's time scale is 0.
    co_await platform::WaitForSecondsRealtime{MilestoneAnimStartDelay};
    // The bar fills once the board stands still.
    while (_isBoardLoading || IsRankAnimRunning()) co_await platform::WaitForNextFrame{};
    // Taps are allowed while the board loads, so a tooltip may be open for the milestone that is
    // about to change.
    if (TooltipContainer* tooltip = TooltipContainer::Instance(); tooltip && tooltip->Showing()) tooltip->HideWithAnim();
    const float duration = milestoneAnimDuration;
    float t = 0.f;
    while (t < duration) {
        // From 80 to 120, a quarter of the duration shows 90. From 80 to 85, half of it gives
        // 82.5, shown as 82. With a duration of 0 the loop is skipped and the bar goes straight to
        // its end.
        const double fraction = duration > 0.f ? std::clamp(static_cast<double>(t) / duration, 0.0, 1.0) : 1.0;
        RefreshProgress(RoundHalfEven(from + (to - from) * fraction));
        co_await platform::WaitForNextFrame{};
        t += platform::Time::unscaledDeltaTime();
    }
    // The loop's last frame usually stops short of the target, so the exact value is set here.
    RefreshProgress(to);
    // Cleared before the grant, so that IsAnimating no longer counts this routine when the rewards
    // are shown.
    _milestoneRoutine = {};
    // Claimed (and saved) before the grant: a crash in between loses a reward but never pays twice.
    const std::vector<int32_t> claimed = DizivUdedaruveService::ClaimReachedMilestones();
    DizivUdedaruveHomeStarter::GrantAndShowMilestoneRewards(claimed);
}

void NightmareLeaderboardPopupBase::RefreshProgress(int32_t tokens) {
    const DizivUdedaruveMilestoneProgress progress = View::GetMilestoneProgress(tokens);
    if (platform::Text* text = txtProgress.Get()) {
        // A next threshold of 0 or less means that no milestone is left; otherwise the text reads
        // like "120 / 200".
        text->SetText(progress.NextThreshold <= 0 ? TMPLocalizeUtils::GetLocalizedString("FINISHED")
                                                  : std::to_string(tokens) + " / " +
                                                        std::to_string(progress.NextThreshold));
    }
    if (platform::Slider* slider = sliderProgress.Get()) slider->SetNormalizedValue(progress.Fill);
    // Kept for OnMilestoneGiftClicked, which shows the rewards of the milestone displayed now.
    _milestoneGiftThreshold = progress.NextThreshold;
    if (btnMilestoneGift) SetActive(btnMilestoneGift.Get(), _milestoneGiftThreshold > 0);
    platform::Image* gift = imgMilestoneGift.Get();
    if (!gift || _milestoneGiftThreshold <= 0) return;
    const std::vector<int32_t> thresholds = DizivUdedaruveRewards::MilestoneThresholds();
    const auto found = std::find(thresholds.begin(), thresholds.end(), _milestoneGiftThreshold);
    if (found == thresholds.end()) return;
    // The sprite has the same index as its threshold: with thresholds 50, 100 and 200 and 100 as
    // the next one, it is sprite 1. If that sprite is missing or its name is empty, the picture
    // stays as it is.
    const size_t index = static_cast<size_t>(found - thresholds.begin());
    if (index >= milestoneGiftSprites.size() || milestoneGiftSprites[index].empty()) return;
    gift->SetSprite(milestoneGiftSprites[index]);
}
