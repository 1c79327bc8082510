/*
 * Draws the home level path from the player's level and the event's slots, and runs the timed work
 * around it. Init asks the event source for slots and hands them to BuildItems, or builds a plain
 * path and leaves a reveal pending while the slots have not been revealed. The reveal animates a
 * copy of the node list, blocks home input meanwhile and rebuilds at its end. Event notifications
 * compare the shown nodes with the source and call Init again on a difference. Separate coroutines
 * wait for the event's start, its end and its end flow; each keeps a handle so that it runs only
 * once at a time.
 */
#include "home/widgets/LevelHome.h"

#include <algorithm>

#include "ads/MediationManager.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/ButtonPlayHome.h"
#include "ads/FitPositionWithAds.h"
#include "home/widgets/HomeFrameMascot.h"
#include "home/widgets/ItemLevelHome.h"
#include "home/widgets/MascotController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

// An empty handle and a finished one both count as not running, so callers can test a handle that
// was never assigned.
bool Running(const platform::RoutineHandle& handle) { return handle && handle.IsRunning(); }

LevelHomeNightmare& Nightmare() { return LevelHomeNightmare::Current(); }

void PlaySound(EnumAudio audio) {
    if (auto* settings = SettingManager::Instance()) settings->PlaySound(audio);
}

bool AnyNightmare(const std::vector<platform::Ref<ItemLevelHome>>& items) {
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item && item->IsNightmare; });
}

}  // namespace

// Both branches look up the same position in the level order. The flag only selects the lookup,
// which takes the offset either separately or already added to the level.
int32_t LevelHome::LevelIdAhead(int32_t playerLevel, int32_t offset) {
    if (SceneChanger::CheckedUpdateLevel) return TempData::GetRealLevelDisplayByOrder(playerLevel, offset);
    return TempData::GetRealLevelByOrder(playerLevel + offset, false);
}

LevelModeType LevelHome::ModeOfLevelAhead(int32_t playerLevel, int32_t offset) {
    const GeneralConfig* config = GeneralConfig::Current();
    if (!config) return LevelModeType::Normal;
    return static_cast<LevelModeType>(config->GetLevelModeType(LevelIdAhead(playerLevel, offset)));
}

bool LevelHome::IsHomeIdle() {
    if (!HomeAutoPopupGate::IsInitialAutoPopupResolved()) return false;
    if (HomeFlowManager::HasInstance()) {
        if (auto* flow = HomeFlowManager::Instance(); flow && flow->IsRunningOrPendingFlow()) return false;
    }
    if (auto* frames = FrameManager::Instance(); frames && frames->CountFramesActive() > 0) return false;
    return !MediationManager::IsShowingAds;
}

int32_t LevelHome::CurrentHomeVisit() {
    if (!HomeFlowManager::HasInstance()) return 0;
    auto* flow = HomeFlowManager::Instance();
    return flow ? flow->HomeVisitCount : 0;
}

