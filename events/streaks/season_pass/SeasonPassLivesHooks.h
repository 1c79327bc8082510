#pragma once
// The season pass's side of the hearts (level_flow/lives): the golden-benefit reconciliation
// against the pass and the pass's name on the buy-hearts popup, filled at boot.
void RegisterSeasonPassLivesHooks();
void UnregisterSeasonPassLivesHooks();
