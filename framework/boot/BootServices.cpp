/*
 * Stands in for the services the boot talks to, doing none of their work. Operations hand a text
 * label to Called, and queries return a fixed value without reporting anything; a few members do
 * both, reporting first and then returning null or false. No member here stores what it is given,
 * so a setter never changes what a later query answers. Callers therefore have to cope with null
 * events, null managers and a player that never comes to exist.
 */
#include "framework/boot/BootServices.h"

#include "ads/NoAdsTimeManager.h"
#include "events/seasonal/WelcomeBackRuntime.h"
#include "player_data/cloud/IDataMigrationStep.h"

// The empty world: nothing answers, every call is reported.
#define BOOT_CALL(name) Called(name)

void BootServices::SetOrientation(int) {
    BOOT_CALL("KitSizeConverted.Orientation");
}
// Stays 0 after SetAppOpenCount too, because that call reports itself and drops the number.
int32_t BootServices::AppOpenCount() {
    return 0;
}
void BootServices::SetAppOpenCount(int32_t) {
    BOOT_CALL("RuzIRE.AppOpenCount");
}
void BootServices::CreateNewPlayer() {
    BOOT_CALL("GameData.CreateGameData");
}
void BootServices::LoadRecords() {
    BOOT_CALL("GameData.Load");
}
void BootServices::InitScoringValues() {
    BOOT_CALL("UserScoringData.InitValue");
}
// Still false after CreateNewPlayer or LoadRecords, which only report that they were called.
bool BootServices::HasPlayer() {
    return false;
}
// Answers 1 although HasPlayer is false, so code that reads the level without asking first still
// gets a usable number.
int32_t BootServices::PlayerLevel() {
    return 1;
}
void BootServices::SavePlayer(bool) {
    BOOT_CALL("GameData.Save");
}
void BootServices::SaveScoring() {
    BOOT_CALL("UserScoringData.Save");
}

void BootServices::UpdateNewLanguage() {
    BOOT_CALL("DynamicLanguagesFontLoader.UpdateNewLanguage");
}
void BootServices::InitializeAppServices() {
    BOOT_CALL("AppServices.Initialize");
}
// Null means there is no event to listen to; a caller must test the pointer before it adds a
// listener. RemoteConfigFetched and InitDayChange return null in the same way.
platform::Event<>* BootServices::BackendReady() {
    return nullptr;
}
void BootServices::StartHearts() {
    BOOT_CALL("HeartSystemManager.OnStart");
}
void BootServices::EnterLocalNotifications() {
    BOOT_CALL("LocalNotificationService.OnEnterGame");
}
void BootServices::EntryNotificationPermission(platform::Behaviour*) {
    BOOT_CALL("NotificationPermissionService.OnEntryStart");
}
platform::Event<bool>* BootServices::RemoteConfigFetched() {
    return nullptr;
}
// True for every key, since the key is not looked at. The other yes/no queries here answer false,
// so code behind a remote switch runs while code behind those stays off.
bool BootServices::GetRemoteBool(const std::string&) {
    return true;
}
void BootServices::InitEventConfigs() {
    BOOT_CALL("EventConfigs.Init");
}
void BootServices::UpdateAddBoxSnapshot(bool) {
    BOOT_CALL("GameData.UpdateAddBoxSnapshot");
}
// The co_return makes this a coroutine, which is what produces the Task to return. Nothing is
// awaited inside, so once the body runs it goes straight to its end.
platform::Task<> BootServices::LoadBootConfigs() {
    BOOT_CALL("KitConfigManager.Load");
    co_return;
}
// No reordering: level 7 gives 7, whatever the flag says.
int32_t BootServices::RealLevelByOrder(int32_t level, bool) {
    return level;
}
// The path is left out of the label, so preloads of two different templates are reported alike.
platform::Task<> BootServices::PreloadLevelTemplate(const std::string&) {
    BOOT_CALL("KitResource.LoadAsync");
    co_return;
}
bool BootServices::IsAdsBlocked() {
    return false;
}
void BootServices::RegisterPool(platform::GameObject*, int) {
    BOOT_CALL("KitPool.RegisterPool");
}
void BootServices::CheckResetBoosterUsed() {
    BOOT_CALL("GameData.CheckResetBoosterUsed");
}
void BootServices::CheckIncreaseDailyDay() {
    BOOT_CALL("GameData.CheckIncreaseDailyDay");
}
void BootServices::MigrateNoAdsPromptFlags() {
    BOOT_CALL("NoAdsPromptService.MigrateLegacyFlags");
}
void BootServices::SynchronizeDailyNoAds() {
    BOOT_CALL("DailyNoAdsService.SynchronizeDeviceDate");
}
// Reports the call, then returns null: a caller gets no day-change event to subscribe to.
platform::Event<>* BootServices::InitDayChange() {
    BOOT_CALL("DayChangeService.Init");
    return nullptr;
}
void BootServices::RemoveOldCoinSpendHistory() {
    BOOT_CALL("GameData.RemoveOldCoinSpendHistory");
}
void BootServices::UserSegmentLogin() {
    BOOT_CALL("UserSegmentData.LoginGame");
}
// The service name becomes part of the label, so "Shop" is reported as "Shop.TriggerLoginGame".
// The view is turned into a string first because a string_view cannot be joined to a literal with
// +.
void BootServices::TriggerLoginGame(std::string_view service) {
    Called(std::string(service) + ".TriggerLoginGame");
}
void BootServices::InitSurvey() {
    BOOT_CALL("SurveyService.Init");
}

