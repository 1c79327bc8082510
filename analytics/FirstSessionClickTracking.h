#pragma once
// "first_session_click": where the player first touches the screen once the loading screen has
// finished, once per run. Metricove's component runs Tick every frame. The flag lives in memory
// only, so every launch measures again (a run is the life of one engine).
#include <functional>

class FirstSessionClickTracking {
  public:
    // The loading screen has finished (TempData::IsDoneLoading, which lies above analytics): the
    // boot fills it (boot/wiring/Foundation.cpp). Unset, loading never counts as finished.
    static inline std::function<bool()> isDoneLoading;

    // Nothing until loading has finished, after the click was tracked, or while no finger
    // touches. Otherwise the first touch counts only in the frame it began (a touch already
    // moving or ending when loading finished is not the player's first tap of the session); its
    // position is sent in screen pixels from the left and from the top.
    static void Tick();
    static bool IsFirstSessionClickTracked();
};
