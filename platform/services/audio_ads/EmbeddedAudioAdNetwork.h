#pragma once
// The audio-ad network of the headless platform: a simulated network that reaches no server.
//
// Start: Initialize needs a non-blank app key (else StartFailed with MissingAppKey, next frame);
// the answer comes on the next frame (script operation "Initialize": a failure answers
// StartFailed with Scripted and the message, a delay postpones it).
// Units: created after the start, one per placement id; each loads at once and again after every
// close: a latency of game time drawn from the network's own seeded generator (SetSeed; default
// seed 1), then a fill by the fill rate (SetFillRate / SetPlacementFillRate, default 1). A fill
// makes the ad available and cached (availabilityChanged true); a no-fill retries after
// NoFillRetrySeconds (script operation "Load": a failure is a no-fill, a delay replaces the draw).
// Show: a unit not created, an ad already playing, nothing available or a scripted failure
// (operation "Show") answers showFailed on the next frame. Otherwise, on the next frame, shown
// and impression; then the ad plays for AdDurationSeconds of game time, counting only while it
// is neither suspended nor paused by the application; then reward (rewarded kinds) and closed
// "AdCompleted", and availabilityChanged false. SetShowsNeverComplete keeps a shown ad playing
// until it is removed or cut off. RemoveAd of a shown ad closes it "AdRemovedByDev" on the next
// frame. SimulateSystemCutOff closes every shown ad with "AndroidActivityChanged" at once, as
// the system does when another activity takes over.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/audio_ads/AudioAdNetwork.h"

namespace platform {

class EmbeddedAudioAdNetwork : public IAudioAdNetwork {
  public:
    static constexpr const char* kDefaultCountry = "US";
    static constexpr double kDefaultPayable = 0.002;
    static constexpr double kDefaultEcpm = 2.0;

    // What the network knows of one unit, for tests and the host.
    struct UnitState {
        AudioAdUnitKind kind = AudioAdUnitKind::AudioIcon;
        bool available = false;
        bool loading = false;
        bool shown = false;      // a show is pending or playing
        bool playing = false;    // the shown notice was raised and no close yet
        bool suspended = false;
        int32_t iconCode = AudioAdIconCode::BottomCenter;
        int32_t offsetX = 0, offsetY = 0;
        int32_t iconSize = 0;
        std::optional<AudioAdRect> linkedRect;
        std::string linkedCanvas;
        int32_t bannerCode = AudioAdBannerCode::BottomCenter;
        std::optional<AudioAdPopUpStyle> popUpStyle;
        std::optional<AudioAdColor> progressBar, audioOnlyBackground, audioOnlyAnimation;
        bool rectBlocked = false;
        int shows = 0;            // shown notices so far
        int rewardedOffers = 0;   // TrackRewardedOffer calls
        double playedSeconds = 0;
    };

    EmbeddedAudioAdNetwork();
    ~EmbeddedAudioAdNetwork() override;
    EmbeddedAudioAdNetwork(const EmbeddedAudioAdNetwork&) = delete;
    EmbeddedAudioAdNetwork& operator=(const EmbeddedAudioAdNetwork&) = delete;

    // IAudioAdNetwork
    void SetLogLevel(int32_t level) override;
    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override;
    Event<>& StartSucceeded() override;
    Event<int32_t, const std::string&>& StartFailed() override;
    bool CreateUnit(AudioAdUnitKind kind, const std::string& placementId) override;
    bool PlacementExists(const std::string& placementId) const override;
    bool IsAdAvailable(const std::string& placementId) const override;
    bool IsAdCached(const std::string& placementId) const override;
    bool IsRectBlocked(const std::string& placementId) const override;
    void ShowAd(const std::string& placementId) override;
    void RemoveAd(const std::string& placementId) override;
    void LoadAd(const std::string& placementId) override;
    void SuspendAd(const std::string& placementId) override;
    void ResumeAd(const std::string& placementId) override;
    void TrackRewardedOffer(const std::string& placementId) override;
    bool IsAnyAdPlaying() const override;
    void SetIconPosition(const std::string& placementId, int32_t code, int32_t offsetX, int32_t offsetY) override;
    void SetIconSize(const std::string& placementId, int32_t sizePx) override;
    void LinkIconToRect(const std::string& placementId, const AudioAdRect& rect, const std::string& canvas,
                        int32_t fallbackCode) override;
    void SetBannerPosition(const std::string& placementId, int32_t code) override;
    void SetRewardedPopUpStyle(const std::string& placementId, AudioAdPopUpStyle style) override;
    void SetColors(const std::string& placementId, AudioAdColor progressBar, AudioAdColor audioOnlyBackground,
                   AudioAdColor audioOnlyAnimation) override;
    int32_t DeviceVolume() const override;
    void SetIsChildDirected(bool value) override;
    void SetDoNotSell(bool value) override;
    void SetPublisherUserId(const std::string& userId) override;
    void SetDoNotSellPrivacyString(const std::string& privacyString) override;
    void SetExtendedUserId(const std::string& partner, const std::string& userId) override;
    void OnApplicationPause(bool paused) override;
    AudioAdEvents& Events() override;

    // --- scripting and inspection
    ServiceScript& Script();
    void SetSeed(uint32_t seed);
    void SetFillRate(double rate);
    void SetPlacementFillRate(const std::string& placementId, double rate);
    // Load latency drawn in [min, max] game seconds.
    void SetLoadLatency(double minSeconds, double maxSeconds);
    void SetNoFillRetrySeconds(double seconds);
    double NoFillRetrySeconds() const;
    void SetAdDurationSeconds(double seconds);
    double AdDurationSeconds() const;
    void SetRewardAmount(float amount);
    void SetPayableAmount(double amount);
    // A shown ad plays until removed or cut off.
    void SetShowsNeverComplete(bool never);
    // Raises the impression notice without data fields (the network sometimes has none).
    void SetImpressionWithoutData(bool without);
    // -1: unreadable.
    void SetDeviceVolume(int32_t percent);
    void SetRectBlocked(const std::string& placementId, bool blocked);
    // The system takes the screen: every shown ad closes with AndroidActivityChanged, at once.
    void SimulateSystemCutOff();
    // The player taps the ad, or closes it (UserClose, no reward), at once.
    void SimulateClick(const std::string& placementId);
    void SimulateUserClose(const std::string& placementId);

    int32_t LogLevel() const;
    bool ApplicationPaused() const;
    bool IsChildDirected() const;
    bool IsDoNotSell() const;
    const std::string& PublisherUserId() const;
    const std::string& DoNotSellPrivacyString() const;
    // The extended user ids in the order given (partner, id).
    const std::vector<std::pair<std::string, std::string>>& ExtendedUserIds() const;
    // The unit of a placement, or none.
    const UnitState* Unit(const std::string& placementId) const;
    // Placement ids in the order of their shown notices.
    const std::vector<std::string>& ShownLog() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
