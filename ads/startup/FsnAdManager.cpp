/*
 * Picks the readiest of two preloaded ads, shows it after another full-screen ad, and puts audio
 * and flags back when it ends. All state sits in one static State, which the manager's methods,
 * the per-frame driver and the coroutines share on the main thread. LoadSlot fills a slot and its
 * listener clears the loading flag or schedules a retry; ShowFsnAd reserves the show, DelayedShow
 * picks the ad, and FinishShow closes it. Completion, timeout and regained focus all meet in
 * FinishShow, where the show id lets the first one win. Coroutines carry the generation they
 * started in, so a Reset ends them.
 */
#include "ads/startup/FsnAdManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/startup/FsnAd.h"
#include "analytics/Metricove.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/services/ads/MediationService.h"
#include "platform/services/attribution/AttributionService.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

namespace {

constexpr const char* kLevelKey = "level_show_native_fullscreen";
constexpr const char* kAdmobMediationNetwork = "google_admob";

// One step of the waterfall. The wrapper is kept after a show and loaded again; only
// ReplaceStuckAd or Reset drops it.
struct Slot {
    std::shared_ptr<FsnAd> ad;
    // Set before LoadAd and cleared by the load listener, so a second request during a load does
    // nothing.
    bool loading = false;
    // Failed loads in a row; a successful load sets it back to 0.
    int32_t retryAttempt = 0;
    double lastRetryDelay = 0;
};

struct State {
    FsnAdSettings settings;
    bool initRequested = false;
    Slot highFloor;
    Slot autoSlot;
    bool isInit = false;
    bool isShowing = false;
    bool isOdeeoHeld = false;
    // True between BeginPendingTrigger and EndPendingTrigger when a follow-up may come; it alone
    // decides whether a displayed ad takes the audio-ad hold.
    bool isFsnArmed = false;
    bool isGameAudioMuted = false;
    // The listener's pause state from before the mute; meaningful only while isGameAudioMuted is
    // true.
    bool prevListenerPause = false;
    std::string currentPlacement;
    // Goes up by one for each ad handed to ShowAd, not for a skipped show, so late completions and
    // timeouts can be told from the current show.
    int32_t showId = 0;
    std::string showingAdType;
    // Null while a show is only reserved and waiting in DelayedShow; isShowing is already true
    // then.
    std::shared_ptr<FsnAd> showingAd;
    // Set when focus is lost during a show, which is taken as the sign that the ad's screen
    // opened. It turns the timeout off and the focus check on.
    bool isFsnActivityOpened = false;
    std::function<void()> onShowCompleted;
    std::vector<std::string> holdJournal;
    std::optional<FsnTrigger> pending;
    int32_t pendingLevel = 0;
    int32_t begun = 0;
    int32_t ended = 0;
    // Routines started before a Reset find another generation and stop.
    uint64_t generation = 1;
};

// Reset assigns into this same object, so a State reference that a coroutine holds across a
// co_await stays valid; only the contents change, which the generation check detects.
State& S() {
    static State state;
    return state;
}

Slot& SlotOf(bool highFloor) { return highFloor ? S().highFloor : S().autoSlot; }

// The audio-ad facade grows its hold in the same release; until it has one, holding is only
// journalled here.
template <class T>
void CallBeginHold(const std::string& source) {
    // The requires test depends on T, so a type without BeginHold drops the call at compile time
    // instead of failing to build.
    if constexpr (requires { T::BeginHold(source); }) T::BeginHold(source);
}
template <class T>
void CallEndHold(const std::string& source) {
    if constexpr (requires { T::EndHold(source); }) T::EndHold(source);
}

void ForgetWithTheEngine() {
    platform::Engine::destroyed().Remove(&ForgetWithTheEngine);
    FsnAdManager::Reset();
}

// Every platform other than the iPhone player gets the Android ids, the editor included.
bool IsIPhone() { return platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer; }

// The run-long host of the per-frame step and the focus notices.
class FsnAdDriver : public CV_Singleton<FsnAdDriver> {
  public:
    void Awake() override {
        // Only an object without a parent is marked to survive scene loads; a parented one lives
        // as long as its parent.
        if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
        mediation_ = &platform::Services::Mediation();
        mediation_->InterstitialEvents().onAdDisplayed.Add(this, &FsnAdDriver::OnDisplayed);
        mediation_->RewardedEvents().onAdDisplayed.Add(this, &FsnAdDriver::OnDisplayed);
    }
    void OnDestroy() override {
        if (mediation_) {
            // Removal goes to the service remembered in Awake, so it matches the subscription even
            // if the service lookup would answer differently by now.
            mediation_->InterstitialEvents().onAdDisplayed.Remove(this, &FsnAdDriver::OnDisplayed);
            mediation_->RewardedEvents().onAdDisplayed.Remove(this, &FsnAdDriver::OnDisplayed);
            mediation_ = nullptr;
        }
        CV_Singleton<FsnAdDriver>::OnDestroy();
    }
    void Update() override { FsnAdManager::Update(); }
    void OnApplicationFocus(bool focused) override { FsnAdManager::OnApplicationFocus(focused); }

