#pragma once
// The seven-day daily reward popup (from level 10). Once per calendar day the player claims today's
// rewards, or twice over after a rewarded advertisement ("multi_daily"); a missed day of this week
// can be claimed back, one at a time, after a rewarded advertisement ("daily_recover"). The bottom
// area shows the claim, the recovery of the selected missed day, or the come-back message; a tap
// on a day cell selects a missed day. The week comes from the remote "daily_reward_config" when it
// is sound, else from the popup's config asset.
//
// Whoever pushes the popup calls Init right after the push. While shown it follows the day change
// (GameEvent::DayChanged on the bus). A claim is made at most once per day: an advertisement's
// success counts only for the latest request of this opening, once, and only while the day it was
// asked for is still unclaimed (and, for today's double claim, still today), so a late or repeated
// success never grants twice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "framework/time/GameEvent.h"
#include "ui_kit/frames/FrameBase.h"
#include "level_flow/daily/DailyItem.h"
#include "level_flow/daily/DailyRewardConfig.h"
#include "level_flow/daily/DailyRewardPopupState.h"
#include "platform/bus/Bus.h"

namespace platform {
class Button;
}  // namespace platform

class DailyPopup : public FrameBase, public platform::IListener<GameEvent> {
  public:
    static constexpr const char* TemplateName = "DailyPopup";
    static constexpr const char* MultiDailyPlacement = "multi_daily";
    static constexpr const char* RecoverPlacement = "daily_recover";
    // The analytics placement of every grant.
    static constexpr const char* GrantPlacement = "daily_reward";
    static constexpr const char* UnknownRewardError = "Thieu logic item moi: ";

    platform::Ref<DailyRewardConfig> config;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> btnClaim;
    platform::Ref<platform::Button> btnClaimAds;
    platform::Ref<platform::Button> btnRecover;
    // Index 0 is day 1.
    std::vector<platform::Ref<DailyItem>> listDailyItem;
    platform::Ref<platform::GameObject> claimContainer;
    platform::Ref<platform::GameObject> recoverContainer;
    platform::Ref<platform::GameObject> comebackContainer;
    // The double-claim offer; may be none.
    platform::Ref<platform::GameObject> rewardsAdsBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The day change: the popup shows the new day.
    void React(const GameEvent& message) override;

    // Moves the calendar on to today, then draws the week. onClose runs once, when closed.
    void Init(std::function<void()> onClose = nullptr);
    void OnClose();
    void OnClickBtnClaim();
    void OnClickBtnClaimAds();
    void OnRecover();
    void OnDayClicked(int32_t index);

    void RefreshDailyRewardConfig();
    void RefreshState(DailyRewardPopupRefreshReason reason, int32_t requestedDay);
    void RefreshLocalData();
    void ApplyState(const DailyRewardPopupState& state);
    // Grants multiple times the reward; boosters count as "use_reward_ads" when isReward, else
    // "reward". The index is not used.
    void CollectReward(const Reward& reward, int32_t multiple, bool isReward, int32_t index);
    void LogMetricove(int32_t dayIndex);

    int32_t TodayIndex() const { return _todayIndex; }
    int32_t SelectedMissedDay() const { return _selectedMissedDay; }
    const std::vector<DailyRewardDay>& Days() const { return _days; }
    DailyRewardPopupBottomMode BottomMode() const { return bottomMode_; }

    // The popup's template and its reward cell (idempotent).
    static void RegisterTemplates();

  private:
    enum class AdClaim { Today, Recover };
    void RequestAdClaim(AdClaim kind, int32_t day, const char* placement);
    void OnAdClaimResult(AdClaim kind, int32_t day, uint64_t request, bool success);
    // Records the claim of the day, grants its rewards multiple times, plays the cell's effect,
    // refreshes with the reason and tells the game.
    void Claim(AdClaim kind, int32_t day, int32_t multiple, bool isReward,
               DailyRewardPopupRefreshReason reason);
    const DailyRewardDay* DayAt(int32_t dayIndex) const;

    bool _isClicked = false;
    int32_t _todayIndex = 0;
    std::vector<int32_t> _claimedDays;
    int32_t _selectedMissedDay = -1;
    std::function<void()> _onClose;
    std::vector<DailyRewardDay> _days;
    DailyRewardPopupBottomMode bottomMode_ = DailyRewardPopupBottomMode::ClaimToday;
    // Each ad request gets its number; only the latest may claim, once.
    uint64_t adRequest_ = 0;
    bool adAnswered_ = true;
};
