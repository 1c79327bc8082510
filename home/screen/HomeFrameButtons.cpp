// The home screen's feature buttons: which show, and what their taps do. A button is shown
// exactly when its scene object is active; nothing else remembers visibility.
//
// Every live-ops and offer service is reached through HomeLiveOps, so a test can script what the
// services answer. Player data (GameData, TempData, Configs, remote values) is read directly.
// Most offer services are still least forms (no payload, nothing to show): their buttons stay
// hidden until the services hand out payloads.
//
// The token-bar taps (OnClickTokenBarLock, OnClickTokenBar, OnClickTokenBarEnd) are bound here,
// by BindFeatureButtons, not by BindTokenBar; the bars themselves belong to the collection
// progress. Binding is idempotent (each member handler is removed before it is added), so a second
// BindFeatureButtons or an older binding of the same handler never makes a tap run twice.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "player_data/cloud/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/HalloweenPayload.h"
#include "events/MasterPassPayload.h"
#include "framework/time/WeekParityUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/widgets/AvatarController.h"
#include "level_flow/daily/DailyPopup.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/CV_Data.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"
#include "shop/NoAdsPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

constexpr float TooltipSeconds = 3.f;

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

template <class T>
void SetShown(const platform::Ref<T>& widget, bool shown) {
    if (T* object = widget.Get()) object->gameObject().SetActive(shown);
}
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

void ShowTooltip(const std::string& text) {
    KitTooltipManager::Show(text, TooltipSeconds);
}
void ShowTooltipTerm(const char* term) {
    ShowTooltip(TMPLocalizeUtils::GetLocalizedString(term));
}

void SetPlacementHomeIconPack() {
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
}

void SetOpenTypeClick(FeatureType type) {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(type))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
}

FrameBase* PushPopup(const std::string& name, std::function<void(FrameBase*)> option = nullptr) {
    FrameManager* manager = FrameManager::Instance();
    return manager ? manager->Push<FrameBase>(name, std::move(option)) : nullptr;
}

// Binds a member handler once: removing it first keeps repeated bindings from stacking.
void Bind(const platform::Ref<platform::Button>& button, HomeFrame* frame, void (HomeFrame::*handler)()) {
    if (platform::Button* target = button.Get()) {
        target->onClick.RemoveListener(frame, handler);
        target->onClick.AddListener(frame, handler);
    }
}

}  // namespace

// ---------------------------------------------------------------- binding

void HomeFrame::BindFeatureButtons() {
    Bind(btnNoAds, this, &HomeFrame::OnClickBtnNoAds);
    Bind(btnFacebookJoin, this, &HomeFrame::OnClickJoinFB);
    Bind(btnDailyGray, this, &HomeFrame::OnClickBtnDailyGray);
    Bind(btnDaily, this, &HomeFrame::OnClickBtnDaily);
    Bind(btnSpecialDeal, this, &HomeFrame::OnClickSpecialDeal);
    Bind(btnCoinOffers, this, &HomeFrame::OnClickCoinOffers);
    Bind(btnHalloween, this, &HomeFrame::OnClickHalloWeenFromButton);
    Bind(btnHalloweenIAP, this, &HomeFrame::OnClickHalloWeenIAP);
    Bind(btnMasterPassActive, this, &HomeFrame::OnClickMasterPass);
    Bind(btnMasterPassInactive, this, &HomeFrame::OnTooltipLockMasterPass);
    // The locked bar is a plain bar on the template; its image takes the tap.
    if (platform::GameObject* lockBar = tokenBarLock.Get()) {
        platform::Button* lockButton = lockBar->GetComponent<platform::Button>();
        if (!lockButton) lockButton = lockBar->AddComponent<platform::Button>();
        Bind(platform::Ref<platform::Button>(lockButton), this, &HomeFrame::OnClickTokenBarLock);
    }
    Bind(tokenBarActive, this, &HomeFrame::OnClickTokenBar);
    Bind(tokenBarEnd, this, &HomeFrame::OnClickTokenBarEnd);
}

// ---------------------------------------------------------------- no-ads, community, profile

