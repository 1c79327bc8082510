// The board's rank-change animation, first-open scroll and debug rank buttons.
//
// A rank change lifts the sticky row, closes the ranks around the player's list row, glides that
// row over the others to its new place (one step feedback per rank passed), lowers the row, opens
// the gap at the destination and settles the list there. Phases run on unscaled time and the start
// delays on real time, so the game's time scale changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "framework/util/DevToolsPresence.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

using platform::RectTransform;
using platform::Vector2;

// Turns linear progress into an eased one with no slope at either end, so a movement starts and
// stops gently. Progress 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 stays 0.5, and anything outside 0 to
// 1 is pinned to the nearer end.
float Smoothstep(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return u * u * (3.f - 2.f * u);
}

RectTransform* RectOf(platform::Component* component) {
    return component ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

// Slots are measured in rows from the first one and may be fractional. With a step of (0, -100),
// slot 2.5 lies 250 units below the first row. A null row, or one without a RectTransform, is
// skipped.
void Place(platform::Component* row, Vector2 firstSlot, Vector2 slotStep, float slot) {
    if (RectTransform* rect = RectOf(row)) rect->SetAnchoredPosition(firstSlot + slotStep * slot);
}

// The first rectangle of that name in the tree (inactive ones included), in hierarchy order.
RectTransform* FindRectNamed(platform::Transform& root, const std::string& name) {
    // A matching name on a plain transform does not end the search; it goes on into the children.
    if (root.gameObject().name() == name)
        if (auto* rect = dynamic_cast<RectTransform*>(&root)) return rect;
    for (int i = 0; i < root.childCount(); ++i)
        if (RectTransform* found = FindRectNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void NightmareLeaderboardPopupBase::StartRankChange(int32_t fromRank, int32_t toRank) {
    // One change at a time: a second routine would race the first over the same rows.
    if (_rankAnimRoutine.IsRunning()) StopCoroutine(_rankAnimRoutine);
    // Target and live flag must be set before the start: the routine runs inside StartCoroutine up
    // to its first wait and may already clear the flag there. Setting it afterwards would mark a
    // finished change as live.
    _rankAnimTarget = toRank;
    _rankAnimLive = true;
    _rankAnimRoutine = StartCoroutine(PlayRankChange(fromRank, toRank));
    // A change with nothing to move ends inside the start.
    if (!_rankAnimRoutine.IsRunning()) _rankAnimRoutine = {};
}

// Ends a change early. With recordSeen the target rank is stored as if the change had played out,
// except for a debug change, whose ranks are made up. Calling it with no change running is
// harmless, as the remaining steps then only clear empty state.
void NightmareLeaderboardPopupBase::StopRankChange(bool recordSeen) {
    if (_rankAnimLive) {
        if (_rankAnimRoutine.IsRunning()) StopCoroutine(_rankAnimRoutine);
        if (recordSeen && !_rankAnimIsDebug) DizivUdedaruveService::SetLastSeenRank(_rankAnimTarget);
        // The change disabled scrolling for its glide; a stop must give it back.
        if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(true);
    }
    _rankAnimRoutine = {};
    _rankAnimLive = false;
    SetRankAnimLayoutFrozen(false);
}

void NightmareLeaderboardPopupBase::StopFirstOpenScroll() {
    if (_firstOpenScrollRoutine.IsRunning()) {
        StopCoroutine(_firstOpenScrollRoutine);
        if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(true);
    }
    _firstOpenScrollRoutine = {};
}

// Takes the container's layout components out of play so that the rows can be placed by hand. Only
// components that were enabled are switched off and remembered, so unfreezing never enables one
// that was already off. A second freeze finds them disabled and keeps the first references.
void NightmareLeaderboardPopupBase::SetRankAnimLayoutFrozen(bool frozen) {
    if (frozen) {
        if (!rowContainer) return;
        if (auto* layout = rowContainer->GetComponent<platform::LayoutGroup>(); layout && layout->enabled()) {
            layout->SetEnabled(false);
            _frozenLayout = layout;
        }
        if (auto* fitter = rowContainer->GetComponent<platform::ContentSizeFitter>(); fitter && fitter->enabled()) {
            fitter->SetEnabled(false);
            _frozenFitter = fitter;
        }
        return;
    }
    if (platform::LayoutGroup* layout = _frozenLayout.Get()) layout->SetEnabled(true);
    if (platform::ContentSizeFitter* fitter = _frozenFitter.Get()) fitter->SetEnabled(true);
    _frozenLayout = nullptr;
    _frozenFitter = nullptr;
}

// Draws one frame of the change from the player's fractional slot and the gap, 1 for a full empty
// slot and 0 for closed ranks. It returns how many rows lie above the player, which is also the
// player's zero-based index at that moment. PlayRankChange compares that count between frames to
// notice a passed rank.
int32_t NightmareLeaderboardPopupBase::ApplyRankGlide(const std::vector<NightmareLeaderboardRow*>& others,
                                                      std::vector<int32_t>& shownRanks, float position, float gap,
                                                      Vector2 firstSlot, Vector2 slotStep, float focusShift) {
    int32_t above = 0;
    for (size_t i = 0; i < others.size(); ++i) {
        // The others are indexed without the player, so row i rests halfway between slots i and i
        // + 1 and moves half a gap up or down. With the player at 2 and gap 1, rows 0, 1 and 2
        // land on slots 0, 1 and 3; with gap 0 they close to 0.5, 1.5 and 2.5.
        const float nominal = static_cast<float>(i) + 0.5f;
        const bool isAbove = nominal < position;
        Place(others[i], firstSlot, slotStep, isAbove ? nominal - 0.5f * gap : nominal + 0.5f * gap);
        // Rows below the player skip one rank for it. With the player at slot 2, row 1 shows rank
        // 2, row 2 shows rank 4, and the player shows 3.
        const int32_t rank = static_cast<int32_t>(i) + (isAbove ? 1 : 2);
        // SetRank refreshes texts, medal and chest, so it runs only when the number differs from
        // the last one shown. The cache starts at 0, which no row gets here, so the first call
        // writes each rank.
        if (i < shownRanks.size() && shownRanks[i] != rank) {
            others[i]->SetRank(rank);
            shownRanks[i] = rank;
        }
        if (isAbove) ++above;
    }
    Place(_playerListRow, firstSlot, slotStep, position);
    if (myRow) myRow->SetRank(above + 1);
    // The scroll position is computed from the list row's place, so it has to follow Place. The
    // sticky row is updated last, once the list has scrolled.
    if (platform::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(NightmareLeaderboardUi::GetCenteredNormalizedPosition(
            RectOf(_playerListRow), scroll, std::abs(slotStep.y) * focusShift));
    }
    UpdateStickyRow();
    return above;
}

// Without a SettingManager there is neither sound nor vibration.
void NightmareLeaderboardPopupBase::PlayStepFeedback() {
    SettingManager* sound = SettingManager::Instance();
    if (!sound) return;
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f, VibrationConstant::_lightDuration);
    sound->PlaySound(EnumAudio::nightmare_rank_step);
}

// The starting slot is taken from where the player's row really stands in _rows, not from the rank
// passed in. The phases share the frozen slot geometry measured at the start, and scrolling stays
// off until the end. StopRankChange undoes the freeze and the scroll lock if the routine is cut
// short.
platform::Routine NightmareLeaderboardPopupBase::PlayRankChange(int32_t /*fromRank*/, int32_t toRank) {
    const auto found = std::find(_rows.begin(), _rows.end(), _playerListRow);
    const int32_t from = _playerListRow && found != _rows.end() ? static_cast<int32_t>(found - _rows.begin()) : -1;
    auto* containerRect = rowContainer ? dynamic_cast<RectTransform*>(rowContainer.Get()) : nullptr;
    // Two rows are needed to measure the slot step. When nothing can be moved the new rank still
    // counts as seen, unless it is a debug change, and the state is cleared as at a normal end.
    if (from < 0 || !containerRect || _activeRowCount <= 1 || _rows.size() < 2) {
        if (!_rankAnimIsDebug) DizivUdedaruveService::SetLastSeenRank(toRank);
        _rankAnimRoutine = {};
        _rankAnimLive = false;
        co_return;
    }

    // ---- preparation
    const int32_t to = std::clamp(toRank - 1, 0, _activeRowCount - 1);
    const int32_t steps = std::abs(to - from);
    // The total time is shared among the ranks passed, then limited per step. A total of 2 s over
    // 40 steps gives 0.05 s each; a minimum of 0.08 s would stretch the glide to 3.2 s. The inner
    // max calls prevent a division by zero and keep the upper bound of clamp from falling below
    // the lower one, which clamp requires.
    const float stepDuration = std::clamp(rankAnimTotalDuration / static_cast<float>(std::max(steps, 1)),
                                          rankAnimMinStep, std::max(rankAnimMaxStep, rankAnimMinStep));
    if (platform::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVertical(false);
    }
    // Positions are read only after a forced rebuild, otherwise the slots could be measured from a
    // stale layout. The freeze comes later, because the rebuild needs the layout components
    // enabled.
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(containerRect);
    platform::Canvas::ForceUpdateCanvases();
    const Vector2 firstSlot = RectOf(_rows[0])->anchoredPosition();
    const Vector2 slotStep = RectOf(_rows[1])->anchoredPosition() - firstSlot;
    std::vector<NightmareLeaderboardRow*> others;
    for (int32_t i = 0; i < _activeRowCount && i < static_cast<int32_t>(_rows.size()); ++i)
        if (_rows[i] != _playerListRow) others.push_back(_rows[i]);
    std::vector<int32_t> shownRanks(others.size(), 0);
    int32_t lastAbove = from;
    SetRankAnimLayoutFrozen(true);
    const auto fromSlot = static_cast<float>(from);
    const auto toSlot = static_cast<float>(to);
    // With a full gap at the starting slot the rows stay where the layout put them, so the switch
    // to manual placing does not show.
    ApplyRankGlide(others, shownRanks, fromSlot, 1.f, firstSlot, slotStep, 0.f);
    co_await platform::WaitForSecondsRealtime{rankAnimStartDelay};

    // ---- lift, then the ranks close around the row
    if (myRow) myRow->SetRankMoving(true, to < from);
    co_await PlayRowLift(true);
    // The gap shrinks from 1 towards 0. The loop may end just short of 0, and the next phase's
    // first frame sets exactly 0. A zero duration skips the body, and with it the division.
    for (float t = 0.f; t < rankAnimGapDuration; t += platform::Time::unscaledDeltaTime()) {
        ApplyRankGlide(others, shownRanks, fromSlot, 1.f - t / rankAnimGapDuration, firstSlot, slotStep, 0.f);
        co_await platform::WaitForNextFrame{};
    }

    // ---- glide
    const float glideDuration = stepDuration * static_cast<float>(steps);
    for (float t = 0.f; t < glideDuration; t += platform::Time::unscaledDeltaTime()) {
        const float position = fromSlot + (toSlot - fromSlot) * std::min(1.f, t / glideDuration);
        const int32_t above = ApplyRankGlide(others, shownRanks, position, 0.f, firstSlot, slotStep, 0.f);
        // The count changes as the player's row crosses the middle between two slots. Going from
        // index 4 to 1, that happens at 3.5, 2.5 and 1.5. A long frame that crosses several gives
        // one feedback.
        if (above != lastAbove) {
            lastAbove = above;
            PlayStepFeedback();
        }
        co_await platform::WaitForNextFrame{};
    }
    // The last frame can end before the final crossing, so the step still owed is played here.
    if (lastAbove != to) PlayStepFeedback();
    co_await PlayRowLift(false);

    // ---- the gap opens at the destination
    for (float t = 0.f; t < rankAnimGapDuration; t += platform::Time::unscaledDeltaTime()) {
        const float u = t / rankAnimGapDuration;
        // The focus shift grows with the gap from 0 to half a row, so the view moves gradually
        // instead of jumping when the gap opens.
        ApplyRankGlide(others, shownRanks, toSlot, u, firstSlot, slotStep, 0.5f * u);
        co_await platform::WaitForNextFrame{};
    }
    // The loop stops before u reaches 1; this call sets the fully open gap.
    ApplyRankGlide(others, shownRanks, toSlot, 1.f, firstSlot, slotStep, 0.5f);

    // ---- settle: the row takes its place in the list for good
    if (from != to && !others.empty()) {
        // Moving down, the row lands behind the one that will precede it; moving up, it takes the
        // place of the one now at the target. From 1 to 3 in A P C D the neighbour is D, and from
        // 3 to 1 in A B C P it is B. Its sibling index is used because the container's child order
        // need not match _rows.
        NightmareLeaderboardRow* neighbour = to >= from ? others[static_cast<size_t>(to - 1)] : others[static_cast<size_t>(to)];
        _playerListRow->transform().SetSiblingIndex(neighbour->transform().GetSiblingIndex());
        // Erasing first makes the target index valid in both directions, since it already counts
        // positions in the finished list.
        _rows.erase(_rows.begin() + from);
        _rows.insert(_rows.begin() + to, _playerListRow);
    }
    _playerListRow->SetRank(to + 1);
    if (myRow) {
        myRow->SetRank(to + 1);
        myRow->SetRankMoving(false, true);
        if (to < from) myRow->PlayRankFinishFx();
    }
    // The layout components must be enabled again before the rebuild, and the rebuild must precede
    // the centring, which reads the row's final position.
    SetRankAnimLayoutFrozen(false);
    ReserveStickyRowSpace();
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(containerRect);
    if (platform::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(NightmareLeaderboardUi::GetCenteredNormalizedPosition(
            RectOf(_playerListRow), scroll, std::abs(slotStep.y) * InsertFocusShift));
    }
    UpdateStickyRow();
    if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(true);
    if (steps > 0)
        if (SettingManager* sound = SettingManager::Instance()) sound->PlaySound(EnumAudio::nightmare_rank_complete);
    // The rank is recorded only once the change has played out; an interrupted one leaves that
    // choice to StopRankChange.
    if (!_rankAnimIsDebug) DizivUdedaruveService::SetLastSeenRank(toRank);
    _rankAnimRoutine = {};
    _rankAnimLive = false;
}

// Eases the sticky row's lift between 0 and 1. The reference is read again each frame because the
// row may be destroyed during a wait, and the closing call sets the exact end value the loop stops
// short of.
platform::Routine NightmareLeaderboardPopupBase::PlayRowLift(bool up) {
    if (!myRow) co_return;
    for (float t = 0.f; t < rankAnimLiftDuration; t += platform::Time::unscaledDeltaTime()) {
        const float s = Smoothstep(t / rankAnimLiftDuration);
        if (NightmareLeaderboardRow* row = myRow.Get()) row->SetLift(up ? s : 1.f - s, rankAnimLiftScale);
        co_await platform::WaitForNextFrame{};
    }
    if (NightmareLeaderboardRow* row = myRow.Get()) row->SetLift(up ? 1.f : 0.f, rankAnimLiftScale);
}

platform::Routine NightmareLeaderboardPopupBase::PlayFirstOpenScroll() {
    if (!_scrollRect || !_playerListRow) {
        _firstOpenScrollRoutine = {};
        co_return;
    }
    // The target is measured in content space, so jumping to the top afterwards does not change
    // it. Position 1 is the top: with a target of 0.4, halfway through the easing gives 1 - 0.6 *
    // 0.5 = 0.7.
    const float target =
        NightmareLeaderboardUi::GetCenteredNormalizedPosition(RectOf(_playerListRow), _scrollRect.Get(), 0.f);
    _scrollRect->StopMovement();
    _scrollRect->SetVerticalNormalizedPosition(1.f);
    UpdateStickyRow();
    co_await platform::WaitForSecondsRealtime{rankAnimStartDelay};
    if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(false);
    for (float t = 0.f; t < firstOpenScrollDuration; t += platform::Time::unscaledDeltaTime()) {
        const float s = Smoothstep(t / firstOpenScrollDuration);
        if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.f + (target - 1.f) * s);
        co_await platform::WaitForNextFrame{};
    }
    if (platform::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(target);
        scroll->SetVertical(true);
    }
    _firstOpenScrollRoutine = {};
}

// ------------------------------------------------------------------ debug rank buttons

void NightmareLeaderboardPopupBase::DebugPlayRankChange(bool toTop) {
    if (!platform::Application::isDevelopmentBuild()) return;
    if (IsClosing() || !gameObject().activeInHierarchy() || !_entries) return;
    // Any running change is closed while the debug flag still describes it, so a real one is
    // recorded as seen.
    StopRankChange(true);
    const int32_t size = static_cast<int32_t>(_entries->size());
    ShowBoard(DizivUdedaruveLeaderboardView::MovePlayerTo(*_entries, toTop ? size : 1));
    // The flag must be up before the start, because a change with nothing to move records its rank
    // inside StartRankChange.
    _rankAnimIsDebug = true;
    StartRankChange(toTop ? size : 1, toTop ? 1 : size);
}

void NightmareLeaderboardPopupBase::CreateDebugButtons() {
    if (!showRankAnimDebugButtons || !platform::Application::isDevelopmentBuild()) return;
    if (!DevToolsPresence::Active()) return;
    platform::Transform* parent = FindRectNamed(transform(), "SafeArea");
    if (!parent) parent = &transform();
    CreateDebugButton(parent, "BtnDebugRankUp", "DEBUG\nBottom \u2192 Top 1", {0.f, 0.5f}, {10.f, 0.f},
                      [this] { DebugPlayRankChange(true); });
    CreateDebugButton(parent, "BtnDebugRankDown", "DEBUG\nTop 1 \u2192 Bottom", {1.f, 0.5f}, {-10.f, 0.f},
                      [this] { DebugPlayRankChange(false); });
}

platform::GameObject* NightmareLeaderboardPopupBase::CreateDebugButton(platform::Transform* parent,
                                                                       const std::string& objectName,
                                                                       const std::string& label, Vector2 anchor,
                                                                       Vector2 position, std::function<void()> onClick) {
    platform::GameObject* object = platform::GameObject::CreateWith<RectTransform>(objectName);
    object->transform().SetParent(parent, false);
    object->transform().SetAsLastSibling();
    auto* rect = static_cast<RectTransform*>(&object->transform());
    // Pivot and anchor are the same point, so the button hugs its screen side: anchor x 0 with
    // offset 10 puts its left edge 10 units in, anchor x 1 with offset -10 its right edge.
    rect->SetPivot(anchor);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta({200.f, 100.f});
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor({0.85f, 0.2f, 0.2f, 0.9f});
    auto* button = object->AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    button->onClick.AddListener(std::move(onClick));

    platform::GameObject* caption = platform::GameObject::CreateWith<RectTransform>("Label");
    caption->transform().SetParent(&object->transform(), false);
    auto* captionRect = static_cast<RectTransform*>(&caption->transform());
    captionRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    captionRect->SetOffsetMin({0.f, 0.f});
    captionRect->SetOffsetMax({0.f, 0.f});
    auto* text = caption->AddComponent<platform::Text>();
    text->SetText(label);
    text->SetFontSize(26.f);
    text->SetColor({1.f, 1.f, 1.f, 1.f});
    text->SetAlignment(platform::TextAlignment::Center);
    // The caption covers the whole button, so it must let touches through to the image.
    text->SetRaycastTarget(false);
    return object;
}
