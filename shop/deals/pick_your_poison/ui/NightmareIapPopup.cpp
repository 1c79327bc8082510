/*
 * Lets the player move offered rewards into a pick, sells the pack and closes itself when the
 * offer ends. A tap on a slot changes the saved payload first; Refresh then lays out the slots
 * from that payload, and a flying copy of the reward is decoration on top. Init has to come before
 * OnShow, which starts the countdown, the ads state and tracking. Hide undoes them once per
 * showing, whichever of the close button, the countdown, the store or the state event asks for it.
 * The purchase flag decides whether Hide resumes the home flow itself.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/bases/IAPGuardButton.h"
#include "framework/util/TextFormatUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "shop/IAPManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/pick_your_poison/NightmareIapBuyCondition.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapSlotView.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapText.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/ShowMismatchTimeToolTipAction.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

// ---------------------------------------------------------------- the template

namespace {

constexpr const char* FilledFrameSprite = "nightmare_iap_slot_filled";
constexpr const char* EmptyFrameSprite = "nightmare_iap_slot_empty";
constexpr const char* RewardCellTemplate = "NightmareIapPopup/RewardCell";

// One object carries the tap button, the view and the canvas group, while the reward cell is a
// child of its own. If the cell can't be built the view is left with a null item, which the flying
// code checks for.
NightmareIapSlotView* BuildSlot(platform::GameObject& parent, const std::string& name, platform::Vector2 position) {
    platform::Button* hit = UiTemplate::ButtonChild(parent, name, position, {180, 180});
    platform::GameObject& root = hit->gameObject();
    auto* view = root.AddComponent<NightmareIapSlotView>();
    view->button = root.AddComponent<KitButton>();
    view->frameImage = root.GetComponent<platform::Image>();
    view->filledFrame = FilledFrameSprite;
    view->emptyFrame = EmptyFrameSprite;
    view->canvasGroup = root.AddComponent<platform::CanvasGroup>();
    // A template of its own, so a flying copy of it can be made.
    platform::GameObject* cell = platform::Templates::Build(RewardCellTemplate, &root.transform());
    auto* item = cell ? cell->GetComponent<ResourcesItem>() : nullptr;
    view->resourcesItem = item;
    return view;
}

void RegisterRewardCell() {
    UiTemplate::RegisterOnce(RewardCellTemplate, [](platform::GameObject& root) {
        UiTemplate::RectOf(root)->SetSizeDelta({140, 140});
        auto* item = root.AddComponent<ResourcesItem>();
        platform::GameObject* icon = UiTemplate::Child(root, "Icon", {0, 10}, {120, 120});
        item->iconImage = icon->AddComponent<platform::Image>();
        item->iconImage->SetRaycastTarget(false);
        item->amountText = UiTemplate::TextChild(root, "Amount", {0, -60}, {140, 40}, "");
        item->amountText->SetRaycastTarget(false);
    });
}

platform::Text* PriceLabel(KitButton& button) {
    platform::Text* price = UiTemplate::TextChild(button.gameObject(), "TxtPrice", {0, 0}, {360, 120}, "");
    price->SetRaycastTarget(false);
    return price;
}

}  // namespace

void NightmareIapPopup::RegisterTemplate() {
    // The popup's builder makes a reward cell for each slot, so the cell template has to be known
    // before a popup is built.
    RegisterRewardCell();
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<NightmareIapPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1500});
        UiTemplate::TextChild(*panel, ChooseLabel, {0, 620}, {800, 80}, "");
        UiTemplate::TextChild(*panel, PickAnyLabel, {0, 440}, {800, 50}, "");
        UiTemplate::TextChild(*panel, YourMixLabel, {0, -90}, {800, 50}, "");
        popup->closeButton = UiTemplate::KitButtonChild(*panel, "BtnClose", {430, 700}, {90, 90}, "X");
        popup->timerText = UiTemplate::TextChild(*panel, "TxtTimer", {0, 540}, {400, 60}, "");

        // The offered slots in two rows of three, the pick below them.
        for (int32_t i = 0; i < WaitingSlotCount; ++i) {
            // The remainder gives the column and the integer quotient the row: slot 4 is column 1,
            // row 1, at x = 0, y = 110.
            const platform::Vector2 at{-220.f + 220.f * static_cast<float>(i % 3), 330.f - 220.f * (i / 3)};
            popup->waitingSlots.emplace_back(BuildSlot(*panel, "WaitingSlot" + std::to_string(i), at));
        }
        for (int32_t p = 0; p < PickedSlotCount; ++p) {
            const platform::Vector2 at{-220.f + 220.f * static_cast<float>(p), -200.f};
            popup->pickedSlots.emplace_back(BuildSlot(*panel, "PickedSlot" + std::to_string(p), at));
        }
        popup->packsLeftText = UiTemplate::TextChild(*panel, "TxtPacksLeft", {0, -360}, {600, 60}, "");

        // The live buy button: the guard owns the tap, checks the pack and prepares the manager,
        // then starts the store purchase; a refusal shows the clock-mismatch tooltip.
        KitButton* buy = UiTemplate::KitButtonChild(*panel, "BtnBuy", {0, -500}, {360, 120}, "");
        platform::GameObject& buyObject = buy->gameObject();
        popup->buyButton = buy;
        popup->buyPriceText = PriceLabel(*buy);
        auto* product = buyObject.AddComponent<platform::ProductButton>();
        product->productId = NightmareIapManager::ProductId;
        product->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(popup, &NightmareIapPopup::OnPurchaseComplete));
        // The live button's price label (the store's price, else the catalogue's); its wait cover
        // stays off, as a refused guard starts no purchase that would take the cover down.
        auto* support = buyObject.AddComponent<ButtonIAPSupport>();
        support->_txtPrice = popup->buyPriceText;
        support->SetBlockLoading(true);
        auto* tracking = buyObject.AddComponent<MetricoveButtonIAP>();
        tracking->SetTrackingData(IAPShowType::pack, PackName);
        popup->buyTracking = tracking;
        auto* condition = buyObject.AddComponent<NightmareIapBuyCondition>();
        condition->popup = popup;
        auto* refused = buyObject.AddComponent<ShowMismatchTimeToolTipAction>();
        auto* guard = buyObject.AddComponent<IAPGuardButton>();
        guard->btnBuy = buyObject.GetComponent<platform::Button>();
        guard->btnBuyCodeless = product;
        guard->conditionCheck = condition;
        guard->actionExecuteWhenFailed = refused;

        // Sits at the same place as the live button; Refresh keeps one of the two active,
        // depending on CanBuy.
        KitButton* disabled = UiTemplate::KitButtonChild(*panel, "BtnBuyDisable", {0, -500}, {360, 120}, "");
        popup->buyDisabledButton = disabled;
        popup->buyDisabledPriceText = PriceLabel(*disabled);
        disabled->gameObject().SetActive(false);

        // Above everything else, so a flying copy passes over the slots.
        popup->flyLayer = UiTemplate::RectOf(*UiTemplate::Child(*panel, "FlyLayer", {0, 0}, {960, 1500}));
    });
}

// ---------------------------------------------------------------- lifetime

NightmareIapPopup::NightmareIapPopup() = default;

NightmareIapPopup::~NightmareIapPopup() {
    // A popup torn down with its scene, without OnDisable, still leaves the static lists.
    Unsubscribe();
}

// The index given to Init comes back as Index() on a tap. In the offered rows it is the slot's
// number in the config, in the picked row the position within the pick, so the two need separate
// handlers.
void NightmareIapPopup::Awake() {
    hookClose_.Bind(closeButton.Get(), this, &NightmareIapPopup::OnCloseClicked);
    for (size_t i = 0; i < waitingSlots.size(); ++i)
        if (NightmareIapSlotView* view = waitingSlots[i].Get())
            view->Init(static_cast<int32_t>(i), [this](NightmareIapSlotView* tapped) { OnWaitingSlotClicked(tapped); });
    for (size_t p = 0; p < pickedSlots.size(); ++p)
        if (NightmareIapSlotView* view = pickedSlots[p].Get())
            view->Init(static_cast<int32_t>(p), [this](NightmareIapSlotView* tapped) { OnPickedSlotClicked(tapped); });
}

void NightmareIapPopup::OnEnable() {
    NightmareIapText::SetChildLabel(&gameObject(), ChooseLabel, ChooseTerm);
    NightmareIapText::SetChildLabel(&gameObject(), PickAnyLabel, PickAnyTerm);
    NightmareIapText::SetChildLabel(&gameObject(), YourMixLabel, YourMixTerm);
    Subscribe();
}

// Covers a popup switched off without Hide: the countdown and the flights end here too, and
// KillFlyTweens makes hidden slot contents visible for the next showing.
void NightmareIapPopup::OnDisable() {
    Unsubscribe();
    StopTimer();
    KillFlyTweens();
}

void NightmareIapPopup::OnDestroy() {
    hookClose_.Unbind();
    Unsubscribe();
}

// The flag keeps the pair balanced: a second enabling adds no second handler, and of OnDisable,
// OnDestroy and the destructor the first to call Unsubscribe does the removal.
void NightmareIapPopup::Subscribe() {
    if (subscribed_) return;
    NightmareIapManager::OnStateChanged.Add(this, &NightmareIapPopup::OnStateChanged);
    IAPManager::ProductsFetched.Add(this, &NightmareIapPopup::OnProductsFetched);
    subscribed_ = true;
}

void NightmareIapPopup::Unsubscribe() {
    if (!subscribed_) return;
    NightmareIapManager::OnStateChanged.Remove(this, &NightmareIapPopup::OnStateChanged);
    IAPManager::ProductsFetched.Remove(this, &NightmareIapPopup::OnProductsFetched);
    subscribed_ = false;
}

// ---------------------------------------------------------------- opening and closing

void NightmareIapPopup::Init(IAPPlacement placement, bool autoOpen) {
    _placement = placement;
    // Read by OnShow for tracking, so it has to be set before the popup is shown.
    _autoOpen = autoOpen;
    Metricove::Data().IAPPlacement = placement;
    if (MetricoveButtonIAP* tracking = buyTracking.Get()) {
        tracking->SetTrackingData(IAPShowType::pack, PackName);
        tracking->SetPlacementType(placement);
    }
}

// Availability alone is not enough: the remaining time must be readable and above zero. TickTimer
// makes the same time test, so a popup let in here is not closed by its first tick unless the time
// runs out in between.
bool NightmareIapPopup::CanStayOpen() {
    if (!NightmareIapService::IsAvailableNow()) return false;
    platform::TimeSpan remaining;
    return NightmareIapService::TryGetTimeRemaining(remaining) && remaining > platform::TimeSpan::Zero();
}

// Without a server time the answer is false and the caller goes on as normal. With one, that time
// is tested against the sale window: a sale that ended at 12:00 and a server time of 12:05 give
// true.
bool NightmareIapPopup::IsTimeCheated() {
    platform::DateTime trusted;
    if (!DizivUdedaruveService::TryGetServerUtc(trusted)) return false;
    return !NightmareIapService::IsInSaleWindow(trusted);
}

void NightmareIapPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // The popup is cached and shown again, so what the last showing left behind is cleared first;
    // a _closing still true would make Hide return at once.
    _closing = false;
    _purchaseSucceeded = false;
    _slotClickUnlockTime = 0.f;
    _rewardFlowCountAtShow = NightmareIapManager::RewardFlowCount();
    FrameBase::OnShow(std::move(onCompleted), instant);
    // An offer that ended on the way here closes at once, before the ads state, the sound and the
    // timer start. Hide still fires OnPopupHidden and resumes the home flow, so whoever waits for
    // the popup is not left waiting.
    if (!CanStayOpen()) {
        Hide(nullptr, true);
        return;
    }
    Refresh();
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::massive_deal);
    MediationManager::ToggleIsShowingAds(true);
    // Hide resets the ads state only when this is set, so the early close above sends no unmatched
    // false.
    _adsToggled = true;
    Metricove::PushEventIAPShow(IAPShowType::pack, PackName);
    NightmareIapTrackingService::TrackPopupOpened(_autoOpen);
    StartTimer();
}

void NightmareIapPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // The countdown, the end of the offer, the store and the close button may all ask in one
    // showing; the first one closes, the others change nothing.
    if (_closing) return;
    // Set before anything else is called, so a listener that asks for Hide again during the
    // closing runs into the check above.
    _closing = true;
    StopTimer();
    KillFlyTweens();
    if (_adsToggled) {
        _adsToggled = false;
        MediationManager::ToggleIsShowingAds(false);
    }
    NightmareIapTrackingService::TrackPopupClosed();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    // Written before the event below, so its listeners read the outcome of this closing and not of
    // the previous one.
    lastHideWasPurchase_ = _purchaseSucceeded;
    OnPopupHidden.Invoke();
    // After a purchase the end of the reward flow resumes the flow instead.
    if (!_purchaseSucceeded && HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->ResumeFlow<NightmareIapStepSO>("");
}

void NightmareIapPopup::OnCloseClicked() { Hide(); }

void NightmareIapPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // The cached popup keeps its store button while hidden: a delivery reported then (a restore,
    // a purchase from another screen) is not this showing's and must not release the home flow.
    if (!gameObject().activeSelf() || _closing) return;
    // Has to precede Hide, which reads it both to record the outcome and to leave the home flow
    // paused.
    _purchaseSucceeded = true;
    Hide();
    // Hide has left the home flow paused for the reward flow to resume, so a purchase that started
    // no reward flow needs this call to release it.
    NightmareIapManager::ReleaseIfNoRewardFlow(_rewardFlowCountAtShow);
}

void NightmareIapPopup::OnStateChanged() {
    if (!gameObject().activeInHierarchy()) return;
    _purchaseSucceeded = true;
    // While the pack is still on sale only the counter changes here, and the closing is left to
    // OnPurchaseComplete. Once the offer is no longer available, the popup closes from here.
    if (NightmareIapService::IsAvailableNow())
        RefreshPacksLeft(*NightmareIapService::FindOrCreatePayload());
    else
        Hide();
}

void NightmareIapPopup::OnProductsFetched(const std::vector<platform::StoreProduct>&) { RefreshDisabledPrice(); }

// ---------------------------------------------------------------- layout

const Reward* NightmareIapPopup::FirstReward(const NightmareIapConfig& config, int32_t slotIndex) {
    // A slot may hold several rewards; the first stands for it on screen and in tracking. An index
    // outside the list or an empty slot gives null, and Refresh makes an offered slot without a
    // reward untappable.
    const auto& slots = config.Slots();
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size() || slots[slotIndex].empty()) return nullptr;
    return &slots[slotIndex].front();
}

void NightmareIapPopup::Refresh() {
    const std::shared_ptr<NightmareIapPayload> payload = NightmareIapService::FindOrCreatePayload();
    const NightmareIapConfig& config = NightmareIapService::GetConfig();
    // The order of the picks matters: with selected {4, 1}, offered slots 4 and 1 go empty, the
    // first picked slot shows slot 4, the second shows slot 1, and the rest stay empty.
    const std::vector<int32_t>& picked = payload->selected;
    const size_t picks = picked.size();
    const bool full = picks >= static_cast<size_t>(NightmareIapConfig::PickCount);

    for (size_t i = 0; i < waitingSlots.size(); ++i) {
        NightmareIapSlotView* view = waitingSlots[i].Get();
        if (!view) continue;
        if (std::find(picked.begin(), picked.end(), static_cast<int32_t>(i)) != picked.end()) {
            view->ShowEmpty();
            view->SetInteractable(false);
            view->SetDimmed(false);
            continue;
        }
        const Reward* reward = FirstReward(config, static_cast<int32_t>(i));
        view->ShowReward(reward);
        // Once the pick is full the remaining offers are dimmed and take no taps; a picked reward
        // has to go back before another can be chosen.
        view->SetInteractable(reward && !full);
        view->SetDimmed(full);
    }
    for (size_t p = 0; p < pickedSlots.size(); ++p) {
        NightmareIapSlotView* view = pickedSlots[p].Get();
        if (!view) continue;
        if (p < picks) {
            view->ShowReward(FirstReward(config, picked[p]));
            view->SetInteractable(true);
        } else {
            view->ShowEmpty();
            view->SetInteractable(false);
        }
    }

    const bool canBuy = NightmareIapService::CanBuy(*payload);
    if (KitButton* buy = buyButton.Get()) buy->gameObject().SetActive(canBuy);
    if (KitButton* disabled = buyDisabledButton.Get()) disabled->gameObject().SetActive(!canBuy);
    RefreshDisabledPrice();
    RefreshPacksLeft(*payload);
}

void NightmareIapPopup::RefreshPacksLeft(const NightmareIapPayload& payload) {
    if (platform::Text* text = packsLeftText.Get())
        text->SetText(NightmareIapText::PacksLeft(NightmareIapService::PacksLeft(payload)));
}

// Empty when the product is missing or its price is not above zero, so the caller can fall through
// to its next source. The amount has two decimals: 4.9 becomes $4.90.
std::string NightmareIapPopup::CatalogPrice() {
    const platform::ProductCatalogItem* item = platform::ProductCatalog::LoadDefault().Find(NightmareIapManager::ProductId);
    if (!item || item->googlePrice <= platform::Decimal(0)) return {};
    return "$" + item->googlePrice.ToString("F2");
}

void NightmareIapPopup::RefreshDisabledPrice() {
    platform::Text* target = buyDisabledPriceText.Get();
    if (!target) return;
    // Sources are tried in order: the store's product, the catalogue, then whatever the live
    // button shows. If all are empty the label keeps its old text, so a failed lookup does not
    // blank a price already shown.
    std::string price;
    platform::StoreProduct product;
    if (IAPManager::TryGetProduct(NightmareIapManager::ProductId, product))
        price = IAPPriceFormatter::Format(product, target);
    if (price.empty()) price = CatalogPrice();
    if (price.empty())
        if (const platform::Text* live = buyPriceText.Get()) price = live->text();
    if (!price.empty()) target->SetText(std::move(price));
}

// ---------------------------------------------------------------- picking

bool NightmareIapPopup::TryLockSlotClick() {
    // One lock serves both kinds of slot and lasts as long as a flight. A refused tap does not
    // extend it, but an accepted one holds it even if the handler then changes nothing.
    const float now = platform::Time::unscaledTime();
    if (now < _slotClickUnlockTime) return false;
    _slotClickUnlockTime = now + FlyDuration;
    return true;
}

void NightmareIapPopup::OnWaitingSlotClicked(NightmareIapSlotView* view) {
    if (!TryLockSlotClick() || !view) return;
    const std::shared_ptr<NightmareIapPayload> payload = NightmareIapService::FindOrCreatePayload();
    // Read before the toggle adds to the list: the count is then the index the new pick lands on,
    // so with one pick made the copy flies to pickedSlots[1]. The check below keeps that index
    // inside the row.
    const size_t picksBefore = payload->selected.size();
    if (picksBefore >= pickedSlots.size()) return;
    // An offered slot shown empty is already in the pick: a tap there must not take it out.
    if (!view->HasReward()) return;
    const int32_t slot = view->Index();
    if (!NightmareIapService::ToggleSlot(*payload, slot)) return;
    // Saved before the animation, so closing the popup in mid-flight loses no pick.
    NightmareIapService::Save();
    NightmareIapTrackingService::TrackRewardClicked(FirstReward(NightmareIapService::GetConfig(), slot));
    // Copied before Refresh, which empties the tapped slot; after it there would be no reward left
    // to copy.
    platform::GameObject* clone = CreateFlyClone(view);
    Refresh();
    FlyItem(clone, pickedSlots[picksBefore].Get());
}

void NightmareIapPopup::OnPickedSlotClicked(NightmareIapSlotView* view) {
    if (!TryLockSlotClick() || !view) return;
    const std::shared_ptr<NightmareIapPayload> payload = NightmareIapService::FindOrCreatePayload();
    const int32_t position = view->Index();
    if (position < 0 || static_cast<size_t>(position) >= payload->selected.size()) return;
    // The view knows its position in the pick, not the offered slot's number, which has to be read
    // before the toggle takes the entry out of the list.
    const int32_t slot = payload->selected[position];
    if (!NightmareIapService::ToggleSlot(*payload, slot)) return;
    NightmareIapService::Save();
    NightmareIapTrackingService::TrackRewardClicked(FirstReward(NightmareIapService::GetConfig(), slot));
    platform::GameObject* clone = CreateFlyClone(view);
    Refresh();
    // The copy flies back to the offered slot the reward came from. A number with no matching view
    // gives null, and FlyItem then removes the copy at once.
    NightmareIapSlotView* home =
        slot >= 0 && static_cast<size_t>(slot) < waitingSlots.size() ? waitingSlots[slot].Get() : nullptr;
    FlyItem(clone, home);
}

// ---------------------------------------------------------------- flying copies

platform::GameObject* NightmareIapPopup::CreateFlyClone(NightmareIapSlotView* source) {
    platform::RectTransform* layer = flyLayer.Get();
    ResourcesItem* cell = source ? source->Item() : nullptr;
    // Null means no flight, not a failed pick: the payload has already changed and Refresh still
    // shows the result.
    if (!layer || !cell || !source->HasReward()) return nullptr;
    platform::GameObject* copy = platform::Instantiate(&cell->gameObject(), layer);
    if (!copy) return nullptr;
    // A copy rebuilt from the template starts empty: it is given the same reward.
    if (auto* copyCell = copy->GetComponent<ResourcesItem>()) {
        cell->CopyShownTo(*copyCell);
        copyCell->SetAlpha(1.f);
    }
    if (auto* rect = UiTemplate::RectOf(*copy)) {
        // With both anchors at one point the size delta is the size itself; stretched anchors
        // would add the layer's size to it. The position is set afterwards, as moving anchors can
        // shift the rect.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (const auto* sourceRect = UiTemplate::RectOf(cell->gameObject())) rect->SetSizeDelta(sourceRect->rect().size());
    }
    copy->transform().SetPosition(cell->transform().position());
    auto* group = copy->GetComponent<platform::CanvasGroup>();
    if (!group) group = copy->AddComponent<platform::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    _flyClones.emplace_back(copy);
    return copy;
}

void NightmareIapPopup::FlyItem(platform::GameObject* clone, NightmareIapSlotView* target) {
    if (!clone) return;
    std::erase_if(_flyTweens, [](const platform::Tween& tween) { return !tween.IsActive(); });
    platform::Ref<platform::GameObject> copy(clone);
    // Holds a Ref rather than the pointer, since the copy may already be destroyed; dead entries
    // leave the list along with this one. It also uses the popup, so flights must be killed before
    // the popup goes, as Hide and OnDisable do.
    auto land = [this, copy] {
        std::erase_if(_flyClones, [&](const platform::Ref<platform::GameObject>& c) { return !c || c == copy; });
        if (platform::GameObject* object = copy.Get()) platform::Object::Destroy(object);
    };
    if (!target) {
        // Nowhere to land: the copy goes at once rather than stay on the layer.
        land();
        return;
    }
    // Refresh has already put the reward in the target, so it stays hidden until the copy arrives;
    // otherwise the player would see it twice.
    target->SetContentVisible(false);
    const ResourcesItem* cell = target->Item();
    const platform::Vector3 end = cell ? cell->transform().position() : target->transform().position();
    platform::Ref<NightmareIapSlotView> landing(target);
    // SetUpdate(true) keeps the flight on unscaled time like the tap lock, so it also lands while
    // the time scale is zero.
    platform::Tween tween = platform::DOMove(&clone->transform(), end, FlyDuration)
                                .SetEase(platform::Ease::OutQuad)
                                .SetUpdate(true)
                                .OnComplete([land, landing] {
                                    land();
                                    if (NightmareIapSlotView* view = landing.Get()) view->SetContentVisible(true);
                                });
    _flyTweens.push_back(std::move(tween));
}

void NightmareIapPopup::KillFlyTweens() {
    // Kill(false) stops a flight without completing it, so its landing code does not run. The
    // copies and the hidden contents are therefore dealt with by hand below, in both rows, as no
    // record is kept of which targets were hidden.
    for (platform::Tween& tween : _flyTweens) tween.Kill(false);
    _flyTweens.clear();
    for (const platform::Ref<platform::GameObject>& clone : _flyClones)
        if (platform::GameObject* object = clone.Get()) platform::Object::Destroy(object);
    _flyClones.clear();
    for (const auto* row : {&waitingSlots, &pickedSlots})
        for (const platform::Ref<NightmareIapSlotView>& view : *row)
            if (NightmareIapSlotView* slot = view.Get()) slot->SetContentVisible(true);
}

// ---------------------------------------------------------------- countdown

void NightmareIapPopup::StartTimer() {
    // Stopping first leaves at most one countdown running if the popup is shown again without a
    // Hide.
    StopTimer();
    _timerRoutine = StartCoroutine(TimerRoutine());
}

void NightmareIapPopup::StopTimer() {
    if (_timerRoutine) StopCoroutine(_timerRoutine);
    _timerRoutine = {};
}

// The tick comes before the wait, so the text is written at the opening and not a second later.
platform::Routine NightmareIapPopup::TimerRoutine() {
    // Real time: the countdown follows the clock, not the game's time scale.
    while (TickTimer()) co_await platform::WaitForSecondsRealtime{1.f};
}

bool NightmareIapPopup::TickTimer() {
    platform::TimeSpan remaining;
    if (NightmareIapService::TryGetTimeRemaining(remaining) && remaining > platform::TimeSpan::Zero()) {
        if (platform::Text* text = timerText.Get()) text->SetText(TextFormatUtils::FormatTimerDefault(remaining));
        return true;
    }
    // An unreadable remaining time ends up here just as zero does. The false then ends the
    // routine's loop.
    Hide();
    return false;
}
