/*
 * Runs the wishlist card from its showing to the payout. Showing it marks the payload as opened,
 * lays out the rewards by whether a cosmetic is owned already, and plays the stamps still pending,
 * whose count is saved once they have played. A collect tap on a full card pauses the home flow
 * and clears the claim flag before Claim grants the rewards and pushes the purchase presentation,
 * and the flow is resumed from the splash-end callback. Close and collect share the _canInteract
 * flag, which is false while stamps play and once hiding begins.
 */
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"

#include <algorithm>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/profile/ProfileConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapSteps.h"
#include "shop/offers/christmas/ChristmasIapWishlistConfig.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AutoFindPosition.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using S = ChristmasIapService;

constexpr const char* IdleTrigger = "idle";
constexpr const char* StampingTrigger = "stamping";
constexpr const char* DoneTrigger = "done";

HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(); }
bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

// A GameObject is switched directly, a component through the object it sits on. A ref that yields
// null is skipped, so callers need no check for a part the template lacks.
template <class T>
void SetShown(const platform::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, GameObject>) c->SetActive(shown);
        else c->gameObject().SetActive(shown);
    }
}

// Takes no arguments, so that &Resume<Step> can be handed to Claim as its onSplashEnd.
template <class Step>
void Resume() {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>("");
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) {
    if (platform::Text* t = ref.Get()) t->SetText(text);
}

}  // namespace

void ChristmasIapWishlistPopup::RegisterTemplate() {
    // Claim pushes this popup from the card, so its template is registered together with the
    // card's own.
    PurchaseSuccessPopup::RegisterTemplate();
    Ui::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<ChristmasIapWishlistPopup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1400});
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 620}, {90, 90}, "X");
        popup->btnCollect = Ui::KitButtonChild(*panel, "BtnCollect", {0, -560}, {420, 140}, "");
        popup->btnCollectDisabled = Ui::KitButtonChild(*panel, "BtnCollectDisabled", {0, -560}, {420, 140}, "");
        // Awake looks this group up on the button and logs an error without it; the fade to the
        // disabled button works through its alpha.
        popup->btnCollectDisabled->gameObject().AddComponent<platform::CanvasGroup>();
        // Both labels lie on the same spot of the collect button; UpdateStamp shows one of them,
        // depending on canClaimReward.
        popup->txtLetsCollect = Ui::TextChild(popup->btnCollect->gameObject(), "TxtLetsCollect", {0, 0}, {420, 140}, "");
        popup->txtClaim = Ui::TextChild(popup->btnCollect->gameObject(), "TxtClaim", {0, 0}, {420, 140}, "");
        popup->txtLetsCollectDisabled =
            Ui::TextChild(popup->btnCollectDisabled->gameObject(), "TxtLetsCollectDisabled", {0, 0}, {420, 140}, "");
        for (int i = 0; i < S::WishlistStamps; ++i) {
            // The stamps stand 260 apart around the centre: i = 0, 1 and 2 give x = -260, 0 and
            // 260.
            GameObject* stamp = Ui::Child(*panel, "Stamp" + std::to_string(i), {-260.f + 260.f * i, 260}, {220, 220});
            popup->stamps.emplace_back(stamp->AddComponent<platform::Animator>());
        }
        GameObject* chestRoot = Ui::Child(*panel, "Chest", {0, -60}, {300, 300});
        auto* cell = chestRoot->AddComponent<ResourcesItem>();
        cell->iconRectTransform = Ui::RectOf(*Ui::Child(*chestRoot, "Icon", {0, 0}, {260, 260}));
        platform::Text* amount = Ui::TextChild(*chestRoot, "TxtAmount", {0, -120}, {300, 50}, "");
        cell->amountText = amount;
        cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
        popup->chest = cell;
        // The avatar and frame belong to the full claim and the coin to the exchange; UpdateReward
        // shows one set or the other.
        popup->avatar = Ui::Child(*panel, "Avatar", {-300, -60}, {180, 180});
        popup->frame = Ui::Child(*panel, "Frame", {300, -60}, {180, 180});
        popup->coin = Ui::Child(*panel, "Coin", {200, -120}, {150, 150});
        platform::Text* info = Ui::TextChild(*panel, "TxtInfo", {0, 480}, {800, 120}, "");
        popup->txtInfo = info;
        // A child of the text: the marker's place is a character's, in the text's own space.
        GameObject* stampObject = Ui::Child(info->gameObject(), "IconStamp", {360, 0}, {60, 60});
        auto* stampImage = stampObject->AddComponent<platform::Image>();
        stampImage->SetSprite("wishlist_stamp_star");
        stampImage->SetRaycastTarget(false);
        auto* stamp = stampObject->AddComponent<AutoFindPosition>();
        stamp->targetTMP = info;
        popup->iconStamp = stamp;
    });
}