  private:
    void OnDisplayed(const std::string& adUnitId, const platform::MediationAdInfo&) {
        FsnAdManager::OnFullscreenAdDisplayed(adUnitId);
    }
    platform::IMediationService* mediation_ = nullptr;
};

}  // namespace

// The routines below reach the manager's private steps through this.
struct FsnAdManagerAccess {
    static void Load(bool highFloor) { FsnAdManager::LoadSlot(highFloor); }
    static void Finish(int32_t showId) { FsnAdManager::FinishShow(showId); }
    static void Replace(const std::shared_ptr<FsnAd>& ad) { FsnAdManager::ReplaceStuckAd(ad); }
    static void Release(const std::string& source) { FsnAdManager::ReleaseOdeeoHold(source); }
    static void Restore() { FsnAdManager::RestoreGameAudio(); }
    static void LoadBoth() {
        FsnAdManager::LoadHighFloorAd();
        FsnAdManager::LoadAutoAd();
    }
};

namespace {

// Waits in real time, then asks for the load again. LoadSlot makes its own checks, so a load
// started by someone else in the meantime is not doubled.
platform::Task<> RetryRoutine(uint64_t generation, bool highFloor, double seconds) {
    co_await platform::WaitForSecondsRealtime{static_cast<float>(seconds)};
    // No-ads may have been bought during the wait, which can last 64 s, so it is checked again
    // here.
    if (generation != S().generation || RuzIRE::IsNoAds()) co_return;
    FsnAdManagerAccess::Load(highFloor);
}

// Ends a show whose ad never took the focus away. The timer cannot be cancelled; it wakes after 5
// s and compares what it finds.
platform::Task<> TimeoutRoutine(uint64_t generation, int32_t showId) {
    co_await platform::WaitForSecondsRealtime{static_cast<float>(FsnAdManager::SHOW_TIMEOUT_SEC)};
    State& s = S();
    if (generation != s.generation) co_return;
    // With show 3 closed after 2 s and show 4 running, the timer of show 3 finds id 4 and leaves
    // it alone. Once focus was lost, OnApplicationFocus is responsible for the recovery.
    if (s.isShowing && s.showId == showId && !s.isFsnActivityOpened) {
        platform::Debug::Log("[FsnAd] FsnActivity không mở được, coi như ad đã đóng");
        FsnAdManagerAccess::Finish(showId);
    }
}

// The strings are taken by value because the coroutine outlives the callback whose references it
// was started from.
platform::Task<> FirebaseImpressionRoutine(uint64_t generation, std::string adSource, std::string adUnitId,
                                           std::string placement, std::string currency, double value) {
    while (!FirebaseManager::IsReady()) {
        co_await platform::WaitForNextFrame{};
        if (generation != S().generation) co_return;
    }
    Metricove::PushAdImpression("native", AdPlatformType::Admob, adSource, adUnitId, placement, true, currency, value);
}

// Ends a reserved show that never reached an ad. It undoes what ShowFsnAd and the trigger set up,
// asks for new loads and completes the caller.
void Skip(std::function<void()>& onCompleted) {
    State& s = S();
    platform::Debug::Log("[FsnAd] Không có ad nào sẵn sàng trong waterfall, bỏ qua");
    FsnAdManagerAccess::Release("FSN skipped");
    FsnAdManagerAccess::Restore();
    s.isShowing = false;
    FsnAdManagerAccess::LoadBoth();
    // Runs last and from a local, with isShowing already false, so the completion may itself call
    // ShowFsnAd.
    auto completed = std::move(onCompleted);
    if (completed) completed();
}

// Lets the previous ad's screen go away before the next one opens: at least one frame, then up to
// 0.3 s more until the application has focus. With focus back after 0.1 s the wait ends at that
// frame; without it the show goes ahead at the deadline.
platform::Task<> DelayedShow(uint64_t generation, std::string placement, std::function<void()> onCompleted) {
    co_await platform::WaitForNextFrame{};
    State& s = S();
    if (generation != s.generation) co_return;
    const double deadline = platform::Time::realtimeSinceStartupAsDouble() + FsnAdManager::SHOW_DELAY_SEC;
    while (!platform::Application::isFocused() && platform::Time::realtimeSinceStartupAsDouble() < deadline) {
        co_await platform::WaitForNextFrame{};
        if (generation != s.generation) co_return;
    }
    platform::Debug::Log(platform::Format("[FsnAd] Android show sau khi chờ focus: isFocused={0}",
                                          platform::Application::isFocused() ? "True" : "False"));
    std::shared_ptr<FsnAd> ad;
    std::string type = "None";
    // The choice is made after the wait, so it uses the readiness of this moment. The automatic ad
    // is taken only when the high-floor one is not ready.
    if (s.highFloor.ad && s.highFloor.ad->IsAdReady()) {
        ad = s.highFloor.ad;
        type = "HighFloor";
    } else if (s.autoSlot.ad && s.autoSlot.ad->IsAdReady()) {
        ad = s.autoSlot.ad;
        type = "Auto";
    }
    if (!ad || RuzIRE::IsAdsBlocked()) {
        Skip(onCompleted);
        co_return;
    }
    s.currentPlacement = placement;
    // The id and the fields below are set before ShowAd, because FinishShow and the focus handler
    // rely on them as soon as the ad is up.
    const int32_t showId = ++s.showId;
    s.showingAdType = type;
    s.showingAd = ad;
    s.onShowCompleted = std::move(onCompleted);
    s.isFsnActivityOpened = false;
    platform::Debug::Log("[FsnAd] Show " + type + " placement=" + placement);
    MediationManager::IsSkipResumeAds = true;
    MediationManager::ToggleIsShowingAds(true);
    TimeoutRoutine(generation, showId).Forget();
    // The wrapper stores this completion, so a strong pointer inside it would make the wrapper
    // keep itself alive.
    std::weak_ptr<FsnAd> weak = ad;
    ad->ShowAd([generation, showId, type, weak](const std::string& error) {
        if (generation != S().generation) return;
        if (error.empty()) {
            platform::Debug::Log("[FsnAd] " + type + " đóng");
        } else {
            platform::Debug::Log("[FsnAd] " + type + " show lỗi: " + error);
            // The stuck wrapper has to leave its slot before Finish, whose reload then finds the
            // slot empty and creates a new one. The other way round, the reload would go to the
            // stuck wrapper.
            if (error == FsnAdManager::ANOTHER_AD_SHOWING_ERROR) FsnAdManagerAccess::Replace(weak.lock());
        }
        FsnAdManagerAccess::Finish(showId);
    });
}

}  // namespace

