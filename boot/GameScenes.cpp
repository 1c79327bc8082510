#include "boot/GameScenes.h"

#include "boot/FeatureWiring.h"
#include "boot/wiring/Wiring.h"

#include "ads/AdLoading.h"
#include "ads/AdsBreakPopup.h"
#include "ads/startup/CheckQC.h"
#include "ads/startup/UMPManager.h"
#include "ads/startup/AppOpenAdManager.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "boot/GameEntry.h"
#include "ui_kit/widgets/LabelFonts.h"
#include "framework/net/NetworkStatusWatcher.h"
#include "framework/net/NoConnectionService.h"
#include "framework/time/DayChangeService.h"
#include "framework/time/TimeCheatValidator.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "home/language/LanguageManager.h"
#include "home/language/LanguagePopup.h"
#include "home/profile/ProfilePopup.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingHomePopup.h"
#include "home/settings/RateUsPopup.h"
#include "home/settings/SettingInGamePopup.h"
#include "home/support/InAppReview.h"
#include "home/support/InAppUpdateChecker.h"
#include "home/widgets/HomeController.h"
#include "home/widgets/LoadingFrameBackground.h"
#include "level_flow/outcome/NoConnectionPopup.h"
#include "level_flow/outcome/RuviNoConnectionService.h"
#include "platform/engine/TypeName.h"
#include "platform/bus/StartupHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/StoreListener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/kit/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/vip/NoAdsBanner.h"
#include "shop/NoAdsPopup.h"
#include "shop/ShopPopup.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "events/streaks/win_streak/WinStreakRollbackAdapter.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/offers/halloween/HalloweenIAPPopup.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakTutorialPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/ui/NightmareQuitPopup.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "events/nightmare/ui/NightmareWinPopup.h"
#include "events/swamp_quest/SwampQuestGameplayHooks.h"
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "events/swamp_quest/ui/SwampQuestStartPopup.h"
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"
#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/card_rush/ui/CardRushPopup.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/offers/rotation/RotationIAPShopItem.h"
#include "shop/offers/secret_deal/SecretDealPopup.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "shop/offers/seasonal/SummerOffer1Popup.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SpringDayIapPopup.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/chain_offer/ChainOfferPopup.h"
#include "shop/offers/piggy_bank/PiggyBankPopup.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"
#include "shop/presentation/IAPPurchaseFailedPopUp.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "events/streaks/season_pass/ui/MasterPassShopItem.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/UmbrellaHooks.h"
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/offers/black_friday/BlackFridayDealPopup.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/stamp_card/ui/StampCardUiWiring.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "events/cards/chest_drop/ui/ChestDropRewardPopup.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"
#include "shop/special_deal/SpecialDeal.h"
#include "shop/special_deal/SpecialDealIAPItemView.h"
#include "shop/special_deal/SpecialDealPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassInfoPopup.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "shop/vip/NoAdsVipPassShopGroup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitPositionObject.h"
#include "ui_kit/kit/KitSafeArea.h"
#include "ui_kit/kit/KitScaleObject.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AutoCleanUpWhenUpdateFallbackFont.h"
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

// A remote-switched manager made for the whole run: it starts switched on, so that it hears the
// remote fetches, and each fetch decides. Made inactive first so that it wakes switched on.
template <class M>
void RunSwitchedManager() {
    auto* holder = platform::GameObject::Create(platform::TypeName<M>());
    holder->SetActive(false);
    holder->template AddComponent<M>()->enableSystem = true;
    holder->SetActive(true);
}

// Removes the loading cover once its scene has started, as the home screen and the level's
// manager do.
class SceneStandIn : public platform::Behaviour {
  public:
    void Start() override {
        if (auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance())) entry->CheckDestroy();
    }
};

constexpr int kLoadingCoverSortingOrder = 100;

