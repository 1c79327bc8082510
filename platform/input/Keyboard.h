#pragma once
// Keyboard keys, for developer shortcuts only. The engine reads nothing from a keyboard in a
// release build: Keyboard::GetKeyDown answers false unless the application is a development
// build. The headless default is scripted: tests and the host press keys, and a press is seen
// (down) in exactly one frame, the frame after it was injected.
#include <cstdint>

namespace platform {

// Letters and digits are their ASCII codes.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Alpha0 = '0',
    Alpha1 = '1',
    Alpha2 = '2',
    Alpha3 = '3',
    Alpha4 = '4',
    Alpha5 = '5',
    Alpha6 = '6',
    Alpha7 = '7',
    Alpha8 = '8',
    Alpha9 = '9',
    A = 'A',
    B = 'B',
    C = 'C',
    D = 'D',
    E = 'E',
    F = 'F',
    G = 'G',
    H = 'H',
    I = 'I',
    J = 'J',
    K = 'K',
    L = 'L',
    M = 'M',
    N = 'N',
    O = 'O',
    P = 'P',
    Q = 'Q',
    R = 'R',
    S = 'S',
    T = 'T',
    U = 'U',
    V = 'V',
    W = 'W',
    X = 'X',
    Y = 'Y',
    Z = 'Z',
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
