/*
 * Connects the stamp card's screens to the shared UI by handing over templates and function
 * pointers. Registering the home entry only stores BuildButton with its order; the button is made
 * when the home screen calls it with its columns. The pack marker works the same way through a
 * maker that can be cleared again.
 */
#include "events/cards/stamp_card/ui/StampCardUiWiring.h"

#include <utility>

#include "events/cards/stamp_card/ui/StampCardHomeIcon.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardRewardPopup.h"
#include "events/cards/stamp_card/ui/StampCardTimerText.h"
#include "home/screen/HomeEntries.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/RewardCellMarks.h"

namespace {

// The same key registers and unregisters the entry, so both calls must keep using it.
constexpr const char* EntryId = "stamp_card";
// In the right column after the anniversary's button (200).
constexpr int32_t BuildOrder = 300;

// The button, hidden until a cycle is open, with the card's stamps and countdown on it. The icon
// itself stays on the column, which never hides, so it keeps following the card.
void BuildButton(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    platform::Button* button =
        build.button(*build.rightColumn, "RightButtons", StampCardHomeIcon::ButtonName, "Stamps");
    platform::GameObject& face = button->gameObject();
    platform::Text* badge = UiTemplate::TextChild(face, "TxtStamps", {0, 0}, {0, 0}, "");
    badge->SetRaycastTarget(false);
    platform::Text* countdown = UiTemplate::TextChild(face, "TxtTimer", {0, 0}, {0, 0}, "");
    countdown->SetRaycastTarget(false);
    // The timer sits on the countdown's own object and is also handed to the icon below.
    auto* timer = countdown->gameObject().AddComponent<StampCardTimerText>();
    timer->timerText = countdown;
    // The layout finds the two texts by name, so they must exist before this call and keep the
    // names used here. Their zero sizes above are placeholders that get their real values here.
    UiLayout::Apply(
        face, {
                  UiLayout::At("TxtStamps", UiLayout::TopRight, {10, 10}, {80, 44}, UiLayout::Label(30)),
                  UiLayout::At("TxtTimer", UiLayout::Bottom, {0, -34}, {150, 40}, UiLayout::Label(26)),
              });
    auto* icon = build.rightColumn->AddComponent<StampCardHomeIcon>();
    // The icon controls the button's object as its content while living on the column, so hiding
    // the content does not switch the icon off.
    icon->content = &face;
    icon->openButton = button;
    icon->badgeText = badge;
    icon->timer = timer;
}

// Gives the maker slot a plain function that returns the base marker type, so the reward cells
// need not know the stamp card's class.
RewardCellMarker* MakeMarker(platform::GameObject& host) {
    return StampCardPackMarker::Build(host);
}

}  // namespace

void RegisterStampCardTemplates() {
    StampCardPopup::RegisterTemplate();
    StampCardRewardPopup::RegisterTemplate();
}

void RegisterStampCardHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterStampCardHomeEntries() {
    HomeEntries::Unregister(EntryId);
}

void InstallStampCardPackMarkers() {
    // There is one slot for this maker: installing overwrites what it held, and uninstalling sets
    // it to null.
    RewardCellMarkerMakers::stampCardMarker = &MakeMarker;
}

void UninstallStampCardPackMarkers() {
    RewardCellMarkerMakers::stampCardMarker = nullptr;
}
