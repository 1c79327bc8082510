#pragma once
// The frame clock of the current engine. In the headless default every frame
// advances a fixed step of 1/60 s; with real time, frames measure the wall clock.
namespace platform {

class Time {
  public:
    static float deltaTime();          // scaled by timeScale
    static float unscaledDeltaTime();  // the frame's real step
    static float time();               // scaled game time since start
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();  // real seconds since the engine started
    static double realtimeSinceStartupAsDouble();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    static float maximumDeltaTime();
};

}  // namespace platform
