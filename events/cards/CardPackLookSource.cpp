/*
 * Plugs two callbacks into CardPackLook; activeIcon calls straight through the configuration it is
 * handed, so callers must pass a non-null one.
 */
#include "events/cards/CardPackLookSource.h"

#include <string>

#include "events/cards/CardConfig.h"
#include "ui_kit/widgets/CardPackLook.h"

void InstallCardPackLookSource() {
    CardPackLook::cards = [] { return CardConfig::Config(); };
    CardPackLook::activeIcon = [](CardConfigSO* cards, Reward::Type type, std::string& sprite) {
        return cards->TryGetActiveCardPackIcon(type, sprite);
    };
}

void UninstallCardPackLookSource() {
    CardPackLook::cards = nullptr;
    CardPackLook::activeIcon = nullptr;
}
