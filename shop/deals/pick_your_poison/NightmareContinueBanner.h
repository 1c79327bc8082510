#pragma once
// The pick-your-poison pack's banner on the continue screen: offered on a Nightmare level while the
// pack is available; the carousel keeps still while the popup opened from it is up, and an ended
// pack takes its banner out. Registered at boot.
void RegisterNightmareContinueBanner();
void UnregisterNightmareContinueBanner();
