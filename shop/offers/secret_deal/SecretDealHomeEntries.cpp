#include "shop/offers/secret_deal/SecretDealHomeEntries.h"

#include <utility>

#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/offers/secret_deal/SecretDealService.h"

void SecretDealHomeOps::SecretDealCheckEndSession() {
    SecretDealService::CheckEndSession();
}
bool SecretDealHomeOps::SecretDealHasPayload() {
    return SecretDealService::FindPayload() != nullptr;
}
bool SecretDealHomeOps::SecretDealCanShow() {
    return SecretDealService::CanShow();
}
bool SecretDealHomeOps::SecretDealCanInteractButton() {
    return SecretDealService::CanInteractButton();
}
bool SecretDealHomeOps::SecretDealIsValidLoginTime() {
    return SecretDealService::IsValidLoginTime();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "secret_deal";
// In the left column right after the starter pack's button; hidden on awake with the other timed
// offers; its session ends last of the end of sessions; refreshed last of the show and second to
// last when the home screen is opened again.
constexpr int32_t BuildOrder = 20;
constexpr int32_t AwakeOrder = 50;
constexpr int32_t EndSessionOrder = 1600;
constexpr int32_t RefreshOrder = 3100;
constexpr int32_t ReopenOrder = 1300;
constexpr const char* ButtonName = "BtnSecretDeal";

platform::GameObject* Find(HomeFrame& frame) {
    return heldObjects.In(frame, ButtonName, {"LeftButtons", ButtonName});
}

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", ButtonName, "Secret");
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickSecretDeal(*home);
    });
}

// Hidden until the first show decides it.
void Hide(HomeFrame& frame) {
    if (platform::GameObject* button = Find(frame)) button->SetActive(false);
}

void EndSession(HomeFrame&) {
    SecretDealHomeOps::Current().SecretDealCheckEndSession();
}

}  // namespace

void CheckShowButtonSecretDeal(HomeFrame& frame) {
    const bool show = SecretDealHomeOps::Current().SecretDealCanShow();
    if (platform::GameObject* button = Find(frame)) button->SetActive(show);
}

void OnClickSecretDeal(HomeFrame&) {
    SecretDealHomeOps& ops = SecretDealHomeOps::Current();
    HomeEntries::TimedOfferTap({[&ops] { return ops.SecretDealHasPayload(); },
                                [&ops] { return ops.SecretDealCanInteractButton(); },
                                [&ops] { return ops.SecretDealIsValidLoginTime(); }, "SecretDealPopup"});
}

void RegisterSecretDealHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.awake = {AwakeOrder, &Hide};
    entry.endSession = {EndSessionOrder, &EndSession};
    entry.refresh = {RefreshOrder, &CheckShowButtonSecretDeal, "CheckShowButtonSecretDeal"};
    entry.reopen = {ReopenOrder, &CheckShowButtonSecretDeal};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterSecretDealHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
