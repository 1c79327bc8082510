/*
 * Runs the boot behind the loading screen and moves the player on to the first scene. OnAwake
 * creates the early services, and OnStart launches a coroutine of guarded steps that load records
 * and configs, attach listeners and count milestones. Meanwhile Update paces the progress bar from
 * those milestones and the load time, and FinishBoot migrates stored data, closes the boot cloud
 * gate and changes scene. The same component later covers scene changes with a fade, redoes much
 * of the boot work after a cloud restore, and saves on pause and quit. Event pointers and
 * delegates are kept as members so that OnDestroy can detach them.
 */
#include "boot/GameEntry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "ads/startup/CheckQC.h"
#include "ads/NoAdsTimeManager.h"
#include "ads/startup/AppOpenAdManager.h"
#include "events/seasonal/TokenCollectionEventCycleMigrationStep.h"
#include "events/seasonal/TokenCollectionLegacyMigrationStep.h"
#include "events/seasonal/TokenCollectionMigrationRecordResetStep.h"
#include "events/seasonal/TokenCollectionThresholdMigrationStep.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "events/streaks/win_streak/WinStreakOct26ProgressMigrationStep.h"
#include "events/streaks/win_streak/WinStreakU87ProgressMigrationStep.h"
#include "boot/CleanerService.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/vip/NoAdsBanner.h"

namespace {

// Links the handler registered in OnAwake with the delayed Invoke in ChangeSceneBasedOnLevel; both
// must use this same string.
constexpr const char* kNoConnectionInvoke = "TryToShowNoConnectionPopUp";

// The offers whose login trigger runs at boot, in order; the ones marked also run at each day change.
struct LoginTrigger {
    // Key passed to TriggerLoginGame, and also the step name in the log when that trigger throws.
    const char* service;
    bool onDayChange;
};
// InitForSyncCloud walks this table too, but holds SecretDealService back until the data
// migrations have run, so renaming that entry means changing the comparison there as well.
constexpr LoginTrigger kBootLoginTriggers[] = {
    {"MasterPassService", true},         {"BlackFridayService", true},    {"ChristmasIapService", true},
    {"DazzlingDropService", true},       {"ValentineIapService", false},  {"WomenDayService", false},
    {"SpringDayIapService", false},      {"StarterPackIapService", true}, {"Recurring1Plus1Service", false},
    {"RecurringOneOrAllService", false}, {"SummerOffer1Service", false},  {"SummerOffer2Service", false},
    {"SecretDealService", true},
};

}  // namespace

// ---------------------------------------------------------------- creation and destruction

GameEntry::GameEntry() = default;
GameEntry::~GameEntry() = default;

void GameEntry::OnAwake() {
    // Registered this early so the name is already known when ChangeSceneBasedOnLevel schedules
    // it.
    RegisterInvokable(kNoConnectionInvoke, [this] { TryToShowNoConnectionPopUp(); });
    // Before any frame: the backend bridge checks its dependencies on its first frame, and the
    // analytics layer must be listening before the first event is sent.
    Step("AnalyticsBoot.CreateRunServices", [this] { services().CreateRunServices(); });
}

// The two runtimes built with this component go first, then every listener that points back at it,
// and the base class is torn down last.
void GameEntry::OnDestroy() {
    welcomeBack_.reset();
    noAdsTimeManager_.reset();
    RemoveDayChangeListeners();
    UnregisterEntryTrustTimeWait();
    DetachListeners();
    KitEntryScene::OnDestroy();
}

// Can be called repeatedly: a null pointer means nothing is attached. Both the ready handler and
// OnDestroy come through here, and removal relies on a newly built delegate for the same object
// and method matching the one added.
void GameEntry::DetachBackendReady() {
    if (backendReady_)
        backendReady_->Remove(platform::Delegate<>(this, &GameEntry::OnFirebaseReady_BootSync));
    backendReady_ = nullptr;
}

void GameEntry::DetachRemoteConfigFetched() {
    if (remoteConfigFetched_)
        remoteConfigFetched_->Remove(platform::Delegate<bool>(this, &GameEntry::OnRemoteConfigFetched));
    remoteConfigFetched_ = nullptr;
}

void GameEntry::DetachListeners() {
    DetachBackendReady();
    DetachRemoteConfigFetched();
    // These two events belong to other components, which may already be gone by now, hence the
    // check before each removal.
    if (auto* ad = appOpen.Get())
        ad->OnAdOpenedEvent.Remove(platform::Delegate<>(this, &GameEntry::OnAppOpenAdOpened));
    if (auto* qc = checkQc.Get())
        qc->OnConfigFetched.Remove(platform::Delegate<>(this, &GameEntry::OnQcConfigFetched));
}

