// The purchase routes: what each family of packs does after the common pipeline granted it (the
// feature side effects and the success presentation). The first matching route decides; the
// pipeline's last steps (heart top-up, cloud save, PurchaseSucceeded) always follow.
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/BlackFridayDealPopups.h"
#include "shop/BlackFridayService.h"
#include "shop/IAPManager.h"
#include "shop/IAPManagerPassRoute.h"
#include "shop/IapLogicId.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/halloween/HalloweenIAPStepSO.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/rotation/RotationPurchaseHandover.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/special_deal/SpecialDealService.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassInfoPopup.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

bool InRange(IapLogicId id, IapLogicId first, IapLogicId last) {
    const auto value = static_cast<int32_t>(id);
    return value >= static_cast<int32_t>(first) && value <= static_cast<int32_t>(last);
}

std::string LogicName(IapLogicId id) { return std::string(IapLogicIds::Name(id)); }

bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

void PurchaseHaptic() { SettingManager::Vibrate(80, 220.f, 180); }

// The analytics name of the earn placement that the next grant is credited to.
std::string EarnPlacementName() {
    return ResourceEarnPlacementName(Metricove::Data().ResourceEarnPlacement);
}

// The spring gift's pack from its pack name: an even last digit is the second pack, anything else
// (an odd digit, a letter, an empty name) the first.
MinorPackType SpringGiftPack(const std::string& packName) {
    if (packName.empty()) return MinorPackType::FirstPack;
    const unsigned char last = static_cast<unsigned char>(packName.back());
    return std::isdigit(last) && last % 2 == 0 ? MinorPackType::SecondPack : MinorPackType::FirstPack;
}

// "medium" wins over "big" (a name with both is the second pack); case-sensitive.
StarterPackType StarterPack(const std::string& packName) {
    if (packName.find("medium") != std::string::npos) return StarterPackType::SecondPack;
    if (packName.find("big") != std::string::npos) return StarterPackType::ThirdPack;
    return StarterPackType::FirstPack;
}

template <class Step>
void PauseFlow(const std::string& reason) {
    if (auto* flow = HomeFlowManager::Instance()) flow->PauseFlow<Step>(reason);
}

template <class Step>
void ResumeFlow(const std::string& reason) {
    if (auto* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>(reason);
}

}  // namespace

namespace {

using Context = IAPManager::PurchaseContext;

void ShowFullCount(IAPManager& manager, Context& c, BigRewardType type) {
    manager.ShowPurchaseSuccessPopup(c.entry.removeAds ? 1 : 0, c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0,
                                     c.onHide, c.onFinishSplash, c.caBronze, c.caEmerald, c.caSilver,
                                     c.caAmethyst, c.caRuby, c.caGold, c.caRainbow, type, c.noAdMinutes,
                                     c.rvTicket);
}

void ShowShortCount(IAPManager& manager, Context& c) {
    manager.ShowPurchaseSuccessPopup(c.entry.removeAds ? 1 : 0, c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0,
                                     c.onHide, c.onFinishSplash, 0, 0, 0, 0, 0, 0, 0, BigRewardType::Iap,
                                     c.noAdMinutes, c.rvTicket);
}

void RouteHalloweenTreats(IAPManager& manager, Context& c) {
    PurchaseHaptic();
    const std::vector<Reward> tokens = IAPManager::FilterAllToken(c.entry);
    HalloweenPayload* halloween = HalloweenService::FindPayload();
    int32_t sum = 0;
    if (halloween)
        for (const Reward& token : tokens) sum += token.amount;
    if (auto offer = HalloweenIapService::FindPayload()) {
        offer->packagePurchase = c.entry.productId;
        HalloweenIapService::SavePayload(offer);
    }
    if (sum > 0) {
        const int32_t before = halloween->candies;
        halloween->candies += sum;
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "halloween_candy", sum, IAPManager::IAP_REWARD_REASON,
                                              EarnPlacementName());
        HalloweenService::TrackCandySteps(before, halloween->candies);
        HalloweenService::SavePayload(halloween);
        const HalloweenConfig* config = HalloweenConfig::Instance();
        const int32_t maxThreshold = HalloweenService::ThresholdAt(config ? config->GetMaxStage() : 0);
        const bool belowMax = before < maxThreshold;
        TempData::PreHalloweenToken = before;
        TempData::PreHalloweenTokenCollected = belowMax ? sum : 0;
        TempData::UseUpdateHalloweenTokenCollectPopup = belowMax;
        TempData::UseUpdateHalloweenTokenCollectHomeScene = belowMax;
        Reward collected(Reward::Type::Event, sum);
        collected.eventId = tokens.front().eventId;
        c.granted.push_back(std::move(collected));
    }
    PauseFlow<HalloweenIAPStepSO>("wicked_treats_purchased");
    platform::Ref<HomeFrame> home(c.homeScreen);
    manager.ShowPurchaseSuccessPopup(
        c.granted,
        [home] {
            // The collection reward hand-out on the home screen comes with the Halloween feature;
            // the button check is what exists of it.
            if (IsActive(home.Get())) home->CheckShowButtonHallowWeen();
            ResumeFlow<HalloweenIAPStepSO>("wicked_treats_reward_closed");
        },
        true);
}

