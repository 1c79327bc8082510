/*
 * Plays the part of an ad mediation SDK in memory: loads, shows, refreshes and clicks are
 * simulated and reported through events. The public methods work on a shared Impl, which starts
 * coroutines that wait on game time or on a script and then invoke the handlers. Those coroutines
 * hold the Impl by shared_ptr and test its alive flag, so the service may be destroyed while they
 * wait. A fullscreen unit goes from idle through loading to loaded, and showing it makes it idle
 * again, while a banner or MREC view reloads itself until destroyed. Loads are answered with an
 * error until InitializeSdk has succeeded.
 */
#include "platform/services/ads/EmbeddedMediationService.h"

#include <algorithm>
#include <map>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

// The returned text is a string literal, so callers may keep the pointer and must not free it.
const char* AdViewPositionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return "TopLeft";
        case AdViewPosition::TopCenter: return "TopCenter";
        case AdViewPosition::TopRight: return "TopRight";
        case AdViewPosition::CenterLeft: return "CenterLeft";
        case AdViewPosition::Centered: return "Centered";
        case AdViewPosition::CenterRight: return "CenterRight";
        case AdViewPosition::BottomLeft: return "BottomLeft";
        case AdViewPosition::BottomCenter: return "BottomCenter";
        case AdViewPosition::BottomRight: return "BottomRight";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer. The
    // switch has no default label, so compilers can still warn about an enumerator that was left
    // out.
    return "BottomCenter";
}

namespace {

constexpr const char* kInterFormat = "INTER";
constexpr const char* kRewardedFormat = "REWARDED";
constexpr const char* kBannerFormat = "BANNER";
constexpr const char* kMrecFormat = "MREC";

// Game seconds; with no engine running one trip around the main-thread queue.
Task<> WaitGameSeconds(double seconds) {
    if (!Engine::Current()) {
        co_await Task<>::Yield();
        co_return;
    }
    // Zero or less still suspends for one frame, so a loop built on this wait, such as the view
    // refresh, gives up control on each pass.
    if (seconds <= 0) {
        co_await WaitForNextFrame{};
        co_return;
    }
    co_await WaitForSeconds{static_cast<float>(seconds)};
}

std::optional<std::string> FindParameter(const std::vector<std::pair<std::string, std::string>>& list,
                                         std::string_view key) {
    // Searches from the back, so the last entry would win if a key occurred twice. Lists filled
    // through SetParameter hold each key once, because it overwrites a match before it would
    // append.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->first == key) return it->second;
    return std::nullopt;
}

// Replaces the value in place if the key exists and appends otherwise, so keys stay unique and
// keep the order in which they were first set. Key and value are moved from at most once, since a
// match returns at once.
void SetLocal(std::vector<std::pair<std::string, std::any>>& list, std::string key, std::any value) {
    for (auto& entry : list) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    list.emplace_back(std::move(key), std::move(value));
}

// Returns a pointer into the list, not a copy. A later SetLocal that adds a key can reallocate the
// vector and invalidate it; one that replaces this key changes the value seen through it.
const std::any* FindLocal(const std::vector<std::pair<std::string, std::any>>& list, std::string_view key) {
    for (const auto& entry : list)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void SetParameter(std::vector<std::pair<std::string, std::string>>& list, std::string key, std::string value) {
    for (auto& entry : list) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    list.emplace_back(std::move(key), std::move(value));
}

}  // namespace

// Holds the whole state of the service, apart from the service object itself, so that a suspended
// coroutine can outlive that object. Map entries are not erased here: a unit or view keeps its
// entry, with its parameters and counters, after being shown or destroyed.
struct EmbeddedMediationService::Impl {
    // Load moves Idle to Loading, and the answer moves it to Loaded or, on an error, back to Idle.
    // Show takes Loaded to Idle.
    enum class LoadState { Idle, Loading, Loaded };
    struct Unit {
        LoadState state = LoadState::Idle;
        MediationAdInfo ad;
        std::vector<std::pair<std::string, std::string>> extra;
        std::vector<std::pair<std::string, std::any>> local;
        std::vector<Parameters> loads;  // extra parameters in force at each started load
    };
    struct View {
        AdViewState state;
        // Identifies which creation a refresh routine belongs to. Creating and destroying each add
        // one: the first creation runs as 1, destroying makes it 2, creating again makes it 3, and
        // the routine still holding 1 stops at its next check.
        uint64_t generation = 0;
        MediationAdInfo ad;
        std::vector<std::pair<std::string, std::any>> local;
    };
    // What a load attempt came to.
    struct LoadAnswer {
        std::optional<MediationErrorInfo> error;
        MediationAdInfo ad;
    };

