#pragma once
// The interstitial unit of the multi-id controller: a component on the controller's object. Besides
// the requests (AdUnitBaseV4) it keeps the interstitial pacing: the seconds since the last
// interstitial closed (frozen while a full-screen ad shows), the interval of the level and the
// rewarded cooldown ("reward_inter_cooldown"); and it shows one interstitial as a normal break, a
// resume show (interval skipped), an ad break (both skipped) or in place of a rewarded video.
#include <cstdint>
#include <string>

#include "ads/multi_id/AdUnitBaseV4.h"

namespace NewSDKV4 {

class InterV4 : public AdUnitBaseV4 {
  public:
    static constexpr const char* RewardInterCooldownKey = "reward_inter_cooldown";

    AdPlacementV4 Placement() const override { return AdPlacementV4::Inter; }

    bool IsAdsBreak() const { return _isAdsBreak; }
    bool IsSwapRw() const { return _isSwapRw; }
    float InterstitialCooldownElapsed() const { return _timeInter < 0 ? 0 : _timeInter; }
    void ForceResetInterTime() { _timeInter = 0; }
    // The interstitial interval of the level in seconds (AdsIntervalResolver).
    float GetAdsInterval(int32_t currentLevel) const;
    bool IsReachInterval(int32_t currentLevel) const;
    float GetInterstitialCooldownRemaining(int32_t currentLevel) const;
    // The rewarded unit's seconds since its last close ≥ "reward_inter_cooldown".
    bool IsRewardInterCooldownReached() const;
    float GetRewardInterstitialCooldownRemaining() const;

    // The controller has set the call time just before. Fails (callback false,
    // "maxsdk_ad_call_inter" is_show 0) when not initialised, refused by pacing or nothing ready.
    void ShowInterstitial(const std::string& placement, bool isResume, Completion callback, bool isSwapRw,
                          int32_t currentLevel, bool isAdsBreak);
    void OnAdCallInter(bool isShow, double showTime);

    void Update() override;

  protected:
    const char* RequestFormatName() const override { return "INTER"; }
    const char* LogTag() const override { return "[NewSDKV4] [Inter]"; }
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

  private:
    void Fail();
    float _timeInter = 0;
    bool _isSwapRw = false;
    bool _isAdsBreak = false;
    bool _hasRecordedCurrentDisplay = false;
};

}  // namespace NewSDKV4
