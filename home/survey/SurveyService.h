#pragma once
// The player survey's service. Init runs once per run at start-up; registering the survey's
// level-win and level-start handlers comes with the hook registry.
class SurveyService {
  public:
    // Once per run; later calls do nothing.
    static void Init() { initialized_ = true; }
    static bool IsInitialized() { return initialized_; }

  private:
    static inline bool initialized_ = false;
};
