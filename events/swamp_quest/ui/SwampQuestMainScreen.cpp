/*
 * Runs the board screen: OnShow reads the state, fills roster and header, and starts one Play
 * coroutine that lays the board out or plays the sequence for _mode. Setup has to come before
 * OnShow, and SetLevelExit after Setup, which clears the exit action. _animating is the shared
 * gate: while it is set, texts, continue button and automatic switches hold back. Update ticks
 * about once a second, frees a stuck presentation and switches to the lose or final presentation
 * when the event's status asks for it. The screen leaves through Hide, or first through
 * LevelExitRoutine when a level-exit action is held.
 */
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "framework/bases/SceneChanger.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/kit/KitButton.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// A level-exit gate that never stops running must not keep the screen up for ever.
constexpr double kLevelExitGateWaitSeconds = 30.0;

const char* ModeName(SwampQuestPresentation mode) {
    switch (mode) {
        case SwampQuestPresentation::None: return "None";
        case SwampQuestPresentation::Jump: return "Jump";
        case SwampQuestPresentation::HalfProgress: return "HalfProgress";
        case SwampQuestPresentation::UserFinalJump: return "UserFinalJump";
        case SwampQuestPresentation::OthersFinalJump: return "OthersFinalJump";
        case SwampQuestPresentation::LoseAnim: return "LoseAnim";
    }
    return "None";
}

// Real time, so a paused or slowed game clock holds up neither the tick, the watchdog nor the
// level-exit wait.
double Now() { return platform::Time::realtimeSinceStartupAsDouble(); }

const std::string& TextOf(const platform::Ref<platform::Text>& text) {
    // Gives the returned reference something that outlives the call when the text object is gone.
    static const std::string empty;
    const platform::Text* live = text.Get();
    return live ? live->text() : empty;
}

void SetActive(const platform::Ref<GameObject>& object, bool active) {
    if (GameObject* live = object.Get()) live->SetActive(active);
}

}  // namespace

SwampQuestMainScreen::SwampQuestMainScreen() = default;
SwampQuestMainScreen::~SwampQuestMainScreen() = default;

// ---- options ----

void SwampQuestMainScreen::Setup(SwampQuestPresentation mode, std::function<void()> onAnimDone, bool byClick) {
    _mode = mode;
    _onAnimDone = std::move(onAnimDone);
    _byClick = byClick;
    // An exit action left from an earlier showing must not run in this one, so SetLevelExit only
    // counts when it is called after Setup.
    _onLevelExit = nullptr;
}

// While an action is held here, a close click and the end of the final jump go through
// LevelExitRoutine; _onAnimDone is then not run.
void SwampQuestMainScreen::SetLevelExit(std::function<void()> onLevelExit) { _onLevelExit = std::move(onLevelExit); }

std::optional<std::vector<int32_t>> SwampQuestMainScreen::PlayerCounts() const {
    // Preview counts win over the event's, so a preview can show numbers that differ from the real
    // run.
    if (_previewCounts) return _previewCounts;
    if (SwampQuestEvent* swampEvent = Event()) {
        std::vector<int32_t> counts = swampEvent->PlayerCounts();
        // An empty list counts as no data, which lets SetPlayersText leave the text alone instead
        // of writing a total of 0.
        if (!counts.empty()) return counts;
    }
    return std::nullopt;
}

std::shared_ptr<SwampQuestState> SwampQuestMainScreen::ObserveState() const {
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent) return nullptr;
    platform::DateTime now;
    return swampEvent->Observe(now);
}

// ---- creation ----

