#pragma once
// The level-start bonuses of streak assist and the timed add-box bonus, as routines the level's
// start sequence runs one after the other: the hammer and the scissors boosters through the
// booster manager, extra boxes through the level manager.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

enum class BonusType : int32_t { Hammer = 0, Scissors = 1, AddBox = 2 };

struct BonusItem {
    BonusType type = BonusType::Hammer;
    int32_t count = 0;
};

// The booster a bonus kind stands for.
class BonusTypeExtensions {
  public:
    // Hammer → AddSlot and Scissors → MagicBox (true); AddBox and any other value → false, with
    // `booster` AddSlot.
    static bool IsBoosterType(BonusType type, BoosterType& booster);
    // "Hammer", "Scissors", "AddBox"; the number for any other value.
    static const char* Name(BonusType type);
};

class BonusTypeActions {
  public:
    // The pause after each use, for the use's animation to get going.
    static constexpr float HammerDelay = 0.6f;
    static constexpr float ScissorsDelay = 0.4f;
    static constexpr float AddBoxDelay = 0.4f;
    // The last animation of each kind, waited for once after the last bonus.
    static constexpr float HammerWait = 1.533f;
    static constexpr float SingleScissorsWait = 1.933f;
    // n scissors (n other than 1) together take this long, their uses' pauses included.
    static constexpr float ScissorsTotal = 2.5f;

    // count times, one after another (nothing when count <= 0): Hammer uses the hammer booster
    // (AddSlot, animation count 1) and pauses HammerDelay; Scissors uses the scissors (MagicBox,
    // animation count `count` on the first use, 0 after) and pauses ScissorsDelay; AddBox opens
    // the next box (Normal) and pauses AddBoxDelay. A booster use first waits (bounded) while an
    // earlier booster's effect still holds the booster manager: the manager refuses uses while it
    // is held, and an effect whose animation outlasts the pause would otherwise silently cost the
    // player a bonus booster. A use without the manager it needs (no level running) is skipped
    // with a warning. A type outside the enumeration throws
    // platform::ArgumentOutOfRangeException naming "type", before any step.
    static platform::Routine YieldDoAction(BonusType type, int32_t count);
    // The wait for the last action's animation: Hammer HammerWait; Scissors SingleScissorsWait for
    // one, else ScissorsTotal - ScissorsDelay × count (none at or below 0); AddBox AddBoxDelay; no
    // wait for any other value.
    static platform::Routine WaitBonusType(BonusType type, int32_t count);
    // The seconds WaitBonusType waits (0 for none).
    static float WaitSeconds(BonusType type, int32_t count);

    // The run order of a streak bonus: the list as given with its AddBox entry moved to the front
    // (an AddBox of count 0 put there when it has none), that entry one more while the add-box
    // window is open.
    static std::vector<BonusItem> StreakBonusRunOrder(std::vector<BonusItem> items, bool addBoxWindowOpen);
    // The streak bonus of a level start: the bonus list (sorted, none for empty) in its run order
    // (StreakBonusRunOrder with the player's add-box window), each entry's action run to its end
    // in turn. OnStreakBonusRun tells the run order first.
    static platform::Routine RunStreakBonus(std::vector<BonusItem> bonusItems);
    // The wait for the streak bonus's last animation: the last entry of the (sorted) bonus list with
    // its configured count; with an empty list the add-box wait while the add-box window is open,
    // else none.
    static platform::Routine WaitForStreakBonusFlow(std::vector<BonusItem> bonusItems);
    // The run order of each streak bonus as it starts.
    static inline platform::Event<const std::vector<BonusItem>&> OnStreakBonusRun;

    // What the actions do to the level: the level's own managers unless replaced (a test records
    // the uses instead). Reset puts the level's managers back.
    struct Effects {
        std::function<void(BoosterType type, int32_t animationCount)> useBooster;
        std::function<void()> unlockNextBox;
        // Another booster's animation holds the booster manager, which refuses uses meanwhile.
        std::function<bool()> boosterBusy;
    };
    // The longest a bonus booster waits for the booster manager to be free before it is skipped.
    static constexpr float BusyBoundSeconds = 5.f;
    static Effects& LevelEffects();
    static void ResetLevelEffects();

  private:
    static platform::Routine Run(BonusType type, int32_t count);
};