    bool alive = true;
    ServiceScript script;
    // The fixed starting seed makes a run repeatable even when SetSeed is not called.
    RandomGenerator rng{1};
    double defaultFill = 1;
    std::map<std::string, double> unitFill;
    double minLatency = 0.5;
    double maxLatency = 1.5;
    double defaultRevenue = kDefaultRevenue;
    std::map<std::string, double> unitRevenue;
    std::string networkName = kDefaultNetworkName;
    std::string countryCode = kDefaultCountryCode;
    RewardTiming rewardTiming = RewardTiming::BeforeHidden;
    bool tablet = false;
    double adDuration = 2;
    double viewRefresh = 30;

    std::string sdkKey;
    std::string userId;
    bool consent = false;
    bool doNotSell = false;
    std::vector<std::pair<std::string, std::string>> extra;
    std::optional<MediationUserData> userData;
    int userDataCalls = 0;
    bool initialized = false;
    bool initializing = false;
    std::vector<std::string> adUnitIds;
    int debuggerOpens = 0;
    int creatives = 0;

    Event<const MediationSdkConfiguration&> sdkInitialized;
    FullscreenAdEvents interEvents;
    FullscreenAdEvents rewardedEvents;
    AdViewEvents bannerEvents;
    AdViewEvents mrecEvents;

    std::map<std::string, Unit> inters;
    std::map<std::string, Unit> rewardeds;
    std::map<std::string, View> banners;
    std::map<std::string, View> mrecs;
    // Counted per id across fullscreen ads and views together. A Load call that is ignored adds
    // nothing, while each refresh of a view adds one.
    std::map<std::string, int> loadRequests;

    bool fullscreenShowing = false;
    bool showingRewarded = false;
    // Meaningful while fullscreenShowing is true. It is not cleared when the ad closes, so test
    // the flag first.
    MediationAdInfo showingAd;
    std::vector<ShownAd> shown;

    double FillOf(const std::string& id) const {
        auto it = unitFill.find(id);
        return it != unitFill.end() ? it->second : defaultFill;
    }
    double RevenueOf(const std::string& id) const {
        auto it = unitRevenue.find(id);
        return it != unitRevenue.end() ? it->second : defaultRevenue;
    }

    // Draws latency and fill at the request, so the generator's sequence depends only on the order
    // of requests, not on when the answers fall.
    struct Draw {
        ScriptStep step;
        double latency = 0;
        bool fills = false;
    };
    // Both random numbers are drawn even if the script will make the load fail or sets its own
    // timing, so each request uses up exactly two. With latency limits 0.5 and 1.5, a first number
    // of 0.25 gives 0.5 + 1.0 * 0.25 = 0.75 seconds. With a fill rate of 0.5, a second number of
    // 0.6 means no fill.
    Draw DrawLoad(const std::string& id) {
        ++loadRequests[id];
        Draw draw;
        draw.step = script.Next("Load");
        double span = std::max(0.0, maxLatency - minLatency);
        draw.latency = minLatency + span * rng.NextDouble();
        draw.fills = rng.NextDouble() < FillOf(id);
        return draw;
    }

    Task<> WaitForDraw(const Draw& draw) {
        // The random latency applies just to steps with NextFrame timing. Any other scripted
        // timing replaces it, and the drawn latency is then ignored.
        if (draw.step.timing == ScriptStep::Timing::NextFrame) return WaitGameSeconds(draw.latency);
        ScriptStep timing = draw.step;
        // The copy handed to the wait carries timing alone. The failure stays in the draw, where
        // Answer turns it into an error for the load-failed event.
        timing.failure.reset();
        return detail::WaitForScriptedAnswer(timing);
    }

    // Runs after the wait, so the start state, the network, the revenue and the network name are
    // those of the moment the answer falls, not of the request. The first matching cause wins: a
    // scripted failure is reported as NoNetwork if the device is offline by then.
    LoadAnswer Answer(const Draw& draw, const std::string& id, const char* format) {
        LoadAnswer answer;
        if (!initialized) {
            answer.error = MediationErrorInfo{MediationErrorCode::NotInitialized, "SDK not initialized"};
        } else if (Network::Reachability() == NetworkReachability::NotReachable) {
            answer.error = MediationErrorInfo{MediationErrorCode::NoNetwork, kNoNetworkMessage};
        } else if (draw.step.failure) {
            answer.error = MediationErrorInfo{MediationErrorCode::NoFill, *draw.step.failure};
        } else if (!draw.fills) {
            answer.error = MediationErrorInfo{MediationErrorCode::NoFill, kNoFillMessage};
        } else {
            MediationAdInfo& ad = answer.ad;
            ad.networkName = networkName;
            ad.adUnitIdentifier = id;
            ad.revenue = RevenueOf(id);
            ad.adFormat = format;
            ad.networkPlacement = id;
            ad.revenuePrecision = "exact";
            // The counter rises on successful loads only and is shared by all formats, so each
            // filled ad gets its own identifier.
            ad.creativeIdentifier = "embedded-creative-" + std::to_string(++creatives);
        }
        return answer;
    }

