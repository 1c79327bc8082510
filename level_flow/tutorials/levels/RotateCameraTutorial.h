#pragma once
// Teaches turning the model: the hand's rotate animation over the level, ending on the next fresh
// press; automatic rotation comes back on at the end (the fill-wool tutorial turned it off).
#include "level_flow/tutorials/TutorialBase.h"

class RotateCameraTutorial : public TutorialBase {
  public:
    static constexpr const char* TextTerm = "TUT_ROTATE";
    static constexpr const char* EndEvent = "tutorial_gameplay_3";
    static constexpr const char* PointerState = "Tut_Rotate";

    platform::Routine RunTutorial() override;
    // Logs "Done tut rotate", turns automatic rotation on, then the base Finish.
    void Finish() override;
};
