#include "shop/presentation/PurchaseSuccessPopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

void PurchaseSuccessPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName, [](platform::GameObject& root) { root.AddComponent<PurchaseSuccessPopup>(); },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void PurchaseSuccessPopup::Init(std::vector<Reward> rewards, BigRewardType index,
                                std::function<void(FrameBase*)> actionHide, bool overrideCoin,
                                std::function<void()> actionOnFinishSplash,
                                std::string placementClaimCardPack, bool useOrderedRows, bool useSingleRow) {
    rewards_ = std::move(rewards);
    counts_.reset();
    index_ = index;
    SetActionHide(std::move(actionHide));
    overrideCoin_ = overrideCoin;
    actionOnFinishSplash_ = std::move(actionOnFinishSplash);
    placementClaimCardPack_ = std::move(placementClaimCardPack);
    useOrderedRows_ = useOrderedRows;
    useSingleRow_ = useSingleRow;
    ResetChest();
    ++initCount_;
}

void PurchaseSuccessPopup::Init(int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean,
                                int32_t basket, int32_t heartBonus, BigRewardType index,
                                std::function<void()> actionHide, int32_t caBronze, int32_t caEmerald,
                                int32_t caSilver, int32_t caAmethyst, int32_t caRuby, int32_t caGold,
                                int32_t caRainbow, int32_t noAdMinutes, int32_t rvTicket) {
    rewards_.clear();
    counts_ = Counts{noAds,      coin,      infiHeart,  hole,     clean,  basket,      heartBonus, caBronze,
                     caEmerald,  caSilver,  caAmethyst, caRuby,   caGold, caRainbow,   noAdMinutes, rvTicket};
    index_ = index;
    overrideCoin_ = false;
    actionOnFinishSplash_ = std::move(actionHide);
    placementClaimCardPack_.clear();
    useOrderedRows_ = false;
    useSingleRow_ = false;
    ResetChest();
    ++initCount_;
}

void PurchaseSuccessPopup::SetChestRectScale(std::string picture, float scale) {
    chestPicture_ = std::move(picture);
    chestScale_ = scale;
}

void PurchaseSuccessPopup::ResetChest() {
    // A cached popup shown for another occasion must not keep an earlier caller's chest.
    chestPicture_.clear();
    chestScale_ = 1.f;
}
