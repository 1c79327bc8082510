/*
 * Builds the four rotating-pack popups, fills them from the live package and carries a purchase
 * from the tap to the shown rewards. A tap has the handler hold the package before the store is
 * asked. A verified purchase waits a frame, then reaches the popup, which grants through the
 * handler, starts the reward presentation and hides. When the presentation ends, the ladder and
 * happy hour may open again for another purchase; otherwise the home flow goes on. The handler's
 * payload is shared state, so streak and remaining count are read from it again after a grant.
 */
#include "shop/offers/rotation/RotationIAPPopUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPDiscountText.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LockButtonContainer.h"

namespace {

constexpr const char* Tag = "[RotationIAP] ";

// Skips a text that is not set or no longer exists, so a popup whose template lacks a label still
// fills its other ones.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

// The table is indexed by the enum's number, so its order must follow Reward::Type: a type
// inserted in the middle would shift each name after it.
std::string RewardTypeText(Reward::Type type) {
    static constexpr std::array<std::string_view, 25> names{
        "Coins",     "HeartTime", "AddSlot",   "Clean",      "MagicBox",  "NoAd",     "Event",
        "HeartBonus", "Avatar",   "AddBoxTime", "DoubleToken", "Star",    "Badge",    "CASilver",
        "CAAmethyst", "CARainbow", "CABronze", "CAEmerald",  "CARuby",    "CAGold",   "Unknown",
        "Frame",     "NoAdTime",  "RvTicket",  "NightmareDoubleToken"};
    // A negative value turns into a huge size_t here, so the one bounds check below covers both
    // ends; whatever lies outside the table prints as its plain number.
    const auto value = static_cast<size_t>(type);
    return value < names.size() ? std::string(names[value]) : std::to_string(static_cast<int32_t>(type));
}

const char* PackageTypeName(ERotationIAPPackage type) {
    switch (type) {
        case ERotationIAPPackage::LuckyChance: return "LuckyChance";
        case ERotationIAPPackage::SamePriceBiggerPrize: return "SamePriceBiggerPrize";
        case ERotationIAPPackage::SurpriseBoost: return "SurpriseBoost";
        case ERotationIAPPackage::HappyHour: return "HappyHour";
    }
    return "Unknown";
}

// "LuckyChance CC2 B": type, concept and the tier frozen when the package went live.
std::string PopupName(ERotationIAPPackage type, EConcept conceptType, int32_t tier) {
    return std::string(PackageTypeName(type)) + " " + (conceptType == EConcept::CC1 ? "CC1" : "CC2") + " " +
           std::string(ToString(static_cast<UserSegmentTier>(tier)));
}

// The localized "Available: x" text of a popup, its count still shown when the table lacks the term.
std::unique_ptr<platform::LocalizedText> AvailableText(const platform::Ref<platform::Text>& target) {
    // Without a target there is nothing to write to, and the popup keeps a null localizer.
    if (!target) return nullptr;
    // The callback holds its own reference and looks the text up on each call, so a text destroyed
    // before the localizer is skipped.
    platform::Ref<platform::Text> text = target;
    auto localized = std::make_unique<platform::LocalizedText>([text](const std::string& value) {
        if (auto* t = text.Get()) t->SetText(value);
    });
    localized->AddParams();
    localized->SetTerm(RotationScreenSupport::AvailableTerm);
    return localized;
}

void SetAvailable(platform::LocalizedText* localized, const platform::Ref<platform::Text>& target,
                  const std::string& value) {
    // The parameter goes in first because the next line judges the localizer's text. If that is
    // empty, or there is no localizer, the bare value such as "1/1" goes straight to the target.
    TMPLocalizeUtils::SetParamLocalize(localized, value);
    if (auto* t = target.Get(); t && (!localized || localized->Text().empty())) t->SetText(value);
}

// Picks the step class that belongs to the rotation, so the flow goes on from the step of the
// popup that closed. Without a flow manager the call does nothing.
void ResumeFlowAt(bool highValue) {
    if (!HomeFlowManager::HasInstance()) return;
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (!flow) return;
    if (highValue)
        flow->ResumeFlow<RotationOddIAPRandomStepSO>("");
    else
        flow->ResumeFlow<RotationEvenIAPRandomStepSO>("");
}

// Refreshes the buttons of one rotation only: true is the odd, high-value one. Without a home
// frame there are no buttons and the call does nothing.
void CheckHomeIcons(bool highValue) {
    if (HomeFrame* home = RotationScreenSupport::Home()) {
        if (highValue)
            CheckShowButtonIAPRotationOdd(*home);
        else
            CheckShowButtonIAPRotationEven(*home);
    }
}

// Product 0 of the live package, or none with an error.
const RewardRotationPackage* FirstProduct(RotationRandomBoostPackHandler& handler) {
    // Both a missing and an empty list are caught, as front() on an empty vector is undefined. The
    // result points into the handler's list: use it at once and don't keep it across a grant,
    // after which another package may be live.
    const std::vector<RewardRotationPackage>* rewards = handler.GetCurrentPackageReward();
    if (!rewards || rewards->empty()) {
        platform::Debug::LogError(std::string(Tag) + handler.EventId() + ": the live package has no product to show");
        return nullptr;
    }
    return &rewards->front();
}

// A store buy button for templates: the store's product button (it does not buy on its own tap:
// the rotation button starts the purchase after the handler holds the package), its analytics
// companion and a price text.
void MakeStoreButton(platform::GameObject& object) {
    auto* product = object.AddComponent<platform::ProductButton>();
    product->purchaseOnClick = false;
    // The object must already carry its Button, which is looked up here rather than added.
    object.AddComponent<MetricoveButtonIAP>()->btn_Buy = object.GetComponent<platform::Button>();
    // Added last, because its Awake looks for the Button and the ProductButton on the same object
    // and hooks whichever it finds.
    object.AddComponent<RotationBuyButton>();
}

platform::GameObject* BuyButtonChild(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                     platform::Vector2 size) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, position, size);
    platform::Text* price = UiTemplate::TextChild(button->gameObject(), "Price", {0, 0}, size, "");
    // The price covers the whole button, so it is kept out of raycasts and the tap lands on the
    // button itself.
    price->SetRaycastTarget(false);
    MakeStoreButton(button->gameObject());
    // Popups keep the object rather than the Button, because binding, watching and the price
    // lookup all search it for the component they need.
    return &button->gameObject();
}