void SwampQuestMainScreen::Awake() {
    SwampQuestFrame::Awake();
    // Tweens, and a baseScaleOf, that were put in place before Awake are kept; only what is
    // missing is filled in.
    if (!tweens) {
        tweens = std::make_unique<SwampQuestMainScreenTweens>(path.Get());
        tweens->collectFx = collectFx.Get();
        tweens->profileRoot = profileRoot.Get();
    }
    if (!tweens->baseScaleOf)
        // An avatar returns to its view's own scale, not to whatever a cut-off tween left it at.
        tweens->baseScaleOf = [](GameObject& avatar) {
            auto* view = avatar.GetComponent<SwampQuestProfileView>();
            return view ? view->BaseScale() : avatar.transform().localScale();
        };
    // The values below are the scene's own and are read once. A later read could pick up a
    // half-tweened scale, the lose colour or a text that already has numbers in it.
    if (_captured) return;
    _captured = true;

    if (platform::RectTransform* bubble = timerBubble.Get()) {
        _bubbleScale = bubble->localScale();
        platform::CanvasGroup* group = bubble->gameObject().GetComponent<platform::CanvasGroup>();
        // The bubble fades through a canvas group, so one is added when the scene object has none.
        if (!group) group = bubble->gameObject().AddComponent<platform::CanvasGroup>();
        _bubbleGroup = group;
        // Starts from what the scene shows, because EndTutorialWait compares this flag with what
        // should be shown.
        _bubbleShown = bubble->gameObject().activeSelf();
    }
    if (const platform::Text* time = txtTimer.Get()) _timerColor = time->color();
    // The text as laid out in the scene is the fallback format for BubbleText, so it has to be
    // read before SetBubbleText first overwrites it.
    _bubbleLevelFormat = TextOf(txtBubbleLevel);

    HookButtons();
    ShowContinueButton(false);

    if (SwampQuestLeafPath* board = path.Get()) {
        if (SwampQuestProfileView* user = userProfile.Get()) board->SetUserAvatar(&user->gameObject());
        if (!board->showBot)
            board->showBot = [](GameObject& avatar, const SwampQuestBotProfile& profile) {
                if (auto* view = avatar.GetComponent<SwampQuestProfileView>()) view->Show(profile);
            };
        // The board keeps this callback, so it holds a handle to the screen. If the screen is
        // gone, the avatar is still shown, with the default frame.
        if (!board->showUser)
            board->showUser = [self = platform::Ref<SwampQuestMainScreen>(this)](GameObject& avatar) {
                auto* view = avatar.GetComponent<SwampQuestProfileView>();
                SwampQuestMainScreen* screen = self.Get();
                if (!view) return;
                view->ResetVisual();
                if (screen && !screen->userDefaultFrameOverride.empty())
                    view->ShowUser(screen->userDefaultFrameOverride);
                else
                    view->ShowUser();
            };
    }
    SetupTooltipTargets();
}

void SwampQuestMainScreen::HookButtons() {
    // Adding the handlers twice would run each click twice.
    if (_buttonsHooked) return;
    _buttonsHooked = true;
    // The clicks hold a handle, not the screen, as the base's close button does.
    const platform::Ref<SwampQuestMainScreen> self(this);
    if (KitButton* info = btnInfo.Get())
        info->OnClicked.Add([self] {
            if (SwampQuestMainScreen* screen = self.Get()) screen->OnInfoClicked();
        });
    // The mask is the continue button, and a tap on it takes the same path as closing.
    if (KitButton* mask = maskBtn.Get())
        mask->OnClicked.Add([self] {
            if (SwampQuestMainScreen* screen = self.Get()) screen->OnCloseClicked();
        });
}

void SwampQuestMainScreen::OnDisable() {
    SwampQuestFrame::OnDisable();
    // The presentation can be cut off at any point here, so its effect and counting sounds are
    // ended from outside.
    if (platform::ParticleSystem* fx = collectFx.Get()) fx->gameObject().SetActive(false);
    StopCountSounds();
}

// ---- show ----

void SwampQuestMainScreen::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent) return;
    SwampQuestTracking::TrackMainOpened(_byClick);
    // Arms TrackClosed again, which reports one close per showing.
    _closeTracked = false;

    // The same screen object can be shown again, so leftovers of an earlier preview, watchdog
    // count or level exit are cleared before anything reads them.
    _previewing = false;
    _previewLose = false;
    _previewCounts.reset();
    _previewVisible = nullptr;
    _animatingSince = -1.0;
    // Zero makes the next Update tick at once instead of up to a second later.
    _nextTick = 0.0;
    _leavingForLevelExit = false;

    // Marked before the state is read, so the snapshot handed to Play is taken after the mark.
    if (_mode == SwampQuestPresentation::LoseAnim) swampEvent->MarkLoseAnimShown();
    const std::shared_ptr<SwampQuestState> state = ObserveState();
    if (!state) return;
    // Set before the presentation starts, so that bubble and continue button already wait for a
    // tutorial that opens only at the end of Play.
    _tutorialPending = WillShowTutorial(*state);

    // The visible count includes the player, whom the board places apart from the roster: 5
    // visible profiles make 4 bots, and 0 or 1 make none.
    if (SwampQuestLeafPath* board = path.Get())
        board->BuildRoster(state->seed, [swampEvent](int32_t step) {
            return std::max(0, swampEvent->VisibleProfiles(step) - 1);
        });
    if (platform::Text* prize = txtGrandPrize.Get()) prize->SetText(std::to_string(swampEvent->TotalReward()));

    if (SwampQuestTutorial* intro = tutorial.Get()) intro->Stop();
    CloseTooltipImmediate();
    RefreshMilestones(*state);
    RefreshHeader(*state);

    // A routine from an earlier showing would move the same avatars as the new one, so it is
    // stopped before Play starts.
    StopRoutines();
    _continuePending = false;
    // For a lose presentation the player opened by a click, closing the screen goes on to the end
    // or start popup; see OnCloseClicked.
    _autoLoseOpenStart = _mode == SwampQuestPresentation::LoseAnim && _byClick;
    ShowContinueButton(ContinueAlwaysShown());
    // Play takes the state by value, so the presentation keeps this snapshot even if the event
    // moves on while it runs.
    StartCoroutine(Play(*state));
}