    static Task<> RunInitialize(std::shared_ptr<Impl> self) {
        ScriptStep step = self->script.Next("Initialize");
        ScriptStep timing = step;
        timing.failure.reset();
        co_await detail::WaitForScriptedAnswer(timing);
        if (!self->alive) co_return;
        // Cleared before the event goes out, so a handler told of a failed start can call
        // InitializeSdk again from inside the callback.
        self->initializing = false;
        MediationSdkConfiguration configuration;
        if (step.failure) {
            configuration.isSuccessfullyInitialized = false;
            Debug::LogWarning("mediation service: start failed: " + *step.failure);
        } else {
            self->initialized = true;
            configuration.countryCode = self->countryCode;
        }
        // Sent on failure as well as on success, so listeners have to read
        // isSuccessfullyInitialized. On success the initialized flag is already set, and a load
        // started in the handler can be filled.
        self->sdkInitialized.Invoke(configuration);
    }

    // Takes the id by value because the coroutine is still running after Load has returned, when
    // the caller's string may be gone.
    static Task<> RunFullscreenLoad(std::shared_ptr<Impl> self, bool rewarded, std::string id) {
        Draw draw = self->DrawLoad(id);
        co_await self->WaitForDraw(draw);
        if (!self->alive) co_return;
        auto& units = rewarded ? self->rewardeds : self->inters;
        Unit& unit = units[id];
        // An answer counts only for a unit that is still waiting for one; otherwise it is dropped
        // without an event.
        if (unit.state != LoadState::Loading) co_return;
        LoadAnswer answer = self->Answer(draw, id, rewarded ? kRewardedFormat : kInterFormat);
        FullscreenAdEvents& events = rewarded ? self->rewardedEvents : self->interEvents;
        if (answer.error) {
            // The state changes before the handlers run. A handler may therefore call Load for the
            // same id and have it accepted, which would be ignored if the unit were still Loading.
            unit.state = LoadState::Idle;
            events.onAdLoadFailed.Invoke(id, *answer.error);
            co_return;
        }
        unit.state = LoadState::Loaded;
        unit.ad = answer.ad;
        events.onAdLoaded.Invoke(id, answer.ad);
    }

    // Does nothing, and sends no event, if the unit is already loading or loaded. An unknown id
    // gets a fresh idle entry.
    void Load(bool rewarded, const std::string& id) {
        Unit& unit = (rewarded ? rewardeds : inters)[id];
        if (unit.state != LoadState::Idle) return;
        unit.state = LoadState::Loading;
        // Stores a copy, so parameters set after this point show up in the next load's entry and
        // not in this one.
        unit.loads.push_back(unit.extra);
        RunFullscreenLoad(Self(), rewarded, id).Forget();
    }

    static Task<> RunDisplayFailure(std::shared_ptr<Impl> self, bool rewarded, std::string id,
                                    MediationErrorInfo error, MediationAdInfo ad) {
        // Yields first, so the failure event arrives after Show has returned and not from within
        // the caller's own call.
        co_await Task<>::Yield();
        if (!self->alive) co_return;
        (rewarded ? self->rewardedEvents : self->interEvents).onAdDisplayFailed.Invoke(id, error, ad);
    }

    // Plays one ad in a fixed order: displayed, revenue paid, the ad's duration, hidden, with the
    // reward just before or just after hidden. With the default settings a rewarded ad pays
    // revenue at once, waits 2 game seconds, grants the reward and then hides.
    static Task<> RunShow(std::shared_ptr<Impl> self, bool rewarded, std::string id, size_t record) {
        co_await Task<>::Yield();
        if (!self->alive) co_return;
        FullscreenAdEvents& events = rewarded ? self->rewardedEvents : self->interEvents;
        MediationAdInfo ad = self->shown[record].info;
        self->shown[record].displayed = true;
        events.onAdDisplayed.Invoke(id, ad);
        // A handler may destroy the service. The shared pointer keeps this state valid, but the
        // remaining events must not be sent, so the flag is tested again after each callback that
        // has more work behind it.
        if (!self->alive) co_return;
        events.onAdRevenuePaid.Invoke(id, ad);
        // A duration of 0 skips the wait altogether, so the ad is hidden in the same step in which
        // it was displayed.
        if (self->adDuration > 0) co_await WaitGameSeconds(self->adDuration);
        if (!self->alive) co_return;
        // Read when the ad ends, so a change to the reward timing during the ad still applies to
        // it. Interstitials are forced to Never, and a rewarded ad set to Never closes without a
        // reward.
        RewardTiming timing = rewarded ? self->rewardTiming : RewardTiming::Never;
        MediationReward reward{"coins", 1};
        if (timing == RewardTiming::BeforeHidden) {
            self->shown[record].rewardGranted = true;
            events.onAdReceivedReward.Invoke(id, reward, ad);
            if (!self->alive) co_return;
        }
        // Closed before the hidden callback, so the game may show the next ad from inside it.
        self->fullscreenShowing = false;
        self->shown[record].hidden = true;
        events.onAdHidden.Invoke(id, ad);
        if (!self->alive) co_return;
        if (timing == RewardTiming::AfterHidden) {
            self->shown[record].rewardGranted = true;
            events.onAdReceivedReward.Invoke(id, reward, ad);
        }
    }