// Lays the six amounts out as two rows of three inside a 700 by 200 holder: x is -250, 0 or 250,
// and y is 50 or -50.
RewardsGroupPanel* RewardsPanelChild(platform::GameObject& parent, platform::Vector2 position) {
    platform::GameObject* holder = UiTemplate::Child(parent, "RewardsGroupPanel", position, {700, 200});
    auto* panel = holder->AddComponent<RewardsGroupPanel>();
    panel->coinTxt = UiTemplate::TextChild(*holder, "TxtCoin", {-250, 50}, {200, 60}, "");
    panel->heartTimeTxt = UiTemplate::TextChild(*holder, "TxtHeartTime", {0, 50}, {200, 60}, "");
    panel->scissorTxt = UiTemplate::TextChild(*holder, "TxtScissor", {250, 50}, {200, 60}, "");
    panel->hammerTxt = UiTemplate::TextChild(*holder, "TxtHammer", {-250, -50}, {200, 60}, "");
    panel->broomTxt = UiTemplate::TextChild(*holder, "TxtBroom", {0, -50}, {200, 60}, "");
    panel->cardTxt = UiTemplate::TextChild(*holder, "TxtCard", {250, -50}, {200, 60}, "");
    return panel;
}

// Shared frame of the four popups. The package type set here is what OpenPopup later compares with
// the type it was asked for, so a wrong one makes the popup unopenable. The panel comes back
// through the reference parameter for the caller to fill.
template <class Popup>
Popup* PopupRoot(platform::GameObject& root, ERotationIAPPackage type, BigRewardType art, platform::GameObject*& panel,
                 const std::string& title) {
    auto* popup = root.AddComponent<Popup>();
    popup->packageType = type;
    popup->bigRewardType = art;
    panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 620}, {700, 100}, title);
    popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 640}, {90, 90}, "X");
    return popup;
}

}  // namespace

void ButtonRotationIAPSupport::OnFinishTimeRefresh() {
    // The button's flag means low value while the check takes high value, hence the negation: a
    // low-value button refreshes the even rotation.
    CheckHomeIcons(!isLowValuePackage);
}

// ------------------------------------------------------------------------------- buy button

void RotationBuyButton::Awake() {
    if (auto* button = GetComponent<platform::Button>()) {
        button->onClick.AddListener(this, &RotationBuyButton::OnClick);
        // Remembers the very button that was hooked, so OnDestroy takes the listener off that one,
        // and only if it still exists.
        hooked_ = button;
    }
    if (auto* product = GetComponent<platform::ProductButton>())
        product->onPurchaseFailed.Add(this, &RotationBuyButton::OnPurchaseFailed);
}

void RotationBuyButton::OnDestroy() {
    if (auto* button = hooked_.Get()) button->onClick.RemoveListener(this, &RotationBuyButton::OnClick);
    hooked_.Reset();
    if (auto* product = GetComponent<platform::ProductButton>())
        product->onPurchaseFailed.Remove(this, &RotationBuyButton::OnPurchaseFailed);
}

// Returns a reference, so the fallback is a static string that outlives the call. The id is read
// from the product button on each use, because UpdateIdBtnIAP can give a button in use another
// product.
const std::string& RotationBuyButton::ProductId() const {
    static const std::string none;
    const auto* product = GetComponent<platform::ProductButton>();
    return product ? product->productId : none;
}

void RotationBuyButton::OnClick() {
    // A copy on purpose: ProductId refers to the button's own string, and a store answer within
    // this call could rebind the button while the id is still needed.
    const std::string id = ProductId();
    if (id.empty()) {
        platform::Debug::LogError(std::string(Tag) + "a buy button without a product was pressed");
        return;
    }
    // The hold comes first: the store may answer within this call.
    if (onBuy) onBuy(id);
    platform::Services::Store().InitiatePurchase(id);
}

void RotationBuyButton::OnPurchaseFailed(const platform::StoreProduct&, const platform::PurchaseFailureDescription&) {
    // The id reported is the one bound to this button; the watching screen compares it with the
    // purchase it awaits.
    if (onFailed) onFailed(ProductId());
}

// ------------------------------------------------------------------------------- shared support

bool RotationScreenSupport::UpdateIdBtnIAP(platform::GameObject* parent, const std::string& productId,
                                           const std::string& packName) {
    // The search includes inactive children, since a store button may be hidden at this moment, as
    // in a ladder step that is not open.
    auto* product = parent ? parent->GetComponentInChildren<platform::ProductButton>(true) : nullptr;
    if (!product) {
        platform::Debug::LogError(std::string(Tag) + "no store button to bind " + productId + " to");
        return false;
    }
    // Off and on again, so the button binds to the new product.
    platform::GameObject& object = product->gameObject();
    object.SetActive(false);
    product->productId = productId;
    // The button ends up active whatever it was before. The ladder therefore sets its step states
    // after binding, or the buttons of locked and completed steps could stay visible.
    object.SetActive(true);
    // Tracking is optional: a button without the analytics companion is still bound and the result
    // is still true.
    if (auto* tracking = parent->GetComponentInChildren<MetricoveButtonIAP>(true)) tracking->SetPackName(packName);
    return true;
}