// ---- presentation ----

platform::Routine SwampQuestMainScreen::Play(SwampQuestState state) {
    _animating = true;
    SetCloseInteractable(false);
    SwampQuestEvent* swampEvent = Event();
    // After a jump the countdown runs on the deadline of the milestone just passed. In the other
    // modes the empty value clears an override left by an earlier presentation.
    if (SwampQuestTimer* countdown = timer.Get()) {
        const bool passed = _mode == SwampQuestPresentation::Jump || _mode == SwampQuestPresentation::UserFinalJump;
        countdown->SetOverrideEnd(passed && swampEvent ? swampEvent->PassedMilestoneDeadline : std::nullopt);
    }
    if (_mode == SwampQuestPresentation::None)
        LayoutStatic(state);
    else
        co_await PlaySequence(state);

    // Has to be cleared before RefreshTexts and the tutorial step, because both texts and continue
    // button are held back while it is set.
    _animating = false;
    _animatingSince = -1.0;
    // The final jump of the others leaves by itself below, so the close button stays locked for
    // it.
    if (_mode != SwampQuestPresentation::OthersFinalJump) SetCloseInteractable(true);
    RefreshTexts();
    StartTutorialIfDue(state);
    // A plain opening has nothing to continue from. After a presentation the button is owed, and
    // ShowContinueWhenFree pays it out once nothing blocks it.
    _continuePending = _mode != SwampQuestPresentation::None && _mode != SwampQuestPresentation::OthersFinalJump;
    ShowContinueWhenFree();
    if (_mode != SwampQuestPresentation::OthersFinalJump) co_return;

    // Leaves the end of the jump on view for half a second. The mark comes after it, so a
    // presentation cut off earlier is not recorded as shown.
    co_await platform::WaitForSecondsRealtime{0.5f};
    if (SwampQuestEvent* live = Event()) live->MarkFinalJumpShown();
    if (_onLevelExit) {
        std::function<void()> action = std::move(_onLevelExit);
        // A moved-from std::function may still hold something, and this member doubles as the flag
        // for a pending level exit, so it is emptied by hand.
        _onLevelExit = nullptr;
        // Keeps AutoLose and AutoFinish from starting a new presentation while the exit routine
        // waits.
        _leavingForLevelExit = true;
        StartCoroutine(LevelExitRoutine(std::move(action)));
        co_return;
    }
    std::function<void()> done = std::move(_onAnimDone);
    _onAnimDone = nullptr;
    // The hide stops this routine's host routines; nothing follows it here.
    Hide([done = std::move(done)] {
        if (done) done();
    });
}

void SwampQuestMainScreen::StopRoutines() {
    StopAllCoroutines();
    // The tooltip's routine was stopped with the others, so its handle must not go on pointing at
    // it.
    _tooltipRoutine = {};
}

void SwampQuestMainScreen::StopCountSounds() {
    // StopRoutines leaves the counting sounds running, so paths that may cut a count short call
    // this as well.
    if (!tweens) return;
    tweens->PlayersSound().Stop();
    tweens->LevelSound().Stop();
}

// ---- periodic refresh, watchdog, automatic switches ----

void SwampQuestMainScreen::Update() {
    if (!Event()) return;
    const double now = Now();
    if (now < _nextTick) return;
    // Counted from now, not from the missed tick, so a long stall is followed by one tick and not
    // by a burst.
    _nextTick = now + 1.0;
    // Each step returns true when it has changed the presentation; the rest of the tick is then
    // skipped and the texts wait for a later one.
    if (Watchdog(now)) return;
    if (AutoLose()) return;
    if (AutoFinish()) return;
    RefreshTexts();
}

