/*
 * Builds the home shop page in code, fills its cards from the reward catalogue and keeps its
 * limited-offer carousel turning. Create instantiates the template that BuildHomeShop describes;
 * Awake then lets the features follow the shop, OnEnable runs Init and subscribes to purchase and
 * offer events, and Start fills the cards once. Purchases that touch an offer come back to
 * RecomputeLimitedOffer, which shows or hides the limited group and restarts the auto-scroll
 * coroutine. Features take part through the optional callbacks of HomeShopEntries, run at the
 * build, follow, init, fill and describe stages.
 */
#include "shop/HomeShop.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "ads/FitPositionWithAds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/HomeShopEntries.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LabelFonts.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// CatalogueCard names its label with this and DescribeCard looks it up by the same name, so a card
// whose label is called otherwise is described by its object name.
constexpr const char* kNameLabel = HomeShop::NameLabel;
constexpr float kPageWidth = 1000.f;
constexpr Vector2 kCardSize{1000.f, 260.f};
// Used both for the carousel's own rect and as the snap's panel size; the two must agree for one
// panel to fill the view.
constexpr Vector2 kCarouselSize = HomeShop::CarouselSize;

void Stretch(RectTransform* rect) {
    if (!rect) return;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void PreferSize(GameObject& object, Vector2 size) {
    // The size is written twice because Column does not control its children: it places them by
    // their rect's own size, while the layout element serves a parent that does control sizes.
    auto* element = object.AddComponent<platform::LayoutElement>();
    element->SetPreferredWidth(size.x);
    element->SetPreferredHeight(size.y);
    if (RectTransform* rect = UiTemplate::RectOf(object)) rect->SetSizeDelta(size);
}

platform::VerticalLayoutGroup* Column(GameObject& object, float spacing) {
    auto* layout = object.AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(platform::TextAnchor::UpperCenter);
    // Children keep the size set on their own rects. Only the object's height is fitted, so its
    // width must be set by the caller. A group of three 260-high cards with spacing 20 ends up 3 *
    // 260 + 2 * 20 = 820 high.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* fitter = object.AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    return layout;
}

// A catalogue card: its name, coin amount and buy button; the product comes with the catalogue entry.
IAPItemView* CatalogueCard(GameObject& parent, const std::string& name) {
    GameObject* card = UiTemplate::Child(parent, name);
    card->AddComponent<platform::Image>()->SetColor(UiPalette::Panel);
    PreferSize(*card, kCardSize);
    auto* view = card->AddComponent<IAPItemView>();
    view->nameText = UiTemplate::TextChild(*card, kNameLabel, {-250, 60}, {460, 80}, "");
    view->coinText = UiTemplate::TextChild(*card, "TxtCoin", {-250, -50}, {460, 80}, "");
    view->infiHeartText = UiTemplate::TextChild(*card, "TxtInfiHeart", {60, -50}, {160, 80}, "");
    HomeShop::BuyButton(*card, "BtnBuy", "", {330, 0}, {280, 130});
    return view;
}

GameObject* Group(GameObject& content, const char* name) {
    GameObject* group = UiTemplate::Child(content, name);
    // Height 0 is only a start value: the fitter that Column adds sets it from the active
    // children.
    if (RectTransform* rect = UiTemplate::RectOf(*group)) rect->SetSizeDelta({kPageWidth, 0});
    Column(*group, 20);
    return group;
}

void BuildHomeShop(GameObject& root) {
    Stretch(UiTemplate::RectOf(root));
    auto* shop = root.AddComponent<HomeShop>();
    if (HomeShop::coinBarBuilder) shop->localCoinBar = HomeShop::coinBarBuilder(root);

    // The scrolling page under the coin bar.
    GameObject* scroll = UiTemplate::Child(root, "ScrollView");
    RectTransform* scrollRect = UiTemplate::RectOf(*scroll);
    scrollRect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    // FitForBanner's offsets count on this centred pivot, since a change of height then moves both
    // edges by half of it.
    scrollRect->SetPivot({0.5f, 0.5f});
    shop->rectScrollView = scrollRect;
    auto* scroller = scroll->AddComponent<platform::ScrollRect>();
    GameObject* viewport = UiTemplate::Child(*scroll, "Viewport");
    Stretch(UiTemplate::RectOf(*viewport));
    GameObject* content = UiTemplate::Child(*viewport, "Content");
    RectTransform* contentRect = UiTemplate::RectOf(*content);
    contentRect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    contentRect->SetPivot({0.5f, 1.f});
    contentRect->SetSizeDelta({kPageWidth, 0});
    Column(*content, 40);
    scroller->SetViewport(UiTemplate::RectOf(*viewport));
    scroller->SetContent(contentRect);
    scroller->SetHorizontal(false);

    // Limited offers: a paged carousel whose panels are the special-deal card and the cards the
    // feature pack managers place.
    GameObject* limited = Group(*content, "LimitedOffer");
    shop->objLimitedOffer = limited;
    GameObject* carousel = UiTemplate::Child(*limited, "Carousel");
    PreferSize(*carousel, kCarouselSize);
    auto* carouselScroll = carousel->AddComponent<platform::ScrollRect>();
    GameObject* carouselViewport = UiTemplate::Child(*carousel, "Viewport");
    Stretch(UiTemplate::RectOf(*carouselViewport));
    GameObject* panels = UiTemplate::Child(*carouselViewport, "Panels");
    RectTransform* panelsRect = UiTemplate::RectOf(*panels);
    // The strip is anchored to the viewport's left edge and stretched to its height. CurrentPanel
    // reads this lower anchor to turn panel positions into distances from the view's centre.
    panelsRect->SetAnchors({0, 0}, {0, 1});
    panelsRect->SetPivot({0, 0.5f});
    panelsRect->SetSizeDelta({0, 0});
    carouselScroll->SetViewport(UiTemplate::RectOf(*carouselViewport));
    carouselScroll->SetContent(panelsRect);
    auto* snap = carousel->AddComponent<platform::ScrollSnap>();
    snap->SetUseInfiniteScrolling(true);
    snap->SetInfiniteScrollingSpacing(0.05f);
    snap->SetPanelSize(kCarouselSize);
    shop->limitedOfferScroller = snap;
    // The features' cards, managers and groups, in page order.
    const HomeShopBuild build{*shop, *limited, *snap, *panelsRect, *content};
    // build lives only until this function returns, so a callback that needs it later must copy
    // what it uses. Running the entries at this point puts what they append to the content after
    // the limited offers and before the no-ads group.
    HomeShopEntries().ForEach([&build](const std::string&, const HomeShopEntry& entry) {
        if (entry.build) entry.build(build);
    });

    GameObject* noAds = Group(*content, "NoAds");
    shop->objNoAdsGroup = noAds;
    shop->noAdBundleView = CatalogueCard(*noAds, "NoAdBundle");

    GameObject* bundles = Group(*content, "PackBundle");
    shop->objPackBundleGroup = bundles;
    for (int i = 0; i < HomeShop::BundleCardCount; ++i)
        shop->bundleViews.emplace_back(CatalogueCard(*bundles, "Bundle" + std::to_string(i)));

    GameObject* coins = Group(*content, "Coins");
    shop->objCoinGroup = coins;
    for (int i = 0; i < HomeShop::CoinCardCount; ++i)
        shop->coinPackViews.emplace_back(CatalogueCard(*coins, "Coin" + std::to_string(i)));

    // The free-coin controls (always hidden) and the restore control (hidden at creation).
    GameObject* freeCoin = UiTemplate::Child(*content, "FreeCoinSlot");
    PreferSize(*freeCoin, {kPageWidth, 200});
    shop->freeCoinSlot = freeCoin;
    shop->btnWatch = UiTemplate::ButtonChild(*freeCoin, "BtnWatch", {-300, 0}, {260, 140});
    shop->btnBuyAdsCount = UiTemplate::ButtonChild(*freeCoin, "BtnBuyAdsCount", {0, 0}, {260, 140});
    shop->btnBuyAdsGray = UiTemplate::ButtonChild(*freeCoin, "BtnBuyAdsGray", {300, 0}, {260, 140});
    shop->txtAdsCount = UiTemplate::TextChild(shop->btnBuyAdsCount->gameObject(), "TxtAdsCount", {0, 0}, {240, 80}, "");
    shop->txtAdsCountGray = UiTemplate::TextChild(shop->btnBuyAdsGray->gameObject(), "TxtAdsCount", {0, 0}, {240, 80}, "");
    GameObject* restore = UiTemplate::Child(*content, "Restore");
    PreferSize(*restore, {kPageWidth, 120});
    shop->objRestore = restore;
    shop->btnRestore = UiTemplate::ButtonChild(*restore, "BtnRestore", {0, 0}, {300, 100});
}

const ButtonIAPSupport* ShownBuyButton(const GameObject& card) {
    for (const ButtonIAPSupport* support : card.GetComponentsInChildren<ButtonIAPSupport>(false))
        if (support->gameObject().activeInHierarchy()) return support;
    return nullptr;
}

}  // namespace

