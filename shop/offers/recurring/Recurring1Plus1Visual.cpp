/*
 * Switches the skin objects on and off from the saved offer, read afresh at each call; nothing is
 * kept between calls.
 */
#include "shop/offers/recurring/Recurring1Plus1Visual.h"

#include "platform/engine/GameObject.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"

namespace {
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (platform::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void Recurring1Plus1Visual::UpdateVisual() {
    const auto payload = Recurring1Plus1Service::FindPayload();
    if (!payload) {
        gameObject().SetActive(false);
        return;
    }
    // All three groups go dark before one is lit, so an object listed in two groups still ends lit
    // when either of them is chosen.
    SetAll(visual0Objects, false);
    SetAll(visual1Objects, false);
    SetAll(laborDayObjects, false);
    if (payload->isLaborDay)
        SetAll(laborDayObjects, true);
    else
        SetAll(Recurring1Plus1Service::GetVisualId() == 0 ? visual0Objects : visual1Objects, true);
}