bool SwampQuestMainScreen::Watchdog(double now) {
    // A negative _animatingSince means no presentation is being timed. The clock starts at the
    // first tick that sees one: if it began at 10.2 s and the tick comes at 11.0 s, the limit
    // counts from 11.0.
    if (!_animating) {
        _animatingSince = -1.0;
        return false;
    }
    if (_animatingSince < 0) {
        _animatingSince = now;
        return false;
    }
    if (now - _animatingSince < AnimWatchdogSeconds) return false;
    platform::Debug::LogError("[SwampQuestMainScreen] anim stuck > " +
                              std::to_string(static_cast<int>(AnimWatchdogSeconds)) + "s (mode " +
                              ModeName(_mode) + "), unlock close");
    // The board stays as the stopped routine left it. Flags that hold back the close path are
    // cleared too: a pending tutorial, for one, would block a level exit in OnCloseClicked.
    StopRoutines();
    _animating = false;
    _animatingSince = -1.0;
    _previewing = false;
    _previewLose = false;
    _previewCounts.reset();
    _previewVisible = nullptr;
    _tutorialPending = false;
    _continuePending = false;
    StopCountSounds();
    CloseTooltipImmediate();
    ShowContinueButton(false);
    SetCloseInteractable(true);
    return true;
}

bool SwampQuestMainScreen::AutoLose() {
    // A screen on its way out with the level exit plays nothing more.
    if (_leavingForLevelExit) return false;
    // Waits for a presentation, preview or tutorial to end; the check comes round again with the
    // next tick.
    if (_animating || _previewing || _tutorialPending || (tutorial && tutorial->IsShowing())) return false;
    // The lose presentation must not start over, and the final jump must not be replaced while the
    // screen is leaving.
    if (_mode == SwampQuestPresentation::OthersFinalJump || _mode == SwampQuestPresentation::LoseAnim) return false;
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent || swampEvent->Status() != SwampQuestStatus::LoseAnimPending) return false;
    // The screen was opened plainly and the loss came up while it was open, so closing should go
    // on to the end or start popup. After another presentation the flag keeps its value.
    if (_mode == SwampQuestPresentation::None) _autoLoseOpenStart = true;
    _mode = SwampQuestPresentation::LoseAnim;
    swampEvent->MarkLoseAnimShown();
    RestartPresentation();
    return true;
}

bool SwampQuestMainScreen::AutoFinish() {
    // A screen on its way out with the level exit plays nothing more.
    if (_leavingForLevelExit) return false;
    if (_animating || _previewing || _tutorialPending || (tutorial && tutorial->IsShowing())) return false;
    if (_mode == SwampQuestPresentation::OthersFinalJump || _mode == SwampQuestPresentation::LoseAnim) return false;
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent || swampEvent->Status() != SwampQuestStatus::RewardPending) return false;
    // Set before the restart, since header, player count and Play all read the mode. It also makes
    // later ticks refuse a second switch.
    _mode = SwampQuestPresentation::OthersFinalJump;
    if (_onLevelExit) {
        // Play runs the level-exit action in place of this callback, so the reward popup is not
        // queued behind it.
        _onAnimDone = nullptr;
    } else {
        // A launcher of its own: the action runs after the screen has hidden.
        _onAnimDone = [swampEvent] { SwampQuestPopupLauncher(swampEvent).OpenReward(); };
    }
    RestartPresentation();
    return true;
}

void SwampQuestMainScreen::RestartPresentation() {
    CloseTooltipImmediate();
    ShowContinueButton(false);
    _continuePending = false;
    const std::shared_ptr<SwampQuestState> state = ObserveState();
    // Without a state no new Play starts, and the mode set by the caller stays.
    if (!state) return;
    RefreshHeader(*state);
    // Has to come before StartCoroutine, because it stops every coroutine of this screen, a
    // freshly started one included.
    StopRoutines();
    StartCoroutine(Play(*state));
}

// ---- texts ----

int32_t SwampQuestMainScreen::PlayersAt(int32_t index) const {
    const std::optional<std::vector<int32_t>> counts = PlayerCounts();
    // Preview counts are passed on unchecked, so an empty list can still arrive here.
    if (!counts || counts->empty()) return 0;
    const int32_t last = static_cast<int32_t>(counts->size()) - 1;
    // Out-of-range indices take the nearest end: with counts {100, 60, 20}, index 8 gives 20 and
    // -1 gives 100.
    return (*counts)[static_cast<size_t>(std::clamp(index, 0, last))];
}

int32_t SwampQuestMainScreen::PlayersValue(const SwampQuestState& state) const {
    // Entry i is the count at milestone i. A loss at milestone 2 reads entry 3, the count after
    // that round. A win at index 8 stays on entry 7 until the others' final jump is presented, and
    // then reads entry 8.
    int32_t index = state.milestoneIndex;
    if (state.result == SwampQuestResult::Lose)
        index = state.milestoneIndex + 1;
    else if (state.milestoneIndex > 7 && state.result == SwampQuestResult::Win &&
             _mode != SwampQuestPresentation::OthersFinalJump)
        index = 7;
    return PlayersAt(index);
}

