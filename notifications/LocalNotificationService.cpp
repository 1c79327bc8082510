#include "notifications/LocalNotificationService.h"

// Placeholders until the service is written: entry and rebuild only keep the flag.
void LocalNotificationService::OnEnterGame() { rebuiltSinceEnter_ = false; }
void LocalNotificationService::Rebuild() {
    ++rebuildCount_;
    rebuiltSinceEnter_ = true;
}
void LocalNotificationService::RebuildOnQuit() {
    if (!rebuiltSinceEnter_) Rebuild();
}
std::vector<PlannedNotification> LocalNotificationService::BuildPlan(platform::DateTime,
                                                                     const LocalNotificationHistory&) {
    return {};
}
LocalNotificationHistory LocalNotificationService::LoadHistory() { return {}; }
void LocalNotificationService::SaveHistory(const LocalNotificationHistory&) {}
void LocalNotificationService::ResetHistory() {}
int32_t LocalNotificationService::SessionSeed() { return 0; }
int32_t LocalNotificationService::NewSeed() { return 0; }
void LocalNotificationService::RerollSessionSeed() {}
void LocalNotificationService::Log(const std::string&) {}
void LocalNotificationService::LogPlan(platform::DateTime, const std::vector<PlannedNotification>&) {}
void LocalNotificationService::SetSwampQuestSource(ExternalSource) {}
void LocalNotificationService::ResetForTests() {
    rebuiltSinceEnter_ = false;
    rebuildCount_ = 0;
    sessionSeed_.reset();
}