std::string RotationScreenSupport::GetRewardStringFromPackage(const RewardRotationPackage& product,
                                                              const std::string& packName) {
    // Entries are joined with a semicolon and no space, none leading or trailing: 500 of Coins and
    // 1 of MagicBox read "500 Coins;1 MagicBox". A product without rewards leaves that part blank.
    std::string rewards;
    for (const Reward& reward : RewardsOf(product)) {
        if (!rewards.empty()) rewards += ";";
        rewards += std::to_string(reward.amount) + " " + RewardTypeText(reward.type);
    }
    return "Pack " + packName + " - Rewards: " + rewards + " " +
           fmt::format("- Cost: {} - Discount: {}", product.GetDollarValueString(), product.discountPercent);
}

// A discount of d percent makes the value 100 / (100 - d) times the price: 50 gives 2, 60 gives
// 2.5, and 65 gives about 2.86, labelled 3x. Each band is one point wide, so 50.5 is still "2x",
// while 51 or 55 has no label and the caller leaves its text alone.
std::optional<std::string> RotationScreenSupport::MultiplierLabel(float d) {
    if (d >= 50 && d < 51) return "2x";
    if (d >= 60 && d < 61) return "2.5x";
    if (d >= 65 && d < 66) return "3x";
    return std::nullopt;
}

std::vector<Reward> RotationScreenSupport::RewardsOf(const RewardRotationPackage& product) {
    // The reward list is held by pointer and may be absent, which reads as no rewards. The result
    // is a copy, so it stays valid after the live package changes.
    return product.rewards.rewards ? *product.rewards.rewards : std::vector<Reward>{};
}

HomeFrame* RotationScreenSupport::Home() {
    return platform::FindObjectOfType<HomeFrame>();
}

HomeFrame* RotationScreenSupport::ActiveHome() {
    HomeFrame* home = Home();
    // A home frame can exist while it or one of its parents is switched off. Callers that unblock
    // input or resume the flow need one that is on show.
    return home && home->gameObject().activeInHierarchy() ? home : nullptr;
}

RotationRandomBoostPackHandler& RotationScreenSupport::HighValue() {
    return RotationRandomBoostPackService::HighValueRotationHandler();
}

RotationRandomBoostPackHandler& RotationScreenSupport::LowValue() {
    return RotationRandomBoostPackService::LowValueRotationHandler();
}

// ------------------------------------------------------------------------------- purchase road

bool RotationPurchaseScreen::SellsProductNow(const std::string& productId) const {
    // An empty id never counts as on sale, even if a product without an id got into the list.
    return !productId.empty() && std::find(onSale_.begin(), onSale_.end(), productId) != onSale_.end();
}

bool RotationPurchaseScreen::AwaitsProduct(const std::string& productId) const {
    // An empty awaiting_ means that no purchase is open; without the first test an empty id would
    // match it.
    return !awaiting_.empty() && awaiting_ == productId;
}

void RotationPurchaseScreen::TakeVerifiedPurchase(const std::string& productId) {
    // Only the awaited product ends the wait, so a late answer for another one leaves an open
    // purchase as it is.
    if (awaiting_ == productId) awaiting_.clear();
    // The grant waits one frame (the store button's own completion handling settles first). It
    // runs on the run-long host: a screen hidden or destroyed meanwhile must not lose a paid grant.
    std::shared_ptr<bool> alive = alive_;
    auto grant = [this, alive, productId] {
        // The shared flag must be tested first: once OnDestroy has cleared it, the screen may be
        // gone and ScreenAlive would be a call on a dead object. A screen that can no longer take
        // the grant leaves it to the service by product id, and an error is logged if no rotation
        // takes it.
        if (*alive && ScreenAlive()) {
            OnVerifiedPurchase(productId);
        } else if (!RotationRandomBoostPackService::ResolveVerifiedPurchase(productId)) {
            platform::Debug::LogError(std::string(Tag) + "the screen of " + productId +
                                      " went away and no rotation grants it");
        }
    };
    // If the wait cannot be started, the grant runs at once, so a paid product is not lost for
    // want of a frame's delay.
    if (!CoroutineManagerUtils::StartNew(CoroutineUtils::WaitNextFrameIE(grant, 1))) grant();
}

void RotationPurchaseScreen::WatchBuyButton(platform::GameObject* parent) {
    auto* button = parent ? parent->GetComponentInChildren<RotationBuyButton>(true) : nullptr;
    if (!button) return;
    // Assignment replaces the earlier callbacks, so watching the same button at each opening
    // doesn't stack them. Both callbacks capture this screen directly, so the button must not
    // outlive it; the templates build the buttons inside the popup.
    button->onBuy = [this](const std::string& id) {
        awaiting_ = id;
        // The hold taken here has two ends: a failure cancels it below, while a verified purchase
        // goes on to the grant through BuyProduct.
        PurchaseHandler().BeginPurchase(id);
    };
    button->onFailed = [this](const std::string& id) {
        if (awaiting_ == id) awaiting_.clear();
        PurchaseHandler().CancelPurchase();
    };
}

// ------------------------------------------------------------------------------- base popup

