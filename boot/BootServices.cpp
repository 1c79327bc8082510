/*
 * Gives each virtual call of the boot seam a body with no game behind it, so boot code can run
 * against this class alone. Actions pass a fixed label to Called and drop their arguments, while
 * plain queries return a constant without reporting, so a recorded order holds no trace of them.
 * The object keeps no state, so a setter never changes what a later query answers. An override
 * replaces the report along with the body, so a subclass that still wants the label must call the
 * base version or Called itself.
 */
#include "boot/BootServices.h"

#include "ads/NoAdsTimeManager.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "player_data/cloud/IDataMigrationStep.h"

// The empty world: nothing answers, every call is reported.

void BootServices::SetOrientation(int) {
    Called("KitSizeConverted.Orientation");
}
// Stays 0 even after SetAppOpenCount, which only reports that it was called.
int32_t BootServices::AppOpenCount() {
    return 0;
}
void BootServices::SetAppOpenCount(int32_t) {
    Called("RuzIRE.AppOpenCount");
}
// The label stands for the whole step: the game's binding creates and saves two records under this
// one call, so a recorded order shows one entry, not four.
void BootServices::CreateNewPlayer() {
    Called("GameData.CreateGameData");
}
void BootServices::LoadRecords() {
    Called("GameData.Load");
}
void BootServices::InitScoringValues() {
    Called("UserScoringData.InitValue");
}
bool BootServices::HasPlayer() {
    return false;
}
// Matches what the game's binding answers when no player record is loaded.
int32_t BootServices::PlayerLevel() {
    return 1;
}
void BootServices::SavePlayer(bool) {
    Called("GameData.Save");
}
void BootServices::SaveScoring() {
    Called("UserScoringData.Save");
}

void BootServices::CreateRunServices() {
    Called("AnalyticsBoot.CreateRunServices");
}

void BootServices::UpdateNewLanguage() {
    Called("DynamicLanguagesFontLoader.UpdateNewLanguage");
}
void BootServices::InitializeAppServices() {
    Called("AppServices.Initialize");
}
// Null rather than an event that is never raised, so a caller has to test the pointer before
// adding a listener.
platform::Event<>* BootServices::BackendReady() {
    return nullptr;
}
void BootServices::StartHearts() {
    Called("HeartSystemManager.OnStart");
}
void BootServices::EnterLocalNotifications() {
    Called("LocalNotificationService.OnEnterGame");
}
void BootServices::EntryNotificationPermission(platform::Behaviour*) {
    Called("NotificationPermissionService.OnEntryStart");
}
platform::Event<bool>* BootServices::RemoteConfigFetched() {
    return nullptr;
}
// The one yes/no query here that answers true, and it does so for every key.
bool BootServices::GetRemoteBool(const std::string&) {
    return true;
}
void BootServices::InitEventConfigs() {
    Called("EventConfigs.Init");
}
void BootServices::UpdateAddBoxSnapshot(bool) {
    Called("GameData.UpdateAddBoxSnapshot");
}
// The co_return makes this a coroutine, which is what supplies the Task to return; the body awaits
// nothing, so it completes as soon as it has run.
platform::Task<> BootServices::LoadBootConfigs() {
    Called("KitConfigManager.Load");
    co_return;
}
// Identity mapping: level 57 stays 57 whether or not a new loop is asked for.
int32_t BootServices::RealLevelByOrder(int32_t level, bool) {
    return level;
}
platform::Task<> BootServices::PreloadLevelTemplate(const std::string&) {
    Called("KitResource.LoadAsync");
    co_return;
}
bool BootServices::IsAdsBlocked() {
    return false;
}
void BootServices::RegisterPool(platform::GameObject*, int) {
    Called("KitPool.RegisterPool");
}
void BootServices::CheckResetBoosterUsed() {
    Called("GameData.CheckResetBoosterUsed");
}
void BootServices::CheckIncreaseDailyDay() {
    Called("GameData.CheckIncreaseDailyDay");
}
void BootServices::MigrateNoAdsPromptFlags() {
    Called("NoAdsPromptService.MigrateLegacyFlags");
}
void BootServices::SynchronizeDailyNoAds() {
    Called("DailyNoAdsService.SynchronizeDeviceDate");
}
// Reports like an action and also answers like a query; the null result means there is no event to
// subscribe to.
platform::Event<>* BootServices::InitDayChange() {
    Called("DayChangeService.Init");
    return nullptr;
}
void BootServices::RemoveOldCoinSpendHistory() {
    Called("GameData.RemoveOldCoinSpendHistory");
}
void BootServices::UserSegmentLogin() {
    Called("UserSegmentData.LoginGame");
}
// The label is built per service, so "MasterPassService" is reported as
// "MasterPassService.TriggerLoginGame". The joined string is a temporary that dies after the call,
// so an override of Called that keeps the name must copy it.
void BootServices::TriggerLoginGame(std::string_view service) {
    Called(std::string(service) + ".TriggerLoginGame");
}
void BootServices::InitSurvey() {
    Called("SurveyService.Init");
}

