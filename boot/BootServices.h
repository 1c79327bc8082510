#pragma once
// What the entry scene asks of the rest of the game, in one place. The boot touches most services
// of the game exactly once, in a fixed order; going through this seam keeps that order readable in
// the entry scene and lets tests watch it.
//
// The base class is the empty world: every call does nothing (queries answer "absent") and reports
// its name to Called, which tests override to record the order. GameBootServices binds every call
// to the game's real services.
#include <memory>
#include <string>
#include <string_view>

#include "platform/bus/Event.h"
#include "platform/engine/Task.h"

namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform
class IDataMigrationStep;
class NoAdsTimeManager;
class WelcomeBackRuntime;

// The trusted clock as the boot waits for it.
class TrustTimeSource {
  public:
    virtual ~TrustTimeSource() = default;
    virtual bool IsTrusted() const = 0;
    virtual platform::Event<>& OnTrustedTime() = 0;
    virtual void RequestTrustedTime() = 0;
};

class BootServices {
  public:
    virtual ~BootServices() = default;

    // Told the name of every call ("Class.Method"), before it runs.
    virtual void Called(std::string_view /*call*/) {}

    // ---- kit values and records ----
    virtual void SetOrientation(int orientation);  // the KitOrientation value
    virtual int32_t AppOpenCount();
    virtual void SetAppOpenCount(int32_t value);
    virtual void CreateNewPlayer();  // a new player record and scoring record, both saved
    virtual void LoadRecords();      // player, scoring and mini-game records
    virtual void InitScoringValues();
    virtual bool HasPlayer();
    virtual int32_t PlayerLevel();
    virtual void SavePlayer(bool needTouchLocalTime);
    virtual void SaveScoring();
    // The run-long analytics, attribution and A/B components, made when the entry component wakes.
    virtual void CreateRunServices();

    // ---- start routine ----
    virtual void UpdateNewLanguage();
    virtual void InitializeAppServices();
    virtual platform::Event<>* BackendReady();  // none: the backend never reports
    virtual void StartHearts();
    virtual void EnterLocalNotifications();
    virtual void EntryNotificationPermission(platform::Behaviour* host);
    virtual platform::Event<bool>* RemoteConfigFetched();
    virtual bool GetRemoteBool(const std::string& key);
    virtual void InitEventConfigs();
    virtual void UpdateAddBoxSnapshot(bool isLoad);
    virtual platform::Task<> LoadBootConfigs();
    virtual int32_t RealLevelByOrder(int32_t level, bool newLevelLoop);
    virtual platform::Task<> PreloadLevelTemplate(const std::string& path);
    virtual bool IsAdsBlocked();
    virtual void RegisterPool(platform::GameObject* asset, int number);
    virtual void CheckResetBoosterUsed();
    virtual void CheckIncreaseDailyDay();
    virtual void MigrateNoAdsPromptFlags();
    virtual void SynchronizeDailyNoAds();
    // Initialises the day change and answers its event; none while there is no day-change service.
    virtual platform::Event<>* InitDayChange();
    virtual void RemoveOldCoinSpendHistory();
    virtual void UserSegmentLogin();
    // One offer or pass service's login trigger, by class name ("MasterPassService").
    virtual void TriggerLoginGame(std::string_view service);
    virtual void InitSurvey();

    // ---- level loop ----
    virtual int32_t TotalLevel();
    virtual void CreateLevelLoopData();
    virtual void UpdateLevelLoopData();

    // ---- backend ready ----
    virtual bool IsSignedIn();
    virtual void SignOut();
    virtual void CaptureIdentity();
    virtual void KickBootCloudSync();

    // ---- trusted time ----
    virtual TrustTimeSource* TrustTimeProvider();  // none while there is no trusted clock

    // ---- loading screen ----
    virtual bool MediationInitialized();
    virtual bool MediationShowingAds();

    // ---- end of the boot ----
    virtual bool EventCycleExists();
    virtual bool IsTokenCollectionEnabled();
    virtual void EnsureJoined(const std::string& eventId);
    virtual void RunMigration(IDataMigrationStep& step);
    virtual void ReconcileSummerPass();
    virtual void ReconcileHalloweenPass();
    virtual std::unique_ptr<NoAdsTimeManager> CreateNoAdsTimeManager(platform::Behaviour* host);
    virtual std::unique_ptr<WelcomeBackRuntime> CreateWelcomeBack(platform::Behaviour* host);
    virtual bool RemovePreviewGameplayEnabled();
    virtual void TryShowNoConnectionPopUp();

    // ---- remote values fetched ----
    virtual void EntryRemoteConfigFetched(platform::Behaviour* host, bool leftLoading);
    virtual void ReloadBootConfigs();  // started, not waited for; may throw
    virtual void UpdateRemoteMusicBG();
    virtual bool IsStarterPackIapEnabled();
    virtual bool CanInitStarterPack();
    virtual void CheckEndStarterPackSession(bool initSpecialDeal);
    virtual void TryGetSpecialDealStartTime();

    // ---- app state ----
    virtual void RebuildNotifications();
    virtual void RebuildNotificationsOnQuit();

    // ---- re-initialisation after a cloud restore ----
    virtual void HideBanner();
    virtual void ShowBanner();
    virtual void ReloadRuntimeDataFromPrefs();
    virtual void MigrateCampaignSegment();
    virtual void GetSpecialDealStartTime();
    virtual void ResetRunDataForSyncCloud();

    // ---- scene change ----
    virtual void NotifyLevelEnded();
    // True when the level-exit gate took the change over (it runs the continuation later).
    virtual bool TryDeferLevelExit(std::function<void()> continuation);
    virtual void StopMusic(float fadeDuration);
};

// The services of the game.
std::unique_ptr<BootServices> MakeGameBootServices();
