/*
 * Runs a popup with two linked deals, a store pack and a free pack that the purchase unlocks. Both
 * depend on one saved counter, blackFridayDealBoughtCount: 0 means nothing bought, 1 means the
 * free pack is owed, 2 means it was collected. PurchaseSuccess moves it from 0 to 1 and OnFreeDeal
 * from 1 to 2, each saving at once, and ApplyLockedState turns the counter into button states.
 * RegisterTemplate builds the object tree that Awake later wires up, and gives BlackFridayService
 * the functions that open this popup and the streak deal. The home flow is paused around a
 * purchase or collection and resumed on close or at the splash end.
 */
#include "shop/offers/black_friday/BlackFridayDealPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/Text.h"
#include "shop/BigRewardType.h"
#include "shop/BlackFridayService.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/black_friday/BlackFridaySteps.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizePopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LockButtonContainer.h"

namespace {

// Looks the screen up on each call and gives null for a missing or inactive one, so callers need a
// single test.
HomeFrame* ActiveHome() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    return home && home->gameObject().activeInHierarchy() ? home : nullptr;
}

void RefreshHomeButtons() {
    if (HomeFrame* home = ActiveHome()) home->CheckShowButtonBlackFriday();
}

// UTC seconds from the device clock, the unit in which the payload's lastLoginUnixTime is compared
// and stored.
int64_t DeviceNow() { return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds(); }

// A locked button, an unlocked one and a tick under one holder.
LockButtonContainer* LockButtonChild(platform::GameObject& parent, const std::string& name, platform::Vector2 at) {
    // The holder is slightly larger than its buttons, and all three children share its centre, so
    // they overlap and the container's state has to decide which one shows.
    platform::GameObject* holder = UiTemplate::Child(parent, name, at, {420, 140});
    auto* container = holder->AddComponent<LockButtonContainer>();
    container->unlockedButton = UiTemplate::KitButtonChild(*holder, "BtnUnlocked", {0, 0}, {400, 130}, "");
    container->lockedButton = UiTemplate::KitButtonChild(*holder, "BtnLocked", {0, 0}, {400, 130}, "");
    container->tick = UiTemplate::Child(*holder, "Tick", {0, 0}, {90, 90});
    return container;
}

// The unlocked button of a container sells the product of the logic id through the store.
void MakeStoreButton(LockButtonContainer& container, IapLogicId logicId, platform::Object& owner,
                     void (*bind)(platform::ProductButton&, platform::Object&)) {
    // Needs the container's unlocked button to be set already, as LockButtonChild does. Without it
    // no store component is added, and Awake then finds no MetricoveButtonIAP.
    KitButton* unlocked = container.unlockedButton.Get();
    if (!unlocked) return;
    platform::GameObject& object = unlocked->gameObject();
    auto* product = object.AddComponent<platform::ProductButton>();
    // With no catalogue or no entry for the logic id, the product id keeps its default and the
    // rest of the button is still built.
    IAPRewardCatalogService::Entry entry;
    if (IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
        catalogue && catalogue->TryGetByLogicId(logicId, entry))
        product->productId = entry.productId;
    object.AddComponent<ButtonIAPSupport>()->_txtPrice = object.GetComponentInChildren<platform::Text>(true);
    // Awake looks this component up on the same unlocked button, and SetIAPPlacement writes the
    // placement into it.
    object.AddComponent<MetricoveButtonIAP>();
    // The binder is a plain function pointer and cannot capture anything, so the owner travels as
    // an argument and the binder casts it back to its real type.
    bind(*product, owner);
}

void SetState(LockButtonContainer* button, LockButtonState state, bool animated) {
    if (!button) return;
    if (animated)
        button->UpdateLockedState(state);
    else
        button->SetLockedState(state);
}

}  // namespace

// Builds a new list on each call. The grant and the success popup both take it from here, so what
// is shown matches what is given.
std::vector<Reward> BlackFridayDealPopup::FreePack() {
    return {{Reward::Type::Coins, 2000},
            {Reward::Type::HeartTime, 120},
            {Reward::Type::Clean, 2},
            {Reward::Type::AddSlot, 2},
            {Reward::Type::MagicBox, 2}};
}

// Counts 1 and 2 both give Completed: collecting the free pack does not put the paid deal back on
// sale.
LockButtonState BlackFridayDealPopup::MassiveDealState(int32_t boughtCount) {
    return boughtCount > 0 ? LockButtonState::Completed : LockButtonState::Unlocked;
}

// The count is used directly as the enum's numeric value, so LockButtonState must keep its values
// 0, 1 and 2 in step with the counter. The clamp keeps other counts inside that range: 5 becomes 2
// and -1 becomes 0.
LockButtonState BlackFridayDealPopup::FreeDealState(int32_t boughtCount) {
    return static_cast<LockButtonState>(std::clamp(boughtCount, 0, 2));
}

