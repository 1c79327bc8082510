#pragma once
// The rewarded unit of the multi-id controller: a component on the controller's object. Besides the
// requests (AdUnitBaseV4) it keeps the seconds since the last rewarded video closed (the
// interstitial unit's second pacing timer; it grows also while an ad shows) and shows one rewarded
// video. The reward counts only when the network grants it before the close.
#include <string>

#include "ads/multi_id/AdUnitBaseV4.h"

namespace NewSDKV4 {

class RewardV4 : public AdUnitBaseV4 {
  public:
    AdPlacementV4 Placement() const override { return AdPlacementV4::Reward; }

    float TimeRewardInterCooldown() const { return _timeRewardInterCooldown; }
    bool CanReceiveReward() const { return _canReceiveReward; }

    // Fails (callback false, "maxsdk_ad_call_rewarded" is_show 0) when not initialised or nothing
    // is ready; no pacing (the controller has revived stopped ids before).
    void ShowRewarded(const std::string& placement, Completion callback);
    void OnAdCallRewarded(bool isShow, double showTime);

    void Update() override;

  protected:
    const char* RequestFormatName() const override { return "REWARDED"; }
    const char* LogTag() const override { return "[NewSDKV4] [Reward]"; }
    platform::FullscreenAdEvents& Events(platform::IMediationService& service) const override;
    void SetUnitParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void LoadUnit(const std::string& adUnitId) override;
    bool IsUnitReady(const std::string& adUnitId) const override;
    void RequestHeaderBid(const std::string& adUnitId) override;
    void OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& info) override;
    void OnDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                         const platform::MediationAdInfo& info) override;
    void OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& info) override;
    void OnHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) override;
    void OnReceivedReward(const std::string& adUnitId, const platform::MediationReward& reward,
                          const platform::MediationAdInfo& info) override;

  private:
    void Fail();
    bool _canReceiveReward = false;
    float _timeRewardInterCooldown = 0;
};

}  // namespace NewSDKV4
