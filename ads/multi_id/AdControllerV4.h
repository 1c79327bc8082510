#pragma once
// The multi-id ad controller: a small cache of interstitial and rewarded ads filled through four
// ad-unit ids per placement. Id3 is the default (and backup) request, Id1 and Id2 bid after the
// player's own smoothed eCPM once there is one, Id4 asks without a floor (header bidding first)
// after a gap of play. This class decides which id is requested, with which bid and when, retries
// and stops ids, limits the cache and reloads after a show; the two units (InterV4, RewardV4, on
// the same object) talk to the mediation service. The show side, readiness and the status event
// are in AdControllerV4Show.cpp.
//
// One instance for the run (CV_Singleton), kept across scene loads. Main thread only: the units'
// callbacks and the delayed loads (routines on this object, counted in play time) run there.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/multi_id/AdFlowStateV4.h"
#include "ads/multi_id/AdPlacementModuleV4.h"
#include "ads/multi_id/AdRequestCooldownV4.h"
#include "ads/multi_id/AdStateLoggerV4.h"
#include "ads/multi_id/AdStateManagerV4.h"
#include "ads/multi_id/AdTrackingV4.h"
#include "ads/multi_id/AdTypesV4.h"
#include "ads/multi_id/AdUnitIdResolverV4.h"
#include "ads/multi_id/BidCalculatorV4.h"
#include "ads/multi_id/MaxEcpmStoreV4.h"
#include "ads/multi_id/RetryPolicyV4.h"
#include "ads/multi_id/UecpmStoreV4.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/analytics/AnalyticsService.h"

namespace NewSDKV4 {

class InterV4;
class RewardV4;

class AdControllerV4 : public CV_Singleton<AdControllerV4> {
  public:
    static constexpr float PlayableTimeTick = 0.1f;

    // ---- settings (AdsSettings when the component is created; tests may set them before
    // Initialize). Position k of each list is the ad-unit id of Id(k+1).
    std::string interId1Android, interId2Android, interId3Android, interId4Android;
    std::string rewardId1Android, rewardId2Android, rewardId3Android, rewardId4Android;
    bool _enableStateLog = false;

    // ---- lifecycle ----
    // Takes (adds when missing) the two units on its object, builds the id table from the
    // settings, keeps the object across scene loads.
    void Awake() override;
    void OnDestroy() override;
    // Rebuilds the id table after the eight ids were changed (tests, settings read late).
    void RebuildAdUnitIds();

    // ---- called by the mediation manager ----
    void Initialize(const std::string& secretKey);
    void StartNewFlow(AdPlacementV4 placement);
    void HandleNetworkRestored();

    // ---- called by the units with the pair of the callback's ad-unit id ----
    void OnAdLoaded(AdPlacementV4 placement, AdIdV4 adId, double revenueUsd);
    void OnAdLoadFailed(AdPlacementV4 placement, AdIdV4 adId);
    void OnAdHidden(AdPlacementV4 placement, AdIdV4 adId);
    void OnAdDisplayFailed(AdPlacementV4 placement, AdIdV4 adId);

    // Revives the stopped ids of the placement (Id4 excepted); run before every show.
    void CheckOverloadIds(AdPlacementV4 placement);
    // A ready pair the unit still confirms (drops the stale ones it meets).
    bool HasShowableAd(AdPlacementV4 placement);
    // The ready pair with the highest loaded eCPM that the unit still confirms; none when the
    // cache runs out (stale entries are dropped on the way).
    std::optional<AdIdV4> GetBestShowCandidate(AdPlacementV4 placement);

    // ---- show side (AdControllerV4Show.cpp) ----
    // A show asked while the same unit still has one pending (an ad on its way or on screen) is
    // refused at once with false: the unit keeps one callback and one reward flag per show.
    void ShowInterstitial(const std::string& placement, bool isResume, std::function<void(bool)> callback,
                          bool isSwapRw, int32_t currentLevel, bool isAdsBreak);
    void ShowRewarded(const std::string& placement, std::function<void(bool)> callback);
    bool IsInterstitialReady(bool isResume, int32_t currentLevel);
    bool IsRewardedReady();
    bool IsInterShowPending() const { return _interShowPending; }
    bool IsRewardShowPending() const { return _rewardShowPending; }

    std::vector<std::string> GetAdUnitIds(AdPlacementV4 placement) const;
    // Appends the interstitial then the rewarded ids (each group in AdIdHelperV4::All order),
    // skipping empty ids and ids already in the list. Nothing for a missing list.
    void AppendAdUnitIds(std::vector<std::string>* list) const;
    std::string GetAdUnitId(AdPlacementV4 placement, AdIdV4 adId) const;
    bool TryGetAdId(AdPlacementV4 placement, const std::string& adUnitId, AdIdV4& adId) const;

    // "maxsdk_ad_status", sent by the units just before a show.
    void OnAdStatus(AdPlacementV4 placement, const std::string& adUnitId);
    platform::AnalyticsParameter BuildIdStatusParameter(AdPlacementV4 placement, AdIdV4 adId,
                                                        const std::string& key);
    platform::AnalyticsParameter BuildIdReadyParameter(AdPlacementV4 placement, AdIdV4 adId,
                                                       const std::string& key, bool isInter);
    void LogFirebaseEvent(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters);

