#pragma once
// The popups the puzzle core opens and the layers above own: the buy popups of the play area's
// buttons, the win popup and the continue popup; and what the live-ops count of a won level. The
// owners install them at boot (wiring::Gameplay); an unset one shows or counts nothing.
#include <cstdint>
#include <functional>

#include "framework/events/LevelModeType.h"
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

class BoxManager;

class LevelPopups {
  public:
    // The add-slot booster's buy popup (the waiting row's plus button).
    static inline std::function<void()> showAddSlotBoosterPopup;
    // The buy popup of a booster (a booster button's tap with none owned).
    static inline std::function<void(BoosterType type)> showBoosterPopup;
    // The buy popup of the next box place (a locked place's button).
    static inline std::function<void()> showMoreBasketPopup;
    // The win popup of a normal level, for the won mode and level id; the routine ends when it has
    // hidden (it then loads the next level or leaves for Home itself).
    static inline std::function<platform::Routine(LevelModeType mode, int32_t realLevel)> pushWinPopup;
    // The continue popup; its revive opens a box when the row has one left, else cleans up.
    static inline std::function<void(BoxManager* boxes)> pushContinuePopup;

    // A won Hard or VeryHard normal level, and a level won without a loss (the live-ops count
    // them).
    static inline std::function<void()> onHardLevelWon;
    static inline std::function<void()> onFirstTryWin;
};
