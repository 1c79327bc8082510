#pragma once
// The extra card-pack offer's manager. Only what the player record needs is here: the manager
// re-reads the record's "moreCardPack" flag after every load. Its offer logic (and its feature
// manager base) come with the card collection.
#include "platform/bus/Event.h"
#include "ui_kit/widgets/CardPackLook.h"

class MoreCardPackManager {
  public:
    // Applies the loaded record's "moreCardPack" flag; false when no record is loaded.
    static void RestoreFromGameData();
    static bool MoreCardPack() { return moreCardPack_; }
    // Raised with the new value when the effective more-card-pack flag changes: the UI kit's event
    // of the card-pack look, which the reward cells follow.
    static inline platform::Event<bool>& EffectiveFlagChanged = CardPackLook::Changed;

  private:
    static inline bool moreCardPack_ = false;
};