void ChristmasIapWishlistPopup::Awake() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Add(this, &ChristmasIapWishlistPopup::OnClose);
    if (KitButton* b = btnCollect.Get()) b->OnClicked.Add(this, &ChristmasIapWishlistPopup::OnCollect);
    if (KitButton* b = btnCollectDisabled.Get()) b->OnClicked.Add(this, &ChristmasIapWishlistPopup::OnCollectDisabled);
    _chestRt = chest.Get() ? Ui::RectOf(chest->gameObject()) : nullptr;
    if (!_chestRt) platform::Debug::LogError("RectTransform not found in chest");
    _cgButtonCollectDisabled =
        btnCollectDisabled.Get() ? btnCollectDisabled->gameObject().GetComponent<platform::CanvasGroup>() : nullptr;
    if (!_cgButtonCollectDisabled) platform::Debug::LogError("CanvasGroup not found in ButtonCollectDisabled");
    // Read before UpdateReward can move the chest, so this is the template's own place, used again
    // whenever no cosmetic is owned.
    if (_chestRt) _chestDefaultPos = _chestRt->anchoredPosition();
    if (const ChristmasIapWishlistConfig* config = ChristmasIapWishlistConfig::Instance())
        _rewards = config->ChestInfo().rewards.value_or(std::vector<Reward>{});
    // One entry per stamp, so that StampStates() lines up with stamps by index even before the
    // first trigger.
    stampStates_.assign(stamps.size(), "");
}

void ChristmasIapWishlistPopup::Start() {
    if (ResourcesItem* cell = chest.Get())
        if (const ChristmasIapWishlistConfig* config = ChristmasIapWishlistConfig::Instance())
            cell->Set(config->ChestInfo(), ChestId, false, false, 1.f);
}

void ChristmasIapWishlistPopup::OnEnable() {
    platform::LocalizationManager::Instance().LanguageChanged().Add(
        platform::Delegate<>(this, &ChristmasIapWishlistPopup::UpdateLocalize));
    // Hide leaves the flag false and does not restore it; without this a card enabled again would
    // ignore close and collect.
    _canInteract = true;
}

void ChristmasIapWishlistPopup::OnDisable() {
    platform::LocalizationManager::Instance().LanguageChanged().Remove(
        platform::Delegate<>(this, &ChristmasIapWishlistPopup::UpdateLocalize));
}

// Undoes the bindings made in Awake. Each ref is checked again because a button may already be
// gone by now.
void ChristmasIapWishlistPopup::OnDestroy() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Remove(this, &ChristmasIapWishlistPopup::OnClose);
    if (KitButton* b = btnCollect.Get()) b->OnClicked.Remove(this, &ChristmasIapWishlistPopup::OnCollect);
    if (KitButton* b = btnCollectDisabled.Get())
        b->OnClicked.Remove(this, &ChristmasIapWishlistPopup::OnCollectDisabled);
}

void ChristmasIapWishlistPopup::UpdateLocalize() {
    const std::string locked = TMPLocalizeUtils::GetLocalizedString(LockedTerm);
    SetText(txtLetsCollect, locked);
    SetText(txtLetsCollectDisabled, locked);
    SetText(txtClaim, TMPLocalizeUtils::GetLocalizedString(ClaimTerm));
    SetText(txtInfo, TMPLocalizeUtils::GetLocalizedString(InfoTerm));
    // Must follow the text change: the marker sits on a character of the info text, and its place
    // differs from one translation to the next.
    if (AutoFindPosition* stamp = iconStamp.Get()) stamp->Fit();
}

// The layout, button and labels are settled first. The stamps come last because they may start
// AnimateStamp, which reads the payload again for itself.
void ChristmasIapWishlistPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    UpdateReward();
    UpdateButton(false);
    UpdateLocalize();
    if (const auto payload = S::FindIapWishListPayload()) {
        // Both marks are set at every showing, whatever opened the card, and saved before any
        // stamp plays.
        payload->firstOpenPopup = true;
        payload->dailyOpenPopup = true;
        S::SavePayload(payload);
    }
    UpdateStamp();
}

void ChristmasIapWishlistPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Set before the hide starts, so that a second tap cannot claim or close again while the card
    // is leaving.
    _canInteract = false;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// Owning just one of the two is enough. Without player data or the configuration the answer is
// false, and the card shows the avatar and frame.
bool ChristmasIapWishlistPopup::OwnsACosmetic() {
    const GameData* data = GameData::Instance();
    const ChristmasIapWishlistConfig* config = ChristmasIapWishlistConfig::Instance();
    if (!data || !config) return false;
    return data->IsFrameUnlock(config->FrameRewardType()) || data->IsAvatarUnlock(config->AvatarRewardType());
}

void ChristmasIapWishlistPopup::UpdateReward() {
    const bool owned = OwnsACosmetic();
    SetShown(avatar, !owned);
    SetShown(frame, !owned);
    SetShown(coin, owned);
    // The chest has two places: chestSecondPos, by default (0, -120), beside the coin, and the one
    // kept by Awake beside the avatar and frame.
    if (_chestRt) _chestRt->SetAnchoredPosition(owned ? chestSecondPos : _chestDefaultPos);
}

// The collect button shows while CanShowChristmasIapWishlist() holds. Otherwise the disabled one
// takes its place, at once when the card is shown or by a fade when the session runs out under an
// open card.
void ChristmasIapWishlistPopup::UpdateButton(bool withAnimation) {
    auto showDisabled = [this](float alpha) {
        SetShown(btnCollectDisabled, true);
        if (_cgButtonCollectDisabled) _cgButtonCollectDisabled->SetAlpha(alpha);
        SetShown(btnCollect, false);
    };
    if (!S::FindIapWishListPayload()) showDisabled(1);
    if (S::CanShowChristmasIapWishlist()) {
        SetShown(btnCollect, true);
        SetShown(btnCollectDisabled, false);
        if (_cgButtonCollectDisabled) _cgButtonCollectDisabled->SetAlpha(0);
        return;
    }
    if (!withAnimation) {
        showDisabled(1);
        return;
    }
    StartCoroutine(FadeInDisabled());
}

// Fades the disabled button in at the collect button's place. The collect button is hidden only
// after the fade, so the spot is not empty in between.
platform::Routine ChristmasIapWishlistPopup::FadeInDisabled() {
    if (_cgButtonCollectDisabled) {
        _cgButtonCollectDisabled->SetInteractable(false);
        _cgButtonCollectDisabled->SetAlpha(0);
    }
    SetShown(btnCollectDisabled, true);
    if (_cgButtonCollectDisabled) platform::DOFade(_cgButtonCollectDisabled, 1, 0.5f);
    // The wait equals the tween's 0.5 seconds; setting the alpha to 1 after it fixes the end value
    // wherever the tween's last step left it.
    co_await platform::WaitForSeconds{0.5f};
    if (_cgButtonCollectDisabled) {
        _cgButtonCollectDisabled->SetAlpha(1);
        _cgButtonCollectDisabled->SetInteractable(true);
    }
    SetShown(btnCollect, false);
}

// An index past the template's stamps is ignored. The trigger is noted even if the animator is
// gone, so StampStates() tells what was asked for, not what was seen.
void ChristmasIapWishlistPopup::SetStamp(size_t index, const char* trigger) {
    if (index >= stamps.size()) return;
    if (platform::Animator* a = stamps[index].Get()) a->SetTrigger(trigger);
    // Covers a call made before Awake sized the list, or stamps added since; without it the write
    // below could land past the end.
    if (stampStates_.size() < stamps.size()) stampStates_.resize(stamps.size());
    stampStates_[index] = trigger;
}

void ChristmasIapWishlistPopup::UpdateStamp() {
    const auto payload = S::FindIapWishListPayload();
    if (!payload) return;
    SetShown(txtLetsCollect, !payload->canClaimReward);
    SetShown(txtClaim, payload->canClaimReward);
    // Stamps below the saved count show as done and the rest as idle: a count of 1 gives done,
    // idle, idle. The clamp comes before the cast because a negative count would turn into a huge
    // size_t and mark every stamp done.
    const auto done = static_cast<size_t>(std::clamp(payload->stampedCount, 0, S::WishlistStamps));
    for (size_t i = 0; i < stamps.size(); ++i) SetStamp(i, i < done ? DoneTrigger : IdleTrigger);
    // The pending stamps have just been set to idle, and the routine plays them from there.
    if (S::HasPendingStamps(*payload)) StartCoroutine(AnimateStamp());
}