// isFirstOpen is read later in two places: OnFirebaseReady_BootSync signs out an old account, and
// CheckSetTimeUserStartGame stamps the current time instead of a backdated one.
void GameEntry::OnNewGame() {
    services().CreateNewPlayer();
    isFirstOpen = true;
}

// ---------------------------------------------------------------- start routine

namespace {

void LogStepFailure(const char* name, const std::exception_ptr& error) {
    platform::Debug::LogError(std::string("[Boot] Start step ") + name +
                              " failed: " + platform::ExceptionMessage(error));
}

// Covers failures that happen while a task is running; Step only catches what is thrown while the
// task is being started.
void LogIfFaulted(const char* name, const platform::Task<>& task) {
    if (task.IsFaulted()) LogStepFailure(name, task.Exception());
}

}  // namespace

// Runs the body at once and turns any exception, of whatever type, into a log line, so one failing
// service cannot stop the steps after it. The result tells the caller whether it may use what the
// body produced. Because the body never outlives the call, callers can capture locals by
// reference.
bool GameEntry::Step(const char* name, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        LogStepFailure(name, std::current_exception());
        return false;
    }
}

void GameEntry::OnStart() {
    started_ = true;
    StartCoroutine(StartRoutine());
}

// The order carries dependencies: records are loaded before the steps that read the player, and
// the day-change service is set up before listeners are added to it. The coroutine gives up
// control only at its two awaits; everything between them runs in one go.
platform::Routine GameEntry::StartRoutine() {
    BootServices& s = services();
    Step("KitEntryScene.OnStart", [&] { KitEntryScene::OnStart(); });
    Step("StartEntryTrustTimeWait", [&] { StartEntryTrustTimeWait(); });
    Step("DynamicLanguagesFontLoader.UpdateNewLanguage", [&] { s.UpdateNewLanguage(); });
    // Opened before the backend listener is attached below, because OnFirebaseReady_BootSync
    // starts no cloud sync while the gate is closed.
    Step("BootCloudGate", [&] {
        platform::Debug::Log("[BootCloud] Boot gate OPEN");
        SetBootCloudApplyGateOpen(true);
    });
    Step("AppServices.Initialize", [&] { s.InitializeAppServices(); });
    Step("FirebaseManager.onFirebaseInitSuccess", [&] {
        // The event pointer is kept so the handler can detach itself after its first call; null
        // means there is nothing to listen to.
        backendReady_ = s.BackendReady();
        if (backendReady_)
            backendReady_->Add(platform::Delegate<>(this, &GameEntry::OnFirebaseReady_BootSync));
    });
    Step("LoadingContainer", [&] {
        auto* container = loadingContainer.Get();
        // Cached here for the fades in ChangeScene and CheckDestroy. When it is missing,
        // ChangeScene still loads the scene, just without the fade.
        _cgLoadingContainer = container ? container->GetComponent<platform::CanvasGroup>() : nullptr;
        if (!_cgLoadingContainer)
            platform::Debug::LogError(
                "GameEntry: loadingContainer has no CanvasGroup (the fade group of the "
                "loading cover); scene changes will not fade");
        if (auto* slider = loading_slider.Get()) slider->SetValue(0.f);
    });
    Step("GameData.Load", [&] { s.LoadRecords(); });
    // First of four milestones: records loaded, configs loaded, first level warmed up, remaining
    // steps done. Each one lets the progress bar move further, through LoadedShare.
    ++startMilestones_;
    // Purchasing starts on the loaded record: a purchase the store delivers again at its start is
    // granted into it.
    Step("IAP.Start", [&] {
        if (auto* iap = iapObject.Get()) iap->SetActive(true);
    });
    Step("UserScoringData.InitValue", [&] { s.InitScoringValues(); });
    Step("HeartSystemManager.OnStart", [&] { s.StartHearts(); });
    Step("LocalNotificationService.OnEnterGame", [&] { s.EnterLocalNotifications(); });
    Step("NotificationPermissionService.OnEntryStart", [&] { s.EntryNotificationPermission(this); });
    Step("FirebaseManager.OnRemoteConfigFetched", [&] {
        remoteConfigFetched_ = s.RemoteConfigFetched();
        if (remoteConfigFetched_)
            remoteConfigFetched_->Add(platform::Delegate<bool>(this, &GameEntry::OnRemoteConfigFetched));
    });
    Step("AppOpenAdManager.OnAdOpenedEvent", [&] {
        if (auto* ad = appOpen.Get())
            ad->OnAdOpenedEvent.Add(platform::Delegate<>(this, &GameEntry::OnAppOpenAdOpened));
    });
    Step("CheckQC.OnConfigFetched", [&] {
        if (auto* qc = checkQc.Get())
            qc->OnConfigFetched.Add(platform::Delegate<>(this, &GameEntry::OnQcConfigFetched));
    });
    Step("EventConfigs.Init", [&] { s.InitEventConfigs(); });
    Step("GameData.UpdateAddBoxSnapshot", [&] { s.UpdateAddBoxSnapshot(true); });

    // Declared outside the step because the await has to happen in the coroutine itself, not
    // inside the lambda. IsValid covers a call that returned without giving a task to wait for.
    platform::Task<> configs;
    if (Step("KitConfigManager.Load", [&] { configs = s.LoadBootConfigs(); }) && configs.IsValid()) {
        co_await configs;
        LogIfFaulted("KitConfigManager.Load", configs);
    }
    ++startMilestones_;

    // ChangeSceneBasedOnLevel sends a level 1 player straight into gameplay, so only that player
    // gets the level template loaded ahead.
    if (s.PlayerLevel() == 1) {
        platform::Task<> preload;
        bool started = Step("KitResource.LoadAsync", [&] {
            // The first level in play order can have another number as an asset: if order 1 maps
            // to 7, the path becomes Levels/Level7.
            int32_t realLevel = s.RealLevelByOrder(1, true);
            preload = s.PreloadLevelTemplate(platform::Format("Levels/Level{0}", realLevel));
        });
        if (started && preload.IsValid()) {
            co_await preload;
            // Only a warm-up: the template itself is dropped, a failure is just logged.
            LogIfFaulted("KitResource.LoadAsync", preload);
        }
    }
    // Counted whether or not the preload ran; otherwise the bar would be held back for every
    // player above level 1.
    ++startMilestones_;

    Step("CheckUpdateLevel", [&] {
        CheckedUpdateLevel = checkUpdateLevel;
        if (checkUpdateLevel) CheckUpdateLevel();
    });
    Step("RuzIRE.IsAdsBlocked", [&] {
        if (s.IsAdsBlocked()) SkipLoading();
    });
    Step("KitPool.RegisterPool", [&] {
        for (auto& preload : preloadAssets) s.RegisterPool(preload.asset.Get(), preload.number);
    });
    Step("NoAdsBanner.Init", [&] {
        if (auto* banner = noAdsBanner.Get()) banner->Init();
    });
    Step("GameData.CheckResetBoosterUsed", [&] { s.CheckResetBoosterUsed(); });
    Step("GameData.CheckIncreaseDailyDay", [&] { s.CheckIncreaseDailyDay(); });
    Step("NoAdsPromptService.MigrateLegacyFlags", [&] { s.MigrateNoAdsPromptFlags(); });
    Step("DailyNoAdsService.SynchronizeDeviceDate", [&] { s.SynchronizeDailyNoAds(); });
    Step("DayChangeService.Init", [&] {
        // Has to come before the other AddDayChangeListener calls, which do nothing while
        // dayChanged_ is null.
        dayChanged_ = s.InitDayChange();
        AddDayChangeListener([this] { services().SynchronizeDailyNoAds(); });
    });
    Step("TempData", [&] {
        TempData::IsBlockAFPurchase = false;
        TempData::IsLevelValidate = false;
    });
    Step("GameData.RemoveOldCoinSpendHistory", [&] {
        s.RemoveOldCoinSpendHistory();
        AddDayChangeListener([this] { services().RemoveOldCoinSpendHistory(); });
    });
    Step("UserSegmentData.LoginGame", [&] {
        // Added before the login call, so a throw from that call still leaves the day-change login
        // in place.
        AddDayChangeListener([this] { services().UserSegmentLogin(); });
        s.UserSegmentLogin();
    });
    // Each trigger gets its own step, so one failing offer does not keep the following ones from
    // running. A trigger that throws also skips its day-change registration, since that comes
    // after the call.
    for (const LoginTrigger& trigger : kBootLoginTriggers) {
        Step(trigger.service, [&] {
            s.TriggerLoginGame(trigger.service);
            if (trigger.onDayChange) {
                // The listener keeps its own copy of the key, as it runs long after this loop has
                // ended.
                std::string service = trigger.service;
                AddDayChangeListener([this, service] { services().TriggerLoginGame(service); });
            }
        });
    }
    Step("SurveyService.Init", [&] { s.InitSurvey(); });
    Step("CheckSetTimeUserStartGame", [&] { CheckSetTimeUserStartGame(false); });
    ++startMilestones_;
    startRoutineDone_ = true;
}