bool RotationIAPPopUp::OpenPopup(RotationRandomBoostPackHandler& handler, ERotationIAPPackage type,
                                 const std::string& templateName, const RotationIAPPackage& package,
                                 bool isShowFromHome, std::function<void()> onCloseAction) {
    // The templates must be registered before Push asks for one by name. Repeating this at each
    // opening is fine, as every template goes through RegisterOnce.
    RegisterTemplates();
    if (!FirstProduct(handler)) return false;
    // FirstProduct has already shown the list to be present and not empty, so its size can be
    // read. The ladder's template has three steps, one product each, so a list of two is refused
    // before anything opens.
    if (type == ERotationIAPPackage::SamePriceBiggerPrize && handler.GetCurrentPackageReward()->size() < 3) {
        platform::Debug::LogError(std::string(Tag) + templateName + ": the ladder needs three products");
        return false;
    }
    FrameManager* frames = FrameManager::Instance();
    RotationIAPPopUp* popup = frames ? frames->Push<RotationIAPPopUp>(templateName) : nullptr;
    // Push asks for the base class, so a template of another package would also come back as a
    // valid popup. The type check catches it, and it is hidden instead of being filled with the
    // wrong products. The close action is not called when opening fails.
    if (!popup || popup->packageType != type) {
        platform::Debug::LogError(std::string(Tag) + "no popup " + templateName + " opened");
        if (popup) popup->Hide(nullptr, true);
        return false;
    }
    popup->InitPopUp(package, isShowFromHome, std::move(onCloseAction));
    return true;
}

void RotationIAPPopUp::InitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame,
                                 std::function<void()> onCloseAction) {
    // One popup instance can be shown many times, so what an earlier showing left is overwritten
    // before the package is read.
    onClose = std::move(onCloseAction);
    isShowFromHomePopUp = isShowFromHomeFrame;
    Metricove::Data().IAPShowType = IAPShowType::pack;
    GetHandler().SetIsShowingForPurchase(true);
    // Nothing is on sale until OnInitPopUp has bound its products. If it returns early for lack of
    // one, SellsProductNow keeps answering false.
    SetOnSale({});
    OnInitPopUp(package, isShowFromHomeFrame);
}

void RotationIAPPopUp::ShowProduct(const RewardRotationPackage& product) {
    Metricove::PushEventIAPShow(IAPShowType::pack, product.GetPackageName());
}

std::optional<std::vector<Reward>> RotationIAPPopUp::GrantRewards(const std::string& productId) {
    // None means not granted, while an empty list still counts as granted, because the caller
    // tests the optional and not its contents. The placement must have been set by OnInitPopUp by
    // now.
    return GetHandler().BuyProduct(productId, "reward", placement);
}

// Grants first and presents afterwards, so the presentation shows only what was really given. The
// derived popups call this before anything else and hide only when it returns true.
bool RotationIAPPopUp::OnPurchaseCompleted(const std::string& productId) {
    auto granted = GrantRewards(productId);
    if (!granted) {
        platform::Debug::LogError(std::string(Tag) + productId + " was not granted; the popup stays open");
        return false;
    }
    ShowRewardPopUp(*granted);
    return true;
}

void RotationIAPPopUp::ShowRewardPopUp(const std::vector<Reward>& rewards) {
    // Whoever ends the presentation must lift this pause: OnFinishSplash does so, and the callback
    // does it directly when the popup is gone. Otherwise the coin bar would stay frozen.
    TempData::IsPauseUpdateCoinBar = true;
    // The rewards are granted; without the presentation the flow still goes on.
    platform::Ref<RotationIAPPopUp> self = this;
    PurchaseSuccessPopup::PresentOverHome(rewards, bigRewardType, RotationScreenSupport::Home(), "", Tag, [self] {
        if (RotationIAPPopUp* popup = self.Get())
            popup->OnFinishSplash();
        else
            TempData::IsPauseUpdateCoinBar = false;
    });
}

void RotationIAPPopUp::OnFinishSplash() {
    // Away from an active home there is no input to unblock and no home flow to resume, but the
    // pause still ends and onClose still runs. Lucky chance and surprise boost use this as it
    // stands; the other two replace it to open again.
    if (HomeFrame* home = RotationScreenSupport::ActiveHome()) {
        home->UnblockInput();
        ResumeHomeFlow();
    }
    TempData::IsPauseUpdateCoinBar = false;
    if (onClose) onClose();
}

void RotationIAPPopUp::OnBtnCloseClicked() {
    // A tap that arrives when the popup is already switched off is ignored, so onClose doesn't run
    // again for it.
    if (!gameObject().activeSelf()) return;
    std::function<void()> hidden;
    if (isShowFromHomePopUp) {
        platform::Ref<RotationIAPPopUp> self = this;
        // Resuming is handed to Hide as its callback instead of being done here, and only for a
        // popup opened from home. The reference covers a popup destroyed before the callback runs.
        hidden = [self] {
            if (RotationIAPPopUp* popup = self.Get()) popup->ResumeHomeFlow();
        };
    }
    Hide(std::move(hidden));
    GetHandler().SetIsShowingForPurchase(false);
    CheckStatusInHomeFrame();
    // Comes last, so that whatever the caller opens next finds the showing flag cleared and the
    // home buttons refreshed.
    if (onClose) onClose();
}

void RotationIAPPopUp::Awake() {
    // A derived Awake must call this one, or the close button does nothing.
    hookClose_.Bind(btnClose.Get(), this, &RotationIAPPopUp::OnBtnCloseClicked);
}

