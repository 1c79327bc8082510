/*
 * Adds the home-only entries to the shared settings popup and carries a community reward across a
 * trip out of the app. OnCommunity pays the coins, pauses the coin bar and raises two wait flags
 * before it opens the page. Regained focus, a resume or the timed watch then leads to
 * TryShowPendingCommunityRewardPopup, which lowers the flags and swaps this popup for the reward
 * popup. Disabling or destroying the popup drops the wait instead. Whichever way a claim ends,
 * TempData::IsPauseUpdateCoinBar has to be released, because that flag lives outside this popup.
 */
#include "home/settings/SettingHomePopup.h"

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/gift_code/RedeemCodePopUp.h"
#include "home/language/LanguagePopup.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr int SettingsHapticAmplitude = 80;
constexpr float SettingsHapticFrequency = 220.f;
constexpr int64_t ShowHapticMs = 100;
constexpr int64_t MusicTapHapticMs = 40;

const SettingPopupBase::Layout kHomeLayout{1485.f, -1.f, 1440.f, -9.f, {0.f, -316.f}, {0.f, -472.f}};

}  // namespace

const SettingPopupBase::Layout& SettingHomePopup::PanelLayout() const {
    return kHomeLayout;
}

void SettingHomePopup::Awake() {
    // A group that is already set is kept; otherwise the one the template puts on the root is
    // used.
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
    SettingPopupBase::Awake();
}

void SettingHomePopup::BindOwnButtons() {
    if (btnRedeemCode) btnRedeemCode->onClick.AddListener([this] { OnClickRedeemCode(); });
    if (btnJoinFb) btnJoinFb->onClick.AddListener([this] { OnJoinFb(); });
    if (btnLikeFb) btnLikeFb->onClick.AddListener([this] { OnLikeFb(); });
}

void SettingHomePopup::ShowPrepare() {
    SettingPopupBase::ShowPrepare();
    // The gift-code path may have hidden the popup while its group was see-through; a popup that
    // shows again must be seen and usable.
    if (canvasGroup) {
        canvasGroup->SetAlpha(1.f);
        canvasGroup->SetInteractable(true);
    }
    SettingManager::Vibrate(SettingsHapticAmplitude, SettingsHapticFrequency, ShowHapticMs);
}

void SettingHomePopup::AfterMusicChanged() {
    SettingManager::Vibrate(SettingsHapticAmplitude, SettingsHapticFrequency, MusicTapHapticMs);
}

void SettingHomePopup::RefreshBefore() {
    RefreshBtnJoinFb();
    RefreshBtnLikeFb();
}

void SettingHomePopup::RefreshAfter() {
    RebuildGiftCodeLayout();
}

void SettingHomePopup::RebuildGiftCodeLayout() {
    // The rebuild is immediate and does not wait for a later layout pass. It runs after each
    // refresh and again when the language popup hides.
    if (!btnRedeemCode) return;
    if (auto* rect = UiTemplate::RectOf(btnRedeemCode->gameObject()))
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// ------------------------------------------------------------------ entries

void SettingHomePopup::OpenLanguagePopup() {
    // The callbacks below can run after this popup is destroyed. The Ref then tests false, where a
    // captured this would dangle.
    platform::Ref<SettingHomePopup> self(this);
    HideThenOpen([self] {
        LanguagePopup::RegisterTemplate();
        FrameManager* frames = FrameManager::Instance();
        LanguagePopup* language = frames ? frames->Push<LanguagePopup>() : nullptr;
        if (!language) {
            platform::Debug::LogError("[Setting] the language popup could not be shown");
            return;
        }
        // After the push: showing clears the hide callback.
        language->onHidden = [self](FrameBase*) {
            if (self) self->RebuildGiftCodeLayout();
        };
    });
}

void SettingHomePopup::OpenSaveProgress() {
    HideThenOpen([] { PushSaveProgressPopup(); });
}

// Makes this popup transparent and unusable but does not hide it, so it can come back when the
// gift-code popup is done. That popup receives two callbacks: the first fades this one in again,
// the second closes it.
void SettingHomePopup::OnClickRedeemCode() {
    if (canvasGroup) {
        canvasGroup->SetAlpha(0.f);
        canvasGroup->SetInteractable(false);
    }
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::gift_code)) {
        feature->SetPlacement(FeaturePlacement::home_screen);
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
        feature->IncreaseOpenIndex();
    }
    Metricove::PushFeatureOpen(FeatureType::gift_code);

    RedeemCodePopUp::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    RedeemCodePopUp* redeem = frames ? frames->Push<RedeemCodePopUp>() : nullptr;
    platform::Ref<SettingHomePopup> self(this);
    // Input returns at once while the alpha takes 0.2 s to reach 1. The failure branch below uses
    // the same callback.
    auto restore = [self] {
        if (!self || !self->canvasGroup) return;
        self->canvasGroup->SetInteractable(true);
        platform::DOFade(self->canvasGroup.Get(), 1.f, GiftCodeFadeSeconds);
    };
    if (!redeem) {
        // The popup must not stay invisible over nothing.
        platform::Debug::LogError("[Setting] the gift-code popup could not be shown");
        restore();
        return;
    }
    // The second callback leaves the alpha at 0 while the popup hides; ShowPrepare sets it back to
    // 1 on the next showing. The _isClicked test keeps it from starting a second close when
    // another action already began one.
    redeem->Init(restore, [self] {
        if (!self) return;
        if (self->canvasGroup) self->canvasGroup->SetInteractable(true);
        if (self->_isClicked) return;
        self->_isClicked = true;
        self->Hide();
    });
}

