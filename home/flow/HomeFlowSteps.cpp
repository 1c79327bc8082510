#include "home/flow/HomeFlowSteps.h"

#include <map>
#include <utility>

#include "home/flow/HomeFlowManager.h"
#include "home/flow/UtilitySteps.h"
#include "home/survey/SurveyStepSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "shop/deals/anniversary/Anniversary1Plus2StepSO.h"
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"
#include "shop/offers/black_friday/BlackFridaySteps.h"
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"
#include "shop/offers/chain_offer/ChainOfferStepSO.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "shop/offers/piggy_bank/PiggyBankStepSO.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapSteps.h"
#include "shop/offers/dazzling_drop/DazzlingDropStepSO.h"
#include "shop/offers/seasonal/SpringDayIapFollowUpStepSO.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"
#include "shop/offers/seasonal/ValentineIapStepSO.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeStepSO.h"
#include "shop/offers/secret_deal/SecretDealStepSO.h"
#include "shop/offers/special_deal/SpecialDealStepSO.h"
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"
#include "shop/offers/womens_day/WomenDayFollowUpStepSO.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPassDailyStepSO.h"
#include "shop/vip/NoAdsVipPassExpiredStepSO.h"

namespace {

struct StepType {
    HomeFlowSteps::Factory factory;
    // The asset made for the name; reads empty once its engine is gone, then a new one is made.
    platform::Ref<HomeFlowStepSO> asset;
};

std::map<std::string, StepType>& Table() {
    static std::map<std::string, StepType> table;
    return table;
}

void ReadProfile(std::string_view json, platform::Object& target) {
    auto& profile = static_cast<HomeFlowProfile&>(target);
    std::string error;
    auto doc = platform::TryParseJson(json, &error);
    if (!doc || !doc->is_object()) throw platform::ArgumentException("HomeFlowProfile: " + error);
    profile.steps.clear();
    auto it = doc->find("steps");
    if (it == doc->end() || it->is_null()) return;
    if (!it->is_array()) throw platform::ArgumentException("HomeFlowProfile: steps is not a list");
    for (const auto& entry : *it) {
        HomeFlowStepSO* step = nullptr;
        if (entry.is_string()) {
            const std::string name = entry.get<std::string>();
            if (!name.empty()) {
                step = HomeFlowSteps::Get(name);
                if (!step) platform::Debug::LogError("HomeFlowProfile: unknown step type '" + name + "'");
            }
        } else if (!entry.is_null()) {
            platform::Debug::LogError("HomeFlowProfile: a step entry is not a name");
        }
        // An empty entry keeps its place; the flow skips it.
        profile.steps.emplace_back(step);
    }
}

}  // namespace

void HomeFlowSteps::RegisterFactory(const std::string& name, Factory factory) {
    if (name.empty() || !factory) return;
    Table()[name] = StepType{std::move(factory), {}};
}

void HomeFlowSteps::Unregister(const std::string& name) {
    Table().erase(name);
}

HomeFlowStepSO* HomeFlowSteps::Get(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end() || !platform::Engine::Current()) return nullptr;
    StepType& type = it->second;
    if (!type.asset) {
        HomeFlowStepSO* made = type.factory();
        if (!made) return nullptr;
        made->SetName(name);
        if (made->stepName.empty()) made->stepName = name;
        made->SetDontUnloadUnusedAsset(true);
        type.asset = made;
    }
    return type.asset.Get();
}

void HomeFlowSteps::EnsureProfileTypeRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<HomeFlowProfile>(ReadProfile);
        return true;
    }();
    (void)registered;
}

