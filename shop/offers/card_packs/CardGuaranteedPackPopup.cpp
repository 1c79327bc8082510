/*
 * Runs the purchase popup of a guaranteed card pack, from opening to reward, and holds the helpers
 * that other screens selling the pack can share. Open pushes a popup from a template, and
 * InitPopUp fills it from the handler's current package. A tap claims the purchase through the
 * shared buyer pointer and starts it on the handler before the store is asked. The store's answer
 * must pass TakeCompletion, is granted a frame later, and leads to the reward screen, whose end
 * resumes what the popup was holding up. A plain close skips the grant and goes straight to the
 * resume.
 */
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPDiscountText.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/rewards/RewardsGroupPanel.h"

namespace {

using Screens = CardGuaranteedPackScreens;

// Does nothing when the template left the text reference unset, so a popup layout may omit a
// label.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

// One set for the whole process, shared by all screens that call TakeCompletion. It lives in
// memory only, so it starts empty after a restart; the saved lastGrantedPurchaseKey is what lasts
// longer.
std::set<std::string>& TakenTransactions() {
    static std::set<std::string> ids;
    return ids;
}

// A HomeFrame that exists but is hidden counts as no home, so the caller does not act on a screen
// that is not showing.
HomeFrame* ActiveHome() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    return home && home->gameObject().activeInHierarchy() ? home : nullptr;
}

std::string TierText(const CardGuaranteedPackHandler& handler) {
    return std::string(ToString(handler.GetCurrentUserSegmentTier()));
}

}  // namespace

// ------------------------------------------------------------------------------- shared texts

const char* CardGuaranteedPackScreens::PackTypeName(ECardGuaranteedPackType type) {
    // Any value other than Rainbow reads as "Gold".
    return type == ECardGuaranteedPackType::Rainbow ? "Rainbow" : "Gold";
}

std::string CardGuaranteedPackScreens::PriceText(const UserSegmentRewardCardGuaranteedPack& package) {
    return "$" + package.GetDollarValueString();
}

// A half goes to the even neighbour: 62.5 gives "62%" and 63.5 gives "64%". The rounded value is
// cast to an integer so no decimals are printed.
std::string CardGuaranteedPackScreens::DiscountText(float discountPercent) {
    const double rounded = platform::Round(static_cast<double>(discountPercent), platform::MidpointRounding::ToEven);
    return fmt::format("{}%", static_cast<int64_t>(rounded));
}

// Returns a copy, and an empty list when the package carries no reward list, so callers need no
// null check.
std::vector<Reward> CardGuaranteedPackScreens::RewardsOf(const UserSegmentRewardCardGuaranteedPack& package) {
    return package.rewards.rewards ? *package.rewards.rewards : std::vector<Reward>{};
}

// Shows the crossed-out reference price in one of two ways. With a strike-through product id, the
// discount component is given that product to price; without one, the package's own true value is
// written into the text as dollars.
void CardGuaranteedPackScreens::ShowStrikeThrough(IAPDiscountText* discountTxt,
                                                  const UserSegmentRewardCardGuaranteedPack& package) {
    if (!discountTxt) return;
    if (!package.strikeThroughProductIapId.empty()) {
        discountTxt->SetProductId(package.strikeThroughProductIapId);
        return;
    }
    // A reused screen may still hold the reference product of an earlier package; a later fetch
    // must not overwrite the true value.
    discountTxt->SetProductId("");
    if (auto* text = discountTxt->gameObject().GetComponentInChildren<platform::Text>(true))
        text->SetText("$" + package.GetTrueValueString());
}

platform::ProductButton* CardGuaranteedPackScreens::StoreButton(platform::GameObject* root) {
    return root ? root->GetComponentInChildren<platform::ProductButton>(true) : nullptr;
}

// Points the store button under root at productId. Without a button or an id it logs, returns
// false and leaves the button as it was.
bool CardGuaranteedPackScreens::BindBuyButton(platform::GameObject* root, const std::string& productId) {
    platform::ProductButton* product = StoreButton(root);
    if (!product || productId.empty()) {
        platform::Debug::LogError(std::string(Tag) + "no store button or product to bind: '" + productId + "'");
        return false;
    }
    // Off and on again, so the button binds to the new product.
    platform::GameObject& object = product->gameObject();
    object.SetActive(false);
    product->productId = productId;
    object.SetActive(true);
    return true;
}

