/*
 * Puts the Dazzling Drop on the home screen as one entry with four parts: building the button,
 * joining the event, starting a session and refreshing the button. These parts and the tap ask the
 * service through DazzlingDropHomeOps::Current(), whose methods are virtual and can be replaced.
 * The button and its dot are found by name under the left column, so the names used to build them
 * and to look them up must agree.
 */
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"

#include <utility>

#include "player_data/cloud/EventIds.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"

bool DazzlingDropHomeOps::IsDazzlingDropEnabled() {
    return DazzlingDropService::IsEnabled();
}
void DazzlingDropHomeOps::DazzlingDropTryInitOnHomeEnter() {
    DazzlingDropService::TryInitOnHomeEnter();
}
bool DazzlingDropHomeOps::DazzlingDropHasPayload() {
    return DazzlingDropService::FindPayload() != nullptr;
}
bool DazzlingDropHomeOps::DazzlingDropCanShow() {
    return DazzlingDropService::CanShow();
}
// Without a payload there is no owed spin, so the answer is false, not an error.
bool DazzlingDropHomeOps::DazzlingDropIsFreeSpin() {
    const auto payload = DazzlingDropService::FindPayload();
    return payload && payload->isFreeSpin;
}
bool DazzlingDropHomeOps::DazzlingDropIsValidLoginTime() {
    const auto payload = DazzlingDropService::FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "dazzling_drop";
// In the left column after the Christmas offers, before the kits; joined after the anniversary;
// started after Halloween and its offer (10); refreshed after the piggy bank's button.
constexpr int32_t BuildOrder = 50;
constexpr int32_t JoinOrder = 1000;
constexpr int32_t ProcessOrder = 1050;
constexpr int32_t RefreshOrder = 2000;
constexpr const char* ButtonName = "BtnDazzlingDrop";
constexpr const char* DotName = "DazzlingDropNotiIcon";

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", ButtonName, "Drop");
    // The dot is a child of the button. CheckShowButtonDazzlingDrop walks the same path of names,
    // so a change here must be made there too.
    build.dot(*button, std::string("LeftButtons/") + ButtonName, DotName);
    // The listener holds a Ref, not the frame itself, and a tap after the frame is gone does
    // nothing.
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickDazzlingDrop(*home);
    });
}

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// With the switch off the event is not joined. Process tests the same switch, so no session is
// started either.
void Join(HomeFrame& frame) {
    if (DazzlingDropHomeOps::Current().IsDazzlingDropEnabled()) frame.EnsureJoinEvent(EventIds::DazzlingDrop, 0);
}

// It decides its window and joined cycle itself.
void Process(HomeFrame&) {
    DazzlingDropHomeOps& ops = DazzlingDropHomeOps::Current();
    if (ops.IsDazzlingDropEnabled()) ops.DazzlingDropTryInitOnHomeEnter();
}

}  // namespace

void CheckShowButtonDazzlingDrop(HomeFrame& frame) {
    DazzlingDropHomeOps& ops = DazzlingDropHomeOps::Current();
    // CanShow is asked once and used for both objects: an owed spin alone never lights the dot on
    // a hidden button.
    const bool show = ops.DazzlingDropCanShow();
    SetShown(heldObjects.In(frame, ButtonName, {"LeftButtons", ButtonName}), show);
    SetShown(heldObjects.In(frame, DotName, {"LeftButtons", ButtonName, DotName}), show && ops.DazzlingDropIsFreeSpin());
}

void OnClickDazzlingDrop(HomeFrame&) {
    // The popup's template is made on first use (idempotent).
    DazzlingDropPopup::RegisterTemplate();
    DazzlingDropHomeOps& ops = DazzlingDropHomeOps::Current();
    // The three tests are handed over as callables. They capture ops by reference, which is valid
    // because Current() returns a reference and not a temporary.
    HomeEntries::TimedOfferTap({[&ops] { return ops.DazzlingDropHasPayload(); },
                                [&ops] { return ops.DazzlingDropCanShow(); },
                                [&ops] { return ops.DazzlingDropIsValidLoginTime(); }, DazzlingDropPopup::TemplateName});
}

void RegisterDazzlingDropHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowButtonDazzlingDrop, "CheckShowButtonDazzlingDrop"};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterDazzlingDropHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
