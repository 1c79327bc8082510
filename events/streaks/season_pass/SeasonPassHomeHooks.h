#pragma once
// The season pass's answers to home's questions (its running cycle for the Play button's tags, its
// skin for the profile's pass name), filled into HomeFeatureHooks at boot.
void RegisterSeasonPassHomeHooks();