// Zero is also the game binding's answer without a loaded configuration, so callers must not
// divide by it unchecked.
int32_t BootServices::TotalLevel() {
    return 0;
}
void BootServices::CreateLevelLoopData() {
    Called("GameData.OnCreateLevelLoopData");
}
void BootServices::UpdateLevelLoopData() {
    Called("GameData.OnUpdateLevelLoopData");
}

bool BootServices::IsSignedIn() {
    return false;
}
void BootServices::SignOut() {
    Called("AuthService.SignOut");
}
void BootServices::CaptureIdentity() {
    Called("UserIdentityStore.CaptureFromFirebaseUser");
}
void BootServices::KickBootCloudSync() {
    Called("CloudSyncService.SyncCloudInBackground(Boot)");
}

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
void BootServices::EnsureJoined(const std::string& eventId) {
    Called("EventCycleManager.EnsureJoined(" + eventId + ")");
}
// Only the step's Id is read, to tell migrations apart in the record; the step itself is not run.
void BootServices::RunMigration(IDataMigrationStep& step) {
    Called("DataMigrationRunner.Run(" + step.Id() + ")");
}
void BootServices::ReconcileSummerPass() {
    Called("MasterPassSummerPassMigrationStep.ReconcileCurrentCycle");
}
void BootServices::ReconcileHalloweenPass() {
    Called("MasterPassHalloweenPassMigrationStep.ReconcileCurrentCycle");
}
// Ownership would pass to the caller, who gets an empty pointer here and must check it before use.
std::unique_ptr<NoAdsTimeManager> BootServices::CreateNoAdsTimeManager(platform::Behaviour*) {
    Called("NoAdsTimeManager");
    return nullptr;
}
std::unique_ptr<WelcomeBackRuntime> BootServices::CreateWelcomeBack(platform::Behaviour*) {
    Called("WelcomeBackRuntime");
    return nullptr;
}
bool BootServices::RemovePreviewGameplayEnabled() {
    return false;
}
void BootServices::TryShowNoConnectionPopUp() {
    Called("NoConnectionService.TryShowNoConnectionPopUp");
}

void BootServices::EntryRemoteConfigFetched(platform::Behaviour*, bool) {
    Called("NotificationPermissionService.OnEntryRemoteConfigFetched");
}
// The "(reload)" suffix keeps this apart from the first load, which reports
// "KitConfigManager.Load".
void BootServices::ReloadBootConfigs() {
    Called("KitConfigManager.Load(reload)");
}
void BootServices::UpdateRemoteMusicBG() {
    Called("GameData.UpdateRemoteMusicBG");
}
bool BootServices::IsStarterPackIapEnabled() {
    return false;
}
bool BootServices::CanInitStarterPack() {
    return false;
}
void BootServices::CheckEndStarterPackSession(bool) {
    Called("StarterPackIapService.CheckEndSession");
}
void BootServices::TryGetSpecialDealStartTime() {
    Called("GameData.TryGetSpecialDealStartTime");
}

void BootServices::RebuildNotifications() {
    Called("LocalNotificationService.Rebuild");
}
void BootServices::RebuildNotificationsOnQuit() {
    Called("LocalNotificationService.RebuildOnQuit");
}

void BootServices::HideBanner() {
    Called("RuzIRE.HideBanner");
}
void BootServices::ShowBanner() {
    Called("RuzIRE.ShowBanner");
}
void BootServices::ReloadRuntimeDataFromPrefs() {
    Called("CloudSyncService.ReloadRuntimeDataFromPrefs");
}
void BootServices::MigrateCampaignSegment() {
    Called("CampaignSegmentService.MigrateLegacySegmentIdIfNeeded");
}
void BootServices::GetSpecialDealStartTime() {
    Called("GameData.GetSpecialDealStartTime");
}
void BootServices::ResetRunDataForSyncCloud() {
    Called("TempData.InitForSyncCloud");
}

void BootServices::NotifyLevelEnded() {
    Called("OdeeoAds.NotifyLevelEnded");
}
// False leaves the scene change with the caller. The continuation is destroyed without being run,
// so answering true here would lose it.
bool BootServices::TryDeferLevelExit(std::function<void()>) {
    Called("LevelExitGate.TryDefer");
    return false;
}
void BootServices::StopMusic(float) {
    Called("SettingManager.StopMusic");
}