    // ---- pass-through read-outs ----
    std::string CurrentInterPlacement() const;
    std::string CurrentRewardPlacement() const;
    bool IsAdsBreak() const;
    bool IsInterstitialInitialized() const;
    float TimeRewardInterCooldown() const;
    float InterstitialCooldownElapsed() const;
    void ForceResetInterTime();
    float GetInterstitialCooldownRemaining(int32_t currentLevel) const;
    float GetRewardInterstitialCooldownRemaining() const;

    void TrackShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId, double value);
    void TrackShownTimestamps(AdPlacementV4 placement, const std::string& adUnitId, const std::string& request,
                              const std::string& success);
    void TrackShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId, int32_t value);
    double GetLastShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId) const;
    std::string GetLastShownRequestTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const;
    std::string GetLastShownSuccessTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const;
    int32_t GetLastShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId) const;

    UecpmStoreV4& UecpmStore() { return _uecpmStore; }
    MaxEcpmStoreV4& MaxEcpmStore() { return _maxEcpmStore; }
    AdStateManagerV4& State() { return _state; }
    AdFlowStateV4& FlowState() { return _flowState; }
    AdRequestCooldownV4& RequestCooldown() { return _requestCooldown; }
    float SessionEcpmThreshold() const { return _sessionEcpmThreshold; }
    AdModeV4 Mode() const { return _mode; }
    bool IsInitialized() const { return _isInitialized; }
    int32_t GetFailCount(AdPlacementV4 placement, AdIdV4 adId);
    void MarkNotReady(AdPlacementV4 placement, AdIdV4 adId);
    float GetMaxEcpm();

    InterV4* Inter() const;
    RewardV4* Reward() const;

    // ---- loading steps (public for the units and the tests that drive them) ----
    AdModeV4 ResolveMode();
    bool IsAdIdActive(AdIdV4 adId) const;
    bool IsInfiniteRetry(AdIdV4 adId) const;
    // Clears Id3's overload flag; false when Id3 is ready, loading or the cache is full, else marks it loading.
    bool BeginId3Load(AdPlacementV4 placement);
    void TryLoadId3(AdPlacementV4 placement);
    void TryLoadId3LowMode(AdPlacementV4 placement);
    void TryLoadAdWithBid(AdPlacementV4 placement, AdIdV4 adId);
    void TryLoadId4(AdPlacementV4 placement);
    void LoadId4Now(AdPlacementV4 placement);
    bool CanAcceptLoadedAd(AdPlacementV4 placement, float ecpm);
    void AllowStoppedIdsToBidAgain(AdPlacementV4 placement);
    void RetryLoadAfterFail(AdPlacementV4 placement, AdIdV4 adId, bool useRetryDelay);
    void OnId4LoadFailed(AdPlacementV4 placement);
    void TryRetryLoadNow(AdPlacementV4 placement, AdIdV4 adId);
    void ReloadId3AfterShow(AdPlacementV4 placement, const std::string& reason);
    void ReloadId3HighMode(AdPlacementV4 placement, const std::string& reason);
    // The pair waits for a delayed load (its routine is still counting).
    bool IsWaitingLoad(AdPlacementV4 placement, AdIdV4 adId) const;

  private:
    enum class DelayKind { Bid, Retry, Id4 };
    using PairKey = std::pair<AdPlacementV4, AdIdV4>;

    AdPlacementModuleV4* Module(AdPlacementV4 placement) const;
    bool HasBothModules() const { return Module(AdPlacementV4::Inter) && Module(AdPlacementV4::Reward); }
    int32_t CacheAdSize() const;
    bool IsCacheFull(AdPlacementV4 placement);

    platform::Routine DelayLoad(DelayKind kind, AdPlacementV4 placement, AdIdV4 adId, float delay);
    platform::Routine WaitForPlayableSeconds(float duration);
    void MarkWaitingLoad(DelayKind kind, AdPlacementV4 placement, AdIdV4 adId, float delay);
    void StopWaitingLoad(AdPlacementV4 placement, AdIdV4 adId);
    void LogState(AdPlacementV4 placement, const std::string& message);
    // The unit's show completion, wrapped so the pending mark is lifted before the caller hears.
    std::function<void(bool)> TrackPending(bool& pending, std::function<void(bool)> callback);

    AdStateManagerV4 _state;
    AdFlowStateV4 _flowState;
    UecpmStoreV4 _uecpmStore;
    MaxEcpmStoreV4 _maxEcpmStore;
    BidCalculatorV4 _bidCalculator;
    RetryPolicyV4 _retryPolicy;
    AdRequestCooldownV4 _requestCooldown;
    std::unique_ptr<AdStateLoggerV4> _stateLogger;
    AdUnitIdResolverV4 _adUnitIds;
    AdTrackingV4 _tracking;
    std::map<PairKey, platform::RoutineHandle> _waitingLoads;
    bool _isInitialized = false;
    AdModeV4 _mode = AdModeV4::HighEcpm;
    float _sessionEcpmThreshold = 0;
    platform::Ref<InterV4> _inter;
    platform::Ref<RewardV4> _reward;
    bool _interShowPending = false;
    bool _rewardShowPending = false;
};

}  // namespace NewSDKV4
