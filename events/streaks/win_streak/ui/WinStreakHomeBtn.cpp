/*
 * Keeps the win-streak button on the home screen in step with the manager's streak: whether it
 * shows, how full its ring is and how many rewards its badge counts. The values last drawn live in
 * a cache of progression, streak and reward; an update computes the current ones, and a routine
 * animates from the cached values to the new ones before storing them. Streak changes and
 * milestone claims reach the same update while the button is subscribed to the manager. An update
 * can hold the home popup gate until its routine ends. A rollback stops running animations,
 * reseeds the cache and redraws at once.
 */
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* kDiag = "[WinStreakRollbackDiag][HomeButton] ";

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// The button's diagnostic trail is at the information level: a button shown, hidden or reset is
// no fault, and it runs at every home show.

std::string NameOf(const WinStreakHomeBtn* button) {
    return button ? button->gameObject().name() : std::string("<null>");
}

// Equal within a relative 1e-6 of the larger magnitude, or within 8 smallest positive floats.
bool Approximately(float a, float b) {
    // The relative tolerance vanishes when both values are 0, and the strict comparison would then
    // fail; the tiny absolute floor keeps 0 equal to 0. Around 3.0 the tolerance is about 3e-6, so
    // 3.000002 still counts as equal.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.f);
}

std::string RoundTrip(const platform::DateTime& time) {
    return time.ToString("O");
}

// Names the state inside the controller and is also stored as the button's streakAnimationName,
// which the routine passes to Play; the two must stay the same.
constexpr const char* kStreakState = "WinStreakHomeBtn_Streak";

