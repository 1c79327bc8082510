/*
 * Shows the live rotation package as a page of the home shop and sells its first product there. A
 * manager's RefreshUI asks the rotation handler whether the live package is of its type, then
 * clones a template and fills it through InitItem, or destroys the copy once the package is gone.
 * A completed purchase enters an item through OnPurchaseCompleted, which grants through the
 * handler, presents the rewards and, in the subclasses, can lead back to the manager through
 * CheckStatus. The page may therefore vanish while the success popup is still up. Templates
 * missing on a manager are built in code and cached in its fields.
 */
#include "shop/offers/rotation/RotationIAPShopItem.h"

#include <fmt/format.h>

#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/HomeShop.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* Tag = "[RotationIAPShopItem] ";

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

// Null covers both a missing reward list and an empty one, and the callers then leave the item
// unfilled. The pointer refers into the list the handler returned, so use it at once and don't
// keep it across a package change.
const RewardRotationPackage* FirstProduct(RotationRandomBoostPackHandler& handler) {
    const std::vector<RewardRotationPackage>* rewards = handler.GetCurrentPackageReward();
    if (!rewards || rewards->empty()) {
        platform::Debug::LogError(std::string(Tag) + handler.EventId() + ": the live package has no product to sell");
        return nullptr;
    }
    return &rewards->front();
}

}  // namespace

// ------------------------------------------------------------------------------- item

void RotationIAPShopItem::InitItem(const RotationIAPPackage& package) {
    // Set before the subclass fills the item, so the show type is already pack while OnInitItem
    // binds the button.
    Metricove::Data().IAPShowType = IAPShowType::pack;
    OnInitItem(package);
}

// Reads placement, so a subclass has to set it from the package name before calling this;
// otherwise the button would get an old or empty placement.
void RotationIAPShopItem::BindProduct(platform::GameObject* parent, const RewardRotationPackage& item) {
    RotationScreenSupport::UpdateIdBtnIAP(parent, item.productIapId, placement);
    WatchBuyButton(parent);
    SetOnSale({item.productIapId});
}

std::optional<std::vector<Reward>> RotationIAPShopItem::GrantRewards(const std::string& productId) {
    return GetHandler().BuyProduct(productId, "reward", placement);
}

bool RotationIAPShopItem::OnPurchaseCompleted(const std::string& productId) {
    auto granted = GrantRewards(productId);
    // Tests the optional, not the list: an empty reward list still counts as granted and gets its
    // popup. A nullopt stops here, and the false result makes the subclasses skip their refresh.
    if (!granted) {
        platform::Debug::LogError(std::string(Tag) + productId + " was not granted");
        return false;
    }
    ShowRewardPopUp(*granted);
    return true;
}

void RotationIAPShopItem::ShowRewardPopUp(const std::vector<Reward>& rewards) {
    TempData::IsPauseUpdateCoinBar = true;
    platform::Ref<HomeFrame> home = RotationScreenSupport::Home();
    const bool highValue = IsHighValue();
    // Captures the home reference and the rotation's kind by value instead of this, because the
    // caller's CheckStatus may destroy the item before the popup calls back.
    auto finish = [home, highValue] {
        // Released ahead of the early returns, so the coin bar isn't left paused when home is gone
        // or inactive.
        TempData::IsPauseUpdateCoinBar = false;
        HomeFrame* h = home.Get();
        if (!h || !h->gameObject().activeInHierarchy()) return;
        h->UnblockInput();
        if (!HomeFlowManager::HasInstance()) return;
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) {
            // The resumed step type has to match the rotation: LuckyChance continues at the odd
            // step, SurpriseBoost and HappyHour at the even one.
            if (highValue)
                flow->ResumeFlow<RotationOddIAPRandomStepSO>("");
            else
                flow->ResumeFlow<RotationEvenIAPRandomStepSO>("");
        }
    };
    PurchaseSuccessPopup::PresentOverHome(rewards, bigRewardType, home.Get(), "", Tag, std::move(finish));
}

void RotationIAPShopItem::CheckStatus() {
    if (HomeFrame* home = RotationScreenSupport::Home()) {
        if (IsHighValue())
            CheckShowButtonIAPRotationOdd(*home);
        else
            CheckShowButtonIAPRotationEven(*home);
    }
    // The manager comes last, since its refresh may destroy this very item. Without a manager only
    // the home icons are updated.
    if (RotationIAPShopItemManager* manager = shopItemManager.Get()) manager->OnRefreshUI();
}

void RotationIAPShopItem::OnShow() {
    Metricove::PushEventIAPShow(IAPShowType::pack, placement);
}