// The handle is stored as well as added, because a lambda can only be removed later through the
// delegate that wrapped it. Without a day-change service the listener is dropped.
void GameEntry::AddDayChangeListener(std::function<void()> listener) {
    if (!dayChanged_) return;
    platform::Delegate<> handle(std::move(listener));
    dayChanged_->Add(handle);
    dayChangeListeners_.push_back(std::move(handle));
}

void GameEntry::RemoveDayChangeListeners() {
    // The day-change service outlives this component: nothing may call back into it afterwards.
    if (dayChanged_)
        for (auto& handle : dayChangeListeners_) dayChanged_->Remove(handle);
    dayChangeListeners_.clear();
    dayChanged_ = nullptr;
}

// ---------------------------------------------------------------- callbacks of the start

void GameEntry::OnAppOpenAdOpened() {
    // Stops Update from trying to show another app-open ad.
    aoaOpened = true;
    if (auto* ad = appOpen.Get()) ad->SetStopLoopLoadAOA(true);
    SkipLoading();
}

void GameEntry::OnQcConfigFetched() {
    BootServices& s = services();
    // Ends the wait for an app-open ad when none is wanted. With show_open_ads on and
    // show_open_ads_first_open off, an open count of 1 skips the wait while a count of 2 keeps it.
    if (!s.GetRemoteBool("show_open_ads") ||
        (!s.GetRemoteBool("show_open_ads_first_open") && s.AppOpenCount() <= 1))
        SkipLoading();
}

