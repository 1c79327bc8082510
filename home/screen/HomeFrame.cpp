#include "home/screen/HomeFrame.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/HalloweenPayload.h"
#include "events/MasterPassPayload.h"
#include "framework/bases/AbstractHomeIcon.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeClaimChain.h"
#include "home/screen/HomeEntries.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MenuBarManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/lives/HeartBar.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "remote_config/CampaignSegmentService.h"
#include "ui_kit/audio/AudioVolumeConstant.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

}  // namespace

// ---------------------------------------------------------------- widgets

ResourcesBar* HomeFrame::CoinInfo() const {
    return coinInfo.Get();
}
HeartBar* HomeFrame::HeartInfo() const {
    return heartInfo.Get();
}
::MenuBarManager* HomeFrame::MenuBarManager() const {
    return menuBarManager.Get();
}
::LevelHome* HomeFrame::LevelHome() const {
    return levelHome.Get();
}

ResourcesBar* HomeFrame::GetCurrentCoinBar() const {
    if (ResourcesBar* shopBar = shopCoinInfo.Get(); shopBar && shopBar->gameObject().activeInHierarchy())
        return shopBar;
    return coinInfo.Get();
}

// ---------------------------------------------------------------- input blocking

void HomeFrame::BlockInput() {
    if (blockInputPanel) blockInputPanel->SetActive(true);
    GameConst::InvokeHomeBlockInput(HomeBlockInputArgs{});
    if (_unblockTimer) StopCoroutine(_unblockTimer);
    _unblockTimer = {};
    // A hidden screen has no routines; its panel is hidden with it.
    if (isActiveAndEnabled()) _unblockTimer = StartCoroutine(AutoUnblockAfter(thresholdBlock));
}

void HomeFrame::UnblockInput() {
    if (blockInputPanel) blockInputPanel->SetActive(false);
    GameConst::InvokeHomeUnblockInput(HomeUnblockInputArgs{});
    platform::Debug::Log("Unblock Input");
}

bool HomeFrame::IsInputBlocked() const {
    return blockInputPanel && blockInputPanel->activeSelf();
}

platform::Routine HomeFrame::AutoUnblockAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    platform::Debug::Log("Auto Unblock");
    UnblockInput();
}

bool HomeFrame::IsHomeEntryBusy() {
    if (!HomeAutoPopupGate::IsInitialAutoPopupResolved()) return true;
    if (HomeFlowManager* manager = HomeFlowManager::Instance(); manager && manager->IsRunningOrPendingFlow())
        return true;
    return HomeEntries::AnyHoldsHomeEntryBusy();
}