// The store listener and the purchase manager, on one object kept for the run. It is made inactive
// and the boot switches it on once the player record is loaded (GameEntry::iapObject): the store
// delivers the purchases left unconfirmed last run as soon as the listener initialises it, and
// their grants must land in the loaded record. None when an earlier entry scene's pair still
// lives: the listener is one per run, and a second would stay idle.
platform::GameObject* BuildPurchasing() {
    if (platform::StoreListener::Instance()) return nullptr;
    auto* iap = platform::GameObject::Create("IAP");
    iap->SetActive(false);
    platform::Object::DontDestroyOnLoad(iap);
    auto* listener = iap->AddComponent<platform::StoreListener>();
    auto* manager = iap->AddComponent<IAPManager>();
    IAPRewardCatalogSO::EnsureRegistered();
    // A missing or broken catalogue is logged by the resource folder; the manager then knows no
    // product and grants nothing.
    manager->rewardCatalogSO = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    // Card packs go through the card collection's static door (CardConfig, whose asset loads on first
    // use): there is no instance to hand over.
    manager->cardConfig = nullptr;
    // The listener's answers reach whichever manager is alive when they arrive (none once the run
    // is ending: logged, so a delivery is never dropped silently; the store keeps it unconfirmed).
    platform::Ref<IAPManager> target(manager);
    listener->onProductsFetched.Add([target](const std::vector<platform::StoreProduct>& products) {
        if (IAPManager* live = target.Get()) live->OnProductsFetched(products);
    });
    listener->onPurchaseComplete.Add([target](const platform::StoreProduct& product) {
        if (IAPManager* live = target.Get())
            live->OnPurchaseComplete(product);
        else
            platform::Debug::LogError(std::string(IAPManager::LogTag) + "purchase of " + product.Id() +
                                      " delivered with no purchase manager; left unconfirmed");
    });
    return iap;
}

