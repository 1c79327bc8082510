/*
 * Runs ad units through a cycle of load, show and close inside the process, with every outcome
 * taken from a script, a seeded generator or a setter. The public methods check their input and
 * change the shared Impl state, while the waiting parts are coroutines started with Forget that
 * own that state through a shared_ptr. After a wait, a routine first tests whether the network is
 * still alive, then looks its unit up again and compares generations, so work left over from an
 * earlier show ends quietly. Initialize must succeed before CreateUnit accepts anything;
 * CreateUnit starts the first load, ShowAd needs a loaded ad, and Close ends the show and starts
 * the next load. Results reach the host through the events, whose handlers may call back into the
 * network, so flags are updated before a notice goes out.
 */
#include "platform/services/audio_ads/EmbeddedAudioAdNetwork.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

// The name also goes into the impression data as the placement type. The return after the switch
// covers a value outside the listed kinds.
const char* AudioAdUnitKindName(AudioAdUnitKind kind) {
    switch (kind) {
        case AudioAdUnitKind::AudioIcon: return "AudioIcon";
        case AudioAdUnitKind::RewardedAudioIcon: return "RewardedAudioIcon";
        case AudioAdUnitKind::AudioBanner: return "AudioBanner";
        case AudioAdUnitKind::RewardedAudioBanner: return "RewardedAudioBanner";
        case AudioAdUnitKind::DisplayBanner: return "DisplayBanner";
    }
    return "AudioIcon";
}

namespace {

constexpr const char* kLog = "audio-ad network: ";

// Decides whether RunShow raises the reward notice before it closes a finished ad.
bool IsRewardedKind(AudioAdUnitKind kind) {
    return kind == AudioAdUnitKind::RewardedAudioIcon || kind == AudioAdUnitKind::RewardedAudioBanner;
}

// An empty string counts as blank too, because all_of is true on an empty range. The lambda takes
// unsigned char because isspace is undefined for negative char values, which bytes above 127 can
// be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Even a zero wait gives up control once, so callers get their answer asynchronously and a retry
// interval of 0 cannot loop within a single step. Without an engine there is no game time to wait
// on, so one yield stands in for the whole wait.
Task<> WaitGameSeconds(double seconds) {
    if (!Engine::Current() || seconds <= 0) {
        co_await Task<>::Yield();
        co_return;
    }
    co_await WaitForSeconds{static_cast<float>(seconds)};
}

}  // namespace

struct EmbeddedAudioAdNetwork::Impl {
    struct Unit {
        UnitState state;
        uint64_t generation = 0;  // bumps at every close, so a routine of an earlier show ends
    };

    // Cleared by the destructor. Routines read it when they wake and after notices whose handlers
    // might have destroyed the network.
    bool alive = true;
    ServiceScript script;
    // One stream serves all units, so the same seed gives the same results only if loads start in
    // the same order. A load draws before it waits, so reseeding does not alter loads already
    // under way.
    RandomGenerator rng{1};
    int32_t logLevel = 1;
    bool starting = false;
    bool initialized = false;
    Event<> startSucceeded;
    Event<int32_t, const std::string&> startFailed;
    AudioAdEvents events;
    // Entries are added but not erased, and map nodes do not move, so a Unit pointer from Find
    // stays valid when a handler creates further units.
    std::map<std::string, Unit> units;
    double defaultFill = 1;
    // Kept apart from the units so that a rate can be set before its unit exists. That matters for
    // the first load, which CreateUnit starts at once.
    std::map<std::string, double> placementFill;
    double minLatency = 0.5, maxLatency = 1.5;
    double noFillRetry = 5;
    double adDuration = 15;
    float rewardAmount = 1;
    double payable = kDefaultPayable;
    bool neverComplete = false;
    bool impressionWithoutData = false;
    int32_t volume = 60;
    bool appPaused = false;
    bool childDirected = false;
    bool doNotSell = false;
    std::string publisherUserId;
    std::string privacyString;
    std::vector<std::pair<std::string, std::string>> extendedIds;
    std::vector<std::string> shownLog;
    // Lets member functions hand an owning pointer to the coroutines they start. A shared_ptr here
    // would make the state own itself and never be freed.
    std::weak_ptr<Impl> weakSelf;

    std::shared_ptr<Impl> Self() { return weakSelf.lock(); }

