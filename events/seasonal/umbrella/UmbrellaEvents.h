#pragma once
// The umbrella missions' change notifications: a mission counter changed and was saved, a stage
// was finished, a mission claim was saved. Listeners run synchronously in subscription order on
// the main thread.
#include <cstdint>

#include "platform/bus/Event.h"

class UmbrellaEvents {
  public:
    static inline platform::Event<int32_t> OnMissionUpdate;
    static inline platform::Event<> OnStageComplete;
    static inline platform::Event<> OnClaimReward;

    static void InvokeMissionUpdate(int32_t missionId) { OnMissionUpdate.Invoke(missionId); }
    static void InvokeStageComplete() { OnStageComplete.Invoke(); }
    static void InvokeClaimReward() { OnClaimReward.Invoke(); }
};
