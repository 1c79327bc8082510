/*
 * Runs a win showing in which several independent pieces meet: the frame's show animation, a board
 * request and two service events. OnShow resets the state, prepares the lost-token strike and asks
 * for the board; the answer either binds the rows directly or starts the rank glide. Strike and
 * glide both wait for _showAnimDone, which the base frame's completion callback sets. A request
 * number discards outdated board answers, and OnDisable stops the strike and the glide and puts
 * their objects back, so the same instance can be shown again.
 */
#include "events/nightmare/ui/NightmareWinPopup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "events/nightmare/ui/NightmareSpineIntro.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using View = DizivUdedaruveLeaderboardView;

constexpr float kVibrationFrequency = 220.f;
// The win vibration: a burst of light pulses, then one strong pulse.
constexpr float kWinVibrationDelay = 0.2f;
constexpr int kWinPulseAmplitude = 80;
constexpr int64_t kWinPulseMs = 100;
constexpr int kWinPulses = 8;
constexpr int kWinPulseGapMs = 120;
// Counted from the call that starts the burst, so the strong pulse comes 0.2 + 0.7 = 0.9 s into
// the routine.
constexpr float kWinFinalPulseDelay = 0.7f;
constexpr int kWinFinalAmplitude = 191;
constexpr int64_t kWinFinalMs = 200;
// One overtaken row.
constexpr int kStepAmplitude = 80;
constexpr int64_t kStepMs = 40;

// Accepts null, which lets callers pass template references that were never set.
void SetActive(platform::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
template <class T>
void SetActive(const platform::Ref<T>& component, bool active) {
    if (auto* c = component.Get()) SetActive(&c->gameObject(), active);
}
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) { SetActive(object.Get(), active); }

platform::RectTransform* RectOf(NightmareLeaderboardRow* row) {
    return row ? UiTemplate::RectOf(row->gameObject()) : nullptr;
}

// Smoothstep easing: slow at both ends, and clamped so that a late frame cannot overshoot. For
// example, 0.25 gives 0.1875 - 0.03125 = 0.156.
float Smooth(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return 3.f * u * u - 2.f * u * u * u;
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void NightmareWinPopup::Awake() {
    if (auto* claim = btnClaim.Get()) claim->OnClicked.Add(this, &NightmareWinPopup::OnClaim);
    if (auto* row = myRow.Get()) {
        // Either effect may be missing; the row is then handed null for that one.
        platform::GameObject* upFx = rankUpFx ? &rankUpFx->gameObject() : nullptr;
        platform::GameObject* finishFx = rankFinishFx ? &rankFinishFx->gameObject() : nullptr;
        row->AttachRankFx(upFx, finishFx);
    }
}

void NightmareWinPopup::OnEnable() { Subscribe(true); }

void NightmareWinPopup::OnDisable() {
    Subscribe(false);
    // Answers still on their way belong to a showing that is over.
    ++_rankRequest;
    // Stopping also restores: the rows return to their captured places and the strike to its full
    // height, so the next showing does not begin from a half-played animation.
    StopRankAnim();
    StopTokenLostStrike();
    HideWinSkeleton();
}

void NightmareWinPopup::OnDestroy() {
    Subscribe(false);
    if (auto* claim = btnClaim.Get()) claim->OnClicked.Remove(this, &NightmareWinPopup::OnClaim);
    if (_tokenLostTween) _tokenLostTween.Kill();
}

void NightmareWinPopup::Subscribe(bool on) {
    // Makes repeated calls harmless: OnDestroy may follow OnDisable, and the handlers are still
    // added and removed just once per change.
    if (on == _subscribed) return;
    _subscribed = on;
    if (on) {
        DizivUdedaruveService::TokensPushed.Add(this, &NightmareWinPopup::BindMyRank);
        DizivUdedaruveAttempt::Changed.Add(this, &NightmareWinPopup::RefreshTokenLost);
    } else {
        DizivUdedaruveService::TokensPushed.Remove(this, &NightmareWinPopup::BindMyRank);
        DizivUdedaruveAttempt::Changed.Remove(this, &NightmareWinPopup::RefreshTokenLost);
    }
}

void NightmareWinPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // This state is reset before the base call because the completion callback sets _showAnimDone;
    // a reset after it would lose the signal if the callback ran during the call, and the glide
    // would wait forever.
    _tokenLostStrikePlayed = false;
    _showAnimDone = false;
    _shownTokens = TempData::NightmareTokensEarned;
    _shownRankBefore = TempData::NightmareRankBeforeRun;
    _shownRankAfter = 0;
    _rankBound = false;

    // The popup may be gone when the show animation ends, so the callback checks it first. The
    // caller's onCompleted is invoked either way.
    platform::Ref<NightmareWinPopup> self(this);
    FrameBase::OnShow(
        [self, onCompleted = std::move(onCompleted)] {
            if (self) self->OnShowAnimationDone();
            if (onCompleted) onCompleted();
        },
        instant);

    _isClicked = false;
    if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::win_celebration);
    SetEffectsActive(true);
    PlayWinSkeleton();

    if (auto* text = txtTokens.Get()) text->SetText(DizivUdedaruveGameplay::GetWinTokenText(_shownTokens));
    _shownTokensCounted = DizivUdedaruveGameplay::ShouldShowWinTokens();
    SetTokenLostVisible(!_shownTokensCounted);

    // Allows one glide per showing. The rows below stay hidden until a board answer arrives, so
    // the rank of an earlier showing is not seen.
    _rankAnimPlayed = false;
    StopRankAnim();
    SetActive(myRow, false);
    SetActive(rowAbove, false);
    SetActive(rowBelow, false);
    SetRankChange(0);

    BindMyRank();

    if (_vibrationRoutine) StopCoroutine(_vibrationRoutine);
    _vibrationRoutine = {};
    if (SettingManager::Find()) _vibrationRoutine = StartCoroutine(WinVibration());
}