    Unit* Find(const std::string& id) {
        auto it = units.find(id);
        return it == units.end() ? nullptr : &it->second;
    }

    // Takes one "Initialize" step from the script even if the key is missing, and a missing key
    // wins over a scripted failure. Either failure leaves initialized false, so Initialize can be
    // called again.
    static Task<> RunStart(std::shared_ptr<Impl> self, bool keyMissing) {
        ScriptStep step = self->script.Next("Initialize");
        ScriptStep timing = step;
        // The failure is removed from the copy so that the helper handles only the waiting; the
        // failure in step is reported further down, with this network's own error code.
        timing.failure.reset();
        co_await detail::WaitForScriptedAnswer(timing);
        if (!self->alive) co_return;
        // Cleared before any notice, so that a StartFailed handler can call Initialize again
        // without being turned away as already running.
        self->starting = false;
        if (keyMissing) {
            Debug::LogError(std::string(kLog) + "start refused: no app key");
            self->startFailed.Invoke(AudioAdErrorCode::MissingAppKey, "App key is missing");
            co_return;
        }
        if (step.failure) {
            Debug::LogWarning(std::string(kLog) + "start failed: " + *step.failure);
            self->startFailed.Invoke(AudioAdErrorCode::Scripted, *step.failure);
            co_return;
        }
        // Set before the notice, so that a handler of StartSucceeded can create units right away.
        self->initialized = true;
        self->startSucceeded.Invoke();
    }

    // Decides the outcome up front, waits, then applies it if the unit is still in the same load.
    // A fill ends the routine with the ad available; a no-fill waits again and asks StartLoad for
    // a fresh routine.
    static Task<> RunLoad(std::shared_ptr<Impl> self, std::string id, uint64_t generation) {
        ScriptStep step = self->script.Next("Load");
        std::optional<ScriptStep> timing;
        // NextFrame timing leaves the wait to the drawn latency. Any other timing replaces it, and
        // the failure is again dropped from the copy because it only decides the fill below.
        if (step.timing != ScriptStep::Timing::NextFrame) {
            timing = step;
            timing->failure.reset();
        }
        // Drawn even when scripted timing makes it unused, so scripting a delay does not shift the
        // later random draws.
        double latency = self->rng.Range(static_cast<float>(self->minLatency), static_cast<float>(self->maxLatency));
        double fill = self->defaultFill;
        if (auto it = self->placementFill.find(id); it != self->placementFill.end()) fill = it->second;
        // With a fill rate of 0.25 a draw of 0.2 fills and a draw of 0.25 does not. A scripted
        // failure skips this draw, so the draws that follow move up by one.
        bool filled = !step.failure && self->rng.NextDouble() < fill;
        if (timing)
            co_await detail::WaitForScriptedAnswer(*timing);
        else
            co_await WaitGameSeconds(latency);
        if (!self->alive) co_return;
        Unit* unit = self->Find(id);
        if (!unit || unit->generation != generation || !unit->state.loading) co_return;
        // Cleared before the notices, otherwise a LoadAd call from a loadFailed handler would be
        // ignored by StartLoad.
        unit->state.loading = false;
        if (!filled) {
            Debug::Log(std::string(kLog) + "no fill for '" + id + "'");
            self->events.loadFailed.Invoke(id, "NoFill");
            if (!self->alive) co_return;
            co_await WaitGameSeconds(self->noFillRetry);
            if (!self->alive) co_return;
            unit = self->Find(id);
            // A LoadAd call during the wait may already have brought an ad, or a show may have
            // come and gone; the retry is then dropped. A load that is still running is caught by
            // StartLoad itself.
            if (unit && unit->generation == generation && !unit->state.available && !unit->state.shown)
                self->StartLoad(id);
            co_return;
        }
        unit->state.available = true;
        self->events.availabilityChanged.Invoke(id, true);
    }

    // The single gate to loading, used by CreateUnit, LoadAd, Close and the retry. It ignores
    // unknown units and those that are loading, loaded or shown, so repeated calls do no harm and
    // a unit has at most one load at a time.
    void StartLoad(const std::string& id) {
        Unit* unit = Find(id);
        if (!unit || unit->state.loading || unit->state.available || unit->state.shown) return;
        unit->state.loading = true;
        RunLoad(Self(), id, unit->generation).Forget();
    }

