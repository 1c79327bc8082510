/*
 * Registers the pass pack as a banner of the continue carousel. The entry reads whether the pack
 * is enabled into the shared conditions, offers it on that flag, and on request has a pass manager
 * build the item that the carousel adopts.
 */
#include "events/streaks/season_pass/MasterPassContinueBanner.h"

#include "events/streaks/season_pass/ui/MasterPassShopPackManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "shop/ContinueBannerEntries.h"

namespace {

// The carousel's pass manager, made once on the carousel's object: it refreshes only when asked,
// makes its item under the carousel's container, and the carousel drops the banner the manager
// is about to remove.
MasterPassShopPackManager* ManagerOf(ContinueBannerArea& area) {
    // Reusing the stored manager also keeps the removal callback below from being added a second
    // time.
    if (MasterPassShopPackManager* pass = area.masterPassShopPackManager.Get()) return pass;
    MasterPassShopPackManager* pass = nullptr;
    {
        platform::ConstructionScope scope;
        pass = area.gameObject().AddComponent<MasterPassShopPackManager>();
        pass->AutoRefreshEnable = false;
        pass->parent = area.container ? static_cast<platform::Transform*>(area.container.Get()) : &area.transform();
        // The callback holds a Ref and checks it on each call instead of capturing the area by
        // reference, because the manager's event may fire when the carousel no longer exists.
        platform::Ref<ContinueBannerArea> owner(&area);
        pass->OnRemoveItem.Add([owner] {
            if (ContinueBannerArea* carousel = owner.Get()) carousel->CheckRemoveMasterPass();
        });
    }
    area.masterPassShopPackManager = pass;
    return pass;
}

}  // namespace

void RegisterMasterPassContinueBanner() {
    ContinueBannerEntry entry;
    entry.read = [](ContinueBannerConditions& c) { c.passPackEnabled = MasterPassShopPackManager::IsEnableItem(); };
    entry.offered = [](const ContinueBannerConditions& c) { return c.passPackEnabled; };
    entry.offerWithoutBanner = [](ContinueBannerArea& area) {
        MasterPassShopPackManager* pass = ManagerOf(area);
        pass->AutoRefreshEnable = false;
        // The manager is reused between offers, so the item of an earlier one is removed before
        // Init makes the next.
        pass->RemoveItem();
        pass->Init(IAPPlacement::revive_banner, true, false);
        // Init may leave no item; then nothing is adopted.
        if (platform::RectTransform* item = pass->item()) area.AdoptBanner(item->gameObject(), ContinueBannerKind::PassPack);
    };
    ContinueBannerEntries().Add(ContinueBannerKind::PassPack, std::move(entry),
                                static_cast<int32_t>(ContinueBannerKind::PassPack));
}

void UnregisterMasterPassContinueBanner() { ContinueBannerEntries().Remove(ContinueBannerKind::PassPack); }
