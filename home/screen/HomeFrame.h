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
#include <string>
#include <vector>

#include "events/EventBusMessages.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/frames/FrameBase.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class AvatarController;
class CardConfigSO;
class HeartBar;
class LevelHome;
class MenuBarManager;
class ResourcesBar;
struct CampaignSegmentMatch;

namespace platform {
class Button;
class LocalizationManager;
class RectTransform;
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
    platform::Ref<CardConfigSO> cardConfig;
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
    void CheckResetSpecialDeal();
    void CheckChristmasEndSession();
    void CheckChristmasIapBonusEndSession();
    void CheckChristmasMinigameEndSession();
    void CheckDegradeValentinePack();
    void DegradeValentinePack();
    void HandleTokenCollectionExpired();
    void ProcessTokenCollectionBoundaryOnHome();
    void HandleChainOfferExpired();
    // Runs the card-album claims outside the flow (a buy-hearts popup in the way is closed and
    // opened again after the chain).
    void CheckCardAlbumClaimRewardOutHomeFlow();

    // ---- feature buttons (HomeFrameButtons.cpp) ----
    // On a home entry: no no-ads owned, the level at least "lv_no_ads_eligible" and the no-ads
    // pass not remotely on. withLevelTest false: the hub's no-ads event, without the level test.
    void CheckShowNoAdsButton(bool withLevelTest);
    void CheckBtnJoin();
    void CheckShowDailyIcon();
    void RefreshDaily();
    void RefreshLocalizeTextDaily();
    void CheckShowCoinOffersIcon();
    void RefreshStatusButtonSpecialDeal();
    void CheckShowChainOfferButton();
    void RefreshChainOfferButton();
    void CheckShowThanksGivingButton();
    void CheckShowUmbrellaButton();
    void CheckShowButtonIAPRotationOdd();
    void CheckShowButtonIAPRotationEven();
    void CheckShowButtonCardGuaranteedPack();
    void CheckShowButtonHallowWeen();
    void CheckShowButtonHalloweenIAP();
    void CheckShowButtonChristmas();
    void CheckShowButtonChristmasIapWishlist();
    void CheckShowChristmasEndlessButton();
    void CheckShowButtonWinterTrinkets();
    void CheckShowButtonMasterPass();
    void CheckShowButtonBlackFriday();
    void CheckShowButtonPiggyBank();
    void CheckShowButtonDazzlingDrop();
    void CheckShowButtonAnniversary();
    void CheckShowSOOC();
    void CheckShowButtonValentineIap();
    void CheckShowButtonWomenDayIap();
    void CheckShowHardLevelKitButtons();
    void CheckShowButtonWinStreak();
    void CheckShowButtonSpringDayIap();
    void CheckShowButtonStarterPackIap();
    void CheckShowButtonRecurring1Plus1Iap();
    void CheckShowButtonRecurringOneOrAll();
    void CheckShowButtonSecretDeal();
    void CheckShowButtonSummerOffer1();
    void CheckShowButtonSummerOffer2();
    void RefreshProfile();
    void OnClickBtnNoAds();

    // ---- collection progress (HomeFrameProgress.cpp) ----
    void HandleShowTokenBar();
    void SetTokenBarVisible(bool visible);
    bool CheckToGiveTokenCollectionReward();
    // Blocks input, asks the live-ops handlers of the home hook and the four collections whether
    // they started an animation; with none, marks the collection done at once.
    void HandleLiveOpsCollectionRewardProgress();
    // One collection animation fewer; at the last one the input unblocks unless a flow step is to
    // run (the flow start lifts the block then).
    void MarkDoneLiveOpsCollectionProgress();
    bool HandleGiveHalloweenCollectionReward();
    bool HandleGiveMasterPassCollectionReward();
    bool HandleGiveWinterTrinketsCollectionReward();
    bool HandleGiveAnniversaryCollectionReward();
    void UpdatePreHalloweenProgress();
    void UpdatePreMasterPassProgress();
    void CheckShowCoinOfferIconAndCountDown();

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

    // Hub handlers (each ignores its argument record and runs its refresh).
    void OnRemoveAds(RemoveAdsArgs);
    void OnCollectDaily(CollectDailyArgs);
    void OnClaimChainOffer(ClaimChainOfferArgs);
    void OnBuySpecialDeal(SpecialDealArgs);
    void OnFinishCoinOffers(FinishCoinOffersArgs);
    void OnChangeProfile(ChangeProfileArgs);
    void OnPurchaseIapBonus(PurchasedIapBonusArgs&);
    void OnCheckShowButtonWishlist(CheckShowButtonWishlistArgs);
    void OnChangeWinterTrinkets(ChangeWinterTrinketsArgs);
    void OnCloseChristmasEndlessPopup(CloseChristmasEndlessPopupArgs);
    void OnChangePiggyBank(ChangePiggyBankArgs);
    void OnBuyHardLevelKit(PurchaseHardLevelKitArgs);
    void OnBuySuperHardLevelKit(PurchaseSuperHardLevelKitArgs);
    void OnChangeWomenDayIap(ChangeWomenDay);
    void OnChangeRecurring1Plus1(ChangeRecurring1Plus1Args);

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
};
