/*
 * Puts the purchase bonus on the home screen by registering one HomeEntry that carries its icon
 * builder, its join and its cycle processing, each with its own order number. The home entry code
 * calls back into these functions; they keep no state and reach the feature's services through
 * PurchaseBonusHomeOps::Current(), whose virtual calls can be replaced. Registering and
 * unregistering share one id.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusHomeEntries.h"

#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIcon.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIconDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

bool PurchaseBonusHomeOps::IsPurchaseBonusEnabled() {
    return EventService::IsPurchaseBonusEnabled();
}
void PurchaseBonusHomeOps::PurchaseBonusEnsureJoinEvent() {
    PurchaseBonusService::EnsureJoinEvent();
}
void PurchaseBonusHomeOps::PurchaseBonusInitPayload() {
    PurchaseBonusService::InitPayload();
}

namespace {

constexpr const char* EntryId = "purchase_bonus";
// After the no-ads VIP pass's icon; after the win streak's join; first of the deals' processing.
constexpr int32_t BuildOrder = 400;
constexpr int32_t JoinOrder = 1900;
constexpr int32_t ProcessOrder = 500;

// The icon starts active so it wakes and hooks into the home start; its first home start shows or
// hides it.
void BuildIcon(HomeEntryBuild& build) {
    platform::Button* bonusButton = build.button(build.leftColumn, "LeftButtons", "PurchaseBonusHomeIcon", "Bonus");
    platform::GameObject& bonusObject = bonusButton->gameObject();
    auto* bonus = bonusObject.AddComponent<PurchaseBonusHomeIcon>();
    bonus->button = bonusObject.AddComponent<KitButton>();
    auto* bonusLook = UiTemplate::Child(bonusObject, "IconSlot", {0, 12}, {110, 86})->AddComponent<PurchaseBonusHomeIconDisplayer>();
    // The displayer uses its own transform as the parent for the loaded icon, so the icon lands
    // inside IconSlot.
    bonusLook->homeIconParent = &bonusLook->transform();
    // The fallback has the same offset and size as IconSlot, so either one fills the same spot on
    // the button.
    bonusLook->homeIconFallback = UiTemplate::Child(bonusObject, "IconFallback", {0, 12}, {110, 86});
    bonus->homeIconDisplayer = bonusLook;
    bonus->timer = purchase_bonus_ui::BuildTimer(bonusObject);
    bonusObject.SetActive(true);
}

// It checks its own switch.
void Join(HomeFrame&) {
    PurchaseBonusHomeOps::Current().PurchaseBonusEnsureJoinEvent();
}

void Process(HomeFrame&) {
    // With the feature switched off, the cycle is not processed and the payload is left alone.
    if (!PurchaseBonusHomeOps::Current().IsPurchaseBonusEnabled()) return;
    // The payload setup is passed as a callback, so ProcessCycleOnHomeEnter decides whether it
    // runs.
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::PurchaseBonus, [] { PurchaseBonusHomeOps::Current().PurchaseBonusInitPayload(); }, false);
}

}  // namespace

void RegisterPurchaseBonusHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildIcon};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterPurchaseBonusHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