// ---- start ----

void FsnAdManager::SetSettings(FsnAdSettings settings) { S().settings = std::move(settings); }

std::string FsnAdManager::HighFloorAdUnitId() {
    return IsIPhone() ? S().settings.iosHighFloorAdUnitId : S().settings.androidHighFloorAdUnitId;
}
std::string FsnAdManager::AutoAdUnitId() {
    return IsIPhone() ? S().settings.iosAutoAdUnitId : S().settings.androidAutoAdUnitId;
}

bool FsnAdManager::IsTriggerEnabled(FsnTrigger trigger) {
    switch (trigger) {
        case FsnTrigger::AfterInter:
            return CV_Data::GetBoolData("show_native_fullscreen_afterINT");
        case FsnTrigger::AfterRewarded:
            return CV_Data::GetBoolData("show_native_fullscreen_afterRW");
        case FsnTrigger::AfterAdBreak:
            return CV_Data::GetBoolData("show_native_fullscreen_afterAdBreak");
    }
    // Reached only by a value outside the enum, which counts as switched off.
    return false;
}

bool FsnAdManager::IsAnyTriggerEnabled() {
    return IsTriggerEnabled(FsnTrigger::AfterInter) || IsTriggerEnabled(FsnTrigger::AfterRewarded) ||
           IsTriggerEnabled(FsnTrigger::AfterAdBreak);
}

