#pragma once
// The game's entry component. It shows the loading screen, starts every service in a fixed order,
// waits for the configured load time and for trusted time, runs the entry data migrations, records
// the login and changes to "Home" or "Gameplay". It owns the app's pause, focus and quit reactions,
// re-initialises the runtime after a cloud restore, and holds the boot cloud gate: while the gate
// is open a cloud copy may still replace local progress during start-up.
//
// Every step of the start order runs in its own guard: a step that throws is logged with its name
// and the boot goes on, so one broken service never leaves the player on the loading screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/KitEntryScene.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"

namespace platform {
class CanvasGroup;
class Slider;
class Text;
}  // namespace platform
class AppOpenAdManager;
class CheckQC;
class NoAdsBanner;
class NoAdsTimeManager;
class WelcomeBackRuntime;

// A template to pre-warm in the object pools.
struct PreloadData {
    platform::Ref<platform::GameObject> asset;
    int number = 0;
};

class GameEntry : public KitEntryScene {
  public:
    GameEntry();
    ~GameEntry() override;

    // The scene names the game changes between.
    static constexpr const char* HomeScene = SceneChanger::HomeScene;
    static constexpr const char* GameplayScene = SceneChanger::GameplayScene;

    static bool BootCloudApplyGateOpen() { return SceneChanger::BootCloudApplyGateOpen(); }
    static void SetBootCloudApplyGateOpen(bool open) { SceneChanger::SetBootCloudApplyGateOpen(open); }

    // ---- scene references, set by the scene ----
    platform::Ref<CheckQC> checkQc;
    platform::Ref<AppOpenAdManager> appOpen;
    platform::Ref<platform::Slider> loading_slider;
    platform::Ref<platform::Text> txt_progress;
    platform::Ref<platform::GameObject> loadingContainer;
    platform::Ref<platform::GameObject> txtLoadingContainer;
    platform::Ref<platform::GameObject> txtLoadingContainer_InGame;
    std::vector<PreloadData> preloadAssets;
    platform::Ref<NoAdsBanner> noAdsBanner;
    // The store listener and purchase manager, inactive until the player record is loaded (then the
    // boot switches it on); none in a scene without purchasing.
    platform::Ref<platform::GameObject> iapObject;
    bool checkUpdateLevel = true;

    // Copy of checkUpdateLevel taken at boot; the level order reads it to choose the new loop.
    static inline bool& CheckedUpdateLevel = SceneChanger::CheckedUpdateLevel;
    // Raised with the target scene name at every scene change request (the changer's event).
    static inline platform::AtomicEvent<std::string>& OnChangeSceneRequested = SceneChanger::OnChangeSceneRequested;

    WelcomeBackRuntime* WelcomeBack() const { return welcomeBack_.get(); }
    NoAdsTimeManager* noAdsTimeManager() const { return noAdsTimeManager_.get(); }

    // ---- boot state ----
    bool aoaOpened = false;
    bool canLoading = true;
    float timeLoadTracking = 0.f;
    float totalTimeLoad = 10.f;
    static constexpr float TrustTimeEntryTimeout = 3.0f;
    static constexpr float FADE_DURATION = 0.4f;
    bool isFirstOpen = false;

    // ---- operations ----
    bool IsLoadingScreenShowing() const override;
    // Ends the loading about a second from now.
    void SkipLoading() { totalTimeLoad = timeLoadTracking + 1.f; }
    // Removes the loading cover two frames from now (the new scene calls it once it has started).
    void CheckDestroy() override;
    void TryToShowNoConnectionPopUp();

    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnNewGame() override;
    void ChangeScene(const std::string& sceneName, bool isShowTransition) override;
    void ChangeSceneBasedOnLevel(bool isShowTransition) override;
    void InitForSyncCloud(bool checkNewGame) override;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The first frame's work has begun: first-launch check done, start routine running.
    bool IsStarted() const { return started_; }
    // The start routine has run every step (tests wait for it).
    bool IsStartRoutineDone() const { return startRoutineDone_; }
    // Whether the boot has finished (gate closed, scene chosen).
    bool IsBootFinished() const { return !canLoading; }
    // The share of the start's real work done (0 to 1): the records loaded, the boot
    // configurations loaded, the first level's template warmed, the rest of the start routine run,
    // and trusted time known (or given up on). The loading bar never shows more than this; until
    // all of it is done it stops short of the end.
    float LoadedShare() const;
    static constexpr float NearlyLoaded = 0.99f;

  private:
    platform::Routine StartRoutine();
    // Runs one named step in a guard; answers whether it completed.
    bool Step(const char* name, const std::function<void()>& body);
    void FinishBoot();
    void UpdadeProgress();
    void CheckUpdateLevel();
    void CheckSetTimeUserStartGame(bool isSaveProgress);
    void RecordLegacyLogin();
    // The entry data migrations in one guard: a throw is logged and ends them.
    void RunEntryDataMigrations();
    void RunEntryDataMigrationSteps();
    void RunTokenCollectionEntry();

    void StartEntryTrustTimeWait();
    void OnEntryTrustedTime();
    void UnregisterEntryTrustTimeWait();
    bool CanFinishEntryTrustTimeWait();

    void OnFirebaseReady_BootSync();
    void OnRemoteConfigFetched(bool isSuccess);
    void OnAppOpenAdOpened();
    void OnQcConfigFetched();
    void AddDayChangeListener(std::function<void()> listener);
    void RemoveDayChangeListeners();
    void DetachBackendReady();
    void DetachRemoteConfigFetched();
    void DetachListeners();


    std::unique_ptr<WelcomeBackRuntime> welcomeBack_;
    std::unique_ptr<NoAdsTimeManager> noAdsTimeManager_;
    bool _entryTrustTimeDone = false;
    float _entryTrustTimeStart = 0.f;
    TrustTimeSource* _entryTrustTimeProvider = nullptr;
    platform::Ref<platform::CanvasGroup> _cgLoadingContainer;

    bool started_ = false;
    bool startRoutineDone_ = false;
    // Milestones of the start routine reached, out of StartMilestones (trusted time is the last share).
    int startMilestones_ = 0;
    static constexpr int StartMilestones = 4;
    platform::Event<>* backendReady_ = nullptr;
    platform::Event<bool>* remoteConfigFetched_ = nullptr;
    platform::Event<>* dayChanged_ = nullptr;
    std::vector<platform::Delegate<>> dayChangeListeners_;
    platform::Delegate<> trustedTimeListener_;
};
