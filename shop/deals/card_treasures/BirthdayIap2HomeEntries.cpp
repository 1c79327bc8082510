/*
 * Hooks the offer into the home screen as one entry with three steps: building the icon, joining
 * the event, and processing its cycle. The steps reach the offer's services through the current
 * BirthdayIap2HomeOps, whose virtual methods forward to them by default. Register and unregister
 * share one id, so the three steps come and go together.
 */
#include "shop/deals/card_treasures/BirthdayIap2HomeEntries.h"

#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

bool BirthdayIap2HomeOps::IsBirthdayIap2Enabled() {
    return EventService::IsBirthdayIap2Enabled();
}
void BirthdayIap2HomeOps::BirthdayIap2EnsureJoinEvent(CardConfigSO* cardConfig) {
    BirthdayIap2Service::EnsureJoinEvent(cardConfig);
}
void BirthdayIap2HomeOps::BirthdayIap2InitPayload() {
    BirthdayIap2Service::InitPayload();
}
void BirthdayIap2HomeOps::BirthdayIap2EnsureHomePayload(CardConfigSO* cardConfig) {
    BirthdayIap2Service::EnsureHomePayload(cardConfig);
}

namespace {

constexpr const char* EntryId = "ca2_cardtreasures";
// After the purchase bonus's icon; after the one-plus-two deal's join and processing.
constexpr int32_t BuildOrder = 500;
constexpr int32_t JoinOrder = 2100;
constexpr int32_t ProcessOrder = 600;

// The icon wakes with the screen; it hides itself until the offer is on show.
void BuildIcon(HomeEntryBuild& build) {
    platform::Button* treasuresButton =
        build.button(build.leftColumn, "LeftButtons", "BirthdayIap2HomeIcon", "Treasures");
    platform::GameObject& treasuresObject = treasuresButton->gameObject();
    treasuresObject.SetActive(true);
    auto* treasures = treasuresObject.AddComponent<BirthdayIap2HomeIcon>();
    treasures->button = treasuresObject.AddComponent<KitButton>();
    platform::GameObject* treasuresTimer = UiTemplate::Child(treasuresObject, "Timer", {0, -44}, {130, 40});
    // The timer object stays inactive while its component gets its text and settings, and is
    // switched on once they are set.
    treasuresTimer->SetActive(false);
    auto* treasuresCountdown = treasuresTimer->AddComponent<BirthdayIap2Timer>();
    treasuresCountdown->enableClockAnim = false;
    treasuresCountdown->timerText = UiTemplate::TextChild(*treasuresTimer, "TxtTime", {0, 0}, {130, 40}, "");
    // The label takes no raycasts, so it does not catch taps itself.
    treasuresCountdown->timerText->SetRaycastTarget(false);
    treasuresTimer->SetActive(true);
    treasures->timer = treasuresCountdown;
}

// The card album's configuration the screen holds as its claim chain, or none.
CardConfigSO* CardConfigOf(HomeFrame& frame) {
    // The cast gives null when the frame holds nothing or an asset of another type, and that null
    // is passed on to the services.
    return dynamic_cast<CardConfigSO*>(frame.cardConfig.Get());
}

// It checks its own switch.
void Join(HomeFrame& frame) {
    BirthdayIap2HomeOps::Current().BirthdayIap2EnsureJoinEvent(CardConfigOf(frame));
}

void Process(HomeFrame& frame) {
    BirthdayIap2HomeOps& ops = BirthdayIap2HomeOps::Current();
    // While the offer is off, neither its cycle nor its payload is touched.
    if (!ops.IsBirthdayIap2Enabled()) return;
    // The callback looks up the current ops when it runs, so it captures nothing and keeps no
    // reference to the ops of this call.
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::BirthdayIap2, [] { BirthdayIap2HomeOps::Current().BirthdayIap2InitPayload(); }, false);
    // Comes after the cycle step, so it works on the payload that step leaves behind.
    ops.BirthdayIap2EnsureHomePayload(CardConfigOf(frame));
}

}  // namespace

void RegisterBirthdayIap2HomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildIcon};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterBirthdayIap2HomeEntries() {
    HomeEntries::Unregister(EntryId);
}
