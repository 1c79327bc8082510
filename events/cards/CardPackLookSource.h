#pragma once
// The card album's answers to the UI kit's reward cells: its configuration and the season's icon
// of a pack. Installed at boot (wiring::Cores).
void InstallCardPackLookSource();
void UninstallCardPackLookSource();
