#pragma once
// Halloween on the home screen: its parts of the home screen (the button's notice dot, the
// services, the claim callback the button gives the pumpkin screen), the pumpkin screen the daily
// home-flow step shows, and a home entry: the smash popup, while it shows, holds back the screen's
// popup on arriving from the entry (the chain offer's).
void RegisterHalloweenHomeEntries();
void UnregisterHalloweenHomeEntries();

// A HalloweenBreakRewardPopup is active.
bool IsHalloweenBreakRewardPopupActive();
