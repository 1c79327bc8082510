/*
 * Puts the card packs' buttons on the home screen and keeps their visibility in step with the
 * offers. Registration hands the home screen a set of hooks: one builds the buttons and timers,
 * one subscribes to the handlers, and others process, end sessions and refresh. State changes,
 * refreshes and closed popups all lead to the same function, which decides both buttons anew.
 * Screen code reaches the service through CardPackHomeOps::Current(), and callbacks that can
 * outlive a screen hold it by reference and check it first.
 */
#include "shop/offers/card_packs/CardPackHomeEntries.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "events/TimerEvent.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "ui_kit/kit/UiTemplate.h"

// This and the members below only forward to the service or the popup launcher, so offer rules
// belong there and not here.
CardGuaranteedPackHandler& CardPackHomeOps::CardGuaranteedPackGetHandler(ECardGuaranteedPackType type) {
    return CardGuaranteedPackService::GetHandler(type);
}
void CardPackHomeOps::CardGuaranteedPackValidateActiveWindow(ECardGuaranteedPackType type) {
    CardGuaranteedPackService::GetHandler(type).ValidateActiveWindow();
}
bool CardPackHomeOps::CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type) {
    return CardGuaranteedPackService::GetHandler(type).IsEventAvailableToShow();
}
bool CardPackHomeOps::CardGuaranteedPackPopupShow(ECardGuaranteedPackType type, bool isShowFromHomeFlow,
                                                  std::function<void()> onClose) {
    return CardGuaranteedPackPopupLauncher::Show(type, isShowFromHomeFlow, onClose);
}
// Unlike the calls above, this one and the session check take no pack type: the service handles
// them for the packs as a whole.
void CardPackHomeOps::CardGuaranteedPackProcessOnHomeEnter() {
    CardGuaranteedPackService::ProcessOnHomeEnter();
}
void CardPackHomeOps::CardGuaranteedPackCheckEventEndSession() {
    CardGuaranteedPackService::CheckEventEndSession();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

// Registering and unregistering must use this same id.
constexpr const char* EntryId = "card_guaranteed_packs";
// In the left column after the rotating packs' buttons, before the Christmas offers'; set up before
// the timed offers hide their buttons and after the win streak's are set up; processed after the rotating packs (14), before the seasonal
// offers; their sessions end after the rotating packs'; refreshed after the low-value rotating
// pack's button, in the show and when the home screen is opened again.
constexpr int32_t BuildOrder = 40;
constexpr int32_t AwakeOrder = 20;
constexpr int32_t ProcessOrder = 1400;
constexpr int32_t EndSessionOrder = 600;
constexpr int32_t RefreshOrder = 1200;
constexpr int32_t ReopenOrder = 1100;

struct Pack {
    ECardGuaranteedPackType type;
    const char* buttonName;
    const char* label;
    const char* eventId;
};
// One row per pack drives building, lookup, subscription and visibility. The row order also
// matters in BuildButtons, which pairs buttons with rows by index.
const Pack kPacks[] = {
    {ECardGuaranteedPackType::Gold, "BtnCardGuaranteedPackGold", "Gold", "gold_card_pack"},
    {ECardGuaranteedPackType::Rainbow, "BtnCardGuaranteedPackRainbow", "Rainbow", "rainbow_card_pack"},
};

// The button name must match the one BuildButtons used. The row's address goes along with the
// lookup, so callers loop over kPacks by reference; a copied row would have a different address.
// Returns null when the button is not on the screen.
platform::Button* Find(HomeFrame& frame, const Pack& pack) {
    platform::GameObject* found = heldObjects.In(frame, &pack, {"LeftButtons", pack.buttonName});
    return found ? found->GetComponent<platform::Button>() : nullptr;
}

void BuildButtons(HomeEntryBuild& build) {
    // Filled in table order, so buttons[0] belongs to the Gold row and buttons[1] to Rainbow. The
    // second loop depends on this to give each timer its own eventId.
    std::vector<platform::Button*> buttons;
    for (const Pack& pack : kPacks) {
        platform::Button* button = build.button(build.leftColumn, "LeftButtons", pack.buttonName, pack.label);
        platform::Ref<HomeFrame> frame(&build.frame);
        const ECardGuaranteedPackType type = pack.type;
        button->onClick.AddListener([frame, type] {
            if (HomeFrame* home = frame.Get()) OnClickCardGuaranteedPack(*home, type);
        });
        buttons.push_back(button);
    }
    // Each pack's button counts its window down; the end re-decides both buttons. The binding is
    // kept after an end, so a window opened later on this screen is followed too.
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::GameObject& owner = buttons[i]->gameObject();
        platform::GameObject* timerObject = UiTemplate::Child(owner, "Timer", {0, -44}, {130, 40});
        auto* timer = timerObject->AddComponent<TimerEvent>();
        timer->eventId = kPacks[i].eventId;
        timer->usePayloadTime = true;
        timer->canResetCallback = false;
        timer->enableClockAnim = false;
        platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {130, 40}, "");
        // The countdown lies on the button's object, so it must not catch taps meant for the
        // button.
        time->SetRaycastTarget(false);
        timer->txt = time;
        auto* endCheck = owner.AddComponent<CheckEndTimeCardGuaranteed>();
        timer->onFinishedTime.Add(endCheck, &CheckEndTimeCardGuaranteed::CheckTimeCardGuaranteed);
    }
}

