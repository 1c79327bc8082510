#pragma once
// The tutorial data of the level scene: the level tutorials placed under the sequence controller's
// object, the hand-pointer template they share, and the steps that start them.
//
//   level 1   FillWoolTutorial, then CompleteLevelTutorial   (level start; fill-wool markers in Level1)
//   level 2   PreviewLayerTutorial                           (level start; preview marker in Level2)
//   level 4   RotateCameraTutorial                           (level start)
//
// The markers are written into the level templates by the level generator (its tutorial levels);
// the streak-assist introduction has no step while the streak-assist system is switched off (the
// level screen has no streak-assist button to point at). The booster tutorials add their own
// components and steps (BoosterTutorialScene) and share the hand-pointer template.
#include <cstdint>

class TutorialSequenceController;

class LevelTutorialScene {
  public:
    static constexpr const char* HandPointerTemplate = "Tutorials/HandPointer";
    static constexpr int32_t FillWoolLevel = 1;
    static constexpr int32_t PreviewLevel = 2;
    static constexpr int32_t RotateLevel = 4;

    // The hand-pointer template (idempotent): an image with the pointer's animation callback and an
    // animator whose states "Tut_Tap", "Tut_Hold" (it makes the target piece look held, then
    // released) and "Tut_Rotate" loop.
    static void RegisterTemplates();
    // Adds the level tutorials as children of the controller's object and appends their steps.
    static void Build(TutorialSequenceController& controller);
};
