/*
 * Builds the "+1" badge and decides when it shows. Two things drive it: the pack set on the cell
 * through Configure or Clear, and the manager's state, which is followed while the component is
 * enabled. Both meet in Refresh, which works out visibility afresh each time, so the order in
 * which they change does not matter.
 */
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"

#include "events/cards/CardPackReward.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardProgressionService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

StampCardPackMarker* StampCardPackMarker::Build(platform::GameObject& parent, platform::Vector2 position,
                                                platform::Vector2 size) {
    platform::GameObject* holder = UiTemplate::Child(parent, "StampMarker", position, size);
    // The badge is a separate child because hiding the object that carries the component would
    // disable it and end its subscription, and the marker could not reappear by itself.
    platform::GameObject* badge = UiTemplate::Child(*holder, "Marker", {0, 0}, size);
    auto* image = badge->AddComponent<platform::Image>();
    image->SetSprite("ic_stamp_card_marker");
    image->SetColor(UiPalette::Badge);
    // Neither the badge nor its text takes touches, so a tap on the marker can reach what lies
    // beneath.
    image->SetRaycastTarget(false);
    platform::Text* text = UiTemplate::TextChild(*badge, "TxtAmount", {0, 0}, size, "+1");
    text->SetRaycastTarget(false);
    UiLayout::Apply(*holder, {UiLayout::Paint("Marker/TxtAmount", UiLayout::Label(28))});
    badge->SetActive(false);
    auto* made = holder->AddComponent<StampCardPackMarker>();
    // Set only after the component exists. Refresh checks both references, so a call before this
    // point changes nothing.
    made->marker = badge;
    made->amountText = text;
    return made;
}

void StampCardPackMarker::OnEnable() {
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->StateChanged.Add(this, &StampCardPackMarker::Refresh);
        subscribed_ = manager;
    }
    Refresh();
}

void StampCardPackMarker::OnDisable() {
    if (StampCardManager* manager = subscribed_.Get())
        manager->StateChanged.Remove(this, &StampCardPackMarker::Refresh);
    subscribed_.Reset();
}

void StampCardPackMarker::Configure(Reward::Type type) {
    // For a reward that is no card pack this stores false and leaves cardPackType at Bronze, so
    // the Refresh below hides the marker.
    _hasSupportedPack = TryResolveCardPackType(type, cardPackType);
    Refresh();
}

void StampCardPackMarker::Configure(CardPackType type) {
    cardPackType = type;
    // Set for whatever type is passed in; Refresh still hides packs that earn no stamp.
    _hasSupportedPack = true;
    Refresh();
}

void StampCardPackMarker::Clear() {
    // Dropping the flag, not just hiding the badge, keeps a later state change from showing it
    // again.
    _hasSupportedPack = false;
    if (platform::GameObject* shown = marker.Get()) shown->SetActive(false);
}

void StampCardPackMarker::Refresh() {
    if (platform::Text* text = amountText.Get()) text->SetText("+1");
    StampCardManager* manager = StampCardManager::Find();
    // All conditions must hold. A Ruby pack set while no cycle is open stays hidden, then appears
    // on the first state change after one opens.
    const bool shown =
        _hasSupportedPack && IsStampPack(cardPackType) && manager && manager->IsCurrentCycleAvailable();
    if (platform::GameObject* object = marker.Get()) object->SetActive(shown);
}

bool StampCardPackMarker::IsShown() const {
    const platform::GameObject* object = marker.Get();
    return object && object->activeSelf();
}

bool StampCardPackMarker::TryResolveCardPackType(Reward::Type type, CardPackType& packType) {
    packType = ToCardPackType(type);
    if (packType != CardPackType::None) return true;
    // The output is written on failure too, so the caller never keeps None.
    packType = CardPackType::Bronze;
    return false;
}

bool StampCardPackMarker::IsStampPack(CardPackType type) {
    return StampCardProgressionService::IsQualifyingPack(type);
}