    // Records every attempt, including refused ones, and leaves reporting to a coroutine, so the
    // outcome reaches the caller through events alone. On success the record's index goes to
    // RunShow, which fills in the displayed, reward and hidden flags as they happen.
    void Show(bool rewarded, const std::string& id, const std::string& placement) {
        ShownAd record;
        record.format = rewarded ? kRewardedFormat : kInterFormat;
        record.adUnitId = id;
        record.placement = placement;
        record.frame = Engine::Current() ? Time::frameCount() : 0;
        record.time = Engine::Current() ? Time::timeAsDouble() : 0;
        // Taken before the checks below, so each Show call uses up one scripted step even if the
        // ad is not ready or another one is up. Scripts have to count refused calls too.
        ScriptStep step = script.Next("Show");
        auto& units = rewarded ? rewardeds : inters;
        auto it = units.find(id);
        std::optional<MediationErrorInfo> error;
        // A loaded unit gives its ad info to the record even when the show is then refused, so the
        // failure event can name the ad. For a unit that is not loaded, just the placement is
        // filled in.
        if (it != units.end() && it->second.state == LoadState::Loaded) record.info = it->second.ad;
        record.info.placement = placement;
        // Tested before readiness. A unit refused for this reason stays Loaded and can be shown
        // once the other ad has closed.
        if (fullscreenShowing) {
            error = MediationErrorInfo{MediationErrorCode::FullscreenAdAlreadyShowing,
                                       "Another full-screen ad is already showing"};
        } else if (it == units.end() || it->second.state != LoadState::Loaded) {
            error = MediationErrorInfo{MediationErrorCode::AdNotReady, "Ad not ready"};
        } else {
            // A shown ad, or one that failed to show, is used up: the unit must load again.
            it->second.state = LoadState::Idle;
            if (step.failure) error = MediationErrorInfo{MediationErrorCode::DisplayFailed, *step.failure};
        }
        if (error) {
            record.failure = error->message;
            shown.push_back(record);
            RunDisplayFailure(Self(), rewarded, id, *error, record.info).Forget();
            return;
        }
        // Set here and not at the displayed event, because RunShow yields first. A second Show in
        // between would otherwise pass the check above and put two ads up at once.
        fullscreenShowing = true;
        showingRewarded = rewarded;
        showingAd = record.info;
        shown.push_back(record);
        RunShow(Self(), rewarded, id, shown.size() - 1).Forget();
    }

    // --- views
    static Task<> RunView(std::shared_ptr<Impl> self, bool mrec, std::string id, uint64_t generation) {
        const char* format = mrec ? kMrecFormat : kBannerFormat;
        while (true) {
            Draw draw;
            {
                auto& views = mrec ? self->mrecs : self->banners;
                auto it = views.find(id);
                // Ends the routine of a view that was destroyed during the refresh wait, before it
                // counts a load or draws random numbers.
                if (it == views.end() || it->second.generation != generation) co_return;
                ++it->second.state.loadCount;
                draw = self->DrawLoad(id);
            }
            co_await self->WaitForDraw(draw);
            if (!self->alive) co_return;
            auto& views = mrec ? self->mrecs : self->banners;
            auto it = views.find(id);
            // Checked again because the view can be destroyed, or destroyed and created anew,
            // while the load is pending. Without the generation test the old routine would go on
            // beside the new one and the view would load twice per interval.
            if (it == views.end() || it->second.generation != generation) co_return;
            LoadAnswer answer = self->Answer(draw, id, format);
            AdViewEvents& events = mrec ? self->mrecEvents : self->bannerEvents;
            if (answer.error) {
                // The ad info of the last successful load is left in place; only the loaded flag
                // tells that the latest attempt failed.
                it->second.state.loaded = false;
                events.onAdLoadFailed.Invoke(id, *answer.error);
            } else {
                it->second.state.loaded = true;
                it->second.ad = answer.ad;
                // Read before the loaded event. A view that is first shown by the handler of that
                // event earns nothing for this load, and its revenue starts with the next refresh
                // that fills.
                bool shownNow = it->second.state.shown;
                events.onAdLoaded.Invoke(id, answer.ad);
                if (shownNow && self->alive) events.onAdRevenuePaid.Invoke(id, answer.ad);
            }
            if (!self->alive) co_return;
            // The interval is read on each pass, so a new refresh setting takes effect from the
            // next wait and does not shorten one already under way.
            co_await WaitGameSeconds(self->viewRefresh);
            if (!self->alive) co_return;
        }
    }

