#pragma once
// The level tutorials' scene component: after the level intro it starts the tutorial sequence of
// the level. Least form: no tutorial sequence is configured yet (the sequences, their steps and the
// hand pointer come with the tutorials), so starting one only records the level asked for.
#include <cstdint>

#include "platform/engine/GameObject.h"

class TutorialSequenceController : public platform::Behaviour {
  public:
    void StartSequenceForLevel(int32_t level) { lastRequestedLevel_ = level; }
    // The level of the last request; 0 before any (tests).
    int32_t LastRequestedLevel() const { return lastRequestedLevel_; }

  private:
    int32_t lastRequestedLevel_ = 0;
};