void RotationIAPPopUp::OnEnable() {
    // Selling follows visibility, so an instance pushed again after a purchase takes purchases
    // again without a new InitPopUp.
    OpenForPurchases();
}

void RotationIAPPopUp::OnDisable() {
    // A hidden popup keeps its grant of a purchase already handed over (it runs on the run-long
    // host), but takes no new ones.
    CloseForPurchases();
}

void RotationIAPPopUp::OnDestroy() {
    *alive_ = false;
    // The alive flag is already false at this point, so a grant still waiting for its frame goes
    // to the service instead of this object.
    CloseForPurchases();
    hookClose_.Unbind();
}

// ------------------------------------------------------------------------------- lucky chance

void LuckyChanceIAPPopUp::Awake() {
    RotationIAPPopUp::Awake();
    // Made once per instance; each later opening only changes the count.
    available_ = AvailableText(availableTxt);
}

// Tiers share references: D uses the same product as F and C, and SS the same as S. A tier outside
// the list gives an empty id, and the caller then leaves the discount text without a reference
// product.
std::string LuckyChanceIAPPopUp::ReferenceProductForTier(int32_t tier) const {
    switch (static_cast<UserSegmentTier>(tier)) {
        case UserSegmentTier::F:
        case UserSegmentTier::D:
        case UserSegmentTier::C: return ProductIdFakeRankCDF;
        case UserSegmentTier::B: return ProductIdFakeRankB;
        case UserSegmentTier::A: return ProductIdFakeRankA;
        case UserSegmentTier::S:
        case UserSegmentTier::SS: return ProductIdFakeRankS;
    }
    return "";
}

void LuckyChanceIAPPopUp::OnInitPopUp(const RotationIAPPackage& package, bool) {
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    // A live payload is required here: its frozen tier goes into the popup's name and picks the
    // reference product.
    const auto payload = GetHandler().FindPayload();
    SetText(priceText, RotationScreenSupport::PriceText(*item));
    // The plain dollar value, such as "$19.99", goes in first and stands when the tier has no
    // reference product, which is set further down.
    if (IAPDiscountText* discount = discountTxt.Get())
        if (auto* text = discount->gameObject().GetComponentInChildren<platform::Text>(true))
            text->SetText("$" + item->GetTrueValueString());
    platform::Debug::Log("Reward value: " + item->GetDollarValueString() + " reward : " + item->GetTrueValueString());
    // Set before the button is bound and before any grant, as both pass it on as the pack's name.
    placement = item->GetPackageName();
    ShowProduct(*item);
    SetText(namePopUpTxt, PopupName(package.PackageType(), package.Concept(), payload->packageUserSegment));
    if (auto label = RotationScreenSupport::MultiplierLabel(item->discountPercent)) SetText(multipleValueTxt, *label);
    if (IAPDiscountText* discount = discountTxt.Get())
        if (std::string reference = ReferenceProductForTier(payload->packageUserSegment); !reference.empty())
            discount->SetProductId(reference);
    // These steps belong together: the button gets the product, its taps reach this popup, and the
    // product goes on sale. Leave out the last and SellsProductNow would refuse the very product
    // on show.
    RotationScreenSupport::UpdateIdBtnIAP(btnBuy.Get(), item->productIapId, placement);
    WatchBuyButton(btnBuy.Get());
    SetOnSale({item->productIapId});
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
    SetText(rewardsTxt, RotationScreenSupport::GetRewardStringFromPackage(*item, "default"));
    // This pack is shown as a single offer, so the count is fixed text; happy hour works its own
    // out from the payload.
    SetAvailable(available_.get(), availableTxt, "1/1");
}

bool LuckyChanceIAPPopUp::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPPopUp::OnPurchaseCompleted(productId)) return false;
    // The reward presentation is already under way. It reaches OnFinishSplash through a reference,
    // so hiding the popup doesn't cut it off as long as the object lives.
    Hide();
    CheckStatusInHomeFrame();
    return true;
}

void LuckyChanceIAPPopUp::CheckStatusInHomeFrame() { CheckHomeIcons(true); }
void LuckyChanceIAPPopUp::ResumeHomeFlow() { ResumeFlowAt(true); }

// ------------------------------------------------------------------------------- same price bigger prize

void SamePriceBiggerPrizeRotationPopUp::OnInitPopUp(const RotationIAPPackage& package, bool) {
    const std::vector<RewardRotationPackage>* products = GetHandler().GetCurrentPackageReward();
    if (!products) return;
    const auto payload = GetHandler().FindPayload();
    currentConcept = package.Concept();
    SetText(namePopUpTxt, PopupName(package.PackageType(), package.Concept(), payload->packageUserSegment));
    const int32_t s = payload->currentStreakIndexBuy;
    // Show events go out for the open step and the ones after it: with s = 1 and three products,
    // for products 1 and 2. The max keeps a negative index from becoming a huge size_t.
    for (size_t i = static_cast<size_t>(std::max(s, 0)); i < products->size(); ++i) ShowProduct((*products)[i]);
    std::vector<std::string> onSale;
    // Stops at the shorter of steps and products. The price and reward lists are checked on their
    // own, so a template with fewer labels still binds its buttons.
    for (size_t i = 0; i < lockButtonContainers.size() && i < products->size(); ++i) {
        const RewardRotationPackage& product = (*products)[i];
        const std::string price = RotationScreenSupport::PriceText(product);
        // The price goes on both faces of the step, so a locked step shows its price too.
        if (i < pricesTxt.size()) SetText(pricesTxt[i], price);
        if (i < pricesTxtlocked.size()) SetText(pricesTxtlocked[i], price);
        if (i < rewardGroupPanels.size())
            if (auto* panel = rewardGroupPanels[i].Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(product));
        if (LockButtonContainer* container = lockButtonContainers[i].Get()) {
            RotationScreenSupport::UpdateIdBtnIAP(&container->gameObject(), product.productIapId,
                                                  product.GetPackageName());
            // Locked steps are watched too, because the next step opens in OnFinishSplash without
            // another pass through here.
            WatchBuyButton(&container->gameObject());
        }
    }
    // Only the step that is open sells: a locked or completed step's product is not on sale.
    if (s >= 0 && static_cast<size_t>(s) < products->size()) onSale.push_back((*products)[static_cast<size_t>(s)].productIapId);
    SetOnSale(std::move(onSale));
    // With every step bought, s = 3 for three products, nothing is on sale and the fallback stands
    // in as placement.
    placement = s >= 0 && static_cast<size_t>(s) < products->size() ? (*products)[static_cast<size_t>(s)].GetPackageName()
                                                                    : std::string(RotationScreenSupport::LadderFallbackPlacement);
    // An opening sets the states directly; only the move after a purchase is animated.
    ShowSteps(false);
}