// The streak effect: one pulse, played from its start at each streak gained.
std::shared_ptr<const platform::RuntimeAnimatorController> StreakEffectAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built on the first call and then shared by the buttons that ask for it.
    static const auto controller = [] {
        D d;
        d.name = "WinStreakHomeBtnEffect";
        // The 0.6 s given here is the state length that the progression routine reads back to
        // decide how long to wait for the pulse.
        d.layers = {D::Layer({D::State::WithLength(kStreakState, 0.6f)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

}  // namespace

// One hold on the home popup gate, tied to the object's lifetime. UpdateProgression creates it and
// moves it into the routine, so the gate is given back whether the routine finishes or is stopped
// midway. The shared counters let a rollback see how many holds are still out.
struct WinStreakHomeBtn::GateHold {
    explicit GateHold(std::shared_ptr<Counters> counters)
        : counters_(std::move(counters)), handle_(HomeAutoPopupGate::Acquire(GateTag)) {
        ++counters_->pendingGateHolds;
    }
    // A copy would dispose of the gate and lower the count a second time for a single acquisition.
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;
    ~GateHold() {
        handle_.Dispose();
        --counters_->pendingGateHolds;
    }

  private:
    // Shared ownership, so the destructor can still count down if the hold outlives the button.
    std::shared_ptr<Counters> counters_;
    HomeAutoPopupGate::GateHandle handle_;
};

// ---- the cache ----

void WinStreakHomeBtn::ResetProgressionCache() {
    // -1 marks a value as not yet known. Init fills in such values one by one, while
    // UpdateProgression looks at the streak alone and reseeds all three when it is -1.
    _oldProgression = -1.f;
    _oldWinStreak = -1;
    _oldReward = -1;
}

WinStreakManager* WinStreakHomeBtn::Manager() {
    // The lookup is repeated while no manager is held, and it can still come back empty, so
    // callers test the result.
    if (!_wsm) _wsm = WinStreakManager::Existing();
    return _wsm.Get();
}

void WinStreakHomeBtn::SeedProgressionCacheFromCurrentState() {
    WinStreakManager* manager = Manager();
    // Adopts the present values as already drawn, so an update straight afterwards finds no
    // difference to animate. Without a manager the cache becomes 0, 0, 0 and not -1, which counts
    // as known.
    _oldProgression = GetCurrentProgression();
    _oldWinStreak = manager ? manager->StreakLevel() : 0;
    _oldReward = GetCurrentReward();
}

// ---- set-up and visibility ----

void WinStreakHomeBtn::Init() {
    WinStreakManager* manager = Manager();
    if (!manager || !manager->IsEnabledSystem()) {
        gameObject().SetActive(false);
        return;
    }
    // Only unknown values are filled in. Values kept from earlier stay as they are, so progress
    // made since they were drawn still shows up as a difference and gets animated.
    if (_oldProgression < 0.f) _oldProgression = GetCurrentProgression();
    if (_oldReward == -1) _oldReward = GetCurrentReward();
    if (_oldWinStreak == -1) _oldWinStreak = manager->StreakLevel();
    KitButton* kit = button.Get();
    if (!kit) kit = gameObject().GetComponent<KitButton>();
    hookClick_.Bind(kit, this, &WinStreakHomeBtn::OnClick);
}

// The base condition for showing and updating. A true result also means that Manager() found a
// manager, which UpdateProgression relies on when it uses the pointer without a test of its own.
bool WinStreakHomeBtn::CheckValid() {
    WinStreakManager* manager = Manager();
    return manager && manager->IsEnabledSystem() && EventService::IsWinStreakEnabled() &&
           EventService::HasJoined(WinStreakService::EventId);
}

void WinStreakHomeBtn::CheckShowButton() {
    WinStreakManager* manager = Manager();
    if (!CheckValid()) {
        platform::Debug::Log(
            std::string(kDiag) + "CheckShowButton hidden by base validity. " +
            platform::Format("button={0}; joined={1}; ", gameObject().name(),
                             Bool(EventService::HasJoined(WinStreakService::EventId))) +
            platform::Format("featureEnabled={0}", Bool(EventService::IsWinStreakEnabled())));
        gameObject().SetActive(false);
        return;
    }
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    // The snapshot is filled in only when this is true, so the reads of its fields below are
    // guarded by hasSnapshot.
    const bool hasSnapshot = cycles && cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot);
    const bool completed = WinStreakService::IsEventCompleted();
    // Stricter than CheckValid: a joined event also needs a cycle that is active now and must not
    // be completed. A joined event whose cycle has ended therefore passes the base check and is
    // still hidden here.
    const bool show = hasSnapshot && snapshot.isActiveNow && !completed;
    platform::Debug::Log(
        std::string(kDiag) +
        platform::Format("CheckShowButton result. button={0}; show={1}; ", gameObject().name(), Bool(show)) +
        platform::Format("snapshot={0}; active={1}; start={2}; end={3}; ", Bool(hasSnapshot),
                         Bool(hasSnapshot && snapshot.isActiveNow),
                         hasSnapshot ? RoundTrip(snapshot.cycleStartLocal) : std::string("<none>"),
                         hasSnapshot ? RoundTrip(snapshot.cycleEndLocal) : std::string("<none>")) +
        platform::Format("eventCompleted={0}; managerButton={1}", Bool(completed),
                         NameOf(manager ? manager->winStreakHomeBtn.Get() : nullptr)));
    gameObject().SetActive(show);
}

bool WinStreakHomeBtn::HasStreakPayload() {
    return WinStreakService::FindPayLoad() != nullptr;
}

// ---- the manager's button ----

void WinStreakHomeBtn::Subscribe(WinStreakManager& manager) {
    // Enabling can happen repeatedly; the flag keeps the handlers from being added twice, which
    // would run two updates for one change.
    if (subscribed_) return;
    manager.OnMilestoneClaimed.Add(onMilestoneClaimed_);
    manager.OnStreakLevelChanged.Add(onStreakUpdated_);
    subscribed_ = true;
}

void WinStreakHomeBtn::Unsubscribe(WinStreakManager& manager) {
    manager.OnMilestoneClaimed.Remove(onMilestoneClaimed_);
    manager.OnStreakLevelChanged.Remove(onStreakUpdated_);
    subscribed_ = false;
}

void WinStreakHomeBtn::OnEnable() {
    WinStreakManager* manager = Manager();
    if (!manager) return;
    // Read before the slot is overwritten, so the log can name the button that was registered
    // until now. The button enabled last takes the slot.
    WinStreakHomeBtn* previous = manager->winStreakHomeBtn.Get();
    manager->winStreakHomeBtn = this;
    Subscribe(*manager);
    platform::Debug::Log(std::string(kDiag) + "OnEnable. button=" + gameObject().name() +
                         "; previous=" + NameOf(previous) + "; " +
                         platform::Format("activeSelf={0}; activeInHierarchy={1}",
                                          Bool(gameObject().activeSelf()),
                                          Bool(gameObject().activeInHierarchy())));
}

void WinStreakHomeBtn::OnDisable() {
    // The sequence's callbacks reach this button: they must not outlive its showing.
    _sequence.Kill();
    _sequence.Reset();
    // The sequence is stopped before this lookup, so it ends even when no manager is found.
    WinStreakManager* manager = Manager();
    if (!manager) return;
    WinStreakHomeBtn* previous = manager->winStreakHomeBtn.Get();
    // Whichever button was registered: the one going away may have been the owner, and a stale
    // owner must not be asked to refresh.
    manager->winStreakHomeBtn.Reset();
    Unsubscribe(*manager);
    platform::Debug::Log(
        std::string(kDiag) + "OnDisable cleared manager button. button=" + gameObject().name() +
        "; previous=" + NameOf(previous) + "; " + platform::Format("wasOwner={0}", Bool(previous == this)));
}

void WinStreakHomeBtn::OnDestroy() {
    hookClick_.Unbind();
    _sequence.Kill();
    // Still true if OnDisable found no manager and returned before unsubscribing; otherwise the
    // handlers are already gone.
    if (subscribed_) {
        if (WinStreakManager* manager = Manager()) Unsubscribe(*manager);
    }
}

void WinStreakHomeBtn::OnStreakUpdated(int32_t /*newWinStreak*/) {
    // The level passed in is ignored because the update reads the manager itself. No gate is held
    // for changes that arrive through the manager's events.
    UpdateProgression(false);
}

void WinStreakHomeBtn::OnMilestoneClaimed() {
    UpdateProgression(false);
}

// ---- the values ----

float WinStreakHomeBtn::GetCurrentProgression() {
    WinStreakManager* manager = Manager();
    const WinStreakStrategySO* strategy = manager ? manager->CurrentStrategy() : nullptr;
    if (!strategy) {
        platform::Debug::LogWarning(
            "[WinStreakHomeBtn] GetCurrentProgression: CurrentStrategy is null, returning 0");
        return 0.f;
    }
    const int32_t k = manager->GetCurrentMilestoneIndex();
    const int32_t streak = manager->StreakLevel();
    const int32_t reached = std::max(0, k - 1);
    // At the exact moment a milestone is reached the fraction is forced to 0, so the value is a
    // whole number. With milestones at 3 and 5, an index of 2 and a streak of 5, reached is 1, its
    // requirement matches and the result is 2.0; otherwise a manager fraction of 0.4 gives 2.4.
    // The bounds test comes first so that an empty strategy is never indexed.
    const bool atMilestone =
        reached < strategy->MilestoneCount() && streak == strategy->GetBaseMilestone(reached).streakRequired;
    const float fraction = atMilestone ? 0.f : manager->CurrentProgression();
    return static_cast<float>(k) + fraction;
}

int32_t WinStreakHomeBtn::GetCurrentReward() {
    WinStreakManager* manager = Manager();
    const int32_t previous = manager ? manager->PrevStreakLevel() : 0;
    const int32_t current = manager ? manager->StreakLevel() : 0;
    // The higher of the two levels keeps rewards visible after a loss. With milestones at 3, 5 and
    // 10, none claimed, a previous streak of 5 and a current one of 0, the reference is 5 and two
    // milestones count as reached.
    const int32_t reference = std::max(previous, current);
    platform::Debug::Log(std::string("[WinStreakHomeBtn] GetCurrentReward: ") +
                         platform::Format("PrevStreak={0}, ", previous) +
                         platform::Format("CurrentStreak={0}, ", current) +
                         platform::Format("StreakRef={0}", reference));
    const WinStreakStrategySO* strategy = manager ? manager->CurrentStrategy() : nullptr;
    if (!strategy) {
        platform::Debug::LogWarning(
            "[WinStreakHomeBtn] GetCurrentReward: CurrentStrategy is null, returning 0");
        return 0;
    }
    // Reached milestones stay counted after a loss until they are claimed.
    int32_t reachedUnclaimed = 0;
    int32_t available = 0;
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        if (strategy->GetBaseMilestone(i).streakRequired <= reference &&
            !manager->IsMilestoneClaimed(i, nullptr))
            ++reachedUnclaimed;
        if (manager->IsMileStoneAvailable(i, nullptr)) ++available;
    }
    // The two counts overlap, so the larger is taken and not the sum, which would count a
    // milestone twice.
    return std::max(reachedUnclaimed, available);
}

float WinStreakHomeBtn::GetFillAmount() {
    WinStreakManager* manager = Manager();
    const WinStreakStrategySO* strategy = manager ? manager->CurrentStrategy() : nullptr;
    if (!strategy) return startFillAmount;
    // Works from the cached value, not the manager's, because the ring tween moves the cache and
    // redraws through this method at each step.
    const float progression = _oldProgression;
    const float count = static_cast<float>(strategy->MilestoneCount());
    // Reaching a milestone shows the start of the next segment; the last one a full ring.
    const float share = Approximately(progression, count) ? 1.f : progression - std::floor(progression);
    // The whole part of the progression is the milestone index and only the remainder fills the
    // ring. With a fill range of 0 to 1 and five milestones, 2.4 gives 0.4, 3.0 gives 0 and 5.0
    // gives a full 1.
    return startFillAmount + (endFillAmount - startFillAmount) * std::clamp(share, 0.f, 1.f);
}

// ---- showing ----

void WinStreakHomeBtn::ApplyFill() {
    if (platform::Image* ring = progressionImage.Get()) ring->SetFillAmount(GetFillAmount());
}

void WinStreakHomeBtn::ShowBadge(int32_t count) {
    platform::GameObject* badge = rewardIcon.Get();
    // The badge is hidden by scaling it to zero, not by deactivating it, so BadgeAnimation can
    // grow it again through the same transform. The text keeps its old number meanwhile.
    if (count < 1) {
        if (badge) badge->transform().SetLocalScale(platform::Vector3(0, 0, 0));
        return;
    }
    if (badge) badge->transform().SetLocalScale(platform::Vector3(1, 1, 1));
    if (platform::Text* text = rewardText.Get()) text->SetText(std::to_string(count));
}

void WinStreakHomeBtn::RenderCachedProgression() {
    // Draws the cached values at once. At the start of a routine these are still the old ones,
    // which gives the animation its starting picture.
    ApplyFill();
    ShowBadge(_oldReward);
}

void WinStreakHomeBtn::UpdateProgression(bool getGate) {
    // A hidden button leaves the cache untouched, so the change stays pending and is animated by a
    // later update.
    if (!gameObject().activeInHierarchy()) return;
    WinStreakManager* manager = Manager();
    if (!CheckValid()) {
        // An invalid event is drawn as empty, again without touching the cache. The fill is a
        // plain 0 here, not startFillAmount.
        if (platform::Image* ring = progressionImage.Get()) ring->SetFillAmount(0.f);
        if (platform::GameObject* badge = rewardIcon.Get())
            badge->transform().SetLocalScale(platform::Vector3(0, 0, 0));
        if (platform::Text* text = rewardText.Get()) text->SetText("0");
        return;
    }
    // A level left without a win or a loss (the app closed during play) costs the whole streak.
    if (WinStreakService::IsSessionNotCompleted() &&
        WinStreakService::ValidateAndTouchLoginTime(nullptr, false))
        manager->SetStreakLevelNoNotify(0);
    // Comes after the possible reset to 0, so an unknown cache takes the lowered streak and the
    // routine finds nothing to animate.
    if (_oldWinStreak == -1) SeedProgressionCacheFromCurrentState();
    std::unique_ptr<GateHold> hold;
    // The gate is taken before the routine starts, and ownership then moves into the routine's
    // frame.
    if (getGate) hold = std::make_unique<GateHold>(counters_);
    // The targets are fixed at this point. A change that comes later starts a routine of its own
    // with newer targets.
    StartCoroutine(ProgressionRoutine(GetCurrentProgression(), manager->StreakLevel(), GetCurrentReward(),
                                      std::move(hold)));
}

platform::Tween WinStreakHomeBtn::BadgeAnimation(int32_t newReward, std::string newText) {
    platform::GameObject* badge = rewardIcon.Get();
    // The duration is split evenly: at 0.4 s the badge grows to 1.5 in 0.2 s, the number changes
    // at the peak, and it shrinks to 1, or to 0 when no reward is left, in another 0.2 s. Without
    // a badge only the text change remains.
    const float half = streakCountUpdateDuration * 0.5f;
    platform::Sequence badgeSequence = platform::Tweens::Sequence();
    // The callback captures this reference and a copy of the string instead of the button, and
    // tests the reference when it runs.
    platform::Ref<platform::Text> text = rewardText;
    if (badge)
        badgeSequence.Append(
            platform::DOScale(&badge->transform(), 1.5f, half).SetEase(platform::Ease::OutFlash));
    badgeSequence.AppendCallback([text, newText] {
        if (platform::Text* shown = text.Get()) shown->SetText(newText);
    });
    if (badge)
        badgeSequence.Append(platform::DOScale(&badge->transform(), newReward < 1 ? 0.f : 1.f, half)
                                 .SetEase(platform::Ease::InFlash));
    return badgeSequence;
}

platform::Tween WinStreakHomeBtn::RingAnimation(float newProgression) {
    // The tween reads and writes the cached progression itself, so the cache matches the ring even
    // if the tween is cut short. Going from 1.6 to 2.4 with a fill range of 0 to 1, the ring
    // climbs from 0.6 towards full, drops to 0 as the value passes 2, and climbs to 0.4. The
    // getter captures nothing because the value is static, shared between buttons.
    platform::Tweener ring = platform::Tweens::To([] { return _oldProgression; },
                                                  [this](float value) {
                                                      _oldProgression = value;
                                                      ApplyFill();
                                                  },
                                                  newProgression, progressionUpdateDuration);
    // The setter reaches this button: the tween dies with its object.
    ring.SetLink(&gameObject());
    return ring;
}

namespace {
// Counts a routine as running for its whole life, however it ends.
template <class C>
struct RunningMark {
    explicit RunningMark(std::shared_ptr<C> c) : counters(std::move(c)) { ++counters->running; }
    ~RunningMark() { --counters->running; }
    // Keeps the counters alive until the routine's frame is gone, even if the button goes first.
    std::shared_ptr<C> counters;
};
}  // namespace

platform::Routine WinStreakHomeBtn::ProgressionRoutine(float newProgression, int32_t newWinStreak,
                                                       int32_t newReward,
                                                       [[maybe_unused]] std::unique_ptr<GateHold> hold) {
    // Declared first, so the routine counts as running from its first step and through its waits.
    RunningMark<Counters> mark(counters_);
    RenderCachedProgression();
    if (platform::GameObject* x = xIcon.Get()) x->SetActive(false);
    if (platform::Text* text = animText.Get()) text->SetText("");
    std::string newText = std::to_string(newReward);

    if (newWinStreak == _oldWinStreak && Approximately(newProgression, _oldProgression) &&
        newReward == _oldReward) {
        // Even with nothing to animate the routine waits briefly, and a gate hold passed to it
        // lasts through that wait.
        co_await platform::WaitForSeconds{kUnchangedWaitSeconds};
    } else {
        // A streak that went down plays neither the sound nor the effect.
        if (newWinStreak >= _oldWinStreak) {
            if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::small_reward);
            float length = 0.f;
            if (platform::Animator* effect = streakEffectAnimator.Get()) {
                // The animator is built disabled, so it has to be enabled before Play. Its length
                // is read after Play, when the streak state is the one asked for; without an
                // animator only the tail is waited.
                effect->SetEnabled(true);
                effect->Play(streakAnimationName, 0, 0.f);
                length = effect->GetCurrentAnimatorStateInfo(0).length;
            }
            co_await platform::WaitForSeconds{length + kEffectTailSeconds};
            if (platform::ParticleSystem* coins = getCoin.Get()) {
                coins->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
                coins->Play();
            }
        }
        // One sequence at a time: the running one ends first, its callbacks included.
        if (_sequence.IsActive()) _sequence.Complete(true);
        _sequence.Reset();
        // Compared with the cache as it is after the wait, not as it was at the start: another
        // routine may have stored the same targets by then, and no sequence is built in that case.
        const bool countChanged = newReward != _oldReward;
        const bool ringChanged =
            newWinStreak != _oldWinStreak || !Approximately(newProgression, _oldProgression);
        if (countChanged || ringChanged) {
            platform::Sequence sequence = platform::Tweens::Sequence();
            sequence.SetLink(&gameObject());
            // When both parts changed, the ring joins the badge animation so they play together; a
            // ring change alone is appended as the only step.
            if (countChanged) sequence.Append(BadgeAnimation(newReward, newText));
            if (ringChanged) {
                if (countChanged)
                    sequence.Join(RingAnimation(newProgression));
                else
                    sequence.Append(RingAnimation(newProgression));
            }
            // Kept in the member so that OnDisable or a rollback can kill it while this routine
            // waits.
            _sequence = sequence;
            co_await sequence.WaitForCompletion();
        }
    }
    // The tween moves only the progression, so streak and reward are stored here, at the end. A
    // routine stopped earlier leaves them at their old values, and the next update still sees the
    // difference.
    _oldProgression = newProgression;
    _oldWinStreak = newWinStreak;
    _oldReward = newReward;
    if (platform::GameObject* x = xIcon.Get()) x->SetActive(false);
    // Counts only routines that got this far; a stopped one lowers the running count without
    // adding here.
    ++counters_->finished;
    // The gate hold, if any, is given back as the routine's frame goes.
}