// The handlers a screen subscribed to when it was made, and its handler of their state changes.
struct Subscription {
    // Kept so that unsubscribing reaches the handlers actually subscribed to, even if Current()
    // would give others by then.
    std::vector<CardGuaranteedPackHandler*> handlers;
    // Kept because it wraps a lambda: Remove needs this delegate, and an identical lambda written
    // again would not match it.
    platform::Delegate<> onStateChanged;
};
// Keyed by the screen's address. An entry must go when its screen does, since a later screen could
// be given the same address.
std::map<const HomeFrame*, Subscription>& Subscribed() {
    static std::map<const HomeFrame*, Subscription> subscribed;
    return subscribed;
}

// Meant to run once per screen, paired with UnsubscribeHandlers. The entry holds a single
// delegate, which must stay the one the handlers were given.
void SubscribeHandlers(HomeFrame& frame) {
    platform::Ref<HomeFrame> self(&frame);
    Subscription& subscription = Subscribed()[&frame];
    subscription.onStateChanged = platform::Delegate<>([self] {
        if (HomeFrame* home = self.Get()) CheckShowButtonCardGuaranteedPack(*home);
    });
    for (const Pack& pack : kPacks) {
        CardGuaranteedPackHandler& handler =
            CardPackHomeOps::Current().CardGuaranteedPackGetHandler(pack.type);
        handler.OnStateChanged.Add(subscription.onStateChanged);
        subscription.handlers.push_back(&handler);
    }
}

void UnsubscribeHandlers(HomeFrame& frame) {
    // A screen that never subscribed has no entry, and the call ends here.
    const auto it = Subscribed().find(&frame);
    if (it == Subscribed().end()) return;
    for (CardGuaranteedPackHandler* handler : it->second.handlers)
        handler->OnStateChanged.Remove(it->second.onStateChanged);
    // Erased last, because the loop above still reads the handlers and the delegate from this
    // entry.
    Subscribed().erase(it);
}

}  // namespace

// Sets both buttons from the current state, whichever pack changed. With Gold available and
// Rainbow not, the first is shown and the second hidden; a button not found is passed over.
void CheckShowButtonCardGuaranteedPack(HomeFrame& frame) {
    CardPackHomeOps& ops = CardPackHomeOps::Current();
    for (const Pack& pack : kPacks)
        if (platform::Button* button = Find(frame, pack))
            button->gameObject().SetActive(ops.CardGuaranteedPackIsEventAvailableToShow(pack.type));
}

void OnClickCardGuaranteedPack(HomeFrame& frame, ECardGuaranteedPackType type) {
    CardPackHomeOps& ops = CardPackHomeOps::Current();
    // The window is checked before availability is asked, because a button can still be visible
    // when its offer has run out. Such a tap refreshes the buttons and opens nothing.
    ops.CardGuaranteedPackValidateActiveWindow(type);
    if (!ops.CardGuaranteedPackIsEventAvailableToShow(type)) {
        CheckShowButtonCardGuaranteedPack(frame);
        return;
    }
    // Set only once the popup is certain to be requested, and before it opens, so a tap on an
    // ended offer leaves the placement untouched.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    platform::Ref<HomeFrame> self(&frame);
    // The false marks an opening from the icon, not from the home flow. On close the buttons are
    // decided again, since the offer may have been bought or have ended meanwhile.
    ops.CardGuaranteedPackPopupShow(type, false, [self] {
        if (HomeFrame* home = self.Get()) CheckShowButtonCardGuaranteedPack(*home);
    });
}

void RegisterCardPackHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButtons};
    // Awake and destroy form a pair: what SubscribeHandlers adds for a screen, UnsubscribeHandlers
    // takes away.
    entry.awake = {AwakeOrder, &SubscribeHandlers};
    entry.destroy = &UnsubscribeHandlers;
    // Processing and session end concern the service alone, so both hooks ignore the screen they
    // are given.
    entry.process = {ProcessOrder,
                     [](HomeFrame&) { CardPackHomeOps::Current().CardGuaranteedPackProcessOnHomeEnter(); }};
    entry.endSession = {EndSessionOrder, [](HomeFrame&) {
                            CardPackHomeOps::Current().CardGuaranteedPackCheckEventEndSession();
                        }};
    entry.refresh = {RefreshOrder, &CheckShowButtonCardGuaranteedPack, "CheckShowButtonCardGuaranteedPack"};
    entry.reopen = {ReopenOrder, &CheckShowButtonCardGuaranteedPack};
    // The entry is moved into the registry, so its hooks must all be set above this line.
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterCardPackHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
