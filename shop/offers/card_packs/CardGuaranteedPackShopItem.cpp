/*
 * Drives one card pack offer in the shop from opening to reward. The manager asks the handler
 * whether the offer may show, creates or destroys the page accordingly, and passes page turns on
 * to it. The page fills its labels from the handler's current package, then follows a purchase
 * through tap, store completion, grant and reward popup. When that popup finishes, control returns
 * to the manager, which refreshes itself and the shop. Page and manager share no handler pointer:
 * each looks it up by its own packType, which the manager hands to the page in InitItem.
 */
#include "shop/offers/card_packs/CardGuaranteedPackShopItem.h"

#include <fmt/format.h>

#include <utility>

#include "analytics/Metricove.h"
#include "events/cards/CardPackInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/HomeShop.h"
#include "shop/IAPDiscountText.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/rewards/RewardsGroupPanel.h"

namespace {

using Screens = CardGuaranteedPackScreens;

// An empty reference is skipped, so a page template may leave out a label without breaking
// InitItem.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

// ------------------------------------------------------------------------------- item

CardGuaranteedPackHandler& CardGuaranteedPackShopItem::Handler() const {
    // Looked up on each call, so the result follows packType; a caller must set packType first.
    return CardGuaranteedPackService::GetHandler(packType);
}

// Two components under the buy root are hooked: the buy button reports the tap and the failure,
// which take and release the purchase hold, while the store button reports the completion that
// leads to the grant.
void CardGuaranteedPackShopItem::Awake() {
    if (auto* buy = btnBuyRoot.Get() ? btnBuyRoot->GetComponentInChildren<RotationBuyButton>(true) : nullptr) {
        buy->onBuy = [this](const std::string& id) { OnBuyTapped(id); };
        buy->onFailed = [this](const std::string& id) { OnBuyFailed(id); };
    }
    if (platform::ProductButton* store = Screens::StoreButton(btnBuyRoot.Get())) {
        store->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(this, &CardGuaranteedPackShopItem::PurchaseCompleted));
        // Remembered so that OnDestroy unhooks the very button hooked here, whatever btnBuyRoot
        // refers to by then.
        hookedStore_ = store;
    }
}

void CardGuaranteedPackShopItem::OnDestroy() {
    // The delegate is rebuilt from the same object and method, so Remove can match it with the one
    // Awake added. If Awake found no store button, the reference is empty and nothing is removed.
    if (platform::ProductButton* store = hookedStore_.Get())
        store->onPurchaseComplete.Remove(
            platform::Delegate<const platform::StoreProduct&>(this, &CardGuaranteedPackShopItem::PurchaseCompleted));
    hookedStore_.Reset();
    // A page destroyed during the store dialog (the shop closed) leaves the hold to the handler,
    // which still grants the bound package when the completion reaches another screen.
    Screens::ForgetBuyer(this);
}

// Fills the page from the handler's current package. With no package it logs and returns before
// placement is set, so a new page keeps an empty placement and OnShow reports nothing for it. The
// icon is set up ahead of that check and works either way.
void CardGuaranteedPackShopItem::InitItem(ECardGuaranteedPackType type, ToolTipIAPBonusReward* toolTip) {
    if (CardPackInforButton* icon = btnCardIcon.Get()) {
        icon->SetToolTip(toolTip);
        // Gold maps to Gold, and every other value to Rainbow.
        icon->SetPackType(type == ECardGuaranteedPackType::Gold ? CardPackType::Gold : CardPackType::Rainbow);
    }
    // Must precede the Handler() call below: the field starts as Gold, so a Rainbow page would
    // otherwise read the gold pack's package.
    packType = type;
    Metricove::Data().IAPShowType = IAPShowType::pack;
    CardGuaranteedPackHandler& handler = Handler();
    const UserSegmentRewardCardGuaranteedPack* package = handler.GetCurrentPackage();
    if (!package) {
        platform::Debug::LogError(fmt::format(
            "[CardGuaranteedPack] {0}: shop item thiếu data cho tier {1}", Screens::PackTypeName(packType),
            ToString(handler.GetCurrentUserSegmentTier())));
        return;
    }
    // This name is reused later: OnShow reports it, the buy button's tracking carries it, and the
    // purchase passes it to the grant and the reward popup.
    placement = package->GetPackageDisplayName();
    if (RewardsGroupPanel* panel = groupPanel.Get()) panel->UpdateText(Screens::RewardsOf(*package));
    SetText(priceTxt, Screens::PriceText(*package));
    Screens::ShowStrikeThrough(discountTxt.Get(), *package);
    SetText(discountPercentTxt, Screens::DiscountText(package->discountPercent));
    // A package without a product id still shows its rewards and price, but its buy button is left
    // unbound.
    if (platform::GameObject* root = btnBuyRoot.Get(); root && !package->productIapId.empty()) {
        Screens::BindBuyButton(root, package->productIapId);
        // The shop's own placement stays: the page sets only the pack name.
        if (auto* tracking = root->GetComponentInChildren<MetricoveButtonIAP>(true)) tracking->SetPackName(placement);
    }
}