    // The entry may exist before the first creation, because the banner setters add one, and it
    // survives destruction. Parameters, background color and counters therefore carry over, while
    // shown and loaded start again as false: a new view loads at once but stays hidden until
    // shown.
    void CreateView(bool mrec, const std::string& id, AdViewPosition position,
                    std::optional<std::pair<float, float>> customDp) {
        View& view = (mrec ? mrecs : banners)[id];
        if (view.state.created) {
            // A second creation of a live view only moves it, as the phone SDKs do.
            view.state.position = position;
            view.state.customDp = customDp;
            return;
        }
        ++view.generation;
        view.state.created = true;
        view.state.shown = false;
        view.state.loaded = false;
        view.state.position = position;
        view.state.customDp = customDp;
        ++view.state.createCount;
        RunView(Self(), mrec, id, view.generation).Forget();
    }

    // Gives null both for an unknown id and for an entry whose view is not created at the moment.
    // Showing, hiding, moving and clicking such a view thus have no effect.
    View* FindView(bool mrec, const std::string& id) {
        auto& views = mrec ? mrecs : banners;
        auto it = views.find(id);
        if (it == views.end() || !it->second.state.created) return nullptr;
        return &it->second;
    }

    void SetShown(bool mrec, const std::string& id, bool visible) {
        if (View* view = FindView(mrec, id)) view->state.shown = visible;
    }

    // Keeps the map entry and marks it as not created. Destroying twice is harmless, since the
    // second call finds no live view.
    void DestroyView(bool mrec, const std::string& id) {
        View* view = FindView(mrec, id);
        if (!view) return;
        ++view->generation;  // ends its refresh routine
        view->state.created = false;
        view->state.shown = false;
        view->state.loaded = false;
    }

    // Needs a created view, which may be hidden or not yet loaded. The event carries the info of
    // the last ad that loaded.
    bool ClickView(bool mrec, const std::string& id) {
        View* view = FindView(mrec, id);
        if (!view) return false;
        // Copied so that a handler which changes the view cannot alter the info while the event is
        // still going out.
        MediationAdInfo ad = view->ad;
        (mrec ? mrecEvents : bannerEvents).onAdClicked.Invoke(id, ad);
        return true;
    }

    // Weak, because a shared_ptr to itself would keep the Impl alive forever. The constructor sets
    // it right after make_shared, and the routines started through Self() depend on that.
    std::weak_ptr<Impl> weakSelf;
    std::shared_ptr<Impl> Self() { return weakSelf.lock(); }
};

EmbeddedMediationService::EmbeddedMediationService() : impl_(std::make_shared<Impl>()) {
    impl_->weakSelf = impl_;
}

EmbeddedMediationService::~EmbeddedMediationService() {
    // Routines still waiting hold the state; they end at their next step.
    impl_->alive = false;
}

void EmbeddedMediationService::SetSdkKey(std::string sdkKey) { impl_->sdkKey = std::move(sdkKey); }
void EmbeddedMediationService::SetUserId(std::string userId) { impl_->userId = std::move(userId); }
void EmbeddedMediationService::SetHasUserConsent(bool hasConsent) { impl_->consent = hasConsent; }
bool EmbeddedMediationService::HasUserConsent() const { return impl_->consent; }
void EmbeddedMediationService::SetDoNotSell(bool doNotSell) { impl_->doNotSell = doNotSell; }
bool EmbeddedMediationService::IsDoNotSell() const { return impl_->doNotSell; }

void EmbeddedMediationService::SetExtraParameter(std::string key, std::string value) {
    SetParameter(impl_->extra, std::move(key), std::move(value));
}

// Each call is counted, including one that passes nullopt to clear the data.
void EmbeddedMediationService::SetUserData(std::optional<MediationUserData> data) {
    impl_->userData = std::move(data);
    ++impl_->userDataCalls;
}

// Ignored while a start is running or after one has succeeded; after a failed start it can be
// called again, and the new unit ids replace the old ones. Without an SDK key it logs an error and
// sends no initialized event, so code waiting for that event keeps waiting.
void EmbeddedMediationService::InitializeSdk(std::vector<std::string> adUnitIds) {
    if (impl_->initialized || impl_->initializing) return;
    if (impl_->sdkKey.empty()) {
        Debug::LogError("mediation service: no SDK key is set; the service does not start");
        return;
    }
    impl_->initializing = true;
    impl_->adUnitIds = std::move(adUnitIds);
    Impl::RunInitialize(impl_).Forget();
}

bool EmbeddedMediationService::IsInitialized() const { return impl_->initialized; }

Event<const MediationSdkConfiguration&>& EmbeddedMediationService::SdkInitialized() {
    return impl_->sdkInitialized;
}

// The open count rises only in builds without NDEBUG; in the others the call just logs a warning.
void EmbeddedMediationService::ShowMediationDebugger() {
#ifdef NDEBUG
    Debug::LogWarning("mediation service: the debugger is not available in a release build");
#else
    ++impl_->debuggerOpens;
    Debug::Log("mediation service: debugger opened");
#endif
}

void EmbeddedMediationService::LoadInterstitial(const std::string& adUnitId) { impl_->Load(false, adUnitId); }

bool EmbeddedMediationService::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find and not operator[], so asking about an unknown id does not create a unit for it.
    auto it = impl_->inters.find(adUnitId);
    return it != impl_->inters.end() && it->second.state == Impl::LoadState::Loaded;
}