void NightmareWinPopup::OnShowAnimationDone() {
    // Releases the wait loop in PlayRankChange as well as the strike, which until now was held at
    // zero height.
    _showAnimDone = true;
    if (tokenLost && tokenLost->activeSelf() && !_tokenLostStrikePlayed && isActiveAndEnabled()) PlayTokenLostStrike();
}

platform::Routine NightmareWinPopup::WinVibration() {
    co_await platform::WaitForSeconds{kWinVibrationDelay};
    if (auto* settings = SettingManager::Find())
        settings->VibratePattern(kWinPulseAmplitude, kVibrationFrequency, kWinPulseMs, kWinPulses, kWinPulseGapMs, 0,
                                 true);
    co_await platform::WaitForSeconds{kWinFinalPulseDelay};
    SettingManager::Vibrate(kWinFinalAmplitude, kVibrationFrequency, kWinFinalMs);
}

// ------------------------------------------------------------------ claim

void NightmareWinPopup::OnClaim() {
    // The first press wins. Later ones must not hide the popup or leave the level again.
    if (_isClicked) return;
    _isClicked = true;
    SetEffectsActive(false);
    HideWinSkeleton();
    Hide();
    DizivUdedaruveGameplay::ExitToHome();
}

// ------------------------------------------------------------------ effects

void NightmareWinPopup::SetEffectsActive(bool active) {
    SetActive(objContentGroup, active);
    SetActive(objConfetti, active);
    SetActive(objWinVfx, active);
}

void NightmareWinPopup::PlayWinSkeleton() {
    NightmareSpineIntro::Play(winSkeleton.Get(), winStartAnimation, winIdleAnimation);
    // Restarted, so its own animation plays from the start at every showing.
    if (auto* vfx = objWinVfx.Get()) {
        vfx->SetActive(false);
        vfx->SetActive(true);
    }
}

void NightmareWinPopup::HideWinSkeleton() {
    NightmareSpineIntro::Hide(winSkeleton.Get());
    SetActive(objWinVfx, false);
}

// ------------------------------------------------------------------ lost tokens