// Plays the stamps between the saved count and the number of products bought. With stampedCount 1
// and three products, from is 1 and to is 3: after 0.5 seconds stamp 1 plays, 0.5 seconds later
// stamp 2, and 3 is saved. Close and collect do nothing during those 1.5 seconds.
platform::Routine ChristmasIapWishlistPopup::AnimateStamp() {
    _canInteract = false;
    auto payload = S::FindIapWishListPayload();
    if (!payload) {
        // The early way out must free the taps as well, or the card could no longer be closed by
        // its button.
        _canInteract = true;
        co_return;
    }
    const int32_t from = std::clamp(payload->stampedCount, 0, S::WishlistStamps);
    const int32_t to = std::clamp(static_cast<int32_t>(payload->purchasedIapIds.size()), 0, S::WishlistStamps);
    co_await platform::WaitForSeconds{StampStartDelay};
    for (int32_t i = from; i < to; ++i) {
        SetStamp(static_cast<size_t>(i), StampingTrigger);
        if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::magical_poof);
        // The vibration comes 0.3 seconds after its trigger, within the 0.5 second interval, so it
        // falls before the next stamp starts.
        CoroutineUtils::WaitInvoke(this, VibrationDelay,
                                   [] { SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactHeavy); });
        co_await platform::WaitForSeconds{StampInterval};
    }
    // Read again: a purchase meanwhile has its own stamp to play at the next showing.
    if ((payload = S::FindIapWishListPayload())) {
        // The larger value wins, so a count that has risen during the waits is not lowered. As it
        // is saved only after the last stamp, a routine cut short leaves the old count and the
        // same stamps play at the next showing.
        payload->stampedCount = std::max(payload->stampedCount, to);
        S::SavePayload(payload);
    }
    _canInteract = true;
}

void ChristmasIapWishlistPopup::OnCollect() {
    if (!_canInteract) return;
    const auto payload = S::FindIapWishListPayload();
    // With no payload the tap does nothing and the card stays open.
    if (!payload) return;
    if (payload->canClaimReward) {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<ChristmasIapWishlistStepSO>("");
        // Cleared and saved before anything is granted, so another call finds no claim left to
        // pay.
        payload->canClaimReward = false;
        S::SavePayload(payload);
        // The record's copy is the follow-up's claim: it must not pay this card a second time.
        if (GameData* data = GameData::Instance(); data && data->Ciwpl().canClaimReward) data->SetCiwpl(*payload);
        if (OwnsACosmetic()) {
            CollectExchange();
        } else {
            CollectFull();
        }
    } else if (platform::SceneManager::GetActiveScene().name == "Home" &&
               !(HomeFlowManager::Instance() && HomeFlowManager::Instance()->IsRunningFlow())) {
        // Reached with an unfinished card, in the Home scene and with no home flow running: the
        // button leads to the shop. Anywhere else the tap just closes the card.
        Metricove::Data().IAPPlacement = IAPPlacement::home_shop;
        if (MenuBarManager* bar = MenuBarManager::Instance()) bar->OpenShop();
    }
    // Shared by both branches; after a claim the presentation has already been pushed by now.
    Hide(nullptr);
}

std::vector<Reward> ChristmasIapWishlistPopup::ClaimRewards(bool exchange) {
    const ChristmasIapWishlistConfig* config = ChristmasIapWishlistConfig::Instance();
    std::vector<Reward> rewards = config ? config->ChestInfo().rewards.value_or(std::vector<Reward>{})
                                         : std::vector<Reward>{};
    if (!exchange) return rewards;
    const auto coins = std::find_if(rewards.begin(), rewards.end(),
                                    [](const Reward& r) { return r.type == Reward::Type::Coins; });
    if (coins != rewards.end()) {
        // The extra coins join the first coins reward, so a chest with 200 coins pays one reward
        // of 700 instead of two separate ones.
        coins->amount += ExchangeCoins;
    } else {
        rewards.emplace_back(Reward::Type::Coins, ExchangeCoins);
    }
    return rewards;
}