    // The strings are taken by value because the routine outlives the ShowAd call, whose reference
    // arguments may be gone by the next step.
    static Task<> RunShowFailure(std::shared_ptr<Impl> self, std::string id, std::string reason,
                                 std::string description) {
        co_await Task<>::Yield();
        if (!self->alive) co_return;
        self->events.showFailed.Invoke(id, reason, description);
    }

    // Carries one show from the first frame to its close. ShowAd has already set shown; the
    // generation it passes ties the routine to that show, so a close from elsewhere ends it
    // without a reward or a second closed notice.
    static Task<> RunShow(std::shared_ptr<Impl> self, std::string id, uint64_t generation) {
        co_await Task<>::Yield();
        if (!self->alive) co_return;
        Unit* unit = self->Find(id);
        if (!unit || unit->generation != generation) co_return;
        // Set before the shown notice, so that its handlers can already suspend or click the ad.
        unit->state.playing = true;
        unit->state.shows++;
        self->shownLog.push_back(id);
        self->events.shown.Invoke(id);
        if (!self->alive) co_return;
        AudioAdImpressionData data;
        if (!self->impressionWithoutData) {
            data.sessionId = "session-1";
            data.placementId = id;
            data.placementType = AudioAdUnitKindName(unit->state.kind);
            data.country = kDefaultCountry;
            data.payableAmount = self->payable;
            // eCPM is the revenue per thousand impressions: the default amount of 0.002 gives 2.0,
            // the same as kDefaultEcpm.
            data.eCPM = self->payable * 1000;
            // The show counter was raised above, so numbering starts at 1: the third show of
            // placement "icon" gets "icon-3".
            data.transactionId = id + "-" + std::to_string(unit->state.shows);
        }
        self->events.impression.Invoke(id, data);
        // Plays on game time; a suspended ad or a paused application stops the clock.
        while (true) {
            // Tested at the top as well, because handlers of the impression notice may have
            // destroyed the network or closed the ad before the first pass.
            if (!self->alive) co_return;
            unit = self->Find(id);
            if (!unit || unit->generation != generation) co_return;
            // With a duration of 15 and frames of 0.5 seconds this is reached after 30 counted
            // frames. A duration of 0 ends the ad with no further frame. Both settings are read on
            // each pass, so changes affect an ad that is already playing.
            if (!self->neverComplete && unit->state.playedSeconds >= self->adDuration) break;
            // Without an engine the played time cannot grow, so the ad finishes at once instead of
            // waiting forever.
            if (!Engine::Current() && !self->neverComplete) break;
            co_await Task<>::Yield();
            if (!self->alive) co_return;
            unit = self->Find(id);
            // A user close, a removal or a cut-off during the yield has moved the generation on.
            // Without this test the routine would add time to a later show of the same unit.
            if (!unit || unit->generation != generation) co_return;
            if (!unit->state.suspended && !self->appPaused && Engine::Current())
                unit->state.playedSeconds += Time::deltaTime();
        }
        // Only a show that runs to its end gets here; the other ways to close call Close directly
        // and give no reward. The reward comes before the closed notice.
        if (IsRewardedKind(unit->state.kind)) {
            self->events.reward.Invoke(id, self->rewardAmount);
            if (!self->alive) co_return;
        }
        // Does nothing if a reward handler has already closed the ad, since shown is then false.
        self->Close(id, AudioAdCloseReason::AdCompleted);
    }

    // Ends the show of a unit with the reason and starts the next load.
    void Close(const std::string& id, const std::string& reason) {
        Unit* unit = Find(id);
        // A second close of the same show stops here, so each show yields one closed notice.
        if (!unit || !unit->state.shown) return;
        // Ends the routines that still carry the old number: with generation 4 handed to RunShow,
        // the close makes it 5 and RunShow returns at its next test.
        unit->generation++;
        unit->state.shown = unit->state.playing = unit->state.suspended = false;
        unit->state.playedSeconds = 0;
        bool wasAvailable = unit->state.available;
        unit->state.available = false;
        // Holds the state through the notices, because a closed handler may destroy the network
        // and the alive test must still have memory to read.
        auto self = Self();
        events.closed.Invoke(id, reason);
        if (!self->alive) return;
        if (wasAvailable) events.availabilityChanged.Invoke(id, false);
        // Comes after both notices, so the host hears of the close and of the lost ad before a new
        // load begins.
        StartLoad(id);
    }