// Builds the buy button in code, with the three components the screens look up later:
// ProductButton for the store, MetricoveButtonIAP for tracking and RotationBuyButton for the tap
// callbacks.
platform::GameObject* CardGuaranteedPackScreens::MakeStoreButton(platform::GameObject& parent,
                                                                 platform::Vector2 position, platform::Vector2 size) {
    platform::Button* button = UiTemplate::ButtonChild(parent, "BtnBuy", position, size);
    platform::Text* price = UiTemplate::TextChild(button->gameObject(), "Price", {0, 0}, size, "");
    // The label is as large as the button and lies on top of it, so it must not catch the pointer
    // itself.
    price->SetRaycastTarget(false);
    platform::GameObject& object = button->gameObject();
    // The store button must not start a purchase from its own click: the tap goes through
    // RotationBuyButton, so that onBuy can bind the package first.
    object.AddComponent<platform::ProductButton>()->purchaseOnClick = false;
    object.AddComponent<MetricoveButtonIAP>()->btn_Buy = button;
    object.AddComponent<RotationBuyButton>();
    return &object;
}

// Decides which screen may handle a store answer. With a buyer set, only that screen passes, even
// if it is hidden by now; with none, as after a restore, any open screen may. Example: popup A
// tapped buy and screen B hears the answer "t1" first. B is refused before "t1" is recorded, then
// A records it and passes. A second "t1" is refused for everyone.
bool CardGuaranteedPackScreens::TakeCompletion(const void* screen, bool screenOpen, const std::string& transactionId) {
    if (buyer_ ? buyer_ != screen : !screenOpen) return false;
    // Must come after the buyer test, or a refused screen would use up the id and the real buyer
    // would get nothing. An empty id cannot be told apart from another, so it is not checked here.
    // A repeat returns before buyer_ is cleared, so an old answer does not end the claim of a
    // purchase still under way.
    if (!transactionId.empty() && !TakenTransactions().insert(transactionId).second) return false;
    if (buyer_ == screen) buyer_ = nullptr;
    return true;
}

// Both are static and would otherwise carry over from one test to the next.
void CardGuaranteedPackScreens::ResetForTests() {
    buyer_ = nullptr;
    TakenTransactions().clear();
}

// ------------------------------------------------------------------------------- popup

CardGuaranteedPackHandler& CardGuaranteedPackPopup::Handler() const {
    // Looked up on each call, because Open may change packType after the popup was built.
    return CardGuaranteedPackService::GetHandler(packType);
}

// Hooks are made here once, not in InitPopUp, so reopening the same popup does not add a second
// completion handler.
void CardGuaranteedPackPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &CardGuaranteedPackPopup::OnBtnCloseClicked);
    if (auto* buy = btnBuyRoot.Get() ? btnBuyRoot->GetComponentInChildren<RotationBuyButton>(true) : nullptr) {
        // The tap binds the package before the store is asked: the store may answer within the call.
        buy->onBuy = [this](const std::string& id) { OnBuyTapped(id); };
        buy->onFailed = [this](const std::string& id) { OnBuyFailed(id); };
    }
    if (platform::ProductButton* store = Screens::StoreButton(btnBuyRoot.Get())) {
        store->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(this, &CardGuaranteedPackPopup::PurchaseCompleted));
        // Remembers the exact button that was hooked, so OnDestroy removes the handler from that
        // one without searching btnBuyRoot again.
        hookedStore_ = store;
    }
}

// Undoes what Awake hooked. Dropping the buyer claim matters too: a claim left by a destroyed
// popup would make TakeCompletion refuse the other screens.
void CardGuaranteedPackPopup::OnDestroy() {
    hookClose_.Unbind();
    if (platform::ProductButton* store = hookedStore_.Get())
        store->onPurchaseComplete.Remove(
            platform::Delegate<const platform::StoreProduct&>(this, &CardGuaranteedPackPopup::PurchaseCompleted));
    hookedStore_.Reset();
    Screens::ForgetBuyer(this);
}

