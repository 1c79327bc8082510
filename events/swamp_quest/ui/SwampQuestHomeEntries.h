#pragma once
// Swamp Quest on the home screen: its button in the right column (labels, red dot and the run's
// countdown) and the icon that decides what the button shows.
void RegisterSwampQuestHomeEntries();
void UnregisterSwampQuestHomeEntries();
