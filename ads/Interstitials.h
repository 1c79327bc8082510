#pragma once
// The classic interstitial unit: a component on the mediation manager's scene object. It loads
// interstitials from a tiered list of ad-unit ids (index 0 the highest tier, one tier down on
// each failed load, and after the lowest tier a retry from the top after 2, 4, 8, 16, 32 and then
// every 64 seconds of game time), keeps the two pacing timers (seconds since the last
// interstitial, and the rewarded unit's seconds since the last rewarded video) and shows an
// interstitial as a normal break, as an in-level ad break or in place of a rewarded video.
//
// Every accepted show completes exactly once. One show is pending at a time: a show asked for
// while another is pending is refused at once with false and the pending one completes as it
// would have (a second request must not drop the first completion). A completion runs last, once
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

class Rewarded;

class Interstitials : public platform::Behaviour {
  public:
    using Completion = std::function<void(bool)>;
    static constexpr const char* ResetToHighAndLoadName = "ResetToHighAndLoad";
    static constexpr const char* RewardInterCooldownKey = "reward_inter_cooldown";

    // ---- start
    // Keeps the rewarded unit (its time since the last rewarded video is the second pacing
    // timer; may be null), takes the ids from MediationManager::LIST_INTERSTITIAL_ID, registers
    // the service callbacks, switches off the service's own retries and starts the first load.
    // An empty list logs a warning, reports "Ad Unit ID empty" to the diagnostics and leaves the
    // unit uninitialised for the run.
    void InitializeInterstitialAds(Rewarded* rewardAd);

    // ---- show
    // A normal break with pacing: refused (callBack(false) at once) when not initialised, when the
    // interval of currentLevel has not passed since the last interstitial (unless isResume), when
    // the rewarded cooldown ("reward_inter_cooldown") has not passed (resume requests too), when
    // another show is pending, or when no ad is ready. Otherwise the ad shows and callBack(true)
    // runs when it closes, callBack(false) when it fails to display.
    void ShowInterstitial(const std::string& placement, bool isResume, Completion callBack, int32_t currentLevel);
    // An in-level ad break: as ShowInterstitial without the two pacing tests.
    void ShowInterstitialAdsBreak(const std::string& placement, Completion callBack);
    // An interstitial in place of a rewarded video, without pacing: the completion receives true
    // only when revenue was reported while it showed (isResume is not used).
    void ShowInterReplaceReward(const std::string& placement, bool isResume, Completion callBackReplaceRewarded);

    // ---- readiness and pacing
    // Initialised, the interval of the level reached, the rewarded cooldown reached, and an ad ready.
    bool CanShowInterstitialCondition(int32_t currentLevel);
    // The service has an ad ready for the current tier's id (logs why not when it cannot tell).
    bool IsInterstitialReady();
    // The same without logging: initialised, a valid non-empty current id, and ready.
    bool IsInterstitialSdkReady() const;
    // The interval of the level minus the seconds since the last interstitial, not below 0.
    float GetInterstitialCooldownRemaining(int32_t currentLevel) const;
    // "reward_inter_cooldown" minus the rewarded unit's seconds since its last ad, not below 0.
    float GetRewardInterstitialCooldownRemaining() const;
    // Seconds since the last interstitial closed: 0 again (the resume app-open ad).
    void ForceResetInterTime() { timeInter_ = 0; }
    // From the network watch: cancels a scheduled retry, goes back to the top tier and loads at
    // once unless the top tier already holds a ready ad. Nothing before initialisation.
    void HandleNetworkRestored();

    // The network of the loaded ad when it belongs to adUnitId, else "".
    std::string GetLoadedAdSource(const std::string& adUnitId) const;
    // The ad-unit id of the loaded ad when there is one, else adUnitId.
    std::string GetLoadedAdUnitName(const std::string& adUnitId) const;

    // ---- state
    const std::string& CurrentPlacement() const { return currentPlacement_; }
    float TimeStartLoad() const { return timeStartLoad_; }
    bool IsAdsBreak() const { return isAdsBreak_; }
    bool IsInit() const { return isInit_; }
    // The ad loaded last (network, unit id, revenue); none while a load runs.
    const std::optional<platform::MediationAdInfo>& LoadedAdInfo() const { return loadedAdInfo_; }
    // Revenue of the loaded ad, 0 when none is loaded (the replace-on-eCPM rule reads it).
    double LoadedRevenue() const { return loadedAdInfo_ ? loadedAdInfo_->revenue : 0.0; }
    float InterstitialCooldownElapsed() const { return timeInter_ < 0 ? 0 : timeInter_; }
    float RewardInterstitialCooldownElapsed() const;
    static int32_t RewardInterstitialCooldownThreshold();
    // A normal show, an ad break or a replacing show is waiting for its close.
    bool HasPendingShow() const { return static_cast<bool>(callBack_) || static_cast<bool>(callBackReplaceReward_); }
    int32_t CurrentTierIndex() const { return tiers_.tier; }
    int32_t RetryAttempt() const { return tiers_.retryAttempt; }
    const std::vector<std::string>& TierIds() const { return tiers_.ids; }

    // ---- lifecycle
    void Awake() override;       // registers the retry from the top as a delayed call by name
    void Update() override;      // the time since the last interstitial grows while initialised
    void OnDestroy() override;   // unregisters the service callbacks

    // The log tag of this unit's lines.
    static constexpr const char* Tag = "[Interstitials]";

  private:
    void Load();
    void ResetToHighAndLoad();
    // True (and callBack(false) at once) when another show is still waiting for its close.
    bool RefuseWhilePending(Completion& callBack);
    // The eligibility events and the readiness test shared by the three shows (logged).
    bool AnnounceShow(const std::string& placement, const char* afEligibleEvent, const char* triggerFormat);
    // Marks the show started and asks the service to show the current tier's ad.
    void StartShow(const std::string& placement, const std::string& audioSuffix);
    void Subscribe();
    void Unsubscribe();

    void OnAdLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error);
    void OnAdDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                           const platform::MediationAdInfo& info);
    void OnAdClicked(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnAdRevenuePaid(const std::string& adUnitId, const platform::MediationAdInfo& info);
    // The callbacks belong to this unit only when they name one of its ids.
    bool IsOwnId(const std::string& adUnitId) const;

    TieredAdIds tiers_;
    float timeInter_ = 0;
    Completion callBack_;
    bool isInit_ = false;
    std::optional<platform::MediationAdInfo> loadedAdInfo_;
    bool isPushedLoadAdConfigEvent_ = false;
    std::string currentPlacement_ = "game_open";
    float timeStartLoad_ = 0;
    float timeStartShowAds_ = 0;
    platform::Ref<Rewarded> rewardAd_;
    bool isAdsBreak_ = false;
    bool isShowInterReplaceReward_ = false;
    bool canReceiveReward_ = false;
    Completion callBackReplaceReward_;
    bool hasRecordedCurrentDisplay_ = false;
    // The service whose callbacks are registered (compared with the current one on destroy).
    platform::IMediationService* subscribed_ = nullptr;
};
