// The pass products' route: the first premium product of a pass runs the pass purchase, grants the
// stage-zero rewards and shows the pass's own success popup; a second pass product bought while
// the pass is already premium grants nothing more and shows nothing.
#include "shop/IAPManagerPassRoute.h"

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "shop/pass/PassPurchaseRewardGranter.h"

void RunPassPurchaseRoute(IAPManager& manager, IAPManager::PurchaseContext& c) {
    TempData::IsPauseUpdateCoinBar = false;
    MasterPassPayload* payload = c.passPayload;
    if (!payload) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "pass product " + c.product.Id() +
                                  " without a pass record");
        return;
    }
    if (payload->purchasePremiumPass) {
        platform::Debug::Log(std::string(IAPManager::LogTag) + "the pass is already bought; " + c.product.Id() +
                             " adds nothing");
        return;
    }
    MasterPassConfigManagement::OnPassPurchaseSuccess(payload, c.product.Id(), c.resolution.UsesCardAlbumRewards);
    if (payload->purchasePremiumPass)
        PassPurchaseRewardGranter::Grant(c.resolution.Rewards, IAPManager::GetPassPurchaseRewardPlacement(payload));
    manager.ShowPurchaseMasterPassSuccessPopup(payload, c.resolution.Rewards, [payload] {
        MasterPassPopup* board = nullptr;
        if (auto* frames = FrameManager::Instance(); frames && frames->TryFindActiveFrameOfType(board)) {
            board->Refresh();
        } else {
            MasterPassConfigManagement::PushMasterPassPopup(payload);
        }
    });
    GameConst::InvokeBuyMasterPass({});
}
