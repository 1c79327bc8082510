#include "notifications/NotificationCandidateSources.h"

// Placeholders until the sources are written: nothing is offered.
const std::vector<int32_t>& LiveOpsCandidateSource::CardThresholds() {
    static const std::vector<int32_t> thresholds{20, 50, 70};
    return thresholds;
}
void LiveOpsCandidateSource::Collect(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
void LiveOpsCandidateSource::CollectWinStreak(platform::DateTime, std::vector<NotificationCandidate>&) {}
void LiveOpsCandidateSource::CollectKey(platform::DateTime, std::vector<NotificationCandidate>&) {}
void LiveOpsCandidateSource::CollectCard(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
std::string LiveOpsCandidateSource::CardKey(int32_t, platform::DateTime) { return {}; }
void LiveOpsCandidateSource::Safe(const std::string&, const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
    }
}
const std::vector<int32_t>& IapDealCandidateSource::PiggyTaskThresholds() {
    static const std::vector<int32_t> thresholds{1, 6};
    return thresholds;
}
void IapDealCandidateSource::Collect(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
void IapDealCandidateSource::CollectPiggy(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
std::string IapDealCandidateSource::PiggyKey(int32_t, platform::DateTime) { return {}; }
void NewLevelCandidateSource::Collect(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
void ChurnCandidateSource::Collect(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
void RemoteCampaignCandidateSource::Collect(platform::DateTime, const OnceKeySet&, std::vector<NotificationCandidate>&) {}