platform::GameObject* HomeShop::BuyButton(GameObject& parent, const char* name, const std::string& productId,
                                          Vector2 at, Vector2 size) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, at, size);
    platform::Text* price = UiTemplate::TextChild(button->gameObject(), "TxtPrice", {0, 0}, size, "");
    price->SetFont(LabelFonts::DefaultFontName);
    price->SetRaycastTarget(false);
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    product->productId = productId;
    button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    return &button->gameObject();
}

HomeShop::CardInfo HomeShop::DescribeCard(const GameObject& card) {
    HomeShop::CardInfo info;
    // The object's name is the fallback; the first visible text called NameLabel replaces it.
    // Price and product id keep their defaults when the card shows no buy button.
    info.name = card.name();
    for (const platform::Text* text : card.GetComponentsInChildren<platform::Text>(false))
        if (text->gameObject().name() == kNameLabel) {
            info.name = text->text();
            break;
        }
    if (const ButtonIAPSupport* buy = ShownBuyButton(card)) {
        if (buy->_txtPrice) info.price = buy->_txtPrice->text();
        if (const auto* product = buy->GetComponent<platform::ProductButton>()) info.productId = product->productId;
    }
    return info;
}

void HomeShop::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, &BuildHomeShop);
}

HomeShop* HomeShop::Create(platform::Transform* parent) {
    RegisterTemplates();
    GameObject* made = platform::Instantiate(TemplateName, parent);
    return made ? made->GetComponent<HomeShop>() : nullptr;
}