void HomeFrame::CheckShowNoAdsButton(bool withLevelTest) {
    if (!btnNoAds) return;
    bool show = !RuzIRE::IsNoAds() && !HomeEntries::AnyHidesNoAdsButton();
    if (show && withLevelTest) show = PlayerLevel() >= CV_Data::GetIntData("lv_no_ads_eligible");
    btnNoAds->gameObject().SetActive(show);
}

void HomeFrame::OnClickBtnNoAds() {
    SetPlacementHomeIconPack();
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<NoAdsPopup>();
}

void HomeFrame::ShowNoAdsBundle() {
    if (RuzIRE::IsNoAds()) return;
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return;
    manager->Push<NoAdsPopup>([manager](NoAdsPopup* popup) { popup->uiManager = manager; });
}

void HomeFrame::CheckBtnJoin() {
    const GameData* data = GameData::Instance();
    SetShown(btnFacebookJoin, data && !data->isDoneJoinFb);
}

void HomeFrame::OnClickJoinFB() {
    GameData* data = GameData::Instance();
    if (!data || data->isDoneJoinFb) return;
    // The flag is saved before the coins and before anything leaves the game, so a crash, a
    // second tap or the page taking the app to the background can never pay the 100 coins twice.
    data->SetIsDoneJoinFb(true);
    data->AddCoin(Configs::COMMUNITY_COIN, "reward", "community");
    TempData::IsPauseUpdateCoinBar = true;
    platform::Browser::OpenURL(Configs::FACEBOOK_GROUP_URL);
    // The coin bar waits for the presentation's coin flight; it counts again once the popup hides
    // (at once when no popup can be shown), so it is never left paused.
    PurchaseSuccessPopup* popup = nullptr;
    if (FrameManager* manager = FrameManager::Instance())
        popup = manager->Push<PurchaseSuccessPopup>([](PurchaseSuccessPopup* shown) {
            shown->Init(0, Configs::COMMUNITY_COIN, 0, 0, 0, 0, 0, BigRewardType::Community, nullptr, 0, 0, 0, 0, 0,
                        0, 0, 0, 0);
        });
    if (popup) popup->SetActionHide([](FrameBase*) { TempData::IsPauseUpdateCoinBar = false; });
    else TempData::IsPauseUpdateCoinBar = false;
    SetShown(btnFacebookJoin, false);
}

void HomeFrame::RefreshProfile() {
    if (AvatarController* avatar = FindAvatarController()) avatar->ForceApplyAvatar();
}

void HomeFrame::OnClickProfile() {
    PushPopup("ProfilePopup");
}

// ---------------------------------------------------------------- daily reward

void HomeFrame::CheckShowDailyIcon() {
    if (!Configs::ENABLE_DAILY_REWARD()) {
        SetShown(dailyBtnContainer, false);
        SetShown(dailyNotiIcon, false);
        SetShown(btnDaily, false);
        SetShown(btnDailyGray, false);
        return;
    }
    if (platform::Text* lock = textDailyLock.Get())
        lock->SetText(TMPLocalizeUtils::GetLocalizedString("UNLOCK", std::to_string(DailyUnlockLevel)));
    const int32_t level = PlayerLevel();
    if (level < DailyShowLevel) {
        SetShown(dailyBtnContainer, false);
        SetShown(btnDaily, false);
        SetShown(btnDailyGray, false);
        return;
    }
    SetShown(dailyBtnContainer, true);
    SetShown(btnDailyGray, level < DailyUnlockLevel);
    SetShown(btnDaily, level >= DailyUnlockLevel);
    RefreshDaily();
}

void HomeFrame::RefreshDaily() {
    const GameData* data = GameData::Instance();
    if (!Configs::ENABLE_DAILY_REWARD() || !data) {
        SetShown(dailyNotiIcon, false);
        StopDailyCountdown();
        return;
    }
    const bool claimed = data->HasClaimedRewardToday();
    if (claimed) {
        UpdateDailyCountdownText();
        StartDailyCountdown();
    } else {
        StopDailyCountdown();
        if (platform::Text* text = textDaily.Get())
            text->SetText(TMPLocalizeUtils::GetLocalizedString(DailyTextTerm));
    }
    SetShown(dailyNotiIcon, !(claimed && !data->HasAnyMissedDay()));
}

