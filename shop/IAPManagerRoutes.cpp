// The purchase routes: what each family of packs does after the common pipeline granted it (the
// feature side effects and the success presentation). The first route in order that takes the
// purchase decides; the pipeline's last steps (heart top-up, cloud save, PurchaseSucceeded) always
// follow. The routes of the offers, deals and passes are theirs, added at boot; the manager's own
// packs are routed here.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/IAPPurchaseRoutes.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// The purchase whose route is running, for ReportNothingToGrant.
Context* running = nullptr;

std::string LogicName(IapLogicId id) {
    return std::string(IapLogicIds::Name(id));
}

void RouteCoinShower(IAPManager& manager, Context& c) {
    const std::string name = LogicName(c.entry.logicId);
    if (c.catalogItem) {
        GameData::Instance()->AddOocIapPurchaseAmount(c.catalogItem->googlePrice.ToSingle());
    } else {
        platform::Debug::LogWarning(std::string(IAPManager::LogTag) + "no store catalogue item for " +
                                    c.product.Id() + ": its price is not added to the out-of-coin purchases");
    }
    // "CoinShower4" -> "coin_shower4".
    GameData::Instance()->SetPlaceClaimCardPack("coin_shower" +
                                                name.substr(std::string_view("CoinShower").size()));
    IAPPurchaseRoutes::ShowFullCount(manager, c, BigRewardType::Iap);
}

void RouteDefault(IAPManager& manager, Context& c) {
    const bool keepPlacement =
        IAPPurchaseHooks::ConsumeCardPlacementOverride && IAPPurchaseHooks::ConsumeCardPlacementOverride();
    if (!keepPlacement) GameData::Instance()->SetPlaceClaimCardPack(LogicName(c.entry.logicId));
    const BigRewardType type = c.chainFound && IAPPurchaseHooks::ChainOfferRewardType
                                   ? IAPPurchaseHooks::ChainOfferRewardType()
                                   : BigRewardType::Iap;
    IAPPurchaseRoutes::ShowFullCount(manager, c, type);
}

// The manager's own packs' routes, held from the start.
void AddOwnRoutes(Registry<std::string, IAPPurchaseRoute>& routes) {
    auto add = [&](const char* key, IAPPurchaseRoute route) {
        const int32_t order = IAPPurchaseRoutes::Order(route.route);
        routes.Add(key, std::move(route), order);
    };
    // 1: the fail offers of the continue screen.
    add("fail_offers",
        IAPPurchaseRoute::ForLogicIds(1, L::FailOffer0, L::FailOffer1, [](IAPManager&, Context& c) {
            RuzIRE::SetIsBuyFailOffer(true);
            GameConst::InvokeBuyFailOffer({});
            if (c.onFinishSplash) c.onFinishSplash();
        }));
    // 2: the special deal.
    add("special_deal",
        IAPPurchaseRoute::ForLogicIds(2, L::SpecialDeal, L::SpecialDeal, [](IAPManager& m, Context& c) {
            RuzIRE::SetIsBuySpecialDeal(true);
            GameConst::InvokeBuySpecialDeal({});
            IAPPurchaseRoutes::PurchaseHaptic();
            IAPPurchaseRoutes::ShowShortCount(m, c);
        }));
    // 13: coin showers, by name.
    IAPPurchaseRoute showers;
    showers.route = 13;
    showers.takes = [](const Context& c) { return LogicName(c.entry.logicId).starts_with("CoinShower"); };
    showers.run = RouteCoinShower;
    add("coin_showers", std::move(showers));
    // 22: the no-ads bundle and the shop bundles.
    IAPPurchaseRoute bundles;
    bundles.route = 22;
    bundles.takes = [](const Context& c) {
        const IapLogicId id = c.entry.logicId;
        return id == L::NoAdBundle || (static_cast<int32_t>(id) >= static_cast<int32_t>(L::BeginnerBundle) &&
                                       static_cast<int32_t>(id) <= static_cast<int32_t>(L::RoyalBundle));
    };
    bundles.run = [](IAPManager& m, Context& c) {
        GameData::Instance()->SetPlaceClaimCardPack(LogicName(c.entry.logicId));
        IAPPurchaseRoutes::ShowFullCount(m, c, BigRewardType::Iap);
    };
    add("bundles", std::move(bundles));
}

}  // namespace

bool IAPPurchaseRoute::TakesLogicId(IapLogicId id) const {
    const auto value = static_cast<int32_t>(id);
    return value >= static_cast<int32_t>(first) && value <= static_cast<int32_t>(last);
}

