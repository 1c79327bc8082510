// The entry scene's calls bound to the game's services. Services whose own subsystem is not in the
// game yet are marked "not in the game yet": the call does what that service does in the only state
// that can exist without it (no cloud account ...).
//
// The game's services also own the analytics hooks of the run (AnalyticsBoot): installed when they
// are made (the entry component wakes), removed when they go.
#include <unordered_map>

#include "ads/MediationManager.h"
#include "ads/NoAdsTimeManager.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/audio/OdeeoManager.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ads/rules/NoAdsPromptService.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "boot/AnalyticsBoot.h"
#include "boot/BootServices.h"
#include "framework/events/EventChannel.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "framework/kit/KitPool.h"
#include "framework/net/NoConnectionService.h"
#include "framework/time/DayChangeService.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/UserScoringData.h"
#include "home/survey/SurveyService.h"
#include "level_flow/lives/HeartSystemManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "notifications/LocalNotificationService.h"
#include "notifications/NotificationPermissionService.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizationManager.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/UserIdentityStore.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CampaignSegmentService.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/RemovePreviewABTestManager.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitSizeConverted.h"
#include "ui_kit/widgets/BetterUIPattern.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"

namespace {

// The two boot configurations through the configuration cache. Every load runs each asset's
// OnMapValue, also when the resource cache hands back the asset of an earlier load, so the reload
// after the first successful fetch rebuilds the catalogue's tables with the fetched level
// overrides and the scoring caches.
platform::Task<> LoadConfigs() {
    GeneralConfig::EnsureRegistered();
    LevelRuviInfoConfig::EnsureRegistered();
    // Channel assets load by path like the configurations: their types are known before any loads.
    Observer::EnsureChannelTypesRegistered();
    KitConfigManager::RegisterType<GeneralConfig>();
    KitConfigManager::RegisterType<LevelRuviInfoConfig>();
    // The interface shaders the game ships with (a pattern graphic logs each attempt without one).
    BetterUIPattern::RegisterShader();
    return KitConfigManager::Load({GeneralConfig::Path, LevelRuviInfoConfig::Path});
}

// Into the path cache the level's pool instantiation reads, so the first level starts without a
// folder read. A missing template fails the task; the entry scene logs it and goes on.
platform::Task<> LoadTemplate(std::string path) {
    platform::Task<platform::GameObject*> load = KitResource::LoadAsync<platform::GameObject>(std::move(path));
    co_await load;
}

// The trusted clock as the entry scene waits for it.
class TrustTimeProviderSource final : public TrustTimeSource {
  public:
    explicit TrustTimeProviderSource(TrustTimeProvider& provider) : provider_(&provider) {}
    bool IsTrusted() const override {
        auto* provider = provider_.Get();
        return provider && provider->IsTrusted();
    }
    platform::Event<>& OnTrustedTime() override {
        auto* provider = provider_.Get();
        return provider ? provider->OnTrustedTime : orphaned_;
    }
    void RequestTrustedTime() override {
        if (auto* provider = provider_.Get()) provider->RequestTrustedTime();
    }

  private:
    platform::Ref<TrustTimeProvider> provider_;
    // Answered once the provider is gone (the run is ending): nothing is ever raised on it.
    platform::Event<> orphaned_;
};

class GameBootServices final : public BootServices {
  public:
    GameBootServices() { AnalyticsBoot::InstallBindings(); }