void HomeFrame::RefreshLocalizeTextDaily() {
    if (platform::Text* lock = textDailyLock.Get())
        lock->SetText(TMPLocalizeUtils::GetLocalizedString("UNLOCK", std::to_string(DailyUnlockLevel)));
    const GameData* data = GameData::Instance();
    if (!data || data->HasClaimedRewardToday()) return;
    if (platform::Text* text = textDaily.Get()) text->SetText(TMPLocalizeUtils::GetLocalizedString(DailyTextTerm));
}

void HomeFrame::OnClickBtnDailyGray() {
    ShowTooltip(TMPLocalizeUtils::GetLocalizedString("UNLOCK", std::to_string(DailyUnlockLevel)));
}

void HomeFrame::OnClickBtnDaily() {
    if (!Configs::ENABLE_DAILY_REWARD()) return;
    SetOpenTypeClick(FeatureType::daily_reward);
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return;
    // The popup's template is made on first use (idempotent), as the other pushers of popups do.
    DailyPopup::RegisterTemplates();
    if (DailyPopup* popup = manager->Push<DailyPopup>()) popup->Init();
}

// ---------------------------------------------------------------- coin offers, special deal

void HomeFrame::CheckShowCoinOffersIcon() {
    GameData* data = GameData::Instance();
    bool show = data && PlayerLevel() >= CoinOffersLevel;
    if (show) show = data->CoinOffersTimeSpan().TotalSeconds() < static_cast<double>(GameData::CoinOffersWindowSeconds);
    SetShown(btnCoinOffers, show);
}

void HomeFrame::OnClickCoinOffers() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    ops.SetBlackFridayCurrentIAPPlacementType(static_cast<int32_t>(IAPPlacement::out_of_coin_home));
    platform::Ref<HomeFrame> self(this);
    HomeEntries::TapCoinOffers(*this, [self] {
        if (HomeFrame* frame = self.Get()) frame->CheckShowCoinOffersIcon();
    });
}

void HomeFrame::RefreshStatusButtonSpecialDeal() {
    const GameData* data = GameData::Instance();
    bool show = data && !RuzIRE::IsBuySpecialDeal() && !data->IsSpecialLastChance();
    // Only while the deal's popup is registered: without it the button would open nothing.
    show = show && platform::Templates::Has(SpecialDealPopupName);
    SetShown(btnSpecialDeal, show);
}

void HomeFrame::OnClickSpecialDeal() {
    SetPlacementHomeIconPack();
    PushPopup(SpecialDealPopupName);
}

// ---------------------------------------------------------------- Halloween

void HomeFrame::CheckShowButtonHallowWeen() {
    CheckShowButtonHalloweenIAP();
    if (!btnHalloween) return;
    HomeLiveOps& ops = HomeLiveOps::Current();
    HalloweenPayload* payload = ops.HalloweenFindPayload();
    if (!payload) {
        btnHalloween->gameObject().SetActive(false);
        return;
    }
    ops.HalloweenRefreshTimeCheatState(payload);
    const bool unlocked = ops.HalloweenIsUnlockFeature();
    const bool timeOver = ops.HalloweenIsEventTimeOver();
    platform::Debug::Log("hallo_ween: unlocked_event=" + std::string(unlocked ? "True" : "False"));
    if (!ops.IsHalloWeenEnabled()) {
        platform::Debug::Log("hallo_ween: the event is disabled");
    } else if (payload->endedSession || timeOver) {
        platform::Debug::Log("hallo_ween: ended event");
    } else if (payload->joinedSession && payload->startedSession) {
        platform::Debug::Log("hallo_ween: the remain time the event = " +
                             std::to_string(payload->endEventUnixTime - payload->lastLoginUnixTime));
    } else {
        platform::Debug::Log("hallo_ween: no active event. joined=" +
                             std::string(payload->joinedSession ? "True" : "False") +
                             ", started=" + (payload->startedSession ? "True" : "False") +
                             ", ended=" + (payload->endedSession ? "True" : "False"));
    }
    btnHalloween->gameObject().SetActive(unlocked && !timeOver);
}

void HomeFrame::CheckShowButtonHalloweenIAP() {
    if (!btnHalloweenIAP) return;
    HomeLiveOps& ops = HomeLiveOps::Current();
    auto payload = ops.HalloweenIapFindPayload();
    bool unlocked = false;
    if (payload) {
        ops.HalloweenIapRefreshTimeCheatState(payload.get());
        unlocked = ops.HalloweenIapIsUnlockIAP();
        platform::Debug::Log("halloween_iap: unlocked_iap=" + std::string(unlocked ? "True" : "False"));
    }
    btnHalloweenIAP->gameObject().SetActive(unlocked);
}

