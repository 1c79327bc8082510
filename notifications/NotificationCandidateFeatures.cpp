#include "notifications/NotificationCandidateFeatures.h"

namespace {
NotificationCandidateFeatures* g_installed = nullptr;
}

NotificationCandidateFeatures& NotificationCandidateFeatures::Current() {
    static LiveNotificationCandidateFeatures live;
    return g_installed ? *g_installed : live;
}

void NotificationCandidateFeatures::Install(NotificationCandidateFeatures* features) {
    g_installed = features;
}

// Placeholder reads until the live features are wired: nothing is offered.
bool LiveNotificationCandidateFeatures::IsWinStreakEnabled() { return false; }
bool LiveNotificationCandidateFeatures::IsTokenCollectionEnabled() { return false; }
bool LiveNotificationCandidateFeatures::IsPiggyBankEnabled() { return false; }
std::optional<NotificationCandidateFeatures::WinStreak> LiveNotificationCandidateFeatures::WinStreakManager() {
    return std::nullopt;
}
bool LiveNotificationCandidateFeatures::HasEventCycleManager() { return false; }
bool LiveNotificationCandidateFeatures::TryGetJoinedSnapshot(const std::string&, UserEventCycleSnapshot&) {
    return false;
}
bool LiveNotificationCandidateFeatures::HasJoined(const std::string&) { return false; }
std::optional<int32_t> LiveNotificationCandidateFeatures::TokenCollectionStage() { return std::nullopt; }
std::optional<NotificationCandidateFeatures::CardAlbum> LiveNotificationCandidateFeatures::CardCollection() {
    return std::nullopt;
}
bool LiveNotificationCandidateFeatures::PiggyBankClaimedAllStages() { return true; }
int32_t LiveNotificationCandidateFeatures::PiggyBankFinishedStages() { return 0; }
platform::DateTime LiveNotificationCandidateFeatures::BaseWeekOddDate() { return {}; }
int32_t LiveNotificationCandidateFeatures::NextLevel() { return 0; }
int32_t LiveNotificationCandidateFeatures::CurrentLevelNotLoop() { return 0; }
int32_t LiveNotificationCandidateFeatures::MaxLevelLastVersion() { return 0; }
int32_t LiveNotificationCandidateFeatures::MaxLevelCurrentVersion() { return 0; }
std::string LiveNotificationCandidateFeatures::RemoteCampaignsText() { return {}; }
