#pragma once
// The remove-preview layout test (box row and waiting area moved up by a share of the screen).
// Least form: the A/B switches are not in the game yet, so the test is off and the offsets are
// the layout's own (0). The boot reports the same (BootServices::RemovePreviewGameplayEnabled).
#include "framework/bases/CV_Singleton.h"

class RemovePreviewABTestManager : public CV_Singleton<RemovePreviewABTestManager> {
  public:
    float boxOffsetPercent = 0.f;
    float waitingOffsetPercent = 0.f;

    static bool IsRemovePreviewGameplayEnabled() { return false; }
};
