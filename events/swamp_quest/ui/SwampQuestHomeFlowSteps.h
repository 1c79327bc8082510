#pragma once
// Swamp Quest's two steps of the home auto-popup flow, found by their class names in the flow
// profile. The start step opens the start popup by itself at most once per schedule window, when
// the player comes home from a level while the event waits for a start (forced for a player who
// never started a run), and ends when the start popup and everything it opened have closed. The
// result step plays a finished run's outcome on any home entry: the final jump and the prize of a
// won run, or the lose animation, then the start popup when the event is back at Start.
//
// Both are event features of the flow. Neither passes the flow's show quotas: like the project's
// other end steps, a result left unshown waits for a later visit (the run's record keeps it).
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Routine.h"

class SwampQuestEvent;
class SwampQuestPopupLauncher;
struct SwampQuestState;

class SwampQuestStartStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "SwampQuestStartStepSO";

    // The id under which the event is looked up in the registry.
    std::string eventId = "swamp_quest";

    SwampQuestStartStepSO();
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // A start popup opened by the flow is forced only for a player who never started a run.
    static bool IsForced(const SwampQuestState* state);
};

class SwampQuestResultStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "SwampQuestResultStepSO";

    enum class Reason : int32_t { Reward = 0, LoseAnim = 1 };

    std::string eventId = "swamp_quest";

    SwampQuestResultStepSO();
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // The start popup right after a result: marks it shown after a result and for the current
    // window, then opens it (forced as the start step would) and waits for the chain it opens.
    static platform::Routine OpenStartAfterResult(SwampQuestEvent* swampEvent,
                                                  SwampQuestPopupLauncher& launcher);
};

// Registers both step types under their class names with the home flow.
void RegisterSwampQuestHomeFlowSteps();