// Runs once per boot. The sign-out comes before the identity is captured, so a first open never
// captures the old account, and the sync is kicked last, when the sign-in state is settled.
void GameEntry::OnFirebaseReady_BootSync() {
    BootServices& s = services();
    platform::Debug::Log(platform::Format("[BootCloud] Firebase READY. GateOpen={0}",
                                          BootCloudApplyGateOpen() ? "True" : "False"));
    // A fresh install never keeps an old sign-in.
    if (isFirstOpen && s.IsSignedIn()) s.SignOut();
    if (s.IsSignedIn()) s.CaptureIdentity();
    // Detached before the gate check so that both outcomes leave no listener behind.
    DetachBackendReady();
    // FinishBoot closes the gate just before the scene change; a backend that gets ready after
    // that must not start a boot sync any more.
    if (!BootCloudApplyGateOpen()) {
        platform::Debug::Log("[BootCloud] Firebase ready BUT gate already CLOSED -> skip kick boot sync");
        return;
    }
    platform::Debug::Log("[BootCloud] Kick boot cloud sync");
    s.KickBootCloudSync();
}

// Handles one fetch result and detaches first. A failed fetch skips the reload but still goes on
// with the configs already loaded, whereas a reload that throws ends the handler before music and
// offers are touched.
void GameEntry::OnRemoteConfigFetched(bool isSuccess) {
    BootServices& s = services();
    DetachRemoteConfigFetched();
    s.EntryRemoteConfigFetched(this, TempData::IsDoneLoading);
    if (isSuccess) {
        try {
            s.ReloadBootConfigs();
        } catch (const std::exception& e) {
            platform::Debug::LogError(
                platform::Format("Reload config after remote fetch failed: {0}", e.what()));
            return;
        }
    }
    s.UpdateRemoteMusicBG();
    // The starter pack takes precedence: the special deal start time is only tried when the pack
    // is disabled or cannot be initialised.
    if (s.IsStarterPackIapEnabled() && s.CanInitStarterPack()) {
        s.CheckEndStarterPackSession(true);
        return;
    }
    s.TryGetSpecialDealStartTime();
}

// ---------------------------------------------------------------- trusted-time wait