// ---------------------------------------------------------------- life cycle

void HomeShop::Awake() {
    RvTicketSkipLabel::Attach(btnWatch.Get());
    RvTicketSkipLabel::Attach(btnBuyAdsCount.Get());
    if (GameObject* restore = objRestore.Get()) restore->SetActive(false);
    HomeShopEntries().ForEach([this](const std::string&, const HomeShopEntry& entry) {
        if (entry.follow) entry.follow(*this, true);
    });
}

void HomeShop::OnDestroy() {
    // The mirror of Awake: each follow called with true there gets false here, so features can
    // drop their hooks on the shop.
    HomeShopEntries().ForEach([this](const std::string&, const HomeShopEntry& entry) {
        if (entry.follow) entry.follow(*this, false);
    });
}

void HomeShop::OnOffersChanged() {
    // A count that differs means panels were placed or taken away since the last Setup, so the
    // carousel is set up again; with equal counts Setup is skipped.
    if (platform::ScrollSnap* snap = Scroller(); snap && static_cast<int>(snap->panels().size()) != snap->panelCount())
        snap->Setup();
    CheckRefreshGroupLimitedOffer();
}

void HomeShop::Start() {
    FillCards();
}

void HomeShop::FillCards() {
    // Runs once per shop, even when that one run found no catalogue: the cards keep what it gave
    // them.
    if (filled_) return;
    filled_ = true;
    const IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    auto fill = [](IAPItemView* view, const IAPRewardCatalogSO::Entry* entry) {
        if (!view) return;
        if (!entry) {
            view->gameObject().SetActive(false);
            return;
        }
        view->Setup(*entry);
        // The card's buy button sells the entry's product; its price shows as soon as the store
        // knows the product (the companion may have started before the product was named).
        for (ButtonIAPSupport* support : view->gameObject().GetComponentsInChildren<ButtonIAPSupport>(true)) {
            auto* product = support->GetComponent<platform::ProductButton>();
            if (!product) continue;
            product->productId = entry->productId;
            const platform::StoreProduct* known = platform::Services::Store().FindProduct(entry->productId);
            // Store metadata supplies the price when it is there; until then the catalogue's price
            // stands in.
            if (known && known->hasMetadata) {
                const platform::StoreProduct copy = *known;
                support->OnProuctFetChed(copy);
            } else {
                support->ApplyCatalogPriceFallback();
            }
        }
    };
    const auto fillList = [&](const std::vector<platform::Ref<IAPItemView>>& views, IapCategory category) {
        const auto entries = catalog ? catalog->GetByCategory(category) : nullptr;
        // Cards and entries pair up by index. With 4 entries, cards 0 to 3 are filled and any from
        // index 4 on are hidden; entries beyond the last card are not shown.
        for (size_t i = 0; i < views.size(); ++i)
            fill(views[i].Get(), entries && i < entries->size() ? &(*entries)[i] : nullptr);
    };
    if (!catalog) platform::Debug::LogWarning("[HomeShop] no reward catalogue: the bundle and coin cards stay hidden");
    fillList(bundleViews, IapCategory::Bundle);
    fillList(coinPackViews, IapCategory::Coin);
    HomeShopEntries().ForEach([this](const std::string&, const HomeShopEntry& entry) {
        if (entry.fill) entry.fill(*this);
    });
    // Without the no-ads bundle entry the card keeps its template state.
    IAPRewardCatalogSO::Entry noAds;
    if (IAPItemView* view = noAdBundleView.Get(); view && catalog && catalog->TryGetByLogicId(IapLogicId::NoAdBundle, noAds))
        fill(view, &noAds);
}

