/*
 * Turns gameplay events into counts on the umbrella mission channels. Start subscribes a hook to
 * its source through Hook, and OnDestroy undoes that through Unhook. In between, a handler works
 * out the amount and passes it to FireEvent, which raises the hook's channel. The template at the
 * end puts all four hooks on one object.
 */
#include "events/seasonal/umbrella/UmbrellaHooks.h"

#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"

// ---- the base ----

void UmbrellaHook::FireEvent(int32_t value) {
    Observer::IntEvent* channel = hookedEvent.Get();
    // Activity is checked on each raise, not at subscription, so a hook may stay subscribed while
    // the event is off; amounts arriving then are dropped.
    if (!channel || !UmbrellaServiceOps::Current().IsActive()) return;
    channel->RaiseEvent(value);
}

void UmbrellaHook::Start() {
    if (hooked_) return;
    Hook();
    // Set even when Hook found no event to subscribe to, so a later Start does not try again.
    hooked_ = true;
}

void UmbrellaHook::OnDestroy() {
    if (!hooked_) return;
    Unhook();
    hooked_ = false;
}

// ---- anniversary pickaxes ----

void UmbrellaHookAnniversary::Hook() {
    AnniversaryEvents::AddSpendPickaxes(AnniversaryEvents::AmountListener(this, &UmbrellaHookAnniversary::OnSpendPickaxes));
}

void UmbrellaHookAnniversary::Unhook() {
    AnniversaryEvents::RemoveSpendPickaxes(
        AnniversaryEvents::AmountListener(this, &UmbrellaHookAnniversary::OnSpendPickaxes));
}

void UmbrellaHookAnniversary::OnSpendPickaxes(int32_t amount) { FireEvent(amount); }

// ---- cards ----

void UmbrellaHookCard::Hook() {
    platform::Event<int32_t>* event = UmbrellaCardHooks::getCardEvent ? UmbrellaCardHooks::getCardEvent() : nullptr;
    if (!event) return;
    event->Add(this, &UmbrellaHookCard::FireEvent);
    // Kept so that Unhook removes from the event actually subscribed to, without asking
    // getCardEvent again.
    cardEvent_ = event;
}

void UmbrellaHookCard::Unhook() {
    if (cardEvent_) cardEvent_->Remove(this, &UmbrellaHookCard::FireEvent);
    cardEvent_ = nullptr;
}

// ---- coins ----

void UmbrellaHookCoin::Hook() { GameConst::OnChangeCoin.Add(this, &UmbrellaHookCoin::OnChangeCoin); }

void UmbrellaHookCoin::Unhook() { GameConst::OnChangeCoin.Remove(this, &UmbrellaHookCoin::OnChangeCoin); }

void UmbrellaHookCoin::OnChangeCoin(ChangeCoinArgs args) {
    if (args.IsAddition) FireEvent(args.DeltaCoin);
}

// ---- hard levels ----

void UmbrellaHookHardLevel::Hook() { GameConst::OnWinLevel.Add(this, &UmbrellaHookHardLevel::WinLevel); }

void UmbrellaHookHardLevel::Unhook() { GameConst::OnWinLevel.Remove(this, &UmbrellaHookHardLevel::WinLevel); }

void UmbrellaHookHardLevel::WinLevel(LevelModeType mode) {
    // Counts wins, not an amount: a Hard or VeryHard win raises 1, other modes nothing.
    if (mode == LevelModeType::Hard || mode == LevelModeType::VeryHard) FireEvent(1);
}

// ---- the host's template ----

namespace {

Observer::IntEvent* Channel(const char* path) {
    // Channel types are registered before the load. A null result leaves the hook silent, since
    // FireEvent checks for it.
    Observer::EnsureChannelTypesRegistered();
    return platform::Resources::Load<Observer::IntEvent>(path);
}

}  // namespace

void UmbrellaGameplayHooks::RegisterTemplates() {
    // A second call does nothing and keeps the template already registered.
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(TemplateName, [](platform::GameObject& root) {
        // Each hook raises the channel its missions count on.
        root.AddComponent<UmbrellaHookCoin>()->hookedEvent = Channel(UmbrellaConfigSO::CoinChannelPath);
        root.AddComponent<UmbrellaHookHardLevel>()->hookedEvent = Channel(UmbrellaConfigSO::HardLevelChannelPath);
        root.AddComponent<UmbrellaHookCard>()->hookedEvent = Channel(UmbrellaConfigSO::CardChannelPath);
        root.AddComponent<UmbrellaHookAnniversary>()->hookedEvent = Channel(UmbrellaConfigSO::AnniversaryChannelPath);
    });
}
