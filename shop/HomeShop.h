#pragma once
// The shop page: the limited-offer carousel (the special-deal card and the cards the feature pack
// managers place), the no-ads VIP pass group, the no-ads group, the pack-bundle group and the coin
// packs. The features' cards, managers and groups come from the entries they register
// (shop/HomeShopEntries.h); the page itself holds the no-ads, bundle and coin groups. The same component serves the home screen's shop tab (placement home_shop) and the shop
// popup (ingame_coin_display). It decides which groups show, fills the fixed cards from the reward
// catalogue once, turns the carousel on its own and reacts to the game-wide purchase events.
//
// It is also the marker a buy button looks for among its ancestors to tell that it sits inside the
// shop (analytics report such a purchase as a shop purchase).
//
// The carousel's countdown falls by the engine's fixed step once per frame, so the real time
// between two turns depends on the frame rate (shorter than the interval when frames come faster
// than fixed steps); kept so, as the shop has always turned.
//
// Listeners, hooks, the bus subscription, the screen-showing flag and the turning routine exist
// only while the shop is enabled. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/time/GameEvent.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class RectTransform;
class ScrollSnap;
class Text;
}  // namespace platform
class IAPItemView;
class ResourcesBar;
struct MasterPassArgs;
struct SpecialDealArgs;
struct ChangePiggyBankArgs;
struct PurchasedIapBonusArgs;
struct ReloadBanner;
struct RemoveAdsArgs;

class HomeShop : public platform::Behaviour, public platform::IListener<GameEvent> {
  public:
    // The page's template (the groups, the carousel, the cards and the pack managers).
    static constexpr const char* TemplateName = "HomeShop";
    static constexpr int BundleCardCount = 3;
    static constexpr int CoinCardCount = 6;
    // A card's name label (what Describe reports as the card's name) and a carousel panel's size.
    static constexpr const char* NameLabel = "TxtName";
    static constexpr platform::Vector2 CarouselSize{1000.f, 560.f};
    // Registers the template (idempotent).
    static void RegisterTemplates();
    // Builds the page under the parent (registering the templates first when needed).
    static HomeShop* Create(platform::Transform* parent);

    platform::Ref<platform::RectTransform> rectScrollView;
    platform::Ref<platform::GameObject> objLimitedOffer;
    platform::Ref<platform::GameObject> objNoAdsVipPassGroup;
    platform::Ref<platform::GameObject> objNoAdsGroup;
    platform::Ref<platform::GameObject> objPackBundleGroup;
    platform::Ref<platform::GameObject> objCoinGroup;
    // Found among the limited-offer group's children (inactive ones too) when not set.
    platform::Ref<platform::ScrollSnap> limitedOfferScroller;
    bool autoScrollLimitedOffer = true;
    float limitedOfferAutoScrollInterval = 3.f;
    platform::Ref<IAPItemView> noAdBundleView;
    std::vector<platform::Ref<IAPItemView>> bundleViews;
    std::vector<platform::Ref<IAPItemView>> coinPackViews;
    // The free-coin controls: hidden by every refresh, so the player never reaches them.
    platform::Ref<platform::Button> btnWatch;
    platform::Ref<platform::Button> btnBuyAdsCount;
    platform::Ref<platform::Button> btnBuyAdsGray;
    platform::Ref<platform::GameObject> freeCoinSlot;
    platform::Ref<platform::Text> txtAdsCount;
    platform::Ref<platform::Text> txtAdsCountGray;
    platform::Ref<ResourcesBar> localCoinBar;
    // Hidden at creation; its tap does nothing.
    platform::Ref<platform::GameObject> objRestore;
    platform::Ref<platform::Button> btnRestore;
    platform::Vector2 oriSizeV2{1080, -390};
    platform::Vector2 oriPosV2{0, -195};
    // The older pair, which no rule reads.
    platform::Vector2 oriSize{1080, -350};
    platform::Vector2 oriPos{0, -175};

    // The page's coin bar, built by the home screen's resources bar (set at boot; without it the
    // page has no coin bar of its own).
    using CoinBarBuilder = platform::Ref<ResourcesBar> (*)(platform::GameObject& pageRoot);
    static inline CoinBarBuilder coinBarBuilder = nullptr;