platform::GameObject* HomeFrame::FindObject(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (const std::string_view& part : parts) {
        if (&part != parts.begin()) path += '/';
        path += part;
    }
    platform::Transform* found = path.empty() ? nullptr : transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

// ---------------------------------------------------------------- creation and destruction

void HomeFrame::Awake() {
    _eventCycleRollbackHomeSessionToken = EventCycleRollbackHooks::BeginHomeSession();
    LevelDesignSetSync::TrySync(PlayerLevel());
    CampaignSegmentService::OnSegmentResolved.Add(this, &HomeFrame::OnCampaignSegmentResolved);
    CommonHook::Home::InvokeOnHomeAwake();

    if (btnSetting) {
        btnSetting->onClick.AddListener([] {
            if (FrameManager* manager = FrameManager::Instance())
                manager->Push<FrameBase>("SettingHomePopup");
        });
    }
    // Every feature button of the template, the no-ads button among them.
    BindFeatureButtons();
    BindTokenBar();
    // Hidden until the first show decides them.
    for (platform::Button* button : {tokenBarActive.Get(), tokenBarEnd.Get()}) {
        if (button) button->gameObject().SetActive(false);
    }
    HomeLiveOps& ops = HomeLiveOps::Current();
    // The features' set-up of their objects (the win streak's buttons 10, the guaranteed card
    // packs' handlers 20, the starter pack's button 40, one-plus-one's 45, the secret deal's 50, the
    // super out-of-coins button 100).
    HomeEntries::Run(*this, &HomeEntry::awake, 0, std::numeric_limits<int32_t>::max());

    if (MasterPassPayload* payload = ops.MasterPassFindPayload())
        ops.MasterPassRefreshTimeCheatState(payload);

    UnblockInput();
    if (HomeClaimChain* config = cardConfig.Get())
        config->EventCheckClaimReward.Add(this, &HomeFrame::CheckCardAlbumClaimRewardOutHomeFlow);
}

void HomeFrame::Start() {
    // The screen's awake moment (Awake above) comes before the icons built into the screen wake
    // and hook themselves into it: they are given it now, once all of them have woken and before
    // the first start phase. Their set-up is idempotent, so an icon that did hear it is unharmed.
    for (AbstractHomeIcon* icon : GetComponentsInChildren<AbstractHomeIcon>(true)) icon->InitHomeIcon();
    // The token collection unlocks at level 15 (its bar is shown locked from level 10).
    if (txtUnlockTokenCollectionLocalized)
        txtUnlockTokenCollectionLocalized->AddParams().SetParameterValue("PARAM_0", "15");
    _showRoutine = StartCoroutine(ShowAfterDelay());
}

platform::Routine HomeFrame::ShowAfterDelay() {
    co_await platform::WaitForSeconds{ShowDelay};
    SceneChanger* entry = SceneChanger::Instance();
    SplashItem::ClearSplashItem();
    if (entry) entry->CheckDestroy();
    RuzIRE::IsEnterGameUseForAdsResume = true;
    Show();
}

void HomeFrame::OnDestroy() {
    CampaignSegmentService::OnSegmentResolved.Remove(this, &HomeFrame::OnCampaignSegmentResolved);
    EventCycleRollbackHooks::EndHomeSession(_eventCycleRollbackHomeSessionToken);
    _eventCycleRollbackHomeSessionToken = 0;
    HomeClaimChain* config = cardConfig.Get();
    if (config) config->EventCheckClaimReward.Remove(this, &HomeFrame::CheckCardAlbumClaimRewardOutHomeFlow);
    if (_delayedFlowStartStarted) {
        if (_delayedFlowStart) StopCoroutine(_delayedFlowStart);
        _delayedFlowStart = {};
        _delayedFlowStartStarted = false;
        if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->ClearFlowPending();
    }
    if (config) {
        config->ActionCompleteClaim.Remove(this, &HomeFrame::ContinueHomeFlow);
        config->ActionCompleteClaim.Remove(
            this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
    }
    HomeEntries::Destroy(*this);
}

// ---------------------------------------------------------------- enable and disable

void HomeFrame::OnEnable() {
    SubscribeHub();
    platform::Bus::Subscribe<GameEvent>(this);
    platform::Bus::Subscribe<EventExpiredEvent>(this);
    platform::Bus::Subscribe<TokenCollectionGraceDisplayFinishedEvent>(this);

    _languageSource = &platform::LocalizationManager::Instance();
    _languageSource->LanguageChanged().Add(this, &HomeFrame::RefreshLocalizeTextDaily);

    platform::Ref<HomeFrame> self(this);
    _clickOrSwipeOpenHomeHandler = platform::Delegate<>([self] {
        HomeFrame* frame = self.Get();
        if (!frame) return;
        // The features' entries take their places by their reopen orders: Valentine 100, Umbrella
        // 200, women's day 300, spring day 400, one-plus-one 500, one-or-all 600, the summer offers
        // 700 and 800, the rotating packs 900 and 1000, the guaranteed card packs 1100, the
        // anniversary 1200, the secret deal 1300.
        HomeEntries::Run(*frame, &HomeEntry::reopen, 0, std::numeric_limits<int32_t>::max());
        frame->CheckCardAlbumClaimRewardOutHomeFlow();
    });
    _closeHomeHandler = platform::Delegate<>([self] {
        if (HomeFrame* frame = self.Get()) HomeEntries::LeaveHome(*frame);
    });
    if (::MenuBarManager* bar = menuBarManager.Get()) {
        bar->OnClickOrSwipeOpenHome.Add(_clickOrSwipeOpenHomeHandler);
        bar->OnOpenShop.Add(_closeHomeHandler);
        bar->OnOpenStory.Add(_closeHomeHandler);
        _menuBarSubscribed = bar;
    }
    // Only a clock that already exists: the home screen does not start one.
    TrustTimeProvider* clock = TrustTimeProvider::Exists() ? TrustTimeProvider::Instance()
                                                           : platform::FindObjectOfType<TrustTimeProvider>();
    _halloweenClock = clock;
    if (clock) clock->OnTrustedTime.Add(this, &HomeFrame::OnHalloweenTrustedTime);
    Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::home_screen;
}

void HomeFrame::OnDisable() {
    UnsubscribeHub();
    platform::Bus::Unsubscribe<GameEvent>(this);
    platform::Bus::Unsubscribe<EventExpiredEvent>(this);
    platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(this);

    // The manager may have been replaced meanwhile (engine shutdown); then the old list is gone.
    if (_languageSource && _languageSource == &platform::LocalizationManager::Instance())
        _languageSource->LanguageChanged().Remove(this, &HomeFrame::RefreshLocalizeTextDaily);
    _languageSource = nullptr;

    if (::MenuBarManager* bar = _menuBarSubscribed.Get()) {
        bar->OnClickOrSwipeOpenHome.Remove(_clickOrSwipeOpenHomeHandler);
        bar->OnOpenShop.Remove(_closeHomeHandler);
        bar->OnOpenStory.Remove(_closeHomeHandler);
    }
    _menuBarSubscribed = {};
    _closeHomeHandler = {};
    _clickOrSwipeOpenHomeHandler = {};

    if (TrustTimeProvider* clock = _halloweenClock.Get())
        clock->OnTrustedTime.Remove(this, &HomeFrame::OnHalloweenTrustedTime);
    _halloweenClock = {};
}

void HomeFrame::OnHalloweenTrustedTime() {
    CheckShowButtonHallowWeen();
    RefreshHalloweenNotify();
}

void HomeFrame::SubscribeHub() {
    if (_hubSubscribed) return;
    _hubSubscribed = true;
    GameConst::OnRemoveAds.Add(this, &HomeFrame::OnRemoveAds);
    GameConst::OnCollectDaily.Add(this, &HomeFrame::OnCollectDaily);
    GameConst::OnBuySpecialDeal.Add(this, &HomeFrame::OnBuySpecialDeal);
    GameConst::OnFinishCoinOffers.Add(this, &HomeFrame::OnFinishCoinOffers);
    GameConst::OnChangeProfile.Add(this, &HomeFrame::OnChangeProfile);
    GameConst::OnChangeWinterTrinkets.Add(this, &HomeFrame::OnChangeWinterTrinkets);
    HomeEntries::Subscribe(*this);
}

void HomeFrame::UnsubscribeHub() {
    if (!_hubSubscribed) return;
    _hubSubscribed = false;
    GameConst::OnRemoveAds.Remove(this, &HomeFrame::OnRemoveAds);
    GameConst::OnCollectDaily.Remove(this, &HomeFrame::OnCollectDaily);
    GameConst::OnBuySpecialDeal.Remove(this, &HomeFrame::OnBuySpecialDeal);
    GameConst::OnFinishCoinOffers.Remove(this, &HomeFrame::OnFinishCoinOffers);
    GameConst::OnChangeProfile.Remove(this, &HomeFrame::OnChangeProfile);
    GameConst::OnChangeWinterTrinkets.Remove(this, &HomeFrame::OnChangeWinterTrinkets);
    HomeEntries::Unsubscribe(*this);
}

void HomeFrame::OnRemoveAds(RemoveAdsArgs) {
    CheckShowNoAdsButton(false);
}
void HomeFrame::OnCollectDaily(CollectDailyArgs) {
    RefreshDaily();
}
void HomeFrame::OnBuySpecialDeal(SpecialDealArgs) {
    RefreshStatusButtonSpecialDeal();
}
void HomeFrame::OnFinishCoinOffers(FinishCoinOffersArgs) {
    CheckShowCoinOffersIcon();
}
void HomeFrame::OnChangeProfile(ChangeProfileArgs) {
    RefreshProfile();
}
void HomeFrame::OnChangeWinterTrinkets(ChangeWinterTrinketsArgs) {
    CheckShowButtonWinterTrinkets();
}

void HomeFrame::React(const GameEvent& message) {
    if (message == GameEvent::DayChanged) RefreshDaily();
}

void HomeFrame::React(const EventExpiredEvent& message) {
    if (message.eventId == "token_collection") {
        HandleTokenCollectionExpired();
    } else {
        // The entries that keep the event's session (the chain offer's).
        HomeEntries::EventExpired(*this, message.eventId);
    }
}

void HomeFrame::React(const TokenCollectionGraceDisplayFinishedEvent& message) {
    if (message.eventId == "token_collection") ProcessTokenCollectionBoundaryOnHome();
}

// ---------------------------------------------------------------- the show

void HomeFrame::OnShow(std::function<void()> onCompleted, bool instant) {
    showTrace_.clear();
    _liveOpsProgressPending = 0;
    TempData::InsideGamePlay = false;
    Trace("ResetEntryState");

    FrameBase::OnShow(std::move(onCompleted), instant);
    Trace("FrameBase.OnShow");

    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    Trace("HomeStart.Pre");

    EnsureJoinAllEvent();
    Trace("EnsureJoinAllEvent");
    ProcessEventsOnHomeEnter();
    Trace("ProcessEventsOnHomeEnter");

    if (::MenuBarManager* bar = menuBarManager.Get()) bar->Init();
    Trace("MenuBarManager.Init");
    if (::LevelHome* path = levelHome.Get()) path->Init();
    Trace("LevelHome.Init");

    CheckShowNoAdsButton(true);
    Trace("NoAds");

    // The buttons, in the order their rules depend on one another. The features' entries take
    // their places between these by their refresh orders (the places of this table are one
    // hundred apart); orders from LateRefreshOrder on refresh after the pre-popup hooks.
    using Check = void (HomeFrame::*)();
    struct Refresh {
        int32_t order;
        const char* name;
        Check check;
    };
    static constexpr Refresh buttons[] = {
        {100, "CheckBtnJoin", &HomeFrame::CheckBtnJoin},
        {200, "CheckShowDailyIcon", &HomeFrame::CheckShowDailyIcon},
        {300, "CheckShowCoinOffersIcon", &HomeFrame::CheckShowCoinOffersIcon},
        {400, "CheckEventEndSession", &HomeFrame::CheckEventEndSession},
        {600, "RefreshStatusButtonSpecialDeal", &HomeFrame::RefreshStatusButtonSpecialDeal},
        {1300, "CheckShowButtonHallowWeen", &HomeFrame::CheckShowButtonHallowWeen},
        {1400, "UpdatePreHalloweenProgress", &HomeFrame::UpdatePreHalloweenProgress},
        // The Christmas offers' buttons (1500) among the features' entries.
        {1600, "CheckShowButtonMasterPass", &HomeFrame::CheckShowButtonMasterPass},
        {1700, "UpdatePreMasterPassProgress", &HomeFrame::UpdatePreMasterPassProgress},
        {1800, "CheckShowButtonBlackFriday", &HomeFrame::CheckShowButtonBlackFriday},
    };
    const auto traceEntry = [this](const HomeEntry::Step& step) { Trace(step.name); };
    int32_t from = 0;
    for (const Refresh& button : buttons) {
        HomeEntries::Run(*this, &HomeEntry::refresh, from, button.order, traceEntry);
        (this->*button.check)();
        Trace(button.name);
        from = button.order;
    }
    constexpr int32_t LateRefreshOrder = 4000;
    HomeEntries::Run(*this, &HomeEntry::refresh, from, LateRefreshOrder, traceEntry);

    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
    Trace("HomeStart.PrePopup");

    // The features' refreshes right after the pre-popup phase (the win streak's buttons 100).
    HomeEntries::Run(*this, &HomeEntry::prePopupRefresh, 0, std::numeric_limits<int32_t>::max(), traceEntry);
    // The summer offers (4100, 4200).
    HomeEntries::Run(*this, &HomeEntry::refresh, LateRefreshOrder, std::numeric_limits<int32_t>::max(), traceEntry);

    BlockInput();
    Trace("BlockInput");

    platform::Ref<HomeFrame> self(this);
    HomeAutoPopupGate::Init([self] {
        if (HomeFrame* frame = self.Get()) frame->AutoPopupAction();
    });
    Trace("HomeAutoPopupGate.Init");

    HandleShowTokenBar();
    Trace("HandleShowTokenBar");

    HandleUpdateAvatarAndFrame();
    Trace("HandleUpdateAvatarAndFrame");

    // The features' progress animations (the win streak's 100, which may hold the gate).
    HomeEntries::Run(*this, &HomeEntry::showProgress, 0, std::numeric_limits<int32_t>::max(), traceEntry);

    // The features' end-of-session checks (the Christmas offers' 100, the mini-game's 200).
    HomeEntries::Run(*this, &HomeEntry::showEndSession, 0, std::numeric_limits<int32_t>::max(), traceEntry);

    Trace("HomeAutoPopupGate.FireIfIdle");
    HomeAutoPopupGate::FireIfIdle();

    PlayHomeMusic();
    Trace("PlayHomeMusic");
    RuzIRE::CheckToHideBannerOutsideGameplay();
    Trace("CheckToHideBannerOutsideGameplay");
    CheckShowCoinOfferIconAndCountDown();
    Trace("CheckShowCoinOfferIconAndCountDown");

    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    Trace("HomeStart.Post");
}

AvatarController* HomeFrame::FindAvatarController() {
    AvatarController* avatar = GetComponentInChildren<AvatarController>(true);
    return avatar ? avatar : platform::FindObjectOfType<AvatarController>();
}

void HomeFrame::HandleUpdateAvatarAndFrame() {
    AvatarController* avatar = FindAvatarController();
    avatarController = avatar;
    if (!avatar) return;
    avatar->Init();
    if (auto* button = avatar->GetComponent<platform::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>("ProfilePopup");
        });
    }
    avatar->ForceApplyAvatar();
}

