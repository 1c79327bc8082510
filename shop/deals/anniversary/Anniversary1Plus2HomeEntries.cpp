/*
 * Plugs the deal into the home screen through one registered entry with three ordered callbacks:
 * one builds the icon, one joins the event and one starts the cycle. Join and Process keep no
 * state and reach the deal through Anniversary1Plus2HomeOps::Current(), whose own methods forward
 * to the event and deal services. Registering and unregistering use the same entry id and so form
 * a pair.
 */
#include "shop/deals/anniversary/Anniversary1Plus2HomeEntries.h"

#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2HomeIcon.h"

bool Anniversary1Plus2HomeOps::IsAnniversary1Plus2Enabled() {
    return EventService::IsAnniversary1Plus2Enabled();
}
void Anniversary1Plus2HomeOps::Anniversary1Plus2EnsureJoinEvent() {
    Anniversary1Plus2Service::EnsureJoinEvent();
}
void Anniversary1Plus2HomeOps::Anniversary1Plus2InitPayload() {
    Anniversary1Plus2Service::InitPayload();
}

namespace {

constexpr const char* EntryId = "anniversary_1plus2";
// After the card treasures' icon; after the purchase bonus's join and processing.
constexpr int32_t BuildOrder = 600;
constexpr int32_t JoinOrder = 2000;
constexpr int32_t ProcessOrder = 550;

// The icon wakes with the screen and hides itself until the offer is on show.
void BuildIcon(HomeEntryBuild& build) {
    Anniversary1Plus2HomeIcon::Build(
        build.button(build.leftColumn, "LeftButtons", "Anniversary1Plus2HomeIcon", "Gift")->gameObject());
}

// It checks its own switch.
void Join(HomeFrame&) {
    Anniversary1Plus2HomeOps::Current().Anniversary1Plus2EnsureJoinEvent();
}

void Process(HomeFrame&) {
    // Tested before the cycle call, so a deal that is switched off gets no payload from here.
    if (!Anniversary1Plus2HomeOps::Current().IsAnniversary1Plus2Enabled()) return;
    // The payload start is handed over as a callback, which asks Current() when it runs and not
    // when it is passed.
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::Anniversary1Plus2, [] { Anniversary1Plus2HomeOps::Current().Anniversary1Plus2InitPayload(); },
        false);
}

}  // namespace

void RegisterAnniversary1Plus2HomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildIcon};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterAnniversary1Plus2HomeEntries() {
    HomeEntries::Unregister(EntryId);
}
