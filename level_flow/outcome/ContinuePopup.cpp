/*
 * Drives the popup of a lost level: it chooses the revive buttons, takes the payment, and either
 * revives the level or shows what giving up costs before ending it. Push opens it, and Init must
 * follow to reset the showing. Coin payment, rewarded advertisement and bought fail offer each set
 * resolved_, hide the popup and meet in DoReviveAction. OnClose instead reveals one loss per tap
 * on a flipping panel and calls EndLevel when none is left. The button rule and ApplyReviveToLevel
 * also serve ContinueLoseHeartPopup.
 */
#include "level_flow/outcome/ContinuePopup.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "analytics/Metricove.h"
#include "gameplay/level/StreakAssistHook.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/play_area/BoxManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/OutcomeHooks.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/ContinueBannerArea.h"
#include "shop/ContinueBanners.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

constexpr float kVibrationFrequency = 220.f;
constexpr float kFailOfferLastCoinDelay = 0.3f;

// Falls back to the term itself, so a missing translation shows as its key, such as CONTINUE_LOSE,
// and not as a blank.
std::string Localized(const std::string& term) {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(term);
    return text.empty() ? term : text;
}

// This helper and the ones after it skip empty references, so Init can address optional template
// parts without checks of its own.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}
template <class T>
void SetActive(const platform::Ref<T>& component, bool active) {
    if (auto* c = component.Get()) c->gameObject().SetActive(active);
}
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void SetScaleX(platform::GameObject* object, float x) {
    if (!object) return;
    // The whole scale is read first so that y and z keep their values while a flip squeezes x.
    platform::Vector3 scale = object->transform().localScale();
    scale.x = x;
    object->transform().SetLocalScale(scale);
}

