#include "shop/deals/NightmareIapDoubleTokenBadge.h"

void NightmareIapDoubleTokenBadge::Refresh() {
    // No boost can run before the deals' payload exists.
    const bool boostRunning = false;
    platform::GameObject* art = badge.Get();
    if (art && art->activeSelf() != boostRunning) art->SetActive(boostRunning);
}