    // If the ad ends by itself before this wakes, the generation differs and the next show is left
    // alone. The same test absorbs repeated RemoveAd calls for one show.
    static Task<> RunRemove(std::shared_ptr<Impl> self, std::string id, uint64_t generation) {
        co_await Task<>::Yield();
        if (!self->alive) co_return;
        Unit* unit = self->Find(id);
        if (!unit || unit->generation != generation) co_return;
        self->Close(id, AudioAdCloseReason::AdRemovedByDev);
    }
};

EmbeddedAudioAdNetwork::EmbeddedAudioAdNetwork() : impl_(std::make_shared<Impl>()) { impl_->weakSelf = impl_; }

EmbeddedAudioAdNetwork::~EmbeddedAudioAdNetwork() {
    // Routines still waiting hold the state; they end at their next step.
    impl_->alive = false;
}

// Levels outside 0 to 2 are pulled to the nearest end: 5 becomes 2 and -1 becomes 0.
void EmbeddedAudioAdNetwork::SetLogLevel(int32_t level) { impl_->logLevel = std::clamp(level, 0, 2); }

// Returns at once; the result arrives through StartSucceeded or StartFailed. A call after a
// successful start is ignored and raises no notice.
void EmbeddedAudioAdNetwork::Initialize(const std::string& appKey) {
    if (impl_->initialized) return;
    if (impl_->starting) {
        Debug::LogWarning(std::string(kLog) + "start already running");
        return;
    }
    impl_->starting = true;
    Impl::RunStart(impl_, IsBlank(appKey)).Forget();
}

bool EmbeddedAudioAdNetwork::IsInitialized() const { return impl_->initialized; }
Event<>& EmbeddedAudioAdNetwork::StartSucceeded() { return impl_->startSucceeded; }
Event<int32_t, const std::string&>& EmbeddedAudioAdNetwork::StartFailed() { return impl_->startFailed; }

// True means the unit was registered and its first load started, not that an ad is ready; that is
// reported by availabilityChanged. Placement fill rates meant for this first load have to be set
// beforehand.
bool EmbeddedAudioAdNetwork::CreateUnit(AudioAdUnitKind kind, const std::string& placementId) {
    if (!impl_->initialized) {
        Debug::LogError(std::string(kLog) + "unit '" + placementId + "' refused: network not started");
        return false;
    }
    if (IsBlank(placementId)) {
        Debug::LogError(std::string(kLog) + "unit refused: blank placement id");
        return false;
    }
    // An existing unit keeps its kind and state, even when the new call names a different kind.
    if (impl_->units.count(placementId)) {
        Debug::LogWarning(std::string(kLog) + "unit '" + placementId + "' exists already");
        return false;
    }
    Impl::Unit unit;
    unit.state.kind = kind;
    impl_->units.emplace(placementId, unit);
    impl_->StartLoad(placementId);
    return true;
}

bool EmbeddedAudioAdNetwork::PlacementExists(const std::string& placementId) const {
    return impl_->units.count(placementId) > 0;
}

// Turns false as soon as ShowAd accepts the unit, whereas IsAdCached stays true until the show
// closes, because available is cleared only there.
bool EmbeddedAudioAdNetwork::IsAdAvailable(const std::string& placementId) const {
    auto* unit = impl_->Find(placementId);
    return unit && unit->state.available && !unit->state.shown;
}

bool EmbeddedAudioAdNetwork::IsAdCached(const std::string& placementId) const {
    auto* unit = impl_->Find(placementId);
    return unit && unit->state.available;
}

bool EmbeddedAudioAdNetwork::IsRectBlocked(const std::string& placementId) const {
    auto* unit = impl_->Find(placementId);
    return unit && unit->state.rectBlocked;
}