void GameEntry::StartEntryTrustTimeWait() {
    // Taken before the provider is asked, so the timeout in CanFinishEntryTrustTimeWait counts
    // from here and overlaps with the normal load time.
    _entryTrustTimeStart = platform::Time::realtimeSinceStartup();
    _entryTrustTimeProvider = services().TrustTimeProvider();
    // With no provider, or with one that is already trusted, there is nothing to wait for and the
    // wait counts as done at once.
    if (_entryTrustTimeProvider && !_entryTrustTimeProvider->IsTrusted()) {
        _entryTrustTimeDone = false;
        trustedTimeListener_ = platform::Delegate<>([this] { OnEntryTrustedTime(); });
        // The listener is added before the request, so an answer given during the request call
        // itself is not missed.
        _entryTrustTimeProvider->OnTrustedTime().Add(trustedTimeListener_);
        _entryTrustTimeProvider->RequestTrustedTime();
    } else {
        _entryTrustTimeDone = true;
    }
}

void GameEntry::OnEntryTrustedTime() {
    _entryTrustTimeDone = true;
    UnregisterEntryTrustTimeWait();
}

// Reached from the answer, the timeout and OnDestroy. Clearing the provider makes later calls do
// nothing.
void GameEntry::UnregisterEntryTrustTimeWait() {
    if (_entryTrustTimeProvider) {
        _entryTrustTimeProvider->OnTrustedTime().Remove(trustedTimeListener_);
        _entryTrustTimeProvider = nullptr;
    }
}

// Not a pure query: the first call past the timeout marks the wait as done and detaches the
// listener. With a wait begun at 2 s and a timeout of 5 s, for example, calls return false until 7
// s unless the trusted time arrives earlier.
bool GameEntry::CanFinishEntryTrustTimeWait() {
    if (_entryTrustTimeDone) return true;
    if (platform::Time::realtimeSinceStartup() - _entryTrustTimeStart < TrustTimeEntryTimeout) return false;
    platform::Debug::Log("[TrustTime] Entry wait timeout");
    _entryTrustTimeDone = true;
    UnregisterEntryTrustTimeWait();
    return true;
}

// ---------------------------------------------------------------- loading screen

void GameEntry::Update() {
    // Cleared by FinishBoot, after which this method does nothing for the rest of the component's
    // life.
    if (!canLoading) return;
    BootServices& s = services();
    // The app-open ad is tried every frame until one opens.
    if (s.MediationInitialized() && !s.MediationShowingAds() && !aoaOpened) {
        if (auto* ad = appOpen.Get(); ad && ad->CanShowAd()) ad->ShowAppOpenAd();
    }
    timeLoadTracking += platform::Time::deltaTime();
    UpdadeProgress();
    // The trusted-time check is evaluated only once the load time is used up, so a timeout is
    // noticed at that point at the earliest.
    if (timeLoadTracking >= totalTimeLoad && CanFinishEntryTrustTimeWait()) FinishBoot();
}

// The trusted time counts as one more unit beside the start milestones. If StartMilestones were 4,
// two milestones without a trusted time would give 2/5 = 0.4. The min keeps the share from passing
// 1 when more milestones are counted than declared.
float GameEntry::LoadedShare() const {
    const int done = std::min(startMilestones_, StartMilestones) + (_entryTrustTimeDone ? 1 : 0);
    return static_cast<float>(done) / static_cast<float>(StartMilestones + 1);
}

void GameEntry::UpdadeProgress() {
    if (!loadingContainer) return;
    // A load time of zero or less counts as fully elapsed, which also avoids dividing by zero.
    float p = totalTimeLoad > 0.f ? std::min(timeLoadTracking / totalTimeLoad, 1.f) : 1.f;
    // The load time paces the bar (it also waits for an app-open ad), but the bar never runs
    // ahead of the work really done: a slow step or a late trusted time holds it, short of the end.
    const float loaded = LoadedShare();
    // With 3 s of a 5 s load time elapsed, p is 0.6; if the loaded share is 0.4, the bar stops at
    // 0.4 and reads 40%. NearlyLoaded caps it further while any work is open.
    if (loaded < 1.f) p = std::min(p, std::min(loaded, NearlyLoaded));
    auto* slider = loading_slider.Get();
    // The bar never moves back when the load time is lengthened.
    if (slider && slider->value() >= p) return;
    if (slider) slider->SetValue(p);
    // The cast truncates, so 0.999 reads 99% and the full 100% appears only when p reaches 1.
    if (auto* text = txt_progress.Get()) text->SetText(std::to_string(static_cast<int>(p * 100.f)) + "%");
}