// Without an engine there is no object to host the driver, so nothing drains the callback queue by
// itself.
void FsnAdManager::EnsureDriver() {
    if (platform::Engine::Current()) FsnAdDriver::Instance();
}

void FsnAdManager::InitializeFsnAd() {
    State& s = S();
    // Recorded before the checks. A call that fails them leaves isInit false, so a later call can
    // still start the format.
    s.initRequested = true;
    if (s.isInit || !IsAnyTriggerEnabled() || RuzIRE::IsNoAds()) return;
    s.isInit = true;
    // The state is run-long: a started format is forgotten with its engine, so the next run
    // starts afresh instead of keeping wrappers whose callbacks nobody drains.
    platform::Engine::destroyed().Add(&ForgetWithTheEngine);
    platform::Debug::Log("[FsnAd] InitializeFsnAd");
    // The driver comes before the loads because their answers wait in the queue until its Update
    // runs.
    EnsureDriver();
    FsnAd::ApplyAndroidTestDeviceIds();
    LoadHighFloorAd();
    LoadAutoAd();
}

// ---- loading ----

void FsnAdManager::LoadHighFloorAd() { LoadSlot(true); }
void FsnAdManager::LoadAutoAd() { LoadSlot(false); }

// Brings one slot towards a ready ad. It returns at once while a load runs, without an ad-unit id,
// or when the ad is ready; an existing wrapper is loaded again with the listener it already has,
// and only an empty slot gets a new one.
void FsnAdManager::LoadSlot(bool highFloor) {
    Slot& slot = SlotOf(highFloor);
    const std::string id = highFloor ? HighFloorAdUnitId() : AutoAdUnitId();
    const char* name = highFloor ? "High Floor" : "Auto";
    if (slot.loading || id.empty()) return;
    if (slot.ad) {
        if (slot.ad->IsAdReady()) return;
        slot.loading = true;
        platform::Debug::Log(std::string("[FsnAd] Loading ") + name);
        slot.ad->LoadAd();
        return;
    }
    slot.loading = true;
    std::shared_ptr<FsnAd> ad = FsnAd::Create(id, kCountdownSec, false);
    // Stored before the listener is set, since the listener accepts an answer only from the
    // wrapper the slot holds.
    slot.ad = ad;
    // Weak for two reasons: the wrapper owns the listener, and a dropped wrapper must not match
    // the slot. As lock() then gives null, the listener also tests that the slot itself is not
    // empty.
    std::weak_ptr<FsnAd> weak = ad;
    const uint64_t generation = S().generation;
    ad->SetFsnListener(
        [highFloor, weak, name, generation](int32_t code, const std::string& message) {
            if (generation != S().generation) return;
            Slot& current = SlotOf(highFloor);
            // A replaced (stuck) wrapper's late answer is not this slot's any more.
            if (!current.ad || current.ad != weak.lock()) return;
            current.loading = false;
            if (code != 0) {
                platform::Debug::Log(
                    platform::Format(std::string("[FsnAd] ") + name + " load thất bại: code={0}, msg={1}", code, message));
                // Counted up first, so the first failure passes 1.
                RetryLoad(highFloor, ++current.retryAttempt);
            } else {
                platform::Debug::Log(std::string("[FsnAd] ") + name + " load thành công");
                current.retryAttempt = 0;
            }
        },
        [](const std::string& source, const std::string& unit, double micros, const std::string& currency) {
            LogAdImpression(source, unit, micros, currency);
        });
    platform::Debug::Log(std::string("[FsnAd] Loading ") + name);
    ad->LoadAd();
}

void FsnAdManager::RetryLoad(bool highFloor, int32_t attempt) {
    // Doubles from 2 s up to 64 s: attempt 1 waits 2 s, attempt 3 waits 8 s, attempt 6 and later
    // 64 s. The clamp also keeps the shift in range however long the failures go on.
    const double seconds = static_cast<double>(1 << std::clamp(attempt, 1, 6));
    SlotOf(highFloor).lastRetryDelay = seconds;
    // The delay is recorded even without an engine, but then no retry follows.
    if (!platform::Engine::Current()) return;
    RetryRoutine(S().generation, highFloor, seconds).Forget();
}

// ---- gating ----

bool FsnAdManager::Eligible(FsnTrigger trigger, int32_t currentLevel) {
    const State& s = S();
    if (!s.isInit || s.isShowing || RuzIRE::IsAdsBlocked() || !IsTriggerEnabled(trigger)) return false;
    // The minimum level is inclusive: with 5 configured, level 4 is refused and level 5 passes.
    return currentLevel >= CV_Data::GetIntData(kLevelKey);
}

