#pragma once
// The booster tutorials of the level scene: the five current-set components on the sequence
// controller's object (where the buy-booster popup finds them by type to borrow their icon and
// button for its own fly-in), their icons on the tutorial overlay, and what starts them:
//
//   level 3   BoosterHammerTutorial       (level start)
//   level 5   BoosterScissorsTutorial     (level start)
//   level 8   BoosterBroomTutorial        (the waiting area's "CleanBoosterTut" event)
//   any       BoosterKnitPickerTutorial, BoosterPaintBrushTutorial (the controller's booster watches)
//
// Every one finishes at once once its booster has been introduced, so a retry runs nothing again.
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

class BoosterTutorialBase;
class GameUIController;
class TutorialSequenceController;

class BoosterTutorialScene {
  public:
    static constexpr const char* CleanEventName = "CleanBoosterTut";

    // Adds the components, their icons (under the overlay of TutorialUIManager::Instance when
    // there is one) and their steps, wires each to the level screen's button of its booster, sets
    // the controller's two watched tutorials and lets the buy-booster popup fly its icons.
    static void Build(TutorialSequenceController& controller, GameUIController* hud);

    // The current-set component of the type on the controller's object, or nullptr.
    static BoosterTutorialBase* Find(const TutorialSequenceController* controller, BoosterType type);

    // The buy-booster popup's fly-in of a bought booster (MoreBoosterPopup::FlyBoughtBooster): the
    // tutorial's icon flies onto its real button over the overlay. Ends at once without a component,
    // an icon, a button or an overlay.
    static platform::Routine FlyBoughtBooster(BoosterType type, TutorialSequenceController* controller);
};
