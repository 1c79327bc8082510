#pragma once
// The notification prompt's level-win grant: a won level may mark the prompt for the next home visit.
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterNotificationLevelWinGrants();
void UnregisterNotificationLevelWinGrants();