void BuildEntry(const GameSceneOptions& options) {
    auto* root = platform::GameObject::Create("GameEntry");
    auto* entry = root->AddComponent<GameEntry>();
    entry->enableDebug = options.enableDebug;
    wiring::DevTools();

    // The loading screen, also the cover of later scene changes.
    auto* canvas = UiTemplate::Child(*root, "Canvas");
    // The loading screen covers the scene being loaded, whose canvases are made after it: sorted
    // above them, so the next scene's interface does not show through the cover.
    canvas->AddComponent<platform::Canvas>()->SetSortingOrder(kLoadingCoverSortingOrder);
    auto* container = UiTemplate::Child(*canvas, "LoadingContainer");
    container->AddComponent<platform::CanvasGroup>();
    // The background first, behind the bar: its first frame decides the run's seasonal theme.
    auto* background = UiTemplate::Child(*container, "Background");
    background->AddComponent<LoadingFrameBackground>()->parent = &background->transform();
    auto* bar = UiTemplate::Child(*container, "LoadingBar");
    auto* sliderObject = UiTemplate::Child(*bar, "Slider");
    auto* slider = sliderObject->AddComponent<platform::Slider>();
    // The bar's fill: the slider stretches it to the loading progress.
    auto* fill = UiTemplate::Child(*sliderObject, "Fill");
    auto* progress = UiTemplate::Child(*bar, "Progress")->AddComponent<platform::Text>();
    auto* caption = UiTemplate::Child(*container, "Caption");
    auto* captionInGame = UiTemplate::Child(*container, "CaptionInGame");
    captionInGame->SetActive(false);
    UiLayout::ScaleToReference(*canvas->AddComponent<platform::CanvasScaler>());
    UiLayout::Apply(*canvas, {
        UiLayout::Fill("LoadingContainer", {0, 0}, UiLayout::Colored(UiPalette::Backdrop)),
        UiLayout::Fill("LoadingContainer/Background"),
        UiLayout::At("LoadingContainer/LoadingBar", UiLayout::Bottom, {0, 320}, {800, 64},
                     UiLayout::Colored(UiPalette::Bar)),
        UiLayout::Fill("LoadingContainer/LoadingBar/Slider", {6, 6}),
        UiLayout::Fill("LoadingContainer/LoadingBar/Slider/Fill", {0, 0}, UiLayout::Colored(UiPalette::Play)),
        UiLayout::Fill("LoadingContainer/LoadingBar/Progress", {0, 0}, UiLayout::Label(44)),
        UiLayout::At("LoadingContainer/Caption", UiLayout::Bottom, {0, 480}, {900, 80}),
        UiLayout::At("LoadingContainer/CaptionInGame", UiLayout::Bottom, {0, 480}, {900, 80}),
    });
    // The bar sits at about a sixth of the screen's height from the bottom whatever the phone's
    // shape (the canvas matches the width, so a taller phone has more reference units), and a
    // little smaller on a tablet, whose 4:3 screen is short for the design.
    auto* barPlace = bar->AddComponent<KitPositionObject>();
    barPlace->allData = {
        {KitSize::Size_2732x2048_4x3, {0, 240, 0}},
        {KitSize::Size_1920x1080_16x9, {0, 320, 0}},
        {KitSize::Size_2400x1080_20x9, {0, 380, 0}},
    };
    barPlace->Apply();
    auto* barScale = bar->AddComponent<KitScaleObject>();
    barScale->allData = {
        {KitSize::Size_1920x1080_16x9, {1, 1, 1}},
        {KitSize::Size_2732x2048_4x3, {0.9f, 0.9f, 1}},
    };
    barScale->Apply();
    // The bar only shows the progress: a drag on it must not move it.
    slider->SetInteractable(false);
    slider->SetFillRect(UiTemplate::RectOf(*fill));
    entry->loadingContainer = container;
    entry->loading_slider = slider;
    entry->txt_progress = progress;
    entry->txtLoadingContainer = caption;
    entry->txtLoadingContainer_InGame = captionInGame;

    entry->appOpen = root->AddComponent<AppOpenAdManager>();
    // The cover around a full-screen ad, run-long on the entry object (after the app-open manager,
    // whose closed event takes it down): one overlay over every scene on the loading cover's
    // canvas, hidden until opened. It takes every touch while up.
    platform::GameObject* adCover = UiTemplate::Child(*canvas, "AdLoadingCover");
    UiLayout::Apply(*canvas, {UiLayout::Fill("AdLoadingCover", {0, 0}, UiLayout::Colored(UiPalette::Dim))});
    adCover->SetActive(false);
    root->AddComponent<AdLoading>()->containers.emplace_back(adCover);
    // The consent step must be there before the first remote-configuration answer, which CheckQC
    // hands to it.
    root->AddComponent<UMPManager>();
    entry->checkQc = root->AddComponent<CheckQC>();
    entry->noAdsBanner = NoAdsBanner::Build(*canvas);
    // Run-long kit services live on the entry object, which is kept across scene loads.
    root->AddComponent<SettingManager>()->MakeSources();
    auto* fonts = root->AddComponent<DynamicLanguagesFontLoader>();
    fonts->languageFontData = DynamicLanguagesFontLoader::DefaultLanguages();
    root->AddComponent<AutoCleanUpWhenUpdateFallbackFont>();
    // The kit's own tweens (the screens' delayed calls and scripted scrolls) step on one manager
    // for the whole run, on its own kept object; made here so it is there before any screen asks.
    kit::TweenManager::Instance();
    // The language choice is applied at every remote-configuration answer of the run.
    root->AddComponent<LanguageManager>();
    // The store's review (after a "yes" to rate us) and the once-a-run update question.
    root->AddComponent<InAppReview>();
    root->AddComponent<InAppUpdateChecker>();
    // The home auto-popup flow runs across home visits, so it lives here too.
    auto* flow = root->AddComponent<HomeFlowManager>();
    flow->flowProfile = HomeFlowSteps::LoadProfile();
    // The day change and the network status are watched for the whole run. The no-connection
    // popup sits hidden over every scene, on the loading cover's canvas.
    root->AddComponent<DayChangeService>();
    root->AddComponent<NetworkStatusWatcher>();
    auto* noConnection = root->AddComponent<RuviNoConnectionService>();
    // The wait cover of store and server answers (a buy button's tap up to the store's answer), over
    // every scene on the loading cover's canvas.
    auto* cover = UiTemplate::Child(*canvas, "WaitCover");
    UiLayout::Apply(*canvas, {UiLayout::Fill("WaitCover", {0, 0}, UiLayout::Colored(UiPalette::Dim))});
    cover->SetActive(false);
    auto* blocker = root->AddComponent<GameObjectBlocker>();
    blocker->target = cover;
    root->AddComponent<WaitingResponseManager>()->blockerRoot = blocker;
    // The event cycle hub, on an object of its own: a hub made again by a later entry scene
    // destroys only its own object. Its database is set before it wakes (it registers the
    // configured events then), so the object is activated only afterwards.
    auto* cyclesObject = platform::GameObject::Create("EventCycleManager");
    cyclesObject->SetActive(false);
    auto* cycles = cyclesObject->AddComponent<EventCycleManager>();
    cycles->database = EventCycleDatabaseSO::Load();
    cyclesObject->SetActive(true);
    // The super out-of-coin offer's manager lives for the run; its remote toggle decides at each fetch.
    if (!SOOCManager::Find()) {
        RunSwitchedManager<SOOCManager>();
    }
    // The purchase bonus's manager lives for the run too; its remote switch ("purchase_bonus")
    // decides at each fetch.
    if (!PurchaseBonusManager::Find()) {
        RunSwitchedManager<PurchaseBonusManager>();
    }
    // The win streak's manager lives for the run; its remote switch ("win_streak_option") decides
    // at each fetch.
    if (!WinStreakManager::Exists()) {
        RunSwitchedManager<WinStreakManager>();
    }
    // Streak assist too: its remote option ("streak_assist_option") decides at each fetch.
    if (!StreakAssistManager::Exists()) RunSwitchedManager<StreakAssistManager>();
    // The card-treasures offer's manager lives for the run; it starts switched on so that it hears
    // the fetches, and its remote switch ("ca_cardtreasures") decides at each one.
    if (!BirthdayIap2Manager::Find()) {
        RunSwitchedManager<BirthdayIap2Manager>();
    }
    // The two card rush managers live for the run; each starts switched on so that it hears the
    // fetches, and its remote switch ("card_rush_event", "card_rush_bd_event") decides at each one.
    if (!CardRushManager::Find()) {
        RunSwitchedManager<CardRushManager>();
    }
    if (!CardRushBirthdayManager::Find()) {
        RunSwitchedManager<CardRushBirthdayManager>();
    }
    // The stamp card's manager lives for the run; its remote switch ("ca_stampcard") decides at
    // each fetch.
    if (!StampCardManager::Find()) {
        RunSwitchedManager<StampCardManager>();
    }
    // The anniversary one-plus-two deal's manager lives for the run; its remote switch
    // ("anniversary_1plus2") decides at each fetch.
    if (!Anniversary1Plus2Manager::Find()) {
        RunSwitchedManager<Anniversary1Plus2Manager>();
    }
    // The pick-your-poison pack's manager takes the pack's purchases for the run; whether the pack
    // is on sale is the pack service's question (its lifecycle and the Nightmare event).
    if (!NightmareIapManager::Find()) {
        auto* pack = platform::GameObject::Create("NightmareIapManager");
        pack->SetActive(false);
        auto* manager = pack->AddComponent<NightmareIapManager>();
        manager->enableSystem = true;
        manager->doubleTokenRewardSprite = "icon_double_nightmare_token";
        pack->SetActive(true);
    }
    if (auto* popup = platform::Instantiate(NoConnectionPopup::TemplateName, &canvas->transform())) {
        popup->SetActive(false);
        noConnection->popUp = popup->GetComponent<NoConnectionPopup>();
    }

    entry->iapObject = BuildPurchasing();

    if (options.configureEntry) options.configureEntry(*entry);
}

