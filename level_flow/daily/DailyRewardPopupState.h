#pragma once
// What the daily popup shows, decided from plain values so that it can be checked without a
// screen: which missed day is selected for recovery, which bottom area shows (claim today, recover
// the selected missed day, or come back tomorrow), whether the double claim is offered, and the
// four flags of each day cell. Day indexes are 0..6 within the current week; a missed day is one
// before today that was not claimed.
#include <cstdint>
#include <vector>

enum class DailyRewardPopupRefreshReason : int32_t {
    InitialOpen = 0,
    AfterClaimToday = 1,
    AfterRecover = 2,
    UserSelectedDay = 3,
    DayChanged = 4,
};

enum class DailyRewardPopupBottomMode : int32_t {
    ClaimToday = 0,
    RecoverMissed = 1,
    Comeback = 2,
};

struct DailyRewardPopupStateInput {
    int32_t TodayIndex = 0;
    int32_t DayCount = 0;
    // May be none: every day then counts as unclaimed.
    const std::vector<int32_t>* ClaimedDays = nullptr;
    bool CanRecoverMissedDay = false;
    bool CanClaimAds = false;
    DailyRewardPopupRefreshReason Reason = DailyRewardPopupRefreshReason::InitialOpen;
    int32_t RequestedDay = -1;
    int32_t CurrentSelectedMissedDay = -1;
};

struct DailyRewardDayViewState {
    bool IsToday = false;
    bool IsClaimed = false;
    bool IsMissed = false;
    bool IsMissedSelected = false;
    bool operator==(const DailyRewardDayViewState&) const = default;
};

struct DailyRewardPopupState {
    int32_t SelectedMissedDay = -1;
    DailyRewardPopupBottomMode BottomMode = DailyRewardPopupBottomMode::ClaimToday;
    bool ShowClaimAds = false;
    std::vector<DailyRewardDayViewState> DayStates;
};

class DailyRewardPopupStateResolver {
  public:
    static DailyRewardPopupState Resolve(const DailyRewardPopupStateInput& input);
    // -1 without recovery ads. After a claim or a recovery, and on opening with today claimed: the
    // nearest missed day. A tap: ResolveUserSelectedDay. A day change (and opening with today
    // unclaimed): none, so the claim area shows first.
    static int32_t ResolveSelectedMissedDay(const DailyRewardPopupStateInput& input);
    // Today while unclaimed: none (back to the claim area). A missed day: that day. Anything else
    // (a future or claimed day): the current selection while it is still a missed day, else none.
    static int32_t ResolveUserSelectedDay(const DailyRewardPopupStateInput& input);
    static DailyRewardPopupBottomMode ResolveBottomMode(int32_t selectedMissedDay, bool todayClaimed,
                                                        bool canRecoverMissedDay);
    static std::vector<DailyRewardDayViewState> ResolveDayStates(const DailyRewardPopupStateInput& input,
                                                                 int32_t selectedMissedDay);
    static bool IsClaimed(const std::vector<int32_t>* claimedDays, int32_t day);
    // 0 <= day < todayIndex and not claimed.
    static bool IsValidMissedDay(int32_t day, int32_t todayIndex, const std::vector<int32_t>* claimedDays);
};

class DailyRewardMissedDaySelector {
  public:
    // The latest unclaimed day before today, or -1.
    static int32_t FindNearestMissedDay(int32_t todayIndex, const std::vector<int32_t>* claimedDays);
};
