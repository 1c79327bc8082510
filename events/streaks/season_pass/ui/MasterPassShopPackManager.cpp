/*
 * Keeps at most one pass pack in a host and in step with the pass record. Init builds the pack and
 * remembers the skin it was built for. Enabling, a purchase and the host's own calls lead to
 * RefreshUI, which compares the current record with that memory and keeps or removes the pack.
 * Removal also clears the set-up flag, so a later Init or enabling can build a new one.
 */
#include "events/streaks/season_pass/ui/MasterPassShopPackManager.h"

#include <exception>
#include <string>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassShopItem.h"
#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

bool MasterPassShopPackManager::IsEnableItem(const MasterPassPayload* payload) {
    return payload && payload->startedSession && !payload->endedSession && !payload->IsRealtimeEndSession() &&
           !payload->purchasePremiumPass;
}

bool MasterPassShopPackManager::IsEnableItem() { return IsEnableItem(MasterPassService::FindPayload()); }

void MasterPassShopPackManager::Awake() {
    GameConst::OnBuyMasterPass.Add(this, &MasterPassShopPackManager::OnBuyMasterPass);
}

void MasterPassShopPackManager::OnDestroy() {
    GameConst::OnBuyMasterPass.Remove(this, &MasterPassShopPackManager::OnBuyMasterPass);
}

void MasterPassShopPackManager::OnEnable() {
    // The flag is also false when the pass was not on offer at the last try or the item was
    // removed, so each enabling tries again until the set-up succeeds.
    if (!hasInit_) {
        // The home screen's shop, or the shop popup inside a level.
        const bool home = platform::FindObjectOfType<HomeFrame>(true) != nullptr;
        Init(home ? IAPPlacement::home_shop : IAPPlacement::ingame_coin_display, false, true);
    }
    if (AutoRefreshEnable) RefreshUI();
}

void MasterPassShopPackManager::OnBuyMasterPass(MasterPassArgs) { RefreshUI(); }

void MasterPassShopPackManager::Init(IAPPlacement placement, bool ignoreCheckInit, bool forceSetActive) {
    if (hasInit_ && !ignoreCheckInit) {
        RefreshUI();
        // The refresh may just have removed an item of another skin; control then falls through
        // and builds one for the current record in the same call.
        if (item_) return;
    }
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!IsEnableItem(payload)) return;
    const std::string prefab = MasterPassConfigManagement::GetShopPackPrefab(payload);
    if (!prefab.empty() && !item_) {
        platform::Transform* under = parent ? parent.Get() : &transform();
        platform::GameObject* object = platform::Templates::Build(prefab, under);
        auto* rect = object ? dynamic_cast<platform::RectTransform*>(&object->transform()) : nullptr;
        if (!rect) {
            platform::Debug::LogError("[MasterPass] the shop pack \"" + prefab + "\" has no interface root; no item");
            if (object) platform::Object::Destroy(object);
        } else {
            item_ = rect;
            rect->SetLocalScale({1, 1, 1});
            rect->SetAnchoredPosition3D({0, 0, 0});
            // Has to be stored before RefreshUI below, which compares it with the running skin:
            // left at -1, the fresh item would be taken for another skin's and removed.
            itemEventId_ = MasterPassService::GetEffectiveEventId(payload);
            if (auto* shopItem = object->GetComponent<MasterPassShopItem>()) shopItem->placement = placement;
            if (placement == IAPPlacement::home_shop) rect->SetAsFirstSibling();
            RefreshUI();
            // RefreshUI activates a kept item, so the caller's choice is applied after it; item_
            // is read again because the refresh can have removed the item.
            if (platform::RectTransform* made = item_.Get()) made->gameObject().SetActive(forceSetActive);
        }
    }
    hasInit_ = true;
}

void MasterPassShopPackManager::RefreshUI() {
    if (platform::RectTransform* rect = item_.Get()) {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        if (!IsEnableItem(payload) || MasterPassService::GetEffectiveEventId(payload) != itemEventId_) {
            OnRemoveItem.Invoke();
            RemoveItem();
        } else {
            rect->gameObject().SetActive(true);
        }
    }
    // Exceptions stop here so that Init, which refreshes midway, still applies forceSetActive and
    // sets hasInit_ afterwards.
    try {
        onRefreshUI.Invoke();
    } catch (...) {
        platform::Debug::LogError(std::string("[MasterPass] the shop pack's refresh listener failed: ") +
                                  platform::ExceptionMessage(std::current_exception()));
    }
}

void MasterPassShopPackManager::RemoveItem() {
    if (platform::RectTransform* rect = item_.Get()) {
        // Hidden first: the object stays among its parent's children until the frame ends, and
        // a list laid out again meanwhile (the shop's carousel) takes only shown children.
        rect->gameObject().SetActive(false);
        platform::Object::Destroy(&rect->gameObject());
    }
    // Reset at once, since the destroyed object lingers until the frame ends and Init could
    // otherwise take it for a live item and build nothing.
    item_.Reset();
    hasInit_ = false;
    itemEventId_ = -1;
}

void MasterPassShopPackManager::EnableTag() {
    if (platform::RectTransform* rect = item_.Get()) rect->gameObject().SetTag(gameObjectTagWhenEnableScrollItem);
}

void MasterPassShopPackManager::DisableTag() {
    if (platform::RectTransform* rect = item_.Get()) rect->gameObject().SetTag(gameObjectTagWhenDisableScrollItem);
}