void HomeFrame::PlayHomeMusic() {
    if (SettingManager* audio = SettingManager::Find())
        audio->PlayMusic(EnumAudio::home_bgm, AudioVolumeConstant::GetVolumeScale(EnumAudio::home_bgm), 0.25f);
}

// ---------------------------------------------------------------- the auto-popup flow

HomeFlowTrigger HomeFrame::CurrentTrigger() const {
    return TempData::FromGamePlay ? HomeFlowTrigger::GameToHome : HomeFlowTrigger::EntryToHome;
}

void HomeFrame::AutoPopupAction() {
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    HomeFlowManager* manager = HomeFlowManager::Instance();
    // The gate fires again when a widget takes and gives back a hold after it resolved; the flow
    // already started (or waiting to) owns the block, and a second delayed start would run the
    // flow twice and lose the handle of the first.
    if (_delayedFlowStart.IsRunning() || (manager && manager->IsRunningOrPendingFlow())) {
        platform::Debug::Log("[HOMEFLOW] auto popup fired again while the flow runs or is pending: skipped");
        return;
    }
    // Purchases started from the flow are attributed to it.
    Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
    const HomeFlowTrigger trigger = CurrentTrigger();
    if (manager && manager->HasExecutableStep(trigger)) {
        _delayedFlowStartStarted = true;
        _delayedFlowStart = StartCoroutine(AutoStartFlowAfterDelay(trigger, FlowStartDelay));
        return;
    }
    UnblockInput();
    // The features' own popups on an idle home (the wishlist's new stamps).
    HomeEntries::IdlePopup(*this);
}

