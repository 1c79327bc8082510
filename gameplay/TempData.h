#pragma once
// The game's run state: flags and counters many features share, and the mapping from the
// player's level number to a position of the level order. Nothing here is saved; every value
// starts over with the run.
//
// Two loop rules map level numbers past the last order position:
//  - the classic loop over a size M: positions 50 .. M - 1 repeat, M itself is not part of it
//    (stored progress of older players relies on that skipped position);
//  - the versioned loop, read from the player record, which keeps a player on the loop of the
//    catalogue version they were playing and loops over positions 50 .. N of the current one.
#include <array>
#include <cstdint>

#include "ui_kit/frames/PresentationHolds.h"

class TempData {
  public:
    // ---- level catalogue and validation ----
    // Catalogue sizes of earlier versions, for FindMaxLevel.
    static constexpr std::array<int32_t, 13> _maxLevelList = {220, 235, 260, 280, 300, 303, 345,
                                                              375, 405, 425, 440, 455, 470};
    static inline int32_t GeneralConfigLastFlow = -1;  // flow version last read by the catalogue
    // Level-validation mode of the developer tools: the catalogue and the design resolver read the
    // three values below instead of the remote values, and no overrides are applied.
    static inline bool IsLevelValidate = false;
    static inline int32_t ValidateLevelFlow = 0;       // stands for "level_flow_ver"
    static inline int32_t ValidateLevelFlow2 = 0;      // stands for "level_flow_ver_2"
    static inline int32_t ValidateLevelDesignSet = 0;  // stands for "level_design_set"

    // ---- run flags shared by the features ----
    static inline bool IsDoneLoading = false;  // the loading screen has finished
    static inline bool FromGamePlay = false;
    static inline bool InsideGamePlay = false;
    static inline bool IsFirstSuggestShowPopup = true;
    static inline int32_t TotalRevive = 0;         // revives taken in the current level
    static inline bool IsGameplayClicked = false;  // the first tap of the current level happened
    static inline int32_t CurrentTokenCollect = 0;
    static inline bool IsNightmareLevel = false;  // the level played belongs to the leaderboard event
    static inline int64_t NightmareAttemptStartUnix = 0;
    static inline int32_t NightmareTokensEarned = 0;
    static inline bool NightmareTokensCredited = false;
    static inline int32_t NightmareRankBeforeRun = 0;
    static inline int32_t PreHalloweenTokenCollected = 0;
    static inline int32_t PreHalloweenTokenCollectedForPopup = 0;
    static inline int32_t PreHalloweenToken = 0;
    static inline bool UseUpdateHalloweenTokenCollectHomeScene = false;
    static inline bool UseUpdateHalloweenTokenCollectPopup = false;
    static inline int32_t MultipleHalloweenToken = 1;
    static inline int32_t PreMasterPassTokenCollected = 0;
    static inline int32_t PreMasterPassTokenCollectedForPopup = 0;
    static inline int32_t PreMasterPassBankTokenCollected = 0;
    static inline int32_t PreMasterPassBankTokenCollectedForPopup = 0;
    static inline int32_t MultipleMasterPassToken = 1;
    static inline bool UseUpdateMasterPassTokenCollectPopup = false;
    static inline bool UseUpdateMasterPassBankTokenCollectPopup = false;
    static inline bool PurchasedMasterPassTicket = false;
    static inline int32_t PreAnniversaryPickaxesCollected = 0;
    static inline int32_t PreWinterTrinketsTokenCollected = 0;
    static inline bool PurchasedPiggyBank = false;
    static inline bool IsAllowShowNoConnectionPopUp = false;
    // The holds on the coin bar, the double-key display, the reward popups and the level start are
    // the UI kit's PresentationHolds (the widgets below the puzzle core read them), named here too.
    static inline bool& IsPauseUpdateCoinBar = PresentationHolds::IsPauseUpdateCoinBar;
    static inline int32_t DeltaSpeedUpdateCoin = 1;
    static inline bool& IsPauseUpdateDoubleKeyUi = PresentationHolds::IsPauseUpdateDoubleKeyUi;
    static inline bool IsPauseUpdateHeartBar = false;
    static inline bool& ShouldStartPlayLevelSequence = PresentationHolds::ShouldStartPlayLevelSequence;
    static inline bool IsDoneShowDaily = false;
    static inline bool IsBlockAFPurchase = false;
    static inline bool IsStartGame = false;
    static inline bool IsBoosterFlying = false;
    static inline bool IsDevMoreKeyToken = false;
    static inline bool IsTimeSkipper = false;
    static inline int32_t OpenChainOoferCount = 0;
    static inline bool IsSpecialDealNewCycle = false;
    static inline bool& IsBlockRewardPopUp = PresentationHolds::IsBlockRewardPopUp;