std::string NightmareWinPopup::FormatOfflineTokenLost(const std::string& text, int32_t tokens) {
    if (text.empty()) return text;
    const std::string placeholder = TokenCountPlaceholder;
    const std::string count = std::to_string(tokens);
    std::string out;
    size_t from = 0;
    // A single pass: the search resumes after the placeholder, so inserted digits are not scanned
    // again. With 12 tokens, "X of X" becomes "12 of 12".
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += count;
        from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string NightmareWinPopup::GetTokenLostText(int32_t tokens) {
    return FormatOfflineTokenLost(platform::LocalizationManager::Instance().GetTranslation(TokenLostTerm), tokens);
}

void NightmareWinPopup::RefreshTokenLost() {
    // Whether the tokens count can change while the popup is open, so the answer is asked for
    // again at each change of the attempt.
    _shownTokensCounted = DizivUdedaruveGameplay::ShouldShowWinTokens();
    SetTokenLostVisible(!_shownTokensCounted);
}

void NightmareWinPopup::SetTokenLostVisible(bool visible) {
    if (auto* strike = tokenLost.Get()) {
        SetActive(strike, visible);
        // Hiding also stops the strike. Once it has played, a refresh that keeps the note visible
        // leaves it alone instead of replaying it.
        if (!visible)
            StopTokenLostStrike();
        else if (!_tokenLostStrikePlayed)
            ShowTokenLostStrike();
    }
    if (auto* note = txtTokenLost.Get()) {
        SetActive(&note->gameObject(), visible);
        if (visible) note->SetText(GetTokenLostText(TempData::NightmareTokensEarned));
    }
}

void NightmareWinPopup::ReadStrikeRestScale() {
    // NaN means not read yet. The rest size is taken from x because this code animates only y, so
    // x still holds the template's value even in the middle of a strike. The same number is then
    // used for y, which relies on the template's scale being equal on both axes.
    if (std::isnan(_tokenLostScaleX) && tokenLost) _tokenLostScaleX = tokenLost->transform().localScale().x;
}

void NightmareWinPopup::SetStrikeScaleY(float y) {
    if (!tokenLost) return;
    platform::Transform& t = tokenLost->transform();
    platform::Vector3 scale = t.localScale();
    scale.y = y;
    t.SetLocalScale(scale);
}

void NightmareWinPopup::ShowTokenLostStrike() {
    if (_showAnimDone) {
        PlayTokenLostStrike();
        return;
    }
    // Invisible until the show animation has ended, then it grows.
    ReadStrikeRestScale();
    // Killed first, or a running tween would write its own height over the zero.
    if (_tokenLostTween) _tokenLostTween.Kill();
    SetStrikeScaleY(0.f);
}

void NightmareWinPopup::PlayTokenLostStrike() {
    // Marked at the start, not the end, so a token refresh during the tween does not begin it
    // again.
    _tokenLostStrikePlayed = true;
    if (!tokenLost) return;
    ReadStrikeRestScale();
    if (_tokenLostTween) _tokenLostTween.Kill();
    SetStrikeScaleY(0.f);
    _tokenLostTween = platform::DOScaleY(&tokenLost->transform(), _tokenLostScaleX, tokenLostStrikeDuration)
                          .SetDelay(tokenLostStrikeDelay)
                          .SetEase(platform::Ease::OutCubic)
                          .SetUpdate(true);
}

void NightmareWinPopup::StopTokenLostStrike() {
    if (_tokenLostTween) _tokenLostTween.Kill();
    _tokenLostTween.Reset();
    // A killed tween leaves y somewhere between zero and full height. While the rest scale is
    // still NaN nothing has been squashed, so there is nothing to restore.
    if (tokenLost && !std::isnan(_tokenLostScaleX)) SetStrikeScaleY(_tokenLostScaleX);
}

// ------------------------------------------------------------------ board and rank

void NightmareWinPopup::SetRankChange(int32_t change) {
    // Zero hides both markers; the glide relies on that until it has landed.
    SetActive(objRankUp, change > 0);
    SetActive(objRankDown, change < 0);
}

void NightmareWinPopup::BindNeighborRow(NightmareLeaderboardRow* row, const Entries& entries, int32_t playerIndex,
                                        int32_t index) {
    if (!row) return;
    // The first player on the board has index -1 above and the last has index size below, so that
    // side is hidden. The playerIndex test matters when the player is not on the board: -1 + 1 = 0
    // would otherwise show the top entry as the neighbour below.
    const bool shown =
        !entries.empty() && playerIndex >= 0 && index >= 0 && index < static_cast<int32_t>(entries.size());
    SetActive(&row->gameObject(), shown);
    if (shown) row->Bind(entries[static_cast<size_t>(index)]);
}

void NightmareWinPopup::BindNeighborRows(const Entries& entries, int32_t playerIndex) {
    BindNeighborRow(rowAbove.Get(), entries, playerIndex, playerIndex - 1);
    BindNeighborRow(rowBelow.Get(), entries, playerIndex, playerIndex + 1);
}

void NightmareWinPopup::BindMyRank() {
    if (!myRow) return;
    // Each request takes a new number and only the newest is accepted. With requests 4 and 5 open,
    // answer 4 is dropped whichever arrives first.
    const int32_t request = ++_rankRequest;
    platform::Ref<NightmareWinPopup> self(this);
    View::LoadEntries([self, request](bool loaded, std::optional<Entries> entries) {
        if (!self) return;
        // The pointer is valid only during this call; what outlives it, such as the glide, must
        // copy the entries.
        self->OnBoardLoaded(request, loaded, entries ? &*entries : nullptr);
    });
}

void NightmareWinPopup::OnBoardLoaded(int32_t request, bool loaded, const Entries* entries) {
    if (request != _rankRequest || !myRow) return;
    // A newer board replaces a glide in progress. If that glide was still waiting for the show
    // animation, _rankAnimPlayed is false and a new one may start; otherwise the rows are bound at
    // their final places.
    StopRankAnim();
    SetActive(myRow, true);
    if (!loaded || !entries) {
        BindOfflineRank();
        SetRankChange(0);
        return;
    }
    const DizivUdedaruveLeaderboardEntry player = View::FindPlayer(*entries);
    // The index finds the neighbours, while the displayed rank comes from the entry. Without the
    // player in the list the index stays -1: the player's row is still bound, but there are no
    // neighbours and no glide.
    int32_t playerIndex = -1;
    for (size_t i = 0; i < entries->size(); ++i)
        if ((*entries)[i].IsPlayer) {
            playerIndex = static_cast<int32_t>(i);
            break;
        }
    myRow->Bind(player);
    _shownRankAfter = player.Rank;
    _rankBound = true;

    const int32_t rankBefore = TempData::NightmareRankBeforeRun;
    // The accepted result may fill the rank before the run after the show: the line follows it.
    _shownRankBefore = rankBefore;
    const int32_t change = DizivUdedaruveGameplay::GetRankChange(rankBefore, player.Rank);
    if (change != 0 && playerIndex >= 0 && !_rankAnimPlayed && isActiveAndEnabled()) {
        // The markers stay off during the glide; PlayRankChange sets them once the row has
        // settled.
        SetRankChange(0);
        _rankAnimRoutine = StartCoroutine(PlayRankChange(*entries, playerIndex, rankBefore));
        return;
    }
    BindNeighborRows(*entries, playerIndex);
    SetRankChange(change);
}

void NightmareWinPopup::BindOfflineRank() {
    int32_t rank = TempData::NightmareRankBeforeRun;
    Entries board;
    // Below 1 means that no rank was captured before the run, so the last seen rank stands in. If
    // that is unknown too, the offline board is used in its own order.
    if (rank < 1) {
        rank = DizivUdedaruveService::GetLastSeenRank();
        board = View::GetOfflineBoard();
        if (rank > 0) board = View::MovePlayerTo(board, rank);
    } else {
        board = View::MovePlayerTo(View::GetOfflineBoard(), rank);
    }
    // Name and other details come from the current player info, while the rank below comes from
    // the moved entry.
    DizivUdedaruveLeaderboardEntry info = View::GetPlayerInfo();
    info.IsPlayer = true;
    int32_t playerIndex = -1;
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i].IsPlayer) {
            playerIndex = static_cast<int32_t>(i);
            break;
        }
    _rankBound = true;
    // With no player entry on the board, the row is shown alone with the rank found above.
    if (playerIndex < 0) {
        info.Rank = rank;
        myRow->Bind(info);
        _shownRankAfter = rank;
        SetActive(rowAbove, false);
        SetActive(rowBelow, false);
        return;
    }
    DizivUdedaruveLeaderboardEntry& entry = board[static_cast<size_t>(playerIndex)];
    info.Rank = entry.Rank;
    entry = info;
    myRow->Bind(entry);
    _shownRankAfter = entry.Rank;
    BindNeighborRows(board, playerIndex);
}

