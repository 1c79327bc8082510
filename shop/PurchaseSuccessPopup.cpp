/*
 * Registers a template whose root carries nothing but the popup component, and keeps the arguments
 * of the latest Init for the accessors to read back.
 */
#include "shop/PurchaseSuccessPopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

void PurchaseSuccessPopup::RegisterTemplate() {
    // A repeated call ends here, so the template registered first stays in place.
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
    index_ = index;
    SetActionHide(std::move(actionHide));
    overrideCoin_ = overrideCoin;
    actionOnFinishSplash_ = std::move(actionOnFinishSplash);
    placementClaimCardPack_ = std::move(placementClaimCardPack);
    useOrderedRows_ = useOrderedRows;
    useSingleRow_ = useSingleRow;
    // Counts the Init calls on this instance; unlike the fields above, which each call overwrites,
    // it keeps growing when the popup is reused.
    ++initCount_;
}
