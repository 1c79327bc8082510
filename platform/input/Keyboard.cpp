#include "platform/input/Keyboard.h"

// Placeholder: the scripted keyboard comes with its owner.
namespace platform {
bool Keyboard::GetKeyDown(KeyCode) { return false; }
void Keyboard::Press(KeyCode) {}
void Keyboard::BeginFrame() {}
void Keyboard::Reset() {}
}  // namespace platform