// ------------------------------------------------------------------ rank animation

float NightmareWinPopup::RankStepDuration(int32_t steps) const {
    // Shares the total time among the steps, within the bounds. With the default settings, 10
    // steps give 0.27 s, cut to 0.1 (1 s in all); 50 give 0.054 (2.7 s); 200 give 0.0135, raised
    // to 0.03 (6 s). Fewer than 2 steps divide by 1, which avoids a division by zero, and the
    // inner max keeps the bounds in order, as std::clamp requires.
    const float perStep = rankAnimTotalDuration / static_cast<float>(steps < 2 ? 1 : steps);
    return std::clamp(perStep, rankAnimMinStep, std::max(rankAnimMinStep, rankAnimMaxStep));
}

// The entries are taken by value because the coroutine runs on long after the caller's board is
// gone.
platform::Routine NightmareWinPopup::PlayRankChange(Entries entries, int32_t playerIndex, int32_t rankBefore) {
    Entries others;
    others.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int32_t>(i) != playerIndex) others.push_back(entries[i]);
    const int32_t count = static_cast<int32_t>(others.size());
    // Positions count the other rows above the player. Going from rank 8 to index 4 gives from =
    // 7, to = 4 and 3 steps up. A rank beyond the loaded board is clamped to its end, so the glide
    // then starts from the last place.
    const int32_t from = std::clamp(rankBefore - 1, 0, count);
    const int32_t to = std::clamp(playerIndex, 0, count);
    const int32_t steps = std::abs(to - from);
    const bool up = to < from;

    PrepareRankAnimRows();
    // Sets the starting picture, with a gap open at the old rank, before the wait, so the popup
    // already shows it while it animates in.
    int32_t lastAbove = ApplyRankGlide(others, static_cast<float>(from), 1.f);

    while (!_showAnimDone) co_await platform::WaitForNextFrame{};
    // Set only after the wait, so a board that arrives earlier can still restart the glide with
    // newer ranks.
    _rankAnimPlayed = true;
    co_await platform::WaitForSecondsRealtime{rankAnimStartDelay};

    if (myRow) myRow->SetRankMoving(true, up);
    co_await PlayRowLift(true);

    const float gapDuration = rankAnimGapDuration;
    // Closes the gap the lifted row left. A zero duration skips the loop, and with it the
    // division.
    for (float t = 0.f; t < gapDuration; t += platform::Time::unscaledDeltaTime()) {
        ApplyRankGlide(others, static_cast<float>(from), 1.f - t / gapDuration);
        co_await platform::WaitForNextFrame{};
    }

    // Zero when the clamped positions coincide; the glide loop is then skipped.
    const float glide = RankStepDuration(steps) * static_cast<float>(steps);
    for (float t = 0.f; t < glide; t += platform::Time::unscaledDeltaTime()) {
        const float position =
            static_cast<float>(from) + static_cast<float>(to - from) * std::clamp(t / glide, 0.f, 1.f);
        const int32_t above = ApplyRankGlide(others, position, 0.f);
        if (above != lastAbove) {
            lastAbove = above;
            PlayStepFeedback();
        }
        co_await platform::WaitForNextFrame{};
    }
    // The loop can end before a frame has drawn the final position, so a last crossing still gets
    // its feedback here.
    if (lastAbove != to) PlayStepFeedback();

    co_await PlayRowLift(false);

    for (float t = 0.f; t < gapDuration; t += platform::Time::unscaledDeltaTime()) {
        ApplyRankGlide(others, static_cast<float>(to), t / gapDuration);
        co_await platform::WaitForNextFrame{};
    }

    ResetRankAnimRows();
    // The board's own rank replaces the counted one, which is only a position in the list and can
    // differ from it.
    const int32_t finalRank = entries[static_cast<size_t>(playerIndex)].Rank;
    if (myRow) {
        if (up) myRow->PlayRankFinishFx();
        myRow->SetRank(finalRank);
    }
    BindNeighborRows(entries, playerIndex);
    SetRankChange(DizivUdedaruveGameplay::GetRankChange(rankBefore, finalRank));
    if (steps > 0)
        if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::nightmare_rank_complete);
    // Cleared last: IsRankSettled turns true here, after the rows have been bound.
    _rankAnimRoutine = {};
}

