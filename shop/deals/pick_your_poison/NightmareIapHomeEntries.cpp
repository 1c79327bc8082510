#include "shop/deals/pick_your_poison/NightmareIapHomeEntries.h"

#include <utility>

#include "home/screen/HomeEntries.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapDoubleTokenBadge.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapHomeIcon.h"

namespace {

constexpr const char* EntryId = "nightmare_iap";
// Last in the left column, after the anniversary deal's icon.
constexpr int32_t BuildOrder = 700;

// The icon wakes with the screen and hides itself until the offer is on show.
void BuildIcon(HomeEntryBuild& build) {
    platform::GameObject& poisonObject =
        build.button(build.leftColumn, "LeftButtons", "NightmareIapHomeIcon", "Poison")->gameObject();
    NightmareIapHomeIcon::BuildOn(poisonObject);
    poisonObject.SetActive(true);
}

// The boost's badge on the Play button; it takes no touches.
void BuildBadge(platform::GameObject& play, ButtonPlayHome& button) {
    button.doubleTokenBadge = NightmareIapDoubleTokenBadge::BuildUnder(play);
}

}  // namespace

void RegisterNightmareIapHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildIcon};
    entry.buildOnPlay = &BuildBadge;
    HomeEntries::Register(EntryId, std::move(entry));
    NightmareIapBanner::RegisterLeaderboardHost();
}

void UnregisterNightmareIapHomeEntries() {
    HomeEntries::Unregister(EntryId);
    NightmareIapBanner::UnregisterLeaderboardHost();
}