std::optional<MediationAdInfo> EmbeddedMediationService::GetInterstitialAdInfo(const std::string& adUnitId) const {
    if (!IsInterstitialReady(adUnitId)) return std::nullopt;
    // The lookup with at() cannot throw, because the readiness check has just found the entry.
    return impl_->inters.at(adUnitId).ad;
}

void EmbeddedMediationService::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    impl_->Show(false, adUnitId, placement);
}

void EmbeddedMediationService::SetInterstitialExtraParameter(const std::string& adUnitId, std::string key,
                                                             std::string value) {
    // Creates the unit if needed, so parameters may be set before the first load. They enter the
    // load record when a load starts; setting them during a load leaves that record unchanged.
    SetParameter(impl_->inters[adUnitId].extra, std::move(key), std::move(value));
}

FullscreenAdEvents& EmbeddedMediationService::InterstitialEvents() { return impl_->interEvents; }

void EmbeddedMediationService::LoadRewardedAd(const std::string& adUnitId) { impl_->Load(true, adUnitId); }

bool EmbeddedMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = impl_->rewardeds.find(adUnitId);
    return it != impl_->rewardeds.end() && it->second.state == Impl::LoadState::Loaded;
}

std::optional<MediationAdInfo> EmbeddedMediationService::GetRewardedAdInfo(const std::string& adUnitId) const {
    if (!IsRewardedAdReady(adUnitId)) return std::nullopt;
    return impl_->rewardeds.at(adUnitId).ad;
}

void EmbeddedMediationService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    impl_->Show(true, adUnitId, placement);
}

void EmbeddedMediationService::SetRewardedAdExtraParameter(const std::string& adUnitId, std::string key,
                                                           std::string value) {
    SetParameter(impl_->rewardeds[adUnitId].extra, std::move(key), std::move(value));
}

FullscreenAdEvents& EmbeddedMediationService::RewardedEvents() { return impl_->rewardedEvents; }

bool EmbeddedMediationService::IsFullscreenAdShowing() const { return impl_->fullscreenShowing; }

bool EmbeddedMediationService::IsTablet() const { return impl_->tablet; }
void EmbeddedMediationService::SetTablet(bool tablet) { impl_->tablet = tablet; }

void EmbeddedMediationService::SetInterstitialLocalExtraParameter(const std::string& adUnitId, std::string key,
                                                                  std::any value) {
    SetLocal(impl_->inters[adUnitId].local, std::move(key), std::move(value));
}
void EmbeddedMediationService::SetRewardedAdLocalExtraParameter(const std::string& adUnitId, std::string key,
                                                                std::any value) {
    SetLocal(impl_->rewardeds[adUnitId].local, std::move(key), std::move(value));
}
void EmbeddedMediationService::SetBannerLocalExtraParameter(const std::string& adUnitId, std::string key,
                                                            std::any value) {
    SetLocal(impl_->banners[adUnitId].local, std::move(key), std::move(value));
}

// Gives null for an unknown unit as well as for an unknown key. The pointer refers to the stored
// value, so copy the value if it is needed after further parameters are set.
const std::any* EmbeddedMediationService::InterstitialLocalExtraParameter(const std::string& adUnitId,
                                                                         std::string_view key) const {
    auto it = impl_->inters.find(adUnitId);
    return it == impl_->inters.end() ? nullptr : FindLocal(it->second.local, key);
}
const std::any* EmbeddedMediationService::RewardedAdLocalExtraParameter(const std::string& adUnitId,
                                                                       std::string_view key) const {
    auto it = impl_->rewardeds.find(adUnitId);
    return it == impl_->rewardeds.end() ? nullptr : FindLocal(it->second.local, key);
}
const std::any* EmbeddedMediationService::BannerLocalExtraParameter(const std::string& adUnitId,
                                                                   std::string_view key) const {
    auto it = impl_->banners.find(adUnitId);
    return it == impl_->banners.end() ? nullptr : FindLocal(it->second.local, key);
}

