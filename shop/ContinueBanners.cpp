/*
 * Builds the fail-offer and decorated-pouch banners in code and manages page dots. Each banner's
 * template puts an empty pack card on the object; the banner's Awake then fills it from the reward
 * catalogue, and its Init reports the pack as shown. IndicatorHolder keeps one dot image per page
 * and recycles the images through a pool, while IndicatorChanged counts the pages of a list and
 * passes that number, and the selected panel's index, to its holder.
 */
#include "shop/ContinueBanners.h"

#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The pack card shared by both banners: name, coin amount and the store buy button.
IAPItemView* BuildPackCard(platform::GameObject& root) {
    if (auto* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 340});
    auto* view = root.AddComponent<IAPItemView>();
    view->nameText = UiTemplate::TextChild(root, "TxtName", {0, 120}, {700, 70}, "");
    view->coinText = UiTemplate::TextChild(root, "TxtCoin", {-200, 0}, {300, 70}, "");
    platform::Button* buy = UiTemplate::ButtonChild(root, "BtnBuy", {250, -100}, {300, 100});
    UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {300, 100}, "")->SetRaycastTarget(false);
    buy->gameObject().AddComponent<platform::ProductButton>();
    return view;
}

// Fills the card from the catalogue entry and points the buy button at its product; without the
// entry the card stays empty and the button sells nothing.
void SetUpFromCatalogue(IAPItemView* view, IapLogicId logicId, const char* who) {
    if (!view) return;
    IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    IAPRewardCatalogService::Entry entry;
    if (!catalogue || !catalogue->TryGetByLogicId(logicId, entry)) {
        platform::Debug::LogWarning(std::string(who) + ": no catalogue entry for its pack");
        return;
    }
    view->Setup(entry);
    // The search includes inactive children, so the product is set even while the button is
    // hidden.
    if (auto* product = view->gameObject().GetComponentInChildren<platform::ProductButton>(true))
        product->productId = entry.productId;
}

}  // namespace

// ------------------------------------------------------------------ FailOffer

