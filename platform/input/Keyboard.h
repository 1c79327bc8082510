#pragma once
// Keyboard keys, for developer shortcuts only. The engine reads nothing from a keyboard in a
// release build: Keyboard::GetKeyDown answers false unless the application is a development
// build. The headless default is scripted: tests and the host press keys, and a press is seen
// (down) in exactly one frame, the frame after it was injected.
#include <cstdint>

namespace platform {

enum class KeyCode : int32_t {
    None = 0,
    A = 'A',
    R = 'R',
    T = 'T',
};

class Keyboard {
  public:
    // The key went down in this frame (development builds only).
    static bool GetKeyDown(KeyCode key);
    // Injection: the key goes down at the start of the next frame and up at the one after.
    static void Press(KeyCode key);
    // Called by the engine at the start of every frame.
    static void BeginFrame();
    // Forgets every key and pending press.
    static void Reset();
};

}  // namespace platform