void CardGuaranteedPackShopItem::OnShow() {
    if (placement.empty()) return;
    // The show type lives in shared analytics data that other offers can change after InitItem, so
    // it is set again right before the event is pushed.
    Metricove::Data().IAPShowType = IAPShowType::pack;
    Metricove::PushEventIAPShow(IAPShowType::pack, placement);
}

void CardGuaranteedPackShopItem::HideToolTip() {
    if (CardPackInforButton* icon = btnCardIcon.Get()) icon->HideToolTip();
}

void CardGuaranteedPackShopItem::OnBuyTapped(const std::string&) {
    // The pointer recorded here is the one PurchaseCompleted later hands to TakeCompletion. A
    // failed purchase or the page's destruction withdraws it.
    Screens::SetBuyer(this);
    // The same hold as the popup's: without it the window check could close the offer while the
    // store dialog is up, and the paid pack would find nothing to grant.
    Handler().BeginPurchase();
}

void CardGuaranteedPackShopItem::OnBuyFailed(const std::string&) {
    Screens::ForgetBuyer(this);
    // Failure gives up the hold as well as the buyer, unlike OnDestroy, which withdraws only the
    // buyer.
    Handler().CancelPurchase();
}

// Grants the pack once the store reports success. TakeCompletion decides first, from the buyer,
// the page's visibility and the transaction id, whether this page handles the completion; when it
// declines, nothing is granted or shown here.
void CardGuaranteedPackShopItem::PurchaseCompleted(const platform::StoreProduct& product) {
    if (!Screens::TakeCompletion(this, gameObject().activeInHierarchy(), product.transactionId)) return;
    CardGuaranteedPackHandler& handler = Handler();
    // A purchase started here is granted from the package bound at the tap, even when the window
    // ended meanwhile: the player has paid.
    if (!handler.IsPurchasePending() && !handler.IsEventActive()) {
        platform::Debug::LogWarning(fmt::format(
            "[CardGuaranteedPack] {0}: shop purchase xong nhưng gói không còn active", Screens::PackTypeName(packType)));
        return;
    }
    const std::vector<Reward> rewards = handler.BuyCurrentPackage("reward", placement, product.transactionId);
    // An empty list means there is nothing to present. Returning here also keeps the coin bar
    // running, since only ShowRewardPopUp pauses it.
    if (rewards.empty()) return;
    ShowRewardPopUp(rewards);
}

void CardGuaranteedPackShopItem::ShowRewardPopUp(const std::vector<Reward>& rewards) {
    // Paused before the popup opens and resumed only in the finish callback below, so the popup
    // has to run that callback or the coin bar stays frozen.
    TempData::IsPauseUpdateCoinBar = true;
    platform::Ref<HomeFrame> home = platform::FindObjectOfType<HomeFrame>();
    platform::Ref<CardGuaranteedPackShopItemManager> manager = shopItemManager;
    // Captures references instead of the page itself, because the page may be destroyed before the
    // popup closes. Each reference is resolved when the callback runs: a missing or inactive home
    // is skipped, and the manager is still refreshed if it exists.
    auto finish = [home, manager] {
        TempData::IsPauseUpdateCoinBar = false;
        if (HomeFrame* h = home.Get(); h && h->gameObject().activeInHierarchy()) {
            h->UnblockInput();
            CheckShowButtonCardGuaranteedPack(*h);
        }
        // The purchase closed the offer: this removes the page and refreshes the shop group.
        if (CardGuaranteedPackShopItemManager* m = manager.Get()) m->OnRefreshUI();
    };
    PurchaseSuccessPopup::PresentOverHome(rewards, bigRewardType, home.Get(), placement, Screens::Tag,
                                          std::move(finish));
}

// ------------------------------------------------------------------------------- manager

CardGuaranteedPackHandler& CardGuaranteedPackShopItemManager::Handler() const {
    return CardGuaranteedPackService::GetHandler(packType);
}