void SamePriceBiggerPrizeRotationPopUp::ShowSteps(bool animate) {
    // With s = 1, step 0 is completed, step 1 unlocked and step 2 locked. With s = 3 all three are
    // completed, and a negative s locks them all.
    const int32_t s = GetHandler().FindPayload()->currentStreakIndexBuy;
    for (size_t i = 0; i < lockButtonContainers.size(); ++i) {
        LockButtonContainer* container = lockButtonContainers[i].Get();
        if (!container) continue;
        // Signed for the comparison: against an unsigned index a negative s would turn huge and
        // mark every step completed.
        const auto index = static_cast<int32_t>(i);
        const LockButtonState state = index < s    ? LockButtonState::Completed
                                      : index == s ? LockButtonState::Unlocked
                                                   : LockButtonState::Locked;
        if (animate)
            container->UpdateLockedState(state);
        else
            container->SetLockedState(state);
    }
}

std::optional<std::vector<Reward>> SamePriceBiggerPrizeRotationPopUp::GrantRewards(const std::string& productId) {
    const std::vector<RewardRotationPackage>* products = GetHandler().GetCurrentPackageReward();
    // Read before BuyProduct, since the grant can move the streak on. With s = 1 the purchase is
    // recorded under product 1's name and not under the next step's.
    const int32_t s = GetHandler().FindPayload()->currentStreakIndexBuy;
    placement = products && s >= 0 && static_cast<size_t>(s) < products->size()
                    ? (*products)[static_cast<size_t>(s)].GetPackageName()
                    : std::string(RotationScreenSupport::LadderFallbackPlacement);
    return GetHandler().BuyProduct(productId, "reward", placement);
}

bool SamePriceBiggerPrizeRotationPopUp::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPPopUp::OnPurchaseCompleted(productId)) return false;
    Hide();
    CheckStatusInHomeFrame();
    return true;
}

void SamePriceBiggerPrizeRotationPopUp::OnFinishSplash() {
    TempData::IsPauseUpdateCoinBar = false;
    if (HomeFrame* home = RotationScreenSupport::ActiveHome()) home->UnblockInput();
    const auto payload = GetHandler().FindPayload();
    // Read after the grant, so this is the step to offer next and not the one just bought.
    const int32_t s = payload->currentStreakIndexBuy;
    const std::vector<RewardRotationPackage>* products = GetHandler().GetCurrentPackageReward();
    // The upper limit of 2 matches the three steps of the template. Once the streak passes the
    // last step, or no product stands at it, the popup closes for good.
    if (s >= 0 && s <= 2 && products && static_cast<size_t>(s) < products->size()) {
        const char* name = currentConcept == EConcept::CC1 ? "SamePriceBiggerPrizeRotationPopUpCC1"
                                                           : "SamePriceBiggerPrizeRotationPopUpCC2";
        FrameManager* frames = FrameManager::Instance();
        // Push has to hand back this same instance, because its prices, callbacks and onClose are
        // reused rather than set up again. Any other result is treated as a failed opening.
        if (frames && frames->Push<SamePriceBiggerPrizeRotationPopUp>(name) == this) {
            for (size_t i = static_cast<size_t>(s); i < products->size(); ++i) ShowProduct((*products)[i]);
            // The sale moves on to the newly opened step, which takes the product just bought off
            // the list unless both share an id.
            SetOnSale({(*products)[static_cast<size_t>(s)].productIapId});
            placement = (*products)[static_cast<size_t>(s)].GetPackageName();
            ShowSteps(true);
            // The popup is up again, so neither onClose nor the flow runs yet; both wait until it
            // is closed or the ladder ends.
            return;
        }
        platform::Debug::LogError(std::string(Tag) + "the ladder popup could not open again");
    }
    // Reached when the ladder is done or could not open again, so the caller and the flow are
    // still released.
    if (onClose) onClose();
    ResumeFlowAt(true);
}

void SamePriceBiggerPrizeRotationPopUp::CheckStatusInHomeFrame() { CheckHomeIcons(true); }
void SamePriceBiggerPrizeRotationPopUp::ResumeHomeFlow() { ResumeFlowAt(true); }

// ------------------------------------------------------------------------------- surprise boost

void SurpriseBoostIAPPopUp::Awake() {
    RotationIAPPopUp::Awake();
    available_ = AvailableText(availableOfferTxt);
}