std::vector<EmbeddedMediationService::Parameters> EmbeddedMediationService::InterstitialLoadParameters(
    const std::string& adUnitId) const {
    auto it = impl_->inters.find(adUnitId);
    return it == impl_->inters.end() ? std::vector<Parameters>{} : it->second.loads;
}
std::vector<EmbeddedMediationService::Parameters> EmbeddedMediationService::RewardedAdLoadParameters(
    const std::string& adUnitId) const {
    auto it = impl_->rewardeds.find(adUnitId);
    return it == impl_->rewardeds.end() ? std::vector<Parameters>{} : it->second.loads;
}

void EmbeddedMediationService::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    impl_->CreateView(false, adUnitId, position, std::nullopt);
}

void EmbeddedMediationService::SetBannerExtraParameter(const std::string& adUnitId, std::string key,
                                                       std::string value) {
    // Works before CreateBanner too: the entry made here is the one CreateView later finds, and
    // creation leaves its parameters alone.
    SetParameter(impl_->banners[adUnitId].state.extraParameters, std::move(key), std::move(value));
}

void EmbeddedMediationService::SetBannerBackgroundColor(const std::string& adUnitId, std::string color) {
    impl_->banners[adUnitId].state.backgroundColor = std::move(color);
}

void EmbeddedMediationService::ShowBanner(const std::string& adUnitId) { impl_->SetShown(false, adUnitId, true); }
void EmbeddedMediationService::HideBanner(const std::string& adUnitId) { impl_->SetShown(false, adUnitId, false); }

void EmbeddedMediationService::UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) {
    if (auto* view = impl_->FindView(false, adUnitId)) {
        view->state.position = position;
        // A custom offset from an earlier placement is dropped, so the state does not hold both a
        // named position and an offset.
        view->state.customDp.reset();
    }
}

void EmbeddedMediationService::DestroyBanner(const std::string& adUnitId) { impl_->DestroyView(false, adUnitId); }

float EmbeddedMediationService::GetAdaptiveBannerHeight(float widthDp) const {
    // The phone SDKs' anchored adaptive sizes: a phone-wide banner is 50 dp, a tablet-wide one 90.
    return widthDp >= 728 ? 90.0f : 50.0f;
}

AdViewEvents& EmbeddedMediationService::BannerEvents() { return impl_->bannerEvents; }

void EmbeddedMediationService::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    impl_->CreateView(true, adUnitId, position, std::nullopt);
}

void EmbeddedMediationService::CreateMRec(const std::string& adUnitId, float xDp, float yDp) {
    // The offset is what places the view; Centered just fills the named position that CreateView
    // requires. The offset overload of UpdateMRecPosition, in contrast, leaves the named position
    // as it was.
    impl_->CreateView(true, adUnitId, AdViewPosition::Centered, std::make_pair(xDp, yDp));
}

void EmbeddedMediationService::ShowMRec(const std::string& adUnitId) { impl_->SetShown(true, adUnitId, true); }
void EmbeddedMediationService::HideMRec(const std::string& adUnitId) { impl_->SetShown(true, adUnitId, false); }

void EmbeddedMediationService::UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) {
    if (auto* view = impl_->FindView(true, adUnitId)) {
        view->state.position = position;
        view->state.customDp.reset();
    }
}

void EmbeddedMediationService::UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) {
    if (auto* view = impl_->FindView(true, adUnitId)) view->state.customDp = std::make_pair(xDp, yDp);
}

void EmbeddedMediationService::DestroyMRec(const std::string& adUnitId) { impl_->DestroyView(true, adUnitId); }

AdViewEvents& EmbeddedMediationService::MRecEvents() { return impl_->mrecEvents; }

ServiceScript& EmbeddedMediationService::Script() { return impl_->script; }

// Restarts the random sequence. Loads already requested keep the latency and fill drawn for them.
void EmbeddedMediationService::SetSeed(uint32_t seed) { impl_->rng = RandomGenerator(seed); }

void EmbeddedMediationService::SetFillRate(double probability) {
    // Out-of-range rates are pulled to the nearest limit, so 1.7 counts as 1 and -0.2 as 0. A rate
    // set for a single unit takes precedence over this one.
    impl_->defaultFill = std::clamp(probability, 0.0, 1.0);
}

void EmbeddedMediationService::SetUnitFillRate(const std::string& adUnitId, double probability) {
    impl_->unitFill[adUnitId] = std::clamp(probability, 0.0, 1.0);
}

void EmbeddedMediationService::SetLoadLatency(double minSeconds, double maxSeconds) {
    impl_->minLatency = std::max(0.0, minSeconds);
    // The upper limit is raised to the already corrected lower one, so the order of these two
    // lines matters. Limits of 3 and 1 become 3 and 3, and each unscripted load then takes exactly
    // 3 seconds.
    impl_->maxLatency = std::max(impl_->minLatency, maxSeconds);
}