void HomeShop::OnEnable() {
    // Enabling initialises the page as the home shop. An in-game owner therefore calls Init(true)
    // after enabling, and again after each later enable, to keep its placement.
    Init(false);
    MediationManager::ToggleIsShowingAds(true);
    GameConst::OnReloadBanner.Add(this, &HomeShop::OnReloadBanner);
    GameConst::OnRemoveAds.Add(this, &HomeShop::OnRemoveAds);
    Metricove::PushEventIAPShow(IAPShowType::shop, "null");
    platform::Bus::Subscribe<GameEvent>(this);
    GameConst::OnBuySpecialDeal.Add(this, &HomeShop::OnBuySpecialDeal);
    GameConst::OnBuyMasterPass.Add(this, &HomeShop::OnBuyMasterPass);
    GameConst::OnPurchasedIapBonus.Add(this, &HomeShop::OnPurchasedIapBonus);
    GameConst::OnChangePiggyBank.Add(this, &HomeShop::OnChangePiggyBank);
    // Both delegates are kept in members because OnDisable must hand the same ones back to
    // unregister them.
    limitedOfferHook_ = platform::Delegate<>(this, &HomeShop::OnLimitedOfferStateChanged);
    refreshHook_ = platform::Delegate<>(this, &HomeShop::OnShopUiRefreshRequested);
    CommonHook::Shop::RegisterOnLimitedOfferStateChanged(limitedOfferHook_);
    CommonHook::Shop::RegisterOnShopUiRefreshRequested(refreshHook_);
    listening_ = true;
    // Init does not decide whether the limited group shows. This call does, and it restarts the
    // auto-scroll if the group ends up active.
    RecomputeLimitedOffer();
    Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::shop_screen;
}

void HomeShop::OnDisable() {
    MediationManager::ToggleIsShowingAds(false);
    // Set once OnEnable has made its subscriptions, so the removals run only for a shop that
    // subscribed. The ads toggle and the stopping of the coroutine do not depend on it.
    if (listening_) {
        GameConst::OnReloadBanner.Remove(this, &HomeShop::OnReloadBanner);
        GameConst::OnRemoveAds.Remove(this, &HomeShop::OnRemoveAds);
        platform::Bus::Unsubscribe<GameEvent>(this);
        GameConst::OnBuySpecialDeal.Remove(this, &HomeShop::OnBuySpecialDeal);
        GameConst::OnBuyMasterPass.Remove(this, &HomeShop::OnBuyMasterPass);
        GameConst::OnPurchasedIapBonus.Remove(this, &HomeShop::OnPurchasedIapBonus);
        GameConst::OnChangePiggyBank.Remove(this, &HomeShop::OnChangePiggyBank);
        CommonHook::Shop::UnregisterOnLimitedOfferStateChanged(limitedOfferHook_);
        CommonHook::Shop::UnregisterOnShopUiRefreshRequested(refreshHook_);
        listening_ = false;
    }
    StopAutoScroll();
}

