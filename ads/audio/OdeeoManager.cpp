#include "ads/audio/OdeeoManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>
#include <utility>

#include "ads/audio/OdeeoSettings.h"
#include "platform/engine/Debug.h"

namespace {

// Handlers of events and stored callbacks are foreign code: one that throws must not stop the
// notice being handled.
template <typename F>
void SafeInvoke(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        platform::Debug::LogException(error);
    } catch (...) {
        platform::Debug::LogException(std::current_exception());
    }
}

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

const char* OdeeoAdKindName(OdeeoAdKind kind) {
    switch (kind) {
        case OdeeoAdKind::AudioIcon: return "AudioIcon";
        case OdeeoAdKind::RewardedAudioIcon: return "RewardedAudioIcon";
        case OdeeoAdKind::AudioBanner: return "AudioBanner";
        case OdeeoAdKind::RewardedAudioBanner: return "RewardedAudioBanner";
        case OdeeoAdKind::DisplayBanner: return "DisplayBanner";
    }
    return "AudioIcon";
}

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
    for (const OdeeoPlacement* placement : settings.ActivePlacements())
        options.placements.emplace_back(placement->kind, placement->placementId);
    return options;
}

// The gate's view of this manager, its network and its settings.
class OdeeoManager::GateHost : public OdeeoGateHost {
  public:
    explicit GateHost(OdeeoManager& manager) : m_(manager) {}
    bool CanShowAudioAds(std::string& blockReason) override {
        const bool allowed = OdeeoBridge::CanShowAudioAds();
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
        for (const auto& [kind, id] : m_.options_.placements)
            if (kind == OdeeoAdKind::AudioIcon && !Blank(id)) return id;
        return std::nullopt;
    }
    bool UnitCreated(const std::string& id) const override { return m_.IsUnitCreated(id); }
    bool IsAvailable(const std::string& id) const override { return m_.IsAvailable(id); }
    bool Show(const std::string& id) override { return m_.Show(id); }
    void Remove(const std::string& id) override { m_.Remove(id); }
    void Suspend(const std::string& id) override {
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->Suspend(id);
    }
    void Resume(const std::string& id) override {
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->Resume(id);
    }
    void NetworkApplicationPause(bool paused) override {
        if (m_.network_) m_.network_->ApplicationPause(paused);
    }
    std::vector<std::string> SweepablePlacementIds() const override {
        std::vector<std::string> ids;
        for (const auto& [kind, id] : m_.options_.placements)
            if (kind != OdeeoAdKind::DisplayBanner && m_.IsUnitCreated(id) &&
                std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        return ids;
    }
    // Screen rectangles are not reachable from here: the gate falls back to the slot's spot.
    bool PinIconToSlot(const OdeeoGateSlot&, const std::string&) override { return false; }
    void PlaceIconAtSpot(const std::string& id, int32_t spot) override {
        if (m_.network_ && m_.IsUnitCreated(id)) m_.network_->SetIconPosition(id, (spot >= 0 && spot <= 8) ? spot : 7, 0, 0);
    }
    int64_t FrameCount() const override { return m_.frame_; }
    bool Quitting() const override { return quitting_; }
    bool ComponentActiveAndEnabled() const override { return true; }
    bool WrapperLogs() const override { return m_.options_.sdkLogLevel > 0; }
    void DumpDiagnostics() override { m_.Diagnose(); }
    void OnGateAdShown(const std::string& id) override {
        SafeInvoke([&] { OnAdShown.Invoke(id); });
    }
    void OnGateAdClosed(const std::string& id) override {
        m_.FailPendingReward(id);
        SafeInvoke([&] { OnAdClosed.Invoke(id); });
    }

  private:
    OdeeoManager& m_;
};

OdeeoManager::OdeeoManager()
    : gateHost_(std::make_unique<GateHost>(*this)), gate_(std::make_unique<OdeeoGate>(*gateHost_)) {}
OdeeoManager::~OdeeoManager() = default;

OdeeoManager* OdeeoManager::Instance() {
    if (!instance_) {
        if (quitting_) return nullptr;
        instance_.reset(new OdeeoManager());
    }
    return instance_.get();
}

void OdeeoManager::Destroy() { instance_.reset(); }

void OdeeoManager::ResetStatics() {
    instance_.reset();
    quitting_ = false;
    OnInitialized.Clear();
    OnInitializationFailed.Clear();
    OnAdAvailabilityChanged.Clear();
    OnAdShown.Clear();
    OnAdClosed.Clear();
    OnAdClicked.Clear();
    OnAdImpression.Clear();
}

void OdeeoManager::Info(const std::string& message) const {
    if (options_.sdkLogLevel > 0) platform::Debug::Log("[Odeeo] " + message);
}
void OdeeoManager::Warn(const std::string& message) const {
    if (options_.sdkLogLevel > 0) platform::Debug::LogWarning("[Odeeo] " + message);
}

std::string OdeeoManager::Mask(std::string_view key) {
    if (key.empty()) return "<empty>";
    if (key.size() < 9) return "***";
    return std::string(key.substr(0, 4)) + "..." + std::string(key.substr(key.size() - 4));
}

void OdeeoManager::BeginInitialize() {
    if (initialized_ || initializing_) return;
    if (Blank(options_.appKey)) {
        platform::Debug::LogError(
            "[Odeeo] App Key trống. Mở Corvanta > Odeeo > Setup và dán App Key vào. SDK sẽ không init.");
        return;
    }
    initializing_ = true;
    if (options_.initDelaySeconds > 0.0f) {
        initDelayLeft_ = options_.initDelaySeconds;
        return;
    }
    DoInitialize();
}

void OdeeoManager::Update(float gameDeltaSeconds) {
    ++frame_;
    gate_->Tick(gameDeltaSeconds);
    if (!initDelayLeft_) return;
    *initDelayLeft_ -= std::max(0.0f, gameDeltaSeconds);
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
    const int32_t level = options_.sdkLogLevel == 0 ? 0 : options_.sdkLogLevel == 2 ? 2 : 1;
    network_->SetLogLevel(level);
    Info("Initialize... (appKey=" + Mask(options_.appKey) + ")");
    network_->Start(options_.appKey);
}

void OdeeoManager::HandleStartSucceeded() {
    if (initialized_) return;
    initialized_ = true;
    initializing_ = false;
    Info("SDK initialized.");
    CreateUnits();
    gate_->RefreshAdsVisibility();
    SafeInvoke([] { OnInitialized.Invoke(); });
}

void OdeeoManager::HandleStartFailed(int32_t errorCode, const std::string& message) {
    initializing_ = false;
    platform::Debug::LogError(fmt::format("[Odeeo] SDK init failed ({0}): {1}", errorCode, message));
    SafeInvoke([&] { OnInitializationFailed.Invoke(errorCode, message); });
}

void OdeeoManager::CreateUnits() {
    for (const auto& [kind, id] : options_.placements) {
        if (Blank(id) || createdUnits_.count(id)) continue;
        network_->CreateUnit(kind, id);
        if (network_->PlacementExists(id)) {
            createdUnits_.insert(id);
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

bool OdeeoManager::IsAvailable(const std::string& placementId) const {
    return network_ && !placementId.empty() && createdUnits_.count(placementId) &&
           network_->PlacementExists(placementId) && network_->IsAdAvailable(placementId);
}

bool OdeeoManager::Show(const std::string& placementId, std::function<void(float)> onReward,
                        std::function<void()> onFailed) {
    const bool withCallbacks = onReward || onFailed;
    if (IsAvailable(placementId)) {
        // A request already waiting for this id would be orphaned by a replacement (its
        // callbacks would never run), so the newcomer is refused instead.
        if (withCallbacks && pendingRewards_.count(placementId)) {
            Warn("ShowAd bỏ qua - '" + placementId + "' đang có lượt show chưa kết thúc.");
            if (onFailed) SafeInvoke(onFailed);
            return false;
        }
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
    SafeInvoke([&] { OnAdAvailabilityChanged.Invoke(placementId, available); });
    if (available) gate_->RefreshAdsVisibility();
}

void OdeeoManager::HandleShow(const std::string& placementId) {
    playing_.insert(placementId);
    gate_->HandleShow(placementId);
}

void OdeeoManager::HandleShowFailed(const std::string& placementId, const std::string& reason,
                                    const std::string& description) {
    playing_.erase(placementId);
    Warn("OnShowFailed [" + placementId + "] reason=" + reason + " desc=" + description);
    FailPendingReward(placementId);
}

void OdeeoManager::HandleClose(const std::string& placementId, const std::string& reason) {
    playing_.erase(placementId);
    // The gate fails the pending reward and raises OnAdClosed through the host.
    gate_->HandleClose(placementId, reason);
}

void OdeeoManager::HandleClick(const std::string& placementId) {
    Info("OnClick [" + placementId + "]");
    if (options_.skipResumeAdsOnClick) OdeeoBridge::MarkSkipResumeAds();
    SafeInvoke([&] { OnAdClicked.Invoke(placementId); });
}

void OdeeoManager::HandleImpression(const std::string& placementId, const std::optional<OdeeoImpressionInfo>& data) {
    OdeeoImpressionInfo info = data.value_or(OdeeoImpressionInfo{});
    info.PlacementId = placementId;
    Info(fmt::format("OnImpression [{0}] payable={1} eCPM={2} country={3}", placementId, info.PayableAmount, info.ECPM,
                     info.Country));
    SafeInvoke([&] { OdeeoBridge::TrackImpression(info, &options_.reporting); });
    SafeInvoke([&] { OnAdImpression.Invoke(info); });
}

void OdeeoManager::HandleReward(const std::string& placementId, float amount) {
    Info(fmt::format("OnReward [{0}] amount={1}", placementId, amount));
    auto it = pendingRewards_.find(placementId);
    if (it == pendingRewards_.end()) return;
    RewardRequest request = std::move(it->second);
    pendingRewards_.erase(it);
    if (request.OnReward) SafeInvoke([&] { request.OnReward(amount); });
}

void OdeeoManager::FailPendingReward(const std::string& placementId) {
    auto it = pendingRewards_.find(placementId);
    if (it == pendingRewards_.end()) return;
    RewardRequest request = std::move(it->second);
    pendingRewards_.erase(it);
    if (!request.Rewarded && request.OnFailed) SafeInvoke(request.OnFailed);
}

std::string OdeeoManager::Diagnose() {
    const bool blankKey = Blank(options_.appKey);
    std::ostringstream text;
    text << "===== ODEEO DIAGNOSTICS =====\n"
         << "define ODEEO_SDK        : ON\n"
         << "define ODEEO_CORVANTA : " << (OdeeoBridge::HasCorvantaSdk ? "ON" : "OFF") << "\n"
         << "AppKey                  : " << (blankKey ? "<TRỐNG>" : "đã có") << "\n"
         << fmt::format("SDK Initialized         : {0} (đang init: {1})\n", initialized_ ? "True" : "False",
                        initializing_ ? "True" : "False")
         << "--- Điều kiện hiển thị ---\n"
         << fmt::format("CanShowAudioAds         : {0}\n", OdeeoBridge::CanShowAudioAds() ? "True" : "False")
         << "  lý do                 : " << OdeeoBridge::DescribeBlockReason() << "\n"
         << "--- Thiết bị ---\n";
    const int32_t volume = network_ ? network_->DeviceVolume() : -1;
    text << fmt::format("Âm lượng thiết bị       : {0}%", volume);
    if (volume == 0) text << "  <-- BẰNG 0 THÌ ODEEO KHÔNG TRẢ AD!";
    else if (volume > 0 && volume < 20) text << "  <-- <20%: rewarded sẽ hiện prompt tăng volume";
    text << "\n--- Ad unit ---\n";
    for (const auto& [kind, id] : options_.placements) {
        if (Blank(id)) continue;
        text << fmt::format("  {0} '{1}': created={2} available={3} playing={4}\n", OdeeoAdKindName(kind), id,
                            createdUnits_.count(id) ? "True" : "False", IsAvailable(id) ? "True" : "False",
                            playing_.count(id) ? "True" : "False");
    }
    text << "=============================\n";

    std::string out;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (Blank(line)) continue;
        out += "[Odeeo] " + line + "\n";
    }
    platform::Debug::Log(out);
    return out;
}
