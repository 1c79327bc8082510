/*
 * Applies a premium or ultimate purchase to the pass record in a fixed order: the record is
 * changed in memory, the skin's hook adds its part, and one save stores both. RunPremium and
 * RunUltimate share the stage zero marking and end by raising the heart change event. The ultimate
 * run also lifts the tokens, so it notes the old token count and stage first and reports the
 * stages in between after the save. Without a record both log an error and change nothing.
 */
#include "events/streaks/season_pass/PassIAPPurchase.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"

namespace {

// The sum is formed in 64 bits and then clamped, so 2,147,483,600 + 100 gives 2,147,483,647
// instead of wrapping to a negative count.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// One "feature_stage" per stage crossed, in increasing order, each with the record's Stage set to
// it.
void ReportCrossedStages(const MasterPassPayload* payload, int32_t stageBefore, int32_t stageAfter) {
    // A player already past the target crosses no stage, so neither the analytics lookup nor its
    // warning is reached.
    if (stageAfter == stageBefore) return;
    const FeatureType type = MasterPassService::GetMetricoveFeatureType(payload);
    FeatureData* feature = Metricove::Data().GetFeatureData(type);
    if (!feature) {
        // Without the feature's record the events could only report a wrong stage.
        platform::Debug::LogWarning(std::string("[MasterPass] no analytics record of ") + Metricove::FeatureName(type) +
                                    "; the stages crossed by the ultimate pass are not reported");
        return;
    }
    // The stage held before is left out and the one reached is included: from 3 to 6 the events
    // carry 4, 5 and 6.
    for (int32_t stage = stageBefore + 1; stage <= stageAfter; ++stage) {
        feature->Stage = stage;
        Metricove::PushFeatureStage(type);
    }
}

}  // namespace

std::vector<int32_t> PassIAPPurchase::AppendStageZero(const std::vector<int32_t>* claimedStages) {
    if (!claimedStages) return {0};
    if (std::find(claimedStages->begin(), claimedStages->end(), 0) != claimedStages->end()) return *claimedStages;
    std::vector<int32_t> appended(*claimedStages);
    appended.push_back(0);
    return appended;
}

void PassIAPPurchase::MarkStageZeroClaimed(MasterPassPayload* payload, bool usesCardAlbumRewards) {
    if (!payload) return;
    std::vector<int32_t>& claimed =
        usesCardAlbumRewards ? payload->premiumStageClaimedAfterStartCardAlbum : payload->premiumStageClaimed;
    // AppendStageZero returns a new vector by value, so the list can be overwritten by a result
    // built from it. A second call finds the 0 and leaves the content as it is.
    claimed = AppendStageZero(&claimed);
}

void PassIAPPurchase::RunPremium(MasterPassPayload* payload, bool usesCardAlbumRewards,
                                 const std::function<void()>& afterStageZero) {
    if (!payload) {
        platform::Debug::LogError("Purchase Pass failed because the input is empty");
        return;
    }
    payload->purchasePremiumPass = true;
    MarkStageZeroClaimed(payload, usesCardAlbumRewards);
    // The hook runs before the save, so what a skin changes in the record is stored together with
    // the purchase.
    if (afterStageZero) afterStageZero();
    MasterPassService::SavePayload(payload);
    TempData::PurchasedMasterPassTicket = true;
    // The pass raises the heart cap: heart displays read it again.
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, 0, 0));
}

void PassIAPPurchase::RunUltimate(MasterPassPayload* payload, bool usesCardAlbumRewards,
                                  const std::function<void()>& afterTokenUpdate) {
    if (!payload) {
        platform::Debug::LogError("Purchase Pass failed because the input is empty");
        return;
    }
    // The ultimate product unlocks the premium track too.
    payload->purchasePremiumPass = true;
    MarkStageZeroClaimed(payload, usesCardAlbumRewards);
    TempData::PurchasedMasterPassTicket = true;

    const int32_t target =
        MasterPassService::ThresholdAt(payload, MasterPassService::GetUltimateSkipTargetStage(payload));
    // Both values must be read before the tokens are lifted: the popup's gain and the crossed
    // stages are differences against them.
    const int32_t before = payload->tokens;
    const int32_t stageBefore = MasterPassService::ConvertToStage(payload, before);
    // Tokens are only ever lifted: a player already past the target keeps what was earned.
    payload->tokens = std::max(target, before);
    // Adds the real gain to what the popup still has to show: 120 tokens lifted to 400 add 280,
    // and a player past the target adds 0. The difference is taken in 64 bits so that it can't
    // overflow before the clamp.
    TempData::PreMasterPassTokenCollectedForPopup =
        SaturatingAdd(TempData::PreMasterPassTokenCollectedForPopup, static_cast<int64_t>(payload->tokens) - before);
    if (afterTokenUpdate) afterTokenUpdate();

    MasterPassService::SavePayload(payload);
    RuzIRE::AddTrackingEventFirebase("master_pass_stage_5");

    ReportCrossedStages(payload, stageBefore, MasterPassService::ConvertToStage(payload, payload->tokens));

    TempData::UseUpdateMasterPassTokenCollectPopup = true;
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, 0, 0));
}
