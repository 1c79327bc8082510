#include "events/seasonal/welcome_back/WelcomeBackRules.h"

#include <string>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The UTC day number of a Unix time; floors, so an instant before 1970 falls on its own day.
int64_t UtcDay(int64_t unixSeconds) {
    int64_t day = unixSeconds / kSecondsPerDay;
    if (unixSeconds % kSecondsPerDay < 0) --day;
    return day;
}

}  // namespace

int WelcomeBackRules::StepCount(WelcomeBackTier tier) {
    return tier == WelcomeBackTier::Long ? 3 : 1;
}

std::string WelcomeBackRules::LapseValue(const WelcomeBackState& state, int64_t nowUnixSeconds) {
    const bool inCycle = !state.cycleId.empty() && state.tier != WelcomeBackTier::None;
    int32_t step = 0;
    int32_t claimedToday = 0;
    if (inCycle && state.claimedSteps > 0 && UtcDay(state.lastClaimUtc) == UtcDay(nowUnixSeconds)) {
        step = state.claimedSteps;
        claimedToday = 1;
    } else if (inCycle && state.claimedSteps < StepCount(state.tier)) {
        step = state.claimedSteps + 1;
    }
    // std::to_string writes integers without grouping or locale marks.
    return std::to_string(state.lapseDays) + "_" + std::to_string(step) + "_" + std::to_string(claimedToday);
}

// Placeholders: the visit, lapse, return and claim rules come with the rules' owner.
void WelcomeBackRules::BeginVisit(WelcomeBackState&, int64_t, int64_t, int64_t, bool) {}
void WelcomeBackRules::TouchActivity(WelcomeBackState&, int64_t, bool) {}
bool WelcomeBackRules::RefreshLapse(WelcomeBackState&, int64_t, bool) { return false; }
bool WelcomeBackRules::ResolveReturn(WelcomeBackState&, const WelcomeBackRemoteConfig&, const WelcomeBackRemoteConfig&) {
    return false;
}
WelcomeBackTier WelcomeBackRules::SelectTier(int64_t, const WelcomeBackRemoteConfig&, const WelcomeBackRemoteConfig&) {
    return WelcomeBackTier::None;
}
int32_t WelcomeBackRules::AvailableStep(const WelcomeBackState&, int64_t) { return 0; }
bool WelcomeBackRules::Claim(WelcomeBackState&, const std::string&, int32_t, int64_t) { return false; }
bool WelcomeBackRules::EnsureTrackingCycle(WelcomeBackState&) { return false; }
std::string WelcomeBackRules::NewCycleId() { return {}; }
