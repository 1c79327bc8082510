#pragma once
// The automatic player: plays the running level as a sensible player would, one tap at a time,
// through the same path a finger takes (the level manager's input gate, then the piece's tap). The
// host's play command and the level benchmarks drive it; nothing in the game itself uses it.
#include <cstdint>

#include "platform/input/Finger.h"

class RuviPart;

class AutoPlayer {
  public:
    // Game seconds between two taps: a quick player, slower than the pop of a piece.
    float tapInterval = 0.3f;

    // The piece a sensible player taps now, or none when no piece of the level may be tapped:
    // a piece whose colour has a free box slot first, otherwise the piece that keeps the waiting
    // area safest (a colour already waiting there, then the colour most on show).
    static RuviPart* ChoosePiece();
    // Whether the level takes a tap now (the level manager's gate).
    static bool CanTap();

    // Taps the chosen piece when the level takes a tap; true when a piece was tapped.
    bool TapOnce();
    // Called once a frame with the frame's game time: taps when the interval has passed.
    bool Update(float deltaTime);

    int32_t Taps() const { return taps_; }
    void Reset() {
        taps_ = 0;
        sinceTap_ = 0.f;
    }

  private:
    platform::Finger finger_;
    int32_t taps_ = 0;
    float sinceTap_ = 0.f;
};
