#pragma once
// The game's run state: flags and counters many features share, and the mapping from the
// player's level number to a position of the level order. Nothing here is saved; every value
// starts over with the run.
#include <cstdint>

class TempData {
  public:
    // ---- run flags ----
    static inline bool IsDoneLoading = false;  // the loading screen has finished
    static inline bool IsAllowShowNoConnectionPopUp = false;
    static inline bool IsBlockAFPurchase = false;
    static inline bool IsLevelValidate = false;  // level-validation mode of the developer tools
    static inline bool IsPauseUpdateCoinBar = false;
    static inline bool IsNightmareLevel = false;  // the level played belongs to the leaderboard event
    static inline bool PurchasedMasterPassTicket = false;
    static inline bool PurchasedPiggyBank = false;
    static inline int32_t TotalRevive = 0;  // revives taken in the current level

    // Resets the run values a cloud restore invalidates: TotalRevive and the two purchase flags.
    static void InitForSyncCloud();

    // The order position a level number plays by the classic loop over a catalogue of maxLevel
    // positions: the number itself up to maxLevel, then 50 + (n - 51) mod (maxLevel - 50), so the
    // positions 50 .. maxLevel - 1 repeat and the first 49 never do.
    //  - A catalogue of 50 positions or fewer has no loop region (the formula would divide by zero
    //    or go negative): past its end the last position is played again.
    //  - A level number below 1 plays position 1.
    static int32_t GetIndexLevel(int32_t currentLevel, int32_t maxLevel);
    // The same over the current catalogue's size.
    static int32_t GetIndexLevel(int32_t currentLevel);

    // The real level id a level number plays. The versioned level loop (newLevelLoop with the
    // entry scene's level-loop check on) needs the record's level-loop data, which come with the
    // level loop; until then every mapping goes through the general configuration's order.
    static int32_t GetRealLevelByOrder(int32_t currentLevel, bool newLevelLoop);
    static int32_t GetRealLevelByOrder(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop);
};