void GameEntry::FinishBoot() {
    BootServices& s = services();
    // Cleared first, so Update cannot enter this method a second time.
    canLoading = false;
    // Whatever held the bar short, the wait is over: it shows the end while the cover stays.
    if (auto* slider = loadingContainer ? loading_slider.Get() : nullptr; slider && slider->value() < 1.f) {
        slider->SetValue(1.f);
        if (auto* text = txt_progress.Get()) text->SetText("100%");
    }
    if (auto* ad = appOpen.Get()) ad->SetStopLoopLoadAOA(true);
    platform::Debug::Log("[BootCloud] Boot finished -> CLOSE gate (prepare change scene)");
    // Stored data is converted before the runtimes below are created and before the next scene
    // loads, so both start from migrated records.
    RunEntryDataMigrations();
    SetBootCloudApplyGateOpen(false);
    // The loading state never comes back: each remaining step is guarded so the scene change
    // always happens.
    Step("NoAdsTimeManager", [&] { noAdsTimeManager_ = s.CreateNoAdsTimeManager(this); });
    Step("WelcomeBackRuntime", [&] { welcomeBack_ = s.CreateWelcomeBack(this); });
    // Comes after the welcome-back runtime is created, the same order as in InitForSyncCloud, so
    // the stored login still holds its earlier value during that creation.
    Step("RecordLegacyLogin", [&] { RecordLegacyLogin(); });
    Step("ChangeSceneBasedOnLevel", [&] { ChangeSceneBasedOnLevel(false); });
    // OnRemoteConfigFetched passes this flag on, which tells a fetch that ends during loading from
    // one that ends later.
    TempData::IsDoneLoading = true;
}

bool GameEntry::IsLoadingScreenShowing() const {
    auto* container = loadingContainer.Get();
    return container && container->activeInHierarchy();
}

// ---------------------------------------------------------------- boot end work

void GameEntry::RunEntryDataMigrations() {
    // Guarded here for both callers: a failing migration must neither keep the boot on the loading
    // screen nor leave a restored runtime half re-initialised.
    try {
        // The steps share this one guard: when one throws, those after it are skipped for this
        // run, and the caller carries on.
        RunEntryDataMigrationSteps();
    } catch (const std::exception& e) {
        platform::Debug::LogError(
            platform::Format("[BootCloud] Entry data migrations failed: {0}", e.what()));
    }
}

namespace {

// Runs the step only once its feature converts something (see ConvertsStoredState): the runner
// records every step it runs, and an empty one recorded at this version would never run again.
template <class Step>
void RunWhenItConverts(BootServices& s) {
    // Decided at compile time, so ConvertsStoredState has to be a constant of the step type; for a
    // false one neither the step object nor the runner call is generated.
    if constexpr (Step::ConvertsStoredState) {
        Step step;
        s.RunMigration(step);
    }
}

}  // namespace

void GameEntry::RunEntryDataMigrationSteps() {
    BootServices& s = services();
    RunTokenCollectionEntry();
    RunWhenItConverts<WinStreakU87ProgressMigrationStep>(s);
    RunWhenItConverts<WinStreakOct26ProgressMigrationStep>(s);
    // Each pass is reconciled before its own migration step runs, here and for the Halloween pass
    // below.
    s.ReconcileSummerPass();
    RunWhenItConverts<MasterPassSummerPassMigrationStep>(s);
    s.ReconcileHalloweenPass();
    RunWhenItConverts<MasterPassHalloweenPassMigrationStep>(s);
}

void GameEntry::RunTokenCollectionEntry() {
    BootServices& s = services();
    // The checks are repeated on each run, so a player who is at level 14 now is picked up by a
    // later boot or restore once level 15 is reached.
    if (!s.HasPlayer() || !s.EventCycleExists() || !s.IsTokenCollectionEnabled() || s.PlayerLevel() < 15)
        return;
    s.EnsureJoined("token_collection");
    // First: earlier builds recorded the three steps while they were empty; this forgets those
    // records, once, so the steps below run for real on such a device.
    RunWhenItConverts<TokenCollectionMigrationRecordResetStep>(s);
    RunWhenItConverts<TokenCollectionEventCycleMigrationStep>(s);
    RunWhenItConverts<TokenCollectionLegacyMigrationStep>(s);
    RunWhenItConverts<TokenCollectionThresholdMigrationStep>(s);
}

