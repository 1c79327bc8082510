#pragma once
// The card album's answers to home's questions (its season on the avatar and the profile's badge
// tab, its data in the settings' cloud save, the menu bar's card tab and its queued popup on the
// way back to the home tab), filled into HomeFeatureHooks at boot.
void RegisterCardAlbumHomeHooks();