bool FsnAdManager::IsAdReady() {
    const State& s = S();
    if (s.highFloor.ad && s.highFloor.ad->IsAdReady()) return true;
    return s.autoSlot.ad && s.autoSlot.ad->IsAdReady();
}

// More than a query: an eligible trigger with no ready ad starts loads. Their result comes too
// late for this answer, which stays false.
bool FsnAdManager::CanShowAfter(FsnTrigger trigger, int32_t currentLevel) {
    if (!Eligible(trigger, currentLevel)) return false;
    if (IsAdReady()) return true;
    if (!RuzIRE::IsNoAds()) {
        LoadHighFloorAd();
        LoadAutoAd();
    }
    return false;
}

bool FsnAdManager::IsEligibleAndLoading(FsnTrigger trigger, int32_t currentLevel) {
    if (!Eligible(trigger, currentLevel)) return false;
    return S().highFloor.loading || S().autoSlot.loading;
}

// Settles leftovers of an earlier trigger, then decides whether to arm. Arming pauses the game
// audio at once; the audio-ad hold waits until the ad is displayed.
void FsnAdManager::BeginPendingTrigger(FsnTrigger trigger, int32_t currentLevel) {
    State& s = S();
    s.pending = trigger;
    s.pendingLevel = currentLevel;
    ++s.begun;
    // A hold or mute left over here has no show to end it. During a show both belong to that show,
    // and FinishShow gives them back.
    if (!s.isShowing) {
        ReleaseOdeeoHold("FSN stale");
        RestoreGameAudio();
    }
    // The order matters: CanShowAfter may start a load, and the second call then sees it. With two
    // empty slots and valid ids the trigger is therefore armed, as the ad may be ready by the time
    // the first ad closes.
    s.isFsnArmed = CanShowAfter(trigger, currentLevel) || IsEligibleAndLoading(trigger, currentLevel);
    platform::Debug::Log(platform::Format("[FsnAd] BeginPendingTrigger {0} level={1} armed={2} isShowing={3}",
                                          FsnTriggerName(trigger), currentLevel, s.isFsnArmed ? "True" : "False",
                                          s.isShowing ? "True" : "False"));
    if (s.isFsnArmed) MuteGameAudio();
}

// Does nothing for ads shown without an armed trigger. The unit id plays no part.
void FsnAdManager::OnFullscreenAdDisplayed(const std::string& /*adUnitId*/) {
    if (S().isFsnArmed) HoldOdeeo("FSN pending");
}

// Disarms in every case, so that later ads do not take the hold. With a follow-up coming, hold and
// mute stay in place across the gap until ShowFsnAd.
void FsnAdManager::EndPendingTrigger(bool willShowFsn) {
    State& s = S();
    s.pending.reset();
    ++s.ended;
    const bool wasArmed = s.isFsnArmed;
    s.isFsnArmed = false;
    platform::Debug::Log(platform::Format("[FsnAd] EndPendingTrigger willShowFsn={0} wasArmed={1} isShowing={2}",
                                          willShowFsn ? "True" : "False", wasArmed ? "True" : "False",
                                          s.isShowing ? "True" : "False"));
    if (s.isShowing) return;
    if (willShowFsn) {
        // Changes nothing if the trigger was armed; it covers a trigger that was not armed but has
        // a ready ad by now.
        MuteGameAudio();
    } else {
        ReleaseOdeeoHold("FSN not shown");
        RestoreGameAudio();
    }
}

// ---- showing ----

bool FsnAdManager::IsShowing() { return S().isShowing; }

void FsnAdManager::ShowFsnAd(const std::string& placement, std::function<void()> onCompleted) {
    State& s = S();
    if (s.isShowing) {
        if (onCompleted) onCompleted();
        return;
    }
    s.isFsnActivityOpened = false;
    // Reserved before the wait, so a second call in the meantime completes at once instead of
    // starting another show.
    s.isShowing = true;
    // Usually already held since the first ad was displayed, in which case this adds nothing.
    HoldOdeeo("FSN pending");
    if (!platform::Engine::Current()) {
        // No frames to wait on: nothing can show, and the caller still completes.
        Skip(onCompleted);
        return;
    }
    EnsureDriver();
    DelayedShow(s.generation, placement, std::move(onCompleted)).Forget();
}