// Brings the level loop data in line with the current number of levels. A record whose
// last-version maximum is below 1 gets fresh loop data instead.
void GameEntry::CheckUpdateLevel() {
    BootServices& s = services();
    GameData* record = GameData::Instance();
    if (!record) return;
    if (record->MaxLevelLastVer() < 1) {
        s.CreateLevelLoopData();
        return;
    }
    int32_t total = s.TotalLevel();
    // A stored maximum above the total is cut down: 320 with 300 levels becomes 300 and needs no
    // update. A stored 280 stays as it is and triggers the update.
    record->SetMaxLevelCurrentVer(std::min(record->MaxLevelCurrentVer(), total));
    if (record->MaxLevelCurrentVer() < total) s.UpdateLevelLoopData();
}

void GameEntry::CheckSetTimeUserStartGame(bool isSaveProgress) {
    GameData* record = GameData::Instance();
    // MaxValue marks a start time that was never set, so the value is written once and later calls
    // leave it alone.
    if (!record || record->TimeUserStartGame() != platform::DateTime::MaxValue()) return;
    platform::DateTime now = platform::DateTime::Now();
    // Only a first open during boot counts as starting now. An existing player without a stored
    // time, or any restored record, is dated 100 days back and so does not look newly started.
    if (!isSaveProgress && isFirstOpen)
        record->SetTimeUserStartGame(now);
    else
        record->SetTimeUserStartGame(now - platform::TimeSpan::FromDays(100));
}

// Uses the device clock, which can be set back: with 2000 stored and a clock reading 1000, the
// 2000 stays.
void GameEntry::RecordLegacyLogin() {
    GameData* record = GameData::Instance();
    if (!record) return;
    int64_t now = platform::DeviceClock::UtcNow().ToUnixTimeSeconds();
    // The stored login never moves back.
    if (now >= record->LastLoginUnixTime()) record->SetLastLoginUnixTime(now);
}

// ---------------------------------------------------------------- scene choice and changes

void GameEntry::ChangeSceneBasedOnLevel(bool isShowTransition) {
    BootServices& s = services();
    int32_t level = s.PlayerLevel();
    // Level 1 goes to gameplay in any case. Level 3 goes there only with the remove-preview
    // setting on, and from level 5 the home scene is chosen.
    bool gameplay = (s.RemovePreviewGameplayEnabled() && level < 5) || level == 1;
    if (auto* entry = KitEntryScene::Instance())
        entry->ChangeScene(gameplay ? GameplayScene : HomeScene, isShowTransition);
    Invoke(kNoConnectionInvoke, 2.0f);
}

void GameEntry::TryToShowNoConnectionPopUp() {
    // Set before the attempt below, so the popup is already allowed when the service is asked.
    TempData::IsAllowShowNoConnectionPopUp = true;
    services().TryShowNoConnectionPopUp();
}

// Leaving gameplay may be put off by the level-exit service, which then holds a continuation that
// calls this method again from the top. Otherwise the scene loads directly, behind the cover, or
// once the cover has faded in.
void GameEntry::ChangeScene(const std::string& sceneName, bool isShowTransition) {
    BootServices& s = services();
    OnChangeSceneRequested.Invoke(sceneName);
    s.NotifyLevelEnded();
    if (platform::SceneManager::GetActiveScene().name == GameplayScene) {
        // Held as a Ref because this component may be destroyed before the continuation runs; in
        // that case the continuation does nothing.
        platform::Ref<GameEntry> self(this);
        auto continuation = [self, sceneName, isShowTransition] {
            if (auto* entry = self.Get()) entry->ChangeScene(sceneName, isShowTransition);
        };
        if (s.TryDeferLevelExit(continuation)) return;
    }
    // Placed after the deferral, so a postponed exit is not counted until it really goes ahead.
    CleanerService::UpdateCleanUpCount();

    auto* container = loadingContainer.Get();
    if (!isShowTransition || !container) {
        platform::SceneManager::LoadScene(sceneName);
        return;
    }
    container->SetActive(true);
    if (auto* slider = loading_slider.Get()) {
        // Hides the whole progress bar by switching off the slider's parent; during a scene change
        // the cover shows only its in-game caption.
        if (auto* parent = slider->transform().parent()) parent->gameObject().SetActive(false);
    }
    if (auto* caption = txtLoadingContainer.Get()) caption->SetActive(false);
    if (auto* caption = txtLoadingContainer_InGame.Get()) caption->SetActive(true);
    s.StopMusic(1.0f);
    // Captures the name by value, because with a fade this runs after the method has returned.
    auto load = [sceneName] {
        platform::SceneManager::LoadScene(sceneName);
        CleanerService::CleanUp();
    };
    auto* group = _cgLoadingContainer.Get();
    if (!group) {
        // Without a fade group nothing would ever finish a fade: load behind the shown cover.
        load();
        return;
    }
    // The cover was activated above, so its alpha is reset to make the fade start from transparent
    // whatever an earlier fade left behind.
    group->SetAlpha(0.f);
    platform::DOFade(group, 1.f, FADE_DURATION).OnComplete(load);
}