// Runs on each opening, so it resets what an earlier showing left behind. The close callback and
// the handler's hold are set before the package is looked up, so the close button still works when
// there is no package; the texts and the buy button are then left untouched.
void CardGuaranteedPackPopup::InitPopUp(bool showFromHomeFlow, std::function<void()> onCloseAction) {
    isShowFromHomeFlow = showFromHomeFlow;
    onClose = std::move(onCloseAction);
    holdingHidden_ = false;
    CardGuaranteedPackHandler& handler = Handler();
    handler.IsShowingForPurchase = true;
    Metricove::Data().IAPShowType = IAPShowType::pack;
    const UserSegmentRewardCardGuaranteedPack* package = handler.GetCurrentPackage();
    if (!package) {
        platform::Debug::LogError(fmt::format("[CardGuaranteedPack] {0}: thiếu data gói cho tier {1}",
                                              Screens::PackTypeName(packType), TierText(handler)));
        return;
    }
    // Kept as a member because the grant and the reward screen report the same placement later.
    placement = package->GetPackageDisplayName();
    Metricove::PushEventIAPShow(IAPShowType::pack, placement);
    SetText(priceTxt, Screens::PriceText(*package));
    Screens::ShowStrikeThrough(discountTxt.Get(), *package);
    SetText(discountPercentTxt, Screens::DiscountText(package->discountPercent));
    if (RewardsGroupPanel* panel = rewardsGroupPanel.Get()) panel->UpdateText(Screens::RewardsOf(*package));
    // An empty product id skips the binding altogether, so the button keeps the product it had.
    if (platform::GameObject* root = btnBuyRoot.Get(); root && !package->productIapId.empty()) {
        Screens::BindBuyButton(root, package->productIapId);
        if (auto* tracking = root->GetComponentInChildren<MetricoveButtonIAP>(true)) {
            tracking->SetPackName(placement);
            tracking->SetPlacementType(Metricove::Data().IAPPlacement);
        }
    }
}

// The claim comes first, then the handler fixes the package. Both must be done when this returns,
// since the store may answer at once.
void CardGuaranteedPackPopup::OnBuyTapped(const std::string&) {
    Screens::SetBuyer(this);
    Handler().BeginPurchase();
}

// Without dropping the claim, a later answer would be accepted only by this popup, even while
// another screen is the open one.
void CardGuaranteedPackPopup::OnBuyFailed(const std::string&) {
    Screens::ForgetBuyer(this);
    // Only the purchase's hold goes: the popup keeps its own until its close button.
    Handler().CancelPurchase();
}

// Takes the store's answer if it belongs to this popup, then grants one frame later.
void CardGuaranteedPackPopup::PurchaseCompleted(const platform::StoreProduct& product) {
    if (!Screens::TakeCompletion(this, gameObject().activeInHierarchy(), product.transactionId)) return;
    // The store button's own completion handling settles first. The wait runs on the run-long host
    // and the popup is never destroyed while the game runs, so the grant is not lost on the way.
    platform::Ref<CardGuaranteedPackPopup> self = this;
    // Copied out because the grant runs after this call has returned, when the product reference
    // may no longer be valid.
    std::string transactionId = product.transactionId;
    auto grant = [self, transactionId] {
        if (CardGuaranteedPackPopup* popup = self.Get()) popup->GrantPurchase(transactionId);
    };
    // If the wait cannot be started, the grant runs at once, so a paid purchase does not hang on
    // the coroutine host.
    if (!CoroutineManagerUtils::StartNew(CoroutineUtils::WaitNextFrameIE(grant, 1))) grant();
}

// Goes ahead if either a purchase is pending or the window is still open. The second case covers
// an answer with no tap behind it; with neither, it only logs a warning.
void CardGuaranteedPackPopup::GrantPurchase(const std::string& transactionId) {
    CardGuaranteedPackHandler& handler = Handler();
    // A purchase started here is granted from the package bound at the tap, even when the window
    // ended meanwhile: the player has paid.
    if (!handler.IsPurchasePending() && !handler.IsEventActive()) {
        platform::Debug::LogWarning(fmt::format("[CardGuaranteedPack] {0}: purchase xong nhưng gói không còn active",
                                                Screens::PackTypeName(packType)));
        return;
    }
    // The transaction id goes along so the handler can recognise a purchase it has already
    // granted; an empty result is its way of saying so.
    const std::vector<Reward> rewards = handler.BuyCurrentPackage("reward", placement, transactionId);
    // Nothing granted (no package, or this transaction was granted already): nothing to present,
    // the popup stays as it is.
    if (rewards.empty()) return;
    // Marks onHidden as still owed. It is run by OnFinishSplash once the reward screen is done, so
    // whoever waits for this popup does not go on underneath the rewards.
    holdingHidden_ = true;
    Hide(nullptr, false, true);
    ShowRewardPopUp(rewards);
}

