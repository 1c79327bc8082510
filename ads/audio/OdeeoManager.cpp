/*
 * Runs the audio-ad side of the game: it owns the single manager instance, starts the network,
 * creates one ad unit per configured placement and feeds the show gate. Engine frames and pauses
 * arrive through a driver behaviour, slots through a registrar, and level hooks through the
 * bridge; these mostly end in the gate, which acts back on the manager through GateHost. Network
 * notices enter through the Handle methods, which update the playing and pending-reward state
 * before game callbacks run. Start has to succeed before units exist, and availability, showing
 * and icon placement all depend on a created unit.
 */
#include "ads/audio/OdeeoManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>
#include <utility>

#include "ads/AdsSettings.h"
#include "ads/audio/OdeeoAdSlot.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/audio/OdeeoNetworkAdapter.h"
#include "ads/audio/OdeeoSettings.h"
#include "ads/audio/OdeeoUserIdBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Handlers of events and stored callbacks are foreign code: one that throws must not stop the
// notice being handled.
template <typename F>
void SafeInvoke(F&& action) {
    // Exceptions end here and are only logged, so the statements after a SafeInvoke call still
    // run. Callers rely on that to finish their own state changes and to reach the next handler.
    try {
        action();
    } catch (const std::exception& error) {
        platform::Debug::LogException(error);
    } catch (...) {
        // Covers throws of types not derived from std::exception, which the first handler lets
        // through.
        platform::Debug::LogException(std::current_exception());
    }
}

// An empty text counts as blank too, because all_of is true for an empty range. The lambda takes
// unsigned char since isspace has undefined behaviour for negative char values, which UTF-8 bytes
// can be.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The extended user ids go to the network the platform holds at the moment of the call.
class PlatformUserIdSink : public OdeeoExtendedUserIdSink {
  public:
    void SetExtendedUserId(const std::string& partner, const std::string& userId) override {
        platform::Services::AudioAds().SetExtendedUserId(partner, userId);
    }
};

}  // namespace

const char* OdeeoAdKindName(OdeeoAdKind kind) {
    switch (kind) {
        case OdeeoAdKind::AudioIcon: return "AudioIcon";
        case OdeeoAdKind::RewardedAudioIcon: return "RewardedAudioIcon";
        case OdeeoAdKind::AudioBanner: return "AudioBanner";
        case OdeeoAdKind::RewardedAudioBanner: return "RewardedAudioBanner";
        case OdeeoAdKind::DisplayBanner: return "DisplayBanner";
    }
    // Reached only by a value cast from outside the enum; the switch itself returns for each kind
    // it lists.
    return "AudioIcon";
}

// Takes a copy of the settings, placements and layouts. The manager works from this copy after
// creation, so a later change to the settings object does not reach options_ by itself. The order
// of ActivePlacements is kept, and it matters: IconPlacementId picks the first matching entry.
OdeeoManagerOptions OdeeoOptionsFromSettings(const OdeeoSettings& settings) {
    OdeeoManagerOptions options;
    options.appKey = settings.ResolvedAppKey();
    options.initDelaySeconds = settings.initDelaySeconds;
    options.sdkLogLevel = static_cast<int32_t>(settings.sdkLogLevel);
    options.skipResumeAdsOnClick = settings.skipResumeAdsOnClick;
    options.autoInitializeWhenGateOpens = settings.autoInitializeWhenGateOpens;
    options.reporting.logImpressionToFirebase = settings.logImpressionToFirebase;
    options.reporting.logAdRevenueToAppsFlyer = settings.logAdRevenueToAppsFlyer;
    options.reporting.appsFlyerNetworkType = settings.appsFlyerNetworkType;
    // Each placement is stored twice: as a kind and id pair that drives unit creation in order,
    // and as a full copy keyed by id that ApplyLayout looks up once the unit exists.
    for (const OdeeoPlacement* placement : settings.ActivePlacements()) {
        options.placements.emplace_back(placement->kind, placement->placementId);
        options.layouts.emplace(placement->placementId, *placement);
    }
    options.autoSendAppsFlyerId = settings.autoSendAppsFlyerId;
    options.sendIsChildDirected = settings.sendIsChildDirected;
    options.isChildDirected = settings.isChildDirected;
    options.sendDoNotSell = settings.sendDoNotSell;
    options.doNotSell = settings.doNotSell;
    options.wrapperLogs = settings.wrapperLogs;
    // The blacklist deals with Android activities, so the extension is switched on for that
    // platform alone; DoInitialize reads this flag just before starting the network.
    options.extendActivityBlacklist = platform::Application::platform() == platform::RuntimePlatform::Android;
    return options;
}

