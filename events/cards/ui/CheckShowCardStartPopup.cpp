/*
 * Switches an icon between its locked and unlocked sprites by polling the card config in a
 * coroutine that lives from OnEnable to OnDisable.
 */
#include "events/cards/ui/CheckShowCardStartPopup.h"

#include "events/cards/CardConfig.h"
#include "platform/ui/Image.h"

void CheckShowCardStartPopup::OnEnable() { _routine = StartCoroutine(LoopCheck()); }

void CheckShowCardStartPopup::OnDisable() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

void CheckShowCardStartPopup::Check() {
    platform::Image* icon = iconCard.Get();
    if (!icon) return;
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    const bool started = config && (config->IsStartEvent(true) || config->IsStartEvent(false));
    icon->SetSprite(started ? unlockSpr : lockSpr);
    icon->SetNativeSize();
}

platform::Routine CheckShowCardStartPopup::LoopCheck() {
    while (true) {
        Check();
        // A zero or negative interval falls back to half a second, so the loop suspends between
        // two checks.
        co_await platform::WaitForSeconds{timeCheckInterval > 0 ? timeCheckInterval : 0.5f};
    }
}
