#pragma once
// The Halloween offer's answers to the home screen (its cycle start and session end on a home
// entry, its payload, its time-cheat check, its unlock), filled at boot.
void RegisterHalloweenIapHomeHooks();
void UnregisterHalloweenIapHomeHooks();