void SurpriseBoostIAPPopUp::OnInitPopUp(const RotationIAPPackage&, bool) {
    // Neither tier nor count is shown here, so the first product is all this popup needs from the
    // handler.
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    SetText(priceTxt, RotationScreenSupport::PriceText(*item));
    placement = item->GetPackageName();
    ShowProduct(*item);
    RotationScreenSupport::UpdateIdBtnIAP(buyBtn.Get(), item->productIapId, placement);
    WatchBuyButton(buyBtn.Get());
    SetOnSale({item->productIapId});
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
    SetAvailable(available_.get(), availableOfferTxt, "1/1");
}

bool SurpriseBoostIAPPopUp::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPPopUp::OnPurchaseCompleted(productId)) return false;
    Hide();
    CheckStatusInHomeFrame();
    return true;
}

void SurpriseBoostIAPPopUp::CheckStatusInHomeFrame() { CheckHomeIcons(false); }
void SurpriseBoostIAPPopUp::ResumeHomeFlow() { ResumeFlowAt(false); }

// ------------------------------------------------------------------------------- happy hour

void HappyHourIAPPopUp::Awake() {
    RotationIAPPopUp::Awake();
    available_ = AvailableText(availableOfferTxt);
}

void HappyHourIAPPopUp::OnInitPopUp(const RotationIAPPackage& package, bool) {
    const RewardRotationPackage* item = FirstProduct(GetHandler());
    if (!item) return;
    // Kept, like the concept below, for OnFinishSplash: opening again skips this method but still
    // needs the pack name for its show event and the concept for its template name.
    currentPackageName = item->GetPackageName();
    SetText(priceTxt, RotationScreenSupport::PriceText(*item));
    SetText(discountTxt, fmt::format("{}%", item->discountPercent));
    currentConcept = package.Concept();
    placement = currentPackageName;
    ShowProduct(*item);
    RotationScreenSupport::UpdateIdBtnIAP(buyBtn.Get(), item->productIapId, placement);
    WatchBuyButton(buyBtn.Get());
    SetOnSale({item->productIapId});
    if (auto* panel = rewardsGroupPanel.Get()) panel->UpdateText(RotationScreenSupport::RewardsOf(*item));
    UpdateBuyTimes();
}

void HappyHourIAPPopUp::UpdateBuyTimes() {
    const auto payload = GetHandler().FindPayload();
    const UserSegmentRewardRotationPackage* entry = GetHandler().GetCurrentUserSegmentReward();
    // Prints purchases left over purchases allowed: two left of three reads "2/3". Without an
    // entry for the tier the allowed part is 0.
    const int32_t allowed = entry ? entry->availabilitiesForBuy : 0;
    SetAvailable(available_.get(), availableOfferTxt,
                 std::to_string(payload->currentAvailableTimeToBuy) + "/" + std::to_string(allowed));
}

bool HappyHourIAPPopUp::OnPurchaseCompleted(const std::string& productId) {
    if (!RotationIAPPopUp::OnPurchaseCompleted(productId)) return false;
    Hide();
    CheckStatusInHomeFrame();
    return true;
}

void HappyHourIAPPopUp::OnFinishSplash() {
    TempData::IsPauseUpdateCoinBar = false;
    if (HomeFrame* home = RotationScreenSupport::ActiveHome()) home->UnblockInput();
    // Both tests are needed: purchases may remain, yet the rotation may have moved to another
    // package while the rewards were on screen.
    const bool left = GetHandler().FindPayload()->currentAvailableTimeToBuy > 0 &&
                      GetHandler().IsMatchCurrentPackageType(ERotationIAPPackage::HappyHour);
    if (left) {
        // Worked out from the scene just before the show event is pushed; every scene other than
        // "Gameplay" counts as home.
        Metricove::Data().IAPPlacement = platform::SceneManager::GetActiveScene().name == "Gameplay"
                                             ? IAPPlacement::ingame_popup
                                             : IAPPlacement::home_popup;
        Metricove::PushEventIAPShow(IAPShowType::pack, currentPackageName);
        const char* name = currentConcept == EConcept::CC1 ? "HappyHourPopUpCC1" : "HappyHourPopUpCC2";
        FrameManager* frames = FrameManager::Instance();
        if (frames && frames->Push<HappyHourIAPPopUp>(name) == this) {
            // The same product is sold again, so the button, its callbacks and the sale list stay
            // as they were and only the count changes.
            UpdateBuyTimes();
            return;
        }
        platform::Debug::LogError(std::string(Tag) + "the happy hour popup could not open again");
    }
    // Reached when no purchase is left, the package has changed or opening failed, so the caller
    // and the flow are released in each case.
    if (onClose) onClose();
    ResumeHomeFlow();
}

void HappyHourIAPPopUp::CheckStatusInHomeFrame() { CheckHomeIcons(false); }
void HappyHourIAPPopUp::ResumeHomeFlow() { ResumeFlowAt(false); }

// ------------------------------------------------------------------------------- templates