    // Every value above back to what a fresh process starts with (the UI kit's holds included), for
    // tests that run one after another in a process.
    static void ResetForTests();

    // Resets the run values a cloud restore invalidates: TotalRevive and the two purchase flags.
    static void InitForSyncCloud();

    // A claim that has set the card-pack placement itself asks the next purchase handling to keep
    // it. Consume answers the flag and clears it, so it holds for one purchase only.
    static void RiseForceOverrideIAPCardPlacementFlag();
    static bool ConsumeForceOverrideIAPCardPlacementFlag();

    // ---- level mapping (main thread) ----
    // The order position a level number plays by the classic loop over a catalogue of maxLevel
    // positions: the number itself up to maxLevel, then 50 + (n - 51) mod (maxLevel - 50).
    //  - A catalogue of 50 positions or fewer has no loop region (the formula would divide by zero
    //    or go negative): past its end the last position is played again.
    //  - A level number below 1 plays position 1.
    static int32_t GetIndexLevel(int32_t currentLevel, int32_t maxLevel);
    // The same over the current catalogue's size.
    static int32_t GetIndexLevel(int32_t currentLevel);

    // The level id a level number plays: by the versioned loop when newLevelLoop is asked and the
    // entry scene's level-loop check is on, else by the classic loop (over maxLevel when given).
    static int32_t GetRealLevelByOrder(int32_t currentLevel, bool newLevelLoop);
    static int32_t GetRealLevelByOrder(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop);
    // The level id at GetNewIndexLevel.
    static int32_t GetNewRealLevelByOrder(int32_t currentLevel);
    // The order position by the versioned loop, from the player record (the level number is not
    // used); it normalises the record's loopLevel into one turn of the loop and saves it. Without a
    // record, or with a catalogue too small to loop, the classic position, writing nothing.
    static int32_t GetNewIndexLevel(int32_t currentLevel);

    // The position of the level being played, writing nothing: the record's versioned position
    // when the level-loop check is on and it is above 0, else the classic one over maxLevel.
    static int32_t GetOrderIndex(int32_t currentLevel, int32_t maxLevel);
    static int32_t GetOrderIndex(int32_t currentLevel);

    // The level id shown offset levels after the current one: -2 and -1 are the record's two
    // passed ids, anything else the id at GetIndexLevelDisplay.
    static int32_t GetRealLevelDisplayByOrder(int32_t currentLevel, int32_t offset);
    static int32_t GetIndexLevelDisplay(int32_t currentLevel, int32_t offset);
    // The position offset levels ahead, from a simulated advance of the record's loop state;
    // position 1 for a negative offset.
    static int32_t GetNewLevelDisplay(int32_t currentLevel, int32_t offset);

    // The loop state after advancing offset levels, as the player record advances it itself.
    struct LevelSimulation {
        int32_t level = 0;         // n + offset
        int32_t levelNotLoop = 0;  // position while not looping
        int32_t loopLevel = 0;     // steps inside the loop
        bool playingLastVer = false;
    };
    static LevelSimulation SetLevelSimulation(int32_t currentLevel, int32_t offset,
                                              int32_t maxLevelCurrentVer, int32_t currentLevelNotLoop,
                                              int32_t loopLevel, bool isPlayingLoopLastVer);

    // The largest earlier catalogue size M (a start plus a divisor of the distance walked, found
    // among _maxLevelList) for which the classic loop of size M - start puts the level number at the
    // position; the current N when none fits.
    static int32_t FindMaxLevel(int32_t startLoop, int32_t currentLevel, int32_t orderIndex);

    // Pure loop formulas.
    static int32_t GetLoopedLevel(int32_t currentLevel, int32_t start, int32_t max);
    static int32_t GetNewLoopedLevel(int32_t currentLevel, int32_t start, int32_t max, int32_t maxLastVer,
                                     int32_t levelNotLoop, int32_t loopLevel, bool playingLastVer);

  private:
    static inline bool _forceOverrideIAPCardPlacementFlag = false;
};