// Pauses the coin bar until the reward screen ends. Both branches of the callback lift the pause,
// so it does not stay on if the popup is gone by then.
void CardGuaranteedPackPopup::ShowRewardPopUp(const std::vector<Reward>& rewards) {
    TempData::IsPauseUpdateCoinBar = true;
    platform::Ref<CardGuaranteedPackPopup> self = this;
    PurchaseSuccessPopup::PresentOverHome(rewards, bigRewardType, platform::FindObjectOfType<HomeFrame>(), placement,
                                          Screens::Tag, [self] {
                                              if (CardGuaranteedPackPopup* popup = self.Get())
                                                  popup->OnFinishSplash();
                                              else
                                                  TempData::IsPauseUpdateCoinBar = false;
                                          });
}

// Ends a successful purchase. Input and the coin bar are given back before any callback runs, and
// onHidden comes before the home flow and onClose, since each of those may open something new.
void CardGuaranteedPackPopup::OnFinishSplash() {
    if (HomeFrame* home = ActiveHome()) home->UnblockInput();
    TempData::IsPauseUpdateCoinBar = false;
    ReleaseHeldHidden();
    ResumeHomeFlow();
    if (onClose) onClose();
}

// Runs the held onHidden at most once: the flag is cleared first, so a second call, or a call with
// nothing held, returns at once.
void CardGuaranteedPackPopup::ReleaseHeldHidden() {
    if (!holdingHidden_) return;
    holdingHidden_ = false;
    // Taken out before the call, as a hide does, so a callback that reopens the popup keeps its own.
    auto callback = std::move(onHidden);
    onHidden = nullptr;
    if (callback) callback(this);
}

// A tap on a popup that is already inactive is ignored, so closing is not handled twice. The home
// flow resumes from Hide's callback, while onClose is called as soon as Hide returns.
void CardGuaranteedPackPopup::OnBtnCloseClicked() {
    if (!gameObject().activeSelf()) return;
    Handler().IsShowingForPurchase = false;
    platform::Ref<CardGuaranteedPackPopup> self = this;
    Hide([self] {
        if (CardGuaranteedPackPopup* popup = self.Get()) popup->ResumeHomeFlow();
    });
    if (onClose) onClose();
}