// The level number the per-level events report: the one being played, else the player's.
int32_t PlayedLevel() {
    if (const GameManager* gm = GameManager::Instance()) return gm->currentLevel;
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

void TrackPerLevel(const std::string& prefix) {
    if (TempData::IsNightmareLevel) return;
    const std::string name = ContinuePopup::PerLevelEvent(prefix, PlayedLevel());
    // PerLevelEvent answers with an empty name for levels outside the tracked range, and those
    // send nothing.
    if (!name.empty()) RuzIRE::AddTrackingEventFirebase(name);
}

std::string YesNo(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// ------------------------------------------------------------------ rules

ReviveButtonInputs ReviveButtonInputs::Read(bool hasNightmareButton) {
    // Gathers configuration, player data and segment into plain values, so that the rule can
    // decide without reading any global state itself.
    ReviveButtonInputs in;
    const GameData* data = GameData::Instance();
    in.isNightmare = TempData::IsNightmareLevel;
    in.hasNightmareButton = hasNightmareButton;
    in.canShowRwRevive = Configs::CanShowRwRevive();
    in.showAllRewardGameplay = CV_Data::GetBoolData("show_all_reward_gameplay");
    in.rewardRevive = CV_Data::GetBoolData("reward_revive");
    in.rewardReviveLimit = CV_Data::GetIntData("reward_revive_limit");
    in.rewardLose = CV_Data::GetIntData("reward_lose");
    in.dailyLimit = CV_Data::GetIntData("revive_rw_daily_limit");
    // Without player data the counters and the coins read as 0, so the player counts as unable to
    // pay any cost above 0.
    in.countUseReviveAds = data ? data->CountUseReviveAds() : 0;
    in.countUseReviveAdsToday = data ? data->CountUseReviveAdsCurrentDay() : 0;
    in.coins = data ? data->Coin() : 0;
    in.cost = Configs::REVIVE_COST();
    in.segmentThresholdApplies = UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType();
    return in;
}

// Cases are tried in order of priority: nightmare level, advertisements switched off, the
// reward_revive mode with its counters, then the reward_lose mode. Apart from logging, the result
// depends on the inputs alone, so two popups that pass the same inputs show the same buttons.
ReviveButtonStatus ContinuePopup::EvaluateButtonStatus(const ReviveButtonInputs& in) {
    ReviveButtonStatus status;
    // Nightmare levels offer no advertisement. The price sits on the special button if the popup
    // has one, otherwise on the plain coin button.
    if (in.isNightmare) {
        status.nightmare = in.hasNightmareButton;
        status.coin = !in.hasNightmareButton;
        return status;
    }
    // One switch being off is enough to leave the coin button alone, even for a player who cannot
    // pay; the tap then leads to the coin offers.
    if (!in.canShowRwRevive || !in.showAllRewardGameplay) {
        status.coin = true;
        return status;
    }
    // A balance equal to the cost is enough. At a cost of 900, a player with 900 coins under the
    // threshold rule gets no advertisement, while one with 899, or one whose segment is not under
    // the rule, may get it.
    const bool enough = in.coins >= in.cost;
    // A segment under the threshold rule sees the advertisement only when it cannot pay.
    const bool coinRuleAllowsAds = !enough || !in.segmentThresholdApplies;
    if (in.rewardRevive) {
        // Both limits are exclusive. With a total limit of 3 and a daily limit of 5, counts of 2
        // and 4 still allow an advertisement, but a total of 3 or a daily count of 5 does not. A
        // limit of 0 switches it off.
        const bool byCount =
            in.countUseReviveAds < in.rewardReviveLimit && in.countUseReviveAdsToday < in.dailyLimit;
        platform::Debug::Log("check btn revive ads: by count = " + YesNo(byCount) + ", enough ? = " +
                             YesNo(enough) + ", can apply = " + YesNo(in.segmentThresholdApplies));
        status.coin = true;
        status.ads = byCount && coinRuleAllowsAds;
        return status;
    }
    platform::Debug::Log("check to show x2");
    bool adsPossible = false;
    // This mode does not look at the use counters: 2 offers coins with a possible advertisement, 1
    // offers the advertisement without coins, and other values offer coins alone.
    switch (in.rewardLose) {
        case 2:
            status.coin = true;
            adsPossible = true;
            break;
        case 1:
            status.coin = false;
            adsPossible = true;
            break;
        default:
            status.coin = true;
            break;
    }
    if (adsPossible) {
        platform::Debug::Log("check btn revive ads: enough ? = " + YesNo(enough) +
                             ", can apply = " + YesNo(in.segmentThresholdApplies));
        status.ads = coinRuleAllowsAds;
    }
    return status;
}

std::string ContinuePopup::PerLevelEvent(const std::string& prefix, int32_t level) {
    // Levels outside 1 to LastTrackedLevel give an empty name, which callers must take as no
    // event. Inside the range the number is padded to at least three digits, so level 7 ends in
    // 007 and level 42 in 042.
    if (level < 1 || level > LastTrackedLevel) return {};
    std::string digits = std::to_string(level);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return prefix + digits;
}

// Applies the revive and returns the resource name that DoReviveAction reports;
// ContinueLoseHeartPopup ignores it. The name is returned even when a manager is absent, since
// that case is only logged.
std::string ContinuePopup::ApplyReviveToLevel(ReviveType type) {
    GameManager* gm = GameManager::Instance();
    if (!gm) platform::Debug::LogWarning("[ContinuePopup] no level manager: nothing to revive");
    if (gm) gm->OnRevive();
    if (type == ReviveType::Clean) {
        if (auto* boosters = BoosterManager::Instance())
            boosters->UseBooster(BoosterType::Clean, true, 1);
        else
            platform::Debug::LogWarning("[ContinuePopup] no booster manager: the clean-up is not applied");
        return "clean";
    }
    if (gm && !gm->UnlockNextBox(UnlockBoxType::Revive))
        platform::Debug::LogWarning("[ContinuePopup] no box left to unlock for the revive");
    return "add_box";
}

// ------------------------------------------------------------------ lifecycle

ContinuePopup* ContinuePopup::Push() {
    // The template is registered before the push that needs it. The result is null without a frame
    // manager or when the push fails, and the caller still has to call Init on it, as no revive
    // kind is chosen here.
    RegisterTemplates();
    FrameManager* frames = FrameManager::Instance();
    ContinuePopup* popup = frames ? frames->Push<ContinuePopup>() : nullptr;
    if (!popup) platform::Debug::LogError("[ContinuePopup] the popup could not be pushed");
    return popup;
}

void ContinuePopup::Awake() {
    instance_ = this;
    // A group set by the template wins; the lookup covers a popup that was built without the
    // reference.
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    if (!canvasGroup) platform::Debug::LogError("canvas group not found in ContinuePopup");
    if (panelLossRT) _resourcesLostPanel = panelLossRT->GetComponent<ResourceLostPanel>();
    if (auto* button = btnReviveCoin.Get()) button->onClick.AddListener(this, &ContinuePopup::ReviveCoin);
    // Shares the coin handler, as both buttons charge the same Configs::REVIVE_COST.
    if (auto* button = btnReviveNightmare.Get())
        button->onClick.AddListener(this, &ContinuePopup::ReviveCoin);
    if (auto* button = btnReviveAds.Get()) {
        button->onClick.AddListener(this, &ContinuePopup::ReviveAds);
        RvTicketSkipLabel::Attach(button);
    }
    if (auto* button = btnClose.Get()) button->onClick.AddListener(this, &ContinuePopup::OnClose);
    platform::Ref<ContinuePopup> self(this);
    // Kept as a member so that OnEnable and OnDisable hand over the same delegate. The checked
    // reference turns a call after the popup is gone into nothing.
    nightmareBannerRemoved_ = platform::Delegate<>([self] {
        if (self) self->OnNightmareIapBannerRemoved();
    });
}

void ContinuePopup::OnDestroy() {
    if (_flipSeq) _flipSeq.Kill();
    // Cleared only while it still points here, so destroying an older popup does not wipe the
    // entry of a newer one.
    if (instance_.Get() == this) instance_.Reset();
}

void ContinuePopup::OnEnable() {
    // Each Add needs its matching Remove in OnDisable; otherwise a hidden popup would go on
    // reacting to purchases and coin changes.
    GameConst::OnBuyFailOffer.Add(this, &ContinuePopup::OnBuyFailOffer);
    GameConst::OnBuySpecialDeal.Add(this, &ContinuePopup::OnBuySpecialDeal);
    GameConst::OnChangeCoin.Add(this, &ContinuePopup::OnChangeCoin);
    GameConst::OnPurchaseHardLevelKit.Add(this, &ContinuePopup::OnPurchaseHardLevelKit);
    GameConst::OnPurchaseSuperHardLevelKit.Add(this, &ContinuePopup::OnPurchaseSuperHardLevelKit);
    ContinueBannerArea::OnNightmareIapBannerRemoved.Add(nightmareBannerRemoved_);
}

void ContinuePopup::OnDisable() {
    GameConst::OnBuyFailOffer.Remove(this, &ContinuePopup::OnBuyFailOffer);
    GameConst::OnBuySpecialDeal.Remove(this, &ContinuePopup::OnBuySpecialDeal);
    GameConst::OnChangeCoin.Remove(this, &ContinuePopup::OnChangeCoin);
    GameConst::OnPurchaseHardLevelKit.Remove(this, &ContinuePopup::OnPurchaseHardLevelKit);
    GameConst::OnPurchaseSuperHardLevelKit.Remove(this, &ContinuePopup::OnPurchaseSuperHardLevelKit);
    ContinueBannerArea::OnNightmareIapBannerRemoved.Remove(nightmareBannerRemoved_);
    // A flip left running on a hidden popup would clear the tap guard of the next showing.
    if (_flipSeq) _flipSeq.Kill();
}

void ContinuePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    SettingManager::Vibrate(VibrationConstant::_heavyAmplitude, kVibrationFrequency,
                            VibrationConstant::_reviveDuration);
}

void ContinuePopup::Init(ReviveType reviveType) {
    // Leftovers of the last showing are stopped before the flags are reset, because the end of a
    // flip and the guard timer both clear _isClicked.
    if (_flipSeq) _flipSeq.Kill();
    if (clearClickRoutine_) StopCoroutine(clearClickRoutine_);
    // Advertisement callbacks compare this number: a reward requested in showing 4 is ignored once
    // showing 5 has begun.
    ++showing_;
    _isClicked = false;
    resolved_ = false;
    revivesThisShowing_ = 0;
    // The same popup can be shown again and the group is also handed to OutOfCoinChain, so it is
    // put back to fully visible and tappable.
    if (auto* group = canvasGroup.Get()) {
        group->SetAlpha(1.f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    // OnBuyFailOffer switches the panel off, and without this the next showing would have no body.
    SetActive(objPanel, true);
    _loss = LevelLossPreview::Evaluate();
    // One flag for each decline step of OnClose; clearing them makes the sequence start from its
    // first step again.
    _hasShownStreakBonus = _hasShownResourceLoss = _hasShownHeart = false;
    _hasShownChestDropWinStreak = _hasShownNightmareToken = false;

    // The metrics object is shared, and ContinueLoseHeartPopup writes another purchase placement
    // into it, so the placements are set for each showing.
    MetricoveData& metrics = Metricove::Data();
    metrics.IAPPlacement = IAPPlacement::revive_banner;
    metrics.ResourceEarnPlacement = ResourceEarnPlacement::revive_screen;

    CheckButtonStatus();
    const bool nightmare = TempData::IsNightmareLevel;
    for (const auto& object : nightmareLevelObjects) SetActive(object, nightmare);
    for (const auto& object : normalLevelObjects) SetActive(object, !nightmare);
    // The nightmare step of OnClose turns this text on and replaces the title, so both return to
    // their starting state.
    SetActive(txtNightmareContent, false);
    SetText(txtNightmareTitle, Localized("REVIVE"));

    _reviveType = reviveType;
    if (auto* banners = bannerArea.Get()) {
        // The area is activated and the body moved to make room before it is known whether there
        // is a banner. When Init answers false, both changes are undone.
        banners->gameObject().SetActive(true);
        SetBodyPosY(posYOffer);
        if (!banners->Init()) {
            banners->gameObject().SetActive(false);
            SetBodyPosY(posYNoOffer);
        }
    } else {
        SetBodyPosY(posYNoOffer);
    }

    // A finished flip leaves the main panel inactive at x scale 0 and the loss panel in its place,
    // and a killed one can stop halfway. Both panels therefore get full scale back, with only the
    // main one active.
    if (auto* main = panelMain.Get()) {
        main->SetActive(true);
        main->transform().SetLocalScale({1.f, 1.f, 1.f});
    }
    if (auto* loss = panelLossRT.Get()) {
        loss->SetActive(false);
        loss->transform().SetLocalScale({1.f, 1.f, 1.f});
    }
    // Emptied before it is filled, so no loss from the last showing stays on the panel.
    if (auto* panel = _resourcesLostPanel.Get()) {
        panel->ResetUI();
        panel->SetCollectible(_loss.Keys);
        panel->SetPickaxes(_loss.Pickaxes);
        panel->SetLostWinStreak(_loss.WinStreak);
    }

    // Any kind other than Clean is presented as an added box, which matches the branches of
    // ApplyReviveToLevel.
    const bool clean = reviveType == ReviveType::Clean;
    SetText(txtContent, Localized(clean ? strReviveClear : strReviveAdsBox));
    SetActive(objAnimClear, clean);
    SetActive(objAnimAddBox, !clean);
    const int32_t cost = Configs::REVIVE_COST();
    SetText(txtReviveCost, std::to_string(cost));
    if (nightmare) {
        SetText(txtNightmareReviveCost, std::to_string(cost));
        // The full price appears only beside a lower current one: 600 against a full 900 shows
        // both, while 900 against 900 hides the old price.
        const int32_t full = Configs::REVIVE_FULL_COST();
        SetActive(objNightmareReviveOldCost, cost < full);
        if (cost < full) SetText(txtNightmareReviveOldCost, std::to_string(full));
    }
}

void ContinuePopup::CheckButtonStatus() {
    // Whether the template has a nightmare button is passed in, because without one the rule moves
    // nightmare levels to the coin button.
    buttonStatus_ = EvaluateButtonStatus(ReviveButtonInputs::Read(static_cast<bool>(btnReviveNightmare)));
    SetActive(btnReviveCoin, buttonStatus_.coin);
    SetActive(btnReviveAds, buttonStatus_.ads);
    SetActive(btnReviveNightmare, buttonStatus_.nightmare);
}

void ContinuePopup::SetBodyPosY(float y) {
    platform::GameObject* body = objPanel.Get();
    auto* rect = body ? UiTemplate::RectOf(*body) : nullptr;
    if (!rect) return;
    // Only y changes, so the horizontal place given by the template is kept. A popup without a
    // body, or a body without a rect, is left as it is.
    platform::Vector2 position = rect->anchoredPosition();
    position.y = y;
    rect->SetAnchoredPosition(position);
}

void ContinuePopup::LayoutBanners() {
    auto* banners = bannerArea.Get();
    // Runs after a banner has been taken away. While another remains, nothing moves; otherwise the
    // area is hidden and the body returns to its place without an offer, which also happens when
    // there is no area at all.
    if (banners && banners->HasBanner()) return;
    if (banners) banners->gameObject().SetActive(false);
    SetBodyPosY(posYNoOffer);
}

// ------------------------------------------------------------------ coin revive

void ContinuePopup::ReviveCoin() {
    // Checked before the balance, so a tap during the hide of a settled showing does not open the
    // coin offers.
    if (resolved_) return;
    GameData* data = GameData::Instance();
    const int32_t cost = Configs::REVIVE_COST();
    // Missing player data is treated like a balance that is too low. This path leaves _isClicked
    // alone, so the guard does not hold back the tap that follows a purchase.
    if (!data || data->Coin() < cost) {
        // The offers may sell coins; the revive itself waits for the next tap.
        OutOfCoinChain::Run(OutOfCoinSource, canvasGroup);
        return;
    }
    if (_isClicked) return;
    _isClicked = true;
    TrackPerLevel("coin_revive_level_");
    if (!data->ConsumeCoin(cost, "use", "revive_level")) {
        platform::Debug::LogWarning("[ContinuePopup] the revive's coins could not be spent");
        // Nothing was paid, so the buttons are opened again for another try.
        _isClicked = false;
        return;
    }
    // Set once the coins are spent and before the hide, so a late advertisement result, a bought
    // offer or a close tap cannot settle the same showing again.
    resolved_ = true;
    platform::Ref<ContinuePopup> self(this);
    // The level is revived from the completion of Hide, and the reference is checked because the
    // popup may be gone by then.
    Hide([self] {
        if (self) self->DoReviveAction("exchange");
    });
}

// ------------------------------------------------------------------ advertisement revive

void ContinuePopup::ReviveAds() {
    if (_isClicked || resolved_ || TempData::IsNightmareLevel) return;
    _isClicked = true;
    if (!Configs::CanShowRwRevive()) {
        // The guard timer is not running yet, so this early exit has to release the guard itself.
        _isClicked = false;
        return;
    }
    // Armed before the request: a spent ticket answers inside the call.
    clearClickRoutine_ = StartCoroutine(ClearClickedAfter(AdsGuardSeconds));
    platform::Ref<ContinuePopup> self(this);
    const uint64_t showing = showing_;
    RuzIRE::OpenAdReward(RevivePlacement, [self, showing](bool completed) {
        // A result for an earlier showing (or after the popup is gone) grants nothing.
        if (self && self->showing_ == showing) self->OnRewardedResult(completed);
    });
}

platform::Routine ContinuePopup::ClearClickedAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    // Frees the buttons when no reward has arrived in time. After a reward the guard must stay
    // shut, because the popup is already on its way out.
    if (!resolved_) _isClicked = false;
}

void ContinuePopup::OnRewardedResult(bool completed) {
    // A failed or skipped advertisement changes nothing; the guard clears by itself.
    if (!completed || resolved_) return;
    // Marked before the save and the hide, so a repeated success for this showing stops at the
    // check above.
    resolved_ = true;
    _isClicked = true;
    // The counters raised here are the ones ReviveButtonInputs::Read compares with the limits.
    // Without player data they are skipped and the revive is still granted.
    if (GameData* data = GameData::Instance()) {
        data->IncreaseCountUseReviveAds();
        data->IncreaseCountUseReviveAdsCurrentDay();
        // Kept at once: the daily limit must hold across a restart.
        GameData::Save(data, false);
    }
    TrackPerLevel("ads_revive_level_");
    platform::Ref<ContinuePopup> self(this);
    Hide([self] {
        if (self) self->DoReviveAction("use_reward_ads");
    });
}

// ------------------------------------------------------------------ revive

void ContinuePopup::DoReviveAction(const std::string& reason) {
    // The coin, advertisement and fail offer paths all end here. Init sets the counter back to 0,
    // so one showing can revive the level once at most, even if two callbacks get this far.
    if (revivesThisShowing_ > 0) {
        platform::Debug::LogWarning("[ContinuePopup] a second revive in one showing refused");
        return;
    }
    ++revivesThisShowing_;
    const bool nightmare = TempData::IsNightmareLevel;
    ++TempData::TotalRevive;
    // Stays null on nightmare levels, so neither the revive count nor the lose count changes
    // there.
    UserScoringData* scoring = nightmare ? nullptr : UserScoringData::Instance();
    if (scoring) scoring->AddReviveCount();
    const std::string resource = ApplyReviveToLevel(_reviveType);
    // The revive is booked as one resource earned for the given reason and one spent straight
    // away, so the two events balance.
    ResourceEvents::PushEventResourceEarn(ResourceType::booster, resource, 1, reason, "level_revive");
    ResourceEvents::PushEventResourceSpend(ResourceType::booster, resource, 1, "use", "revive_level");
    // The callers come here from their own Hide, so this acts only on a popup that is still
    // active.
    if (gameObject().activeSelf()) Hide();
    // Takes back one counted loss, because the level goes on; the call has to stay paired with a
    // revive that was really applied.
    if (scoring) scoring->AddLoseCount(-1);
}

// ------------------------------------------------------------------ offers

void ContinuePopup::OnBuyFailOffer(FailOfferArgs) {
    // The purchase event can arrive while the popup is hidden or already settled, and must not
    // revive in either case.
    if (resolved_ || !gameObject().activeInHierarchy()) return;
    // The showing is settled at the purchase and not after the coin animation, so taps and
    // advertisement results during the animation change nothing.
    resolved_ = true;
    _isClicked = true;
    // Only the body is hidden. The root stays active, since the splash below is given the root and
    // the coin bar.
    SetActive(objPanel, false);
    platform::GameObject* target = nullptr;
    // The target is the bar's icon if it has one, otherwise the bar itself, and null without a
    // bar.
    if (auto* bar = coinBar.Get()) target = bar->coinIcon ? &bar->coinIcon->gameObject() : &bar->gameObject();
    platform::Ref<ContinuePopup> self(this);
    SplashItem::SplashCoin(
        FailOfferCoinIcons, &gameObject(), target, kFailOfferLastCoinDelay,
        [self] {
            if (self && self->coinBar) self->coinBar->ShowVFX();
        },
        [] {
            // This callback does not depend on the popup, so the shared pause flag is released
            // even if the popup is gone by then.
            if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::earn_coin);
            TempData::IsPauseUpdateCoinBar = false;
        },
        [self] {
            // The bought offer includes the revive: the popup hides and revives with the reason
            // "reward", and no coins are consumed on this path.
            if (!self) return;
            self->Hide([self] {
                if (self) self->DoReviveAction("reward");
            });
        });
}

// Unlike a fail offer, this purchase only removes its banner; the player still has to choose a
// revive or decline. The two level kit handlers below work the same way.
void ContinuePopup::OnBuySpecialDeal(SpecialDealArgs) {
    if (auto* banners = bannerArea.Get()) banners->RemoveSpecialDeal();
    LayoutBanners();
}

void ContinuePopup::OnPurchaseHardLevelKit(PurchaseHardLevelKitArgs) {
    if (auto* banners = bannerArea.Get()) banners->RemoveHardLevelKitOffer();
    LayoutBanners();
}

void ContinuePopup::OnPurchaseSuperHardLevelKit(PurchaseSuperHardLevelKitArgs) {
    if (auto* banners = bannerArea.Get()) banners->RemoveSuperHardLevelKitOffer();
    LayoutBanners();
}

void ContinuePopup::OnNightmareIapBannerRemoved() {
    LayoutBanners();
}

void ContinuePopup::OnChangeCoin(ChangeCoinArgs) {
    // A change of balance can swap the buttons: under the threshold rule the advertisement may go
    // when the coins reach the cost and return when they fall below it. The tap flags are not
    // touched.
    CheckButtonStatus();
}

// ------------------------------------------------------------------ decline

void ContinuePopup::OnClose() {
    // Each tap shows the first loss not shown yet and returns; the level ends only when none is
    // left. Losing a heart and a streak bonus on a normal level takes three taps: heart, streak
    // bonus, then EndLevel. _isClicked stays set until the flip ends, so taps in between are
    // ignored.
    if (_isClicked || resolved_) return;
    _isClicked = true;
    // Evaluated again, so the steps follow the losses as they stand at this tap and not those from
    // Init.
    _loss = LevelLossPreview::Evaluate();
    ResourceLostPanel* panel = _resourcesLostPanel.Get();

    // This step comes first and once per showing. Later taps on a nightmare level go on to the
    // same checks as on a normal one.
    if (TempData::IsNightmareLevel && !_hasShownNightmareToken) {
        _hasShownNightmareToken = true;
        const GameManager* gm = GameManager::Instance();
        // Widened to 64 bits before multiplying and then capped for display: 2,000,000,000 times 2
        // gives 4,000,000,000, shown as 2,147,483,647. The count is 0 without a level manager, and
        // the factor is 1 without a hook.
        const int64_t tokens = static_cast<int64_t>(gm ? gm->initialRuviCount : 0) *
                               (OutcomeHooks::nightmareTokenMultiplier ? OutcomeHooks::nightmareTokenMultiplier() : 1);
        const auto shown =
            static_cast<int32_t>(std::min<int64_t>(tokens, std::numeric_limits<int32_t>::max()));
        SetActive(txtNightmareContent, true);
        SetText(txtNightmareTitle, Localized("NM_CONTINUE_TITLE"));
        PlayFlipTransitionOnResourcePanel([panel, shown] {
            if (panel) panel->SetNightmareToken(shown);
        });
        return;
    }
    const auto loseText = [this] { SetText(txtContent, Localized("CONTINUE_LOSE")); };
    if (_loss.Heart && !_hasShownHeart) {
        _hasShownHeart = true;
        loseText();
        PlayFlipTransitionOnResourcePanel([panel] {
            if (panel) panel->SetHeart();
        });
        return;
    }
    if (_loss.HasCollectibles() && !_hasShownResourceLoss) {
        _hasShownResourceLoss = true;
        loseText();
        // Copied for the filler, which runs later in the flip, when the member may have been
        // evaluated again.
        const LevelLossPreview loss = _loss;
        PlayFlipTransitionOnResourcePanel([panel, loss] {
            if (!panel) return;
            panel->SetCollectible(loss.Keys);
            panel->SetPickaxes(loss.Pickaxes);
            panel->SetLostWinStreak(loss.WinStreak);
        });
        return;
    }
    if (_loss.StreakBonus && !_hasShownStreakBonus) {
        _hasShownStreakBonus = true;
        loseText();
        PlayFlipTransitionOnResourcePanel([panel] {
            if (panel) panel->SetStreakBonus();
        });
        return;
    }
    if (_loss.HasChestDropStreak() && !_hasShownChestDropWinStreak) {
        _hasShownChestDropWinStreak = true;
        loseText();
        const int32_t streak = _loss.ChestDropWinStreak;
        PlayFlipTransitionOnResourcePanel([panel, streak] {
            if (panel) panel->SetChestDropWinStreak((OutcomeHooks::chestDropReviveIcon ? OutcomeHooks::chestDropReviveIcon() : std::string()), streak);
        });
        return;
    }
    // No flip follows, so nothing clears _isClicked and the popup takes no more taps while the
    // level ends.
    EndLevel();
}

bool ContinuePopup::IsFlipping() const {
    // The handle is empty until the first flip, so it is tested before it is asked.
    return _flipSeq && _flipSeq.IsActive();
}

void ContinuePopup::PlayFlipTransitionOnResourcePanel(std::function<void()> fill) {
    // Two flips would fight over the x scale of the same panels, so one still running is brought
    // to its end first.
    if (_flipSeq && _flipSeq.IsActive()) _flipSeq.Complete(true);
    platform::GameObject* loss = panelLossRT.Get();
    platform::GameObject* main = panelMain.Get();
    if (!loss) {
        // Nothing to flip: the step still counts, so the next tap goes on.
        if (fill) fill();
        _isClicked = false;
        return;
    }
    loss->SetActive(true);
    if (auto* panel = _resourcesLostPanel.Get()) panel->ResetUI();
    // The first flip shrinks the main panel and grows the loss panel from 0. On later flips the
    // main panel is already inactive, so the loss panel shrinks and grows back itself.
    const bool mainShowing = main && main->activeSelf();
    if (mainShowing) SetScaleX(loss, 0.f);
    platform::GameObject* visible = mainShowing ? main : loss;

    platform::Ref<ContinuePopup> self(this);
    platform::Ref<platform::GameObject> mainRef(main);
    platform::Ref<platform::GameObject> lossRef(loss);
    _flipSeq = platform::Tweens::Sequence();
    _flipSeq.Append(
        platform::DOScaleX(&visible->transform(), 0.f, ShrinkDur).SetEase(platform::Ease::InQuad));
    // Runs between the two halves, when the visible panel has shrunk to x scale 0, so the player
    // does not see the content being exchanged.
    _flipSeq.AppendCallback([fill = std::move(fill), mainRef] {
        if (fill) fill();
        if (mainRef) mainRef->SetActive(false);
    });
    _flipSeq.Append(platform::DOScaleX(&loss->transform(), 1.f, ExpandDur)
                        .SetEase(platform::Ease::OutBack, ExpandOvershoot));
    // Releases the guard that OnClose set, once the panel is at full width. Without this the
    // buttons would stop answering after the first decline step.
    _flipSeq.OnComplete([self, lossRef] {
        if (lossRef) SetScaleX(lossRef.Get(), 1.f);
        if (self) self->_isClicked = false;
    });
}

void ContinuePopup::EndLevel() {
    resolved_ = true;
    // The level kind and counts are read before the hide, since its callback runs later, when the
    // level state may have changed.
    const bool nightmare = TempData::IsNightmareLevel;
    const GameManager* gm = GameManager::Instance();
    const int32_t total = gm ? gm->initialRuviCount : 0;
    const int32_t remain = gm ? gm->countRuviRemain : 0;
    if (nightmare) {
        if (OutcomeHooks::nightmareTrackLoss) OutcomeHooks::nightmareTrackLoss(total, remain);
    } else {
        Metricove::PushEventLevelEnd(total, remain, ResultType::lose, LoseType::out_of_hole);
    }
    // Captures the level kind and not the popup, so the way to the lose popup does not depend on
    // this object still existing. The streak hook and the lose event come before the advertisement
    // and the lose popup.
    Hide([nightmare] {
        if (!nightmare && OutcomeHooks::streakAssistFailed) OutcomeHooks::streakAssistFailed();
        CommonHook::InvokeOnLose();
        const auto showLosePopup = [nightmare] {
            FrameManager* frames = FrameManager::Instance();
            if (nightmare) {
                // The event's own lose popup; its Home is the event's exit.
                if (OutcomeHooks::nightmareShowLosePopup && OutcomeHooks::nightmareShowLosePopup()) return;
                // Reached when the hook is not set or answers false; the exit hook then takes the
                // player out, if there is one.
                platform::Debug::LogWarning("[ContinuePopup] no Nightmare lose popup; leaving to Home");
                if (OutcomeHooks::nightmareExitToHome) OutcomeHooks::nightmareExitToHome();
                return;
            }
            LosePopup::RegisterTemplates();
            if (frames && frames->Push<LosePopup>()) return;
            // A lost level must never leave the player on an empty screen.
            platform::Debug::LogError("[ContinuePopup] the lose popup could not be shown; going Home");
            if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::HomeScene, true);
        };
        // The lose popup is handed to the interstitial as its callback, so it is not opened over
        // the advertisement. With the placement off it is opened directly.
        if (Configs::CanShowInterPlacement("lose_level")) {
            const GameData* data = GameData::Instance();
            RuzIRE::OpenAdInterstitial("level_end", showLosePopup, data ? data->Level() : 0);
        } else {
            showLosePopup();
        }
    });
}

