#pragma once
// The piggy bank's level-win grant: each won level counts towards its stages.
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterPiggyBankLevelWinGrants();
void UnregisterPiggyBankLevelWinGrants();
