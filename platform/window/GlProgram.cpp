/*
 * Turns two shader sources into a linked GL program. Each stage is compiled, then both are
 * attached and linked, and the first failure leaves its log in *error and yields 0. The caller
 * owns the returned program.
 */
#include "platform/window/GlProgram.h"

// Must precede the include, as the header declares the GL functions only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace platform::window {
namespace {

bool Compile(GLuint shader, const char* source, const char* who, std::string* error) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string(who) + ": shader does not compile: " + log;
    return false;
}

}  // namespace

unsigned int LinkProgram(const char* vertexSource, const char* fragmentSource, const char* who, std::string* error) {
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = 0;
    // Short-circuiting skips the fragment stage after a vertex failure, so the first message is
    // not overwritten.
    if (Compile(vs, vertexSource, who, error) && Compile(fs, fragmentSource, who, error)) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            if (error) *error = std::string(who) + ": program does not link: " + log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Reached on success and failure alike. GL only marks a shader that is still attached and
    // frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

}  // namespace platform::window
