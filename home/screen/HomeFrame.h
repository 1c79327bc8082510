#pragma once
// The home screen: a full-screen frame made anew on every visit of the "Home" scene (by
// HomeController). It shows itself 0.75 s after it was made; each show runs the home entry in a
// fixed order (hooks, live-ops events, buttons, input block, the auto-popup gate, collection
// animations) and the home auto-popup flow starts once the gate has fired, the card-album claim
// chain has ended and 0.75 s more have passed. Without an executable flow step the input unblocks
// as soon as the gate fires.
//
// Other features find it in the scene and use BlockInput / UnblockInput around their reward
// animations and purchases; a block lifts by itself thresholdBlock seconds after the last
// BlockInput.
//
// Main thread only; every wait is a routine on this screen, so it ends with it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/EventBusMessages.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowStepSO.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class AvatarController;
class HomeClaimChain;
class TrustTimeProvider;
class HeartBar;
class LevelHome;
class MenuBarManager;
class ResourcesBar;
struct CampaignSegmentMatch;
// Feature-button components (the services' own folders).
class HomePassIcons;
class TimerCustom;
class TimerEvent;

// Collection-progress components and records (the services' own folders).
class HomeNoticeDot;
class HomeTokenStageBar;
struct MasterPassPayload;

namespace platform {
class Animator;
class Button;
class Image;
class LocalizedText;
class LocalizationManager;
class RectTransform;
class Text;
}  // namespace platform