platform::Routine NightmareWinPopup::PlayRowLift(bool up) {
    if (!myRow) co_return;
    const float duration = rankAnimLiftDuration;
    for (float t = 0.f; t < duration; t += platform::Time::unscaledDeltaTime()) {
        if (!myRow) co_return;
        const float lift = Smooth(t / duration);
        myRow->SetLift(up ? lift : 1.f - lift, rankAnimLiftScale);
        co_await platform::WaitForNextFrame{};
    }
    // The loop stops short of its end, so the exact final lift is set here.
    if (myRow) myRow->SetLift(up ? 1.f : 0.f, rankAnimLiftScale);
}

void NightmareWinPopup::PlayStepFeedback() {
    ++_stepFeedbacks;
    if (auto* settings = SettingManager::Find()) {
        SettingManager::Vibrate(kStepAmplitude, kVibrationFrequency, kStepMs);
        settings->PlaySound(EnumAudio::nightmare_rank_step);
    }
}

void NightmareWinPopup::StopRankAnim() {
    // With no glide running the rows are left untouched, so callers can call this freely.
    if (!_rankAnimRoutine) return;
    StopCoroutine(_rankAnimRoutine);
    _rankAnimRoutine = {};
    ResetRankAnimRows();
}

void NightmareWinPopup::PrepareRankAnimRows() {
    // The resting places are read once, before the first glide moves the rows; later glides reuse
    // them and ResetRankAnimRows returns the rows there.
    if (!_rowPositionsCaptured && rowAbove && rowBelow) {
        auto* above = RectOf(rowAbove.Get());
        auto* below = RectOf(rowBelow.Get());
        if (above && below) {
            _abovePosition = above->anchoredPosition();
            _belowPosition = below->anchoredPosition();
            _rowPositionsCaptured = true;
        }
    }

    // Spare rows are kept between glides, so only those that have been destroyed are made again.
    std::erase_if(_spareRows, [](const platform::Ref<NightmareLeaderboardRow>& row) { return !row; });
    platform::RectTransform* below = RectOf(rowBelow.Get());
    if (spareRowTemplate && below) {
        platform::Transform* parent = below->parent();
        while (static_cast<int32_t>(_spareRows.size()) < SpareRowCount && parent) {
            NightmareLeaderboardRow* spare = nullptr;
            NightmareLeaderboardRow* templ = spareRowTemplate.Get();
            // The template row itself serves as a spare only when it belongs to this popup, and
            // only once; the remaining spares are built.
            const bool templateInside = templ->transform().IsChildOf(&transform());
            const bool templateTaken =
                std::any_of(_spareRows.begin(), _spareRows.end(), [templ](const auto& row) { return row.Get() == templ; });
            if (templateInside && !templateTaken) {
                spare = templ;
            } else {
                // Copies are built the way the template builds its rows, under rowBelow's parent.
                spare = BuildRow(parent->gameObject(), "SpareRow" + std::to_string(_spareRows.size()));
            }
            if (!spare) {
                platform::Debug::LogWarning("[DizivUdedaruve] win popup: no spare row could be made for the glide");
                break;
            }
            if (auto* rect = RectOf(spare)) {
                if (rect->parent() != parent) rect->SetParent(parent, false);
                // The same anchors, pivot and size as rowBelow make an anchored position mean the
                // same place for a spare as for the neighbour rows.
                rect->SetAnchors(below->anchorMin(), below->anchorMax());
                rect->SetPivot(below->pivot());
                rect->SetSizeDelta(below->sizeDelta());
                rect->SetLocalScale(below->localScale());
            }
            spare->gameObject().SetActive(false);
            _spareRows.emplace_back(spare);
        }
    }

    _animRows.clear();
    if (rowAbove) _animRows.push_back(rowAbove);
    if (rowBelow) _animRows.push_back(rowBelow);
    for (const auto& spare : _spareRows) _animRows.push_back(spare);
    // An index of -1 matches no board row, so the first use of each slot binds its content.
    _animRowIndex.assign(_animRows.size(), -1);
    _animRowRank.assign(_animRows.size(), 0);

    // Drawn over the rows it glides past.
    if (myRow) myRow->transform().SetAsLastSibling();
}

