// The level kits' purchase routes (routes 18 and 19).
#include "shop/offers/level_kits/LevelKitPurchaseRoutes.h"

#include <string>

#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "shop/offers/level_kits/LevelKitPurchaseRoutes.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// A null home counts as not active, so the two callbacks below may run after the home screen has
// gone or been hidden.
bool IsActive(HomeFrame* home) {
    return home && home->gameObject().activeInHierarchy();
}

void ResumeKitFlow() {
    if (auto* flow = HomeFlowManager::Instance()) flow->ResumeFlow<HardLevelKitSO>("");
}

// Both kits share this path. The success popup is pushed first, but the date and the event are
// handled before its result is checked, so a popup that fails to open doesn't lose the record of
// the purchase.
void RouteLevelKit(Context& c, bool superHard) {
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    GameData* data = GameData::Instance();
    BigRewardType type;
    if (superHard) {
        // The date is stored before the event is raised, so the event's listeners already read
        // today's purchase.
        data->SetLastBuySuperHardLevelKitDate(platform::DateTime::Today());
        GameConst::InvokePurchaseSuperHardLevelKit({});
        // The reward artwork follows the skin last shown: version 1 gives DroneShipping, any other
        // value, 0 included, ArcaneSupply.
        type = data->LastShowSuperHardLevelKitUIVer() == 1 ? BigRewardType::DroneShipping
                                                           : BigRewardType::ArcaneSupply;
    } else {
        data->SetLastBuyHardLevelKitDate(platform::DateTime::Today());
        GameConst::InvokePurchaseHardLevelKit({});
        type = data->LastShowHardLevelKitUIVer() == 1 ? BigRewardType::DoorToDoor : BigRewardType::MagicSpell;
    }
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) +
                                  "the purchase-success popup could not open");
        // With no popup there is no closing callback to resume the held kit step, so it is resumed
        // here.
        ResumeKitFlow();
        return;
    }
    // The callbacks capture this reference, not the context, and check the home screen again each
    // time they run.
    platform::Ref<HomeFrame> home(c.homeScreen);
    popup->Init(
        c.granted, type,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home] {
            ResumeKitFlow();
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}

}  // namespace

void RegisterLevelKitPurchaseRoutes() {
    IAPPurchaseRoutes::Add("hard_level_kit", IAPPurchaseRoute::ForLogicIds(
                                                 18, L::HardLevelKit1, L::HardLevelKit4,
                                                 [](IAPManager&, Context& c) { RouteLevelKit(c, false); }));
    IAPPurchaseRoutes::Add(
        "super_hard_level_kit",
        IAPPurchaseRoute::ForLogicIds(19, L::SuperHardLevelKit1, L::SuperHardLevelKit4,
                                      [](IAPManager&, Context& c) { RouteLevelKit(c, true); }));
}

void UnregisterLevelKitPurchaseRoutes() {
    // The names must match the ones used at registration.
    IAPPurchaseRoutes::Remove("hard_level_kit");
    IAPPurchaseRoutes::Remove("super_hard_level_kit");
}
