#include "player_data/cloud/CloudConflictResolver.h"

const char* CloudDecisionName(CloudDecision decision) {
    switch (decision) {
        case CloudDecision::UseCloud:
            return "UseCloud";
        case CloudDecision::UseLocal:
            return "UseLocal";
        case CloudDecision::Skip:
            return "Skip";
    }
    return "Unknown";
}

CloudDecision CloudConflictResolver::Resolve(int32_t localLevel, int64_t localTicks, int32_t cloudLevel,
                                             int64_t cloudTicks) {
    // Fixed order: a missing cloud record first, so a fresh device never pushes its empty start
    // over nothing; then the level; the save time only breaks a tie.
    if (cloudLevel < 0) return localLevel < 2 ? CloudDecision::Skip : CloudDecision::UseLocal;
    if (localLevel < cloudLevel) return CloudDecision::UseCloud;
    if (localLevel > cloudLevel) return CloudDecision::UseLocal;
    if (localTicks < cloudTicks) return CloudDecision::UseCloud;
    if (localTicks > cloudTicks) return CloudDecision::UseLocal;
    return CloudDecision::Skip;
}