void CardGuaranteedPackShopItemManager::OnEnable() {
    // The page-turn listener is added once and outlives disabling; OnDestroy removes it. The state
    // listener below is instead added on each enable and removed on each disable.
    if (platform::ScrollSnap* snap = scoller.Get(); snap && !subscribed_) {
        snap->onPageChanging.Add(this, &CardGuaranteedPackShopItemManager::OnPanelChanging);
        subscribed_ = snap;
    }
    // The handler of this enabling; a pack type changed while enabled must not leave a listener behind.
    stateHandler_ = &Handler();
    stateHandler_->OnStateChanged.Add(this, &CardGuaranteedPackShopItemManager::RefreshUI);
    // State changes are not followed while disabled, so the page is brought up to date here. The
    // panel check comes second because it needs the page RefreshUI may have just created.
    RefreshUI();
    CheckShowPanel();
}

void CardGuaranteedPackShopItemManager::OnDisable() {
    // Uses the remembered handler, not Handler(), so the listener leaves the object it was added
    // to. Clearing the pointer makes a second call harmless, which OnDestroy relies on when the
    // manager is already disabled.
    if (stateHandler_) stateHandler_->OnStateChanged.Remove(this, &CardGuaranteedPackShopItemManager::RefreshUI);
    stateHandler_ = nullptr;
}

void CardGuaranteedPackShopItemManager::OnDestroy() {
    if (platform::ScrollSnap* snap = subscribed_.Get())
        snap->onPageChanging.Remove(this, &CardGuaranteedPackShopItemManager::OnPanelChanging);
    subscribed_.Reset();
    OnDisable();
}

// Brings the page in line with the offer. Showing without a page creates one; a page without a
// showing offer is destroyed; a page that is already right is kept as it is, without another
// InitItem. Each path ends by raising onRefreshUI, even when creation failed, and since a failure
// leaves instance empty, the next refresh tries again.
void CardGuaranteedPackShopItemManager::RefreshUI() {
    const bool show = Handler().IsEventAvailableToShow();
    if (show && !instance && !parentTf) {
        platform::Debug::LogError(std::string(Screens::Tag) + "the shop item has no parent to be created under");
    } else if (show && !instance) {
        platform::Transform* parent = parentTf.Get();
        CardGuaranteedPackShopItem* item = nullptr;
        if (CardGuaranteedPackShopItem* templ = itemTemplate.Get()) {
            item = platform::Instantiate(templ, parent);
        } else {
            // The template has to be registered before it is instantiated by name; repeated calls
            // are fine because registration happens once.
            CardGuaranteedPackShopItem::RegisterTemplates();
            platform::GameObject* copy = platform::Instantiate(CardGuaranteedPackShopItem::DefaultTemplateName, parent);
            item = copy ? copy->GetComponent<CardGuaranteedPackShopItem>() : nullptr;
        }
        if (item) {
            // Stored before the page is activated and initialised, so a RefreshUI raised from
            // within those steps finds it and does not create a second page.
            instance = item;
            // A scene-object template is kept inactive; the copy takes part.
            item->gameObject().SetActive(true);
            // The page needs this link after a purchase, when its finish callback calls
            // OnRefreshUI.
            item->SetShopItemManager(this);
            item->InitItem(packType, toolTipCardInfor.Get());
            item->transform().SetLocalScale({1, 1, 1});
            if (auto* rect = dynamic_cast<platform::RectTransform*>(&item->transform()))
                rect->SetAnchoredPosition({0, 0});
        } else {
            platform::Debug::LogError(std::string(Screens::Tag) + "the shop item could not be created");
        }
    } else if (!show && instance) {
        platform::Object::Destroy(&instance->gameObject());
        // Cleared at once so that the next refresh sees no page and can create a new one when the
        // offer reopens.
        instance.Reset();
        indexInstancePanel = -1;
    }
    // The sibling index doubles as the page's panel number in the scroll view.
    if (CardGuaranteedPackShopItem* item = instance.Get()) indexInstancePanel = item->transform().GetSiblingIndex();
    onRefreshUI.Invoke();
}

void CardGuaranteedPackShopItemManager::OnRefreshUI() {
    RefreshUI();
    // Held by reference for the delayed call, which does nothing if the shop is gone a frame
    // later.
    platform::Ref<HomeShop> shop = homeShop;
    CoroutineUtils::WaitNextFrame(this, [shop] {
        if (HomeShop* s = shop.Get()) s->CheckRefreshGroupLimitedOffer();
    });
}

