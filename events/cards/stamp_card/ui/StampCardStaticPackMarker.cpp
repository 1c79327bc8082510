/*
 * Builds a hidden badge for a pictured pack and switches it as the stamp card's state changes.
 * Build puts the component on the holder and the artwork on a child, so hiding the badge leaves
 * the component itself able to listen and show it again. Enabling subscribes Refresh and runs it
 * once to catch up; disabling removes the subscription.
 */
#include "events/cards/stamp_card/ui/StampCardStaticPackMarker.h"

#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

StampCardStaticPackMarker* StampCardStaticPackMarker::Build(platform::GameObject& parent, CardPackType type,
                                                            platform::Vector2 position,
                                                            platform::Vector2 size) {
    platform::GameObject* holder = UiTemplate::Child(parent, "StampMark", position, size);
    platform::GameObject* badge = UiTemplate::Child(*holder, "Visual", {0, 0}, size);
    auto* image = badge->AddComponent<platform::Image>();
    image->SetSprite("ic_stamp_card_marker");
    image->SetColor(UiPalette::Badge);
    image->SetRaycastTarget(false);
    UiTemplate::TextChild(*badge, "TxtAmount", {0, 0}, size, "+1")->SetRaycastTarget(false);
    UiLayout::Apply(*holder, {UiLayout::Paint("Visual/TxtAmount", UiLayout::Label(24))});
    badge->SetActive(false);
    auto* made = holder->AddComponent<StampCardStaticPackMarker>();
    made->cardPackType = type;
    made->visual = badge;
    return made;
}

void StampCardStaticPackMarker::OnEnable() {
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->StateChanged.Add(this, &StampCardStaticPackMarker::Refresh);
        // Remembered so that OnDisable unsubscribes from this same manager, whatever Find returns
        // by then.
        subscribed_ = manager;
    }
    Refresh();
}

void StampCardStaticPackMarker::OnDisable() {
    if (StampCardManager* manager = subscribed_.Get())
        manager->StateChanged.Remove(this, &StampCardStaticPackMarker::Refresh);
    subscribed_.Reset();
}

void StampCardStaticPackMarker::Refresh() {
    platform::GameObject* shown = visual.Get();
    if (!shown) return;
    StampCardManager* manager = StampCardManager::Find();
    // The manager test comes first because the last condition calls through it; with no manager
    // the badge is hidden.
    shown->SetActive(manager && StampCardPackMarker::IsStampPack(cardPackType) &&
                     manager->IsCurrentCycleAvailable());
}
