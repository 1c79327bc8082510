/*
 * Completes a purchase of the special deal and answers which pack and pack name belong to a price
 * tier. OnPurchaseComplete reads the tier through CurrentPriceId, turns it into a package with
 * ResolvePackage and into a name with GetPackName, then marks, announces, grants and presents in
 * that order. It pauses the home flow at SpecialDealStepSO, and from then on every way out has to
 * resume it: the popup's end callback, or the branch for a popup that did not open.
 */
#include "shop/special_deal/SpecialDealService.h"

#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/special_deal/SpecialDealConfig.h"
#include "shop/special_deal/SpecialDealStepSO.h"

namespace {

bool IsActive(HomeFrame* home) {
    return home && home->gameObject().activeInHierarchy();
}

}  // namespace

std::string SpecialDealService::GetPackName(int32_t index) {
    const GameData* record = GameData::Instance();
    // A missing record counts as the older logic, so the index does not matter here.
    if (!record || !record->IsNewSpecialDealLogic()) return "specialdeal";
    switch (index) {
        case 0:
            return "specialdealsmall";
        case 1:
            return "specialdealmedium";
        case 2:
            return "specialdealbig";
        default:
            return "";
    }
}

int32_t SpecialDealService::CurrentPriceId() {
    const GameData* record = GameData::Instance();
    return record ? record->SpecialDealPriceId() : 0;
}

const SpecialDealPackage* SpecialDealService::ResolvePackage(int32_t priceId) {
    const SpecialDealConfig* config = SpecialDealConfig::Instance();
    if (!config) return nullptr;
    // Price ids start at 1 and packages at 0: id 3 asks for index 2. Without a record the id is 0
    // and the index asked for is -1.
    if (const SpecialDealPackage* package = config->GetPackage(priceId - 1)) return package;
    if (!config->DefaultPackage) return nullptr;
    platform::Debug::LogWarning(std::string(LogTag) + "no pack for price tier " + std::to_string(priceId) +
                                ": the default pack stands in");
    // Points into the config asset and is not a copy, so callers must not keep it past a reload.
    return &*config->DefaultPackage;
}

void SpecialDealService::OnPurchaseComplete(HomeFrame* homeScreen) {
    const int32_t priceId = CurrentPriceId();
    const SpecialDealPackage* package = ResolvePackage(priceId);
    if (!package) {
        // Nothing to grant: the deal stays on sale rather than being marked bought for nothing.
        platform::Debug::LogError(std::string(LogTag) + "no pack configured for price tier " +
                                  std::to_string(priceId) + ": nothing granted");
        return;
    }
    // Copied before anything runs that could reload the asset.
    const std::vector<Reward> rewards = OfferPackRewards::Total({&package->reward});
    const std::string packName = GetPackName(priceId - 1);

    // Set before the event is raised, so a listener that reads the flag already finds the deal
    // bought.
    RuzIRE::SetIsBuySpecialDeal(true);
    GameConst::InvokeBuySpecialDeal(SpecialDealArgs{});
    if (auto* flow = HomeFlowManager::Instance())
        flow->PauseFlow<SpecialDealStepSO>("special_deal_purchased");

    RewardUtils::GrantRewards(rewards, RewardReason, packName, true, true, true);
    TempData::IsPauseUpdateCoinBar = true;

    // Both callbacks run after this function has returned and carry this reference by value. They
    // test it again through IsActive, so a home screen that is null, gone or inactive is left
    // alone.
    platform::Ref<HomeFrame> home(homeScreen);
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        // Granted already; without the presentation the flow must not stay paused.
        platform::Debug::LogError(std::string(LogTag) + "the purchase-success popup could not open");
        TempData::IsPauseUpdateCoinBar = false;
        if (auto* flow = HomeFlowManager::Instance())
            flow->ResumeFlow<SpecialDealStepSO>("special_deal_reward_not_shown");
        return;
    }
    popup->Init(
        rewards, BigRewardType::Iap,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home] {
            // Outside the home test on purpose of order: the flow resumes even when the home
            // screen is no longer active, otherwise it would stay paused at the step.
            if (auto* flow = HomeFlowManager::Instance())
                flow->ResumeFlow<SpecialDealStepSO>("special_deal_reward_closed");
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}
