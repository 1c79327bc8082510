#pragma once
// Halloween on the home screen, as far as it registers a home entry: its break-reward popup, while
// it shows, holds back the screen's popup on arriving from the entry (the chain offer's).
void RegisterHalloweenHomeEntries();
void UnregisterHalloweenHomeEntries();

// A HalloweenBreakRewardPopup is active (the popup comes with the Halloween feature: never yet).
bool IsHalloweenBreakRewardPopupActive();
