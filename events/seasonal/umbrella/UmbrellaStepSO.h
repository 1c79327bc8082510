#pragma once
// The umbrella popup from the home flow: the first time a cycle has just started and the help was
// never seen (open type Auto, consuming the just-started flag), then at most once a local day of
// the event's clock (a daily reminder, against the last time the popup was shown from anywhere).
// It waits while a card season's start popup is still to come, and while the clock is turned back.
#include "home/flow/HomeFlowStepSO.h"

class UmbrellaStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1 };
    static constexpr const char* FirstTimeLog = "UmbrellaStepSO - OnCanExecute: first time show";
    static constexpr const char* DailyReminderLog = "UmbrellaStepSO - OnCanExecute: daily reminder show";

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
