#pragma once
// The streak assist's share in home's Play road: its pre-level popup flow in place of the direct
// change to the level, filled into HomeFeatureHooks at boot.
void RegisterStreakAssistHomeHooks();