int32_t SwampQuestMainScreen::RequiredAt(const SwampQuestState& state, int32_t milestoneIndex) const {
    SwampQuestEvent* swampEvent = Event();
    // Milestones count from 0 here. Without an event the answer is 1, which marks a leaf as a
    // single level.
    return swampEvent ? swampEvent->Rules().LevelsRequired(state.stage, milestoneIndex) : 1;
}

int32_t SwampQuestMainScreen::VisibleAt(int32_t step) const {
    // A preview may bring its own counts. Without preview or event the answer is 1, the player
    // alone.
    if (_previewing && _previewVisible) return _previewVisible(step);
    SwampQuestEvent* swampEvent = Event();
    return swampEvent ? swampEvent->VisibleProfiles(step) : 1;
}

std::string SwampQuestMainScreen::BubbleText(int32_t done, int32_t required) const {
    // A negative requirement becomes 0, which also keeps the clamp's bounds in order. Progress is
    // capped: 3 done of 2 reads as 2 of 2.
    const int32_t need = std::max(0, required);
    const std::string doneText = std::to_string(std::clamp(done, 0, need));
    const std::string requiredText = std::to_string(need);
    // The localized term comes first, then the scene's text. A format with neither placeholder
    // would show no numbers, so it gives way to plain text such as "1/2 Level"; one placeholder is
    // enough to keep it.
    std::string format = TMPLocalizeUtils::GetLocalizedString(BubbleLevelTerm);
    if (format.empty()) format = _bubbleLevelFormat;
    if (format.empty() || (format.find(BubbleParamDone) == std::string::npos &&
                           format.find(BubbleParamRequired) == std::string::npos))
        return doneText + "/" + requiredText + " Level";
    return platform::LocalizationManager::ApplyIndexedParameters(format, {doneText, requiredText});
}

void SwampQuestMainScreen::SetBubbleText(int32_t done, int32_t required) {
    if (platform::Text* text = txtBubbleLevel.Get()) text->SetText(BubbleText(done, required));
}

void SwampQuestMainScreen::SetLevelText(int32_t value) {
    if (platform::Text* text = txtLevel.Get())
        text->SetText(std::to_string(value) + "/" + std::to_string(LevelTotal));
}

void SwampQuestMainScreen::SetPlayersText(int32_t value) {
    platform::Text* text = txtPlayer.Get();
    // Without counts the text stays as it is. The total on the right is entry 0, the number of
    // players at the start.
    if (!text || !PlayerCounts()) return;
    text->SetText(std::to_string(value) + "/" + std::to_string(PlayersAt(0)));
}

void SwampQuestMainScreen::ApplyTexts(const SwampQuestState& state) {
    SetLevelText(state.milestoneIndex);
    if (PlayerCounts()) SetPlayersText(PlayersValue(state));
    // From index 8 on there is no next leaf, so the bubble keeps its last text.
    if (state.milestoneIndex <= 7) SetBubbleText(state.subProgress, RequiredAt(state, state.milestoneIndex));
}

void SwampQuestMainScreen::RefreshTexts() {
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent) return;
    const std::shared_ptr<SwampQuestState> state = ObserveState();
    if (!state) return;
    // The running sequence counts these texts itself; writing the final values now would make them
    // jump ahead.
    if (!_animating) ApplyTexts(*state);
    if (platform::Text* time = txtTimer.Get())
        time->SetColor(state->result == SwampQuestResult::Lose || _previewLose ? timerLoseColor : _timerColor);
    if (SwampQuestTimer* countdown = timer.Get()) countdown->Resync();
    if (SwampQuestTimer* runEnd = eventTimer.Get()) {
        // The run-end timer is for a player who stands on the last leaf while the run is still
        // open; a preview shows it without asking the event.
        const bool waiting = _userStep >= 8 && (_previewing || (state->result == SwampQuestResult::Win &&
                                                                swampEvent->Now() < swampEvent->RunEnd()));
        runEnd->gameObject().SetActive(waiting);
        if (waiting) runEnd->Resync();
    }
    // PlaceBubble sets the position once per call, so a shown bubble is put back at its leaf on
    // each refresh, or faded out when it is no longer allowed.
    if (_bubbleShown && !_animating) {
        if (BubbleAllowed())
            PlaceBubble();
        else
            SetBubbleVisible(false, true);
    }
}

// ---- header and leaves ----

void SwampQuestMainScreen::RefreshHeader(const SwampQuestState& state) {
    // Exactly one of the four headers ends up on. Passing index 7 counts as success even without a
    // recorded win, and success beats failure. A running state at index 3 shows the next-step
    // header after a jump and the subtitle on a plain opening.
    const bool success = state.result == SwampQuestResult::Win || state.milestoneIndex > 7;
    const bool failed = !success && state.result == SwampQuestResult::Lose;
    const bool next = !success && !failed &&
                      (_mode == SwampQuestPresentation::Jump || _mode == SwampQuestPresentation::HalfProgress);
    SetActive(txtSuccess, success);
    SetActive(txtFailed, failed);
    SetActive(txtNextStep, next);
    SetActive(txtSubTitle, !success && !failed && !next);
}