void RotationIAPShopItem::OnEnable() {
    OpenForPurchases();
}

void RotationIAPShopItem::OnDisable() {
    CloseForPurchases();
}

void RotationIAPShopItem::OnDestroy() {
    *alive_ = false;
    // OnDisable may have closed the item already, so CloseForPurchases has to tolerate a second
    // call.
    CloseForPurchases();
}

void LuckyChanceIAPShopItem::OnInitItem(const RotationIAPPackage&) {
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    placement = item->GetPackageName();
    SetText(priceTxt, RotationScreenSupport::PriceText(*item));
    // With no label for this discount the text keeps the template's content, which is empty in the
    // templates built below.
    if (auto label = RotationScreenSupport::MultiplierLabel(item->discountPercent)) SetText(multipleValueTxt, *label);
    BindProduct(btnBuy.Get(), *item);
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
}

bool LuckyChanceIAPShopItem::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPShopItem::OnPurchaseCompleted(productId)) return false;
    // Runs after each successful grant, so the item is removed at once if the handler no longer
    // has this package live.
    CheckStatus();
    return true;
}

void SurpriseBoostShopItem::OnInitItem(const RotationIAPPackage&) {
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    SetText(priceTxt, RotationScreenSupport::PriceText(*item));
    placement = item->GetPackageName();
    BindProduct(btnBuy.Get(), *item);
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
}

bool SurpriseBoostShopItem::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPShopItem::OnPurchaseCompleted(productId)) return false;
    CheckStatus();
    return true;
}

void HappyHourShopItem::OnInitItem(const RotationIAPPackage&) {
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    SetText(priceTxt, RotationScreenSupport::PriceText(*item));
    placement = item->GetPackageName();
    // A discountPercent of 50 reads "50%".
    SetText(discountTxt, fmt::format("{}%", item->discountPercent));
    currentPackageName = placement;
    BindProduct(btnBuy.Get(), *item);
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
}

bool HappyHourShopItem::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPShopItem::OnPurchaseCompleted(productId)) return false;
    // Read after the base call, so it sees the state the purchase left. The type match is tested
    // first, which keeps FindPayload from being dereferenced when another package is live. With
    // currentAvailableTimeToBuy at 1 the item stays and a new show is reported; at 0 CheckStatus
    // runs instead.
    const bool left = GetHandler().IsMatchCurrentPackageType(ERotationIAPPackage::HappyHour) &&
                      GetHandler().FindPayload()->currentAvailableTimeToBuy >= 1;
    if (!left)
        CheckStatus();
    else
        Metricove::PushEventIAPShow(IAPShowType::pack, currentPackageName);
    return true;
}

// ------------------------------------------------------------------------------- manager

void RotationIAPShopItemManager::OnEnable() {
    // The subscription lasts until OnDestroy, not just until the next disable, so subscribed_
    // keeps a repeated enable from adding the handler twice.
    if (platform::ScrollSnap* snap = scoller.Get(); snap && !subscribed_) {
        snap->onPageChanging.Add(this, &RotationIAPShopItemManager::OnPanelChanging);
        subscribed_ = snap;
    }
    // Refresh first: it may create the item whose page CheckShowPanel then compares with the
    // selected one.
    RefreshUI();
    CheckShowPanel();
}

void RotationIAPShopItemManager::OnDestroy() {
    // Removes from the snap that was really subscribed to, which holds even if scoller was
    // reassigned since.
    if (platform::ScrollSnap* snap = subscribed_.Get())
        snap->onPageChanging.Remove(this, &RotationIAPShopItemManager::OnPanelChanging);
    subscribed_.Reset();
}

// Tries CC1, then CC2, and returns the template of the first concept the live package matches, or
// null when it matches neither. An empty field is filled with the registered default, so later
// calls reuse it.
RotationIAPShopItem* RotationIAPShopItemManager::GetItemTemplate() {
    RotationRandomBoostPackHandler& handler = GetHandler();
    for (const EConcept c : {EConcept::CC1, EConcept::CC2}) {
        if (!handler.IsMatchCurrentPackageTypeAndConcept(GetTypeOfPackage(), c)) continue;
        platform::Ref<RotationIAPShopItem>& templ = c == EConcept::CC1 ? templateCC1 : templateCC2;
        if (!templ) templ = RotationIAPShopItem::DefaultTemplate(GetTypeOfPackage(), c);
        return templ.Get();
    }
    return nullptr;
}