void HomeShop::React(const GameEvent& message) {
    if (message != GameEvent::DayChanged) return;
    platform::Debug::Log("HomeShop React");
    RefreshUI();
}

void HomeShop::OnReloadBanner(ReloadBanner) { FitScrollViewToBanner(); }
void HomeShop::OnRemoveAds(RemoveAdsArgs) {
    if (GameObject* group = objNoAdsGroup.Get()) group->SetActive(!RuzIRE::IsNoAds());
}
void HomeShop::OnBuySpecialDeal(SpecialDealArgs) { RecomputeLimitedOffer(); }
void HomeShop::OnBuyMasterPass(MasterPassArgs) { RecomputeLimitedOffer(); }
void HomeShop::OnPurchasedIapBonus(PurchasedIapBonusArgs&) { RecomputeLimitedOffer(); }
void HomeShop::OnChangePiggyBank(ChangePiggyBankArgs) { RecomputeLimitedOffer(); }

// ---------------------------------------------------------------- initialisation

void HomeShop::Init(bool isInGame) {
    _isClicked = false;
    placement_ = isInGame ? IAPPlacement::ingame_coin_display : IAPPlacement::home_shop;
    // The placement must be set before this, since each init receives it, and the inits must run
    // before the panel check below, since they place the panels it counts.
    HomeShopEntries().ForEach([this](const std::string&, const HomeShopEntry& entry) {
        if (entry.init) entry.init(*this, placement_);
    });
    // The carousel takes the panels the managers placed.
    if (platform::ScrollSnap* snap = Scroller(); snap && static_cast<int>(snap->panels().size()) != snap->panelCount())
        snap->Setup();
    FitScrollViewToBanner();
    const GameData* data = GameData::Instance();
    // Without a player record the level counts as 1, which keeps the bundles hidden: they are
    // absent at level 9 and show from level 10. The no-ads group needs both a player who still
    // sees ads and the configured level.
    const int32_t level = data ? data->Level() : 1;
    if (GameObject* noAds = objNoAdsGroup.Get())
        noAds->SetActive(!RuzIRE::IsNoAds() && level >= CV_Data::GetIntData("lv_no_ads_eligible"));
    if (GameObject* bundles = objPackBundleGroup.Get()) bundles->SetActive(level > 9);
    RefreshUI();
    RestartAutoScroll();
}

void HomeShop::RefreshUI() {
    for (platform::Button* button : {btnWatch.Get(), btnBuyAdsCount.Get(), btnBuyAdsGray.Get()})
        if (button) button->gameObject().SetActive(false);
    // Hiding the slot as well closes its 200-high row, since layout groups skip inactive children.
    if (GameObject* slot = freeCoinSlot.Get()) slot->SetActive(false);
}

// ---------------------------------------------------------------- banner fit

void HomeShop::FitForBanner(bool bannerLoaded, bool homeScene, Vector2 baseSize, Vector2 basePos, Vector2& size,
                            Vector2& position) {
    // The view has a centred pivot, so losing height h moves each edge inwards by h/2 before the
    // offset applies. With a banner outside the home scene, height drops 150 and y rises 75: the
    // top edge stays put and the bottom rises 150. In the home scene with a banner, -300 and +137
    // lower the top by 13 and raise the bottom by 287; without one, -150 and +62 lower the top by
    // 13 and raise the bottom by 137.
    if (bannerLoaded && homeScene) {
        size = {baseSize.x, baseSize.y - 300};
        position = {basePos.x, basePos.y + 137};
    } else if (bannerLoaded) {
        size = {baseSize.x, baseSize.y - 150};
        position = {basePos.x, basePos.y + 75};
    } else if (homeScene) {
        size = {baseSize.x, baseSize.y - 150};
        position = {basePos.x, basePos.y + 62};
    } else {
        size = baseSize;
        position = basePos;
    }
}

