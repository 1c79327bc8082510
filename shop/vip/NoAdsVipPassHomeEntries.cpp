/*
 * Hooks the pass into the home screen with one entry: a builder for the left column and a test
 * that hides the ordinary no-ads button. BuildIcon only creates and wires the objects, with the
 * content hidden; NoAdsVipPassHomeIcon decides from then on what shows. Registering and
 * unregistering share EntryId, so both must use the same id.
 */
#include "shop/vip/NoAdsVipPassHomeEntries.h"

#include <utility>

#include "home/screen/HomeEntries.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassHomeIcon.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

bool NoAdsVipPassHomeOps::NoAdsVipPassRemoteEnabled() {
    return NoAdsVipPass::RemoteEnabled();
}

namespace {

constexpr const char* EntryId = "no_ads_vip_pass";
// In the left column after the super out-of-coins button.
constexpr int32_t BuildOrder = 300;

// The icon keeps its own object on, so its expiry wait runs; only its content shows, and its
// layout element leaves the column while the content is hidden.
void BuildIcon(HomeEntryBuild& build) {
    constexpr platform::Vector2 ButtonSize{130, 130};
    platform::GameObject* vipIcon = UiTemplate::Child(build.leftColumn, "NoAdsVipPassHomeIcon", {0, 0}, ButtonSize);
    // Starts out of the layout to match the hidden content. It is added before the icon component,
    // whose Awake looks it up.
    vipIcon->AddComponent<platform::LayoutElement>()->SetIgnoreLayout(true);
    platform::Button* vipButton = UiTemplate::ButtonChild(*vipIcon, "Content", {0, 0}, ButtonSize);
    vipButton->gameObject().SetActive(false);
    auto* vip = vipIcon->AddComponent<NoAdsVipPassHomeIcon>();
    vip->content = &vipButton->gameObject();
    vip->slot = vipButton->gameObject().GetComponent<platform::Image>();
    vip->iconSlot = UiTemplate::RectOf(*UiTemplate::Child(vipButton->gameObject(), "IconSlot", {0, 12}, {110, 86}));
    vip->stateLabel = UiTemplate::TextChild(vipButton->gameObject(), "Txt", {0, -44}, {130, 40}, "");
    // The label lies over the button, so it must not catch the taps meant for it.
    vip->stateLabel->SetRaycastTarget(false);
    vip->button = vipButton->gameObject().AddComponent<KitButton>();
}

}  // namespace

void RegisterNoAdsVipPassHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildIcon};
    // Evaluated at each call, so a changed remote value counts without registering again. Only the
    // switch matters, not the level or what can be sold: a player below the level gate loses the
    // no-ads button as well.
    entry.hidesNoAdsButton = [] { return NoAdsVipPassHomeOps::Current().NoAdsVipPassRemoteEnabled(); };
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterNoAdsVipPassHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