void RotationIAPShopItemManager::RefreshIndex() {
    // The page number is the item's sibling index, which shifts when siblings are added, removed
    // or reordered, so it is read again before a comparison. Without an item the stored value
    // stays.
    if (RotationIAPShopItem* item = instance.Get()) indexInstancePanel = item->transform().GetSiblingIndex();
}

void RotationIAPShopItemManager::RefreshUI() {
    RotationRandomBoostPackHandler& handler = GetHandler();
    // Both conditions are needed to keep the item, not just to create it: a package of the right
    // type that may no longer show falls to the removal branch.
    if (handler.IsMatchCurrentPackageType(GetTypeOfPackage()) &&
        handler.IsEventAvailableToShowWithoutCheckCheatingTime()) {
        // An existing item is left as it is, without another InitItem, so repeated refreshes
        // neither duplicate nor refill it.
        if (!instance) {
            const RotationIAPPackage* package = handler.GetCurrentPackage();
            // A missing template or package leaves instance empty, so the next refresh tries
            // again.
            if (RotationIAPShopItem* templ = GetItemTemplate(); templ && package) {
                platform::Transform* parent = parentTf.Get();
                RotationIAPShopItem* item = platform::Instantiate(templ, parent);
                if (item) {
                    instance = item;
                    // A scene-object template is kept inactive; the copy takes part.
                    item->gameObject().SetActive(true);
                    item->SetRotationShopItemManager(this);
                    item->InitItem(*package);
                    item->transform().SetLocalScale({1, 1, 1});
                    if (auto* rect = dynamic_cast<platform::RectTransform*>(&item->transform()))
                        rect->SetAnchoredPosition({0, 0});
                    indexInstancePanel = item->transform().GetSiblingIndex();
                } else {
                    platform::Debug::LogError(std::string(Tag) + "the shop item could not be created");
                }
            }
        }
    } else if (RotationIAPShopItem* item = instance.Get()) {
        platform::Object::Destroy(&item->gameObject());
        instance.Reset();
        // Back to the initial value; RefreshIndex leaves it alone because instance is empty by
        // now.
        indexInstancePanel = -1;
    }
    RefreshIndex();
    onRefreshUI.Invoke();
}

void RotationIAPShopItemManager::OnRefreshUI() {
    RefreshUI();
    // The callback gets its own copy of the reference and resolves it a frame later, when the shop
    // may be gone.
    platform::Ref<HomeShop> shop = homeShop;
    CoroutineUtils::WaitNextFrame(this, [shop] {
        if (HomeShop* s = shop.Get()) s->CheckRefreshGroupLimitedOffer();
    });
}

void RotationIAPShopItemManager::EnableTag() {
    if (RotationIAPShopItem* item = instance.Get()) item->gameObject().SetTag(gameObjectTagWhenEnableScrollItem);
}

void RotationIAPShopItemManager::DisableTag() {
    if (RotationIAPShopItem* item = instance.Get()) item->gameObject().SetTag(gameObjectTagWhenDisableScrollItem);
}

void RotationIAPShopItemManager::CheckShowPanel() {
    RotationIAPShopItem* item = instance.Get();
    if (!item) return;
    RefreshIndex();
    const platform::ScrollSnap* snap = scoller.Get();
    // The page a turn heads to: during the page-changing notice the view still rests on the old one.
    if (snap && snap->selectedPanel() == indexInstancePanel) item->OnShow();
}

void RotationIAPShopItemManager::OnPanelChanging(int newIndexPanel, int oldIndexPanel) {
    // Swallows a repeat of the last index pair, so one page turn counts as one show: (2, 1) sent
    // twice reaches CheckShowPanel once, while (2, 1), (1, 2), (2, 1) reaches it three times.
    if (newIndexPanel == newIndex && oldIndexPanel == oldIndex) return;
    newIndex = newIndexPanel;
    oldIndex = oldIndexPanel;
    CheckShowPanel();
}

// ------------------------------------------------------------------------------- templates

