#pragma once
// A script of touches the host and end-to-end tests play into Input.
//
// One action a line; '#' starts a comment, blank lines are skipped. Each line says
// when, then what:
//
//   at SECONDS ACTION       unscaled seconds since the player started
//   frame N ACTION          the N-th frame since the player started (0: the first)
//
//   tap X Y                 down, and up in the next frame
//   down X Y / move X Y     a finger goes down, moves
//   up / cancel             the finger lifts, is cancelled
//   hold X Y SECONDS        down, up after that long
//   drag X1 Y1 X2 Y2 SECONDS down at the start, one move a frame along the line, up a
//                           frame after reaching the end
//   pinch CX CY FROM TO SECONDS
//                           two fingers (F and F+1) side by side around the centre, their
//                           distance going from FROM to TO pixels, like a drag
//   click X Y               mouse button down, and up in the next frame
//   mousedown X Y / mousemove X Y / mouseup
//
// The finger actions take an optional "finger F" at the end (0 to kMaxFinger, default 0; a
// pinch uses F and F+1, so its F is at most kMaxFinger - 1), the mouse actions "button B"
// (0 to 2, default 0). Examples:
//   at 1.5 tap 540 960
//   at 2.0 drag 100 100 400 100 0.5 finger 1
//   frame 3 click 10 20 button 1
//
// A bad line is reported (with its number) and skipped; the other lines still play. A line
// longer than kMaxLineBytes is a bad line.
// Playback injects through Input's injection API at the end of each frame, so an action
// due by the next frame's time (or frame number) is seen by that frame.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class Engine;

enum class TouchActionKind {
    Tap,
    Down,
    Move,
    Up,
    Cancel,
    Hold,
    Drag,
    Pinch,
    Click,
    MouseDown,
    MouseMove,
    MouseUp
};

struct TouchAction {
    int line = 0;
    bool byFrame = false;  // due at a frame number rather than at a time
    double seconds = 0;
    int frame = 0;
    TouchActionKind kind = TouchActionKind::Tap;
    int finger = 0;
    int button = 0;
    Vector2 position{0, 0};  // where it starts (the centre of a pinch)
    Vector2 target{0, 0};    // where a drag ends
    float spanFrom = 0;      // a pinch's finger distance at the start and at the end
    float spanTo = 0;
    double duration = 0;  // of a hold, drag or pinch
};

struct TouchScriptError {
    int line = 0;
    std::string message;
};

class TouchScript {
  public:
    // A script is a hand-written list of touches: anything larger is a mistake (a device, a log
    // file), refused before it is read.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxLineBytes = 4 * 1024;
    // No screen reports more fingers than this; a larger number is a typing mistake, and
    // refusing it keeps the player's finger arithmetic (a pinch's F+1) far from overflow.
    static constexpr int kMaxFinger = 9;

    // Reads a script; every bad line is logged as an error, added to errors when asked,
    // and skipped.
    static TouchScript Parse(std::string_view text, std::vector<TouchScriptError>* errors = nullptr);
    // The same from a file. Only a regular file of at most kMaxFileBytes is read; a FIFO or a
    // device is refused without waiting on it. A file that cannot be read or is refused is one
    // error (line 0) and an empty script.
    static TouchScript Load(const std::filesystem::path& file,
                            std::vector<TouchScriptError>* errors = nullptr);

    const std::vector<TouchAction>& actions() const { return actions_; }
    bool empty() const { return actions_.empty(); }
    size_t size() const { return actions_.size(); }

  private:
    std::vector<TouchAction> actions_;
};

// Plays a script into the current engine's input from now on. Keep it alive while it
// plays; destroying it stops the playback (touches already injected stay).
class TouchScriptPlayer {
  public:
    explicit TouchScriptPlayer(TouchScript script);
    ~TouchScriptPlayer();
    TouchScriptPlayer(const TouchScriptPlayer&) = delete;
    TouchScriptPlayer& operator=(const TouchScriptPlayer&) = delete;

    // Every action has been injected to its end.
    bool Finished() const;

  private:
    struct Run;
    void Step();
    void Advance(double nextSeconds, int nextFrame);

    TouchScript script_;
    Engine* engine_ = nullptr;
    double startSeconds_ = 0;
    int startFrame_ = 0;
    size_t started_ = 0;  // actions begun, counted over the whole script
    std::vector<bool> begun_;
    std::vector<Run> runs_;
};

}  // namespace platform
