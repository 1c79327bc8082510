/*
 * Switches the pass button's art to the running skin by hiding all of it and then turning on one
 * icon and one background.
 */
#include "events/streaks/season_pass/MasterPassIconHomeSceneManager.h"

#include "events/streaks/season_pass/MasterPassService.h"

int32_t MasterPassIconHomeSceneManager::SafeVariantIndex(const Variants* items, int32_t eventId) {
    if (!items || items->empty()) return -1;
    // With four filled slots id 3 gives 3; id 5, or an id whose object is gone, falls through to
    // slot 0.
    if (eventId >= 0 && eventId < static_cast<int32_t>(items->size()) && (*items)[static_cast<size_t>(eventId)])
        return eventId;
    return (*items)[0] ? 0 : -1;
}

void MasterPassIconHomeSceneManager::SetIcon() {
    shown_ = -1;
    for (const Variants* list : {&iconHomes, &bgHomes})
        for (const auto& variant : *list)
            if (platform::GameObject* object = variant.Get()) object->SetActive(false);
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    const int32_t eventId = MasterPassService::GetEffectiveEventId(payload);
    const int32_t icon = SafeVariantIndex(&iconHomes, eventId);
    // Looked up apart from the icon, so a skin with only one picture shows it beside the main
    // pass's other one.
    const int32_t background = SafeVariantIndex(&bgHomes, eventId);
    if (icon >= 0) iconHomes[static_cast<size_t>(icon)]->SetActive(true);
    if (background >= 0) bgHomes[static_cast<size_t>(background)]->SetActive(true);
    shown_ = icon;
}
