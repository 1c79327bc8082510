/*
 * Plugs the super out-of-coin offer into the home screen as one HomeEntry whose steps are plain
 * functions. The build step creates the button, the awake and refresh steps look it up again to
 * initialise it and update its visibility, and the join and process steps handle the offer's three
 * event modes. Those two ask SOOCHomeOps::Current() whether the offer is enabled and do nothing
 * when it is off. The entry also supplies the action for a tap on the coin-offers icon.
 */
#include "shop/offers/out_of_coins/SOOCHomeEntries.h"

#include <functional>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/SOOCBtnHome.h"
#include "shop/offers/out_of_coins/SOOCManager.h"

bool SOOCHomeOps::IsSuperOutOfCoinsEnabled() {
    return EventService::IsSuperOutOfCoinsEnabled();
}
int32_t SOOCHomeOps::SOOCLevelStartEnable() {
    return SOOCManager::levelStartEnableSOOC;
}
void SOOCHomeOps::OOCSOOCInitPayload() {
    OOCSOOCService::InitPayload();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "super_out_of_coins";
// In the left column after the kits; set up after the guaranteed packs' handlers; joined after the
// piggy bank, processed last (17); refreshed after the anniversary's button.
constexpr int32_t BuildOrder = 200;
constexpr int32_t AwakeOrder = 100;
constexpr int32_t JoinOrder = 1300;
constexpr int32_t ProcessOrder = 1700;
constexpr int32_t RefreshOrder = 2200;
// Used both to create the button and to find it again, so the lookup path in Button must keep
// matching what BuildButton makes.
constexpr const char* ButtonName = "SOOCBtnHome";

void BuildButton(HomeEntryBuild& build) {
    platform::Button* sooc = build.button(build.leftColumn, "LeftButtons", ButtonName, "Coins");
    sooc->gameObject().AddComponent<SOOCBtnHome>();
}

// Returns null when the screen has no such object or it lacks the component; the callers then skip
// their step.
SOOCBtnHome* Button(HomeFrame& frame) {
    platform::GameObject* button = heldObjects.In(frame, ButtonName, {"LeftButtons", ButtonName});
    return button ? button->GetComponent<SOOCBtnHome>() : nullptr;
}

void Awake(HomeFrame& frame) {
    // Init binds nothing while the offer is not valid, so calling it on every screen is fine.
    if (SOOCBtnHome* sooc = Button(frame)) sooc->Init();
}

// All three modes are joined with the same unlock level, read once. The list has to match the one
// in Process, or a mode would be joined without being processed.
void Join(HomeFrame& frame) {
    SOOCHomeOps& ops = SOOCHomeOps::Current();
    if (!ops.IsSuperOutOfCoinsEnabled()) return;
    const int32_t unlock = ops.SOOCLevelStartEnable();
    frame.EnsureJoinEvent(EventIds::SuperOutOfCoinsMode0, unlock);
    frame.EnsureJoinEvent(EventIds::SuperOutOfCoinsMode1, unlock);
    frame.EnsureJoinEvent(EventIds::SuperOutOfCoinsMode2, unlock);
}

void Process(HomeFrame&) {
    if (!SOOCHomeOps::Current().IsSuperOutOfCoinsEnabled()) return;
    for (const char* mode :
         {EventIds::SuperOutOfCoinsMode0, EventIds::SuperOutOfCoinsMode1, EventIds::SuperOutOfCoinsMode2})
        HomeLiveOps::Current().ProcessCycleOnHomeEnter(
            mode, [] { SOOCHomeOps::Current().OOCSOOCInitPayload(); }, false);
}

void CheckShowSOOC(HomeFrame& frame) {
    if (SOOCBtnHome* button = Button(frame)) button->CheckShowSOOC();
}

}  // namespace

void RegisterSOOCHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.awake = {AwakeOrder, &Awake};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    // The coin-offers icon opens the out-of-coin offers as from a home icon.
    entry.coinOffersTap = [](HomeFrame&, std::function<void()> onClose) {
        OOCSOOCService::TryShowOutOfCoinPopup("", onClose, nullptr, true);
    };
    entry.refresh = {RefreshOrder, &CheckShowSOOC, "CheckShowSOOC"};
    // The entry is moved away here, so every step must be filled in before this call. EntryId is
    // the key by which UnregisterSOOCHomeEntries removes it.
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterSOOCHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