void FailOffer::RegisterTemplate() {
    // A second call leaves the first registration in place.
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* banner = root.AddComponent<FailOffer>();
            banner->failOfferIAPItemView = BuildPackCard(root);
            banner->objDiscountGroup = UiTemplate::Child(root, "DiscountGroup", {-300, 120}, {200, 80});
            banner->objNoDiscountGroup = UiTemplate::Child(root, "NoDiscountGroup", {-300, 120}, {200, 80});
            banner->objTagYellow = UiTemplate::Child(root, "TagYellow", {350, 130}, {160, 60});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void FailOffer::Awake() { SetUpFromCatalogue(failOfferIAPItemView.Get(), IapLogicId::FailOffer0, "FailOffer"); }

void FailOffer::Init() {
    // Init must run again to pick up a purchase; RefreshUI alone repaints the stored state.
    _isBought = RuzIRE::IsBuyFailOffer();
    RefreshUI();
}

void FailOffer::RefreshUI() {
    // The two groups sit at the same spot, (-300, 120), so one is shown and the other hidden. Each
    // call also pushes a show event, under failoffer0 before the purchase and failoffer1 after it,
    // so an extra refresh counts as an extra show.
    if (auto* o = objDiscountGroup.Get()) o->SetActive(!_isBought);
    if (auto* o = objNoDiscountGroup.Get()) o->SetActive(_isBought);
    if (auto* o = objTagYellow.Get()) o->SetActive(true);
    Metricove::PushEventIAPShow(IAPShowType::multiple_pack, _isBought ? PackBought : PackNotBought);
}

// ------------------------------------------------------------------ DecoratedPouchOffer

void DecoratedPouchOffer::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* banner = root.AddComponent<DecoratedPouchOffer>();
            banner->failOfferIAPItemView = BuildPackCard(root);
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void DecoratedPouchOffer::Awake() {
    // Despite the field's name, this card sells the beginner bundle.
    SetUpFromCatalogue(failOfferIAPItemView.Get(), IapLogicId::BeginnerBundle, "DecoratedPouchOffer");
}

void DecoratedPouchOffer::Init() { Metricove::PushEventIAPShow(IAPShowType::multiple_pack, PackName); }

// ------------------------------------------------------------------ IndicatorHolder

platform::Image* IndicatorHolder::TakeDot() {
    // Pooled dots are taken from the back, and references whose dot was destroyed are dropped on
    // the way. Moving a reused dot to the last sibling keeps the order on screen equal to the
    // order in _listEllipse, which the highlight index relies on.
    while (!pool_.empty()) {
        platform::Image* dot = pool_.back().Get();
        pool_.pop_back();
        if (dot) {
            dot->gameObject().SetActive(true);
            dot->transform().SetAsLastSibling();
            return dot;
        }
    }
    platform::GameObject* object = UiTemplate::Child(gameObject(), "Ellipse", {0, 0}, {24, 24});
    return object->AddComponent<platform::Image>();
}

void IndicatorHolder::ResetData() {
    for (auto& dot : _listEllipse) {
        if (platform::Image* image = dot.Get()) {
            image->gameObject().SetActive(false);
            pool_.push_back(dot);
        }
    }
    _listEllipse.clear();
}

void IndicatorHolder::Init(int32_t count) {
    _currentHighlightIndex = 0;
    Init2(count);
}

void IndicatorHolder::Init2(int32_t count) {
    // Handing the old dots back first lets them be reused: with an empty pool, going from 3 dots
    // to 5 creates only 2.
    ResetData();
    _ellipseNumber = count < 0 ? 0 : count;
    for (int32_t i = 0; i < _ellipseNumber; ++i) _listEllipse.emplace_back(TakeDot());
    RefreshUI();
}

void IndicatorHolder::RefreshUI() {
    for (int32_t i = 0; i < static_cast<int32_t>(_listEllipse.size()); ++i) {
        platform::Image* dot = _listEllipse[static_cast<size_t>(i)].Get();
        if (!dot) continue;
        const bool highlight = i == _currentHighlightIndex;
        platform::Color c = highlight ? highlightColor : normalColor;
        // This alpha replaces the one the chosen colour carries. With the default colours, both
        // white, alpha alone marks the current dot.
        c.a = highlight ? HighlightAlpha : NormalAlpha;
        dot->SetColor(c);
    }
    gameObject().SetActive(_listEllipse.size() > 1);
}

void IndicatorHolder::ChooseHighlightEllipse(int32_t index) {
    _currentHighlightIndex = index;
    RefreshUI();
}

void IndicatorHolder::ChooseHighlightEllipse2(int32_t index) {
    // With 3 dots, 2 stays 2, while 3 and -1 both become 0.
    _currentHighlightIndex = index >= 0 && index < _ellipseNumber ? index : 0;
    RefreshUI();
}

void IndicatorHolder::OnDestroy() {
    _listEllipse.clear();
    pool_.clear();
}

// ------------------------------------------------------------------ IndicatorChanged

void IndicatorChanged::Awake() {
    if (platform::ScrollSnap* snap = scrollSnap.Get()) {
        snap->onPanelSelected.Add(panelSelected_);
        // Remembered apart from scrollSnap, so OnDestroy unsubscribes from the object that was
        // subscribed to even if the field has changed since.
        subscribed_ = snap;
    }
}

void IndicatorChanged::OnDestroy() {
    if (platform::ScrollSnap* snap = subscribed_.Get()) snap->onPanelSelected.Remove(panelSelected_);
    subscribed_.Reset();
}

void IndicatorChanged::RefreshUI() {
    // A coroutine needs an active object to run on.
    if (!gameObject().activeInHierarchy()) {
        DoRefresh();
        return;
    }
    StartCoroutine(RefreshNextFrame());
}

platform::Routine IndicatorChanged::RefreshNextFrame() {
    co_await platform::WaitForNextFrame{};
    DoRefresh();
}

void IndicatorChanged::DoRefresh() {
    // OnChangeIndicator is raised on each call; dots, visibility and row height are touched only
    // when the page count differs from the last one. prevCount starts at 0, so a first refresh of
    // an empty list leaves them as they were.
    int32_t count = 0;
    if (platform::GameObject* items = itemContainer.Get()) {
        platform::Transform& t = items->transform();
        // activeSelf counts pages that are switched on even when a parent is hidden, which the
        // immediate refresh of an inactive object needs.
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->gameObject().activeSelf()) ++count;
    }
    OnChangeIndicator.Invoke();
    if (count == prevCount) return;
    if (IndicatorHolder* dots = holder.Get()) dots->Init2(count);
    prevCount = count;
    // By default the row is 750 high for 0 or 1 page and 850 from 2 up.
    float height = heightOfRowDisableScroll;
    if (count > 1) {
        gameObject().SetActive(true);
        OnEnableIndicator.Invoke();
        height = heightOfRowEnableScroll;
    } else if (count == 1) {
        gameObject().SetActive(true);
        OnDisnableIndicator.Invoke();
    } else {
        OnDisnableIndicator.Invoke();
        gameObject().SetActive(false);
    }
    if (platform::RectTransform* row = rectRow.Get()) {
        // The row's height follows; its width stays.
        row->SetSizeDelta({row->sizeDelta().x, height});
    }
}