// Fades the cover out and deactivates it only when the fade has completed. The component is looked
// up again in both callbacks, since it can be destroyed during the wait or during the fade.
void GameEntry::CheckDestroy() {
    if (!loadingContainer) return;
    platform::Ref<GameEntry> self(this);
    CoroutineUtils::WaitNextFrame(
        this,
        [self] {
            auto* entry = self.Get();
            if (!entry) return;
            auto* group = entry->_cgLoadingContainer.Get();
            if (!group) return;
            platform::DOFade(group, 0.f, FADE_DURATION).OnComplete([self] {
                auto* e = self.Get();
                if (e && e->loadingContainer) e->loadingContainer->SetActive(false);
            });
        },
        2);
}

// ---------------------------------------------------------------- cloud restore

void GameEntry::InitForSyncCloud(bool checkNewGame) {
    // Redoes the boot work that depends on the records, now on restored data. Unlike in
    // StartRoutine the calls are not wrapped in Step, so an exception leaves this method, apart
    // from standard exceptions in the migrations, which are caught and logged there.
    BootServices& s = services();
    if (checkNewGame) {
        CheckFirstLaunch();
        InitService();
        s.HideBanner();
    } else if (s.IsAdsBlocked()) {
        s.HideBanner();
    } else {
        s.ShowBanner();
    }
    // Has to precede the calls below, which work on the restored data rather than on what was in
    // memory before.
    s.ReloadRuntimeDataFromPrefs();
    if (noAdsTimeManager_) noAdsTimeManager_->Reevaluate();
    // Null until FinishBoot has created it. A restore during boot therefore skips this part and
    // leaves the creation to FinishBoot.
    if (welcomeBack_) {
        // The old runtime is disposed before its replacement is built, so the two are never active
        // together.
        welcomeBack_->Dispose();
        welcomeBack_ = s.CreateWelcomeBack(this);
        RecordLegacyLogin();
    }
    s.InitScoringValues();
    s.StartHearts();
    s.MigrateCampaignSegment();
    CheckUpdateLevel();
    s.CheckResetBoosterUsed();
    s.CheckIncreaseDailyDay();
    s.MigrateNoAdsPromptFlags();
    s.SynchronizeDailyNoAds();
    s.GetSpecialDealStartTime();
    s.UserSegmentLogin();
    for (const LoginTrigger& trigger : kBootLoginTriggers) {
        // Compared as text through string_view; comparing the raw pointers would not reliably
        // match equal strings.
        if (std::string_view(trigger.service) == "SecretDealService") continue;
        s.TriggerLoginGame(trigger.service);
    }
    RunEntryDataMigrations();
    // Held back until here so that this trigger sees the migrated data.
    s.TriggerLoginGame("SecretDealService");
    s.ResetRunDataForSyncCloud();
    // Passing true backdates a missing start time even when isFirstOpen is set, because a restored
    // record belongs to an existing player.
    CheckSetTimeUserStartGame(true);
}

// ---------------------------------------------------------------- app state

void GameEntry::OnApplicationPause(bool paused) {
    BootServices& s = services();
    // A paused app can be ended by the system without a quit callback, so the player is saved here
    // already, after the snapshot is updated.
    if (paused) {
        if (welcomeBack_) welcomeBack_->SetPaused(true);
        s.UpdateAddBoxSnapshot(false);
        if (s.HasPlayer()) s.SavePlayer(false);
        s.RebuildNotifications();
    } else {
        if (welcomeBack_) welcomeBack_->SetPaused(false);
        s.EnterLocalNotifications();
    }
}

void GameEntry::OnApplicationFocus(bool focused) {
    // Only gaining focus refreshes the snapshot; losing it needs no work here.
    if (focused) services().UpdateAddBoxSnapshot(false);
}

void GameEntry::OnApplicationQuit() {
    BootServices& s = services();
    // Without a player there is no record to save, but scoring and notifications are still
    // handled.
    if (s.HasPlayer()) s.SavePlayer(true);
    s.SaveScoring();
    s.RebuildNotificationsOnQuit();
    platform::Debug::Log("Save On Application Quit");
}
