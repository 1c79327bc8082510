#pragma once
// The classic rewarded-video unit: a component on the mediation manager's scene object. It loads
// rewarded videos from a tiered list of ad-unit ids exactly as the interstitial unit does (one
// tier down per failed load, a retry from the top after 2, 4, 8, 16, 32 and then every 64 seconds
// of game time), shows one for a placement and decides from the network's reward callback whether
// the reward was earned: only a reward callback that comes before the close counts.
//
// It also keeps the seconds since the last rewarded video closed, the interstitial unit's second
// pacing timer ("reward_inter_cooldown"); it counts only while the unit is initialised and goes
// back to 0 only when a rewarded video of this unit closes.
//
// Every accepted show completes exactly once; a show asked for while another is pending is refused
// at once with false and the pending one completes as it would have. A completion runs last, once
// the unit has reloaded and MediationManager::IsShowingAds is cleared, so it may ask for the next ad.
//
// Main thread only; the mediation service's callbacks arrive there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/TieredAdIds.h"
#include "platform/engine/Component.h"
#include "platform/services/ads/MediationService.h"

class Rewarded : public platform::Behaviour {
  public:
    using Completion = std::function<void(bool)>;
    static constexpr const char* ResetToHighAndLoadName = "ResetToHighAndLoad";

    // ---- start
    // Takes the ids from MediationManager::LIST_REWARDED_ID, registers the service callbacks,
    // switches off the service's own retries and starts the first load. An empty list logs a
    // warning, reports "Ad Unit ID empty" to the diagnostics and leaves the unit uninitialised.
    void InitializeRewardedAds();

    // ---- show
    // Shows a rewarded video; callBack receives whether the reward was earned (true only when the
    // network's reward callback came before the close). Refused with false at once when not
    // initialised, when another show is pending or when no video is ready.
    void ShowRewarded(const std::string& placement, Completion callBack);
    // Initialised and the service has a video ready for the current tier's id (logs when not
    // initialised).
    bool IsRewardedAdReady();
    // From the network watch: cancels a scheduled retry, back to the top tier, loads at once unless
    // the top tier holds a ready video. Nothing before initialisation.
    void HandleNetworkRestored();

    std::string GetLoadedAdSource(const std::string& adUnitId) const;
    std::string GetLoadedAdUnitName(const std::string& adUnitId) const;

    // ---- state
    const std::string& CurrentPlacement() const { return currentPlacement_; }
    float TimeStartLoad() const { return timeStartLoad_; }
    bool IsInit() const { return isInit_; }
    const std::optional<platform::MediationAdInfo>& LoadedAdInfo() const { return loadedAdInfo_; }
    // Revenue of the loaded video, 0 when none is loaded (the replace-on-eCPM rule reads it).
    double LoadedRevenue() const { return loadedAdInfo_ ? loadedAdInfo_->revenue : 0.0; }
    // Seconds of scaled game time since the last rewarded video closed (0 until initialised).
    float TimeRewardInterCooldown() const { return timeRewardInterCooldown_; }
    void SetTimeRewardInterCooldown(float seconds) { timeRewardInterCooldown_ = seconds; }
    bool HasPendingShow() const { return static_cast<bool>(callBack_); }
    int32_t CurrentTierIndex() const { return tiers_.tier; }
    int32_t RetryAttempt() const { return tiers_.retryAttempt; }
    const std::vector<std::string>& TierIds() const { return tiers_.ids; }

    // ---- lifecycle
    void Awake() override;       // registers the retry from the top as a delayed call by name
    void Update() override;     // the time since the last rewarded video grows while initialised
    void OnDestroy() override;  // unregisters the service callbacks

    static constexpr const char* Tag = "[Rewarded]";

  private:
    void Load();
    void ResetToHighAndLoad();
    void Subscribe();
    void Unsubscribe();
    bool IsOwnId(const std::string& adUnitId) const;

    void OnAdLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error);
    void OnAdDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                           const platform::MediationAdInfo& info);
    void OnAdClicked(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdReceivedReward(const std::string& adUnitId, const platform::MediationReward& reward,
                            const platform::MediationAdInfo& info);

    TieredAdIds tiers_;
    Completion callBack_;
    bool isInit_ = false;
    bool canReceiveReward_ = false;
    bool isPushedLoadAdConfigEvent_ = false;
    std::optional<platform::MediationAdInfo> loadedAdInfo_;
    std::string currentPlacement_ = "game_open";
    float timeStartLoad_ = 0;
    float timeStartShowAds_ = 0;
    float timeRewardInterCooldown_ = 0;
    // The service whose callbacks are registered (compared with the current one on destroy).
    platform::IMediationService* subscribed_ = nullptr;
};