// Revenue is copied into the ad when its load is answered, so an ad already loaded keeps the old
// amount.
void EmbeddedMediationService::SetRevenue(double usd) { impl_->defaultRevenue = usd; }
void EmbeddedMediationService::SetUnitRevenue(const std::string& adUnitId, double usd) {
    impl_->unitRevenue[adUnitId] = usd;
}
void EmbeddedMediationService::SetNetworkName(std::string name) { impl_->networkName = std::move(name); }
void EmbeddedMediationService::SetCountryCode(std::string countryCode) { impl_->countryCode = std::move(countryCode); }
std::string EmbeddedMediationService::CountryCode() const { return impl_->countryCode; }
void EmbeddedMediationService::SetRewardTiming(RewardTiming timing) { impl_->rewardTiming = timing; }
void EmbeddedMediationService::SetAdDurationSeconds(double seconds) { impl_->adDuration = std::max(0.0, seconds); }
double EmbeddedMediationService::AdDurationSeconds() const { return impl_->adDuration; }
void EmbeddedMediationService::SetViewRefreshSeconds(double seconds) {
    // A refresh of 0 would load every frame; the phone SDKs' floor is ten seconds, ours one frame.
    impl_->viewRefresh = std::max(0.0, seconds);
}
double EmbeddedMediationService::ViewRefreshSeconds() const { return impl_->viewRefresh; }

bool EmbeddedMediationService::SimulateBannerClick(const std::string& adUnitId) {
    return impl_->ClickView(false, adUnitId);
}
bool EmbeddedMediationService::SimulateMRecClick(const std::string& adUnitId) {
    return impl_->ClickView(true, adUnitId);
}

// Accepted from the moment Show succeeds until the ad closes, which includes the short time before
// the displayed event. The event goes to the rewarded or the interstitial handlers, depending on
// which kind is up.
bool EmbeddedMediationService::SimulateFullscreenClick() {
    if (!impl_->fullscreenShowing) return false;
    MediationAdInfo ad = impl_->showingAd;
    auto& events = impl_->showingRewarded ? impl_->rewardedEvents : impl_->interEvents;
    events.onAdClicked.Invoke(ad.adUnitIdentifier, ad);
    return true;
}

bool EmbeddedMediationService::HasSdkKey() const { return !impl_->sdkKey.empty(); }
bool EmbeddedMediationService::SdkKeyEquals(std::string_view key) const { return impl_->sdkKey == key; }
std::string EmbeddedMediationService::UserId() const { return impl_->userId; }

std::optional<std::string> EmbeddedMediationService::ExtraParameter(std::string_view key) const {
    return FindParameter(impl_->extra, key);
}

std::optional<std::string> EmbeddedMediationService::InterstitialExtraParameter(const std::string& adUnitId,
                                                                                std::string_view key) const {
    auto it = impl_->inters.find(adUnitId);
    if (it == impl_->inters.end()) return std::nullopt;
    return FindParameter(it->second.extra, key);
}

std::optional<std::string> EmbeddedMediationService::RewardedAdExtraParameter(const std::string& adUnitId,
                                                                              std::string_view key) const {
    auto it = impl_->rewardeds.find(adUnitId);
    if (it == impl_->rewardeds.end()) return std::nullopt;
    return FindParameter(it->second.extra, key);
}

const std::optional<MediationUserData>& EmbeddedMediationService::PassedUserData() const { return impl_->userData; }
int EmbeddedMediationService::UserDataCallCount() const { return impl_->userDataCalls; }
const std::vector<std::string>& EmbeddedMediationService::InitializedAdUnitIds() const { return impl_->adUnitIds; }
int EmbeddedMediationService::DebuggerOpenCount() const { return impl_->debuggerOpens; }
// Returns a reference to the live list, which grows with each Show call, so copy it if a fixed
// snapshot is needed.
const std::vector<EmbeddedMediationService::ShownAd>& EmbeddedMediationService::ShownAds() const {
    return impl_->shown;
}
void EmbeddedMediationService::ClearShownAds() {
    // The ad on screen keeps its record index: keep the records while one is up.
    if (!impl_->fullscreenShowing) impl_->shown.clear();
}

int EmbeddedMediationService::LoadRequests(const std::string& adUnitId) const {
    auto it = impl_->loadRequests.find(adUnitId);
    return it != impl_->loadRequests.end() ? it->second : 0;
}

// Returns a copy of the state. A destroyed banner still has one, with created set to false;
// nullopt means that the id was never used for a banner.
std::optional<EmbeddedMediationService::AdViewState> EmbeddedMediationService::BannerState(
    const std::string& adUnitId) const {
    auto it = impl_->banners.find(adUnitId);
    if (it == impl_->banners.end()) return std::nullopt;
    return it->second.state;
}

std::optional<EmbeddedMediationService::AdViewState> EmbeddedMediationService::MRecState(
    const std::string& adUnitId) const {
    auto it = impl_->mrecs.find(adUnitId);
    if (it == impl_->mrecs.end()) return std::nullopt;
    return it->second.state;
}

}  // namespace platform