void HomeFlowSteps::RegisterShippedSteps() {
    auto keep = [](const char* name, auto registerIt) {
        if (!Table().contains(name)) registerIt(name);
    };
    keep("MasterPassEndStepSO", [](const char* n) { Register<MasterPassEndStepSO>(n); });
    keep("AdChoiceStepSO", [](const char* n) { Register<AdChoiceStepSO>(n); });
    keep("DailyRewardsStepSO", [](const char* n) { Register<DailyRewardsStepSO>(n); });
    keep("NotificationPermissionStepSO", [](const char* n) { Register<NotificationPermissionStepSO>(n); });
    keep("RateUsStepSO", [](const char* n) { Register<RateUsStepSO>(n); });
    keep("SurveyStepSO", [](const char* n) { Register<SurveyStepSO>(n); });
    keep("WelcomeBackStepSO", [](const char* n) { Register<WelcomeBackStepSO>(n); });
    keep("NoAdsBundleStepSO", [](const char* n) { Register<NoAdsBundleStepSO>(n); });
    keep("NoAdsVipPassDailyStepSO", [](const char* n) { Register<NoAdsVipPassDailyStepSO>(n); });
    keep("NoAdsVipPassExpiredStepSO", [](const char* n) { Register<NoAdsVipPassExpiredStepSO>(n); });
    keep("HardLevelKitSO", [](const char* n) { Register<HardLevelKitSO>(n); });
    // The timed offers' steps.
    keep("WomenDayFollowUpStepSO", [](const char* n) { Register<WomenDayFollowUpStepSO>(n); });
    keep("SpringDayIapFollowUpStepSO", [](const char* n) { Register<SpringDayIapFollowUpStepSO>(n); });
    keep("ValentineIapStepSO", [](const char* n) { Register<ValentineIapStepSO>(n); });
    keep("WomenDayStepSO", [](const char* n) { Register<WomenDayStepSO>(n); });
    keep("SpringDayIapStepSO", [](const char* n) { Register<SpringDayIapStepSO>(n); });
    keep("StarterPackIapStepSO", [](const char* n) { Register<StarterPackIapStepSO>(n); });
    keep("SecretDealStepSO", [](const char* n) { Register<SecretDealStepSO>(n); });
    keep("PurchaseBonusStepSO", [](const char* n) { Register<PurchaseBonusStepSO>(n); });
    keep("BirthdayIap2StepSO", [](const char* n) { Register<BirthdayIap2StepSO>(n); });
    keep("Anniversary1Plus2StepSO", [](const char* n) { Register<Anniversary1Plus2StepSO>(n); });
    keep("Anniversary1Plus2EndStepSO", [](const char* n) { Register<Anniversary1Plus2EndStepSO>(n); });
    keep("NightmareIapStepSO", [](const char* n) { Register<NightmareIapStepSO>(n); });
    keep("SummerOffer1StepSO", [](const char* n) { Register<SummerOffer1StepSO>(n); });
    keep("SummerOffer2StepSO", [](const char* n) { Register<SummerOffer2StepSO>(n); });
    keep("Recurring1Plus1FollowUpStepSO", [](const char* n) { Register<Recurring1Plus1FollowUpStepSO>(n); });
    keep("Recurring1Plus1StepSO", [](const char* n) { Register<Recurring1Plus1StepSO>(n); });
    keep("RecurringOneOrAllStepSO", [](const char* n) { Register<RecurringOneOrAllStepSO>(n); });
    keep("RotationOddIAPRandomStepSO", [](const char* n) { Register<RotationOddIAPRandomStepSO>(n); });
    keep("RotationEvenIAPRandomStepSO", [](const char* n) { Register<RotationEvenIAPRandomStepSO>(n); });
    keep("ChainOfferFollowUpStepSO", [](const char* n) { Register<ChainOfferFollowUpStepSO>(n); });
    keep("ChainOfferStepSO", [](const char* n) { Register<ChainOfferStepSO>(n); });
    keep("PiggyBankFollowUpStepSO", [](const char* n) { Register<PiggyBankFollowUpStepSO>(n); });
    keep("PiggyBankStepSO", [](const char* n) { Register<PiggyBankStepSO>(n); });
    keep("SpecialDealStepSO", [](const char* n) { Register<SpecialDealStepSO>(n); });
    keep("BlackFridayDealFollowUpStepSO", [](const char* n) { Register<BlackFridayDealFollowUpStepSO>(n); });
    keep("BlackFridayDealStepSO", [](const char* n) { Register<BlackFridayDealStepSO>(n); });
    keep("SamePriceBiggerPrizeStepSO", [](const char* n) { Register<SamePriceBiggerPrizeStepSO>(n); });
    keep("DazzlingDropStepSO", [](const char* n) { Register<DazzlingDropStepSO>(n); });
    keep("ChristmasIapBonusStepSO", [](const char* n) { Register<ChristmasIapBonusStepSO>(n); });
    keep("ChristmasIapEndlessStepSO", [](const char* n) { Register<ChristmasIapEndlessStepSO>(n); });
    keep("ChristmasIapWishlistStepSO", [](const char* n) { Register<ChristmasIapWishlistStepSO>(n); });
    keep("ChristmasWishlistFollowUpStepSO", [](const char* n) { Register<ChristmasWishlistFollowUpStepSO>(n); });
    // One guaranteed-card-pack step asset per pack type, by name: a profile entry names its class
    // alone, and the name picks the pack.
    for (const auto& entry : {std::pair{"CardGuaranteedPackStepSO_Gold", ECardGuaranteedPackType::Gold},
                              std::pair{"CardGuaranteedPackStepSO_Rainbow", ECardGuaranteedPackType::Rainbow}}) {
        const ECardGuaranteedPackType type = entry.second;
        keep(entry.first, [type](const char* n) {
            RegisterFactory(n, [type] {
                auto* step = platform::ScriptableObject::CreateInstance<CardGuaranteedPackStepSO>();
                step->packType = type;
                return step;
            });
        });
    }
}

HomeFlowProfile* HomeFlowSteps::LoadProfile() {
    RegisterShippedSteps();
    EnsureProfileTypeRegistered();
    return platform::Resources::Load<HomeFlowProfile>(ProfilePath);
}