// ---- taps and rollback ----

void WinStreakHomeBtn::OnClick() {
    if (!WinStreakService::ValidateInteractionTime()) return;
    platform::Debug::Log("[WinStreakHomeBtn] OnClick Win Streak Button");
    // Missing feature data skips only the marking of the open type, while a missing frame manager
    // means no popup opens.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::win_streak))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    frames->Push<WinStreakPopup>(WinStreakPopupNames::CurrentBoard());
}

void WinStreakHomeBtn::ReconcileRuntimeAfterRollback() {
    platform::Debug::Log(std::string(kDiag) + "ReconcileRuntimeAfterRollback. " +
                         platform::Format("button={0}; activeSelf={1}; activeInHierarchy={2}",
                                          gameObject().name(), Bool(gameObject().activeSelf()),
                                          Bool(gameObject().activeInHierarchy())));
    _sequence.Kill();
    _sequence.Reset();
    // Stopping the routines gives back the holds they own; whatever is still counted after that
    // is given back here, so the home flow never waits on a rolled-back animation.
    StopAllCoroutines();
    // Each hold destroyed with its routine has already lowered the count, so the loop runs only
    // for what remains: with two holds out and one destroyed, it releases the tag once.
    while (counters_->pendingGateHolds > 0) {
        HomeAutoPopupGate::Release(GateTag);
        --counters_->pendingGateHolds;
    }
    // Seeding has to follow the stopping of the routines, which could otherwise write their older
    // targets over the new cache. Visibility is then decided again, and the final redraw shows the
    // seeded values without animation.
    SeedProgressionCacheFromCurrentState();
    CheckShowButton();
    RenderCachedProgression();
}

