#include "notifications/NotificationCandidateRules.h"

#include <algorithm>

#include "notifications/NotificationCatalog.h"

namespace {
platform::TimeSpan Hours(int64_t hours) {
    return platform::TimeSpan(hours * platform::TimeSpan::TicksPerHour);
}
}  // namespace

bool NotificationCandidateRules::IsTutorialDone(int32_t nextLevel) {
    return nextLevel > TutorialLastLevel;
}

bool NotificationCandidateRules::HasNewLevelsFor(int32_t currentLevelNotLoop, int32_t maxLevelLastVer,
                                                 int32_t maxLevelCurrentVer) {
    // Only players who were near the end of the previous content hear about new levels: within
    // NewLevelWithinLevels below it, or on its first new level. Counted in 64 bits so extreme
    // stored values cannot wrap.
    if (maxLevelLastVer < 1 || maxLevelLastVer >= maxLevelCurrentVer) return false;
    const int64_t gap = static_cast<int64_t>(maxLevelLastVer) - currentLevelNotLoop;
    return gap <= NewLevelWithinLevels && gap >= -1;
}

std::string NotificationCandidateRules::NewLevelsOnceKey(int32_t maxLevelCurrentVer) {
    return "levels_new_" + std::to_string(maxLevelCurrentVer);
}

platform::DateTime NotificationCandidateRules::UtcWallClockToLocal(platform::DateTime time) {
    return platform::DateTime::SpecifyKind(time, platform::DateTimeKind::Utc).ToLocalTime();
}

void NotificationCandidateRules::AddProgress(std::vector<NotificationCandidate>& list, const std::string& id,
                                             NotificationTier tier, platform::DateTime from,
                                             platform::DateTime until, platform::DateTime eventStart,
                                             platform::DateTime eventEnd, const std::string& onceKey,
                                             platform::DateTime exit) {
    if (until <= exit || until <= from) return;
    NotificationCandidate candidate;
    candidate.Id = id;
    candidate.Tier = tier;
    candidate.EligibleFrom = from;
    candidate.EligibleUntil = until;
    candidate.EventEnd = eventEnd;
    candidate.Duration = eventEnd - eventStart;
    candidate.OnceKey = onceKey;
    list.push_back(std::move(candidate));
}

int32_t NotificationCandidateRules::HighestUnsentThreshold(const std::vector<int32_t>& thresholds,
                                                           double value,
                                                           const std::function<bool(int32_t)>& delivered) {
    // The last step the value has passed (strictly); a NaN value passes none.
    size_t found = thresholds.size();
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (static_cast<double>(thresholds[i]) < value) found = i;
    }
    if (found == thresholds.size()) return -1;
    // A reminder of this step or of a higher one went out already: nothing lower is worth sending.
    if (delivered) {
        for (size_t i = found; i < thresholds.size(); ++i) {
            if (delivered(thresholds[i])) return -1;
        }
    }
    return thresholds[found];
}

std::vector<NotificationCandidate> NotificationCandidateRules::Churn(platform::DateTime exit,
                                                                     bool tutorialDone) {
    std::vector<ChurnRow> rows;
    for (const ChurnRow& row : NotificationCatalog::ChurnRows()) {
        const bool keep =
            tutorialDone ? !row.IsNewPlayer : (row.IsNewPlayer || row.Hours > NewPlayerLastHours);
        if (keep) rows.push_back(row);
    }
    // The catalogue's table is not in time order everywhere; equal hours keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ChurnRow& a, const ChurnRow& b) { return a.Hours < b.Hours; });

    std::vector<NotificationCandidate> ladder;
    ladder.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        NotificationCandidate candidate;
        candidate.Id = rows[i].Id;
        candidate.EligibleFrom = exit + Hours(rows[i].Hours);
        // Each row holds until the next one opens, so exactly one is eligible at a time.
        candidate.EligibleUntil = i + 1 < rows.size() ? exit + Hours(rows[i + 1].Hours)
                                                      : candidate.EligibleFrom + LastChurnRowWindow;
        candidate.Order = static_cast<int32_t>(i);
        candidate.Tier = rows[i].Hours < NotificationTiers::ChurnLongFromHours ? NotificationTier::ChurnShort
                                                                               : NotificationTier::ChurnLong;
        ladder.push_back(std::move(candidate));
    }
    return ladder;
}
