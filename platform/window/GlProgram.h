#pragma once
// Shader programs of the window's renderers.
#include <string>

namespace platform::window {

// Compiles the two stages and links them; answers the program, or 0 with *error saying what
// failed, prefixed with who asked ("scene renderer", "ui renderer"). Needs a current context.
unsigned int LinkProgram(const char* vertexSource, const char* fragmentSource, const char* who, std::string* error);

}  // namespace platform::window