// Reports the page as shown when it is the selected panel, and otherwise closes its tooltip. With
// the page at sibling index 3, a selected panel of 3 calls OnShow and a selected panel of 2 calls
// HideToolTip. A missing scroll view counts as not selected.
void CardGuaranteedPackShopItemManager::CheckShowPanel() {
    CardGuaranteedPackShopItem* item = instance.Get();
    if (!item) return;
    // Read afresh because pages added or removed beside this one shift its index.
    indexInstancePanel = item->transform().GetSiblingIndex();
    const platform::ScrollSnap* snap = scoller.Get();
    // The page a turn heads to: during the page-changing notice the view still rests on the old one.
    if (snap && snap->selectedPanel() == indexInstancePanel)
        item->OnShow();
    else
        item->HideToolTip();
}

void CardGuaranteedPackShopItemManager::OnPanelChanging(int newIndexPanel, int oldIndexPanel) {
    // Drops a repeated notice of the same turn, so one turn is reported once. After (2, 1), a
    // second (2, 1) is ignored, while the turn back, (1, 2), differs and passes.
    if (newIndexPanel == newIndex && oldIndexPanel == oldIndex) return;
    newIndex = newIndexPanel;
    oldIndex = oldIndexPanel;
    CheckShowPanel();
}

void CardGuaranteedPackShopItemManager::EnableTag() {
    // Without a page there is nothing to tag, and a page created later keeps its own tag until the
    // next call.
    if (CardGuaranteedPackShopItem* item = instance.Get()) item->gameObject().SetTag(gameObjectTagWhenEnableScrollItem);
}

void CardGuaranteedPackShopItemManager::DisableTag() {
    if (CardGuaranteedPackShopItem* item = instance.Get()) item->gameObject().SetTag(gameObjectTagWhenDisableScrollItem);
}

// ------------------------------------------------------------------------------- template

void CardGuaranteedPackShopItem::RegisterTemplates() {
    // Builds the page used when a manager has no itemTemplate, and wires the fields InitItem and
    // Awake read.
    UiTemplate::RegisterOnce(DefaultTemplateName, [](platform::GameObject& root) {
        auto* item = root.AddComponent<CardGuaranteedPackShopItem>();
        UiTemplate::RectOf(root)->SetSizeDelta({500, 300});
        platform::GameObject* holder = UiTemplate::Child(root, "RewardsGroupPanel", {0, 40}, {500, 120});
        auto* panel = holder->AddComponent<RewardsGroupPanel>();
        // The six reward labels form a grid of three columns and two rows. Columns are 160 apart
        // and labels 150 wide, which leaves a gap of 10; rows are 50 apart, exactly one label's
        // height.
        panel->coinTxt = UiTemplate::TextChild(*holder, "TxtCoin", {-160, 0}, {150, 50}, "");
        panel->heartTimeTxt = UiTemplate::TextChild(*holder, "TxtHeartTime", {0, 0}, {150, 50}, "");
        panel->hammerTxt = UiTemplate::TextChild(*holder, "TxtHammer", {160, 0}, {150, 50}, "");
        panel->broomTxt = UiTemplate::TextChild(*holder, "TxtBroom", {-160, -50}, {150, 50}, "");
        panel->scissorTxt = UiTemplate::TextChild(*holder, "TxtScissor", {0, -50}, {150, 50}, "");
        panel->cardTxt = UiTemplate::TextChild(*holder, "TxtCard", {160, -50}, {150, 50}, "");
        item->groupPanel = panel;
        // The pack's icon: a tap opens the pack tooltip.
        platform::GameObject* icon = &UiTemplate::KitButtonChild(root, "BtnCardIcon", {-200, 120}, {80, 80}, "")->gameObject();
        item->btnCardIcon = icon->AddComponent<CardPackInforButton>();
        item->discountPercentTxt = UiTemplate::TextChild(root, "TxtDiscountPercent", {200, 120}, {150, 50}, "");
        platform::GameObject* discount = UiTemplate::Child(root, "Discount", {0, -60}, {200, 40});
        auto* crossed = discount->AddComponent<IAPDiscountText>();
        crossed->_txtPriceDiscount = UiTemplate::TextChild(*discount, "TxtDiscount", {0, 0}, {200, 40}, "");
        item->discountTxt = crossed;
        platform::GameObject* buyRoot = UiTemplate::Child(root, "BtnBuyRoot", {0, -110}, {300, 100});
        Screens::MakeStoreButton(*buyRoot, {0, 0}, {300, 100});
        item->btnBuyRoot = buyRoot;
        // The price label is the text found under the buy root, so this search must come after
        // MakeStoreButton has filled it.
        item->priceTxt = buyRoot->GetComponentInChildren<platform::Text>(true);
    });
}
