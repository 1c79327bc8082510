/*
 * Runs the loading side of four ad ids (Id1 to Id4) for two placements, Inter and Reward. Awake
 * fills the ad unit ids and finds or adds the two modules, Initialize fixes the eCPM mode for the
 * session, and StartNewFlow, which does nothing before that, sends the first requests. The modules
 * send the requests, and the results drive the next step through OnAdLoaded, OnAdLoadFailed,
 * OnAdHidden and OnAdDisplayFailed. Decisions rest on shared per-pair state: loading, ready and
 * fail count in _state, stop and reset flags in _flowState, pending waits in _requestCooldown and
 * _waitingLoads. A load function marks its pair as loading before it calls the module, which keeps
 * a second request for that pair from going out.
 */
#include "ads/multi_id/AdControllerV4.h"

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/InterV4.h"
#include "ads/multi_id/RewardV4.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Utils.h"

namespace NewSDKV4 {

namespace {

// A list shorter than four ids gives empty strings for the missing slots, so a setup with two ids
// leaves slots 2 and 3 empty instead of reading past the end.
std::string Slot(const std::vector<std::string>& ids, size_t index) {
    return index < ids.size() ? ids[index] : std::string();
}

}  // namespace

// ---- lifecycle ----

void AdControllerV4::Awake() {
    // The first controller to wake keeps the instance; a later one does not replace it.
    if (!instance_) instance_ = this;
    // Only a root object is kept across scene loads here; a child shares the lifetime of its
    // parent.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());

    const AdsSettings settings = AdsSettings::Resolve();
    const auto& inter = settings.multiIdInterIds;
    const auto& reward = settings.multiIdRewardIds;
    interId1Android = Slot(inter, 0);
    interId2Android = Slot(inter, 1);
    interId3Android = Slot(inter, 2);
    interId4Android = Slot(inter, 3);
    rewardId1Android = Slot(reward, 0);
    rewardId2Android = Slot(reward, 1);
    rewardId3Android = Slot(reward, 2);
    rewardId4Android = Slot(reward, 3);
    _enableStateLog = settings.multiIdStateLog;

    // The units live on this object; a controller made on demand brings its own.
    auto& go = gameObject();
    InterV4* interUnit = go.GetComponent<InterV4>();
    if (!interUnit) interUnit = go.AddComponent<InterV4>();
    RewardV4* rewardUnit = go.GetComponent<RewardV4>();
    if (!rewardUnit) rewardUnit = go.AddComponent<RewardV4>();
    _inter = platform::Ref<InterV4>(interUnit);
    _reward = platform::Ref<RewardV4>(rewardUnit);
    // Must follow the eight assignments above, because the resolver is built from the values these
    // fields hold at this moment.
    RebuildAdUnitIds();
    if (!_inter) platform::Debug::LogError("[NewSDKV4] Missing Inter component");
    if (!_reward) platform::Debug::LogError("[NewSDKV4] Missing Reward component");
    // The logger works on this controller's _state. Until it exists, LogState drops its messages.
    _stateLogger = std::make_unique<AdStateLoggerV4>(_state);
}

void AdControllerV4::OnDestroy() {
    _waitingLoads.clear();
    CV_Singleton<AdControllerV4>::OnDestroy();
}

void AdControllerV4::RebuildAdUnitIds() {
    _adUnitIds = AdUnitIdResolverV4(interId1Android, interId2Android, interId3Android, interId4Android,
                                    rewardId1Android, rewardId2Android, rewardId3Android, rewardId4Android);
}

InterV4* AdControllerV4::Inter() const {
    return _inter.Get();
}

RewardV4* AdControllerV4::Reward() const {
    return _reward.Get();
}

// Anything other than Inter resolves to the reward module. The load functions use the result
// without a null check, which holds because Initialize refuses to finish while a module is
// missing.
AdPlacementModuleV4* AdControllerV4::Module(AdPlacementV4 placement) const {
    if (placement == AdPlacementV4::Inter) return _inter.Get();
    return _reward.Get();
}

// Read from the current configuration at each call, so a newly fetched record changes what counts
// as full from the next check on.
int32_t AdControllerV4::CacheAdSize() const {
    return AdConfigV4::CacheAdSize();
}

bool AdControllerV4::IsCacheFull(AdPlacementV4 placement) {
    return _state.IsCacheFull(placement, CacheAdSize());
}

void AdControllerV4::LogState(AdPlacementV4 placement, const std::string& message) {
    if (_enableStateLog && _stateLogger) _stateLogger->Log(placement, message);
}

// ---- start ----

void AdControllerV4::Initialize(const std::string& secretKey) {
    // A second call changes nothing. A call that failed for a missing module leaves the flag
    // unset, so it can be repeated later.
    if (_isInitialized) return;
    if (!HasBothModules()) {
        platform::Debug::LogError("[NewSDKV4] Initialize failed: missing module");
        AdsInitializationDiagnostics::MarkFailure("NewSDKV4", "missing module");
        return;
    }
    _tracking.SetUserProperty("new_sdk_version", AdConfigV4::Version);
    // With saving off, the UeCPM of both placements is cleared before any load. TryLoadAdWithBid
    // then sends nothing until a fill has given the placement a value above 0.
    if (!AdConfigV4::UeCPMSave()) {
        _uecpmStore.Clear(AdPlacementV4::Inter);
        _uecpmStore.Clear(AdPlacementV4::Reward);
    }
    // The order of the next three steps matters: ResolveMode reads the max eCPM opened by
    // BeginSession and the threshold copied here. Both mode and threshold then stay fixed for the
    // session, even when UpdateConfig installs a new record or a later fill raises the max eCPM.
    _maxEcpmStore.BeginSession(AdConfigV4::MaxEcpmSave());
    _sessionEcpmThreshold = AdConfigV4::ResolvedEcpmThreshold();
    _mode = ResolveMode();
    const std::string& country = AdConfigV4::CountryCode();
    CV_Utils::Log(platform::Format("[NewSDKV4] Mode = {0} | country = {1} | ", AdModeV4Name(_mode),
                                   country.empty() ? std::string("?") : country) +
                  platform::Format("max_ecpm = {0:0.##} | threshold = {1:0.##}", _maxEcpmStore.GetMaxEcpm(),
                                   _sessionEcpmThreshold));
    _flowState.SetIsLoadedFirstTime(AdPlacementV4::Inter, false);
    _flowState.SetIsLoadedFirstTime(AdPlacementV4::Reward, false);
    _inter->Initialize(this, secretKey);
    _reward->Initialize(this, secretKey);

    // An empty set of unit ids is only reported to the diagnostics; initialization still
    // completes.
    const bool interIds = !GetAdUnitIds(AdPlacementV4::Inter).empty();
    const bool rewardIds = !GetAdUnitIds(AdPlacementV4::Reward).empty();
    AdsInitializationDiagnostics::MarkInterstitialInitialized(interIds, interIds ? "" : "Ad Unit ID empty");
    AdsInitializationDiagnostics::MarkRewardedInitialized(rewardIds, rewardIds ? "" : "Ad Unit ID empty");
    // Set last, so a StartNewFlow, CheckOverloadIds or HandleNetworkRestored call made while the
    // modules initialize returns without loading.
    _isInitialized = true;
}

// LowEcpm needs both a known max eCPM and a threshold above 0; without either the mode is
// HighEcpm. With a threshold of 10, a max of 4 gives LowEcpm, while 10 or 12 gives HighEcpm, since
// equality counts as high.
AdModeV4 AdControllerV4::ResolveMode() {
    const float maxEcpm = _maxEcpmStore.GetMaxEcpm();
    const float threshold = _sessionEcpmThreshold;
    if (maxEcpm <= 0 || threshold <= 0) return AdModeV4::HighEcpm;
    return maxEcpm < threshold ? AdModeV4::LowEcpm : AdModeV4::HighEcpm;
}

// Id3 runs in both modes, Id1 and Id2 only in HighEcpm, and Id4 as the configuration says for the
// mode. The Id4 answer can change during a session because it is read from the current record.
bool AdControllerV4::IsAdIdActive(AdIdV4 adId) const {
    switch (adId) {
        case AdIdV4::Id4:
            return AdConfigV4::IsId4EnabledForMode(_mode);
        case AdIdV4::Id3:
            return true;
        case AdIdV4::Id1:
        case AdIdV4::Id2:
            return _mode == AdModeV4::HighEcpm;
    }
    return false;
}

// In LowEcpm, Id1 and Id2 are off, so the two ids left are retried without a reload limit.
bool AdControllerV4::IsInfiniteRetry(AdIdV4 adId) const {
    return _mode == AdModeV4::LowEcpm && (adId == AdIdV4::Id3 || adId == AdIdV4::Id4);
}

// In HighEcpm the Id1 and Id2 calls send nothing while the placement has no UeCPM. In that case
// the first Id3 fill starts them from OnAdLoaded.
void AdControllerV4::StartNewFlow(AdPlacementV4 placement) {
    if (!_isInitialized) return;
    if (_mode == AdModeV4::LowEcpm) {
        LogState(placement, "StartFlow (LowEcpm) -> load ID3 default, ID1/ID2 off");
        TryLoadId3LowMode(placement);
    } else {
        LogState(placement, "StartFlow (HighEcpm) -> ID3 default + ID1/ID2 neu da co UeCPM");
        TryLoadId3(placement);
        TryLoadAdWithBid(placement, AdIdV4::Id1);
        TryLoadAdWithBid(placement, AdIdV4::Id2);
    }
    TryLoadId4(placement);
}

// ---- requests ----

bool AdControllerV4::BeginId3Load(AdPlacementV4 placement) {
    _flowState.SetOverload(placement, AdIdV4::Id3, false);
    if (_state.HasReady(placement, AdIdV4::Id3) || _state.IsLoading(placement, AdIdV4::Id3)) return false;
    if (IsCacheFull(placement)) {
        LogState(placement, platform::Format("CacheFull -> bo qua {0}", AdIdV4Name(AdIdV4::Id3)));
        return false;
    }
    _state.MarkLoading(placement, AdIdV4::Id3);
    return true;
}

void AdControllerV4::TryLoadId3(AdPlacementV4 placement) {
    if (!BeginId3Load(placement)) return;
    LogState(placement, "Load ID3 backup/default (bid = 0)");
    Module(placement)->LoadDefault();
}

void AdControllerV4::TryLoadId3LowMode(AdPlacementV4 placement) {
    if (!BeginId3Load(placement)) return;
    LogState(placement, "Load ID3 no-floor (nhanh eCPM_thap)");
    Module(placement)->LoadWithoutFloor(AdIdV4::Id3, false);
}

// Loads Id1, Id2 or Id3 with a bid worked out from the placement's UeCPM, the pair's fail count
// and the number of ready ads. Id4 is turned away because its request gap and stop flag are
// checked only in TryLoadId4.
void AdControllerV4::TryLoadAdWithBid(AdPlacementV4 placement, AdIdV4 adId) {
    if (adId == AdIdV4::Id4) {
        platform::Debug::LogWarning(
            platform::Format("[NewSDKV4] TryLoadAdWithBid goi voi ID4 ({0}) - bo qua, ", AdPlacementV4Name(placement)) +
            "ID4 phai di qua TryLoadId4.");
        return;
    }
    _flowState.SetOverload(placement, adId, false);
    if (!IsAdIdActive(adId)) return;
    const float uecpm = _uecpmStore.GetUecpm(placement);
    // Without a UeCPM there is nothing to base a bid on. Written as a negated comparison, the test
    // also rejects NaN.
    if (!(uecpm > 0)) return;
    if (_state.IsLoading(placement, adId) || _state.HasReady(placement, adId)) return;
    if (IsCacheFull(placement)) {
        LogState(placement, platform::Format("CacheFull -> bo qua {0}", AdIdV4Name(adId)));
        return;
    }
    const int32_t failCount = _state.GetFailCount(placement, adId);
    const int32_t cacheCount = _state.GetReadyCount(placement);
    const float bid = _bidCalculator.CalculateFinalBid(placement, adId, uecpm, failCount, cacheCount);
    // Marked before the module is called, so that a result arriving during the call finds the pair
    // in the loading state and is not overwritten by it afterwards.
    _state.MarkLoading(placement, adId);
    LogState(placement, platform::Format("Load {0} bid={1:0.##} (uecpm={2:0.##} cache={3} f{4})", AdIdV4Name(adId),
                                         bid, uecpm, cacheCount, failCount));
    Module(placement)->LoadWithBid(adId, bid);
}

// Unlike the other load functions, this one respects the stop flag instead of clearing it, so a
// stopped Id4 stays quiet until another step lifts the flag. A wait already running also blocks
// it, so repeated calls do not restart the gap.
void AdControllerV4::TryLoadId4(AdPlacementV4 placement) {
    if (!AdConfigV4::IsId4EnabledForMode(_mode)) return;
    if (_adUnitIds.GetAdUnitId(placement, AdIdV4::Id4).empty()) return;
    if (_flowState.IsOverloadFlagged(placement, AdIdV4::Id4) || _state.HasReady(placement, AdIdV4::Id4) ||
        _state.IsLoading(placement, AdIdV4::Id4) || _requestCooldown.IsWaiting(placement, AdIdV4::Id4))
        return;
    if (IsCacheFull(placement)) {
        LogState(placement, platform::Format("CacheFull -> bo qua {0}", AdIdV4Name(AdIdV4::Id4)));
        return;
    }
    // A configured gap of 0 or less comes back as 2 seconds, so the immediate branch is reached
    // only by a small positive value such as 0.05.
    const float gap = AdConfigV4::Id4RequestGap();
    if (gap < 0.1f) {
        LoadId4Now(placement);
        return;
    }
    LogState(placement, platform::Format("ID4 wait request gap {0:0.##}s", gap));
    MarkWaitingLoad(DelayKind::Id4, placement, AdIdV4::Id4, gap);
}

// Called straight away or at the end of the gap. The checks in TryLoadId4 are not repeated after
// the wait; if the cache filled up meanwhile, CanAcceptLoadedAd decides when the ad arrives.
void AdControllerV4::LoadId4Now(AdPlacementV4 placement) {
    _state.MarkLoading(placement, AdIdV4::Id4);
    LogState(placement, platform::Format("Load ID4 default (f{0})", _state.GetFailCount(placement, AdIdV4::Id4)));
    Module(placement)->LoadWithoutFloor(AdIdV4::Id4, true);
}

// ---- delayed loads ----

bool AdControllerV4::IsWaitingLoad(AdPlacementV4 placement, AdIdV4 adId) const {
    return _requestCooldown.IsWaiting(placement, adId);
}

// Keeps at most one wait per placement and id: an earlier one is stopped first, so a new wait
// starts from zero and may have a different kind.
void AdControllerV4::MarkWaitingLoad(DelayKind kind, AdPlacementV4 placement, AdIdV4 adId, float delay) {
    StopWaitingLoad(placement, adId);
    // The routine's first step (marking the pair) runs inside StartCoroutine.
    _waitingLoads[{placement, adId}] = StartCoroutine(DelayLoad(kind, placement, adId, delay));
}

void AdControllerV4::StopWaitingLoad(AdPlacementV4 placement, AdIdV4 adId) {
    auto it = _waitingLoads.find({placement, adId});
    if (it != _waitingLoads.end()) {
        // A routine that ran to its end leaves its handle in the map until the next stop or
        // replacement, hence the check before stopping it.
        if (it->second.IsRunning()) StopCoroutine(it->second);
        _waitingLoads.erase(it);
    }
    _requestCooldown.SetWaiting(placement, adId, false);
}

platform::Routine AdControllerV4::DelayLoad(DelayKind kind, AdPlacementV4 placement, AdIdV4 adId, float delay) {
    _requestCooldown.SetWaiting(placement, adId, true);
    co_await WaitForPlayableSeconds(delay);
    // Cleared before the load starts, so that the load functions and result handlers see no
    // pending wait for this pair.
    _requestCooldown.SetWaiting(placement, adId, false);
    // The kind selects the path after the wait: Bid insists on a bid, Retry picks the path again
    // from the mode and UeCPM at that moment, and Id4 sends its request directly.
    switch (kind) {
        case DelayKind::Bid:
            TryLoadAdWithBid(placement, adId);
            break;
        case DelayKind::Retry:
            TryRetryLoadNow(placement, adId);
            break;
        case DelayKind::Id4:
            LoadId4Now(placement);
            break;
    }
}

platform::Routine AdControllerV4::WaitForPlayableSeconds(float duration) {
    // Counted only while the game runs and no full-screen ad is up: a paused game or an ad on
    // screen must not use up the wait.
    float counted = 0;
    // Time is counted in whole ticks, so a wait of 2.5 ticks ends after three counted ones. The
    // pause and ad checks are made at the end of each tick, and a tick that fails them adds
    // nothing. The real-time wait keeps the loop turning while timeScale is 0.
    while (counted < duration) {
        co_await platform::WaitForSecondsRealtime{PlayableTimeTick};
        if (platform::Time::timeScale() > 0 && !MediationManager::IsShowingAds) counted += PlayableTimeTick;
    }
}

// ---- results ----

void AdControllerV4::OnAdLoaded(AdPlacementV4 placement, AdIdV4 adId, double revenueUsd) {
    _flowState.SetOverload(placement, adId, false);
    if (_requestCooldown.IsWaiting(placement, adId)) StopWaitingLoad(placement, adId);
    // Read before it is cleared, because the value decides further down whether this fill may
    // start other ids.
    const bool wasWaitingToReset = _flowState.IsWaitingToReset(placement, adId);
    _flowState.SetWaitingToReset(placement, adId, false);
    // Revenue is for one impression and eCPM for a thousand: 0.0025 USD becomes 2.5.
    const float ecpm = static_cast<float>(revenueUsd * 1000.0);

    // A dropped ad leaves here, before the UeCPM and max eCPM updates, so it influences neither
    // later bids nor the stored maximum.
    if (!CanAcceptLoadedAd(placement, ecpm)) {
        _state.MarkNotReady(placement, adId);
        LogState(placement, platform::Format("Drop {0} (cache day, ecpm={1:0.##} khong cao hon candidate thap nhat)",
                                             AdIdV4Name(adId), ecpm));
        return;
    }
    _state.MarkLoaded(placement, adId, ecpm);
    LogState(placement, platform::Format("Loaded {0}, ecpm={1:0.##}", AdIdV4Name(adId), ecpm));

    // An Id4 fill does not feed the UeCPM or the max eCPM; its effect on the other ids is to
    // restart those that had stopped.
    if (adId == AdIdV4::Id4) {
        AllowStoppedIdsToBidAgain(placement);
        return;
    }
    // Has to come before the loads started below, because TryLoadAdWithBid reads the placement's
    // UeCPM and sends nothing when it is not above 0.
    _uecpmStore.UpdateEcpm(placement, ecpm, AdConfigV4::UeCPMMul(), AdConfigV4::UeCPMSave());
    if (_maxEcpmStore.TryUpdate(ecpm))
        LogState(placement, platform::Format("max_ecpm updated -> {0:0.##}", _maxEcpmStore.GetMaxEcpm()));

    // The fill of a request that was overtaken by a reset starts no other id, and in LowEcpm there
    // are no bid ids to start.
    if (wasWaitingToReset || _mode == AdModeV4::LowEcpm) return;

    if (adId == AdIdV4::Id1 || adId == AdIdV4::Id2) {
        const AdIdV4 partner = adId == AdIdV4::Id1 ? AdIdV4::Id2 : AdIdV4::Id1;
        _state.SetFailCount(placement, partner, 0);
        // Id1 and Id2 restart each other. When Id1 fills while Id2 is still loading, Id2 cannot be
        // asked again yet, so it is flagged: if it then fails, OnAdLoadFailed sets its count back
        // to 0 and retries without delay. When Id2 is idle or waiting, its wait is dropped and it
        // bids at once with a fail count of 0.
        if (_state.IsLoading(placement, partner)) {
            _flowState.SetWaitingToReset(placement, partner, true);
            return;
        }
        StopWaitingLoad(placement, partner);
        TryLoadAdWithBid(placement, partner);
        return;
    }
    // Id3: the first fill of the default id starts the bid ids.
    if (_flowState.IsLoadedFirstTime(placement)) return;
    // Happens once per placement after Initialize; later Id3 fills do not start Id1 and Id2.
    _flowState.SetIsLoadedFirstTime(placement, true);
    TryLoadAdWithBid(placement, AdIdV4::Id1);
    TryLoadAdWithBid(placement, AdIdV4::Id2);
}

// Answers and also makes room: when the cache is full and the new ad is worth more, the cheapest
// ready entry is marked not ready. With 4 and 7 cached and a size of 2, a new 5 replaces the 4,
// while a new 4 is refused because a tie favours the cached ad.
bool AdControllerV4::CanAcceptLoadedAd(AdPlacementV4 placement, float ecpm) {
    if (!IsCacheFull(placement)) return true;
    const AdStateInfoV4* lowest = _state.GetLowestReadyCandidate(placement);
    if (!lowest) return true;
    if (lowest->LoadedEcpm >= ecpm) return false;
    _state.MarkNotReady(lowest->Placement, lowest->AdId);
    return true;
}

// The fail count is kept on purpose, unlike in CheckOverloadIds. It still enters the bid
// calculation, and being above the reload limit already, it lets the next failure stop the id
// again.
void AdControllerV4::AllowStoppedIdsToBidAgain(AdPlacementV4 placement) {
    for (AdIdV4 adId : AdIdHelperV4::All) {
        if (adId == AdIdV4::Id4 || !_flowState.IsOverloadFlagged(placement, adId)) continue;
        _flowState.SetOverload(placement, adId, false);
        LogState(placement,
                 platform::Format("ID4 fill -> cho {0} bid lai (giu nguyen fail_count)", AdIdV4Name(adId)));
        TryRetryLoadNow(placement, adId);
    }
}

void AdControllerV4::OnAdLoadFailed(AdPlacementV4 placement, AdIdV4 adId) {
    // Comes first because the limit and delay decisions below read the fail count after this
    // failure.
    _state.MarkFailed(placement, adId);
    LogState(placement, platform::Format("LoadFailed {0}", AdIdV4Name(adId)));
    if (_requestCooldown.IsWaiting(placement, adId)) StopWaitingLoad(placement, adId);
    if (adId == AdIdV4::Id4) {
        OnId4LoadFailed(placement);
        return;
    }
    bool useRetryDelay = true;
    // A reset was requested while this load was under way. Id3 goes through the same reload as
    // after a shown ad; Id1 and Id2 start over from a count of 0 and skip the retry delay.
    if (_flowState.IsWaitingToReset(placement, adId)) {
        _flowState.SetWaitingToReset(placement, adId, false);
        if (adId == AdIdV4::Id3) {
            ReloadId3AfterShow(placement, "WaitingToReset");
            return;
        }
        _state.SetFailCount(placement, adId, 0);
        useRetryDelay = false;
    }
    RetryLoadAfterFail(placement, adId, useRetryDelay);
}

// The limit applies only in HighEcpm, and a value of 0 or less means no limit. With a limit of 5,
// the fifth failure still leads to another request and the sixth sets the stop flag.
// CheckOverloadIds and AllowStoppedIdsToBidAgain pass over Id4, whereas HandleNetworkRestored
// lifts the flag.
void AdControllerV4::OnId4LoadFailed(AdPlacementV4 placement) {
    if (_mode == AdModeV4::HighEcpm) {
        const int32_t limit = AdConfigV4::Id4ReloadCount();
        if (limit > 0 && _state.GetFailCount(placement, AdIdV4::Id4) > limit) {
            _flowState.SetOverload(placement, AdIdV4::Id4, true);
            LogState(placement, "Stop ID4 den cuoi session, v4_id4_reload_count reached");
            return;
        }
    }
    TryLoadId4(placement);
}

void AdControllerV4::RetryLoadAfterFail(AdPlacementV4 placement, AdIdV4 adId, bool useRetryDelay) {
    const int32_t failCount = _state.GetFailCount(placement, adId);
    if (!IsInfiniteRetry(adId)) {
        const int32_t limit = _retryPolicy.GetReloadCount(adId);
        // With a limit of 3, a fail count of 3 is still retried and 4 stops the id. A limit of 0
        // or less never stops it.
        if (limit > 0 && failCount > limit) {
            _flowState.SetOverload(placement, adId, true);
            LogState(placement, platform::Format("Stop retry {0}, reload_count reached", AdIdV4Name(adId)));
            return;
        }
    }
    if (useRetryDelay) {
        const float delay = _retryPolicy.GetRetryDelay(failCount);
        // Delays under 0.1 seconds are not worth a routine and lead to an immediate retry.
        if (delay >= 0.1f) {
            LogState(placement, platform::Format("Delay load {0} for {1:0.##}s. Buoc 5 - Fail & retry (per ID)",
                                                 AdIdV4Name(adId), delay));
            MarkWaitingLoad(DelayKind::Retry, placement, adId, delay);
            return;
        }
    }
    TryRetryLoadNow(placement, adId);
}

void AdControllerV4::TryRetryLoadNow(AdPlacementV4 placement, AdIdV4 adId) {
    switch (adId) {
        case AdIdV4::Id4:
            TryLoadId4(placement);
            return;
        case AdIdV4::Id1:
        case AdIdV4::Id2:
            TryLoadAdWithBid(placement, adId);
            return;
        case AdIdV4::Id3:
            // Id3 has three ways to load: without a floor in LowEcpm, with a bid once the
            // placement has a UeCPM, and as the default load before that, when TryLoadAdWithBid
            // would send nothing.
            if (_mode == AdModeV4::LowEcpm)
                TryLoadId3LowMode(placement);
            else if (_uecpmStore.GetUecpm(placement) > 0)
                TryLoadAdWithBid(placement, adId);
            else
                TryLoadId3(placement);
            return;
    }
}

void AdControllerV4::OnAdHidden(AdPlacementV4 placement, AdIdV4 adId) {
    _flowState.SetOverload(placement, adId, false);
    // Must precede the reloads below: a pair still marked ready would be refused by the load
    // functions, and the ad just shown would count as cached in ReloadId3HighMode.
    _state.MarkNotReady(placement, adId);
    LogState(placement, platform::Format("Hidden {0}", AdIdV4Name(adId)));
    // An Id3 request already under way is left to finish; the flag makes OnAdLoadFailed reload Id3
    // afresh if it fails.
    if (_state.IsLoading(placement, AdIdV4::Id3))
        _flowState.SetWaitingToReset(placement, AdIdV4::Id3, true);
    else
        ReloadId3AfterShow(placement, "OnAdHidden");

    if (adId == AdIdV4::Id4) {
        LogState(placement, "Tu load lai ID4 vua duoc show");
        _state.SetFailCount(placement, AdIdV4::Id4, 0);
        TryLoadId4(placement);
    } else if (adId == AdIdV4::Id1 || adId == AdIdV4::Id2) {
        LogState(placement, platform::Format("Tu load lai {0} vua duoc show", AdIdV4Name(adId)));
        TryLoadAdWithBid(placement, adId);
    }
    // Runs after the shown id has been handled, giving ids that had used up their retries a new
    // start after each shown ad.
    CheckOverloadIds(placement);
}

// LowEcpm reloads Id3 at once, with its wait dropped and its fail count cleared. HighEcpm first
// looks at what is still cached.
void AdControllerV4::ReloadId3AfterShow(AdPlacementV4 placement, const std::string& reason) {
    if (_mode == AdModeV4::HighEcpm) {
        ReloadId3HighMode(placement, reason);
        return;
    }
    if (_requestCooldown.IsWaiting(placement, AdIdV4::Id3)) StopWaitingLoad(placement, AdIdV4::Id3);
    _state.SetFailCount(placement, AdIdV4::Id3, 0);
    TryLoadId3LowMode(placement);
}

// With nothing cached, Id3 is requested immediately as the default load. With at least one ad
// ready there is time, so Id3 waits for the configured backup time and then asks with a bid.
void AdControllerV4::ReloadId3HighMode(AdPlacementV4 placement, const std::string& reason) {
    bool cached = _state.GetReadyCount(placement) >= 1;
    // With the swap setting on, a showable interstitial counts as a cached ad for Reward; the
    // reverse is not done for Inter.
    if (!cached && placement == AdPlacementV4::Reward && AdConfigV4::SwapEcpmRw())
        cached = HasShowableAd(AdPlacementV4::Inter);
    if (!cached) {
        _state.SetFailCount(placement, AdIdV4::Id3, 0);
        TryLoadId3(placement);
        return;
    }
    if (_requestCooldown.IsWaiting(placement, AdIdV4::Id3)) StopWaitingLoad(placement, AdIdV4::Id3);
    const float delay =
        placement == AdPlacementV4::Reward ? AdConfigV4::TimeToBackupRw() : AdConfigV4::TimeToBackupInter();
    if (delay < 0.1f) {
        TryLoadAdWithBid(placement, AdIdV4::Id3);
        return;
    }
    LogState(placement,
             platform::Format("Delay load {0} for {1:0.##}s. Buoc 4 ({2})", AdIdV4Name(AdIdV4::Id3), delay, reason));
    MarkWaitingLoad(DelayKind::Bid, placement, AdIdV4::Id3, delay);
}

// Replaces the ad that could not be shown by loading the same id again. Fail counts and the other
// ids are left as they are, unlike in OnAdHidden.
void AdControllerV4::OnAdDisplayFailed(AdPlacementV4 placement, AdIdV4 adId) {
    _state.MarkNotReady(placement, adId);
    LogState(placement, platform::Format("DisplayFailed {0}", AdIdV4Name(adId)));
    if (adId == AdIdV4::Id4)
        TryLoadId4(placement);
    else if (adId == AdIdV4::Id3 && _mode == AdModeV4::LowEcpm)
        TryLoadId3LowMode(placement);
    else
        TryLoadAdWithBid(placement, adId);
}

// ---- revivals ----

void AdControllerV4::CheckOverloadIds(AdPlacementV4 placement) {
    if (!AdConfigV4::EnableNewSDKV4() || !_isInitialized) return;
    if (!HasBothModules()) {
        platform::Debug::LogError("[NewSDKV4] CheckOverloadIds failed: missing module");
        return;
    }
    // Each stopped id gets its full number of retries back, since its count returns to 0. Id4 is
    // passed over and keeps its flag.
    for (AdIdV4 adId : _flowState.GetListOverLoadIds(placement)) {
        if (adId == AdIdV4::Id4) continue;
        _flowState.SetOverload(placement, adId, false);
        _state.SetFailCount(placement, adId, 0);
        if (adId == AdIdV4::Id3)
            ReloadId3AfterShow(placement, "CheckOverloadIds");
        else
            TryRetryLoadNow(placement, adId);
    }
}

void AdControllerV4::HandleNetworkRestored() {
    if (!_isInitialized) return;
    for (AdPlacementV4 placement : {AdPlacementV4::Inter, AdPlacementV4::Reward}) {
        AdPlacementModuleV4* module = Module(placement);
        for (AdIdV4 adId : AdIdHelperV4::All) {
            if (_state.HasReady(placement, adId)) {
                // Ready entries are checked against the module: a confirmed ad is left alone, a
                // stale one is marked not ready and falls through to be reloaded.
                if (module && module->IsReady(adId)) continue;
                _state.MarkNotReady(placement, adId);
                LogState(placement,
                         platform::Format("NetworkRestored -> stale ready {0}, mark not ready", AdIdV4Name(adId)));
            }
            // A request under way is left to deliver its own result. The remaining ids lose their
            // wait, stop flag and fail count, so they do not sit out a delay earned while the
            // network was down.
            if (_state.IsLoading(placement, adId)) continue;
            StopWaitingLoad(placement, adId);
            _flowState.SetOverload(placement, adId, false);
            _state.SetFailCount(placement, adId, 0);
            if (adId == AdIdV4::Id3)
                ReloadId3AfterShow(placement, "NetworkRestored");
            else
                TryRetryLoadNow(placement, adId);
        }
        LogState(placement, "NetworkRestored");
    }
}

// ---- readiness walks ----

bool AdControllerV4::HasShowableAd(AdPlacementV4 placement) {
    AdPlacementModuleV4* module = Module(placement);
    for (AdIdV4 adId : AdIdHelperV4::All) {
        if (!_state.HasReady(placement, adId)) continue;
        if (module && module->IsReady(adId)) return true;
        _state.MarkNotReady(placement, adId);
    }
    return false;
}

std::optional<AdIdV4> AdControllerV4::GetBestShowCandidate(AdPlacementV4 placement) {
    AdPlacementModuleV4* module = Module(placement);
    // Each pass drops one stale entry, so this ends after at most four passes.
    for (;;) {
        const AdStateInfoV4* best = _state.GetBestReadyCandidate(placement);
        if (!best) return std::nullopt;
        // Copied out of the entry before MarkNotReady changes the state that best points into.
        const AdIdV4 adId = best->AdId;
        if (module && module->IsReady(adId)) return adId;
        _state.MarkNotReady(placement, adId);
    }
}

// ---- state read-outs ----

int32_t AdControllerV4::GetFailCount(AdPlacementV4 placement, AdIdV4 adId) {
    return _state.GetFailCount(placement, adId);
}

void AdControllerV4::MarkNotReady(AdPlacementV4 placement, AdIdV4 adId) {
    _state.MarkNotReady(placement, adId);
}

float AdControllerV4::GetMaxEcpm() {
    return _maxEcpmStore.GetMaxEcpm();
}

}  // namespace NewSDKV4