// Builds the button's children on the given face and wires them into its fields. An existing
// KitButton is reused; otherwise one is added.
WinStreakHomeBtn* AddWinStreakHomeBtn(platform::GameObject& face) {
    auto* kit =
        face.GetComponent<KitButton>() ? face.GetComponent<KitButton>() : face.AddComponent<KitButton>();
    auto* button = face.AddComponent<WinStreakHomeBtn>();
    button->button = kit;

    // The ring's progress as a strip along the button's foot: the screen draws linear fills only.
    platform::GameObject* track = UiTemplate::Child(face, "RingTrack");
    track->AddComponent<platform::Image>()->SetRaycastTarget(false);
    auto* ring = UiTemplate::Child(*track, "Fill")->AddComponent<platform::Image>();
    ring->SetType(platform::Image::Type::Filled);
    ring->SetFillMethod(platform::Image::FillMethod::Horizontal);
    ring->SetFillAmount(0.f);
    ring->SetRaycastTarget(false);
    button->progressionImage = ring;

    platform::GameObject* badge = UiTemplate::Child(face, "RewardBadge");
    badge->AddComponent<platform::Image>()->SetRaycastTarget(false);
    platform::Text* count = UiTemplate::TextChild(*badge, "TxtReward", {0, 0}, {0, 0}, "0");
    count->SetRaycastTarget(false);
    // Starts hidden in the same way ShowBadge hides it, so the first reward can scale it up.
    badge->transform().SetLocalScale(platform::Vector3{0, 0, 0});
    button->rewardIcon = badge;
    button->rewardText = count;

    platform::GameObject* x = UiTemplate::Child(face, "XIcon");
    x->AddComponent<platform::Image>()->SetRaycastTarget(false);
    x->SetActive(false);
    button->xIcon = x;
    platform::Text* anim = UiTemplate::TextChild(face, "AnimText", {0, 0}, {0, 0}, "");
    anim->SetRaycastTarget(false);
    button->animText = anim;

    platform::GameObject* effect = UiTemplate::Child(face, "StreakEffect");
    auto* animator = effect->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(StreakEffectAnimation());
    animator->SetEnabled(false);  // enabled by the first streak gained
    button->streakEffectAnimator = animator;
    button->streakAnimationName = kStreakState;

    // A short burst of coins, only when asked.
    auto* coins = UiTemplate::Child(face, "GetCoin")->AddComponent<platform::ParticleSystem>();
    coins->main().loop = false;
    coins->main().playOnAwake = false;
    coins->main().duration = 0.6f;
    coins->main().startLifetime = 0.6f;
    coins->main().startSpeed = 120.f;
    coins->main().startSize = 18.f;
    coins->main().startColor = UiPalette::Coin;
    // Nothing is emitted over time, so the coins come from the burst alone, once per Play because
    // looping is off.
    coins->emission().rateOverTime = 0.f;
    coins->emission().bursts = {platform::ParticleBurst{0.f, 8, 1, 0.01f}};
    button->getCoin = coins;

    using L = UiLayout;
    using P = UiPalette;
    // Runs after the children are created, since its entries refer to them by path, such as
    // RingTrack/Fill for the strip inside its track.
    L::Apply(face, {
                       L::At("RingTrack", L::Bottom, {0, -10}, {110, 24}, L::Colored(P::Dark)),
                       L::Fill("RingTrack/Fill", {0, 0}, L::Colored(P::Coin)),
                       L::At("RewardBadge", L::TopRight, {10, 10}, {48, 48}, L::Colored(P::Badge)),
                       L::Fill("RewardBadge/TxtReward", {0, 0}, L::Label(30)),
                       L::At("XIcon", L::BottomRight, {6, -6}, {40, 40}, L::Colored(P::Dark)),
                       L::At("AnimText", L::Top, {0, 40}, {130, 50}, L::Label(32, P::Coin)),
                       L::Fill("StreakEffect"),
                       L::At("GetCoin", L::Center, {0, 0}, {10, 10}),
                   });
    return button;
}
