/*
 * Builds the hard kit's card template and supplies what LevelKitOfferBase needs for this kit: the
 * timer text, the recorded look, the end time and the artwork switch. Both artworks are present in
 * the template, and the version number decides which background and title are active.
 */
#include "shop/offers/level_kits/HardLevelKitOffer.h"

#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"

void HardLevelKitOffer::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* offer = root.AddComponent<HardLevelKitOffer>();
        // The two backgrounds share one position and size, as do the two titles, so a correct
        // picture depends on one pair being switched off.
        offer->doorToDoorBackground = UiTemplate::Child(root, "DoorToDoorBackground", {0, 0}, {900, 700});
        offer->magicSpellBackground = UiTemplate::Child(root, "MagicSpellBackground", {0, 0}, {900, 700});
        // The titles are kept as game objects rather than texts because they are just switched on
        // and off later.
        offer->doorToDoorTitle = &UiTemplate::TextChild(root, "DoorToDoorTitle", {0, 320}, {700, 80}, "Door To Door Pack")
                                     ->gameObject();
        offer->magicSpellTitle = &UiTemplate::TextChild(root, "MagicSpellTitle", {0, 320}, {700, 80}, "Magic Spell Pack")
                                     ->gameObject();
        Build(root, *offer);
    });
}

std::string HardLevelKitOffer::FormatTimer(platform::TimeSpan remaining) const {
    return TextFormatUtils::FormatTimerDefault(remaining);
}

int32_t HardLevelKitOffer::GetLastShowUIVer() const {
    const GameData* data = GameData::Instance();
    // Without a record the card falls back to version 0, the magic-spell artwork.
    return data ? data->LastShowHardLevelKitUIVer() : 0;
}

platform::DateTime HardLevelKitOffer::GetEndTime() const {
    GameData* data = GameData::Instance();
    // MinValue lies in the past, so without a record the card has no time left to count.
    return data ? data->HardLevelKitEndTime() : platform::DateTime::MinValue();
}

void HardLevelKitOffer::SetBackgroundsAndTitlesActive(int32_t uiVersion) {
    for (auto* object : {doorToDoorBackground.Get(), doorToDoorTitle.Get()})
        if (object) object->SetActive(uiVersion == 1);
    for (auto* object : {magicSpellBackground.Get(), magicSpellTitle.Get()})
        if (object) object->SetActive(uiVersion == 0);
}