// The single end of a show that reached an ad. Completion, timeout and regained focus may all call
// it for one show; the first does the work and the others stop at the check.
void FsnAdManager::FinishShow(int32_t showId) {
    State& s = S();
    if (!s.isShowing || showId != s.showId) return;
    s.showingAd.reset();
    ReleaseOdeeoHold("FSN " + s.showingAdType);
    RestoreGameAudio();
    MediationManager::ToggleIsShowingAds(false);
    // Must be false before the completion runs, or a follow-up requested from there would be
    // turned away as already showing.
    s.isShowing = false;
    LoadHighFloorAd();
    LoadAutoAd();
    // Moved out and cleared first, because the completion may start a new show that stores its
    // own.
    auto completed = std::move(s.onShowCompleted);
    s.onShowCompleted = nullptr;
    if (completed) completed();
}

// Empties the slot that holds this ad and disposes of the ad; the next LoadSlot creates a fresh
// wrapper. Do not pass a slot's own pointer by reference: it is cleared before Dispose is called
// through the argument.
void FsnAdManager::ReplaceStuckAd(const std::shared_ptr<FsnAd>& stuckAd) {
    if (!stuckAd) return;
    State& s = S();
    Slot* slot = s.highFloor.ad == stuckAd ? &s.highFloor : s.autoSlot.ad == stuckAd ? &s.autoSlot : nullptr;
    if (!slot) return;
    slot->ad.reset();
    // The load answer of the dropped wrapper is ignored, so without this the slot could stay
    // marked as loading and refuse new loads.
    slot->loading = false;
    platform::Debug::Log("[FsnAd] Thay instance fsnlib bị kẹt dialog bằng instance mới");
    stuckAd->Dispose();
}

void FsnAdManager::Update() { FsnAd::DispatchPendingCallbacks(); }

void FsnAdManager::OnApplicationFocus(bool focused) {
    State& s = S();
    // Focus changes while DelayedShow is still waiting come from the previous ad and are ignored,
    // as showingAd is null until then.
    if (!s.isShowing || !s.showingAd) return;
    if (!focused) {
        s.isFsnActivityOpened = true;
        return;
    }
    if (!s.isFsnActivityOpened) return;
    // A completion may already be queued; running it first lets a normal close end the normal way,
    // without replacing the ad.
    FsnAd::DispatchPendingCallbacks();
    // Both are checked again: a completion run just above may have called ShowFsnAd, which leaves
    // isShowing true but showingAd null.
    if (s.isShowing && s.showingAd) {
        platform::Debug::Log("[FsnAd] Focus quay lại mà chưa nhận completion, coi như ad đã đóng");
        ReplaceStuckAd(s.showingAd);
        FinishShow(s.showId);
    }
}

// ---- holds and audio ----

void FsnAdManager::HoldOdeeo(const std::string& source) {
    State& s = S();
    // One flag, not a count: repeated calls take one hold and journal it once. A usual show leaves
    // "+FSN pending", then "-FSN HighFloor".
    if (s.isOdeeoHeld) return;
    s.isOdeeoHeld = true;
    s.holdJournal.push_back("+" + source);
    CallBeginHold<OdeeoAds>(source);
}

void FsnAdManager::ReleaseOdeeoHold(const std::string& source) {
    State& s = S();
    if (!s.isOdeeoHeld) return;
    s.isOdeeoHeld = false;
    s.holdJournal.push_back("-" + source);
    CallEndHold<OdeeoAds>(source);
}

// Remembers the earlier pause state only on the first call. A second one would store its own
// pause, and the game would stay silent after the restore.
void FsnAdManager::MuteGameAudio() {
    State& s = S();
    if (s.isGameAudioMuted) return;
    s.isGameAudioMuted = true;
    s.prevListenerPause = platform::AudioListener::pause();
    platform::AudioListener::SetPause(true);
}

void FsnAdManager::RestoreGameAudio() {
    State& s = S();
    if (!s.isGameAudioMuted) return;
    s.isGameAudioMuted = false;
    // Puts back the remembered state rather than unpausing, so audio the game had paused itself
    // stays paused.
    platform::AudioListener::SetPause(s.prevListenerPause);
}

// ---- revenue ----

