#pragma once
// The notification-permission prompt as a home-flow step: the "don't miss out" popup, then the
// system's question when the player chose to be notified. Its category, name and place are data
// of the profile; the constructor leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

class NotificationPermissionStepSO : public HomeFlowStepSO {
  public:
    // While the player record has the NotificationPrompt mark the step is evaluated whatever the
    // quotas.
    bool IsForcedBeforeCanExecute() const override;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
