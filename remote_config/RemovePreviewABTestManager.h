#pragma once
// The remove-preview layout test: new players skip the home screen for the first levels, and in
// play the box row and the waiting area sit at other screen fractions, the booster buttons show
// from level 3 and the coin display and settings button from level 5 (the scene components in
// RemovePreviewABTestComponents.h apply it). The scene's enableSystem flag is the switch; no
// remote value drives it.
#include "framework/bases/CommonManager.h"

class RemovePreviewABTestManager : public CommonManager<RemovePreviewABTestManager> {
  public:
    // Screen fractions at which the gameplay layout anchors the box row and the waiting area
    // while the test is on, in place of its own values.
    float boxOffsetPercent = 0.518f;
    float waitingOffsetPercent = 0.85f;

    float BoxOffsetPercent() const { return boxOffsetPercent; }
    float WaitingOffsetPercent() const { return waitingOffsetPercent; }

    // True when a manager is in the scene and switched on. Asking never creates one and logs
    // nothing when there is none: the scene choice asks before any scene carries it.
    static bool IsRemovePreviewGameplayEnabled() {
        auto* manager = Find();
        return manager && manager->IsEnabledSystem();
    }

  protected:
    // The switch alone is the state: the components read it at each level start.
    void InitializeManager() override {}
    void DeinitializeManager() override {}
};