// The Home scene: a canvas with the home controller, which makes the home screen on its first
// frame, and the event system its buttons are tapped through.
void BuildHome() {
    auto* canvas = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvas->AddComponent<platform::Canvas>()->SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
    UiLayout::ScaleToReference(*canvas->AddComponent<platform::CanvasScaler>());
    canvas->AddComponent<platform::GraphicRaycaster>();
    auto* home = UiTemplate::Child(*canvas, "HomeController");
    home->AddComponent<HomeController>();
    // The home screen keeps out of a notch and the home indicator's band; the canvas's own
    // backdrop fills those bands.
    home->AddComponent<KitSafeArea>();
    UiLayout::Apply(*canvas, {UiLayout::Paint("", UiLayout::Colored(UiPalette::Backdrop)), UiLayout::Fill("HomeController")});
    // Where reward presentations fly their coins from: the middle of the screen.
    UiTemplate::Child(*canvas, "SplashItem")->AddComponent<SplashItem>();
    auto* events = platform::GameObject::Create("EventSystem");
    events->AddComponent<platform::EventSystem>();
    events->AddComponent<UICustomInputModule>();
}

void BuildStandIn(const char* name) {
    platform::GameObject::Create(name)->AddComponent<SceneStandIn>();
}

}  // namespace

bool GameScenes::PlayFromHome() {
    KitEntryScene* entry = KitEntryScene::Instance();
    if (!entry) return false;
    entry->ChangeScene(GameEntry::GameplayScene, true);
    return true;
}

