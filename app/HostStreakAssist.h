#pragma once
// The streak assist's lines, in every run. Internal to the host (Host.cpp polls it per frame).
//
// "talk box: level <n> <mode>: <icon> x<count>, …" (or "… <mode>: nothing") each time
// the pre-level popup shows, from what its talk box holds for the level's mode (the play session
// taps through the popup, HostPreLevel). "streak assist: level <streak level>: <kind> <count>, …" as a level start applies
// the streak bonus, in the order it runs (the add-box entry first, with the count it opens).
#include <memory>

namespace tanglory {

class StreakAssistLines {
  public:
    StreakAssistLines();
    ~StreakAssistLines();
    StreakAssistLines(const StreakAssistLines&) = delete;
    StreakAssistLines& operator=(const StreakAssistLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