    // isInGame picks the placement (ingame_coin_display, else home_shop); the pack managers place
    // their cards, the page fits the banner, the no-ads and bundle groups are decided, then the
    // refresh and a restart of the turning.
    void Init(bool isInGame);
    // The limited-offer group's visibility, changed only when it differs; then the turning restarts.
    void CheckRefreshGroupLimitedOffer();
    // A pack manager placed or removed a card: the carousel takes its panels again and the
    // group's visibility is checked.
    void OnOffersChanged();
    // The first T on the limited-offer group or under it (inactive ones too).
    template <class T>
    T* FindInLimitedOffer() const {
        platform::GameObject* group = objLimitedOffer.Get();
        return group ? group->GetComponentInChildren<T>(true) : nullptr;
    }
    // Hides the free-coin controls.
    void RefreshUI();
    ResourcesBar* LocalCoinBar() const { return localCoinBar.Get(); }
    IAPPlacement Placement() const { return placement_; }

    // Any of the registered limited-offer conditions holds (asked in their order, see
    // LimitedOfferConditions).
    static bool ShouldShowLimitedOffer();
    // Sets the group's visibility to ShouldShowLimitedOffer, then restarts the turning.
    void RecomputeLimitedOffer();
    // The page area's size and position for the banner state and scene.
    static void FitForBanner(bool bannerLoaded, bool homeScene, platform::Vector2 baseSize, platform::Vector2 basePos,
                             platform::Vector2& size, platform::Vector2& position);
    void FitScrollViewToBanner();

    // Stops the turning routine and starts a new one when turning is possible.
    void RestartAutoScroll();
    void StopAutoScroll();
    bool IsAutoScrolling() const { return autoScroll_.IsRunning(); }
    float CountDownAutoScroll() const { return currentCountDownAutoScroll; }
    // The panel nearest the viewport's centre (the first of equals, missing panels skipped, 0
    // without panels).
    int CurrentPanel() const;
    // Turns the carousel one panel forward; from the last to the first it keeps moving forward.
    void TurnToNextPanel();

    // What the shop shows, for tools: the groups active in the hierarchy, in page order, each with
    // its shown cards (name label, price label, product id).
    struct CardInfo {
        std::string name;
        std::string price;
        std::string productId;
    };
    struct GroupInfo {
        std::string name;
        std::vector<CardInfo> cards;
    };
    std::vector<GroupInfo> Describe() const;
    // A card as Describe reports it: its name label (else its object's name) and its shown buy
    // button's price and product.
    static CardInfo DescribeCard(const platform::GameObject& card);
    // A buy button as the shop's cards carry it: the store's product button with the game's
    // companion and a price label in the label font (whose glyphs decide how a currency is written).
    static platform::GameObject* BuyButton(platform::GameObject& parent, const char* name, const std::string& productId,
                                           platform::Vector2 at, platform::Vector2 size);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void React(const GameEvent& message) override;

  private:
    void FillCards();
    platform::ScrollSnap* Scroller();
    platform::Routine AutoScrollLimitedOffer();
    void OnReloadBanner(ReloadBanner args);
    void OnRemoveAds(RemoveAdsArgs args);
    void OnBuySpecialDeal(SpecialDealArgs args);
    void OnBuyMasterPass(MasterPassArgs args);
    void OnPurchasedIapBonus(PurchasedIapBonusArgs& args);
    void OnChangePiggyBank(ChangePiggyBankArgs args);
    void OnLimitedOfferStateChanged() { RecomputeLimitedOffer(); }
    void OnShopUiRefreshRequested() { RefreshUI(); }

    IAPPlacement placement_ = IAPPlacement::home_shop;
    bool _isClicked = false;
    bool filled_ = false;
    bool listening_ = false;
    float currentCountDownAutoScroll = 0.f;
    platform::RoutineHandle autoScroll_;
    platform::Delegate<> limitedOfferHook_;
    platform::Delegate<> refreshHook_;
};