void GameScenes::Register(const GameSceneOptions& options) {
    // Every feature's entries in the registries the home screen, the flow, the shop and the
    // purchase routes walk, before any of them is built.
    WireFeatures();
    // The level templates the boot preloads and the level scene instantiates.
    LevelTemplates::Register();
    GameplayScene::RegisterTemplates();
    platform::SceneManager::RegisterScene(EntryScene, [options] { BuildEntry(options); });
    HomeFrame::RegisterTemplates();
    LoadingFrameBackground::RegisterTemplate();
    NoConnectionPopup::RegisterTemplates();
    // The notice before every interstitial the ads facade opens.
    AdsBreakPopup::RegisterTemplate();
    // The purchase road's popups: the success presentation and the failed-purchase notice.
    PurchaseSuccessPopup::RegisterTemplate();
    // The season pass's success popups (the main pass and its three skins).
    MasterPassPurchaseSuccessPopup::RegisterTemplates();
    // The season pass's pack items of the shop and the continue banners (four skins).
    MasterPassShopItem::RegisterTemplates();
    // The season pass's end popups (the main pass and its three skins).
    MasterPassEndPopup::RegisterTemplates();
    // The season pass's unlock, activate and explanation popups of every skin.
    MasterPassUnlockPopup::RegisterTemplates();
    MasterPassActivatePopup::RegisterTemplates();
    MasterPassTutorialPopup::RegisterTemplates();
    // The season pass's boards (the main pass and its three skins) with their stage rows.
    MasterPassPopup::RegisterTemplates();
    // The Halloween candy event's pumpkin screen, its smash popup and its explanation (the
    // Halloween button and the feature's daily step open the screen).
    HalloweenPopup::RegisterTemplates();
    // The win streak's board, unlock and tutorial popups, plain and Halloween.
    WinStreakPopup::RegisterTemplates();
    WinStreakUnlockPopup::RegisterTemplates();
    WinStreakTutorialPopup::RegisterTemplates();
    // The token collection's start and end popup (its home-flow steps and the home screen open it).
    TokenCollectionUnlockPopup::RegisterTemplates();
    // The Thanksgiving screen with its mission card; its last stage's card packs wait for their
    // opening while the card album's season runs.
    ThanksGivingPopup::RegisterTemplates();
    ThanksGivingPopup::cardAlbumInEventProbe = [] {
        const CardConfigSO* config = CardConfig::Config();
        return config && config->IsInEvent();
    };
    // The umbrella missions' mission row, stage reward box, flying token and box effects (the
    // umbrella popup's template builds from them).
    UmbrellaWidgetTemplates::RegisterTemplates();
    // The umbrella missions' screen (the home button and the flow's step open it by class name).
    UmbrellaPopup::RegisterTemplates();
    // The token collection's stage list with its stage item and its help (the home's token bar
    // and the start popup's Play open it).
    TokenCollectionPopup::RegisterTemplates();
    TokenCollectionPopup::cardPackTooltip = [](platform::GameObject& root, platform::Vector3 position,
                                               const PackCardData& data) {
        ToolTipIAPBonusReward* tooltip = root.GetComponentInChildren<ToolTipIAPBonusReward>(true);
        if (!tooltip) tooltip = ToolTipIAPBonusReward::Build(root);
        if (tooltip) tooltip->Show(position, data, 1);
    };
    // The anniversary's start, end and quit popups and its rules popup.
    AnniversaryStartPopup::RegisterTemplates();
    AnniversaryEndPopup::RegisterTemplates();
    AnniversaryEndQuitPopup::RegisterTemplates();
    AnniversaryTutorialPopup::RegisterTemplates();
    // The anniversary board (the home button opens it by class name, the home-flow steps by the
    // authored name).
    AnniversaryPopup::RegisterTemplates();
    // The welcome-back gift's short and long popups (the run-time prepares and pushes them by name).
    WelcomeBackPopup::RegisterTemplates();
    // The Winter Trinkets unlock popup (its start step opens it), the board's rules and its quit
    // question (the board opens them).
    WinterTrinketsUnlockPopup::RegisterTemplates();
    WinterTrinketsTutorialPopup::RegisterTemplates();
    WinterTrinketsEndQuitPopup::RegisterTemplates();
    WinterTrinketsPopup::RegisterTemplates();
    // The umbrella missions' gameplay hooks (the home button spawns their host once); the card hook
    // counts the cards the album reports, and the end step's presentation hands over to the
    // album's pack opening when a pack waits.
    UmbrellaGameplayHooks::RegisterTemplates();
    UmbrellaCardHooks::getCardEvent = []() -> platform::Event<int32_t>* {
        CardConfigSO* config = CardConfig::Config();
        return config ? &config->EventGetCard : nullptr;
    };
    UmbrellaCardHooks::isInEvent = [] {
        const CardConfigSO* config = CardConfig::Config();
        return config && config->IsInEvent();
    };
    UmbrellaCardHooks::hasPackWaiting = [] {
        const CardConfigSO* config = CardConfig::Config();
        CardPackType type{};
        return config && config->HasCardPackWaitOpen(type);
    };
    UmbrellaCardHooks::checkClaimReward = [] {
        if (CardConfigSO* config = CardConfig::Config()) config->CheckClaimReward();
    };
    // The no-ads bundle offer (the banner button, the home screen and the home flow open it).
    NoAdsPopup::RegisterTemplate();
    // The no-ads VIP pass: its popup, the information after a purchase, and its group in the shop.
    NoAdsVipPassPopup::RegisterTemplate();
    NoAdsVipPassInfoPopup::RegisterTemplate();
    NoAdsVipPassShopGroup::RegisterTemplate();
    IAPPurchaseFailedPopUp::RegisterTemplate();
    // The special deal: its popup (the home button shows only once it exists), its offer card for
    // the shop and its continue-screen banner.
    SpecialDealPopup::RegisterTemplate();
    SpecialDealIAPItemView::RegisterTemplate();
    SpecialDeal::RegisterTemplate();
    // The Black Friday deal popups (both), which the out-of-coin chain opens through its service.
    BlackFridayDealPopup::RegisterTemplate();
    // The Christmas bonus and endless popups, pushed by name by their home-flow steps, and the
    // guaranteed card packs' popups.
    ChristmasIapBonusPopup::RegisterTemplate();
    ChristmasIapEndlessPopup::RegisterTemplate();
    CardGuaranteedPackPopup::RegisterTemplates();
    // The card pack opening screen, which the card claim chain pushes for every waiting pack.
    CardRewardPopup::RegisterTemplate();
    // The set and collection reward popups, which the claim chain pushes after the packs.
    CardAlbumRewardPopup::RegisterTemplate();
    CardCompleteRewardPopup::RegisterTemplate();
    // The season's start and end popups and the ended season's leftovers, which the album's
    // home-flow step pushes.
    CardStartPopup::RegisterTemplate();
    CardEndPopup::RegisterTemplate();
    CardEndPopupSeason2::RegisterTemplate();
    CardUnclaimRewardPopup::RegisterTemplate();
    // The album screens: the set tiles of the Card tab, the pager, the enlarged card, the
    // collection-reward preview and the badge preview.
    card_album_templates::RegisterAll();
    // The album's star count popup with its chest panels, and the chest reward popup.
    CardStarChestPopup::RegisterTemplate();
    // The card rush announcements (normal and birthday), which its home-flow step pushes.
    CardRushPopup::RegisterTemplate();
    CardRushBirthdayPopup::RegisterTemplate();
    // The stamp card popup (its popup flow, home-flow step and home button open it).
    RegisterStampCardTemplates();
    // The chest-drop popup, which the chest drop's home-flow step pushes for a completed tier.
    ChestDropRewardPopup::RegisterTemplate();
    // The two recurring offers' popups, opened from their home icons and home-flow steps.
    Recurring1Plus1Popup::RegisterTemplate();
    RecurringOneOrAllPopup::RegisterTemplate();
    // The level kits' popups (the home kit buttons and the kit step open them) and the Halloween
    // offer's popup.
    LevelKitPackPopups::RegisterTemplates();
    HalloweenIAPPopup::RegisterTemplate();
    StarterPackIapPopup::RegisterTemplate();
    SecretDealPopup::RegisterTemplate();
    // The rotating boost packs' popups (with the handlers' popup opener) and their shop items.
    RotationIAPPopUp::RegisterTemplates();
    RotationIAPShopItem::RegisterTemplates();
    // The summer offers' popups (their home icons, home-flow steps and purchase splash open them).
    SummerOffer1Popup::RegisterTemplate();
    SummerOffer2Popup::RegisterTemplate();
    // The switched-off seasonal offers' popups (Valentine, spring day, women's day).
    ValentineIapPopup::RegisterTemplate();
    SpringDayIapPopup::RegisterTemplate();
    WomenDayPopup::RegisterTemplate();
    // The piggy bank's popup (home button, shop, home flow) and its purchase thanks.
    PiggyBankPopup::RegisterTemplate();
    PiggyBankPurchaseSuccessPopup::RegisterTemplate();
    // The chain offer's popup (home button, home flow) in its plain and endless forms.
    ChainOfferPopup::RegisterTemplate();
    // The settings popups, and the account popups they open: save progress, its success notice,
    // delete save.
    SettingHomePopup::RegisterTemplate();
    SettingInGamePopup::RegisterTemplate();
    SaveProgressPopup::RegisterTemplate();
    SaveProgressSucceededPopup::RegisterTemplate();
    DeleteSavePopup::RegisterTemplate();
    // The language chooser both settings popups open.
    LanguagePopup::RegisterTemplate();
    // The rate-us question of the home flow.
    RateUsPopup::RegisterTemplate();
    // The Swamp Quest screens the event's launcher opens by template name.
    SwampQuestStartPopup::RegisterTemplates();
    SwampQuestEndPopup::RegisterTemplates();
    SwampQuestMatchmakingPopup::RegisterTemplates();
    SwampQuestRewardPopup::RegisterTemplates();
    SwampQuestTutorialPopup::RegisterTemplates();
    SwampQuestMainScreen::RegisterTemplates();
    // The nightmare event's popups: the level's lose, quit and win popups, the home Play button's
    // offline notice, the start flow's invitation and tutorial, and the two boards.
    NightmareLosePopup::RegisterTemplates();
    NightmareQuitPopup::RegisterTemplates();
    NightmareOfflinePopup::RegisterTemplates();
    NightmareWinPopup::RegisterTemplates();
    NightmareStartPopup::RegisterTemplates();
    NightmareTutorialPopup::RegisterTemplates();
    NightmareLeaderboardPopup::RegisterTemplates();
    // The profile popup the home avatar opens, with its cells and the name-change popup.
    ProfilePopup::RegisterTemplate();
    // The shop popup every coin shortfall opens (by the name "ShopPopup"), with the shop page.
    ShopPopup::RegisterTemplate();
    // The clock guards take their anchors once, before the first scene.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &TimeCheatValidator::AutoInitialize);
    // The rollback layer is assembled from its configurations before any home entry can reach it.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &EventCycleRollbackPlugin::ResetAndBootstrap);
    // The card-treasures offer hears rollback results from the first one on, before its manager exists.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &BirthdayIap2RollbackAdapter::Register);
    // The win streak keeps a finished cycle's rewards through a rollback from the first one on.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &WinStreakRollbackAdapter::Register);
    // The label fonts and what they can draw, before any price label is filled.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &LabelFonts::RegisterAtStartup);
    // The no-ads pass's level-start gift, once the first scene is there.
    platform::StartupHooks::Register(platform::StartupPhase::AfterFirstSceneLoad, &NoAdsVipPass::RegisterHooks);
    // The umbrella missions count from the first scene on while the event runs.
    platform::StartupHooks::Register(platform::StartupPhase::AfterFirstSceneLoad, &UmbrellaMissionTracker::AutoInit);
    // Swamp Quest hears the level, home, coin and rewarded-ad signals from the first scene on.
    platform::StartupHooks::Register(platform::StartupPhase::AfterFirstSceneLoad, &SwampQuestGameplayHooks::Bootstrap);
    // The nightmare home starter's per-visit marks and its scene-change listener, before the first
    // scene loads.
    platform::StartupHooks::Register(platform::StartupPhase::BeforeFirstScene, &DizivUdedaruveHomeStarter::RegisterSceneChange);
    platform::SceneManager::RegisterScene(GameEntry::HomeScene, [] { BuildHome(); });
    if (options.levelScene)
        platform::SceneManager::RegisterScene(GameEntry::GameplayScene, [] { GameplayScene::Build(); });
    else
        platform::SceneManager::RegisterScene(GameEntry::GameplayScene,
                                              [] { BuildStandIn("GameplayScreen"); });
}