platform::Routine HomeFrame::AutoStartFlowAfterDelay(HomeFlowTrigger trigger, float delay) {
    if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->MarkFlowPending();
    _isStopFlowCheckCardPackReward = true;
    co_await WaitCheckOpenCardReward();
    BlockInput();
    co_await platform::WaitForSeconds{delay};
    if (HomeFlowManager* manager = HomeFlowManager::Instance()) {
        StartCoroutine(manager->StartFlow(trigger));
    }
    UnblockInput();
}

platform::Routine HomeFrame::WaitCheckOpenCardReward() {
    if (HomeClaimChain* config = cardConfig.Get()) {
        config->ActionCompleteClaim.Add(this, &HomeFrame::ContinueHomeFlow);
        config->CheckClaimReward();
    } else {
        // Without the card configuration there is no chain to wait for.
        _isStopFlowCheckCardPackReward = false;
    }
    while (_isStopFlowCheckCardPackReward) co_await platform::WaitForNextFrame{};
}

void HomeFrame::ContinueHomeFlow() {
    _isStopFlowCheckCardPackReward = false;
    if (HomeClaimChain* config = cardConfig.Get())
        config->ActionCompleteClaim.Remove(this, &HomeFrame::ContinueHomeFlow);
}

bool HomeFrame::IsFlowStartPending() const {
    return _delayedFlowStart.IsRunning();
}

// ---------------------------------------------------------------- other notifications

void HomeFrame::OnCampaignSegmentResolved(const CampaignSegmentMatch& /*match*/) {
    if (platform::SceneManager::GetActiveScene().name != SceneChanger::HomeScene) return;
    if (LevelDesignSetSync::TrySync(PlayerLevel())) {
        if (::LevelHome* path = levelHome.Get()) path->Init();
    }
}

void HomeFrame::OnApplicationFocus(bool /*focused*/) {
    // A clock changed while the game was away is seen as soon as it comes back (either way).
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (HalloweenPayload* payload = ops.HalloweenFindPayload()) ops.HalloweenRefreshTimeCheatState(payload);
    if (std::shared_ptr<HalloweenIapPayload> payload = ops.HalloweenIapFindPayload())
        ops.HalloweenIapRefreshTimeCheatState(payload.get());
}