// Falls back to level 1 while no game data exists, so a path can still be built.
int32_t LevelHome::PlayerLevel() const {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

HomeFrame* LevelHome::Home() const { return GetComponentInParent<HomeFrame>(true); }

// Reads the record kept by BuildItems, not the widgets, so nodes that a running reveal has
// inserted do not appear yet. Level 12 behind a nightmare slot, with 13 hard, gives "nightmare,
// 12, 13 hard".
std::string LevelHome::DescribePath() const {
    std::string text;
    for (const ShownNode& node : _shown) {
        if (!text.empty()) text += ", ";
        if (node.nightmare) {
            text += "nightmare";
            continue;
        }
        text += std::to_string(node.level);
        if (node.mode == LevelModeType::Hard) text += " hard";
        if (node.mode == LevelModeType::VeryHard) text += " very hard";
    }
    return text;
}

ButtonPlayHome* LevelHome::GetButtonPlayHome() const { return buttonPlayHome.Get(); }

// ------------------------------------------------------------------ building

void LevelHome::Awake() {
    ItemLevelHome::RegisterTemplate();
    if (!itemHolder) {
        // A scene without its own holder gets a plain column under the path.
        auto* holder = platform::GameObject::CreateWith<platform::RectTransform>("ItemHolder", &transform());
        holder->AddComponent<platform::VerticalLayoutGroup>();
        itemHolder = static_cast<platform::RectTransform*>(&holder->transform());
    }
}

// Returns null after logging when the template yields no usable node. BuildItems then stops
// building, and RevealAnimation stops inserting.
ItemLevelHome* LevelHome::NewItem() {
    platform::GameObject* made = platform::Instantiate(itemTemplateKey, itemHolder.Get());
    ItemLevelHome* item = made ? made->GetComponent<ItemLevelHome>() : nullptr;
    if (!item) platform::Debug::LogError("[LevelHome] the node template has no ItemLevelHome: " + itemTemplateKey);
    return item;
}

void LevelHome::BuildItems(const Slots& slots) {
    const int32_t level = PlayerLevel();
    bool firstIsNightmare = false;
    LevelModeType firstMode = LevelModeType::Normal;
    _shown.clear();
    for (int32_t i = 0; i < _numItemShow; ++i) {
        // Nodes are reused by position. A position whose node is gone gets a new one in the same
        // place, so the list index stays equal to the order on the path.
        ItemLevelHome* item = i < static_cast<int32_t>(_listItemLevelHome.size()) ? _listItemLevelHome[i].Get() : nullptr;
        if (!item) {
            item = NewItem();
            if (!item) return;
            if (i < static_cast<int32_t>(_listItemLevelHome.size()))
                _listItemLevelHome[i] = item;
            else
                _listItemLevelHome.push_back(item);
        }
        int32_t offset = i;
        if (slots && i < static_cast<int32_t>(slots->size())) {
            const DizivUdedaruveHomeSlot& slot = (*slots)[i];
            if (slot.IsNightmare) {
                item->InitNightmare(tranTop.Get(), tranBot.Get(), i);
                if (i == 0) firstIsNightmare = true;
                _shown.push_back({0, LevelModeType::Normal, true});
                continue;
            }
            // Nightmare slots take positions without using up levels, so the offset comes from the
            // slot's own level and not from the index. With the player at 12 and a nightmare in
            // position 0, position 1 holds level 12: offset 12 - 12 = 0, where a plain path would
            // use 1.
            offset = slot.Level - level;
        }
        const LevelModeType mode = ModeOfLevelAhead(level, offset);
        item->Init(level + offset, mode, tranTop.Get(), tranBot.Get(), i, i == 0);
        _shown.push_back({level + offset, mode, false});
        if (i == 0) firstMode = mode;
    }
    // The Play button follows the first node only. When that node is a nightmare slot, firstMode
    // was never set from a level, so Normal is passed along with the nightmare flag.
    if (buttonPlayHome) buttonPlayHome->Init(firstIsNightmare ? LevelModeType::Normal : firstMode, firstIsNightmare);
    _isInitItem = true;
    RefitHolder();
}

void LevelHome::Init() {
    if (buttonPlayHome) {
        // The button keeps these callbacks, so they hold a Ref and test it before use instead of
        // capturing a bare pointer.
        platform::Ref<LevelHome> self(this);
        buttonPlayHome->BeforePlayNightmare = [self] {
            if (self) self->CompleteNightmareRevealImmediately();
        };
        buttonPlayHome->OnNightmareEndedWhileShown = [self] {
            if (self) self->RefreshNightmareSlotsAfterEnd();
        };
    }
    // A running reveal must go first: it would otherwise finish later and replace the node list
    // built below with its own copy. Cancelling also sets _revealPending, which the branches below
    // then decide anew.
    CancelRevealInProgress();
    Nightmare().RecoverInterruptedNightmare();
    Slots slots = Nightmare().GetHomeSlots(PlayerLevel(), _numItemShow);
    if (slots) {
        const bool revealed = Nightmare().IsHomeSlotsRevealed();
        _revealPending = !revealed;
        // Slots not yet revealed are left out here, so the path looks plain until the reveal
        // pushes them in.
        BuildItems(revealed ? slots : Slots{});
    } else {
        _revealPending = false;
        BuildItems({});
    }
    StartSchedules();
}

void LevelHome::RefitHolder() {
    if (levelPathHolder) levelPathHolder->UpdatePositionBarBottom();
}

// ------------------------------------------------------------------ reveal

bool LevelHome::StartNightmareRevealNow() {
    if (Running(_revealRoutine)) return true;
    if (!isActiveAndEnabled()) return false;
    Slots slots = Nightmare().GetHomeSlots(PlayerLevel(), _numItemShow);
    if (!slots || Nightmare().IsHomeSlotsRevealed()) return false;
    platform::RoutineHandle handle = StartCoroutine(RevealRoutine());
    // A routine can end inside StartCoroutine, after it has already cleared _revealRoutine.
    // Storing its handle then would make IsNightmareRevealRunning report a reveal, since that
    // method tests only whether the handle is set.
    if (Running(handle)) _revealRoutine = handle;
    return true;
}

void LevelHome::BeginRevealBlock() {
    // The flag pairs each BlockInput with one UnblockInput, however often either method is called.
    if (_revealBlocking) return;
    _revealBlocking = true;
    if (HomeFrame* home = Home()) home->BlockInput();
    // Records whether the pending mark was set here. A mark that someone else had already made is
    // not ours and must survive EndRevealBlock.
    _revealMarkedFlowPending = false;
    if (HomeFlowManager::HasInstance()) {
        if (auto* flow = HomeFlowManager::Instance(); flow && !flow->IsRunningOrPendingFlow()) {
            // Keeps the auto-popup flow from starting under the animation.
            flow->MarkFlowPending();
            _revealMarkedFlowPending = true;
        }
    }
}

void LevelHome::EndRevealBlock() {
    if (!_revealBlocking) return;
    _revealBlocking = false;
    if (_revealMarkedFlowPending && HomeFlowManager::HasInstance()) {
        // A flow that began running during the reveal keeps its state; only a mark still waiting
        // is cleared.
        if (auto* flow = HomeFlowManager::Instance(); flow && !flow->IsRunningFlow()) flow->ClearFlowPending();
    }
    _revealMarkedFlowPending = false;
    if (HomeFrame* home = Home()) home->UnblockInput();
}

void LevelHome::ResetRevealState() {
    _revealSequence = {};
    _revealInProgress = false;
    _revealInserted.clear();
}

platform::Routine LevelHome::RevealRoutine() {
    _revealPending = false;
    BeginRevealBlock();
    co_await RevealAnimation();
    // A cancel stops this routine, so from here the reveal has run to its end.
    Nightmare().MarkHomeSlotsRevealed();
    EndRevealBlock();
    _revealRoutine = {};
    StartSlotClearSchedule();
    // Event notifications are ignored while a reveal runs, so a change that came in meanwhile is
    // caught here. The slots must already be marked revealed, because MatchesService expects a
    // plain path for unrevealed ones and would cause a rebuild.
    TrySyncNightmareSlots();
}

// Runs in two steps: the new slots grow from zero height and push the levels along, then they
// scale up into view. It works on a copy of the list, so _listItemLevelHome still holds the old
// path if the reveal is cancelled halfway.
platform::Routine LevelHome::RevealAnimation() {
    std::vector<platform::Ref<ItemLevelHome>> copy = _listItemLevelHome;
    float push = 0;
    if (!copy.empty() && copy.front() && copy.front()->rectTransform)
        push = copy.front()->rectTransform->rect().height;
    _revealInProgress = true;
    _revealInserted.clear();

    // Read once and used again for the final build, so the path ends with the same slots that were
    // animated.
    const Slots slots = Nightmare().GetHomeSlots(PlayerLevel(), _numItemShow);
    const int32_t slotCount = slots ? static_cast<int32_t>(slots->size()) : 0;
    for (int32_t i = 0; i < slotCount; ++i) {
        if (!(*slots)[i].IsNightmare) continue;
        ItemLevelHome* item = NewItem();
        if (!item) break;
        // Slots are inserted in ascending order, so each index is already the final one. For
        // nightmares at 0 and 2, the path 12, 13, 14 becomes N, 12, 13, 14 and then N, 12, N, 13,
        // 14.
        item->transform().SetSiblingIndex(i);
        item->InitNightmare(tranTop.Get(), tranBot.Get(), i);
        // With zero scale and zero height the new node neither shows nor takes up room, so the
        // path does not jump before the push begins.
        item->transform().SetLocalScale({0, 0, 0});
        if (auto* rect = item->rectTransform.Get()) rect->SetSizeDelta({rect->sizeDelta().x, 0});
        copy.insert(copy.begin() + std::min<size_t>(i, copy.size()), item);
        _revealInserted.push_back(item);
    }

    platform::Sequence push_ = platform::Tweens::Sequence();
    for (auto& inserted : _revealInserted) {
        platform::RectTransform* rect = inserted->rectTransform.Get();
        if (!rect) continue;
        push_.Insert(0, platform::Tweens::To([rect] { return rect->sizeDelta().y; },
                                             [rect](float h) { rect->SetSizeDelta({rect->sizeDelta().x, h}); },
                                             push, revealPushDuration)
                            .SetEase(platform::Ease::OutQuad));
    }
    for (size_t order = 0; order < copy.size(); ++order) {
        ItemLevelHome* node = copy[order].Get();
        if (!node || node->IsNightmare) continue;
        const int32_t o = static_cast<int32_t>(order);
        // Each level fades to the opacity of its new position, and those pushed off the end fade
        // out. With 7 shown and 2 slots inserted there are 9 nodes, so orders 7 and 8 go to 0 and
        // are removed after the animation.
        const float alpha = o < _numItemShow ? ItemLevelHome::GetOpacityForOrder(o) : 0.f;
        platform::Tween fade = node->TweenOpacity(alpha, revealPushDuration);
        if (fade.IsActive()) push_.Insert(0, fade);
    }
    platform::Ref<platform::RectTransform> holder = itemHolder;
    // The layout has to be marked on every update, since the tween changes node heights and the
    // neighbours must move with them. The callback holds a Ref because the holder may be destroyed
    // while the tween runs.
    push_.OnUpdate([holder] {
        if (holder) platform::LayoutRebuilder::MarkLayoutForRebuild(holder.Get());
    });
    _revealSequence = push_;
    PlaySound(EnumAudio::nightmare_level_shift);
    co_await push_.WaitForCompletion();

    // Settles the layout at the final heights before the slots start to scale up.
    if (itemHolder) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(itemHolder.Get());
    platform::Sequence appear = platform::Tweens::Sequence();
    for (auto& inserted : _revealInserted) {
        if (!inserted) continue;
        appear.Insert(0, platform::DOScale(&inserted->transform(), 1.f, revealAppearDuration)
                             .SetEase(platform::Ease::OutQuad));
        inserted->PlayNightmareAppear();
    }
    // Replaces the finished push sequence, so that a cancel during this step kills the one now
    // playing.
    _revealSequence = appear;
    if (!_revealInserted.empty()) PlaySound(EnumAudio::nightmare_appear);
    co_await appear.WaitForCompletion();

    // Nodes pushed beyond the path's length go, from the last.
    while (static_cast<int32_t>(copy.size()) > _numItemShow) {
        if (copy.back()) platform::Object::Destroy(&copy.back()->gameObject());
        copy.pop_back();
    }
    _listItemLevelHome = copy;
    // The inserted nodes now belong to the path. Forgetting them here keeps a later cancel from
    // destroying them.
    ResetRevealState();
    BuildItems(slots);
}

void LevelHome::CancelRevealInProgress() {
    // Acts only while the animation is in progress, so Init, OnDisable and others can call it
    // freely.
    if (!_revealInProgress) return;
    platform::RoutineHandle routine = _revealRoutine;
    _revealRoutine = {};
    if (Running(routine)) StopCoroutine(routine);
    if (_revealSequence.IsActive()) _revealSequence.Kill(false);
    // These nodes exist only in the animation's copy, so destroying them leaves the old path
    // complete.
    for (auto& inserted : _revealInserted)
        if (inserted) platform::Object::Destroy(&inserted->gameObject());
    ResetRevealState();
    EndRevealBlock();
    // The slots were never marked revealed, so the reveal is still owed and can be started again.
    _revealPending = true;
    if (isActiveAndEnabled())
        RestoreAfterCancel();
    else
        _restoreAfterCancel = true;
}

void LevelHome::RestoreAfterCancel() {
    _restoreAfterCancel = false;
    // The fades were moving each old node towards its pushed position. This puts back the opacity
    // for the position it holds in the unchanged list.
    for (size_t order = 0; order < _listItemLevelHome.size(); ++order)
        if (auto* item = _listItemLevelHome[order].Get()) item->SetOpacityToOrder(static_cast<int32_t>(order));
    BuildItems({});
}

void LevelHome::CompleteNightmareRevealImmediately() {
    const bool firstIsNightmare =
        !_listItemLevelHome.empty() && _listItemLevelHome.front() && _listItemLevelHome.front()->IsNightmare;
    // Nothing to do when no reveal is owed or running and the path already begins with a nightmare
    // slot.
    if (!_revealPending && !Running(_revealRoutine) && !_revealInProgress && firstIsNightmare) return;
    // Cancelling rebuilds the plain path and sets _revealPending again, so both are overwritten
    // below: the flag is cleared and the path is built with its slots.
    CancelRevealInProgress();
    platform::RoutineHandle routine = _revealRoutine;
    _revealRoutine = {};
    if (Running(routine)) StopCoroutine(routine);
    EndRevealBlock();
    _revealPending = false;
    Slots slots = Nightmare().GetHomeSlots(PlayerLevel(), _numItemShow);
    if (!slots) return;
    BuildItems(slots);
    Nightmare().MarkHomeSlotsRevealed();
    StartSlotClearSchedule();
}

// ------------------------------------------------------------------ synchronisation

bool LevelHome::MatchesService() {
    const Slots slots = Nightmare().GetHomeSlots(PlayerLevel(), _numItemShow);
    // Slots still waiting for their reveal count as not shown. A plain path therefore matches, and
    // a pending reveal does not cause one rebuild after another.
    const bool shown = slots && Nightmare().IsHomeSlotsRevealed();
    for (size_t order = 0; order < _listItemLevelHome.size(); ++order) {
        const ItemLevelHome* item = _listItemLevelHome[order].Get();
        if (!item) continue;
        // Only the nightmare flag of each position is compared, not levels or modes. Positions
        // past the end of the slot list are expected to be plain.
        const bool expected = shown && order < slots->size() && (*slots)[order].IsNightmare;
        if (item->IsNightmare != expected) return false;
    }
    return true;
}

bool LevelHome::TrySyncNightmareSlots() {
    if (MatchesService()) return false;
    Init();
    return true;
}

void LevelHome::OnServerStateRefreshed() {
    if (!_isInitItem || Running(_revealRoutine) || _revealInProgress) return;
    if (!TrySyncNightmareSlots()) {
        // The slots are unchanged but the end time may have moved, so the wait is started again
        // with the current remaining time.
        StopSlotClearSchedule();
        StartSlotClearSchedule();
    }
}

void LevelHome::OnHomeIconStateChanged() {
    if (!_isInitItem || Running(_revealRoutine) || _revealInProgress) return;
    TrySyncNightmareSlots();
}

void LevelHome::RefreshNightmareSlotsAfterEnd() {
    // Taken before Init replaces the nodes, so the sound plays only when slots that were on the
    // path have really gone.
    const bool hadNightmare = AnyNightmare(_listItemLevelHome);
    StopSlotClearSchedule();
    Init();
    if (hadNightmare && !AnyNightmare(_listItemLevelHome)) PlaySound(EnumAudio::nightmare_disappear);
}

// ------------------------------------------------------------------ schedules

void LevelHome::StartSchedules() {
    StartAutoStartSchedule();
    StartSlotClearSchedule();
    StartEndAtHomeSchedule();
}

platform::Routine LevelHome::WaitUntilHomeIdle() {
    // Idle must hold without a break, in real time, so a popup closing for one frame between two
    // others does not count.
    double idleSince = -1;
    for (;;) {
        if (IsHomeIdle()) {
            const double now = platform::Time::realtimeSinceStartupAsDouble();
            if (idleSince < 0) idleSince = now;
            // If home turns idle at 10.0 s, is interrupted at 10.2 s and is idle again at 10.25 s,
            // the default 0.3 s delay ends the wait on the first frame at or after 10.55 s.
            if (now - idleSince >= homeIdleStableDelay) co_return;
        } else {
            idleSince = -1;
        }
        co_await platform::WaitForNextFrame{};
    }
}

void LevelHome::StartAutoStartSchedule() {
    if (Running(_autoStartRoutine) || !isActiveAndEnabled()) return;
    double seconds = 0;
    if (!Nightmare().TryGetTimeUntilStart(PlayerLevel(), seconds)) return;
    platform::RoutineHandle handle = StartCoroutine(AutoStartRoutine(seconds));
    if (Running(handle)) _autoStartRoutine = handle;
}

platform::Routine LevelHome::AutoStartRoutine(double seconds) {
    for (;;) {
        co_await platform::WaitForSecondsRealtime{static_cast<float>(seconds + AutoStartMargin)};
        co_await WaitUntilHomeIdle();
        // Asked only after both waits, because the event or the player's level may have changed
        // while home was busy.
        if (Nightmare().CanJoin(PlayerLevel())) {
            co_await Nightmare().RunStart();
            break;
        }
        // When joining is not possible but a start time is still given, the loop waits again with
        // the updated seconds. Otherwise the schedule ends.
        if (!Nightmare().TryGetTimeUntilStart(PlayerLevel(), seconds)) break;
    }
    _autoStartRoutine = {};
}

void LevelHome::StartSlotClearSchedule() {
    if (Running(_clearSlotsRoutine) || !isActiveAndEnabled()) return;
    double seconds = 0;
    if (!Nightmare().TryGetTimeUntilEnd(seconds)) return;
    platform::RoutineHandle handle = StartCoroutine(ClearSlotsRoutine(seconds));
    if (Running(handle)) _clearSlotsRoutine = handle;
}

void LevelHome::StopSlotClearSchedule() {
    // The member is cleared before the stop, so it never refers to a routine that has been
    // stopped.
    platform::RoutineHandle routine = _clearSlotsRoutine;
    _clearSlotsRoutine = {};
    if (Running(routine)) StopCoroutine(routine);
}

platform::Routine LevelHome::ClearSlotsRoutine(double seconds) {
    co_await platform::WaitForSecondsRealtime{static_cast<float>(seconds + ClearSlotsMargin)};
    // The handle goes first: the refresh stops this schedule and may start the next one.
    _clearSlotsRoutine = {};
    RefreshNightmareSlotsAfterEnd();
}

// The automatic end flow is kept for a visit after the one in which the event was last seen
// running. Without a flow manager the visit is 0, which differs from the initial -1, so that alone
// does not hold it back.
bool LevelHome::EndMayRunAutomatically() {
    return CurrentHomeVisit() != _nightmareActiveVisit && !Nightmare().IsAutoEndBlockedThisVisit();
}

void LevelHome::StartEndAtHomeSchedule() {
    double seconds = 0;
    // Recorded before the early return below, so the visit is noted even when no end routine is
    // started.
    if (Nightmare().TryGetTimeUntilEnd(seconds)) _nightmareActiveVisit = CurrentHomeVisit();
    if (Running(_endAtHomeRoutine) || !isActiveAndEnabled() || !Nightmare().IsWaitingForEndFlow()) return;
    platform::RoutineHandle handle = StartCoroutine(EndAtHomeRoutine());
    if (Running(handle)) _endAtHomeRoutine = handle;
}

platform::Routine LevelHome::EndAtHomeRoutine() {
    LevelHomeNightmare& event = Nightmare();
    while (event.IsWaitingForEndFlow()) {
        co_await platform::WaitForSecondsRealtime{EndCheckInterval};
        if (!EndMayRunAutomatically()) break;
        if (!event.CanRunEndFlow() || event.IsRunningEnd()) continue;
        co_await WaitUntilHomeIdle();
        // The idle wait can last any length of time, so both conditions are checked again. A
        // forbidden visit ends the routine, while a flow that cannot run yet only sends it round
        // for another check.
        if (!EndMayRunAutomatically()) break;
        if (!event.CanRunEndFlow() || event.IsRunningEnd()) continue;
        co_await event.RunEnd();
        if (event.IsEndDeferredThisVisit()) break;
        if (!event.IsWaitingForEndFlow()) break;
        // The end is still owed after an attempt, so it is tried again. This pause and the one at
        // the top of the loop put at least 10 + 2 = 12 seconds between attempts.
        co_await platform::WaitForSecondsRealtime{EndRetryAfterFailure};
    }
    _endAtHomeRoutine = {};
}

void LevelHome::RunNightmareEndFromClick() {
    // A tap does not ask EndMayRunAutomatically, so it works in the same visit too. It is ignored
    // while an end flow is already running.
    if (!isActiveAndEnabled() || Running(_endFromClickRoutine) || Nightmare().IsRunningEnd()) return;
    platform::RoutineHandle handle = StartCoroutine(EndFromClickRoutine());
    if (Running(handle)) _endFromClickRoutine = handle;
}

platform::Routine LevelHome::EndFromClickRoutine() {
    co_await Nightmare().RunEndFromClick();
    _endFromClickRoutine = {};
}

// ------------------------------------------------------------------ enable and disable

void LevelHome::OnEnable() {
    // The path must be whole again before OnServerStateRefreshed below compares it with the event.
    if (_restoreAfterCancel) RestoreAfterCancel();
    StartSchedules();
    LevelHomeNightmare& event = Nightmare();
    _serverStateListener = platform::Delegate<>(this, &LevelHome::OnServerStateRefreshed);
    _homeIconListener = platform::Delegate<>(this, &LevelHome::OnHomeIconStateChanged);
    event.ServerStateRefreshed.Add(_serverStateListener);
    event.HomeIconStateChanged.Add(_homeIconListener);
    // The source in use can be replaced while this object listens, so the one subscribed to is
    // remembered and StopListening removes the delegates from that same one.
    _listenedSource = &event;
    // Catches up with changes made while nothing was listening. Before the first Init it returns
    // at once.
    OnServerStateRefreshed();
    SetUpMascot();
    GameConst::OnReloadBanner.Add(platform::Delegate<ReloadBanner>(this, &LevelHome::OnBannerReload));
}

void LevelHome::StopListening() {
    if (_listenedSource) {
        _listenedSource->ServerStateRefreshed.Remove(_serverStateListener);
        _listenedSource->HomeIconStateChanged.Remove(_homeIconListener);
        _listenedSource = nullptr;
    }
    GameConst::OnReloadBanner.Remove(platform::Delegate<ReloadBanner>(this, &LevelHome::OnBannerReload));
}

void LevelHome::OnDisable() {
    // Must come before the handles are cleared, since it needs _revealRoutine to stop the
    // animation.
    CancelRevealInProgress();
    _revealRoutine = {};
    // The Start methods return early on a running handle, so empty handles let the next OnEnable
    // schedule everything anew.
    _autoStartRoutine = {};
    _clearSlotsRoutine = {};
    _endAtHomeRoutine = {};
    _endFromClickRoutine = {};
    StopListening();
}

void LevelHome::OnDestroy() {
    StopListening();
    // A reveal cut short by the screen going away must not leave the flow marked pending.
    if (_revealBlocking) EndRevealBlock();
}

void LevelHome::OnBannerReload(ReloadBanner) { RefitHolder(); }

void LevelHome::SetUpMascot() {
    if (!homeFrameMascot) return;
    _mascotController = homeFrameMascot->Init();
    if (!_mascotController) return;
    // The mascot follows the level the player will really play, so the catalogue id is taken with
    // the new level loop.
    const GeneralConfig* config = GeneralConfig::Current();
    const int32_t id = TempData::GetRealLevelByOrder(PlayerLevel(), true);
    // Without a config the mascot plays the animation for Normal, the same fallback as in
    // ModeOfLevelAhead.
    _mascotController->PlayAnim(config ? static_cast<LevelModeType>(config->GetLevelModeType(id)) : LevelModeType::Normal);
}