void FsnAdManager::LogAdImpression(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                                   const std::string& currencyCode) {
    // Revenue logging is kept apart from the ad flow: an exception from the calls below becomes a
    // warning.
    try {
        // The library reports millionths of a currency unit: 12500 becomes 0.0125.
        const double value = valueMicros / 1'000'000.0;
        platform::Debug::Log(platform::Format("[FsnAd] OnAdPaid: source={0}, adUnitId={1}, value={2} {3}", adSource,
                                              adUnitId, value, currencyCode));
        // Copied now, because a later show may change currentPlacement before the delayed report
        // is sent.
        const std::string placement = S().currentPlacement;
        if (FirebaseManager::IsReady()) {
            Metricove::PushAdImpression("native", AdPlatformType::Admob, adSource, adUnitId, placement, true,
                                        currencyCode, value);
        } else if (platform::Engine::Current()) {
            FirebaseImpressionRoutine(S().generation, adSource, adUnitId, placement, currencyCode, value).Forget();
        }
        platform::AdRevenueRecord record;
        record.monetizationNetwork = adSource;
        record.mediationNetwork = kAdmobMediationNetwork;
        record.currency = currencyCode;
        record.revenue = value;
        // Attribution does not wait for Firebase; the record goes out in this call.
        platform::Services::Attribution().LogAdRevenue(
            record, platform::AttributionValues{{"ad_platform", "Admob"},
                                                {"ad_source", adSource},
                                                {"ad_unit_name", adUnitId},
                                                {"ad_format", "Native"},
                                                {"value", platform::Format("{0}", value)},
                                                {"currency", currencyCode}});
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[FsnAd] LogAdImpression failed: ") + error.what());
    }
}

std::string FsnAdManager::GetDebugStatus() {
    const State& s = S();
    if (!s.isInit) return "off (remote config / no ads / not init)";
    // "-" means no wrapper, "empty" a wrapper that is neither ready nor loading. A full status
    // reads "HighFloor READY, Auto loading, showing False".
    auto state = [](const Slot& slot) -> std::string {
        if (!slot.ad) return "-";
        if (slot.ad->IsAdReady()) return "READY";
        if (slot.loading || slot.ad->IsAdLoading()) return "loading";
        return "empty";
    };
    return "HighFloor " + state(s.highFloor) + ", " +
           platform::Format("Auto {0}, showing {1}", state(s.autoSlot), s.isShowing ? "True" : "False");
}

// ---- read side ----

bool FsnAdManager::IsInitialized() { return S().initRequested; }
bool FsnAdManager::IsStarted() { return S().isInit; }
bool FsnAdManager::IsArmed() { return S().isFsnArmed; }
bool FsnAdManager::IsOdeeoHeld() { return S().isOdeeoHeld; }
bool FsnAdManager::IsGameAudioMuted() { return S().isGameAudioMuted; }
int32_t FsnAdManager::ShowId() { return S().showId; }
const std::string& FsnAdManager::CurrentPlacement() { return S().currentPlacement; }
// Refers to the live state: later holds are added to it and Reset empties it, so copy it to keep a
// snapshot.
const std::vector<std::string>& FsnAdManager::HoldJournal() { return S().holdJournal; }
double FsnAdManager::LastRetryDelay(bool highFloor) { return SlotOf(highFloor).lastRetryDelay; }
int32_t FsnAdManager::RetryAttempt(bool highFloor) { return SlotOf(highFloor).retryAttempt; }
std::shared_ptr<FsnAd> FsnAdManager::HighFloorAd() { return S().highFloor.ad; }
std::shared_ptr<FsnAd> FsnAdManager::AutoAd() { return S().autoSlot.ad; }
const std::optional<FsnTrigger>& FsnAdManager::PendingTrigger() { return S().pending; }
int32_t FsnAdManager::PendingLevel() { return S().pendingLevel; }
int32_t FsnAdManager::BegunCount() { return S().begun; }
int32_t FsnAdManager::EndedCount() { return S().ended; }

void FsnAdManager::Reset() {
    platform::Engine::destroyed().Remove(&ForgetWithTheEngine);
    State& s = S();
    // Carried over the wipe and raised by one; starting again at 1 would let old coroutines take
    // the new state for their own.
    const uint64_t next = s.generation + 1;
    if (s.isGameAudioMuted && platform::Engine::Current()) platform::AudioListener::SetPause(s.prevListenerPause);
    // Clears the settings too, so ids given through SetSettings go back to the defaults.
    s = State{};
    s.generation = next;
    // Actions queued by the old wrappers must not run against the new state.
    FsnAd::PendingCallbacks().Clear();
}
