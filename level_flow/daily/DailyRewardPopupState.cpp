/*
 * Works out what the popup shows from one input snapshot, storing nothing between calls. The
 * selected missed day is settled first, because both the bottom mode and the cell highlights
 * depend on it. Days count from 0, -1 stands for no selection, and a null claimed list reads as
 * nothing claimed.
 */
#include "level_flow/daily/DailyRewardPopupState.h"

#include <algorithm>

using Reason = DailyRewardPopupRefreshReason;
using Mode = DailyRewardPopupBottomMode;

DailyRewardPopupState DailyRewardPopupStateResolver::Resolve(const DailyRewardPopupStateInput& input) {
    DailyRewardPopupState state;
    const int32_t selected = ResolveSelectedMissedDay(input);
    const bool todayClaimed = IsClaimed(input.ClaimedDays, input.TodayIndex);
    state.BottomMode = ResolveBottomMode(selected, todayClaimed, input.CanRecoverMissedDay);
    // The advertisement offer goes with today's claim only, so it disappears while a missed day is
    // selected or once today is claimed.
    state.ShowClaimAds = state.BottomMode == Mode::ClaimToday && input.CanClaimAds;
    state.DayStates = ResolveDayStates(input, selected);
    state.SelectedMissedDay = selected;
    return state;
}

int32_t DailyRewardPopupStateResolver::ResolveSelectedMissedDay(const DailyRewardPopupStateInput& input) {
    if (!input.CanRecoverMissedDay) return -1;
    switch (input.Reason) {
        case Reason::AfterClaimToday:
        case Reason::AfterRecover:
            // Steps on to the next missed day by itself. With today 4 and days 0, 2 and 4 claimed,
            // this selects 3; once 3 is recovered it selects 1, then -1. After a recovery it does
            // so even if today is still unclaimed.
            return DailyRewardMissedDaySelector::FindNearestMissedDay(input.TodayIndex, input.ClaimedDays);
        case Reason::UserSelectedDay:
            return ResolveUserSelectedDay(input);
        case Reason::InitialOpen:
            // An unclaimed today comes first on opening; a missed day is preselected only when
            // today is already done.
            return IsClaimed(input.ClaimedDays, input.TodayIndex)
                       ? DailyRewardMissedDaySelector::FindNearestMissedDay(input.TodayIndex,
                                                                            input.ClaimedDays)
                       : -1;
        case Reason::DayChanged:
            return -1;
    }
    return -1;
}

int32_t DailyRewardPopupStateResolver::ResolveUserSelectedDay(const DailyRewardPopupStateInput& input) {
    const int32_t day = input.RequestedDay;
    // Tapping an unclaimed today clears the selection and so brings back its claim. This must
    // precede the missed-day test, which today fails, or the old selection would stay.
    if (day == input.TodayIndex && !IsClaimed(input.ClaimedDays, day)) return -1;
    if (IsValidMissedDay(day, input.TodayIndex, input.ClaimedDays)) return day;
    const int32_t current = input.CurrentSelectedMissedDay;
    // A tap on a future or claimed day keeps the current selection, provided that day is still
    // missed.
    return IsValidMissedDay(current, input.TodayIndex, input.ClaimedDays) ? current : -1;
}

DailyRewardPopupBottomMode DailyRewardPopupStateResolver::ResolveBottomMode(int32_t selectedMissedDay,
                                                                            bool todayClaimed,
                                                                            bool canRecoverMissedDay) {
    if (canRecoverMissedDay && selectedMissedDay != -1) return Mode::RecoverMissed;
    return todayClaimed ? Mode::Comeback : Mode::ClaimToday;
}

std::vector<DailyRewardDayViewState> DailyRewardPopupStateResolver::ResolveDayStates(
    const DailyRewardPopupStateInput& input, int32_t selectedMissedDay) {
    std::vector<DailyRewardDayViewState> states;
    // A negative count is raised to 0 first, as casting it to size_t would ask for a huge
    // reservation.
    states.reserve(static_cast<size_t>(std::max(input.DayCount, 0)));
    for (int32_t day = 0; day < input.DayCount; ++day) {
        DailyRewardDayViewState state;
        state.IsToday = day == input.TodayIndex;
        state.IsClaimed = IsClaimed(input.ClaimedDays, day);
        state.IsMissed = day < input.TodayIndex && !state.IsClaimed;
        // With no selection the value is -1, which matches no cell because days start at 0.
        state.IsMissedSelected = state.IsMissed && day == selectedMissedDay;
        states.push_back(state);
    }
    return states;
}

bool DailyRewardPopupStateResolver::IsClaimed(const std::vector<int32_t>* claimedDays, int32_t day) {
    return claimedDays && std::find(claimedDays->begin(), claimedDays->end(), day) != claimedDays->end();
}

bool DailyRewardPopupStateResolver::IsValidMissedDay(int32_t day, int32_t todayIndex,
                                                     const std::vector<int32_t>* claimedDays) {
    return day >= 0 && day < todayIndex && !IsClaimed(claimedDays, day);
}

int32_t DailyRewardMissedDaySelector::FindNearestMissedDay(int32_t todayIndex,
                                                           const std::vector<int32_t>* claimedDays) {
    // Searches backwards from yesterday, so the latest gap wins: today 5 with 2 and 4 claimed
    // gives 3. On day 0 the loop never runs.
    for (int32_t day = todayIndex - 1; day >= 0; --day)
        if (!DailyRewardPopupStateResolver::IsClaimed(claimedDays, day)) return day;
    return -1;
}