// The gate's view of this manager, its network and its settings.
class OdeeoManager::GateHost : public OdeeoGateHost {
  public:
    explicit GateHost(OdeeoManager& manager) : m_(manager) {}
    bool CanShowAudioAds(std::string& blockReason) override {
        const bool allowed = OdeeoBridge::CanShowAudioAds();
        // The reason is written only on refusal. When ads are allowed the caller's string is left
        // as it was, so the return value has to be checked before the text is used.
        if (!allowed) blockReason = OdeeoBridge::DescribeBlockReason();
        return allowed;
    }
    bool NetworkStarted() const override { return m_.initialized_; }
    bool InitializeUnderWay() const override { return m_.initializing_; }
    bool AutoInitializeWhenGateOpens() const override { return m_.options_.autoInitializeWhenGateOpens; }
    void BeginInitialize() override { m_.BeginInitialize(); }
    int32_t PlacementMode() const override { return static_cast<int32_t>(OdeeoBridge::RemoteAudioAdsPlacement()); }
    float IntervalSeconds() const override { return static_cast<float>(OdeeoBridge::RemoteAudioAdsInterval()); }
    std::optional<std::string> IconPlacementId() const override {
        // Configuration order decides: with a rewarded icon, an icon with a blank id and an icon
        // "a" in the list, the result is "a". Rewarded icons are not considered, so the gate does
        // not start one on its own through this id.
        for (const auto& [kind, id] : m_.options_.placements)
            if (kind == OdeeoAdKind::AudioIcon && !Blank(id)) return id;
        return std::nullopt;
    }
    bool UnitCreated(const std::string& id) const override { return m_.IsUnitCreated(id); }
    bool IsAvailable(const std::string& id) const override { return m_.IsAvailable(id); }
    bool Show(const std::string& id) override { return m_.Show(id); }
    void Remove(const std::string& id) override { m_.Remove(id); }
    void Suspend(const std::string& id) override {
        // Units the network did not confirm are skipped here, as in Resume, so the gate may pass
        // an id without checking first that its unit was created.
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->Suspend(id);
    }
    void Resume(const std::string& id) override {
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->Resume(id);
    }
    void NetworkApplicationPause(bool paused) override {
        if (m_.network_) m_.network_->ApplicationPause(paused);
    }
    std::vector<std::string> SweepablePlacementIds() const override {
        // The same id may be configured more than once; it is returned once, so a sweep acts on
        // each unit a single time. Display banners are left out because they carry no sound to
        // stop.
        std::vector<std::string> ids;
        for (const auto& [kind, id] : m_.options_.placements)
            if (kind != OdeeoAdKind::DisplayBanner && m_.IsUnitCreated(id) &&
                std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        return ids;
    }
    // A slot on screen pins the icon to its rectangle of its root canvas; a slot the gate knows
    // only by its interface (or one without canvas or rectangle) falls back to its spot.
    bool PinIconToSlot(const OdeeoGateSlot& gateSlot, const std::string& id) override {
        // The gate hands out a const interface, while the canvas and rectangle lookups need the
        // mutable screen slot. A gate slot of another class gives null here, and the false result
        // sends the gate to PlaceIconAtSpot.
        auto* slot = dynamic_cast<OdeeoAdSlot*>(const_cast<OdeeoGateSlot*>(&gateSlot));
        if (!slot) return false;
        platform::Canvas* canvas = slot->ResolvedCanvas();
        platform::RectTransform* rect = slot->Rect();
        if (!canvas || !rect) return false;
        platform::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites. Taking the minimum and maximum per axis keeps
        // width and height from going negative when the rectangle is mirrored: corners (300,100)
        // and (100,40) give x=100, y=40, width 200 and height 60.
        const float x = std::min(corners[0].x, corners[2].x), y = std::min(corners[0].y, corners[2].y);
        m_.LinkIconTo(id, x, y, std::max(corners[0].x, corners[2].x) - x, std::max(corners[0].y, corners[2].y) - y,
                      canvas->gameObject().name(), slot->FallbackSpot());
        return true;
    }
    void PlaceIconAtSpot(const std::string& id, int32_t spot) override {
        // A spot outside 0 to 8 becomes 7, so -1 and 9 both end there. The offsets are zero here,
        // unlike in ApplyLayout, which uses the configured ones.
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->SetIconPosition(id, (spot >= 0 && spot <= 8) ? spot : 7, 0, 0);
    }
    // This is the manager's own count of Update calls, not the engine's frame number, so a test
    // that calls Update by hand also advances the gate's notion of a frame.
    int64_t FrameCount() const override { return m_.frame_; }
    bool Quitting() const override { return quitting_; }
    // The manager is not an engine component and cannot be disabled, so this condition of the gate
    // holds for as long as the manager exists.
    bool ComponentActiveAndEnabled() const override { return true; }
    bool WrapperLogs() const override { return m_.options_.wrapperLogs; }
    void DumpDiagnostics() override { m_.Diagnose(); }
    void OnGateAdShown(const std::string& id) override {
        SafeInvoke([&] { OnAdShown.Invoke(id); });
    }
    void OnGateAdClosed(const std::string& id) override {
        // The old request is settled before OnAdClosed is raised. A handler that immediately shows
        // the same placement again registers a new request, and the reverse order would fail that
        // new one instead.
        m_.FailPendingReward(id);
        SafeInvoke([&] { OnAdClosed.Invoke(id); });
    }

  private:
    OdeeoManager& m_;
};

// The gate keeps a reference to the host, so the host must be built first and live longer. Members
// are initialised in declaration order, whatever this list says, which means gateHost_ must stay
// declared before gate_.
OdeeoManager::OdeeoManager()
    : gateHost_(std::make_unique<GateHost>(*this)), gate_(std::make_unique<OdeeoGate>(*gateHost_)) {}
// Defined here rather than in the class because deleting through unique_ptr needs the complete
// GateHost type, which exists only from this point of this source file on.
OdeeoManager::~OdeeoManager() = default;

namespace {

// Slots reach the manager through this: a slot enabled before any manager exists makes it, as
// the gate needs a manager to pick a slot; none is made while quitting.
class ManagerSlotRegistrar : public OdeeoSlotRegistrar {
  public:
    void RegisterSlot(OdeeoGateSlot* slot) override {
        if (OdeeoManager* manager = OdeeoManager::Instance()) manager->Gate().RegisterSlot(slot);
    }
    void UnregisterSlot(OdeeoGateSlot* slot) override {
        // Exists is asked first because Instance would create a manager just to forget a slot it
        // had never known. SlotDestroyed follows the same rule.
        if (OdeeoManager::Exists()) OdeeoManager::Instance()->Gate().UnregisterSlot(slot);
    }
    void SlotDestroyed(OdeeoGateSlot* slot) override {
        if (OdeeoManager::Exists()) OdeeoManager::Instance()->Gate().SlotDestroyed(slot);
    }
};
ManagerSlotRegistrar& SlotRegistrar() {
    // One registrar for the whole run: ResetStatics compares addresses with it to tell whether the
    // registered one is its own.
    static ManagerSlotRegistrar registrar;
    return registrar;
}

// The run-long host of the per-frame step and the application pause.
class OdeeoDriver : public platform::Behaviour {
  public:
    static inline platform::Ref<OdeeoDriver> instance;
    void Update() override {
        // Both durations are passed on because they serve different clocks: the initialisation
        // delay runs on game time and stands still at time scale zero, while the gate's interval
        // counts unscaled time.
        if (OdeeoManager::Exists())
            OdeeoManager::Instance()->Update(platform::Time::deltaTime(), platform::Time::unscaledDeltaTime());
    }
    void OnApplicationPause(bool paused) override {
        if (OdeeoManager::Exists()) OdeeoManager::Instance()->OnApplicationPause(paused);
    }
    // From here on Instance creates no new manager, so slots that are enabled during shutdown do
    // not bring one back. An existing manager is still returned.
    void OnApplicationQuit() override { OdeeoManager::SetQuitting(true); }
};

// Runs when the engine goes away. It first takes itself off the event, so it fires once per hook,
// then drops the manager and the driver reference; a later AutoBootstrap sees no driver and builds
// a new one.
void ForgetWithTheEngine() {
    platform::Engine::destroyed().Remove(&ForgetWithTheEngine);
    OdeeoManager::Destroy();
    OdeeoDriver::instance.Reset();
}

// Removing before adding keeps a single subscription, although both CreateForGame and
// AutoBootstrap call this. Without an engine nothing is hooked, and the manager then lives until
// Destroy or ResetStatics.
void HookToTheEngine() {
    platform::Engine::destroyed().Remove(&ForgetWithTheEngine);
    if (platform::Engine::Current()) platform::Engine::destroyed().Add(&ForgetWithTheEngine);
}

}  // namespace

const std::vector<std::string>& OdeeoManager::ExtraNativeAdActivities() {
    // The full-screen native-ad plugin, the header-bidding service (3), the mediation service
    // (2) and the interstitial, rewarded, app-open, rich-media and video players of the 17
    // networks served through mediation (43).
    static const std::vector<std::string> activities = [] {
        std::vector<std::string> list = {
            "com.tanglory.ads.fsn.FsnActivity",
            "com.tanglory.ads.bidding.InterstitialActivity",
            "com.tanglory.ads.bidding.VideoActivity",
            "com.tanglory.ads.bidding.RichMediaActivity",
            "com.tanglory.ads.mediation.FullscreenActivity",
            "com.tanglory.ads.mediation.FullscreenTranslucentActivity",
        };
        static const char* const kinds[] = {"InterstitialActivity", "RewardedActivity", "AppOpenActivity",
                                            "RichMediaActivity", "VideoPlayerActivity"};
        // 9 networks with three players and 8 with two: 43.
        for (int network = 1; network <= 17; ++network) {
            // The offset by network number varies which kinds are picked. Network 1 takes indexes
            // 1, 2 and 3 (rewarded, app-open, rich-media); network 10 takes 0 and 1 (interstitial,
            // rewarded). With at most three consecutive indexes modulo 5, no kind repeats within a
            // network.
            const int players = network <= 9 ? 3 : 2;
            for (int p = 0; p < players; ++p)
                list.push_back(fmt::format("com.tanglory.ads.network{:02}.{}", network, kinds[(network + p) % 5]));
        }
        return list;
    }();
    return activities;
}

// Creates the manager on demand, so callers must expect null only once quitting has begun with no
// manager alive. Code that merely wants to reach an existing manager should ask Exists first.
OdeeoManager* OdeeoManager::Instance() {
    if (!instance_) {
        if (quitting_) return nullptr;
        CreateForGame();
    }
    return instance_.get();
}

OdeeoManager* OdeeoManager::CreateForGame() {
    if (instance_) return instance_.get();
    if (quitting_) return nullptr;
    // The app key is build configuration (the ads settings outside the source tree); a key the
    // host or a test set already wins.
    if (Blank(OdeeoSettings::BuildAppKey())) {
        const std::string key = AdsSettings::Resolve().audioAdsAppKey;
        if (!Blank(key)) OdeeoSettings::SetBuildAppKey(key);
    }
    instance_.reset(new OdeeoManager());
    OdeeoManager& manager = *instance_;
    auto adapter = std::make_unique<OdeeoNetworkAdapter>(manager);
    // network_ is the pointer used for all calls, while ownedNetwork_ keeps the adapter alive. The
    // adapter holds a reference back to the manager for its notices, so it must not outlive it.
    manager.network_ = adapter.get();
    manager.ownedNetwork_ = std::move(adapter);
    manager.options_ = OdeeoOptionsFromSettings(OdeeoSettings::Instance());
    OdeeoUserIdBridge::SetSink(std::make_shared<PlatformUserIdSink>());
    // The hooks capture nothing and look the instance up when they fire, so a hook that arrives
    // after Destroy finds no manager and does nothing instead of using a dangling pointer.
    OdeeoBridge::SubscribeGameHooks(
        [] {
            if (Exists()) instance_->NotifyLevelStarted();
        },
        [] {
            if (Exists()) instance_->NotifyLevelEnded();
        },
        [] {
            if (Exists()) instance_->RefreshAdsVisibility();
        });
    // Destroy unsubscribes the game hooks only when this is set, so a manager that never
    // subscribed does not remove them.
    manager.hooked_ = true;
    HookToTheEngine();
    return instance_.get();
}

// Clears the quitting flag, as statics may survive from an earlier run, and sets the registrar
// before anything else so that slots can reach a manager. Both happen even when no settings asset
// exists or automatic start is off.
void OdeeoManager::AutoBootstrap() {
    quitting_ = false;
    OdeeoAdSlot::SetRegistrar(&SlotRegistrar());
    // At most one driver host exists, and it survives scene loads; a second one would step the
    // manager twice per frame and run the gate's interval at double speed.
    if (platform::Engine::Current() && !OdeeoDriver::instance) {
        platform::GameObject* host = platform::GameObject::Create(ObjectName);
        platform::Object::DontDestroyOnLoad(host);
        OdeeoDriver::instance = host->AddComponent<OdeeoDriver>();
        HookToTheEngine();
    }
    if (!OdeeoSettings::HasAsset()) return;
    const OdeeoSettings& settings = OdeeoSettings::Instance();
    if (!settings.autoInitializeOnLaunch) return;
    // Launch is one of several ways to start. With it switched off, the gate can still call
    // BeginInitialize through the host when autoInitializeWhenGateOpens is set.
    if (OdeeoManager* manager = Instance()) manager->BeginInitialize();
}

void OdeeoManager::Destroy() {
    if (!instance_) return;
    // The manager is moved out first, so instance_ is already null while its destructor runs. The
    // hooks are removed before that, as the object is deleted only at the end of this scope.
    std::unique_ptr<OdeeoManager> gone = std::move(instance_);
    if (gone->hooked_) OdeeoBridge::UnsubscribeGameHooks();
}

void OdeeoManager::ResetStatics() {
    Destroy();
    quitting_ = false;
    // Another registrar, such as one a test has installed, is left in place.
    if (OdeeoAdSlot::Registrar() == &SlotRegistrar()) OdeeoAdSlot::SetRegistrar(nullptr);
    // The events are static and outlive the manager, so destroying it does not drop their
    // handlers; without clearing, handlers from one run would be called in the next.
    OnInitialized.Clear();
    OnInitializationFailed.Clear();
    OnAdAvailabilityChanged.Clear();
    OnAdShown.Clear();
    OnAdClosed.Clear();
    OnAdClicked.Clear();
    OnAdImpression.Clear();
}

// Info and Warn are silent unless wrapperLogs is on. Failures that stop ads from working, such as
// a missing app key or a failed start, go straight to Debug::LogError and appear regardless.
void OdeeoManager::Info(const std::string& message) const {
    if (options_.wrapperLogs) platform::Debug::Log("[Odeeo] " + message);
}
void OdeeoManager::Warn(const std::string& message) const {
    if (options_.wrapperLogs) platform::Debug::LogWarning("[Odeeo] " + message);
}

// Makes a key recognisable in logs without printing it whole. Up to 8 characters are hidden
// completely, since the first four and last four would spell out an 8-character key;
// "abcdefghijkl" becomes "abcd...ijkl".
std::string OdeeoManager::Mask(std::string_view key) {
    if (key.empty()) return "<empty>";
    if (key.size() < 9) return "***";
    return std::string(key.substr(0, 4)) + "..." + std::string(key.substr(key.size() - 4));
}

// Safe to call repeatedly from launch, the gate or the game: a running or finished start makes it
// return. A blank key leaves both flags false, so a later call tries again.
void OdeeoManager::BeginInitialize() {
    if (initialized_ || initializing_) return;
    if (Blank(options_.appKey)) {
        platform::Debug::LogError(
            "[Odeeo] App Key trống. Mở Corvanta > Odeeo > Setup và dán App Key vào. SDK sẽ không init.");
        return;
    }
    // Set before the delay begins, so calls made while waiting neither restart the countdown nor
    // start the network twice.
    initializing_ = true;
    if (options_.initDelaySeconds > 0.0f) {
        initDelayLeft_ = options_.initDelaySeconds;
        return;
    }
    DoInitialize();
}

void OdeeoManager::Update(float gameDeltaSeconds, float unscaledDeltaSeconds) {
    // Counted before the gate is stepped, so everything the gate records during Tick carries the
    // number of the current frame.
    ++frame_;
    gate_->Tick(unscaledDeltaSeconds);
    if (!initDelayLeft_) return;
    *initDelayLeft_ -= std::max(0.0f, gameDeltaSeconds);
    // With a delay of 0.5 s and frames of 0.2 s the rest goes 0.3, 0.1, -0.1, and the network
    // starts on the third frame. A negative frame time is clamped to zero above and cannot
    // lengthen the wait.
    if (*initDelayLeft_ > 0.0f) return;
    initDelayLeft_.reset();
    DoInitialize();
}

void OdeeoManager::DoInitialize() {
    if (!network_) {
        // Nothing to start: the next BeginInitialize may try again once a network is set.
        initializing_ = false;
        platform::Debug::LogError("[Odeeo] no audio-ad network; SDK not started");
        return;
    }
    // Only 0 and 2 pass through; every other configured level becomes 1, so 3 or -1 is sent as 1.
    const int32_t level = options_.sdkLogLevel == 0 ? 0 : options_.sdkLogLevel == 2 ? 2 : 1;
    network_->SetLogLevel(level);
    if (options_.extendActivityBlacklist) ExtendNativeAdActivityBlacklist();
    Info("Initialize... (appKey=" + Mask(options_.appKey) + ")");
    // The log level and the blacklist are handed over before this call so they are in place when
    // the network starts. The outcome comes back through HandleStartSucceeded or
    // HandleStartFailed, not from this method.
    network_->Start(options_.appKey);
}

void OdeeoManager::HandleStartSucceeded() {
    // A repeated success notice is ignored, so units, callbacks and the OnInitialized event are
    // not processed twice.
    if (initialized_) return;
    initialized_ = true;
    initializing_ = false;
    Info("SDK initialized.");
    // The order matters: regulation flags go out before any unit is created or loaded, units exist
    // before the gate is asked to show one, and OnInitialized comes last so its handlers find a
    // manager that is ready to use.
    ApplyRegulationFlags();
    CreateUnits();
    if (options_.autoSendAppsFlyerId) OdeeoUserIdBridge::SendAppsFlyerIdWhenReady(OdeeoSettings::Instance()).Forget();
    gate_->RefreshAdsVisibility();
    SafeInvoke([] { OnInitialized.Invoke(); });
}

void OdeeoManager::HandleStartFailed(int32_t errorCode, const std::string& message) {
    // initialized_ stays false and this flag is released, so the next BeginInitialize makes a
    // fresh attempt, including the configured delay.
    initializing_ = false;
    platform::Debug::LogError(fmt::format("[Odeeo] SDK init failed ({0}): {1}", errorCode, message));
    SafeInvoke([&] { OnInitializationFailed.Invoke(errorCode, message); });
}

void OdeeoManager::CreateUnits() {
    for (const auto& [kind, id] : options_.placements) {
        // An id that was already created is skipped, so duplicates in the configuration give one
        // unit with the kind of the first entry.
        if (Blank(id) || createdUnits_.count(id)) continue;
        network_->CreateUnit(kind, id);
        if (network_->PlacementExists(id)) {
            // Recorded only after the network confirms the placement. An id missing from
            // createdUnits_ is refused by IsAvailable, Show, Remove and LoadAd, so a failed
            // creation disables that placement and leaves the others working.
            createdUnits_.insert(id);
            if (kind == OdeeoAdKind::DisplayBanner && !displayCallbacksBound_) {
                // Notices are subscribed once per family, display or audio, at its first created
                // unit. Subscribing for every unit would deliver the same notice several times.
                displayCallbacksBound_ = true;
                network_->SubscribeDisplayNotices();
                Info("Đã đăng ký display callbacks.");
            } else if (kind != OdeeoAdKind::DisplayBanner && !audioCallbacksBound_) {
                audioCallbacksBound_ = true;
                network_->SubscribeAudioNotices();
                Info("Đã đăng ký audio callbacks.");
            }
            ApplyLayout(kind, id);
            // Only display banners are loaded explicitly here, and after the layout is applied, so
            // the banner position is set before loading begins.
            if (kind == OdeeoAdKind::DisplayBanner) network_->Load(id);
            Info(fmt::format("Ad unit sẵn sàng: {0} '{1}'", OdeeoAdKindName(kind), id));
        } else {
            platform::Debug::LogError(fmt::format(
                "[Odeeo] Tạo ad unit thất bại cho '{0}'. Kiểm tra: placement ID đúng chưa, Ad Unit Type trên portal "
                "có khớp {1} không, App Key có khớp package id không.",
                id, OdeeoAdKindName(kind)));
        }
    }
}

void OdeeoManager::ExtendNativeAdActivityBlacklist() {
    try {
        // The current list is read and extended rather than replaced, so the network's own entries
        // stay. The set drops names that appear in both; the first number logged counts the names
        // offered, not those newly added.
        std::set<std::string> merged = network_->ReadActivityBlacklist();
        const std::vector<std::string>& extra = ExtraNativeAdActivities();
        merged.insert(extra.begin(), extra.end());
        network_->WriteActivityBlacklist(merged);
        std::string joined;
        for (const std::string& entry : merged) joined += (joined.empty() ? "" : ", ") + entry;
        Info(fmt::format("Odeeo native activity blacklist: thêm {0} activity ", extra.size()) +
             fmt::format("-> tổng {0}: {1}", merged.size(), joined));
    } catch (const std::exception& error) {
        // A standard exception from reading or writing the list costs only the extension: it is
        // logged and DoInitialize goes on to start the network.
        Warn(std::string("Không mở rộng được activity blacklist của Odeeo native (đổi SDK?): ") + error.what());
    }
}

void OdeeoManager::ApplyRegulationFlags() {
    // The send switch is separate from the value: an explicit false is sent when the switch is on,
    // while nothing at all is sent when it is off.
    if (options_.sendIsChildDirected) network_->SetIsChildDirected(options_.isChildDirected);
    if (options_.sendDoNotSell) network_->SetDoNotSell(options_.doNotSell);
}

// Applies the stored layout to a unit that has just been created. Values meaning "not configured"
// are not sent: an icon size of 0 or less, UseServerConfig for the pop-up, and colours without
// overrideColors leave the network's own choice in force.
void OdeeoManager::ApplyLayout(OdeeoAdKind kind, const std::string& placementId) {
    if (!network_ || placementId.empty()) return;
    auto found = options_.layouts.find(placementId);
    if (found == options_.layouts.end()) return;
    const OdeeoPlacement& layout = found->second;
    const bool banner = kind == OdeeoAdKind::AudioBanner || kind == OdeeoAdKind::RewardedAudioBanner ||
                        kind == OdeeoAdKind::DisplayBanner;
    const bool icon = kind == OdeeoAdKind::AudioIcon || kind == OdeeoAdKind::RewardedAudioIcon;
    const bool rewarded = kind == OdeeoAdKind::RewardedAudioIcon || kind == OdeeoAdKind::RewardedAudioBanner;
    // TopCenter is sent as 1 and every other banner setting as 7, matching the two values
    // SetBannerPosition uses for top and not top.
    if (banner) network_->SetBannerPosition(placementId, layout.bannerPosition == OdeeoBannerSpot::TopCenter ? 1 : 7);
    if (icon) {
        const int32_t spot = static_cast<int32_t>(layout.iconPosition);
        network_->SetIconPosition(placementId, spot >= 0 && spot <= 8 ? spot : 7, layout.iconOffsetX,
                                  layout.iconOffsetY);
        if (layout.iconSize > 0) network_->SetIconSize(placementId, layout.iconSize);
    }
    if (rewarded && layout.rewardedPopUp != OdeeoRewardedPopUp::UseServerConfig)
        network_->SetRewardedPopUpBanner(placementId, layout.rewardedPopUp == OdeeoRewardedPopUp::Banner);
    if (layout.overrideColors && kind != OdeeoAdKind::DisplayBanner)
        network_->SetColors(placementId, layout.progressBarColor, layout.audioOnlyBackgroundColor,
                            layout.audioOnlyAnimationColor);
}

void OdeeoManager::LinkIconTo(const std::string& placementId, float x, float y, float width, float height,
                              const std::string& canvas, int32_t fallbackSpot) {
    if (!network_ || !IsUnitCreated(placementId)) return;
    network_->LinkIconToRect(placementId, x, y, width, height, canvas,
                             fallbackSpot >= 0 && fallbackSpot <= 8 ? fallbackSpot : 7);
}

void OdeeoManager::SetIconPosition(const std::string& placementId, int32_t spot, int32_t offsetX, int32_t offsetY) {
    if (!network_ || !IsUnitCreated(placementId)) return;
    network_->SetIconPosition(placementId, spot >= 0 && spot <= 8 ? spot : 7, offsetX, offsetY);
}

void OdeeoManager::SetBannerPosition(const std::string& placementId, bool top) {
    if (network_ && IsUnitCreated(placementId)) network_->SetBannerPosition(placementId, top ? 1 : 7);
}

bool OdeeoManager::IsAvailable(const std::string& placementId) const {
    // Evaluated left to right, so the network is asked only about ids that were created here and
    // that it still knows. An empty id or an absent network gives false.
    return network_ && !placementId.empty() && createdUnits_.count(placementId) &&
           network_->PlacementExists(placementId) && network_->IsAdAvailable(placementId);
}

// True means the request was handed to the network, not that the ad has played; the result arrives
// later as a show, failure, reward or close notice. When it returns false, onFailed, if given, has
// already run inside this call.
bool OdeeoManager::Show(const std::string& placementId, std::function<void(float)> onReward,
                        std::function<void()> onFailed) {
    const bool withCallbacks = onReward || onFailed;
    if (IsAvailable(placementId)) {
        // A request already waiting for this id would be orphaned by a replacement (its
        // callbacks would never run), so the newcomer is refused instead.
        if (withCallbacks && pendingRewards_.count(placementId)) {
            Warn("ShowAd bỏ qua - '" + placementId + "' đang có lượt show chưa kết thúc.");
            // Only the newcomer's callback runs; the request already waiting keeps its own
            // callbacks and is settled by its own reward, failure or close.
            if (onFailed) SafeInvoke(onFailed);
            return false;
        }
        // Stored before the network is called, so a notice delivered from inside Show already
        // finds the request. Shows without callbacks, such as the gate's, leave no entry.
        if (withCallbacks) pendingRewards_[placementId] = RewardRequest{std::move(onReward), std::move(onFailed), false};
        network_->Show(placementId);
        return true;
    }
    if (!placementId.empty()) Warn("ShowAd bỏ qua - '" + placementId + "' chưa có ad sẵn sàng.");
    if (onFailed) SafeInvoke(onFailed);
    return false;
}

void OdeeoManager::Remove(const std::string& placementId) {
    if (network_ && !placementId.empty() && createdUnits_.count(placementId)) network_->Remove(placementId);
}
void OdeeoManager::LoadAd(const std::string& placementId) {
    if (network_ && !placementId.empty() && createdUnits_.count(placementId)) network_->Load(placementId);
}
void OdeeoManager::TrackRewardedOffer(const std::string& placementId) {
    if (network_ && !placementId.empty() && createdUnits_.count(placementId)) network_->TrackRewardedOffer(placementId);
}
bool OdeeoManager::AnyAudioAdPlaying() const { return network_ && network_->AnyAudioAdPlaying(); }

void OdeeoManager::PushOtherFullscreenAd(const std::string& source, bool killPlayingInstead) {
    gate_->PushOtherFullscreenAd(source, killPlayingInstead);
}
void OdeeoManager::PopOtherFullscreenAd(const std::string& source) { gate_->PopOtherFullscreenAd(source); }
void OdeeoManager::NotifyAdBreakClosed() {
    ++adBreakTickets_;
    gate_->NotifyAdBreakClosed();
}

void OdeeoManager::HandleAvailability(const std::string& placementId, bool available) {
    Info(fmt::format("Availability [{0}] = {1}", placementId, available ? "True" : "False"));
    // Handlers hear of the change before the gate reacts, so a game handler may show the ad itself
    // first. Losing availability does not wake the gate, as there is nothing new to show.
    SafeInvoke([&] { OnAdAvailabilityChanged.Invoke(placementId, available); });
    if (available) gate_->RefreshAdsVisibility();
}

void OdeeoManager::HandleShow(const std::string& placementId) {
    playing_.insert(placementId);
    // The gate keeps its own playing list and raises OnAdShown through the host, which is why no
    // event is raised here.
    gate_->HandleShow(placementId);
}

void OdeeoManager::HandleShowFailed(const std::string& placementId, const std::string& reason,
                                    const std::string& description) {
    playing_.erase(placementId);
    gate_->HandleShowFailed(placementId);
    Warn("OnShowFailed [" + placementId + "] reason=" + reason + " desc=" + description);
    // Done here because the gate's path for a failed show does not settle rewards, unlike its
    // close path. It comes last, so the placement is already idle if onFailed asks for another
    // show.
    FailPendingReward(placementId);
}

void OdeeoManager::HandleClose(const std::string& placementId, const std::string& reason) {
    playing_.erase(placementId);
    // The gate fails the pending reward and raises OnAdClosed through the host.
    gate_->HandleClose(placementId, reason);
}

void OdeeoManager::HandleClick(const std::string& placementId) {
    Info("OnClick [" + placementId + "]");
    // Marked before the event is raised, so the mark is already set whatever the click handlers do
    // next.
    if (options_.skipResumeAdsOnClick) OdeeoBridge::MarkSkipResumeAds();
    SafeInvoke([&] { OnAdClicked.Invoke(placementId); });
}

void OdeeoManager::HandleImpression(const std::string& placementId, const std::optional<OdeeoImpressionInfo>& data) {
    // Missing data becomes a default-filled record, so trackers and handlers still get a notice.
    // The placement id is then taken from the notice itself, overriding whatever the data
    // contained.
    OdeeoImpressionInfo info = data.value_or(OdeeoImpressionInfo{});
    info.PlacementId = placementId;
    Info(fmt::format("OnImpression [{0}] payable={1} eCPM={2} country={3}", placementId, info.PayableAmount, info.ECPM,
                     info.Country));
    // Tracking and the event are guarded separately, so an exception in reporting does not keep
    // the game's handlers from seeing the impression.
    SafeInvoke([&] { OdeeoBridge::TrackImpression(info, &options_.reporting); });
    SafeInvoke([&] { OnAdImpression.Invoke(info); });
}

void OdeeoManager::HandleReward(const std::string& placementId, float amount) {
    Info(fmt::format("OnReward [{0}] amount={1}", placementId, amount));
    auto it = pendingRewards_.find(placementId);
    if (it == pendingRewards_.end()) return;
    // The request leaves the map before its callback runs. The callback can therefore start a new
    // show for the same id, the close notice that follows finds nothing to fail, and a second
    // reward for the same show is ignored.
    RewardRequest request = std::move(it->second);
    pendingRewards_.erase(it);
    if (request.OnReward) SafeInvoke([&] { request.OnReward(amount); });
}

void OdeeoManager::HandleDisplayLoadFailed(const std::string& placementId, const std::string& reason) {
    Warn(fmt::format("Display OnLoadFailed [{0}] {1}", placementId, reason));
    // A failed load is reported as lost availability; the gate is not re-evaluated, because
    // HandleAvailability does that only for true.
    HandleAvailability(placementId, false);
}

void OdeeoManager::HandleMuted(const std::string& placementId, bool muted) {
    Info(fmt::format("OnMute [{0}] muted={1}", placementId, muted ? "True" : "False"));
}

void OdeeoManager::HandlePaused(const std::string& placementId, const std::string& reason, bool paused) {
    Info(fmt::format("{0} [{1}] {2}", paused ? "OnPause" : "OnResume", placementId, reason));
}

// Settles a request that ended without a reward, from either a failed show or a close. A close
// that arrives before the reward counts as failure, and the later reward is then ignored because
// the entry is gone.
void OdeeoManager::FailPendingReward(const std::string& placementId) {
    auto it = pendingRewards_.find(placementId);
    if (it == pendingRewards_.end()) return;
    RewardRequest request = std::move(it->second);
    pendingRewards_.erase(it);
    if (!request.Rewarded && request.OnFailed) SafeInvoke(request.OnFailed);
}

// Builds a status report of settings, gate, device, units and slots, logs it and returns the same
// text. The arrows mark values that currently hold a show back or deserve attention. It reads
// state and changes none of the manager's fields.
std::string OdeeoManager::Diagnose() {
    const auto b = [](bool value) { return value ? "True" : "False"; };
    const OdeeoGate& g = *gate_;
    const bool blankKey = Blank(options_.appKey);
    const int32_t mode = static_cast<int32_t>(OdeeoBridge::RemoteAudioAdsPlacement());
    const char* modeName = mode == 2 ? "InGameplayInterval" : "AfterInterstitial";
    std::ostringstream text;
    text << "===== ODEEO DIAGNOSTICS =====\n"
         << "define ODEEO_SDK        : ON\n"
         << "define ODEEO_CORVANTA : " << (OdeeoBridge::HasCorvantaSdk ? "ON" : "OFF") << "\n"
         << "AppKey                  : " << (blankKey ? "<TRỐNG>" : "đã có") << "\n"
         << fmt::format("SDK Initialized         : {0} (đang init: {1})\n", b(initialized_), b(initializing_))
         << "--- Điều kiện hiển thị ---\n"
         << fmt::format("CanShowAudioAds         : {0}\n", b(OdeeoBridge::CanShowAudioAds()))
         << "  lý do                 : " << OdeeoBridge::DescribeBlockReason() << "\n"
         << fmt::format("  RemoveAds             : {0}\n", b(OdeeoBridge::RemoveAds()))
         << fmt::format("  CheckQC               : {0}\n", b(OdeeoBridge::QcCondition()))
         << fmt::format("  enable_audio_ad       : {0}\n", b(OdeeoBridge::RemoteEnableAudioAd()))
         << fmt::format("  level hiện tại        : {0}\n", OdeeoBridge::CurrentLevel())
         << fmt::format("  first_audio_ads       : {0}\n", OdeeoBridge::RemoteFirstAudioAdsLevel())
         << "--- Trạng thái level / mode ---\n"
         << fmt::format("InLevel                 : {0}\n", b(g.InLevel()))
         << fmt::format("Chốt cấm show audio ad  : {0}", b(g.LevelResultShown()));
    if (g.LevelResultShown())
        text << " (" << (g.ExitRequestLatched() ? "user bấm rời level/chơi lại" : "popup kết quả")
             << ")  <-- đang chặn show tới lượt chơi kế tiếp";
    text << "\n"
         << fmt::format("audio_ads_placement     : {0} ({1})\n", mode, modeName)
         << fmt::format("audio_ads_interval      : {0}s ", OdeeoBridge::RemoteAudioAdsInterval())
         << "(đếm từ lúc vào level, cả 2 mode)\n"
         << platform::Format("Interval còn lại        : {0:0.0}s", g.CooldownRemaining());
    if (!g.CooldownPassed()) text << "  <-- đang chặn show";
    text << "\n" << fmt::format("Vé show (mode {0})        : {1}", mode, b(g.HasShowTrigger()));
    if (!g.HasShowTrigger()) text << "  <-- chờ ads_break đóng";
    text << "\n"
         << fmt::format("  _adBreakEligible      : {0}\n", b(g.AdBreakEligible()))
         << fmt::format("  _intervalElapsed      : {0} (routine đang chạy: {1})\n", b(g.CooldownPassed()),
                        b(g.IntervalRunning()))
         << "--- Suspend ---\n"
         << fmt::format("outOfGameplay           : {0}\n", b(g.OutOfGameplay()))
         << fmt::format("app ở nền               : {0}\n", b(g.InBackground()))
         << fmt::format("fullscreenAdDepth       : {0}\n", g.OtherFullscreenAdDepth())
         << fmt::format("Banner expand tính là FS: {0}", b(OdeeoAds::SuspendOnBannerExpand()));
    if (!OdeeoAds::SuspendOnBannerExpand()) text << "  <-- đang TẮT, banner expand không kill audio";
    text << "\n" << fmt::format("killWhileCovered        : {0}", b(g.KillWhileCovered()));
    if (g.KillWhileCovered()) text << "  <-- overlay trong app đang che: KILL + cấm mở ad mới";
    text << "\n" << fmt::format("Slot wrapper đang tắt   : {0}", g.SlotsDisabledCount());
    // A slot count above zero is expected while a killing cover is up. Once that cover is gone, a
    // remaining count means slots were not switched back on, so no icon can appear in them.
    if (g.SlotsDisabledCount() >= 1 && !g.KillWhileCovered())
        text << "  <-- KẸT! hết che rồi mà slot chưa bật lại -> audio ad không hiện nữa";
    text << "\n"
         << fmt::format("Đang suspend            : {0} ad (fullscreen ad / app ở nền / ngoài gameplay; banner "
                        "expand có thể kill)\n",
                        g.SuspendedCount())
         << "Lượt bù background      : " << (g.BackgroundMakeupUsed() ? "đã dùng" : "còn") << "\n"
         << fmt::format("Đang nợ lượt bù         : {0}", b(g.MakeupPending()));
    if (g.MakeupPending()) text << "  <-- sẽ show bù ngay khi ad fill xong";
    text << "\n"
         << fmt::format("Có ad lúc mở FS ad      : {0} ", b(g.HadAudioAdWhenFullscreenOpened()))
         << "(vế 1 của luật mở ad bù lúc fullscreen ad đóng)\n"
         << "--- Thiết bị ---\n";
    // Without a network the volume is -1, which triggers neither hint below. A volume of 0 gets
    // the first hint, 1 to 19 the second, and 20 or more none.
    const int32_t volume = network_ ? network_->DeviceVolume() : -1;
    text << fmt::format("Âm lượng thiết bị       : {0}%", volume);
    if (volume == 0) text << "  <-- BẰNG 0 THÌ ODEEO KHÔNG TRẢ AD!";
    else if (volume > 0 && volume < 20) text << "  <-- <20%: rewarded sẽ hiện prompt tăng volume";
    text << "\n--- Ad unit ---\n";
    for (const auto& [kind, id] : options_.placements) {
        if (Blank(id)) continue;
        bool cached = false, blocked = false;
        if (network_) {
            // A query that throws resets both values to false, so one faulty unit does not cost
            // the rest of the report.
            try {
                cached = network_->IsAdCached(id);
                blocked = network_->IsRectBlocked(id);
            } catch (...) {
                cached = blocked = false;
            }
        }
        text << fmt::format("  {0} '{1}': created={2} ", OdeeoAdKindName(kind), id, b(createdUnits_.count(id) > 0))
             << fmt::format("available={0} cached={1} ", b(IsAvailable(id)), b(cached))
             << fmt::format("rectBlocked={0} playing={1}\n", b(blocked), b(g.IsPlaying(id)));
    }
    text << fmt::format("--- Slots (đã đăng ký: {0}) ---\n", g.RegisteredSlotCount());
    for (const OdeeoGateSlot* slot : g.Slots()) {
        if (!slot) {
            text << "  <đã destroy>\n";
            continue;
        }
        auto* screenSlot = dynamic_cast<OdeeoAdSlot*>(const_cast<OdeeoGateSlot*>(slot));
        // The exact kind is known only to the screen slot class; through the bare interface a slot
        // can say just whether it is an audio icon, hence the "?".
        const char* kindName = screenSlot ? OdeeoAdKindName(screenSlot->kind)
                                          : (slot->IsAudioIcon() ? "AudioIcon" : "?");
        const bool canvas = screenSlot && screenSlot->ResolvedCanvas() != nullptr;
        text << fmt::format("  {0}: enabled={1} prio={2} ", slot->SlotName(), b(slot->IsActiveAndEnabled()),
                            slot->SlotPriority())
             << fmt::format("kind={0} canvas={1}\n", kindName, canvas ? "OK" : "NULL");
    }
    text << "Slot đang gắn ad        : " << (g.BoundSlot() ? g.BoundSlot()->SlotName() : std::string("<không có>"))
         << "\n"
         << "=============================\n";

    // The text is split so that each line carries the log prefix and can be filtered by it.
    // Trailing spaces are cut and blank lines dropped.
    std::string out;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (Blank(line)) continue;
        out += "[Odeeo] " + line + "\n";
    }
    // Written even when wrapperLogs is off, since the report is produced on request.
    platform::Debug::Log(out);
    return out;
}