void SwampQuestMainScreen::ShowFailedHeader() {
    // Needs no state, so the failed header can be set at a chosen moment; the next RefreshHeader
    // decides afresh.
    SetActive(txtSuccess, false);
    SetActive(txtFailed, true);
    SetActive(txtNextStep, false);
    SetActive(txtSubTitle, false);
}

std::string SwampQuestMainScreen::ActiveHeader() const {
    // Looks at each header's own switch, so one under a hidden parent still counts. If several are
    // on, the first in the order below is reported.
    auto on = [](const platform::Ref<GameObject>& object) { return object && object->activeSelf(); };
    if (on(txtSuccess)) return "success";
    if (on(txtFailed)) return "failed";
    if (on(txtNextStep)) return "next";
    if (on(txtSubTitle)) return "subtitle";
    return "";
}

void SwampQuestMainScreen::RefreshMilestones(const SwampQuestState& state) {
    SwampQuestLeafPath* board = path.Get();
    if (!board) return;
    // Leaves count from 1, as step 0 is the start area, while milestones count from 0: leaf 3
    // shows the requirement of milestone 2.
    for (int32_t leaf = 1; leaf <= SwampQuestLeafPath::LeafCount; ++leaf)
        if (SwampQuestMilestoneView* view = board->GetLeaf(leaf)) view->SetDoubleLevel(RequiredAt(state, leaf - 1) > 1);
}

// ---- bubble ----

bool SwampQuestMainScreen::BubbleAllowed() const {
    // The bubble sits at the leaf ahead, and from step 8 there is none.
    if (_userStep > 7) return false;
    if (_tutorialPending || (tutorial && tutorial->IsShowing()) || _tooltipOpen) return false;
    // A preview is not tied to the real run, so the state is not asked.
    if (_previewing || !Event()) return true;
    const std::shared_ptr<SwampQuestState> state = ObserveState();
    return state && (state->IsRunning() || state->result == SwampQuestResult::Lose);
}

void SwampQuestMainScreen::PlaceBubble() {
    platform::RectTransform* bubble = timerBubble.Get();
    SwampQuestLeafPath* board = path.Get();
    if (!bubble || !board) return;
    // The leaf the player jumps to next: standing on step 2 puts the bubble at leaf 3.
    const int32_t index = std::clamp(_userStep + 1, 0, SwampQuestLeafPath::LeafCount);
    if (index >= static_cast<int32_t>(board->milestonePoints.size())) return;
    platform::RectTransform* leaf = board->milestonePoints[static_cast<size_t>(index)];
    if (!leaf) return;
    const platform::Transform* parent = leaf->parent();
    // The offset is added in the space of the leaf's parent and then turned into a world position,
    // so it scales with the board. A leaf without a parent gets its bare position.
    const Vector3 local = leaf->localPosition() + Vector3(timerBubbleOffset.x, timerBubbleOffset.y, 0.f);
    bubble->SetPosition(parent ? parent->TransformPoint(local) : leaf->position());
}

platform::Tween SwampQuestMainScreen::SetBubbleVisible(bool visible, bool animate) {
    // An older hide still running would switch the object off at its end, after a new show has
    // begun.
    _bubbleTween.Kill();
    _bubbleShown = visible;
    platform::RectTransform* bubble = timerBubble.Get();
    if (!bubble) return {};
    GameObject& object = bubble->gameObject();
    platform::CanvasGroup* group = _bubbleGroup.Get();
    if (visible) {
        // Placed before it is switched on, so it does not flash up at its old spot. Switching on
        // also has to precede the activeInHierarchy test below, which then fails only if a parent
        // is off.
        PlaceBubble();
        object.SetActive(true);
    }
    if (!animate || !object.activeInHierarchy()) {
        // Under an inactive parent there is nothing to see, so the end state is set at once. Full
        // scale and alpha are restored even when hiding, as an animated hide leaves them reduced.
        bubble->SetLocalScale(_bubbleScale);
        if (group) group->SetAlpha(1.f);
        object.SetActive(visible);
        return {};
    }
    const Vector3 hidden = _bubbleScale * timerBubbleHiddenScale;
    platform::Sequence seq = platform::Tweens::Sequence();
    // Runs on unscaled time, so the bubble still moves while the game clock is paused.
    seq.SetUpdate(true);
    if (visible) {
        bubble->SetLocalScale(hidden);
        if (group) group->SetAlpha(0.f);
        seq.Insert(0.f, platform::DOScale(bubble, _bubbleScale, timerBubbleFadeDuration).SetEase(platform::Ease::OutBack));
        if (group) seq.Insert(0.f, platform::DOFade(group, 1.f, timerBubbleFadeDuration));
    } else {
        seq.Insert(0.f, platform::DOScale(bubble, hidden, timerBubbleFadeDuration).SetEase(platform::Ease::InBack));
        if (group) seq.Insert(0.f, platform::DOFade(group, 0.f, timerBubbleFadeDuration));
        // The object goes off only after the fade has finished; the handle covers an object
        // destroyed in the meantime.
        seq.OnComplete([target = platform::Ref<GameObject>(&object)] {
            if (GameObject* live = target.Get()) live->SetActive(false);
        });
    }
    _bubbleTween = seq;
    return seq;
}