void HomeFrame::OnClickHalloWeenFromButton() {
    OnClickHalloWeen(false);
}

void HomeFrame::OnClickHalloWeen(bool isAuto) {
    if (IsHomeEntryBusy()) return;
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (!ops.HalloweenIsUnlockFeature()) return;
    if (ops.HalloweenRefreshTimeCheatState(ops.HalloweenFindPayload())) {
        ShowTooltipTerm(MismatchTimeTerm);
        return;
    }
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::halloween_pinata))
        feature->SetOpenType(isAuto ? FeatureData::OpenTypeEnum::Auto : FeatureData::OpenTypeEnum::Click);
    // After each claim, and as the popup hides, the button is re-decided and its notice refreshed.
    // (The hide callback is set after the push: showing a popup clears it.)
    platform::Ref<HomeFrame> self(this);
    auto refresh = [self] {
        if (HomeFrame* frame = self.Get()) {
            frame->CheckShowButtonHallowWeen();
            frame->RefreshHalloweenNotify();
        }
    };
    FrameBase* popup = PushPopup("HalloweenPopup");
    if (!popup) return;
    if (const HomeHalloweenParts* parts = HomeHalloween::Registered(); parts && parts->initPopup)
        parts->initPopup(popup, refresh);
    popup->SetActionHide([refresh](FrameBase*) { refresh(); });
}

void HomeFrame::OnClickHalloWeenIAP() {
    SetPlacementHomeIconPack();
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (!ops.HalloweenIapIsUnlockIAP()) {
        ShowTooltip(NotActiveText);
        return;
    }
    if (ops.HalloweenIapRefreshTimeCheatState(ops.HalloweenIapFindPayload().get())) {
        ShowTooltipTerm(MismatchTimeTerm);
        return;
    }
    RuzIRE::AddTrackingEventFirebase("wicked_treats_popup_open");
    platform::Ref<HomeFrame> self(this);
    if (FrameBase* popup = PushPopup("HalloweenIAPPopup"))
        popup->SetActionHide([self](FrameBase*) {
            if (HomeFrame* frame = self.Get()) frame->CheckShowButtonHallowWeen();
        });
}

void HomeFrame::OnHalloweenTimerFinished() {
    SetShown(btnHalloween, false);
    RefreshHalloweenNotify();
    HomeLiveOps::Current().HalloweenCheckEndSession();
}

void HomeFrame::OnHalloweenIapTimerFinished() {
    SetShown(btnHalloweenIAP, false);
    HomeLiveOps::Current().HalloweenIapCheckEndSession();
}

// ---------------------------------------------------------------- season passes

void HomeFrame::CheckShowButtonMasterPass() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    ops.MasterPassSummerReconcileCurrentCycle();
    ops.MasterPassHalloweenReconcileCurrentCycle();
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    if (payload) ops.MasterPassRefreshTimeCheatState(payload);
    bool active = false;
    bool inactive = false;
    if (!payload || payload->endedSession) {
        platform::Debug::Log(payload ? "master_pass: ended event" : "master_pass: the event not activate");
    } else if (ops.IsMasterPassEnabled()) {
        active = ops.MasterPassIsUnlockFeature() && payload->startedSession;
        inactive = ops.MasterPassIsUnlockHint() && payload->joinedSession;
        if (payload->joinedSession && payload->startedSession)
            platform::Debug::Log("master_pass: the remain time the event=" +
                                 std::to_string(payload->endEventUnixTime - payload->lastLoginUnixTime));
        else
            platform::Debug::Log("master_pass: no active event. joined=" +
                                 std::string(payload->joinedSession ? "True" : "False") +
                                 ", started=" + (payload->startedSession ? "True" : "False") +
                                 ", ended=" + (payload->endedSession ? "True" : "False"));
    }
    SetShown(btnMasterPassActive, active);
    SetShown(btnMasterPassInactive, inactive);
    if ((active || inactive) && payload) SetMasterPassIcon(*payload);
}

