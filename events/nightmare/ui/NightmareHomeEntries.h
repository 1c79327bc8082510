#pragma once
// The nightmare event's share of the home screen's entry registry: its icon in the right column.
void RegisterNightmareHomeEntries();
void UnregisterNightmareHomeEntries();