// ---- tutorial ----

bool SwampQuestMainScreen::WillShowTutorial(const SwampQuestState& state) const {
    // A tutorial belongs to a plain opening of a running board with no milestone passed; any
    // presentation rules it out.
    if (!tutorial || _mode != SwampQuestPresentation::None || !state.IsRunning() || state.milestoneIndex != 0)
        return false;
    return SwampQuestEvent::IsIntroTutorialDue(&state) || (state.stage == 2 && !state.stage2TutorialShown);
}

void SwampQuestMainScreen::StartTutorialIfDue(const SwampQuestState& state) {
    SwampQuestTutorial* screenTutorial = tutorial.Get();
    if (!screenTutorial || !WillShowTutorial(state)) {
        // Also needed without a tutorial, since this step brings the bubble in.
        EndTutorialWait();
        return;
    }
    const platform::Ref<SwampQuestMainScreen> self(this);
    // The intro comes first when both are due.
    if (SwampQuestEvent::IsIntroTutorialDue(&state)) {
        screenTutorial->PlayIntro([self] {
            SwampQuestMainScreen* screen = self.Get();
            if (!screen) return;
            if (SwampQuestEvent* swampEvent = screen->Event()) {
                swampEvent->MarkFirstRunTutorialShown();
                SwampQuestTracking::TrackMainInspect();
                // Reads the state afresh after the mark. If the intro ran in stage 2, that stage's
                // tutorial counts as shown too, so it does not follow at the next opening.
                const std::shared_ptr<SwampQuestState> now = swampEvent->State();
                if (now && now->stage == 2) swampEvent->MarkStage2TutorialShown();
            }
            screen->EndTutorialWait();
        });
        return;
    }
    screenTutorial->PlayStage2([self] {
        SwampQuestMainScreen* screen = self.Get();
        if (!screen) return;
        if (SwampQuestEvent* swampEvent = screen->Event()) {
            swampEvent->MarkStage2TutorialShown();
            SwampQuestTracking::TrackMainInspect();
        }
        screen->EndTutorialWait();
    });
}

void SwampQuestMainScreen::EndTutorialWait() {
    // Kept before the flag is cleared. Clearing has to come before BubbleAllowed, which refuses
    // the bubble while a tutorial is pending.
    const bool waited = _tutorialPending;
    _tutorialPending = false;
    // After a wait the bubble comes in; without one it only changes when it is not as it should be
    // (a presentation may have shown it already).
    const bool allowed = BubbleAllowed();
    if (waited || allowed != _bubbleShown) SetBubbleVisible(allowed, true);
    ShowContinueWhenFree();
}

// ---- continue and close ----

void SwampQuestMainScreen::ShowContinueWhenFree() {
    // Called at the end of Play and at the end of a tutorial, so whichever comes last shows the
    // button. Clearing the pending flag makes that happen once.
    if (!_continuePending || _animating || _tutorialPending || (tutorial && tutorial->IsShowing())) return;
    _continuePending = false;
    ShowContinueButton(true);
}

void SwampQuestMainScreen::ShowContinueButton(bool shown) {
    if (KitButton* mask = maskBtn.Get()) mask->gameObject().SetActive(shown);
}

bool SwampQuestMainScreen::ContinueShown() const {
    const KitButton* mask = maskBtn.Get();
    return mask && mask->gameObject().activeSelf();
}

void SwampQuestMainScreen::SetCloseInteractable(bool interactable) {
    if (KitButton* close = btnClose.Get())
        if (platform::Button* button = close->UiButton()) button->SetInteractable(interactable);
}

bool SwampQuestMainScreen::CloseInteractable() const {
    const KitButton* close = btnClose.Get();
    const platform::Button* button = close ? close->UiButton() : nullptr;
    // A missing button reads as interactable; the answer is false only when an existing one is
    // locked.
    return !button || button->interactable();
}