// Zero levels while PlayerLevel is 1: a caller must not divide by this or take a remainder with it
// before checking.
int32_t BootServices::TotalLevel() {
    return 0;
}
void BootServices::CreateLevelLoopData() {
    BOOT_CALL("GameData.OnCreateLevelLoopData");
}
void BootServices::UpdateLevelLoopData() {
    BOOT_CALL("GameData.OnUpdateLevelLoopData");
}

bool BootServices::IsSignedIn() {
    return false;
}
void BootServices::SignOut() {
    BOOT_CALL("AuthService.SignOut");
}
void BootServices::CaptureIdentity() {
    BOOT_CALL("UserIdentityStore.CaptureFromFirebaseUser");
}
void BootServices::KickBootCloudSync() {
    BOOT_CALL("CloudSyncService.SyncCloudInBackground(Boot)");
}

// Null: there is no time source to ask, so a caller needs its own answer for that case.
TrustTimeSource* BootServices::TrustTimeProvider() {
    return nullptr;
}

bool BootServices::MediationInitialized() {
    return false;
}
bool BootServices::MediationShowingAds() {
    return false;
}

bool BootServices::EventCycleExists() {
    return false;
}
bool BootServices::IsTokenCollectionEnabled() {
    return false;
}
// The id is part of the label, so joins of different events can be told apart: id "e1" gives
// "EventCycleManager.EnsureJoined(e1)".
void BootServices::EnsureJoined(const std::string& eventId) {
    Called("EventCycleManager.EnsureJoined(" + eventId + ")");
}
// The step is asked only for its Id, which goes into the label; none of its migration work is
// started from here.
void BootServices::RunMigration(IDataMigrationStep& step) {
    Called("DataMigrationRunner.Run(" + step.Id() + ")");
}
void BootServices::ReconcileSummerPass() {
    BOOT_CALL("MasterPassSummerPassMigrationStep.ReconcileCurrentCycle");
}
void BootServices::ReconcileHalloweenPass() {
    BOOT_CALL("MasterPassHalloweenPassMigrationStep.ReconcileCurrentCycle");
}
// Ownership would pass to the caller, but the pointer is empty, so it must be tested before use.
// CreateWelcomeBack does the same.
std::unique_ptr<NoAdsTimeManager> BootServices::CreateNoAdsTimeManager(platform::Behaviour*) {
    BOOT_CALL("NoAdsTimeManager");
    return nullptr;
}
std::unique_ptr<WelcomeBackRuntime> BootServices::CreateWelcomeBack(platform::Behaviour*) {
    BOOT_CALL("WelcomeBackRuntime");
    return nullptr;
}
bool BootServices::RemovePreviewGameplayEnabled() {
    return false;
}
void BootServices::TryShowNoConnectionPopUp() {
    BOOT_CALL("NoConnectionService.TryShowNoConnectionPopUp");
}

void BootServices::EntryRemoteConfigFetched(platform::Behaviour*, bool) {
    BOOT_CALL("NotificationPermissionService.OnEntryRemoteConfigFetched");
}
// The "(reload)" in the label tells this call from LoadBootConfigs. Unlike that one it returns no
// Task, so there is nothing to await.
void BootServices::ReloadBootConfigs() {
    BOOT_CALL("KitConfigManager.Load(reload)");
}
void BootServices::UpdateRemoteMusicBG() {
    BOOT_CALL("GameData.UpdateRemoteMusicBG");
}
bool BootServices::IsStarterPackIapEnabled() {
    return false;
}
bool BootServices::CanInitStarterPack() {
    return false;
}
// The flag is dropped and does not show in the label; both values are reported alike.
void BootServices::CheckEndStarterPackSession(bool) {
    BOOT_CALL("StarterPackIapService.CheckEndSession");
}
void BootServices::TryGetSpecialDealStartTime() {
    BOOT_CALL("GameData.TryGetSpecialDealStartTime");
}

void BootServices::RebuildNotifications() {
    BOOT_CALL("LocalNotificationService.Rebuild");
}
void BootServices::RebuildNotificationsOnQuit() {
    BOOT_CALL("LocalNotificationService.RebuildOnQuit");
}

void BootServices::HideBanner() {
    BOOT_CALL("RuzIRE.HideBanner");
}
void BootServices::ShowBanner() {
    BOOT_CALL("RuzIRE.ShowBanner");
}
void BootServices::ReloadRuntimeDataFromPrefs() {
    BOOT_CALL("CloudSyncService.ReloadRuntimeDataFromPrefs");
}
void BootServices::MigrateCampaignSegment() {
    BOOT_CALL("CampaignSegmentService.MigrateLegacySegmentIdIfNeeded");
}
void BootServices::GetSpecialDealStartTime() {
    BOOT_CALL("GameData.GetSpecialDealStartTime");
}
void BootServices::ResetRunDataForSyncCloud() {
    BOOT_CALL("TempData.InitForSyncCloud");
}

void BootServices::NotifyLevelEnded() {
    BOOT_CALL("OdeeoAds.NotifyLevelEnded");
}
// The callback is neither run nor kept. With the false answer, what it would have done happens
// only if the caller does it.
bool BootServices::TryDeferLevelExit(std::function<void()>) {
    BOOT_CALL("LevelExitGate.TryDefer");
    return false;
}
void BootServices::StopMusic(float) {
    BOOT_CALL("SettingManager.StopMusic");
}
