#pragma once
// Encourages finishing the level: its text stays up until the last piece has left the model. It
// never ends on a level that is lost; the next level load starts the sequence afresh.
#include "level_flow/tutorials/TutorialBase.h"

class CompleteLevelTutorial : public TutorialBase {
  public:
    static constexpr const char* TextTerm = "TUT_COMPLETE_LEVEL";

    platform::Routine RunTutorial() override;
};