// Checks the refusals in a fixed order: no unit, already shown, nothing loaded, scripted failure.
// The first match decides the reason passed to showFailed.
void EmbeddedAudioAdNetwork::ShowAd(const std::string& placementId) {
    // Taken before any check, so a call refused for another reason still uses up one scripted
    // "Show" step.
    ScriptStep step = impl_->script.Next("Show");
    auto* unit = impl_->Find(placementId);
    std::optional<std::string> failure;
    std::string description;
    if (!unit) {
        failure = AudioAdShowFailure::NotCreated;
        description = "no unit for this placement";
    } else if (unit->state.shown) {
        failure = AudioAdShowFailure::AlreadyPlaying;
        description = "an ad of this placement is playing";
    } else if (!unit->state.available) {
        failure = AudioAdShowFailure::NotAvailable;
        description = "no ad loaded";
    } else if (step.failure) {
        failure = AudioAdShowFailure::Scripted;
        description = *step.failure;
        // A failed show uses up the loaded ad, as the network does.
        unit->state.available = false;
    }
    if (failure) {
        Impl::RunShowFailure(impl_, placementId, *failure, description).Forget();
        // Only the scripted failure has spent a loaded ad, so only then is the loss announced and
        // a replacement load started. The other refusals leave the unit as it was.
        if (unit && *failure == AudioAdShowFailure::Scripted) {
            impl_->events.availabilityChanged.Invoke(placementId, false);
            impl_->StartLoad(placementId);
        }
        return;
    }
    // Set here and not in RunShow, so that a second ShowAd in the same frame is refused as already
    // playing. The available flag stays set, which also keeps StartLoad from loading during the
    // show.
    unit->state.shown = true;
    Impl::RunShow(impl_, placementId, unit->generation).Forget();
}

void EmbeddedAudioAdNetwork::RemoveAd(const std::string& placementId) {
    auto* unit = impl_->Find(placementId);
    // A show still waiting for its first frame also counts as shown and can be removed.
    if (!unit || !unit->state.shown) return;
    Impl::RunRemove(impl_, placementId, unit->generation).Forget();
}

void EmbeddedAudioAdNetwork::LoadAd(const std::string& placementId) { impl_->StartLoad(placementId); }

void EmbeddedAudioAdNetwork::SuspendAd(const std::string& placementId) {
    auto* unit = impl_->Find(placementId);
    // Needs playing, so a call between ShowAd and the shown notice has no effect. Repeated calls
    // raise no second paused notice.
    if (!unit || !unit->state.playing || unit->state.suspended) return;
    unit->state.suspended = true;
    impl_->events.paused.Invoke(placementId, "Suspended");
}

void EmbeddedAudioAdNetwork::ResumeAd(const std::string& placementId) {
    auto* unit = impl_->Find(placementId);
    // Close clears suspended as well, so resuming after the ad has ended raises nothing.
    if (!unit || !unit->state.suspended) return;
    unit->state.suspended = false;
    impl_->events.resumed.Invoke(placementId, "Resumed");
}

void EmbeddedAudioAdNetwork::TrackRewardedOffer(const std::string& placementId) {
    if (auto* unit = impl_->Find(placementId)) unit->state.rewardedOffers++;
}

// Answers whether an ad is running right now: a pending show, a suspended ad or a paused
// application does not count.
bool EmbeddedAudioAdNetwork::IsAnyAdPlaying() const {
    for (const auto& [id, unit] : impl_->units)
        if (unit.state.playing && !unit.state.suspended && !impl_->appPaused) return true;
    return false;
}

// Placing the icon by code replaces any rectangle link, so the two ways of positioning cannot both
// be in force. An invalid code is logged and becomes BottomCenter.
void EmbeddedAudioAdNetwork::SetIconPosition(const std::string& placementId, int32_t code, int32_t offsetX,
                                             int32_t offsetY) {
    auto* unit = impl_->Find(placementId);
    if (!unit) return;
    if (!AudioAdIconCode::IsValid(code)) {
        Debug::LogWarning(std::string(kLog) + "icon code " + std::to_string(code) + " is not 0..8; bottom centre");
        code = AudioAdIconCode::BottomCenter;
    }
    unit->state.iconCode = code;
    unit->state.offsetX = offsetX;
    unit->state.offsetY = offsetY;
    unit->state.linkedRect.reset();
    unit->state.linkedCanvas.clear();
}

// Zero and negative sizes are ignored and the previous size stays.
void EmbeddedAudioAdNetwork::SetIconSize(const std::string& placementId, int32_t sizePx) {
    if (auto* unit = impl_->Find(placementId); unit && sizePx > 0) unit->state.iconSize = sizePx;
}