namespace {

// Registration and lookup both take their names from here, so the two can't drift apart. HappyHour
// with CC2 gives "HappyHourShopItemCC2"; the ladder type yields an empty string, which
// DefaultTemplate turns into null.
std::string TemplateName(ERotationIAPPackage type, EConcept conceptType) {
    const char* cc = conceptType == EConcept::CC1 ? "CC1" : "CC2";
    switch (type) {
        case ERotationIAPPackage::LuckyChance: return std::string("LuckyChanceShopItem") + cc;
        case ERotationIAPPackage::SurpriseBoost: return std::string("SurpriseBoostShopItem") + cc;
        case ERotationIAPPackage::HappyHour: return std::string("HappyHourShopItem") + cc;
        case ERotationIAPPackage::SamePriceBiggerPrize: break;
    }
    return "";
}

// Returns the object rather than the button, because btnBuy holds a GameObject: the price label
// hangs under it and BindProduct takes it as parent.
platform::GameObject* ItemBuyButton(platform::GameObject& root) {
    platform::Button* button = UiTemplate::ButtonChild(root, "BtnBuy", {0, -110}, {300, 100});
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    product->purchaseOnClick = false;
    button->gameObject().AddComponent<MetricoveButtonIAP>()->btn_Buy = button;
    button->gameObject().AddComponent<RotationBuyButton>();
    return &button->gameObject();
}

// Lays the texts out in two rows of three, 160 apart and 150 wide, which leaves a gap of 10. They
// stay empty until OnInitItem passes the rewards to UpdateText.
RewardsGroupPanel* ItemRewards(platform::GameObject& root) {
    platform::GameObject* holder = UiTemplate::Child(root, "RewardsGroupPanel", {0, 40}, {500, 120});
    auto* panel = holder->AddComponent<RewardsGroupPanel>();
    panel->coinTxt = UiTemplate::TextChild(*holder, "TxtCoin", {-160, 0}, {150, 50}, "");
    panel->heartTimeTxt = UiTemplate::TextChild(*holder, "TxtHeartTime", {0, 0}, {150, 50}, "");
    panel->hammerTxt = UiTemplate::TextChild(*holder, "TxtHammer", {160, 0}, {150, 50}, "");
    panel->broomTxt = UiTemplate::TextChild(*holder, "TxtBroom", {-160, -50}, {150, 50}, "");
    panel->scissorTxt = UiTemplate::TextChild(*holder, "TxtScissor", {0, -50}, {150, 50}, "");
    panel->cardTxt = UiTemplate::TextChild(*holder, "TxtCard", {160, -50}, {150, 50}, "");
    return panel;
}

// A template because rewardsGroupPanel, btnBuy and priceTxt are declared in each subclass, not in
// the base. packageType has to be set here: it defaults to LuckyChance, and IsHighValue would send
// a low-value item to the wrong home step and icons.
template <class Item>
Item* ItemRoot(platform::GameObject& root, ERotationIAPPackage type, EConcept conceptType) {
    auto* item = root.AddComponent<Item>();
    item->packageType = type;
    item->concept_ = conceptType;
    UiTemplate::RectOf(root)->SetSizeDelta({500, 300});
    item->rewardsGroupPanel = ItemRewards(root);
    item->btnBuy = ItemBuyButton(root);
    item->priceTxt = UiTemplate::TextChild(*item->btnBuy, "Price", {0, 0}, {300, 100}, "");
    return item;
}

}  // namespace

void RotationIAPShopItem::RegisterTemplates() {
    using P = ERotationIAPPackage;
    // Three package types in two concepts make six templates. The builders capture c by value, as
    // they may run after the loop has ended.
    for (const EConcept c : {EConcept::CC1, EConcept::CC2}) {
        UiTemplate::RegisterOnce(TemplateName(P::LuckyChance, c), [c](platform::GameObject& root) {
            auto* item = ItemRoot<LuckyChanceIAPShopItem>(root, P::LuckyChance, c);
            item->multipleValueTxt = UiTemplate::TextChild(root, "TxtMultiple", {0, 120}, {200, 50}, "");
        });
        UiTemplate::RegisterOnce(TemplateName(P::SurpriseBoost, c), [c](platform::GameObject& root) {
            ItemRoot<SurpriseBoostShopItem>(root, P::SurpriseBoost, c);
        });
        UiTemplate::RegisterOnce(TemplateName(P::HappyHour, c), [c](platform::GameObject& root) {
            auto* item = ItemRoot<HappyHourShopItem>(root, P::HappyHour, c);
            item->discountTxt = UiTemplate::TextChild(root, "TxtDiscount", {0, 120}, {200, 50}, "");
        });
    }
}

RotationIAPShopItem* RotationIAPShopItem::DefaultTemplate(ERotationIAPPackage type, EConcept conceptType) {
    const std::string name = TemplateName(type, conceptType);
    if (name.empty()) return nullptr;
    // Registering on each lookup is harmless thanks to RegisterOnce, and spares callers a set-up
    // order.
    RegisterTemplates();
    platform::GameObject* built = platform::Templates::Build(name, nullptr, true);
    RotationIAPShopItem* item = built ? built->GetComponent<RotationIAPShopItem>() : nullptr;
    if (!item) platform::Debug::LogError(std::string(Tag) + "no shop item template " + name);
    return item;
}
