/*
 * Reads the game's shared tooltip as text and drives a look at it across several calls. The owner
 * taps an anchor, calls Tapped, then calls Step until it answers false. Step goes from Showing to
 * Closing once the bubble is read, and to Idle when it is gone or a time bound has passed. Time
 * comes in from the caller, so Tapped and Step must be given the same clock.
 */
#include "HostTooltips.h"

#include <fmt/format.h>

#include <utility>

#include "HostHome.h"
#include "HostPackTooltip.h"
#include "HostSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace tanglory {

std::optional<std::string> ShownTooltip() {
    TooltipContainer* tooltip = TooltipContainer::Instance();
    if (!tooltip || !tooltip->Showing() || !tooltip->boxContent ||
        !tooltip->boxContent->gameObject().activeInHierarchy())
        return std::nullopt;
    std::string line;
    if (const platform::Text* text = tooltip->defaultData.txtContent.Get(); text && !text->text().empty())
        line = "\"" + text->text() + "\" ";
    std::string rewards;
    for (const TooltipContainer::ResourceItemObject& row : tooltip->Rows()) {
        if (!row.layout || !row.layout->gameObject().activeInHierarchy()) continue;
        for (const platform::Ref<ResourcesItem>& ref : row.objects) {
            const ResourcesItem* cell = ref.Get();
            if (!cell || !cell->gameObject().activeInHierarchy() || !cell->HasShown()) continue;
            const ResourcesItem::Shown& shown = cell->GetShown();
            rewards += (rewards.empty() ? "" : ", ") + RewardText(Reward(shown.type, shown.amount));
        }
    }
    // The text part ends in a space meant to set off the rewards; without rewards that last
    // character is cut, leaving just the quoted text.
    if (rewards.empty()) return line.empty() ? std::string("nothing") : line.substr(0, line.size() - 1);
    return line + rewards;
}

void TooltipLook::Tapped(double now, std::string what) {
    stage_ = Stage::Showing;
    what_ = std::move(what);
    since_ = now;
}

bool TooltipLook::Step(double now) {
    switch (stage_) {
        case Stage::Idle: return false;
        case Stage::Showing:
            // Tried before the bound is checked, so a bubble found after a long gap between looks
            // is still read.
            if (const std::optional<std::string> shown = ShownTooltip()) {
                Print(fmt::format("{} tooltip: {}", what_, *shown));
            } else if (now - since_ < kLandSeconds) {
                return true;
            } else {
                Print(what_ + " tooltip: none shown");
                stage_ = Stage::Idle;
                return false;
            }
            // Read, then put away at the next look.
            stage_ = Stage::Closing;
            // The clock starts again, so closing has a bound of its own: a bubble read at 2.9 has
            // until 5.9 to go.
            since_ = now;
            return true;
        case Stage::Closing:
            if (!TooltipContainer::IsShowing()) {
                stage_ = Stage::Idle;
                return false;
            }
            if (now - since_ >= kLandSeconds) {
                Print(what_ + " tooltip: still open");
                stage_ = Stage::Idle;
                return false;
            }
            // Repeated at each look until the bubble is gone or the bound has passed.
            TapBareSpot();
            return true;
    }
    return false;
}

}  // namespace tanglory