void EmbeddedAudioAdNetwork::LinkIconToRect(const std::string& placementId, const AudioAdRect& rect,
                                            const std::string& canvas, int32_t fallbackCode) {
    auto* unit = impl_->Find(placementId);
    if (!unit) return;
    // Corrected before the empty-rectangle branch, so SetIconPosition receives a valid code there
    // and logs no second warning.
    if (!AudioAdIconCode::IsValid(fallbackCode)) fallbackCode = AudioAdIconCode::BottomCenter;
    if (rect.width <= 0 || rect.height <= 0) {
        // An empty rectangle cannot hold the icon: the fallback anchor takes over.
        Debug::LogWarning(std::string(kLog) + "empty rectangle for '" + placementId + "'; fallback anchor");
        // Also removes an earlier link, so the icon does not stay tied to a previous rectangle.
        SetIconPosition(placementId, fallbackCode, 0, 0);
        return;
    }
    // The fallback code is stored beside the link, while the offsets keep whatever SetIconPosition
    // last gave them.
    unit->state.linkedRect = rect;
    unit->state.linkedCanvas = canvas;
    unit->state.iconCode = fallbackCode;
}

void EmbeddedAudioAdNetwork::SetBannerPosition(const std::string& placementId, int32_t code) {
    auto* unit = impl_->Find(placementId);
    if (!unit) return;
    // Only two positions exist for banners; any code other than TopCenter becomes BottomCenter
    // without a warning.
    unit->state.bannerCode = code == AudioAdBannerCode::TopCenter ? AudioAdBannerCode::TopCenter
                                                                  : AudioAdBannerCode::BottomCenter;
}

void EmbeddedAudioAdNetwork::SetRewardedPopUpStyle(const std::string& placementId, AudioAdPopUpStyle style) {
    if (auto* unit = impl_->Find(placementId)) unit->state.popUpStyle = style;
}

void EmbeddedAudioAdNetwork::SetColors(const std::string& placementId, AudioAdColor progressBar,
                                       AudioAdColor audioOnlyBackground, AudioAdColor audioOnlyAnimation) {
    auto* unit = impl_->Find(placementId);
    if (!unit) return;
    unit->state.progressBar = progressBar;
    unit->state.audioOnlyBackground = audioOnlyBackground;
    unit->state.audioOnlyAnimation = audioOnlyAnimation;
}

int32_t EmbeddedAudioAdNetwork::DeviceVolume() const { return impl_->volume; }
void EmbeddedAudioAdNetwork::SetIsChildDirected(bool value) { impl_->childDirected = value; }
void EmbeddedAudioAdNetwork::SetDoNotSell(bool value) { impl_->doNotSell = value; }
void EmbeddedAudioAdNetwork::SetPublisherUserId(const std::string& userId) { impl_->publisherUserId = userId; }
void EmbeddedAudioAdNetwork::SetDoNotSellPrivacyString(const std::string& privacyString) {
    impl_->privacyString = privacyString;
}

// An entry with an empty part is dropped. Nothing is replaced: two calls for the same partner
// leave two entries, in call order.
void EmbeddedAudioAdNetwork::SetExtendedUserId(const std::string& partner, const std::string& userId) {
    if (partner.empty() || userId.empty()) return;
    impl_->extendedIds.emplace_back(partner, userId);
}

// Only sets the flag that stops the play clock. It raises no paused or resumed notice and leaves
// each unit's suspended flag alone, so an ad suspended before the pause is still suspended after
// it.
void EmbeddedAudioAdNetwork::OnApplicationPause(bool paused) { impl_->appPaused = paused; }
AudioAdEvents& EmbeddedAudioAdNetwork::Events() { return impl_->events; }