void RouteBlackFriday(IAPManager& manager, Context& c) {
    const bool massive = c.entry.logicId == IapLogicId::BFMassiveDeal;
    const auto payload = BlackFridayService::FindPayload();
    // Without the deals' payload no follow-up deal can show: the short presentation.
    const bool finished =
        !payload || (massive ? payload->IsBlackFridayDealFinished() : payload->IsSamePriceBiggerPrizeFinished());
    if (!payload) platform::Debug::LogWarning(std::string(IAPManager::LogTag) + "Black Friday deal bought without its payload");
    if (finished) {
        ShowShortCount(manager, c);
        return;
    }
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "the purchase-success popup could not open");
        return;
    }
    platform::Ref<HomeFrame> home(c.homeScreen);
    popup->Init(
        c.granted, BigRewardType::Iap,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home, massive] {
            if (auto* manager = FrameManager::Instance()) {
                BlackFridayDealPopupBase* next = massive
                                                     ? static_cast<BlackFridayDealPopupBase*>(manager->Push<BlackFridayDealPopup>())
                                                     : manager->Push<SamePriceBiggerPrizePopup>();
                // The form without a close action: the one its opener gave (the out-of-coin chain
                // waits on it) stays with the cached popup.
                if (next) next->Init(true, nullptr);
            }
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}

void RouteChristmasBonus(IAPManager& manager, Context& c) {
    PauseFlow<ChristmasIapBonusStepSO>("");
    bool valid = false;
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    const ChristmasIapBonusConfig::Package* package = config ? config->FindPackage(c.entry.logicId) : nullptr;
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    if (package && payload && payload->startedSession && !payload->endedSession) {
        payload->purchased.push_back(package->Id());
        ChristmasIapService::SetNewIapBonusPackage(payload);
        if (payload->IsPackageValidate()) {
            valid = true;
        } else {
            platform::Debug::Log("christmas_iap: bonus: close the event (package non available - iap)");
            ChristmasIapService::CloseIapBonusEvent(payload);
        }
    }
    auto args = std::make_shared<PurchasedIapBonusArgs>();
    args->ProductId = c.product.Id();
    args->IapLogicId = c.entry.logicId;
    GameConst::InvokePurchasedIapBonus(*args);
    platform::Ref<IAPManager> self(&manager);
    auto onFinishSplash = c.onFinishSplash;
    manager.ShowPurchaseChristmasIap(c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0, c.onHide,
                                     [valid, args, self, onFinishSplash] {
                                         if (!valid) ResumeFlow<ChristmasIapBonusStepSO>("");
                                         args->OnFinishAll.Invoke();
                                         if (!onFinishSplash) return;
                                         if (IAPManager* host = self.Get()) {
                                             CoroutineUtils::WaitNextFrame(host, onFinishSplash);
                                         } else {
                                             onFinishSplash();
                                         }
                                     });
}