PurchaseSuccessPopup* ChristmasIapWishlistPopup::Claim(bool exchange, std::function<void()> onSplashEnd) {
    const std::vector<Reward> rewards = ClaimRewards(exchange);
    // The grant comes before the presentation, so the player has the rewards even when no popup
    // can be pushed.
    RewardUtils::GrantRewards(rewards, "reward", Placement, true, false, true);
    // Set before the presentation is pushed; the branch without one clears it again below.
    TempData::IsPauseUpdateCoinBar = true;
    const ChristmasIapWishlistConfig* config = ChristmasIapWishlistConfig::Instance();
    std::vector<CustomItemInfo> cosmetics;
    // An exchange unlocks neither cosmetic: a player who owns only the frame gets the coins and
    // not the avatar. The list then stays empty and no extra row is added to the popup.
    if (!exchange && config) {
        if (GameData* data = GameData::Instance()) {
            data->UnlockFrame(config->FrameRewardType(), "reward", Placement, "frame");
            data->UnlockAvatar(config->AvatarRewardType(), "reward", Placement, "avatar");
        }
        // The profile tables serve only for the pictures; a missing entry does not undo the
        // unlocks above.
        const ProfileConfig* profile = ProfileConfig::Instance();
        const AvatarReward* a = profile ? profile->GetAvatarRewardByType(config->AvatarRewardType()) : nullptr;
        const FrameReward* f = profile ? profile->GetFrameRewardByType(config->FrameRewardType()) : nullptr;
        cosmetics.emplace_back(a ? a->avatarSprite : "", "Avatar");
        cosmetics.emplace_back(f ? f->frameSprite : "", "Frame");
    }
    // The callbacks below run later, when the home screen may be gone, so they capture a Ref and
    // check it instead of keeping a bare pointer.
    platform::Ref<HomeFrame> home(FindHome());
    PurchaseSuccessPopup* shown = nullptr;
    if (FrameManager* frames = FrameManager::Instance()) shown = frames->Push<PurchaseSuccessPopup>();
    if (shown) {
        if (!cosmetics.empty()) shown->AddCustomItemList(cosmetics, CustomItemRow::Bottom);
        shown->Init(
            rewards, BigRewardType::Wishlist,
            [home](FrameBase*) {
                // Pairs with UnblockInput in the splash-end callback: from the popup's hide to the
                // end of the splash the home screen takes no input.
                if (IsActive(home.Get())) home->BlockInput();
            },
            true,
            [home, onSplashEnd] {
                if (!IsActive(home.Get())) return;
                home->UnblockInput();
                if (onSplashEnd) onSplashEnd();
            },
            "", false, false);
    } else {
        // Granted already; with no presentation nothing may stay held.
        TempData::IsPauseUpdateCoinBar = false;
        // Without a popup no splash will end, so the callback runs here; otherwise the flow paused
        // by OnCollect would stay paused.
        if (onSplashEnd) onSplashEnd();
    }
    // The claim is settled by now, so the home entry is checked again. There may be no home screen
    // when the card is claimed elsewhere.
    if (HomeFrame* h = home.Get()) CheckShowButtonChristmasIapWishlist(*h);
    return shown;
}

// The Resume given here, and in the exchange below, answers the PauseFlow in OnCollect and must
// name the same step.
void ChristmasIapWishlistPopup::CollectFull() { Claim(false, &Resume<ChristmasIapWishlistStepSO>); }

void ChristmasIapWishlistPopup::CollectExchange() { Claim(true, &Resume<ChristmasIapWishlistStepSO>); }

void ChristmasIapWishlistPopup::OnCollectDisabled() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), 3.f);
}

void ChristmasIapWishlistPopup::CallbackEndChirstmasWishlistSession() {
    const auto payload = S::FindIapWishListPayload();
    if (!payload) return;
    if (payload->isInitialized) TimedOffer::RaiseLastLogin(*payload);
    // With the switch off the session is not ended here. When it does end, a full card keeps its
    // collect button as long as CanShowChristmasIapWishlist() holds, because UpdateButton asks
    // that before it fades.
    if (S::IsWishlistSwitchOn() && TimedOffer::EndSessionByTime(*payload)) UpdateButton(true);
}

void ChristmasIapWishlistPopup::OnClose() {
    if (!_canInteract) return;
    GameConst::InvokeCheckShowButtonWishlist({});
    Hide(nullptr);
}