bool IAPPurchaseRoute::Takes(const IAPManager::PurchaseContext& context) const {
    return takes ? takes(context) : TakesLogicId(context.entry.logicId);
}

IAPPurchaseRoute IAPPurchaseRoute::ForLogicIds(
    int32_t route, IapLogicId first, IapLogicId last,
    std::function<void(IAPManager&, IAPManager::PurchaseContext&)> run) {
    IAPPurchaseRoute made;
    made.route = route;
    made.first = first;
    made.last = last;
    made.run = std::move(run);
    return made;
}

namespace IAPPurchaseRoutes {

Registry<std::string, IAPPurchaseRoute>& Routes() {
    static Registry<std::string, IAPPurchaseRoute> routes = [] {
        Registry<std::string, IAPPurchaseRoute> made("purchase routes");
        AddOwnRoutes(made);
        return made;
    }();
    return routes;
}

bool Add(const std::string& key, IAPPurchaseRoute route, int32_t place) {
    const int32_t order = Order(route.route, place);
    return Routes().Add(key, std::move(route), order);
}

bool Remove(const std::string& key) {
    return Routes().Remove(key);
}

void ShowFullCount(IAPManager& manager, IAPManager::PurchaseContext& c, BigRewardType type) {
    manager.ShowPurchaseSuccessPopup(c.entry.removeAds ? 1 : 0, c.coin, c.infiHeart, c.hole, c.clean,
                                     c.basket, 0, c.onHide, c.onFinishSplash, c.caBronze, c.caEmerald,
                                     c.caSilver, c.caAmethyst, c.caRuby, c.caGold, c.caRainbow, type,
                                     c.noAdMinutes, c.rvTicket);
}

void ShowShortCount(IAPManager& manager, IAPManager::PurchaseContext& c) {
    manager.ShowPurchaseSuccessPopup(c.entry.removeAds ? 1 : 0, c.coin, c.infiHeart, c.hole, c.clean,
                                     c.basket, 0, c.onHide, c.onFinishSplash, 0, 0, 0, 0, 0, 0, 0,
                                     BigRewardType::Iap, c.noAdMinutes, c.rvTicket);
}

void PurchaseHaptic() {
    SettingManager::Vibrate(80, 220.f, 180);
}

void ReportNothingToGrant() {
    if (running) running->nothingToGrant = true;
}

std::string EarnPlacementName() {
    return ResourceEarnPlacementName(Metricove::Data().ResourceEarnPlacement);
}

}  // namespace IAPPurchaseRoutes

void IAPPurchaseHooks::Clear() {
    ClaimPassProduct = nullptr;
    PassRewardPlacement = nullptr;
    ChainOfferStageRewards = nullptr;
    UpdateScoring = nullptr;
    IsVipPassLogicId = nullptr;
    RecordVipPass = nullptr;
    GrantCardPack = nullptr;
    HoldCoinBar = nullptr;
    FindHomeScreen = nullptr;
    AfterGrant = nullptr;
    HearGrants = nullptr;
    ConsumeCardPlacementOverride = nullptr;
    ChainOfferRewardType = nullptr;
}

bool IAPManager::CanResolvePurchase(const IAPRewardCatalogSO::Entry& entry) {
    // The first route by logic id that asks decides (a rotation product no package of either
    // rotation sells would be paid for and granted nothing).
    bool can = true;
    bool asked = false;
    IAPPurchaseRoutes::Routes().ForEach([&](const std::string&, const IAPPurchaseRoute& route) {
        if (asked || route.takes || !route.canResolve || !route.TakesLogicId(entry.logicId)) return;
        asked = true;
        can = route.canResolve(entry);
    });
    return can;
}

bool IAPManager::HasRoute(const PurchaseContext& c) {
    bool found = false;
    IAPPurchaseRoutes::Routes().ForEach([&](const std::string&, const IAPPurchaseRoute& route) {
        if (!found && route.Takes(c)) found = true;
    });
    return found;
}

int IAPManager::RunRoute(PurchaseContext& c) {
    // A copy of the route that takes it: a route may remove routes while it runs.
    std::optional<IAPPurchaseRoute> chosen;
    IAPPurchaseRoutes::Routes().ForEach([&](const std::string&, const IAPPurchaseRoute& route) {
        if (!chosen && route.Takes(c)) chosen = route;
    });
    if (!chosen) {
        // 23: everything else.
        RouteDefault(*this, c);
        return 23;
    }
    // Set while the route runs.
    struct Running {
        Context* outer;
        explicit Running(Context& c) : outer(running) { running = &c; }
        ~Running() { running = outer; }
    } scope(c);
    chosen->run(*this, c);
    return chosen->route;
}