ServiceScript& EmbeddedAudioAdNetwork::Script() { return impl_->script; }
void EmbeddedAudioAdNetwork::SetSeed(uint32_t seed) { impl_->rng = RandomGenerator(seed); }
// Used by loads that start later and have no rate of their own; a load under way has already
// decided its fill.
void EmbeddedAudioAdNetwork::SetFillRate(double rate) { impl_->defaultFill = std::clamp(rate, 0.0, 1.0); }
void EmbeddedAudioAdNetwork::SetPlacementFillRate(const std::string& placementId, double rate) {
    impl_->placementFill[placementId] = std::clamp(rate, 0.0, 1.0);
}
// The lower bound is fixed first and the upper one is then raised to meet it: (3, 1) gives 3 to 3
// and (-1, 2) gives 0 to 2.
void EmbeddedAudioAdNetwork::SetLoadLatency(double minSeconds, double maxSeconds) {
    impl_->minLatency = std::max(0.0, minSeconds);
    impl_->maxLatency = std::max(impl_->minLatency, maxSeconds);
}
void EmbeddedAudioAdNetwork::SetNoFillRetrySeconds(double seconds) { impl_->noFillRetry = std::max(0.0, seconds); }
double EmbeddedAudioAdNetwork::NoFillRetrySeconds() const { return impl_->noFillRetry; }
void EmbeddedAudioAdNetwork::SetAdDurationSeconds(double seconds) { impl_->adDuration = std::max(0.0, seconds); }
double EmbeddedAudioAdNetwork::AdDurationSeconds() const { return impl_->adDuration; }
void EmbeddedAudioAdNetwork::SetRewardAmount(float amount) { impl_->rewardAmount = amount; }
void EmbeddedAudioAdNetwork::SetPayableAmount(double amount) { impl_->payable = amount; }
void EmbeddedAudioAdNetwork::SetShowsNeverComplete(bool never) { impl_->neverComplete = never; }
void EmbeddedAudioAdNetwork::SetImpressionWithoutData(bool without) { impl_->impressionWithoutData = without; }
void EmbeddedAudioAdNetwork::SetDeviceVolume(int32_t percent) { impl_->volume = std::clamp(percent, -1, 100); }
void EmbeddedAudioAdNetwork::SetRectBlocked(const std::string& placementId, bool blocked) {
    if (auto* unit = impl_->Find(placementId)) unit->state.rectBlocked = blocked;
}

// Closes without a reward and without waiting for a frame. A show that has not yet raised its
// shown notice is closed too, and that notice then never comes.
void EmbeddedAudioAdNetwork::SimulateSystemCutOff() {
    // The ids are collected first because the notices sent by Close run handlers that may add
    // units or close other ads while the loop is running. An ad closed that way is skipped by
    // Close.
    std::vector<std::string> shown;
    for (const auto& [id, unit] : impl_->units)
        if (unit.state.shown) shown.push_back(id);
    // Keeps the state in memory for the alive test should a handler destroy the network.
    auto self = impl_;
    for (const auto& id : shown) {
        self->Close(id, AudioAdCloseReason::AndroidActivityChanged);
        if (!self->alive) return;
    }
}

void EmbeddedAudioAdNetwork::SimulateClick(const std::string& placementId) {
    auto* unit = impl_->Find(placementId);
    // A suspended ad still counts as playing and can be clicked; a pending show cannot.
    if (unit && unit->state.playing) impl_->events.clicked.Invoke(placementId);
}

void EmbeddedAudioAdNetwork::SimulateUserClose(const std::string& placementId) {
    impl_->Close(placementId, AudioAdCloseReason::UserClose);
}

int32_t EmbeddedAudioAdNetwork::LogLevel() const { return impl_->logLevel; }
bool EmbeddedAudioAdNetwork::ApplicationPaused() const { return impl_->appPaused; }
bool EmbeddedAudioAdNetwork::IsChildDirected() const { return impl_->childDirected; }
bool EmbeddedAudioAdNetwork::IsDoNotSell() const { return impl_->doNotSell; }
const std::string& EmbeddedAudioAdNetwork::PublisherUserId() const { return impl_->publisherUserId; }
const std::string& EmbeddedAudioAdNetwork::DoNotSellPrivacyString() const { return impl_->privacyString; }
const std::vector<std::pair<std::string, std::string>>& EmbeddedAudioAdNetwork::ExtendedUserIds() const {
    return impl_->extendedIds;
}
// The pointer leads to the live state, so its fields change as the unit loads and plays. The
// network keeps ownership, and the caller gets null for an unknown placement.
const EmbeddedAudioAdNetwork::UnitState* EmbeddedAudioAdNetwork::Unit(const std::string& placementId) const {
    auto* unit = impl_->Find(placementId);
    return unit ? &unit->state : nullptr;
}
// Refers to the live list, which grows with each shown notice; copy it to compare before and
// after.
const std::vector<std::string>& EmbeddedAudioAdNetwork::ShownLog() const { return impl_->shownLog; }

}  // namespace platform