void HomeShop::FitScrollViewToBanner() {
    RectTransform* rect = rectScrollView.Get();
    if (!rect) return;
    // The fit starts from the stored base size and position, not from the current rect, so
    // repeated banner reloads do not add up.
    Vector2 size;
    Vector2 position;
    // The banner's loaded state is the ads facade's banner flag (the headless build has no unit).
    FitForBanner(RuzIRE::IsBannerShown(),
                 platform::SceneManager::GetActiveScene().name == SceneChanger::HomeScene, oriSizeV2, oriPosV2, size,
                 position);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
}

// ---------------------------------------------------------------- limited offers

bool HomeShop::ShouldShowLimitedOffer() {
    // The first condition that holds ends the asking (a throw in an extra condition is logged by
    // its hook and passed on).
    bool shows = false;
    // ForEach visits each condition, so the shows flag is what keeps later ones from being called.
    // With no conditions registered the answer is false.
    LimitedOfferConditions().ForEach([&shows](const std::string&, const std::function<bool()>& holds) {
        if (!shows && holds) shows = holds();
    });
    return shows;
}

void HomeShop::RecomputeLimitedOffer() {
    // The group's state is set first because RestartAutoScroll starts nothing while the group is
    // inactive.
    if (GameObject* group = objLimitedOffer.Get()) group->SetActive(ShouldShowLimitedOffer());
    RestartAutoScroll();
}

void HomeShop::CheckRefreshGroupLimitedOffer() {
    if (GameObject* group = objLimitedOffer.Get()) {
        const bool show = ShouldShowLimitedOffer();
        if (show != group->activeInHierarchy()) group->SetActive(show);
    }
    RestartAutoScroll();
}

// ---------------------------------------------------------------- carousel

platform::ScrollSnap* HomeShop::Scroller() {
    if (!limitedOfferScroller)
        if (GameObject* group = objLimitedOffer.Get())
            limitedOfferScroller = group->GetComponentInChildren<platform::ScrollSnap>(true);
    return limitedOfferScroller.Get();
}

void HomeShop::StopAutoScroll() {
    if (autoScroll_) StopCoroutine(autoScroll_);
    autoScroll_ = {};
}

void HomeShop::RestartAutoScroll() {
    // Stopping first keeps at most one coroutine alive however often this is called. The countdown
    // is not reset, so a restart does not postpone the next turn by a whole interval.
    StopAutoScroll();
    GameObject* group = objLimitedOffer.Get();
    if (!autoScrollLimitedOffer || !isActiveAndEnabled() || !group || !group->activeInHierarchy() || !Scroller())
        return;
    autoScroll_ = StartCoroutine(AutoScrollLimitedOffer());
}

platform::Routine HomeShop::AutoScrollLimitedOffer() {
    // Waiting a frame before the first check means the loop cannot end, and clear autoScroll_,
    // before RestartAutoScroll has stored the handle.
    co_await platform::WaitForNextFrame{};
    for (;;) {
        GameObject* group = objLimitedOffer.Get();
        platform::ScrollSnap* snap = limitedOfferScroller.Get();
        // The loop ends for good once the group is hidden; whoever shows it again has to call
        // RestartAutoScroll.
        if (!autoScrollLimitedOffer || !group || !group->activeInHierarchy()) break;
        // While the carousel is held the countdown is kept full, so an automatic turn comes a
        // whole interval after release. With an interval of 5 and a fixed step of 0.02 that is
        // about 250 frames, whatever the frame rate.
        if (snap && snap->isPressed()) {
            currentCountDownAutoScroll = limitedOfferAutoScrollInterval;
        } else if (currentCountDownAutoScroll > 0) {
            // The fixed step, not the frame's time: see the header.
            currentCountDownAutoScroll -= platform::Time::fixedDeltaTime();
        } else if (snap && snap->panelCount() > 1 && static_cast<int>(snap->panels().size()) == snap->panelCount()) {
            // Reached only once the countdown has run out. With fewer than two panels, or panels
            // not yet set up, it stays run out and the turn happens in the first frame that allows
            // it.
            currentCountDownAutoScroll = limitedOfferAutoScrollInterval;
            TurnToNextPanel();
        }
        co_await platform::WaitForNextFrame{};
    }
    autoScroll_ = {};
}