    void SetOrientation(int orientation) override {
        KitSizeConverted::SetOrientation(static_cast<KitOrientation>(orientation));
    }
    int32_t AppOpenCount() override { return RuzIRE::AppOpenCount(); }
    void SetAppOpenCount(int32_t value) override { RuzIRE::SetAppOpenCount(value); }
    void CreateNewPlayer() override {
        auto record = GameData::CreateGameData();
        GameData::Save(record.get(), true);
        auto scoring = UserScoringData::CreateUserScoringData();
        UserScoringData::Save(scoring.get());
    }
    void LoadRecords() override {
        GameData::Load();
        UserScoringData::Load();
        MiniGameData1::Load();
    }
    void InitScoringValues() override {
        if (auto* scoring = UserScoringData::Instance()) scoring->InitValue();
    }
    bool HasPlayer() override { return GameData::Instance() != nullptr; }
    int32_t PlayerLevel() override {
        auto* record = GameData::Instance();
        return record ? record->Level() : 1;
    }
    void SavePlayer(bool needTouchLocalTime) override { GameData::Save(needTouchLocalTime); }
    void SaveScoring() override {
        if (auto* scoring = UserScoringData::Instance()) scoring->Save();
    }
    // The audio ads' engine-start step rides along: their per-frame driver and slot registry.
    void CreateRunServices() override {
        AnalyticsBoot::CreateRunServices();
        OdeeoManager::AutoBootstrap();
    }

    void UpdateNewLanguage() override {
        auto* loader = DynamicLanguagesFontLoader::Instance();
        if (!loader) return;  // the singleton has logged its absence
        loader->UpdateNewLanguage(platform::LocalizationManager::Instance().CurrentLanguage());
    }
    void InitializeAppServices() override { AppServices::Initialize(); }
    platform::Event<>* BackendReady() override { return &FirebaseManager::onFirebaseInitSuccess; }
    void StartHearts() override {
        if (auto* hearts = HeartSystemManager::Instance()) hearts->OnStart();
    }
    void EnterLocalNotifications() override { LocalNotificationService::OnEnterGame(); }
    void EntryNotificationPermission(platform::Behaviour* host) override {
        NotificationPermissionService::OnEntryStart(host);
    }
    platform::Event<bool>* RemoteConfigFetched() override { return &FirebaseManager::OnRemoteConfigFetched; }
    bool GetRemoteBool(const std::string& key) override { return CV_Data::GetBoolData(key); }
    void InitEventConfigs() override {
        if (auto* config = TokenCollectionConfig::Instance()) config->Init();
        if (auto* config = HalloweenConfig::Instance()) config->Init();
        if (auto* config = MasterPassConfigManagement::Instance()) config->Init();
    }
    // At boot the snapshot's save counts as progress; on pause and focus it does not.
    void UpdateAddBoxSnapshot(bool isLoad) override {
        if (GameData* data = GameData::Instance()) data->UpdateAddBoxSnapshot(isLoad);
    }
    platform::Task<> LoadBootConfigs() override { return LoadConfigs(); }
    int32_t RealLevelByOrder(int32_t level, bool newLevelLoop) override {
        return TempData::GetRealLevelByOrder(level, newLevelLoop);
    }
    platform::Task<> PreloadLevelTemplate(const std::string& path) override { return LoadTemplate(path); }
    bool IsAdsBlocked() override { return RuzIRE::IsAdsBlocked(); }
    void RegisterPool(platform::GameObject* asset, int number) override { KitPool::RegisterPool(asset, number); }
    void CheckResetBoosterUsed() override {
        if (GameData* data = GameData::Instance()) data->CheckResetBoosterUsed();
    }
    void CheckIncreaseDailyDay() override {
        if (GameData* data = GameData::Instance()) data->CheckIncreaseDailyDay();
    }
    void MigrateNoAdsPromptFlags() override { NoAdsPromptService::MigrateLegacyFlags(); }
    void SynchronizeDailyNoAds() override { DailyNoAdsService::SynchronizeDeviceDate(); }
    platform::Event<>* InitDayChange() override {
        DayChangeService* service = DayChangeService::Instance();
        if (!service) {
            platform::Debug::LogError("GameEntry: the entry scene has no DayChangeService; days will not change");
            return nullptr;
        }
        service->Init();
        return &service->OnDayChanged;
    }
    // Also has the segment's spend averages worked out again on their next read.
    void RemoveOldCoinSpendHistory() override {
        if (GameData* data = GameData::Instance()) data->RemoveOldCoinSpendHistory();
    }
    // The segment's login day; the first call also has the segment and the tier recomputed on
    // every later change of the metrics (type first, then tier). The cloud restore calls this
    // again, which must not subscribe twice.
    void UserSegmentLogin() override {
        UserSegmentData::LoginGame();
        if (!segmentSubscribed_) {
            UserSegmentData::OnChangeData.Add(&UserSegmentUtils::UpdateUserSegmentType);
            UserSegmentData::OnChangeData.Add(&UserSegmentUtils::UpdateUserSegmentTier);
            segmentSubscribed_ = true;
        }
    }
    void TriggerLoginGame(std::string_view service) override {
        static const std::unordered_map<std::string_view, void (*)()> triggers{
            {"MasterPassService", &MasterPassService::TriggerLoginGame},
            {"BlackFridayService", &BlackFridayService::TriggerLoginGame},
            {"ChristmasIapService", &ChristmasIapService::TriggerLoginGame},
            {"DazzlingDropService", &DazzlingDropService::TriggerLoginGame},
            {"ValentineIapService", &ValentineIapService::TriggerLoginGame},
            {"WomenDayService", &WomenDayService::TriggerLoginGame},
            {"SpringDayIapService", &SpringDayIapService::TriggerLoginGame},
            {"StarterPackIapService", &StarterPackIapService::TriggerLoginGame},
            {"Recurring1Plus1Service", &Recurring1Plus1Service::TriggerLoginGame},
            {"RecurringOneOrAllService", &RecurringOneOrAllService::TriggerLoginGame},
            {"SummerOffer1Service", &SummerOffer1Service::TriggerLoginGame},
            {"SummerOffer2Service", &SummerOffer2Service::TriggerLoginGame},
            {"SecretDealService", &SecretDealService::TriggerLoginGame},
        };
        auto found = triggers.find(service);
        if (found == triggers.end()) {
            platform::Debug::LogError("GameEntry: no login trigger named " + std::string(service));
            return;
        }
        found->second();
    }
    void InitSurvey() override { SurveyService::Init(); }

