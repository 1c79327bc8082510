#pragma once
// The women's-day gift's ladder levels ("Configs/WomenDayConfig"): each a paid pack, sold twice
// per level, and a free pack earned by each purchase. Read-only at run time; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

class HomeFrame;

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
    // input for the presentation releases it. Without a showing Women's Day popup (a purchase
    // hides it) each chest still gets its success popup, without the chest animation.
    static void ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction);
    // A verified purchase of a level's product (logic id BloomingGiftNonPayers + level): the one
    // entry of the purchase manager. The player paid for that level, so its paid side is granted
    // and presented whatever the session holds, with the home input blocked meanwhile. Only a
    // purchase of the level the ladder is on counts (BuyPack: one more purchase, one more free
    // pack); without a session, or for another level, the purchase earns no free pack. After the
    // presentation the popup opens again (home_popup) while the offer can show; otherwise the
    // home flow held by the popup's purchase goes on. A level outside the ladder grants nothing,
    // logs an error and lets the flow go on.
    static void HandleVerifiedPurchase(HomeFrame* homeScreen, int32_t level);
};