void RotationIAPPopUp::RegisterTemplates() {
    using P = ERotationIAPPackage;
    // Gives eight templates, four popups in two concepts, both concepts with the same layout. The
    // names built here must match the ones OnFinishSplash pushes when the ladder or happy hour
    // opens again.
    for (const EConcept c : {EConcept::CC1, EConcept::CC2}) {
        const std::string cc = c == EConcept::CC1 ? "CC1" : "CC2";
        UiTemplate::RegisterOnce("LuckyChanceIAPPopUp" + cc, [](platform::GameObject& root) {
            platform::GameObject* panel = nullptr;
            auto* popup = PopupRoot<LuckyChanceIAPPopUp>(root, P::LuckyChance, BigRewardType::Iap, panel, "Lucky Chance");
            popup->namePopUpTxt = UiTemplate::TextChild(*panel, "TxtName", {0, 520}, {700, 60}, "");
            popup->multipleValueTxt = UiTemplate::TextChild(*panel, "TxtMultiple", {0, 420}, {300, 80}, "");
            platform::GameObject* discount = UiTemplate::Child(*panel, "Discount", {0, 320}, {300, 60});
            auto* crossed = discount->AddComponent<IAPDiscountText>();
            crossed->_txtPriceDiscount = UiTemplate::TextChild(*discount, "TxtDiscount", {0, 0}, {300, 60}, "");
            popup->discountTxt = crossed;
            popup->rewardsGroupPanel = RewardsPanelChild(*panel, {0, 100});
            popup->rewardsTxt = UiTemplate::TextChild(*panel, "TxtRewards", {0, -120}, {800, 60}, "");
            popup->availableTxt = UiTemplate::TextChild(*panel, "TxtAvailable", {0, -220}, {400, 60}, "");
            popup->btnBuy = BuyButtonChild(*panel, "BtnBuy", {0, -400}, {500, 140});
            // The button was built with the price as its only text, so the search finds that one.
            popup->priceText = popup->btnBuy->GetComponentInChildren<platform::Text>(true);
        });
        UiTemplate::RegisterOnce("SamePriceBiggerPrizeRotationPopUp" + cc, [](platform::GameObject& root) {
            platform::GameObject* panel = nullptr;
            auto* popup = PopupRoot<SamePriceBiggerPrizeRotationPopUp>(root, P::SamePriceBiggerPrize,
                                                                       BigRewardType::Iap, panel,
                                                                       "Same Price Bigger Prize");
            popup->namePopUpTxt = UiTemplate::TextChild(*panel, "TxtName", {0, 520}, {700, 60}, "");
            popup->rewardsTxt = UiTemplate::TextChild(*panel, "TxtRewards", {0, 450}, {800, 60}, "");
            for (int i = 0; i < 3; ++i) {
                const std::string index = std::to_string(i + 1);
                // Steps are 300 high and 330 apart, which puts them at 250, -80 and -410 with a
                // gap of 30 between them.
                const float y = 250.f - 330.f * static_cast<float>(i);
                platform::GameObject* step = UiTemplate::Child(*panel, "Step" + index, {0, y}, {900, 300});
                popup->rewardGroupPanels.push_back(RewardsPanelChild(*step, {-150, 0}));
                KitButton* unlocked = UiTemplate::KitButtonChild(*step, "BtnBuy", {300, 40}, {260, 110}, "");
                platform::GameObject* buy = &unlocked->gameObject();
                // Only the unlocked face gets the store parts, so a tap on the locked one cannot
                // start a purchase. Both faces and the tick sit at the same spot, one for each
                // state of the step.
                MakeStoreButton(*buy);
                KitButton* locked = UiTemplate::KitButtonChild(*step, "BtnLocked", {300, 40}, {260, 110}, "");
                platform::GameObject* tick = UiTemplate::Child(*step, "Tick", {300, 40}, {80, 80});
                auto* container = step->AddComponent<LockButtonContainer>();
                container->unlockedButton = unlocked;
                container->lockedButton = locked;
                container->tick = tick;
                // The panel, container and both price lists grow by one entry per step, so index i
                // means the same step in all of them, as OnInitPopUp expects.
                popup->lockButtonContainers.push_back(container);
                popup->pricesTxt.push_back(buy->GetComponentInChildren<platform::Text>(true));
                popup->pricesTxtlocked.push_back(locked->gameObject().GetComponentInChildren<platform::Text>(true));
            }
        });
        UiTemplate::RegisterOnce("SurpriseBoostPopUp" + cc, [](platform::GameObject& root) {
            platform::GameObject* panel = nullptr;
            auto* popup =
                PopupRoot<SurpriseBoostIAPPopUp>(root, P::SurpriseBoost, BigRewardType::Iap, panel, "Surprise Boost");
            popup->rewardsGroupPanel = RewardsPanelChild(*panel, {0, 200});
            popup->availableOfferTxt = UiTemplate::TextChild(*panel, "TxtAvailable", {0, -100}, {400, 60}, "");
            popup->buyBtn = BuyButtonChild(*panel, "BtnBuy", {0, -400}, {500, 140});
            popup->priceTxt = popup->buyBtn->GetComponentInChildren<platform::Text>(true);
        });
        UiTemplate::RegisterOnce("HappyHourPopUp" + cc, [](platform::GameObject& root) {
            platform::GameObject* panel = nullptr;
            auto* popup = PopupRoot<HappyHourIAPPopUp>(root, P::HappyHour, BigRewardType::Iap, panel, "Happy Hour");
            popup->discountTxt = UiTemplate::TextChild(*panel, "TxtDiscount", {0, 420}, {300, 80}, "");
            popup->rewardsGroupPanel = RewardsPanelChild(*panel, {0, 200});
            popup->availableOfferTxt = UiTemplate::TextChild(*panel, "TxtAvailable", {0, -100}, {400, 60}, "");
            popup->buyBtn = BuyButtonChild(*panel, "BtnBuy", {0, -400}, {500, 140});
            popup->priceTxt = popup->buyBtn->GetComponentInChildren<platform::Text>(true);
        });
    }
    // Gives the handler its way to open these popups. An opener that is already installed is left
    // in place.
    if (!RotationRandomBoostPackHandler::PopupOpener()) RotationRandomBoostPackHandler::SetPopupOpener(&OpenPopup);
}