// The flags follow the order used in TimedOffer::Present: card packs on, stamp-card participation
// off, stamp-card popup on. The free pack therefore does not count as a stamp-card purchase.
void BlackFridayDealPopup::GrantFreePack() {
    RewardUtils::GrantRewards(FreePack(), "reward", FreePlacement, true, false, true);
}

void BlackFridayDealPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<BlackFridayDealPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1200});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 520}, {800, 100}, "Black Friday");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 540}, {90, 90}, "X");
        popup->btnMassiveDeal = LockButtonChild(*panel, "BtnMassiveDeal", {0, 150});
        popup->btnFreeDeal = LockButtonChild(*panel, "BtnFreeDeal", {0, -250});
        // Must come after btnMassiveDeal is assigned, since the container is dereferenced here.
        // The owner passed is this popup, which is what makes the cast in the binder valid.
        MakeStoreButton(*popup->btnMassiveDeal, IapLogicId::BFMassiveDeal, *popup,
                        [](platform::ProductButton& product, platform::Object& owner) {
                            product.onPurchaseComplete.Add(platform::Delegate<const platform::StoreProduct&>(
                                static_cast<BlackFridayDealPopup*>(&owner), &BlackFridayDealPopup::PurchaseSuccess));
                        });
    });
    // Registered along with this popup because showStreakDeal below pushes it.
    SamePriceBiggerPrizePopup::RegisterTemplate();
    // The deal popups of the out-of-coin chain.
    BlackFridayService::DealPopups popups;
    // False tells the service that nothing opened; in that case onClose has been neither stored
    // nor run here.
    popups.showMassiveDeal = [](std::function<void()> onClose, bool update, std::function<void()> onPurchase) {
        FrameManager* frames = FrameManager::Instance();
        BlackFridayDealPopup* popup = frames ? frames->Push<BlackFridayDealPopup>() : nullptr;
        if (!popup) return false;
        popup->Init(std::move(onClose), update, std::move(onPurchase));
        return true;
    };
    // The streak deal gets no purchase callback and a fixed false where the massive deal passes on
    // its update flag.
    popups.showStreakDeal = [](std::function<void()> onClose) {
        FrameManager* frames = FrameManager::Instance();
        SamePriceBiggerPrizePopup* popup = frames ? frames->Push<SamePriceBiggerPrizePopup>() : nullptr;
        if (!popup) return false;
        popup->Init(std::move(onClose), false, nullptr);
        return true;
    };
    BlackFridayService::SetDealPopups(std::move(popups));
}

void BlackFridayDealPopup::Awake() {
    // Only the close and free buttons are hooked here. The paid button reports through the
    // ProductButton's purchase event, bound in RegisterTemplate.
    hookClose_.Bind(btnClose.Get(), this, &BlackFridayDealPopup::OnClose);
    if (LockButtonContainer* free = btnFreeDeal.Get())
        hookFree_.Bind(free->unlockedButton.Get(), this, &BlackFridayDealPopup::OnFreeDeal);
    LockButtonContainer* massive = btnMassiveDeal.Get();
    KitButton* buy = massive ? massive->unlockedButton.Get() : nullptr;
    if (buy) metricoveButtonIAP = buy->gameObject().GetComponent<MetricoveButtonIAP>();
    if (!metricoveButtonIAP) platform::Debug::LogError("metricoveButtonIAPs not found in BlackFridayDealPopup");
}

void BlackFridayDealPopup::OnDestroy() {
    hookClose_.Unbind();
    hookFree_.Unbind();
}

void BlackFridayDealPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // OnClose ignores taps once this is set, so it has to be cleared for a popup that is shown
    // again.
    _isClicked = false;
    SetIAPPlacement();
    Init(false, nullptr);
    const auto payload = BlackFridayService::FindPayload();
    // The show event is for the paid pack, so it is sent only while that pack is unbought. With a
    // count of 1 or 2, or no payload, nothing is sent.
    if (payload && payload->blackFridayDealBoughtCount == 0) Metricove::PushEventIAPShow(IAPShowType::pack, PackName);
}

// The placement goes both to the button's component and to the shared analytics data. The button
// may be null, as Awake only logs that case, and the shared data is still set.
void BlackFridayDealPopup::SetIAPPlacement() {
    if (MetricoveButtonIAP* button = metricoveButtonIAP.Get())
        button->placementType = BlackFridayService::CurrentIAPPlacementType;
    Metricove::Data().IAPPlacement = BlackFridayService::CurrentIAPPlacementType;
    Metricove::Data().IAPShowType = IAPShowType::pack;
}