void NightmareWinPopup::ResetRankAnimRows() {
    // The neighbour rows get their places back but keep the entries the glide last gave them, so
    // the caller has to bind or hide them afterwards.
    if (myRow) myRow->SetRankMoving(false, true);
    if (_rowPositionsCaptured) {
        if (auto* above = RectOf(rowAbove.Get())) above->SetAnchoredPosition(_abovePosition);
        if (auto* below = RectOf(rowBelow.Get())) below->SetAnchoredPosition(_belowPosition);
    }
    for (const auto& spare : _spareRows) SetActive(spare, false);
}

int32_t NightmareWinPopup::ApplyRankGlide(const Entries& others, float position, float gap) {
    const int32_t count = static_cast<int32_t>(others.size());
    // Row i has its middle at i + 0.5, and the player has passed it once position is on the other
    // side. At 6.4 this gives ceil(5.9) = 6 rows above, so rank 7 is shown.
    const int32_t above = std::clamp(static_cast<int32_t>(std::ceil(position - 0.5f)), 0, count);
    if (myRow) myRow->SetRank(above + 1);
    const int32_t rows = static_cast<int32_t>(_animRows.size());
    if (rows == 0) return above;

    const int32_t n = std::min(rows, MaxGlideRows);
    // Centres the window on the player: with n = 4 and position 6, first is 5 + 1 - 2 = 4, so rows
    // 4 to 7 are drawn, two on each side.
    const int32_t first = static_cast<int32_t>(std::floor(position - 0.5f)) + 1 - n / 2;
    const platform::Vector2 mid = (_abovePosition + _belowPosition) * 0.5f;
    const platform::Vector2 half = (_abovePosition - _belowPosition) * 0.5f;
    std::vector<bool> placed(static_cast<size_t>(rows), false);
    for (int32_t i = first; i < first + n; ++i) {
        if (i < 0 || i >= count) continue;
        // A board row keeps its slot while the window moves. With 5 rows, window 4 to 7 uses slots
        // 4, 0, 1, 2, and window 3 to 6 uses 3, 4, 0, 1, so only slot 3 needs new content. As n is
        // not above rows, two board rows cannot share a slot.
        const size_t slot = static_cast<size_t>(i % rows);
        NightmareLeaderboardRow* row = _animRows[slot].Get();
        if (!row) continue;
        SetActive(&row->gameObject(), true);
        const bool isAbove = static_cast<float>(i) + 0.5f < position;
        // The player's entry is not in this list, so rows below it count one more: at position 6,
        // row 5 shows rank 6, the player 7 and row 6 rank 8.
        const int32_t shownRank = isAbove ? i + 1 : i + 2;
        // This runs each frame, so a row is bound again only when its entry or its rank has
        // changed.
        if (_animRowIndex[slot] != i || _animRowRank[slot] != shownRank) {
            _animRowIndex[slot] = i;
            _animRowRank[slot] = shownRank;
            DizivUdedaruveLeaderboardEntry entry = others[static_cast<size_t>(i)];
            entry.Rank = shownRank;
            row->Bind(entry);
        }
        const float side = isAbove ? -0.5f : 0.5f;
        // The player's row stays put and the others move past it; one unit is the height of one
        // row. At position 6 with gap 1, row 5 gets 6 - 5 = 1, the captured place above, and row 6
        // gets 6 - 7 = -1, the place below. With gap 0 they close in to 0.5 and -0.5.
        const float offset = position - (static_cast<float>(i) + 0.5f + side * gap);
        if (auto* rect = RectOf(row)) rect->SetAnchoredPosition(mid + half * offset);
        placed[slot] = true;
    }
    // Rows outside the window are hidden and lose their index, so they are bound afresh when they
    // come back.
    for (size_t slot = 0; slot < placed.size(); ++slot) {
        if (placed[slot]) continue;
        SetActive(_animRows[slot], false);
        _animRowIndex[slot] = -1;
    }
    return above;
}