void SwampQuestMainScreen::OnCloseClicked() {
    // With a level exit held, a click may cut a running presentation short, but it is ignored
    // while a tutorial is pending or showing.
    if (_onLevelExit) {
        if (_tutorialPending || (tutorial && tutorial->IsShowing())) return;
        std::function<void()> action = std::move(_onLevelExit);
        _onLevelExit = nullptr;
        ShowContinueButton(false);
        // Has to come before the exit routine is started, or it would stop that one too.
        StopRoutines();
        _animating = false;
        _continuePending = false;
        _animatingSince = -1.0;
        _leavingForLevelExit = true;
        StartCoroutine(LevelExitRoutine(std::move(action)));
        return;
    }
    // Without a level exit the presentation has to end first.
    if (_animating) return;
    ShowContinueButton(false);
    SwampQuestEvent* swampEvent = Event();
    if (!_autoLoseOpenStart || !swampEvent) {
        Hide();
        return;
    }
    _autoLoseOpenStart = false;
    // The status is read once the screen has hidden, not at the click. A finished event opens the
    // end popup as a loss; a startable one opens the start popup unless it was already shown in
    // this window; other states open nothing.
    Hide([swampEvent] {
        SwampQuestPopupLauncher launcher(swampEvent);
        switch (swampEvent->Status()) {
            case SwampQuestStatus::Finished:
                launcher.OpenEnd(/*isWin=*/false);
                break;
            case SwampQuestStatus::Start:
                if (swampEvent->AutoStartShownThisWindow()) break;
                swampEvent->MarkStartShownAfterLose();
                swampEvent->MarkAutoStartShown();
                launcher.OpenStart(/*force=*/false, /*byClick=*/false);
                break;
            default:
                break;
        }
    });
}

platform::Routine SwampQuestMainScreen::LevelExitRoutine(std::function<void()> action) {
    SetCloseInteractable(false);
    StopCountSounds();
    CloseTooltipImmediate();
    // Reported here because the routine can end under the loading screen without reaching Hide; if
    // Hide does run, its own report is skipped.
    TrackClosed();
    // Runs first, because the loop below waits for the gate this exit may have set going. If the
    // gate is not running, the loop is passed without a wait.
    if (action) action();
    const double until = Now() + kLevelExitGateWaitSeconds;
    while (LevelExitGate::IsRunning()) {
        if (Now() >= until) {
            platform::Debug::LogWarning("[SwampQuestMainScreen] the level exit is still running after " +
                                        std::to_string(static_cast<int>(kLevelExitGateWaitSeconds)) +
                                        "s; closing the screen");
            break;
        }
        co_await platform::WaitForNextFrame{};
    }
    // Under the loading screen the scene is about to go: the screen stays until then.
    SceneChanger* changer = SceneChanger::Instance();
    if (changer && changer->IsLoadingScreenShowing()) co_return;
    // Hide stops all coroutines of the screen, this one included, so nothing may follow it.
    Hide();
}

void SwampQuestMainScreen::OnInfoClicked() {
    if (!Event() || _animating || (tutorial && tutorial->IsShowing())) return;
    SwampQuestMainScreenTweens::PlaySfx(EnumAudio::button);
    SwampQuestTracking::TrackMainAction(SwampQuestTracking::MainAction::Info);
    if (SwampQuestPopupLauncher* launcher = Launcher()) launcher->OpenTutorial();
}

void SwampQuestMainScreen::TrackClosed() {
    if (_closeTracked) return;
    _closeTracked = true;
    SwampQuestTracking::TrackMainClosed();
}

void SwampQuestMainScreen::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Everything that could still touch the board, the sounds or the buttons is ended before the
    // base starts to hide.
    StopRoutines();
    _animating = false;
    _animatingSince = -1.0;
    StopCountSounds();
    // The next showing must not start on the deadline of a milestone passed in this one.
    if (SwampQuestTimer* countdown = timer.Get()) countdown->SetOverrideEnd(std::nullopt);
    if (SwampQuestTutorial* screenTutorial = tutorial.Get()) screenTutorial->Stop();
    CloseTooltipImmediate();
    ShowContinueButton(false);
    if (Event()) TrackClosed();
    // Comes last, so the callback handed on here meets a screen that is already cleaned up, even
    // if the base runs it at once.
    SwampQuestFrame::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---- read-outs ----

const std::string& SwampQuestMainScreen::LevelText() const { return TextOf(txtLevel); }
const std::string& SwampQuestMainScreen::PlayersText() const { return TextOf(txtPlayer); }
const std::string& SwampQuestMainScreen::BubbleLevelText() const { return TextOf(txtBubbleLevel); }