void HomeFrame::OnClickMasterPass() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    if (!payload) return;
    if (ops.MasterPassIsTimeSkipper()) {
        ShowTooltipTerm(MismatchTimeTerm);
        return;
    }
    if (FeatureData* feature =
            Metricove::Data().GetFeatureData(static_cast<FeatureType>(ops.MasterPassGetMetricoveFeatureType(payload))))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    FrameBase* popup = ops.MasterPassPushMasterPassPopup(payload);
    if (!popup) return;
    platform::Ref<HomeFrame> self(this);
    popup->SetActionHide([self](FrameBase*) {
        if (HomeFrame* frame = self.Get()) {
            frame->CheckShowButtonMasterPass();
            frame->UpdateMasterPassStageCanClaim();
            frame->RefreshMasterPassNotify();
        }
    });
    RuzIRE::AddTrackingEventFirebase("master_pass_popup_open");
}

void HomeFrame::OnTooltipLockMasterPass() {
    if (PlayerLevel() < MasterPassUnlockLevel) {
        ShowTooltip(TMPLocalizeUtils::GetLocalizedString("UNLOCK", std::to_string(MasterPassUnlockLevel)));
        return;
    }
    const MasterPassPayload* payload = HomeLiveOps::Current().MasterPassFindPayload();
    if (!payload || !payload->startedSession || payload->endedSession) ShowTooltip(SeasonOverText);
}

// ---------------------------------------------------------------- timed offers

// The tap the features' timed offers share: payload, gate, clock test, popup.
void HomeEntries::TimedOfferTap(const TimedOfferTapRule& offer) {
    if (!offer.hasPayload()) return;
    // The clock test is read before the gate: the gate raises the offer's in-memory last login to
    // now, and a service that wrote now over a later stored login would turn a device clock set
    // back into a pass. Read first, the answer is the same for a sound service.
    const bool validClock = offer.isValidLoginTime();
    if (!offer.gate()) {
        ShowTooltip(HomeFrame::NotActiveText);
        return;
    }
    if (!validClock) {
        ShowTooltipTerm(HomeFrame::MismatchTimeTerm);
        return;
    }
    SetPlacementHomeIconPack();
    PushPopup(offer.popup);
}

void HomeEntries::ShowClockWarning() {
    ShowTooltipTerm(HomeFrame::MismatchTimeTerm);
}

// ---------------------------------------------------------------- token bars

void HomeFrame::OnClickTokenBarLock() {
    ShowTooltip(TMPLocalizeUtils::GetLocalizedString("UNLOCK", "15"));
}

void HomeFrame::OnClickTokenBar() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
    const bool ended = ops.TokenCollectionTryGetCyclePresentationState(state) &&
                       (state == TokenCollectionCycleState::EndedIncomplete ||
                        state == TokenCollectionCycleState::EndedComplete);
    if (ended && ops.TokenCollectionIsGraceDisplayFinished()) HandleShowTokenBar();
    SetOpenTypeClick(FeatureType::key_collection);
    PushPopup("TokenCollectionPopup");
    RuzIRE::AddTrackingEventFirebase("key_collection_popup_open");
}

void HomeFrame::OnClickTokenBarEnd() {
    const platform::Text* text = txtEndTokenCollection.Get();
    if (text && !text->text().empty()) ShowTooltip(text->text());
}

// ---------------------------------------------------------------- Dazzling Drop

// ---------------------------------------------------------------- switched-off events

// Each of their rules needs the event's session, payload or joined snapshot, none of which exists
// while the event's switch is off: their buttons only ever hide.
void HomeFrame::CheckShowButtonWinterTrinkets() {
    HideSwitchedOffEventButtons();
}
void HomeFrame::HideButtonWinterTrinkets() {
    HideSwitchedOffEventButtons();
}
void HomeFrame::CheckShowButtonBlackFriday() {
    HideSwitchedOffEventButtons();
}

void HomeFrame::HideSwitchedOffEventButtons() {
    for (const auto& button : switchedOffEventButtons) SetShown(button, false);
}

void HomeFrame::SetMasterPassIcon(const MasterPassPayload& /*payload*/) {
    // The icon manager reads the current pass itself.
    if (HomePassIcons* icons = masterPassIconManager.Get()) icons->SetIcon();
}
