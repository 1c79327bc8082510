#pragma once
// How the UI kit's reward cells draw a card pack, which the card album decides: its configuration,
// the season's icon of a pack, and the event it raises when the pack look changes (its
// more-card-pack flag; MoreCardPackManager::EffectiveFlagChanged is this event). The album fills
// the answers at boot (wiring::Cores); without them a cell shows its own pack pictures.
#include <functional>
#include <string>

#include "platform/bus/Event.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;

struct CardPackLook {
    // Raised with the flag's new value; cells showing a pack redraw it.
    static inline platform::Event<bool> Changed;
    // The card configuration asset (none while the album is not loaded).
    static inline std::function<CardConfigSO*()> cards;
    // The season's icon of the pack; false when the season has none.
    static inline std::function<bool(CardConfigSO* cards, Reward::Type type, std::string& sprite)> activeIcon;
};
