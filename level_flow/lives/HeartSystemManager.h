#pragma once
// The heart manager: brings hearts back over time up to the cap and ends the unlimited-hearts
// window when it runs out. One shared component, found in the scenes or created on first use,
// kept for the rest of the run.
//
// The regeneration and unlimited-heart rules need the record's heart operations, which come with
// the lives; until then the player keeps the hearts the record holds and the two steps below
// change nothing.
#include "framework/bases/CV_Singleton.h"

class HeartSystemManager : public CV_Singleton<HeartSystemManager> {
  public:
    void Awake() override;

    // Called at start-up right after the player record is loaded, and again after a cloud
    // restore replaced it: RestoreHeartState, then CheckInfiHeartState.
    void OnStart();

    // Credits the hearts that came back while the game was away. Comes with the lives.
    void RestoreHeartState() {}
    // Re-arms or closes the unlimited-hearts window. Comes with the lives.
    void CheckInfiHeartState() {}
};