    int32_t TotalLevel() override {
        auto* config = GeneralConfig::Current();
        return config ? config->TotalLevel() : 0;
    }
    void CreateLevelLoopData() override {
        if (GameData* data = GameData::Instance()) data->OnCreateLevelLoopData();
    }
    void UpdateLevelLoopData() override {
        if (GameData* data = GameData::Instance()) data->OnUpdateLevelLoopData();
    }

    bool IsSignedIn() override { return AuthService::Instance().IsSignedIn(); }
    void SignOut() override { AuthService::Instance().SignOut(); }
    void CaptureIdentity() override {
        UserIdentityStore::CaptureFromFirebaseUser(AuthService::Instance().CurrentUser());
    }
    void KickBootCloudSync() override { CloudSyncService::SyncCloudInBackground(SyncReason::Boot); }

    TrustTimeSource* TrustTimeProvider() override {
        ::TrustTimeProvider* provider = ::TrustTimeProvider::Instance();
        if (!provider) return nullptr;
        trustTime_ = std::make_unique<TrustTimeProviderSource>(*provider);
        return trustTime_.get();
    }

    bool MediationInitialized() override { return MediationManager::IsInitialize; }
    bool MediationShowingAds() override { return MediationManager::IsShowingAds; }

    bool EventCycleExists() override { return EventCycleManager::Instance() != nullptr; }
    bool IsTokenCollectionEnabled() override { return EventService::IsTokenCollectionEnabled(); }
    void EnsureJoined(const std::string& eventId) override {
        if (auto* cycles = EventCycleManager::Instance()) cycles->EnsureJoined(eventId);
    }
    void RunMigration(IDataMigrationStep& step) override { DataMigrationRunner::Run(&step); }
    void ReconcileSummerPass() override { MasterPassSummerPassMigrationStep::ReconcileCurrentCycle(); }
    void ReconcileHalloweenPass() override { MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle(); }
    std::unique_ptr<NoAdsTimeManager> CreateNoAdsTimeManager(platform::Behaviour* host) override {
        return std::make_unique<NoAdsTimeManager>(host);
    }
    std::unique_ptr<WelcomeBackRuntime> CreateWelcomeBack(platform::Behaviour* host) override {
        return std::make_unique<WelcomeBackRuntime>(host);
    }
    bool RemovePreviewGameplayEnabled() override {
        return RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled();
    }
    void TryShowNoConnectionPopUp() override {
        if (auto* service = NoConnectionService::Instance()) service->TryShowNoConnectionPopUp();
    }

