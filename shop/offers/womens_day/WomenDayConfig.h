#pragma once
// The women's-day gift's ladder levels ("Configs/WomenDayConfig"): each a paid pack, sold twice
// per level, and a free pack earned by each purchase. Read-only at run time; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/Reward.h"
#include "events/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct WomenDayPackage {
    std::string packName;
    std::vector<RewardPreview> iapPack;
    std::vector<RewardPreview> freePack;
};

class WomenDayConfig : public Quickfen::SingletonSO<WomenDayConfig> {
  public:
    static constexpr const char* Path = "Configs/WomenDayConfig";
    static constexpr const char* DefaultPackName = "blooming_gift_iap_nonpayer";

    static WomenDayConfig* Instance();
    static void EnsureRegistered();

    std::vector<WomenDayPackage> womenDayPackages;

    // The number of ladder levels (0 without the asset).
    static int32_t GetMaxPackage();
    // The pack name of levels 1 to 4; DefaultPackName for any other level.
    static std::string GetPackName(int32_t level);
    // That level's paid (or free) pack totalled into the six offer kinds; none outside the ladder.
    static std::optional<std::vector<Reward>> GetPackReward(int32_t level, bool isFree);
    // Claims every pending free pack (RewardFree and UpdateFreePack per pack, each from the free
    // level current at its claim) and answers their rewards summed per kind; none without a
    // payload. Grants nothing itself.
    static std::optional<std::vector<Reward>> GetAllRewardAvailable();
    // Presents a level's paid or free pack in the purchase-success popup (it grants nothing: the
    // purchase manager has granted a paid pack, the claim a free one), then runs finishAction.
    // Without the level or the popup it logs that and runs finishAction at once, so whoever
    // blocked input for the presentation releases it.
    static void ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction);
};