int HomeShop::CurrentPanel() const {
    const platform::ScrollSnap* snap = limitedOfferScroller.Get();
    // 0 stands both for the first panel and for a position that cannot be told, so a caller checks
    // that panels exist before indexing with it.
    if (!snap) return 0;
    const RectTransform* content = snap->content();
    const RectTransform* viewport = snap->viewport();
    if (!content || !viewport) return 0;
    const Vector2 viewSize = viewport->rect().size();
    const Vector2 lower = content->anchorMin();
    int best = 0;
    float bestDistance = -1.f;
    const auto panels = snap->panels();
    for (size_t i = 0; i < panels.size(); ++i) {
        const RectTransform* panel = panels[i];
        if (!panel) continue;
        // The panel's offset from the view's centre. The last term leads from the content's lower
        // anchor to that centre: with anchor x 0 and a view 1000 wide it is 500, so a panel at
        // 1500 in a strip moved to -1000 gives 1500 - 1000 - 500 = 0 and is the current one.
        const Vector2 offset = panel->anchoredPosition() + content->anchoredPosition() -
                               Vector2(viewSize.x * (0.5f - lower.x), viewSize.y * (0.5f - lower.y));
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void HomeShop::TurnToNextPanel() {
    platform::ScrollSnap* snap = Scroller();
    if (!snap) return;
    const auto panels = snap->panels();
    if (panels.empty()) return;
    const int current = CurrentPanel();
    // The last panel is followed by index 0; a single panel is its own successor and skips the
    // carry below.
    const int next = current + 1 < static_cast<int>(panels.size()) ? current + 1 : 0;
    RectTransform* from = panels[static_cast<size_t>(current)];
    RectTransform* to = panels[static_cast<size_t>(next)];
    const RectTransform* content = snap->content();
    if (from && to && content && next != current) {
        // Turning from the last panel to the first keeps moving forward: the first is carried to
        // the right of the last before the turn.
        const float step = content->rect().width + snap->panelSize().x * snap->infiniteScrollingSpacing();
        // step is one full lap of the strip, gap included. With a lap of 3000, the last panel at
        // 2500 and the first at 500, the first moves to 3500; on the following turn the same rule
        // carries the second from 1500 to 4500. A step of 0 would keep the loop running for ever,
        // hence the test.
        if (step > 0) {
            Vector2 position = to->anchoredPosition();
            while (position.x <= from->anchoredPosition().x) position.x += step;
            to->SetAnchoredPosition(position);
        }
    }
    snap->GoToPage(next);
}

// ---------------------------------------------------------------- tools

std::vector<HomeShop::GroupInfo> HomeShop::Describe() const {
    std::vector<GroupInfo> groups;
    auto add = [&groups](const char* name, const GameObject* group, const GameObject* cardParent) {
        // A hidden group is left out whole; a shown group without visible cards is still listed,
        // empty.
        if (!group || !group->activeInHierarchy()) return;
        GroupInfo info{name, {}};
        if (cardParent)
            for (const platform::Transform* child : cardParent->transform().children())
                if (child->gameObject().activeInHierarchy() && ShownBuyButton(child->gameObject()))
                    info.cards.push_back(DescribeCard(child->gameObject()));
        groups.push_back(std::move(info));
    };
    // Read directly, since Scroller() may store a reference it finds and this method is const.
    // While the reference is unset, the limited group is listed without cards.
    const platform::ScrollSnap* snap = limitedOfferScroller.Get();
    const RectTransform* panels = snap ? snap->content() : nullptr;
    add("LimitedOffer", objLimitedOffer.Get(), panels ? &panels->gameObject() : nullptr);
    HomeShopEntries().ForEach([this, &groups](const std::string&, const HomeShopEntry& entry) {
        if (entry.describe) entry.describe(*this, groups);
    });
    add("NoAds", objNoAdsGroup.Get(), objNoAdsGroup.Get());
    add("PackBundle", objPackBundleGroup.Get(), objPackBundleGroup.Get());
    add("Coins", objCoinGroup.Get(), objCoinGroup.Get());
    return groups;
}