// ------------------------------------------------------------------ community

void SettingHomePopup::OnJoinFb() {
    OnCommunity(true);
}

void SettingHomePopup::OnLikeFb() {
    OnCommunity(false);
}

void SettingHomePopup::OnCommunity(bool group) {
    // While a claim waits, a press on either button does nothing: no coins and no page.
    if (_waitingForCommunityReturn) return;
    GameData* data = GameData::Instance();
    // Each button has its own done flag, so joining does not use up the reward for liking. With no
    // player record nothing is paid, yet the page still opens.
    if (data && !(group ? data->IsDoneJoinFb() : data->IsDoneLikeFb())) {
        data->AddCoin(Configs::COMMUNITY_COIN, CommunityReason, CommunityPlacement);
        // The bar stays paused from here until the reward popup ends or the wait is dropped.
        TempData::IsPauseUpdateCoinBar = true;
        if (group) {
            data->SetIsDoneJoinFb(true);
        } else {
            data->SetIsDoneLikeFb(true);
        }
        _waitingForCommunityReturn = true;
        _pendingCommunityRewardPopup = true;
        if (group) {
            if (HomeController* home = HomeController::Instance()) home->UpdateBtnJoin();
        }
    }
    // Comes after the done flag is set, so the button takes its claimed look on this same press.
    if (group) {
        RefreshBtnJoinFb();
    } else {
        RefreshBtnLikeFb();
    }
    const bool waiting = _waitingForCommunityReturn;
    // Cleared before the page opens: a focus loss reported during OpenURL would be wiped out if
    // this came after it.
    focusLostSincePress_ = false;
    platform::Browser::OpenURL(group ? Configs::FACEBOOK_GROUP_URL : Configs::FACEBOOK_FANPAGE_URL);
    // Only a press that has just claimed starts the watch; a later press on a claimed button
    // merely opens the page.
    if (waiting && gameObject().activeInHierarchy()) {
        if (focusWatch_) StopCoroutine(focusWatch_);
        focusWatch_ = StartCoroutine(WatchCommunityFocus());
    }
}

platform::Routine SettingHomePopup::WatchCommunityFocus() {
    co_await platform::WaitForSecondsRealtime{CommunityFocusWaitSeconds};
    // The handle is emptied first, so that TryShowPendingCommunityRewardPopup does not try to stop
    // the very routine that is calling it.
    focusWatch_ = {};
    if (!_waitingForCommunityReturn || focusLostSincePress_) co_return;
    // No application took the page: the player never left, so the reward is owed now.
    platform::Debug::LogWarning(
        "[Setting] the community page did not take the focus within 1 s; ending the wait");
    TryShowPendingCommunityRewardPopup();
}

// Focus and pause events feed the same path. When a return reports both, the first one takes the
// claim and the second finds the flags already lowered.
void SettingHomePopup::OnApplicationFocus(bool focused) {
    if (!focused) {
        focusLostSincePress_ = true;
        return;
    }
    TryShowPendingCommunityRewardPopup();
}

void SettingHomePopup::OnApplicationPause(bool paused) {
    if (paused) {
        focusLostSincePress_ = true;
        return;
    }
    TryShowPendingCommunityRewardPopup();
}

