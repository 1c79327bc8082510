/*
 * Ties the starter pack to the home screen's entry slots and drives the reset of the special deal.
 * Registration hands plain functions to HomeEntries; those functions ask
 * StarterPackHomeOps::Current(), whose virtual methods forward to StarterPackIapService or
 * EventService. The button is built, hidden on awake, and from then on shown or hidden by what
 * CanShow answers at each refresh. The special deal's reset is an entry of its own and changes
 * GameData rather than the starter pack's payload.
 */
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/EventService.h"
#include "framework/util/LogUtils.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"

bool StarterPackHomeOps::IsStarterPackIapEnabled() {
    return EventService::IsStarterPackIapEnabled();
}
void StarterPackHomeOps::StarterPackEnsureJoinEvent() {
    StarterPackIapService::EnsureJoinEvent();
}
void StarterPackHomeOps::StarterPackCheckEndSession(bool initSpecialDeal) {
    StarterPackIapService::CheckEndSession(initSpecialDeal);
}
bool StarterPackHomeOps::StarterPackCanShowSpecialDeal() {
    return StarterPackIapService::CanShowSpecialDeal();
}
bool StarterPackHomeOps::StarterPackHasPayload() {
    // Tells only that a saved session exists; a closed or purchased one counts too.
    return StarterPackIapService::FindPayload() != nullptr;
}
bool StarterPackHomeOps::StarterPackCanShow() {
    return StarterPackIapService::CanShow();
}
bool StarterPackHomeOps::StarterPackIsValidLoginTime() {
    return StarterPackIapService::IsValidLoginTime();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "starter_pack";
constexpr const char* SpecialDealResetEntryId = "starter_pack_special_deal_reset";
// In the left column after the piggy bank's button, before the secret deal's; hidden on awake
// before the secret deal's; joined after women's day; its session ends after the guaranteed card
// packs'; the special deal's reset runs after the end of sessions, the button's refresh after
// spring day's.
constexpr int32_t BuildOrder = 10;
constexpr int32_t AwakeOrder = 40;
constexpr int32_t JoinOrder = 1700;
constexpr int32_t EndSessionOrder = 700;
// An order for the refresh slot, like RefreshOrder; it is not to be measured against
// EndSessionOrder, which goes into the endSession slot.
constexpr int32_t SpecialDealResetOrder = 500;
constexpr int32_t RefreshOrder = 2800;
constexpr const char* ButtonName = "BtnStarterPack";

// May return null, so Hide and the refresh test the result before they touch it.
platform::GameObject* Find(HomeFrame& frame) {
    return heldObjects.In(frame, ButtonName, {"LeftButtons", ButtonName});
}

void OnClickStarterPack() {
    StarterPackHomeOps& ops = StarterPackHomeOps::Current();
    // The checks are passed as functions, so each is answered when TimedOfferTap calls it and not
    // when this list is built.
    HomeEntries::TimedOfferTap({[&ops] { return ops.StarterPackHasPayload(); },
                                [&ops] { return ops.StarterPackCanShow(); },
                                [&ops] { return ops.StarterPackIsValidLoginTime(); }, "StarterPackIapPopup"});
}

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", ButtonName, "Starter");
    // The listener captures nothing and looks up the current ops at each tap, so it keeps no hold
    // on the build data.
    button->onClick.AddListener([] { OnClickStarterPack(); });
}

// Hidden until the first show decides it.
void Hide(HomeFrame& frame) {
    if (platform::GameObject* button = Find(frame)) button->SetActive(false);
}

void Join(HomeFrame&) {
    StarterPackHomeOps& ops = StarterPackHomeOps::Current();
    // Joining is tried only while the offer is enabled; a session that already exists is not ended
    // by this test.
    if (ops.IsStarterPackIapEnabled()) ops.StarterPackEnsureJoinEvent();
}

void EndSession(HomeFrame&) {
    // True lets a return from gameplay after the deadline spend the last chance, so the same call
    // can also close the session.
    StarterPackHomeOps::Current().StarterPackCheckEndSession(true);
}

}  // namespace

// Sets the button both ways, so it also takes away a button whose session has just closed. The
// popup calls it on hiding and the service after a purchase, outside the normal refresh.
void CheckShowButtonStarterPackIap(HomeFrame& frame) {
    const bool show = StarterPackHomeOps::Current().StarterPackCanShow();
    if (platform::GameObject* button = Find(frame)) button->SetActive(show);
}

void CheckResetSpecialDeal(HomeFrame&) {
    StarterPackHomeOps& ops = StarterPackHomeOps::Current();
    // Stops here while the starter pack holds the special deal back, before anything is logged or
    // changed.
    if (!ops.StarterPackCanShowSpecialDeal()) return;
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    platform::Debug::Log("CheckResetSpecialDeal - segment type " + std::string(ToString(segment)));
    bool trigger = UserSegmentData::CanTriggerSuggestSpecialDeal();
    if (trigger) {
        // With the starter pack enabled the player must not have bought anything; with it disabled
        // the segment decides, and only NonSpend and AdAddict pass.
        trigger = ops.IsStarterPackIapEnabled()
                      ? UserSegmentData::IsNotPurchaseIAP()
                      : (segment == UserSegmentType::NonSpend || segment == UserSegmentType::AdAddict);
    }
    platform::Debug::Log("CheckResetSpecialDeal - isUserSegmentTriggerShowSpecialDeal " +
                         LogUtils::ToText(trigger));
    GameData* data = GameData::Instance();
    // The last-chance flag is both the condition and the first thing cleared below, so later
    // refreshes stop here until it is set again.
    if (!trigger || !data || !data->IsSpecialLastChance()) return;
    platform::Debug::Log("Reset Special Deal");
    data->SetSpecialLastChance(false);
    data->SetSpecialDealStartTime(platform::DateTime::Now());
    TempData::IsSpecialDealNewCycle = true;
    const int32_t priceId = data->SpecialDealPriceId();
    // Steps the price id down by one but not below 1, and an id under 1 starts at 3: 0 gives 3, 3
    // gives 2, 2 gives 1, and 1 stays 1.
    data->SetSpecialDealPriceId(priceId < 1 ? 3 : std::max(priceId - 1, 1));
}

void RegisterStarterPackHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.awake = {AwakeOrder, &Hide};
    entry.join = {JoinOrder, &Join};
    entry.endSession = {EndSessionOrder, &EndSession};
    entry.refresh = {RefreshOrder, &CheckShowButtonStarterPackIap, "CheckShowButtonStarterPackIap"};
    HomeEntries::Register(EntryId, std::move(entry));

    // A second entry is needed because the first one's refresh slot already holds the button's
    // refresh.
    HomeEntry reset;
    reset.refresh = {SpecialDealResetOrder, &CheckResetSpecialDeal, "CheckResetSpecialDeal"};
    HomeEntries::Register(SpecialDealResetEntryId, std::move(reset));
}

// Uses the same two ids as the registration, in reverse order; an entry added there needs its line
// here.
void UnregisterStarterPackHomeEntries() {
    HomeEntries::Unregister(SpecialDealResetEntryId);
    HomeEntries::Unregister(EntryId);
}
