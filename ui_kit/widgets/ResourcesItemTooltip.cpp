// The reward cell's click tooltip: which tooltip a cell opens depends on the placement it was
// shown for.
#include <string>
#include <vector>

#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/widgets/ChestTooltipPlacements.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

constexpr int32_t kGridColumns = 5;

// The default grid: five columns, the container's own spacing, no offsets.
void DefaultGrid(TooltipContainer& tooltip, const std::vector<Reward>& rewards, platform::GameObject* pivot,
                 bool upsideDown = false) {
    tooltip.SetContent(rewards, pivot, upsideDown, kGridColumns, 0, -1, {0, 0}, {0, 0});
}

}  // namespace

// A chest with at least one reward is settled entirely inside the first branch and returns there.
// A plain reward, and a chest whose list is empty, fall through to the localized text at the end.
void ResourcesItem::ShowTooltip() {
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!tooltip) return;
    platform::GameObject* pivot = TooltipPivot();
    const std::string& id = EventId();
    const std::vector<Reward>& chest = Rewards();
    if (IsChest() && !chest.empty()) {
        // The lookup may find nothing, and a found placement may leave its upsideDown or onOpen
        // unset, so both the pointer and the function are tested before each call.
        const ChestTooltipPlacement* placement = ChestTooltipPlacements().Find(id);
        if (id == "chain_offer" || id == "christmas_iap_endless") {
            const bool upsideDown = placement && placement->upsideDown && placement->upsideDown(*this);
            DefaultGrid(*tooltip, chest, pivot, upsideDown);
        } else if (id == "spring_iap_gift") {
            // The pattern's entries add up to the number of rewards: five give {2, 3}, while four
            // give the single entry {4}.
            const std::vector<int32_t> pattern =
                chest.size() == 5 ? std::vector<int32_t>{2, 3}
                                  : std::vector<int32_t>{static_cast<int32_t>(chest.size())};
            tooltip->SetContentPattern(chest, pivot, false, pattern);
        } else if (id == "token_collection") {
            // The placement's hook runs before the grid is filled.
            if (placement && placement->onOpen) placement->onOpen();
            DefaultGrid(*tooltip, chest, pivot);
        } else if (id == "master_pass") {
            // Four rewards get two columns, making two full rows instead of three and one; other
            // counts use three.
            tooltip->SetContent(chest, pivot, false, chest.size() == 4 ? 2 : 3, 0, 20, {-30, -20}, {0, 0});
        } else if (id == "recurring_1plus1" || id == "anniversary_1plus2" || id == "christmas_iap_wishlist" ||
                   id == "valentine_iap_deal" || id == "blooming_iap_gift") {
            DefaultGrid(*tooltip, chest, pivot);
        }
        // Any other placement shows no tooltip for a chest.
        return;
    }
    // These ids stay silent for a plain reward or an empty chest, although each opens a grid above
    // when its chest holds rewards.
    if (id == "chain_offer" || id == "christmas_iap_endless" || id == "valentine_iap_deal") return;
    tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString("TOKEN_TOOLTIP_COLLECT"), pivot);
}

void ResourcesItem::ShowTooltip(const std::string& content) {
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(content, TooltipPivot());
}

void ResourcesItem::ShowTooltip(const std::string& content, float width) {
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(content, TooltipPivot(), width, false);
}