class HomeFrame : public FrameBase,
                  public platform::IListener<GameEvent>,
                  public platform::IListener<EventExpiredEvent>,
                  public platform::IListener<TokenCollectionGraceDisplayFinishedEvent> {
  public:
    static constexpr const char* TemplateName = "HomeFrame";
    // From creation to the show, and from the end of the claim chain to the flow start.
    static constexpr float ShowDelay = 0.75f;
    static constexpr float FlowStartDelay = 0.75f;

    // Registers the "HomeFrame" template (the screen with its widgets) and the home background.
    static void RegisterTemplates();

    // ---- references set on the template ----
    // The claim chain the flow start and the claims outside the flow wait for (the card album's,
    // set by its home entry); none: nothing to wait for.
    platform::Ref<HomeClaimChain> cardConfig;
    platform::Ref<::MenuBarManager> menuBarManager;
    platform::Ref<::LevelHome> levelHome;
    platform::Ref<ResourcesBar> coinInfo;
    platform::Ref<ResourcesBar> shopCoinInfo;
    platform::Ref<HeartBar> heartInfo;
    // Full-screen object that swallows touches while active.
    platform::Ref<platform::GameObject> blockInputPanel;
    platform::Ref<platform::Button> btnSetting;
    platform::Ref<platform::Button> btnNoAds;
    // Rectangles moved down by yOffset_2 while a token bar shows.
    std::vector<platform::Ref<platform::RectTransform>> targetMoves;

    float yOffset_2 = 206.f;
    // Seconds after which a block lifts by itself.
    float thresholdBlock = 5.f;

    // ---- operations for other features ----
    ResourcesBar* CoinInfo() const;
    HeartBar* HeartInfo() const;
    // (Qualified: inside the class these two names are the accessors.)
    ::MenuBarManager* MenuBarManager() const;
    ::LevelHome* LevelHome() const;
    // shopCoinInfo while the shop page is active in the hierarchy and that bar is set, else
    // coinInfo: the visible bar coins fly to.
    ResourcesBar* GetCurrentCoinBar() const;

    // Shows the block panel, raises the hub's block event and restarts the safety timer.
    void BlockInput();
    // Hides the block panel, raises the hub's unblock event, logs "Unblock Input".
    void UnblockInput();
    bool IsInputBlocked() const;
    // The home entry is still busy: the gate has not resolved its first firing since the last
    // show, the flow runs or is pending, or the card-album claim chain runs.
    static bool IsHomeEntryBusy();

    // ---- home-entry event processing (HomeFrameEntryEvents.cpp) ----
    void EnsureJoinAllEvent();
    void EnsureJoinEvent(const std::string& eventId, int32_t unlockLevel);
    void ProcessEventsOnHomeEnter();
    void CheckEventEndSession();
    void HandleTokenCollectionExpired();
    void ProcessTokenCollectionBoundaryOnHome();
    // Runs the card-album claims outside the flow (a buy-hearts popup in the way is closed and
    // opened again after the chain). The completion handler is registered once per chain.
    void CheckCardAlbumClaimRewardOutHomeFlow();
    // For the scene wiring: after a level (an entry's popup, else the token-collection start
    // popup) and on start (an entry's popup unless a level was played or the Halloween break
    // reward shows).
    void CheckShowPopupFromGameToHome();
    void CheckShowPopupFromEntryToHome();
    // The token-collection end popup: whether it may be watched for (and whether the cycle is
    // already over), the announcement of an end (once per end), and the queued routine.
    bool TryGetTokenCollectionEndPopupState(platform::DateTime& cycleEndLocal, bool& alreadyExpired);
    void NotifyTokenCollectionEndTimeReached(platform::DateTime cycleEndLocal);
    void QueueTokenCollectionEndPopup();
    bool IsTokenCollectionEndPopupFlowRunning() const { return _tokenCollectionEndPopupFlowRunning; }
    bool IsTokenCollectionBoundaryFlowRunning() const { return _tokenCollectionBoundaryFlowRunning; }

    // ---- feature buttons (HomeFrameButtons.cpp) ----
    // Template references (a button shows exactly when its object is active).
    platform::Ref<platform::Button> btnFacebookJoin;
    platform::Ref<platform::GameObject> dailyBtnContainer;
    platform::Ref<platform::Button> btnDailyGray;
    platform::Ref<platform::Button> btnDaily;
    platform::Ref<platform::GameObject> dailyNotiIcon;
    platform::Ref<platform::Text> textDailyLock;
    platform::Ref<platform::Button> btnSpecialDeal;
    platform::Ref<platform::Button> btnCoinOffers;
    platform::Ref<platform::Button> btnHalloween;
    platform::Ref<platform::Button> btnHalloweenIAP;
    platform::Ref<platform::Button> btnMasterPassActive;
    platform::Ref<platform::Button> btnMasterPassInactive;
    platform::Ref<HomePassIcons> masterPassIconManager;
    // The buttons of the events still switched off for good (the winter trinkets mini-game, both
    // Black Friday deals): their checks only ever hide them.
    std::vector<platform::Ref<platform::GameObject>> switchedOffEventButtons;

    // Levels and texts of the button rules and taps.
    static constexpr int32_t DailyShowLevel = 5;
    static constexpr int32_t DailyUnlockLevel = 10;
    static constexpr int32_t CoinOffersLevel = 20;
    static constexpr int32_t MasterPassUnlockLevel = 20;
    static constexpr const char* DailyTextTerm = "DAILY_REWARD_DAILY";
    static constexpr const char* MismatchTimeTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr const char* NotActiveText = "The event is not active.";
    static constexpr const char* SeasonOverText = "The season is over";
    static constexpr const char* SpecialDealPopupName = "SpecialDealPopup";

    // Binds every feature button of the template to its tap handler (once, when created).
    void BindFeatureButtons();
    // On a home entry: no no-ads owned, the level at least "lv_no_ads_eligible" and the no-ads
    // pass not remotely on. withLevelTest false: the hub's no-ads event, without the level test.
    void CheckShowNoAdsButton(bool withLevelTest);
    void CheckBtnJoin();
    void CheckShowDailyIcon();
    void RefreshDaily();
    void RefreshLocalizeTextDaily();
    void CheckShowCoinOffersIcon();
    void RefreshStatusButtonSpecialDeal();
    void CheckShowButtonHallowWeen();
    void CheckShowButtonHalloweenIAP();
    void CheckShowButtonWinterTrinkets();
    void HideButtonWinterTrinkets();
    void CheckShowButtonMasterPass();
    void CheckShowButtonBlackFriday();
    void RefreshProfile();
    void OnClickBtnNoAds();
    // No-ads owned: nothing; else pushes NoAdsPopup with the popup manager as its uiManager.
    void ShowNoAdsBundle();
    // The countdown widgets of the Halloween buttons call these at the end of their time.
    void OnHalloweenTimerFinished();
    void OnHalloweenIapTimerFinished();
    // Taps (the handlers of the buttons bound by BindFeatureButtons).
    void OnClickJoinFB();
    void OnClickBtnDailyGray();
    void OnClickBtnDaily();
    void OnClickCoinOffers();
    void OnClickSpecialDeal();
    void OnClickHalloWeen(bool isAuto);
    void OnClickHalloWeenIAP();
    void OnClickMasterPass();
    void OnTooltipLockMasterPass();
    void OnClickTokenBarLock();
    void OnClickTokenBar();
    void OnClickTokenBarEnd();
    void OnClickProfile();

    // ---- collection progress (HomeFrameProgress.cpp) ----
    // Widgets set on the template. The three token bars: locked (levels 10 to 14), active (carries
    // the token collection's stage bar) and ended (during the grace display of a finished cycle).
    platform::Ref<platform::GameObject> tokenBarLock;
    platform::Ref<platform::Button> tokenBarActive;
    platform::Ref<platform::Button> tokenBarEnd;
    platform::Ref<platform::Text> txtEndTokenCollection;
    platform::Ref<platform::Text> txtUnlockTokenCollection;
    // The unlock text's localization (term "UNLOCK"; its PARAM_0 is the unlock level, "15").
    std::shared_ptr<platform::LocalizedText> txtUnlockTokenCollectionLocalized;
    // Where the flying keys start.
    platform::Ref<platform::RectTransform> keyAnchor;
    platform::Ref<platform::Animator> halloweenAnimator;
    platform::Ref<platform::Text> txtHalloweenCandy;
    platform::Ref<HomeNoticeDot> halloweenNotify;
    platform::Ref<platform::Image> halloweenProgressFill;
    // One fill per pass skin, by the pass event id: 0 master, 1 festive, 2 summer, 3 Halloween.
    std::vector<platform::Ref<platform::Image>> masterPassProgressFills;
    platform::Ref<HomeNoticeDot> masterPassNotify;
    platform::Ref<platform::GameObject> masterPassStageClaimObject;
    platform::Ref<platform::Text> txtMasterPassStageCanClaim;
    platform::Ref<platform::Animator> btnMasterPassAnimator;
    platform::Ref<platform::Text> txtMasterPassToken;
    platform::Ref<platform::Text> textDaily;
    platform::Ref<platform::Text> textCoinOffers;

    // Takes the active token bar's progress component and binds its fill steps (once, when created).
    void BindTokenBar();
    void HandleShowTokenBar();
    void SetTokenBarVisible(bool visible);
    bool CheckToGiveTokenCollectionReward();
    // The key flight without the gate hold; the last arriving key calls onComplete.
    bool CheckGiveTokenCollection(std::function<void()> onComplete);
    // Blocks input, asks the live-ops handlers of the home hook and the four collections whether
    // they started an animation; with none, marks the collection done at once.
    void HandleLiveOpsCollectionRewardProgress();
    // One collection animation more: a feature's animation that started counts itself in.
    void BeginLiveOpsCollectionProgress() { ++_liveOpsProgressPending; }
    // One collection animation fewer; at the last one the input unblocks unless a flow step is to
    // run (the flow start lifts the block then).
    void MarkDoneLiveOpsCollectionProgress();
    bool HandleGiveHalloweenCollectionReward();
    // After a Halloween purchase: the candy animation without counting or holding the gate.
    void HandleGiveHalloweenCollectionReward(std::function<void()> onStart, std::function<void()> onFinished);
    void HandleGiveHalloweenCollectionRewardWithBlockInput();
    bool HandleGiveMasterPassCollectionReward();
    bool HandleGiveWinterTrinketsCollectionReward();
    void UpdatePreHalloweenProgress();
    void UpdateHalloweenProgress();
    void UpdatePreMasterPassProgress();
    // Counts the claimable pass stages up to the current stage (or the stage of `tokens`).
    void UpdateMasterPassStageCanClaim();
    void UpdateMasterPassStageCanClaim(int32_t tokens);
    // The fill image of the payload's pass skin (the first one when out of range); none logs.
    platform::Image* GetMasterPassProgressFill(const MasterPassPayload* payload);
    void ResetMasterPassButtonProgress();
    void ClearPendingMasterPassCollectionReward();
    // Progress x (0..1) to the fill amount of the art (the empty start of each bar is skipped).
    static float ValidateProgressFillMasterPass(float x);
    static float ValidateProgressFillHalloween(float x);
    // Fills `fill` from `previous` to `current` stages, stage by stage; see the .cpp.
    void AnimationUpdateProgressFill(const std::string& eventId, platform::Image* fill, float (*mapping)(float),
                                     std::function<void(int32_t)> onNewStage, int32_t current, int32_t previous,
                                     int32_t maximum, int32_t remaining, int32_t required,
                                     std::function<void()> onFinished);
    // Daily countdown: the time to the next local midnight, written into textDaily each second.
    static platform::TimeSpan GetTimeUntilNextReset();
    void UpdateDailyCountdownText();
    // Start is a no-op while one runs; both are safe to call at any time (RefreshDaily uses them).
    void StartDailyCountdown();
    void StopDailyCountdown();
    bool IsDailyCountdownRunning() const;
    bool IsDailyIconActive() const;
    // Coin offers: the time left of the 300 s in textCoinOffers, or "Finished".
    void UpdateCoinOfferCountdownText();
    void CheckShowCoinOfferIconAndCountDown();
    bool IsCoinOffersCountdownRunning() const;
    int32_t LiveOpsProgressPending() const { return _liveOpsProgressPending; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void React(const GameEvent& message) override;
    void React(const EventExpiredEvent& message) override;
    void React(const TokenCollectionGraceDisplayFinishedEvent& message) override;

    // The steps of the last show, by name, in the order they ran (tests and the developer tools
    // read it to check the entry order).
    const std::vector<std::string>& ShowTrace() const { return showTrace_; }
    bool IsTokenBarVisible() const { return _isTokenBarVisible; }
    // The delayed flow start is scheduled or running.
    bool IsFlowStartPending() const;
    // The object at the path under the screen (as Transform::Find), the path given whole or in
    // parts joined by '/' ({"LeftButtons", name}). A refresh that runs on every show holds its
    // objects with HomeObjects (HomeEntries.h) instead of walking the path each time.
    platform::GameObject* FindObject(std::initializer_list<std::string_view> parts);
    platform::GameObject* FindObject(std::string_view path) { return FindObject({path}); }

  private:
    void Trace(std::string step) { showTrace_.push_back(std::move(step)); }
    HomeFlowTrigger CurrentTrigger() const;
    void AutoPopupAction();
    platform::Routine ShowAfterDelay();
    platform::Routine AutoStartFlowAfterDelay(HomeFlowTrigger trigger, float delay);
    platform::Routine WaitCheckOpenCardReward();
    platform::Routine AutoUnblockAfter(float seconds);
    void ContinueHomeFlow();
    void HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow();
    void HandleUpdateAvatarAndFrame();
    // The avatar under the screen (inactive ones too), else the first one in the loaded scenes.
    AvatarController* FindAvatarController();
    void PlayHomeMusic();
    void OnCampaignSegmentResolved(const CampaignSegmentMatch& match);
    void SubscribeHub();
    void UnsubscribeHub();
    // The trusted clock arrived: the Halloween button and its notice are decided again.
    void OnHalloweenTrustedTime();

    // Hub handlers (each ignores its argument record and runs its refresh).
    void OnRemoveAds(RemoveAdsArgs);
    void OnCollectDaily(CollectDailyArgs);
    void OnBuySpecialDeal(SpecialDealArgs);
    void OnFinishCoinOffers(FinishCoinOffersArgs);
    void OnChangeProfile(ChangeProfileArgs);
    void OnChangeWinterTrinkets(ChangeWinterTrinketsArgs);

    platform::Ref<AvatarController> avatarController;
    platform::RoutineHandle _unblockTimer;
    platform::RoutineHandle _delayedFlowStart;
    platform::RoutineHandle _showRoutine;
    HomeAutoPopupGate::GateHandle tokenFlowHold;
    HomeAutoPopupGate::GateHandle halloweenFlowHold;
    HomeAutoPopupGate::GateHandle masterPassFlowHold;
    HomeAutoPopupGate::GateHandle winterTrinketsFlowHold;
    bool isHalloweenFlowHolding = false;
    platform::Delegate<> _closeHomeHandler;
    platform::Delegate<> _clickOrSwipeOpenHomeHandler;
    platform::Ref<::MenuBarManager> _menuBarSubscribed;
    platform::LocalizationManager* _languageSource = nullptr;
    int64_t _eventCycleRollbackHomeSessionToken = 0;
    bool _isTokenBarVisible = false;
    bool _isCheckOpenCardRewardWhenMoreLifePopup = false;
    int32_t _liveOpsProgressPending = 0;
    bool _isStopFlowCheckCardPackReward = false;
    bool _hubSubscribed = false;
    bool _delayedFlowStartStarted = false;
    std::vector<std::string> showTrace_;
    // The trusted clock whose arrival is subscribed while enabled (none when no provider exists).
    platform::Ref<TrustTimeProvider> _halloweenClock;

    // ---- feature buttons state (HomeFrameButtons.cpp) ----
    void OnClickHalloWeenFromButton();
    void HideSwitchedOffEventButtons();
    void SetMasterPassIcon(const MasterPassPayload& payload);

    // ---- collection progress state (HomeFrameProgress.cpp) ----
    platform::Routine AnimGetKeyMasterpass(int32_t tokenCollected, std::function<void()> next);
    platform::Routine PlayHalloweenCandyAnimation(int32_t amount, std::function<void()> onFinished);
    void StartCandyAnimation(int32_t amount, std::function<void()> onFinished);
    platform::Routine CountdownDaily();
    platform::Routine CountdownCoinOffers();
    // The key flight shared by both token-bar entry points; hold: take "token_flow" first.
    bool FlyTokenKeys(bool hold, std::function<void()> onComplete);
    void OnTokenBarEndAutoProgress();
    void OnTokenBarUpdateAutoProgress();
    void DrawMasterPassStageFill(const MasterPassPayload& payload, platform::Image& fill, int32_t tokens);
    void DrawMasterPassBankFill(const MasterPassPayload& payload, platform::Image& fill, int32_t bankTokens);
    void RefreshMasterPassNotify();
    // The claimable-stage marker up to the current stage, or up to the stage of `tokens`.
    void ShowMasterPassStageCanClaim(std::optional<int32_t> tokens);
    void RefreshHalloweenNotify();
    platform::Ref<HomeTokenStageBar> tokenStageProgressBar;
    platform::RoutineHandle countdownRoutine;
    platform::RoutineHandle coinOffersCountdownRoutine;

    // ---- home-entry event processing state (HomeFrameEntryEvents.cpp) ----
    bool IsTokenCollectionEndPopupHomeReady();
    bool CanStillShowTokenCollectionEndPopup();
    bool TryCloseActiveTokenCollectionPopupForEndFlow();
    bool TryPrepareTokenCollectionEndPopup(bool& completed);
    platform::Routine CoShowTokenCollectionEndPopupWhenHomeReady();
    bool CanShowTokenCollectionBoundaryPopup();
    platform::Routine CoStartTokenCollectionBoundaryFlow();
    void RedrawTokenBar();
    bool _tokenCollectionBoundaryFlowRunning = false;
    bool _tokenCollectionEndPopupFlowRunning = false;
    platform::DateTime _tokenCollectionLastBoundaryStartLocal = platform::DateTime::MinValue();
    platform::DateTime _tokenCollectionEndTimeNotifiedEndLocal = platform::DateTime::MinValue();
};
