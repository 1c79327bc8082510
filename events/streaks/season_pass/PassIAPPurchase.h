#pragma once
// What a season-pass purchase changes in the pass record: the premium track unlocked, stage
// zero's premium reward marked as taken (the purchase hands it out) and, for the ultimate
// product, the tokens lifted ten stages. One object per purchase, holding no state; the pass
// configuration picks the class of the record's skin.
#include <cstdint>
#include <functional>
#include <vector>

struct MasterPassPayload;

class PassIAPPurchase {
  public:
    virtual ~PassIAPPurchase() = default;

    virtual void OnPurchasePremiumSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) = 0;
    virtual void OnPurchaseUltimateSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) = 0;

    // Replaces the claimed premium stages (the card-album list when usesCardAlbumRewards) by the
    // list with stage 0 appended. Nothing without a record.
    static void MarkStageZeroClaimed(MasterPassPayload* payload, bool usesCardAlbumRewards);
    // The list unchanged when it already holds 0, else a copy with 0 appended; none gives {0}.
    static std::vector<int32_t> AppendStageZero(const std::vector<int32_t>* claimedStages);
    static std::vector<int32_t> AppendStageZero(const std::vector<int32_t>& claimedStages) {
        return AppendStageZero(&claimedStages);
    }

  protected:
    // The two purchases as every skin runs them. The hooks run where a skin adds its own change:
    // right after stage zero is marked (premium) and right after the token update, before the
    // save (ultimate).
    static void RunPremium(MasterPassPayload* payload, bool usesCardAlbumRewards,
                           const std::function<void()>& afterStageZero);
    static void RunUltimate(MasterPassPayload* payload, bool usesCardAlbumRewards,
                            const std::function<void()>& afterTokenUpdate);
};
