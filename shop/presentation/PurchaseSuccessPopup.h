#pragma once
// The reward presentation shown after a purchase or a claim: the rewards in rows under a title
// and big-reward art chosen by the occasion. Only the two Init forms are here (the list form and
// the fixed-count form), keeping what they were given; the rows, the art, the splash, the coin count-up and the card-pack opening come with
// the purchase presentation and its template.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/Reward.h"
#include "home/frames/FrameBase.h"
#include "shop/BigRewardType.h"

class PurchaseSuccessPopup : public FrameBase {
  public:
    // The name the template is registered under (the class's simple name, where FrameManager
    // looks for it).
    static constexpr const char* TemplateName = "PurchaseSuccessPopup";
    // Registers a template: a UI root carrying the popup (idempotent).
    static void RegisterTemplate();

    // actionHide becomes the popup's one-shot hide callback; actionOnFinishSplash runs when the
    // presentation has finished; placementClaimCardPack is where opened card packs are reported.
    void Init(std::vector<Reward> rewards, BigRewardType index, std::function<void(FrameBase*)> actionHide,
              bool overrideCoin, std::function<void()> actionOnFinishSplash,
              std::string placementClaimCardPack, bool useOrderedRows = false, bool useSingleRow = false);

    // The fixed amounts of the count form, in the form's argument order.
    struct Counts {
        int32_t noAds = 0, coin = 0, infiHeart = 0, hole = 0, clean = 0, basket = 0, heartBonus = 0;
        int32_t caBronze = 0, caEmerald = 0, caSilver = 0, caAmethyst = 0, caRuby = 0, caGold = 0, caRainbow = 0;
        int32_t noAdMinutes = 0, rvTicket = 0;
        bool operator==(const Counts&) const = default;
    };

    // The fixed-count form. actionHide is kept as the finish callback (what runs when the
    // presentation has finished), not as the frame's hide callback: callers that need one set
    // onHidden after Init. The list of rewards is cleared; Counts() holds the amounts.
    void Init(int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
              int32_t heartBonus, BigRewardType index, std::function<void()> actionHide, int32_t caBronze,
              int32_t caEmerald, int32_t caSilver, int32_t caAmethyst, int32_t caRuby, int32_t caGold,
              int32_t caRainbow, int32_t noAdMinutes, int32_t rvTicket);

    const std::vector<Reward>& Rewards() const { return rewards_; }
    // Set by the last count-form Init, cleared by a list-form one.
    const std::optional<Counts>& CountForm() const { return counts_; }
    BigRewardType Index() const { return index_; }
    bool OverrideCoin() const { return overrideCoin_; }
    const std::function<void()>& ActionOnFinishSplash() const { return actionOnFinishSplash_; }
    const std::string& PlacementClaimCardPack() const { return placementClaimCardPack_; }
    bool UseOrderedRows() const { return useOrderedRows_; }
    bool UseSingleRow() const { return useSingleRow_; }
    int InitCount() const { return initCount_; }

    // Replaces the chest picture (a sprite name) and its scale; the presentation's chest art
    // uses them. An empty picture keeps the occasion's own chest. Every Init resets both, so call
    // it after Init.
    void SetChestRectScale(std::string picture, float scale);
    const std::string& ChestPicture() const { return chestPicture_; }
    float ChestScale() const { return chestScale_; }

  private:
    void ResetChest();

    std::vector<Reward> rewards_;
    std::optional<Counts> counts_;
    BigRewardType index_ = BigRewardType::Iap;
    bool overrideCoin_ = false;
    std::function<void()> actionOnFinishSplash_;
    std::string placementClaimCardPack_;
    bool useOrderedRows_ = false;
    bool useSingleRow_ = false;
    int initCount_ = 0;
    std::string chestPicture_;
    float chestScale_ = 1.f;
};
