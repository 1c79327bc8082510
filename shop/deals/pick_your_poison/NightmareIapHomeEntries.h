#pragma once
// The pick-your-poison pack on the home screen: its icon in the left column and its boost's badge
// on the Play button.
void RegisterNightmareIapHomeEntries();
void UnregisterNightmareIapHomeEntries();
