#pragma once
// The heart manager: brings hearts back one every 1800 s up to the cap, credits the time that
// passed while the game was closed or in the background, and ends the unlimited-hearts window
// when it runs out. One shared component, found in the scenes or created on first use, kept for
// the rest of the run: its hub listeners and its two countdowns must outlive every scene.
//
// All heart state lives in the player record; the manager only decides when to change it. At
// most one heart countdown and one unlimited countdown run: starting one stops the one in its
// handle first.
#include "framework/bases/CV_Singleton.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Routine.h"

class HeartSystemManager : public CV_Singleton<HeartSystemManager> {
  public:
    static constexpr int32_t SecondsPerHeart = 1800;
    static constexpr const char* RegenReason = "reward";
    static constexpr const char* RegenPlacement = "free_unlock";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Regaining focus after loading re-credits the time away; losing focus does nothing.
    void OnApplicationFocus(bool focused) override;

    // Called at start-up right after the player record is loaded, and again after a cloud
    // restore replaced it: RestoreHeartState, then CheckInfiHeartState.
    void OnStart();

    // Listener of GameConst::OnChangeHeart. Leaving the cap by a spend stamps the start time;
    // reaching the cap by an addition stops the countdown; anything else restarts it from the
    // stored start time.
    void ChangeHeart(ChangeHeartArgs args);
    // Listener of GameConst::OnChangeInfiHeart: follows whether a window is open.
    void ChangeInfiHeart(ChangeInfiHeartArgs args);

    // Credits whole 1800 s steps elapsed since the start time (up to the cap), moves the start
    // time by the steps credited so the remainder still counts, and restarts the countdown. A
    // clock set back credits nothing.
    void RestoreHeartState();
    // Re-arms the unlimited countdown of an open window, or closes a window that has ended.
    void CheckInfiHeartState();

    void StartCountDownHeart();
    void StopCountDownHeart();
    void StartCountDownInfiHeart();
    void StopCountDownInfiHeart();
    bool IsCountingDownHeart() const { return countDownHeart_.IsRunning(); }
    bool IsCountingDownInfiHeart() const { return countDownInfiHeart_.IsRunning(); }

  private:
    // Stops the countdown in the handle and starts this one in its place.
    void Restart(platform::RoutineHandle& handle, platform::Routine countdown);
    void Stop(platform::RoutineHandle& handle);
    // Waits in real time (not scaled or paused by game time) until start + 1800 s, then counts
    // the next heart from that exact finish and adds one heart.
    platform::Routine IECountDownHeart();
    // Waits in real time until the window's end, then removes the window.
    platform::Routine IECountDownInfiHeart();

    platform::RoutineHandle countDownHeart_;
    platform::RoutineHandle countDownInfiHeart_;
};
