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
    // The analytics pack name by level: fixed names for 1 to 4, DefaultPackName for any other
    // level (the package's own packName is not used for this).
    static std::string GetPackName(int32_t level);
    // That level's paid (free) previews; null when the level is outside the ladder or the side is
    // empty.
    static const std::vector<RewardPreview>* GetIapPackById(int32_t packageId);
    static const std::vector<RewardPreview>* GetFreePackById(int32_t packageId);
    // That level's paid (or free) pack totalled into the six offer kinds; none outside the ladder.
    static std::optional<std::vector<Reward>> GetPackReward(int32_t level, bool isFree);
    // Claims every pending free pack (RewardFree and UpdateFreePack per pack, each from the free
    // level current at its claim) and answers their rewards summed per kind; none without a
    // payload. Grants nothing itself.
    static std::optional<std::vector<Reward>> GetAllRewardAvailable();
    // Grants one side of a level at once (the six kinds summed, through the one reward path), then
    // presents it: its plain rewards in the purchase-success popup, then each chest in turn with
    // the open Women's Day popup's chest animation and its own success popup, the coin bar
    // counting to the running coin total. finishAction runs after the last step. Without the
    // level it grants nothing, logs an error and runs finishAction at once, so whoever blocked
    // input for the presentation releases it; without the popups the chests are granted but
    // skipped in the presentation.
    static void ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction);
};
