#include "events/cards/stamp_card/ui/StampCardStaticPackMarker.h"

#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"

void StampCardStaticPackMarker::OnEnable() {
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->StateChanged.Add(this, &StampCardStaticPackMarker::Refresh);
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
    shown->SetActive(manager && StampCardPackMarker::IsStampPack(cardPackType) && manager->IsCurrentCycleAvailable());
}
