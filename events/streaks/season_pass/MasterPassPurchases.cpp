// The season pass's side of a pass purchase: which products belong to a pass, which purchase
// object runs for the record's skin, and the popups the purchase code asks for.
#include <algorithm>
#include <memory>
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "events/streaks/season_pass/FestivePassIAPPurchase.h"
#include "events/streaks/season_pass/HalloweenPassIAPPurchase.h"
#include "events/streaks/season_pass/MasterPassIAPPurchase.h"
#include "events/streaks/season_pass/SummerPassIAPPurchase.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"

namespace {

// The entry of the record's effective skin, found quietly: asking about a product is no error.
const MasterPassConfigManagement::Data* PassData(const MasterPassPayload* payload) {
    auto* management = payload ? MasterPassConfigManagement::Instance() : nullptr;
    const MasterPassConfigManagement::Data* data = nullptr;
    return management && management->TryGetData(payload, data) ? data : nullptr;
}

}  // namespace

bool MasterPassConfigManagement::IsPassIAP(const MasterPassPayload* payload, const std::string& productId) {
    const Data* data = PassData(payload);
    if (!data || productId.empty()) return false;
    return productId == data->premiumPassIAP || productId == data->ultimatePassIAP;
}

bool MasterPassConfigManagement::IsUltimatePassIAP(const MasterPassPayload* payload, const std::string& productId) {
    const Data* data = PassData(payload);
    return data && !productId.empty() && productId == data->ultimatePassIAP;
}

StageZeroPurchaseRewardResolution MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(
    const MasterPassPayload* payload) {
    // The stored skin, as the success popup: the purchase grants what the popup then shows.
    auto* management = payload ? MasterPassConfigManagement::Instance() : nullptr;
    const Data* data = nullptr;
    return management && management->TryGetDataForPayloadEventId(payload, data)
               ? data->config.ResolveStageZeroPurchaseRewards(payload)
               : StageZeroPurchaseRewardResolution::Empty();
}

namespace {

// The purchase class of a skin; none for a skin without one.
std::unique_ptr<PassIAPPurchase> MakePassPurchase(int32_t skin) {
    switch (skin) {
        case 0: return std::make_unique<MasterPassIAPPurchase>();
        case 1: return std::make_unique<FestivePassIAPPurchase>();
        case 2: return std::make_unique<SummerPassIAPPurchase>();
        case 3: return std::make_unique<HalloweenPassIAPPurchase>();
        default: return nullptr;
    }
}

}  // namespace

bool MasterPassConfigManagement::HasPurchaseClass(const MasterPassPayload* payload) {
    return payload && MakePassPurchase(MasterPassService::GetEffectiveEventId(payload)) != nullptr;
}

bool MasterPassConfigManagement::OnPassPurchaseSuccess(MasterPassPayload* payload, const std::string& productId,
                                                       bool usesCardAlbumRewards) {
    if (!payload) {
        platform::Debug::LogError("Purchase Pass failed because the input is empty");
        return false;
    }
    const int32_t skin = MasterPassService::GetEffectiveEventId(payload);
    std::unique_ptr<PassIAPPurchase> purchase = MakePassPurchase(skin);
    if (!purchase) {
        platform::Debug::LogError("[MasterPass] no pass purchase for skin " + std::to_string(skin) +
                                  ": the pass is not changed");
        return false;
    }
    if (IsUltimatePassIAP(payload, productId))
        purchase->OnPurchaseUltimateSuccess(payload, usesCardAlbumRewards);
    else
        purchase->OnPurchasePremiumSuccess(payload, usesCardAlbumRewards);
    return true;
}

MasterPassPurchaseSuccessPopup* MasterPassConfigManagement::PushMasterPassPurchaseSuccessPopup(
    const MasterPassPayload* payload) {
    if (!payload) {
        platform::Debug::LogError(
            "An error occurs when getting the MasterPassPurchaseSuccessPopup because the input is empty");
        return nullptr;
    }
    // The stored skin: the popup shows what the purchase granted from that skin's table.
    const std::string noEntry =
        "No the MasterPassPurchaseSuccessPopup was found that matches the id " + std::to_string(payload->eventId);
    auto* management = MasterPassConfigManagement::Instance();
    const Data* data = nullptr;
    if (!management || !management->TryGetDataForPayloadEventId(payload, data)) {
        platform::Debug::LogError(noEntry);
        return nullptr;
    }
    FrameManager* manager = FrameManager::Instance();
    MasterPassPurchaseSuccessPopup* popup =
        manager && !data->successPopupPrefabPath.empty()
            ? manager->Push<MasterPassPurchaseSuccessPopup>(data->successPopupPrefabPath)
            : nullptr;
    if (!popup) {
        platform::Debug::LogError("Failed to load the MasterPassPurchaseSuccessPopup from path: " +
                                  data->successPopupPrefabPath);
        platform::Debug::LogError(noEntry);
    }
    return popup;
}

int32_t MasterPassService::GetUltimateSkipTargetStage(const MasterPassPayload* payload) {
    if (!payload) return 0;
    auto* management = MasterPassConfigManagement::Instance();
    const int32_t maxStage = management ? management->MaxStage(payload) : 0;
    const int32_t current = ConvertToStage(payload, payload->tokens);
    // Widened: the sum must not wrap for a stage near the largest number.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(current) + 10, maxStage));
}