// ------------------------------------------------------------------ template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildContinuePopup(GameObject& root) {
    auto* popup = root.AddComponent<ContinuePopup>();
    popup->canvasGroup = root.AddComponent<platform::CanvasGroup>();

    // Placed as if there were no offer; Init moves it when a banner is available.
    GameObject* body = Ui::Child(root, "Panel", {0, popup->posYNoOffer}, {900, 1200});
    popup->objPanel = body;

    // What belongs to one kind of level goes into this container or the nightmare one below, which
    // Init switches. Parts used by both, such as the content text and the close button, hang
    // directly on the body.
    GameObject* normal = Ui::Child(*body, "NormalLevel", {0, 0}, {900, 1200});
    popup->normalLevelObjects.push_back(normal);
    Ui::TextChild(*normal, "Title", {0, 520}, {800, 120}, "REVIVE");
    GameObject* nightmare = Ui::Child(*body, "NightmareLevel", {0, 0}, {900, 1200});
    popup->nightmareLevelObjects.push_back(nightmare);
    popup->txtNightmareTitle = Ui::TextChild(*nightmare, "TxtNightmareTitle", {0, 520}, {800, 120}, "REVIVE");
    popup->txtNightmareContent = Ui::TextChild(*nightmare, "TxtNightmareContent", {0, 380}, {800, 120}, "");

    popup->txtContent = Ui::TextChild(*body, "TxtContent", {0, 380}, {800, 160}, "");

    GameObject* main = Ui::Child(*body, "PanelMain", {0, 80}, {800, 400});
    popup->panelMain = main;
    popup->objAnimAddBox = Ui::Child(*main, "AnimAddBox", {0, 0}, {400, 400});
    popup->objAnimClear = Ui::Child(*main, "AnimClear", {0, 0}, {400, 400});

    GameObject* loss = Ui::Child(*body, "PanelLoss", {0, 80}, {800, 400});
    // Awake looks for the ResourceLostPanel component on this object, so the reference and the
    // build call must name the same one.
    popup->panelLossRT = loss;
    ResourceLostPanel::BuildOn(*loss);

    // The coin and advertisement revives share a row that centres whichever of them shows.
    GameObject* buttons = Ui::Child(*body, "Buttons", {0, -300}, {800, 150});
    auto* row = buttons->AddComponent<platform::HorizontalLayoutGroup>();
    row->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    row->SetSpacing(40);
    // With expanding and size control off, the buttons keep their own width: two of 360 with a
    // spacing of 40 take 760 of the row's 800, and a single one sits in the middle.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    popup->btnReviveCoin = Ui::ButtonChild(*buttons, "BtnReviveCoin", {0, 0}, {360, 150});
    popup->txtReviveCost =
        Ui::TextChild(popup->btnReviveCoin->gameObject(), "TxtReviveCost", {40, 0}, {200, 100}, "0");
    popup->btnReviveAds = Ui::ButtonChild(*buttons, "BtnReviveAds", {0, 0}, {360, 150});
    Ui::TextChild(popup->btnReviveAds->gameObject(), "Label", {0, 0}, {320, 100}, "Free");
    // A child of the nightmare container, so it disappears with it on normal levels whatever its
    // own state.
    popup->btnReviveNightmare = Ui::ButtonChild(*nightmare, "BtnReviveNightmare", {0, -300}, {500, 150});
    popup->txtNightmareReviveCost = Ui::TextChild(popup->btnReviveNightmare->gameObject(),
                                                  "TxtNightmareReviveCost", {40, 0}, {200, 100}, "0");
    // The old price has an object of its own, so Init can hide it without touching the current
    // price.
    GameObject* oldCost = Ui::Child(popup->btnReviveNightmare->gameObject(), "OldCost", {40, 60}, {200, 60});
    popup->objNightmareReviveOldCost = oldCost;
    popup->txtNightmareReviveOldCost = Ui::TextChild(*oldCost, "TxtOldCost", {0, 0}, {200, 60}, "0");
    popup->btnClose = Ui::ButtonChild(*body, "BtnClose", {380, 540}, {100, 100});
    // A close button without a mark reads as a plain red square.
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    GameObject* banners = Ui::Child(root, "BannerArea", {0, 700}, {1000, 360});
    popup->bannerArea = banners->AddComponent<ContinueBannerArea>();
    // The page dots sit under the carousel; they hide themselves with fewer than two banners.
    GameObject* dots = Ui::Child(root, "BannerDots", {0, 500}, {300, 40});
    popup->bannerArea->indicatorHolder = dots->AddComponent<IndicatorHolder>();

    popup->coinBar = ResourcesBar::BuildPopupCoinBar(root);

    // A light panel over the dimmed level, dark writing on it, the revive buttons at its foot.
    using L = UiLayout;
    using P = UiPalette;
    // Entries find their objects by path, so a renamed or moved child needs its path changed here
    // too. Paint entries give only a look and keep the position set above, while At entries give a
    // place and size as well.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Panel)),
        L::Paint("Panel/NormalLevel/Title", L::Label(90, P::Dark)),
        L::Paint("Panel/NightmareLevel/TxtNightmareTitle", L::Label(90, P::Dark)),
        L::Paint("Panel/NightmareLevel/TxtNightmareContent", L::Label(44, P::Dark)),
        L::Paint("Panel/TxtContent", L::Label(48, P::Dark)),
        L::Paint("Panel/Buttons/BtnReviveCoin", L::Colored(P::Play)),
        L::Paint("Panel/Buttons/BtnReviveCoin/TxtReviveCost", L::Label(60)),
        L::Paint("Panel/Buttons/BtnReviveAds", L::Colored(P::Primary)),
        L::Paint("Panel/Buttons/BtnReviveAds/Label", L::Label(60)),
        L::Paint("Panel/NightmareLevel/BtnReviveNightmare", L::Colored(P::Play)),
        L::Paint("Panel/NightmareLevel/BtnReviveNightmare/TxtNightmareReviveCost", L::Label(60)),
        L::Paint("Panel/NightmareLevel/BtnReviveNightmare/OldCost/TxtOldCost", L::Label(36)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/Label", L::Label(64)),
        // In the top corner: centred, the coins covered the level's title under the dim.
        L::At("SafeArea/CoinBar", L::TopRight, {-40, -40}, {360, 100}),
    });

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void ContinuePopup::RegisterTemplates() {
    // Push calls this each time, and RegisterOnce keeps the repeated calls from adding the builder
    // again.
    UiTemplate::RegisterOnce(TemplateName, BuildContinuePopup);
}