void SettingHomePopup::TryShowPendingCommunityRewardPopup() {
    if (!_waitingForCommunityReturn || !_pendingCommunityRewardPopup) return;
    // Lowered before HideThenOpen, because hiding this popup can reach OnDisable. With the flags
    // still up, DropCommunityWait would log a drop and restart the coin bar before the reward is
    // presented.
    _waitingForCommunityReturn = false;
    _pendingCommunityRewardPopup = false;
    if (focusWatch_) {
        StopCoroutine(focusWatch_);
        focusWatch_ = {};
    }
    if (_isClicked) {
        // Already closing by another action: the coins are in the record, the popup is not shown.
        TempData::IsPauseUpdateCoinBar = false;
        return;
    }
    HideThenOpen([] {
        PurchaseSuccessPopup::RegisterTemplate();
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* reward = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
        // With no reward popup there is no later callback to release the coin bar, so it is
        // released here.
        if (!reward) {
            platform::Debug::LogError("[Setting] the community reward popup could not be shown");
            TempData::IsPauseUpdateCoinBar = false;
            return;
        }
        reward->Init(
            0, Configs::COMMUNITY_COIN, 0, 0, 0, 0, 0, BigRewardType::Community,
            [] { TempData::IsPauseUpdateCoinBar = false; }, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // Whatever way the presentation ends, the coin bar must run again.
        reward->onHidden = [](FrameBase*) { TempData::IsPauseUpdateCoinBar = false; };
    });
}

// Does nothing unless a claim waits. So OnDisable followed by OnDestroy logs one drop at most, and
// a pause already handed to the reward popup is left alone.
void SettingHomePopup::DropCommunityWait(const char* why) {
    if (!_waitingForCommunityReturn) return;
    platform::Debug::LogWarning(std::string("[Setting] community reward popup dropped: ") + why);
    _waitingForCommunityReturn = false;
    _pendingCommunityRewardPopup = false;
    TempData::IsPauseUpdateCoinBar = false;
}

void SettingHomePopup::OnDisable() {
    // A hidden popup hears no focus change: a claim still waiting would never end.
    if (focusWatch_) {
        StopCoroutine(focusWatch_);
        focusWatch_ = {};
    }
    DropCommunityWait("the settings popup closed first");
    SettingPopupBase::OnDisable();
}

void SettingHomePopup::OnDestroy() {
    DropCommunityWait("the settings popup was destroyed");
    SettingPopupBase::OnDestroy();
}

// Without a player record the button counts as unclaimed and shows its coins. Once claimed, the
// coins are hidden, the spacing goes from 8 to -25 and the label grows to 1.2 times its size.
void SettingHomePopup::RefreshBtnJoinFb() {
    const GameData* data = GameData::Instance();
    const bool claimed = data && data->IsDoneJoinFb();
    if (coinContainerJoinFb) coinContainerJoinFb->SetActive(!claimed);
    if (lgJoinFb) lgJoinFb->SetSpacing(claimed ? ClaimedSpacing : OpenSpacing);
    const float scale = claimed ? ClaimedLabelScale : 1.f;
    if (txtJoinFb) txtJoinFb->transform().SetLocalScale({scale, scale, scale});
}

// Same look as the join button, driven by the like flag alone.
void SettingHomePopup::RefreshBtnLikeFb() {
    const GameData* data = GameData::Instance();
    const bool claimed = data && data->IsDoneLikeFb();
    if (coinContainerLikeFb) coinContainerLikeFb->SetActive(!claimed);
    if (lgLikeFb) lgLikeFb->SetSpacing(claimed ? ClaimedSpacing : OpenSpacing);
    const float scale = claimed ? ClaimedLabelScale : 1.f;
    if (txtLikeFb) txtLikeFb->transform().SetLocalScale({scale, scale, scale});
}

// ------------------------------------------------------------------ template

namespace {

// Builds a button holding one row with the coin container and the label side by side, and hands
// the pieces back through the references. The coins sit in their own container so that a refresh
// can hide them without touching the label. The amount drawn is fixed text, while the payment
// reads Configs::COMMUNITY_COIN.
void BuildCommunityButton(platform::GameObject& parent, const char* name, platform::Vector2 position,
                          const char* label, platform::Ref<platform::Button>& button,
                          platform::Ref<platform::HorizontalLayoutGroup>& layout,
                          platform::Ref<platform::GameObject>& coins, platform::Ref<platform::Text>& text) {
    platform::Button* b = UiTemplate::ButtonChild(parent, name, position, {380, 110});
    button = b;
    platform::GameObject* row = UiTemplate::Child(b->gameObject(), "Content", {0, 0}, {380, 110});
    layout = row->AddComponent<platform::HorizontalLayoutGroup>();
    coins = UiTemplate::Child(*row, "CoinContainer", {0, 0}, {120, 80});
    UiTemplate::TextChild(*coins, "TxtCoin", {0, 0}, {120, 80}, "100");
    text = UiTemplate::TextChild(*row, "TxtLabel", {0, 0}, {240, 80}, label);
}

}  // namespace

void SettingHomePopup::RegisterTemplate() {
    // Lets callers register before every use, since repeated calls end here.
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            // Added ahead of the popup component, so the group is there when Awake looks for it.
            root.AddComponent<platform::CanvasGroup>();
            auto* popup = root.AddComponent<SettingHomePopup>();
            // Has to come before the next line, which dereferences popupPanel to place the
            // home-only buttons.
            BuildSharedRows(root, *popup);
            platform::GameObject& panel = popup->popupPanel->gameObject();
            popup->btnRedeemCode = UiTemplate::ButtonChild(panel, "BtnRedeemCode", {0, 60}, {420, 100});
            BuildCommunityButton(panel, "BtnJoinFb", {-200, 380}, "Join group", popup->btnJoinFb,
                                 popup->lgJoinFb, popup->coinContainerJoinFb, popup->txtJoinFb);
            BuildCommunityButton(panel, "BtnLikeFb", {200, 380}, "Like page", popup->btnLikeFb,
                                 popup->lgLikeFb, popup->coinContainerLikeFb, popup->txtLikeFb);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