void RoutePiggyBank(Context& c) {
    // CanResolvePurchase stopped a purchase without its session before anything was granted.
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    TempData::PurchasedPiggyBank = true;
    PiggyBankService::PiggyBankPurchased();
    payload->iapName = c.entry.packName;
    payload->iAPBoughtCount += 1;
    if (auto* frames = FrameManager::Instance()) frames->Push<PiggyBankPurchaseSuccessPopup>();
    PiggyBankService::SavePayLoad(payload);
    GameConst::InvokeChangePiggyBank({});
}

void RouteCoinShower(IAPManager& manager, Context& c, const std::string& name) {
    if (c.catalogItem) {
        GameData::Instance()->AddOocIapPurchaseAmount(c.catalogItem->googlePrice.ToSingle());
    } else {
        platform::Debug::LogWarning(std::string(IAPManager::LogTag) + "no store catalogue item for " +
                                    c.product.Id() + ": its price is not added to the out-of-coin purchases");
    }
    // "CoinShower4" -> "coin_shower4".
    GameData::Instance()->SetPlaceClaimCardPack("coin_shower" + name.substr(std::string_view("CoinShower").size()));
    ShowFullCount(manager, c, BigRewardType::Iap);
}

void RouteWomenDay(Context& c) {
    // The level is the product's (logic ids 74 to 78), not the session's: the offer grants and
    // presents that level's paid side, and counts the purchase only on the level the ladder is on.
    WomenDayConfig::HandleVerifiedPurchase(
        c.homeScreen, static_cast<int32_t>(c.entry.logicId) - static_cast<int32_t>(IapLogicId::BloomingGiftNonPayers));
}

void RouteLevelKit(Context& c, bool superHard) {
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    GameData* data = GameData::Instance();
    BigRewardType type;
    if (superHard) {
        data->SetLastBuySuperHardLevelKitDate(platform::DateTime::Today());
        GameConst::InvokePurchaseSuperHardLevelKit({});
        type = data->LastShowSuperHardLevelKitUIVer() == 1 ? BigRewardType::DroneShipping : BigRewardType::ArcaneSupply;
    } else {
        data->SetLastBuyHardLevelKitDate(platform::DateTime::Today());
        GameConst::InvokePurchaseHardLevelKit({});
        type = data->LastShowHardLevelKitUIVer() == 1 ? BigRewardType::DoorToDoor : BigRewardType::MagicSpell;
    }
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "the purchase-success popup could not open");
        ResumeFlow<HardLevelKitSO>("");
        return;
    }
    platform::Ref<HomeFrame> home(c.homeScreen);
    popup->Init(
        c.granted, type,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home] {
            ResumeFlow<HardLevelKitSO>("");
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}

void RouteVipPass(IAPManager& manager, Context& c, const std::string& name) {
    GameData::Instance()->SetPlaceClaimCardPack(name);
    if (!NoAdsVipPass::IsHoldingFlow()) {
        if (auto* flow = HomeFlowManager::Instance())
            NoAdsVipPass::SetAfterPurchaseFlow(flow->PauseCurrentFlow("no_ads_vip_pass_info"));
    }
    const bool waitCoinSplash = c.coin > 0;
    const bool blockDuringSplash = waitCoinSplash && platform::SceneManager::GetActiveScene().name == "Home";

    // The blocks taken when the popup hides, released by the info action.
    struct Blocks {
        platform::Ref<HomeFrame> home;
        bool menuBarBlocked = false;
    };
    auto blocks = std::make_shared<Blocks>();
    auto info = [blocks] {
        if (auto* frames = FrameManager::Instance()) frames->Push<NoAdsVipPassInfoPopup>();
        if (HomeFrame* home = blocks->home.Get()) home->UnblockInput();
        blocks->home = nullptr;
        if (blocks->menuBarBlocked) {
            blocks->menuBarBlocked = false;
            if (auto* menu = MenuBarManager::Instance()) menu->UnlockMenuBar();
        }
    };

    auto* frames = FrameManager::Instance();
    const bool instanceEmpty = !manager.PurchaseSuccessPopupInstance;
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "the purchase-success popup could not open");
        // Nothing will hide: show the info at once so the paused flow is not left waiting on it.
        if (c.onFinishSplash) c.onFinishSplash();
        info();
        return;
    }
    if (instanceEmpty) manager.PurchaseSuccessPopupInstance = popup;
    auto onFinishSplash = c.onFinishSplash;
    std::function<void()> finish;
    if (waitCoinSplash) {
        finish = [onFinishSplash, info] {
            if (onFinishSplash) onFinishSplash();
            info();
        };
    } else {
        finish = onFinishSplash;
    }
    popup->Init(0, c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0, BigRewardType::Iap, std::move(finish), 0, 0, 0,
                0, 0, 0, 0, c.noAdMinutes, c.rvTicket);
    auto onHide = c.onHide;
    popup->SetActionHide([onHide, info, blocks, waitCoinSplash, blockDuringSplash](FrameBase*) {
        if (onHide) onHide();
        if (!waitCoinSplash) {
            info();
        } else if (blockDuringSplash) {
            if (auto* home = platform::FindObjectOfType<HomeFrame>()) {
                home->BlockInput();
                blocks->home = home;
            }
            if (auto* menu = MenuBarManager::Instance()) {
                menu->BlockMenuBar();
                blocks->menuBarBlocked = true;
            }
        }
    });
}

