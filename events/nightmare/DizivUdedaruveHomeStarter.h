#pragma once
// The nightmare event's home-side bookkeeping that the Play button feeds: how often Play was
// pressed and in which home visit the last press happened. The start, end and reveal flows it
// drives come with the event.
#include <cstdint>

class DizivUdedaruveHomeStarter {
  public:
    // Counts a Play press and remembers its home visit (the home flow's visit count, 0 without
    // a flow manager).
    static void NotifyPlayPressed();
    static int32_t PlayPressCount() { return playPresses_; }
    static int32_t LastPlayPressVisit() { return lastPressVisit_; }

  private:
    static inline int32_t playPresses_ = 0;
    static inline int32_t lastPressVisit_ = -1;
};