    void EntryRemoteConfigFetched(platform::Behaviour* host, bool leftLoading) override {
        NotificationPermissionService::OnEntryRemoteConfigFetched(host, leftLoading);
    }
    void ReloadBootConfigs() override { LoadConfigs().Forget(); }
    void UpdateRemoteMusicBG() override {
        if (GameData* data = GameData::Instance()) data->UpdateRemoteMusicBG();
    }
    bool IsStarterPackIapEnabled() override { return EventService::IsStarterPackIapEnabled(); }
    bool CanInitStarterPack() override { return StarterPackIapService::CanInitStarterPack(); }
    void CheckEndStarterPackSession(bool initSpecialDeal) override {
        StarterPackIapService::CheckEndSession(initSpecialDeal);
    }
    // The special deal's window: starts it when it may show, else enters its last chance.
    void TryGetSpecialDealStartTime() override {
        if (GameData* data = GameData::Instance()) data->TryGetSpecialDealStartTime();
    }

    void RebuildNotifications() override { LocalNotificationService::Rebuild(); }
    void RebuildNotificationsOnQuit() override { LocalNotificationService::RebuildOnQuit(); }

    void HideBanner() override { RuzIRE::HideBanner(); }
    void ShowBanner() override { RuzIRE::ShowBanner(); }
    void ReloadRuntimeDataFromPrefs() override { CloudSyncService::ReloadRuntimeDataFromPrefs(); }
    // The legacy segment value becomes an id; a resolved player's segment script is applied again
    // over the restored remote-value copies and "user_scenario" reported again.
    void MigrateCampaignSegment() override {
        CampaignSegmentService::MigrateLegacySegmentIdIfNeeded();
        if (CampaignSegmentService::IsResolved())
            if (auto* campaign = AFCampaignTracking::Instance()) campaign->RefreshAfterCloudSync();
    }
    // After a restore: reads the restored window (an unreadable one counts as in its last chance).
    void GetSpecialDealStartTime() override {
        if (GameData* data = GameData::Instance()) data->GetSpecialDealStartTime();
    }
    void ResetRunDataForSyncCloud() override { TempData::InitForSyncCloud(); }

    void NotifyLevelEnded() override { OdeeoAds::NotifyLevelEnded(); }
    bool TryDeferLevelExit(std::function<void()> continuation) override {
        return LevelExitGate::TryDefer(std::move(continuation));
    }
    void StopMusic(float fadeDuration) override {
        if (auto* settings = SettingManager::Instance()) settings->StopMusic(fadeDuration, nullptr);
    }

    ~GameBootServices() override {
        AnalyticsBoot::UninstallBindings();
        if (segmentSubscribed_) {
            UserSegmentData::OnChangeData.Remove(&UserSegmentUtils::UpdateUserSegmentType);
            UserSegmentData::OnChangeData.Remove(&UserSegmentUtils::UpdateUserSegmentTier);
        }
    }

  private:
    std::unique_ptr<TrustTimeProviderSource> trustTime_;
    bool segmentSubscribed_ = false;
};

}  // namespace

std::unique_ptr<BootServices> MakeGameBootServices() {
    return std::make_unique<GameBootServices>();
}