// Acts only if the home flow opened this popup; one opened by hand must not push the flow forward.
// HasInstance is asked first so that Instance is not touched when there is no manager.
void CardGuaranteedPackPopup::ResumeHomeFlow() const {
    if (!isShowFromHomeFlow || !HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<CardGuaranteedPackStepSO>("");
}

// ------------------------------------------------------------------------------- launcher

CardGuaranteedPackPopup* CardGuaranteedPackPopup::Open(ECardGuaranteedPackType packType, bool isShowFromHomeFlow,
                                                       std::function<void()> onClose) {
    // Templates must be registered before the push below can find one by name.
    RegisterTemplates();
    CardGuaranteedPackHandler& handler = CardGuaranteedPackService::GetHandler(packType);
    const std::string name = handler.PopupTemplateName();
    FrameManager* frames = FrameManager::Instance();
    CardGuaranteedPackPopup* popup = nullptr;
    // A handler without a template name gets the push that names none.
    if (frames)
        popup = name.empty() ? frames->Push<CardGuaranteedPackPopup>() : frames->Push<CardGuaranteedPackPopup>(name);
    if (!popup) {
        platform::Debug::LogError(fmt::format("[CardGuaranteedPack] {0}: không push được popup '{1}'",
                                              CardGuaranteedPackScreens::PackTypeName(packType), name));
        return nullptr;
    }
    // One template may serve both packs: the popup sells the pack it was opened for.
    popup->packType = packType;
    // Done only after the push succeeded, so a popup that never appeared is not counted as shown.
    handler.MarkPopUpShown(isShowFromHomeFlow);
    popup->InitPopUp(isShowFromHomeFlow, std::move(onClose));
    return popup;
}

// On false the popup did not open and onClose will not be called, so the caller has to carry on by
// itself.
bool CardGuaranteedPackPopupLauncher::Show(ECardGuaranteedPackType packType, bool isShowFromHomeFlow,
                                           const std::function<void()>& onClose) {
    return CardGuaranteedPackPopup::Open(packType, isShowFromHomeFlow, onClose) != nullptr;
}

// ------------------------------------------------------------------------------- countdown end

void CheckEndTimeCardGuaranteed::CheckTimeCardGuaranteed() {
    // With no HomeFrame in the scene there is no button to refresh, and the call does nothing.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) CheckShowButtonCardGuaranteedPack(*home);
}

// ------------------------------------------------------------------------------- templates

namespace {

// Builds one popup layout in code. The packType set here is only a starting value that Open
// replaces; bigRewardType stays as the template set it. Texts created empty are filled by
// InitPopUp.
void BuildPopup(platform::GameObject& root, ECardGuaranteedPackType type, const std::string& title) {
    auto* popup = root.AddComponent<CardGuaranteedPackPopup>();
    popup->packType = type;
    popup->bigRewardType = type == ECardGuaranteedPackType::Gold ? BigRewardType::GoldCardGuaranteed
                                                                 : BigRewardType::NewCardGuaranteed;
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 620}, {700, 100}, title);
    popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 640}, {90, 90}, "X");
    popup->discountPercentTxt = UiTemplate::TextChild(*panel, "TxtDiscountPercent", {300, 500}, {200, 80}, "");
    platform::GameObject* discount = UiTemplate::Child(*panel, "Discount", {0, 320}, {300, 60});
    auto* crossed = discount->AddComponent<IAPDiscountText>();
    crossed->_txtPriceDiscount = UiTemplate::TextChild(*discount, "TxtDiscount", {0, 0}, {300, 60}, "");
    popup->discountTxt = crossed;
    platform::GameObject* holder = UiTemplate::Child(*panel, "RewardsGroupPanel", {0, 100}, {700, 200});
    auto* rewards = holder->AddComponent<RewardsGroupPanel>();
    rewards->coinTxt = UiTemplate::TextChild(*holder, "TxtCoin", {-250, 50}, {200, 60}, "");
    rewards->heartTimeTxt = UiTemplate::TextChild(*holder, "TxtHeartTime", {0, 50}, {200, 60}, "");
    rewards->scissorTxt = UiTemplate::TextChild(*holder, "TxtScissor", {250, 50}, {200, 60}, "");
    rewards->hammerTxt = UiTemplate::TextChild(*holder, "TxtHammer", {-250, -50}, {200, 60}, "");
    rewards->broomTxt = UiTemplate::TextChild(*holder, "TxtBroom", {0, -50}, {200, 60}, "");
    rewards->cardTxt = UiTemplate::TextChild(*holder, "TxtCard", {250, -50}, {200, 60}, "");
    popup->rewardsGroupPanel = rewards;
    platform::GameObject* buyRoot = UiTemplate::Child(*panel, "BtnBuyRoot", {0, -400}, {500, 140});
    CardGuaranteedPackScreens::MakeStoreButton(*buyRoot, {0, 0}, {500, 140});
    popup->btnBuyRoot = buyRoot;
    // Must follow MakeStoreButton, which creates the price label this search looks for.
    popup->priceTxt = buyRoot->GetComponentInChildren<platform::Text>(true);
}

}  // namespace

// Open calls this each time, and RegisterOnce keeps repeats harmless. The names are the link to
// the handler: what PopupTemplateName returns has to match one of them for the push to find its
// layout.
void CardGuaranteedPackPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(DefaultTemplateName, [](platform::GameObject& root) {
        BuildPopup(root, ECardGuaranteedPackType::Gold, "Guaranteed Card Pack");
    });
    UiTemplate::RegisterOnce("CardGuaranteedGoldPopup", [](platform::GameObject& root) {
        BuildPopup(root, ECardGuaranteedPackType::Gold, "Gold Card Pack");
    });
    UiTemplate::RegisterOnce("CardGuaranteedRainbowPopup", [](platform::GameObject& root) {
        BuildPopup(root, ECardGuaranteedPackType::Rainbow, "Rainbow Card Pack");
    });
}
