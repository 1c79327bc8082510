#pragma once
// What the stamp card adds to the screens, each called once by boot's wiring: its popups'
// templates, its button on the home screen, and the "+1" marker on the reward cells that show a
// card pack.
void RegisterStampCardTemplates();
void RegisterStampCardHomeEntries();
void UnregisterStampCardHomeEntries();
void InstallStampCardPackMarkers();
void UninstallStampCardPackMarkers();