void RouteDefault(IAPManager& manager, Context& c, const std::string& name) {
    if (!TempData::ConsumeForceOverrideIAPCardPlacementFlag()) GameData::Instance()->SetPlaceClaimCardPack(name);
    ShowFullCount(manager, c, c.chainFound ? ChainOfferService::GetChainOfferTypeReward() : BigRewardType::Iap);
}

}  // namespace

bool IAPManager::CanResolvePurchase(const IAPRewardCatalogSO::Entry& entry) {
    if (entry.logicId == IapLogicId::PiggyBank1 || entry.logicId == IapLogicId::PiggyBank2)
        return PiggyBankService::FindPayload() != nullptr;
    // A rotation product no package of either rotation sells would be paid for and granted nothing.
    if (static_cast<int32_t>(entry.logicId) >= static_cast<int32_t>(IapLogicId::SPBP) &&
        static_cast<int32_t>(entry.logicId) <= static_cast<int32_t>(IapLogicId::HappyHour))
        return RotationRandomBoostPackService::IsRotationProduct(entry.productId);
    return true;
}

int IAPManager::RunRoute(PurchaseContext& c) {
    const IapLogicId id = c.entry.logicId;
    const std::string name = LogicName(id);
    using L = IapLogicId;

    // 1: the fail offers of the continue screen.
    if (id == L::FailOffer0 || id == L::FailOffer1) {
        RuzIRE::SetIsBuyFailOffer(true);
        GameConst::InvokeBuyFailOffer({});
        if (c.onFinishSplash) c.onFinishSplash();
        return 1;
    }
    // 2: the special deal.
    if (id == L::SpecialDeal) {
        RuzIRE::SetIsBuySpecialDeal(true);
        GameConst::InvokeBuySpecialDeal({});
        PurchaseHaptic();
        ShowShortCount(*this, c);
        return 2;
    }
    // 3: Halloween treats.
    if (InRange(id, L::WickedTreats1, L::WickedTreats4)) {
        RouteHalloweenTreats(*this, c);
        return 3;
    }
    // 4: the pass products the pipeline's pass test claimed.
    if (c.isPassProduct) {
        RunPassPurchaseRoute(*this, c);
        return 4;
    }
    // 5: Black Friday deals.
    if (InRange(id, L::BFStreakDeal1, L::BFMassiveDeal)) {
        RouteBlackFriday(*this, c);
        return 5;
    }
    // 6: the Christmas purchase bonus.
    if (InRange(id, L::IAPBonus1, L::IAPBonus3)) {
        RouteChristmasBonus(*this, c);
        return 6;
    }
    // 7: the piggy bank.
    if (id == L::PiggyBank1 || id == L::PiggyBank2) {
        RoutePiggyBank(c);
        return 7;
    }
    // 8: the dazzling drop finishes its purchases itself.
    if (InRange(id, L::DazzlingDrop1, L::DazzlingDrop7)) {
        DazzlingDropPopup::OnVerifiedSpinPurchase(static_cast<int32_t>(id) - static_cast<int32_t>(L::DazzlingDrop1) + 1);
        return 8;
    }
    // 9: Valentine.
    if (InRange(id, L::ValentineIapSmall, L::ValentineIapExtraLarge)) {
        ValentineIapService::OnPurchaseComplete(
            c.homeScreen, static_cast<int32_t>(id) - static_cast<int32_t>(L::ValentineIapSmall));
        return 9;
    }
    // 10: the spring gift.
    if (id == L::SpringGiftIap) {
        SpringDayIapService::ReceiveReward(c.homeScreen, SpringGiftPack(c.entry.packName), IAP_REWARD_REASON);
        return 10;
    }
    // 11: the starter pack.
    if (id == L::StarterPack) {
        StarterPackIapService::OnPurchaseComplete(c.homeScreen, StarterPack(c.entry.packName));
        return 11;
    }
    // 12: the special deal, newer form.
    if (id == L::SpecialDealNew) {
        SpecialDealService::OnPurchaseComplete(c.homeScreen);
        return 12;
    }
    // 13: coin showers, by name.
    if (name.starts_with("CoinShower")) {
        RouteCoinShower(*this, c, name);
        return 13;
    }
    // 14: the women's-day gift.
    if (InRange(id, L::BloomingGiftNonPayers, L::BloomingGiftKillerWhales)) {
        RouteWomenDay(c);
        return 14;
    }
    // 15: rotating boost packs and the guaranteed card pack finish their purchases themselves; a
    // rotation's open screen gets the verified purchase from here only, once per transaction.
    if (InRange(id, L::SPBP, L::HappyHour)) {
        RotationPurchaseHandover::HandOver(c.product.Id(), c.product.transactionId);
        return 15;
    }
    if (id == L::CardGuaranteed) {
        // The catalogue gives these products no amounts: the pack's own grant is what was granted.
        // It goes through RewardUtils, so the pipeline's recorder lists it, as granted.
        const CardGuaranteedPackResolution resolved =
            CardGuaranteedPackService::ResolveVerifiedPurchase(c.product.Id(), c.product.transactionId);
        if (resolved.leftToScreen) c.grantedBy = "the pack's screen";
        return 15;
    }
    // 16: the one-or-all offer.
    if (id == L::RecurringOneOrAll) {
        RecurringOneOrAllService::PurchaseSuccess(c.homeScreen, c.entry.productId);
        return 16;
    }
    // 17: the one-plus-one offers: the open popup finishes its own purchase, else the service does.
    if (InRange(id, L::IAP1Plus1_1, L::IAP1Plus1_6)) {
        Recurring1Plus1Service::PurchaseSuccess(c.homeScreen, c.entry.productId);
        return 17;
    }
    // 18, 19: the level kits.
    if (InRange(id, L::HardLevelKit1, L::HardLevelKit4)) {
        RouteLevelKit(c, false);
        return 18;
    }
    if (InRange(id, L::SuperHardLevelKit1, L::SuperHardLevelKit4)) {
        RouteLevelKit(c, true);
        return 19;
    }
    // 20: secret deal and the summer offers.
    if (id == L::SecretDeal) {
        SecretDealService::OnPurchaseComplete(c.homeScreen);
        return 20;
    }
    if (id == L::SummerOffer2) {
        SummerOffer2Service::OnPurchaseComplete(c.homeScreen);
        return 20;
    }
    if (id == L::SummerOffer1) {
        SummerOffer1Service::OnPurchaseComplete(c.homeScreen);
        return 20;
    }
    // 21: a recorded no-ads pass pack.
    if (c.vipRecorded) {
        RouteVipPass(*this, c, name);
        return 21;
    }
    // 22: the no-ads bundle and the shop bundles.
    if (id == L::NoAdBundle || InRange(id, L::BeginnerBundle, L::RoyalBundle)) {
        GameData::Instance()->SetPlaceClaimCardPack(name);
        ShowFullCount(*this, c, BigRewardType::Iap);
        return 22;
    }
    // 23: everything else.
    RouteDefault(*this, c, name);
    return 23;
}