void BlackFridayDealPopup::ApplyLockedState(bool animated) {
    // The balloon effect and its "massive_deal" sound come with the popup's art; the template has
    // neither, so nothing plays here.
    const auto payload = BlackFridayService::FindPayload();
    // Without a payload there is no count to show, so the buttons and labels stay as they are.
    if (!payload) return;
    // With a count of 0 the paid deal is Unlocked and the free deal gets value 0. With 1 the paid
    // deal is Completed and the free deal gets value 1, and with 2 the free deal gets value 2.
    SetState(btnMassiveDeal.Get(), MassiveDealState(payload->blackFridayDealBoughtCount), animated);
    SetState(btnFreeDeal.Get(), FreeDealState(payload->blackFridayDealBoughtCount), animated);
    const std::string free = TMPLocalizeUtils::GetLocalizedString(FreeTerm);
    // Both labels get the text, so it is right whichever button the state shows.
    if (LockButtonContainer* button = btnFreeDeal.Get()) {
        if (platform::Text* text = button->GetLockedButtonTMP()) text->SetText(free);
        if (platform::Text* text = button->GetUnlockedButtonTMP()) text->SetText(free);
    }
}

// Records the purchase and grants nothing itself. Without a payload the count is skipped, but the
// flow is still paused, the callback run and the popup hidden.
void BlackFridayDealPopup::PurchaseSuccess(const platform::StoreProduct&) {
    if (const auto payload = BlackFridayService::FindPayload()) {
        BlackFridayService::Log("black_friday_purchased");
        // Going from 0 to 1 is what makes the free pack owed, because OnFreeDeal accepts only a
        // count of exactly 1.
        ++payload->blackFridayDealBoughtCount;
        BlackFridayService::SavePayload();
    }
    RefreshHomeButtons();
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<BlackFridayDealStepSO>("");
    RunOnce(_onPurchaseComplete);
    Hide();
}

// Collects the free pack in a fixed order: check that it is owed, pause the flow, count and save,
// grant, then present. Counts of 0 and 2 are both refused, the first as not yet bought and the
// second as already collected.
void BlackFridayDealPopup::OnFreeDeal() {
    const auto payload = BlackFridayService::FindPayload();
    // The free pack is owed only between the purchase and its collection: a second tap, or one
    // without the deal's record, grants nothing.
    if (!payload || payload->blackFridayDealBoughtCount != 1) {
        platform::Debug::LogWarning("[BlackFridayService] free pack tapped with nothing owed");
        return;
    }
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<BlackFridayDealStepSO>("");
    // Counted and saved before the grant, so a reload cannot collect it twice.
    ++payload->blackFridayDealBoughtCount;
    BlackFridayService::SavePayload();
    GrantFreePack();
    // Holds the coin bar while the success popup presents the coins; the branch without a popup
    // releases it again.
    TempData::IsPauseUpdateCoinBar = true;
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* success = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (success) {
        // A reference is captured because the home screen can disappear before the popup hides or
        // its splash ends. Each callback checks it again.
        platform::Ref<HomeFrame> home(ActiveHome());
        success->Init(
            FreePack(), BigRewardType::BlackFridayDeal,
            [home](FrameBase*) {
                if (HomeFrame* h = home.Get(); h && h->gameObject().activeInHierarchy()) h->BlockInput();
            },
            true,
            [home] {
                if (HomeFrame* h = home.Get(); h && h->gameObject().activeInHierarchy()) {
                    h->UnblockInput();
                    if (HomeFlowManager* flow = HomeFlowManager::Instance())
                        flow->ResumeFlow<BlackFridayDealStepSO>("");
                }
            },
            "", false, false);
    } else {
        // Granted already; without the presentation nothing would resume the flow.
        platform::Debug::LogError("[BlackFridayService] the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<BlackFridayDealStepSO>("");
    }
    BlackFridayService::Log("black_friday_free");
    RefreshHomeButtons();
    RunOnce(_onPurchaseComplete);
    // Collecting also ends the popup, so the close callback runs here too. Hide gets no resume
    // callback, because the splash end or the failure branch above deals with the flow.
    RunOnce(_onClose);
    Hide();
}

// Changes the payload in memory and does not save it here. A payload that is absent or not yet
// initialized is left alone.
void BlackFridayDealPopup::CallbackEndBlackFridayDealSession() {
    const auto payload = BlackFridayService::FindPayload();
    if (!payload || !payload->isInitialized) return;
    // Raised only: a clock set back must not lower the latest seen time.
    payload->lastLoginUnixTime = std::max(payload->lastLoginUnixTime, DeviceNow());
}

void BlackFridayDealPopup::OnClose() {
    // Only the first tap counts, so a second one during the hide cannot run the close steps again.
    if (_isClicked) return;
    _isClicked = true;
    RunOnce(_onClose);
    // The flow resumes from Hide's completion callback rather than straight away, so its next step
    // does not start while this popup is still closing.
    Hide([] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<BlackFridayDealStepSO>("");
    });
}
