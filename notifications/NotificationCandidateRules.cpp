#include "notifications/NotificationCandidateRules.h"

// Placeholders until the rules are written.
bool NotificationCandidateRules::IsTutorialDone(int32_t nextLevel) { return nextLevel > TutorialLastLevel; }
bool NotificationCandidateRules::HasNewLevelsFor(int32_t, int32_t, int32_t) { return false; }
std::string NotificationCandidateRules::NewLevelsOnceKey(int32_t count) { return "levels_new_" + std::to_string(count); }
platform::DateTime NotificationCandidateRules::UtcWallClockToLocal(platform::DateTime time) { return time; }
void NotificationCandidateRules::AddProgress(std::vector<NotificationCandidate>&, const std::string&, NotificationTier,
                                             platform::DateTime, platform::DateTime, platform::DateTime,
                                             platform::DateTime, const std::string&, platform::DateTime) {}
int32_t NotificationCandidateRules::HighestUnsentThreshold(const std::vector<int32_t>&, double,
                                                           const std::function<bool(int32_t)>&) {
    return -1;
}
std::vector<NotificationCandidate> NotificationCandidateRules::Churn(platform::DateTime, bool) { return {}; }
