/*
 * Supplies what sets the super-hard kit's card apart from the shared offer base: both skins'
 * artwork, the timer text, and the stored skin version and end time. The template holds both skins
 * at once, and the version decides which one is visible. Version and end time are read from the
 * player data on each call, so nothing is cached here.
 */
#include "shop/offers/level_kits/SuperHardLevelKitOffer.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"

void SuperHardLevelKitOffer::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* offer = root.AddComponent<SuperHardLevelKitOffer>();
        offer->droneShippingBackground = UiTemplate::Child(root, "DroneShippingBackground", {0, 0}, {900, 700});
        offer->arcaneSupplyBackground = UiTemplate::Child(root, "ArcaneSupplyBackground", {0, 0}, {900, 700});
        // The title is kept as its game object, not its text, because it is only switched on and
        // off.
        offer->droneShippingTitle =
            &UiTemplate::TextChild(root, "DroneShippingTitle", {0, 320}, {700, 80}, "Drone Shipping Pack")->gameObject();
        offer->arcaneSupplyTitle =
            &UiTemplate::TextChild(root, "ArcaneSupplyTitle", {0, 320}, {700, 80}, "Arcane Supply Pack")->gameObject();
        Build(root, *offer);
    });
}

std::string SuperHardLevelKitOffer::FormatTimer(platform::TimeSpan remaining) const {
    // The span's minutes and seconds parts: an hour and more (only after a clock change) drops
    // its hours.
    return platform::Format("{0:D2}:{1:D2}", remaining.Minutes(), remaining.Seconds());
}

int32_t SuperHardLevelKitOffer::GetLastShowUIVer() const {
    const GameData* data = GameData::Instance();
    // Without player data the version is 0, which selects the arcane-supply artwork.
    return data ? data->LastShowSuperHardLevelKitUIVer() : 0;
}

platform::DateTime SuperHardLevelKitOffer::GetEndTime() const {
    GameData* data = GameData::Instance();
    // Without player data the end is the earliest date, so the kit reads as long over.
    return data ? data->SuperHardLevelKitEndTime() : platform::DateTime::MinValue();
}

void SuperHardLevelKitOffer::SetBackgroundsAndTitlesActive(int32_t uiVersion) {
    // Each pair is set on its own condition, so version 2 hides all four objects.
    for (auto* object : {droneShippingBackground.Get(), droneShippingTitle.Get()})
        if (object) object->SetActive(uiVersion == 1);
    for (auto* object : {arcaneSupplyBackground.Get(), arcaneSupplyTitle.Get()})
        if (object) object->SetActive(uiVersion == 0);
}
