#pragma once
// The platform's audio-ad network as the manager's port. Calls go to the network the platform
// services hold at the moment of the call, so a network swapped under the game (a new engine,
// tests) is never reached through a stale reference; subscriptions made on a network that is
// gone are forgotten, not removed. The network raises its notices on the main thread; the adapter
// hands them to the manager's Handle* operations there, each group only once it is subscribed.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "ads/audio/OdeeoManager.h"
#include "platform/services/audio_ads/AudioAdNetwork.h"

class OdeeoNetworkAdapter : public OdeeoNetworkPort {
  public:
    explicit OdeeoNetworkAdapter(OdeeoManager& manager) : manager_(manager) {}
    ~OdeeoNetworkAdapter() override;
    OdeeoNetworkAdapter(const OdeeoNetworkAdapter&) = delete;
    OdeeoNetworkAdapter& operator=(const OdeeoNetworkAdapter&) = delete;

    void SetLogLevel(int32_t level) override;
    void Start(const std::string& appKey) override;
    void CreateUnit(OdeeoAdKind kind, const std::string& placementId) override;
    bool PlacementExists(const std::string& placementId) const override;
    bool IsAdAvailable(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void Remove(const std::string& placementId) override;
    void Load(const std::string& placementId) override;
    void TrackRewardedOffer(const std::string& placementId) override;
    bool AnyAudioAdPlaying() const override;
    int32_t DeviceVolume() const override;
    void Suspend(const std::string& placementId) override;
    void Resume(const std::string& placementId) override;
    void ApplicationPause(bool paused) override;
    void SetIconPosition(const std::string& placementId, int32_t spot, int32_t offsetX, int32_t offsetY) override;

    void SubscribeAudioNotices() override;
    void SubscribeDisplayNotices() override;
    bool IsAdCached(const std::string& placementId) const override;
    bool IsRectBlocked(const std::string& placementId) const override;
    void SetIconSize(const std::string& placementId, int32_t sizePx) override;
    void LinkIconToRect(const std::string& placementId, float x, float y, float width, float height,
                        const std::string& canvas, int32_t fallbackSpot) override;
    void SetBannerPosition(const std::string& placementId, int32_t code) override;
    void SetRewardedPopUpBanner(const std::string& placementId, bool banner) override;
    void SetColors(const std::string& placementId, const OdeeoColor& progressBar, const OdeeoColor& background,
                   const OdeeoColor& animation) override;
    void SetIsChildDirected(bool value) override;
    void SetDoNotSell(bool value) override;

  private:
    platform::IAudioAdNetwork& Net() const;
    // Forgets subscriptions of a network that is no longer the platform's.
    void Track();
    void UnsubscribeStart();
    void UnsubscribeNotices();
    bool Routed(const std::string& placementId, bool audioOnly) const;

    void OnStartSucceeded();
    void OnStartFailed(int32_t code, const std::string& message);
    void OnAvailability(const std::string& id, bool available);
    void OnLoadFailed(const std::string& id, const std::string& reason);
    void OnShown(const std::string& id);
    void OnShowFailed(const std::string& id, const std::string& reason, const std::string& description);
    void OnClosed(const std::string& id, const std::string& reason);
    void OnClicked(const std::string& id);
    void OnImpression(const std::string& id, const platform::AudioAdImpressionData& data);
    void OnReward(const std::string& id, float amount);
    void OnMuted(const std::string& id, bool muted);
    void OnPaused(const std::string& id, const std::string& reason);
    void OnResumed(const std::string& id, const std::string& reason);

    OdeeoManager& manager_;
    // The network the subscriptions below were made on (compared only, never reached once gone).
    const platform::IAudioAdNetwork* tracked_ = nullptr;
    bool startSubscribed_ = false;
    bool noticesSubscribed_ = false;
    bool audioGroup_ = false;
    bool displayGroup_ = false;
    // Kinds of the units created through this adapter: the notice group of each id.
    std::map<std::string, OdeeoAdKind> kinds_;
};
