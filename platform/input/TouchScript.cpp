#include "platform/input/TouchScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

constexpr double kEpsilon = 1e-9;

struct Grammar {
    const char* name;
    TouchActionKind kind;
    int numbers;  // positional numbers after the name
    bool mouse;   // takes "button B" instead of "finger F"
    const char* usage;
};

constexpr Grammar kGrammar[] = {
    {"tap", TouchActionKind::Tap, 2, false, "tap X Y"},
    {"down", TouchActionKind::Down, 2, false, "down X Y"},
    {"move", TouchActionKind::Move, 2, false, "move X Y"},
    {"up", TouchActionKind::Up, 0, false, "up"},
    {"cancel", TouchActionKind::Cancel, 0, false, "cancel"},
    {"hold", TouchActionKind::Hold, 3, false, "hold X Y SECONDS"},
    {"drag", TouchActionKind::Drag, 5, false, "drag X1 Y1 X2 Y2 SECONDS"},
    {"pinch", TouchActionKind::Pinch, 5, false, "pinch CX CY FROM TO SECONDS"},
    {"click", TouchActionKind::Click, 2, true, "click X Y"},
    {"mousedown", TouchActionKind::MouseDown, 2, true, "mousedown X Y"},
    {"mousemove", TouchActionKind::MouseMove, 2, true, "mousemove X Y"},
    {"mouseup", TouchActionKind::MouseUp, 0, true, "mouseup"},
};

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseNumber(std::string_view token, double& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(std::string_view token, int& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Parses one line's tokens; answers an error message, empty when the action is good.
std::string ParseAction(const std::vector<std::string_view>& tokens, TouchAction& action) {
    if (tokens[0] == "at") {
        if (tokens.size() < 2 || !ParseNumber(tokens[1], action.seconds))
            return "expected a time in seconds after 'at'";
        if (action.seconds < 0) return "the time must not be negative";
    } else if (tokens[0] == "frame") {
        if (tokens.size() < 2 || !ParseInt(tokens[1], action.frame))
            return "expected a frame number after 'frame'";
        if (action.frame < 0) return "the frame number must not be negative";
        action.byFrame = true;
    } else {
        return "a line starts with 'at SECONDS' or 'frame N', not '" + std::string(tokens[0]) + "'";
    }
    if (tokens.size() < 3) return "expected an action after the time";

    const Grammar* grammar = nullptr;
    for (const auto& g : kGrammar)
        if (tokens[2] == g.name) grammar = &g;
    if (!grammar) return "unknown action '" + std::string(tokens[2]) + "'";
    action.kind = grammar->kind;

    size_t first = 3;
    size_t rest = tokens.size() - first;
    size_t expected = static_cast<size_t>(grammar->numbers);
    const char* option = grammar->mouse ? "button" : "finger";
    bool hasOption = rest == expected + 2 && tokens[first + expected] == option;
    if (rest != expected && !hasOption)
        return std::string("expected '") + grammar->usage + " [" + option + " N]'";

    double n[5] = {0, 0, 0, 0, 0};
    for (size_t k = 0; k < expected; ++k)
        if (!ParseNumber(tokens[first + k], n[k]))
            return "'" + std::string(tokens[first + k]) + "' is not a number (" + grammar->usage + ")";
    if (hasOption) {
        int value = 0;
        if (!ParseInt(tokens[first + expected + 1], value))
            return std::string("expected a number after '") + option + "'";
        if (grammar->mouse) {
            if (value < 0 || value > 2) return "the mouse button must be 0, 1 or 2";
            action.button = value;
        } else {
            if (value < 0) return "the finger must not be negative";
            // A pinch's second finger is F+1: both must be real finger numbers.
            const int highest = grammar->kind == TouchActionKind::Pinch ? TouchScript::kMaxFinger - 1
                                                                         : TouchScript::kMaxFinger;
            if (value > highest)
                return "the finger must be at most " + std::to_string(highest) +
                       (grammar->kind == TouchActionKind::Pinch ? " (a pinch also uses the next finger)" : "");
            action.finger = value;
        }
    }

    switch (action.kind) {
        case TouchActionKind::Hold:
            action.position = {n[0], n[1]};
            action.duration = n[2];
            break;
        case TouchActionKind::Drag:
            action.position = {n[0], n[1]};
            action.target = {n[2], n[3]};
            action.duration = n[4];
            break;
        case TouchActionKind::Pinch:
            action.position = {n[0], n[1]};
            action.spanFrom = static_cast<float>(n[2]);
            action.spanTo = static_cast<float>(n[3]);
            action.duration = n[4];
            if (action.spanFrom <= 0 || action.spanTo <= 0) return "a pinch's distances must be positive";
            break;
        default:
            action.position = {n[0], n[1]};
            break;
    }
    bool timed = action.kind == TouchActionKind::Hold || action.kind == TouchActionKind::Drag ||
                 action.kind == TouchActionKind::Pinch;
    if (timed && action.duration <= 0) return "the duration must be positive";
    return {};
}

void Report(std::vector<TouchScriptError>* errors, int line, const std::string& message) {
    // Line 0 is the file as a whole.
    Debug::LogError((line > 0 ? "touch script line " + std::to_string(line) : std::string("touch script")) +
                    ": " + message);
    if (errors) errors->push_back({line, message});
}

}  // namespace

TouchScript TouchScript::Parse(std::string_view text, std::vector<TouchScriptError>* errors) {
    TouchScript script;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.size() > kMaxLineBytes) {
            Report(errors, lineNumber, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
            continue;
        }
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tokens = Split(line);
        if (tokens.empty()) continue;
        TouchAction action;
        action.line = lineNumber;
        std::string error = ParseAction(tokens, action);
        if (!error.empty()) {
            Report(errors, lineNumber, error);
            continue;
        }
        script.actions_.push_back(action);
    }
    return script;
}

TouchScript TouchScript::Load(const std::filesystem::path& file, std::vector<TouchScriptError>* errors) {
    const std::string name = "'" + file.string() + "'";
    // Non-blocking, so a FIFO with no writer cannot hold the open; the type is checked on the
    // opened file itself, so nothing can swap the path in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Report(errors, 0, "cannot read " + name + ": " + std::strerror(errno));
        return {};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Report(errors, 0, "cannot read " + name + ": " + std::strerror(errno));
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        Report(errors, 0, name + " is not a regular file (a touch script is a text file)");
        return {};
    }
    if (static_cast<uintmax_t>(info.st_size) > kMaxFileBytes) {
        Report(errors, 0,
               name + " is larger than a touch script may be (" + std::to_string(info.st_size) +
                   " bytes, at most " + std::to_string(kMaxFileBytes) + ")");
        return {};
    }
    // Read to the end, bounded by the cap: the file may still grow while it is read.
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Report(errors, 0, "cannot read " + name + ": " + std::strerror(errno));
            return {};
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > kMaxFileBytes) {
            Report(errors, 0,
                   name + " is larger than a touch script may be (at most " + std::to_string(kMaxFileBytes) +
                       " bytes)");
            return {};
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return Parse(text, errors);
}

// ---------------------------------------------------------------- playback

// A gesture that spans frames: it goes down, moves one step a frame, and lifts.
struct TouchScriptPlayer::Run {
    const TouchAction* action;
    double start = 0;  // the down frame's time on the player's clock
    enum class Stage { Down, Moving, Lift, Done } stage = Stage::Down;

    // The finger positions at a fraction of the way.
    void Positions(double fraction, Vector2& a, Vector2& b) const {
        float t = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
        if (action->kind == TouchActionKind::Pinch) {
            float half = (action->spanFrom + (action->spanTo - action->spanFrom) * t) / 2;
            a = action->position - Vector2(half, 0);
            b = action->position + Vector2(half, 0);
        } else {
            a = action->position + (action->target - action->position) * t;
            b = a;
        }
    }

    // Injects this frame's one change per finger.
    void Step(double now) {
        bool pinch = action->kind == TouchActionKind::Pinch;
        int f = action->finger;
        double fraction = (now - start) / action->duration;
        Vector2 a, b;
        switch (stage) {
            case Stage::Down:
                // The motion is timed from the frame that sees the press.
                start = now;
                Positions(0, a, b);
                Input::TouchDown(f, a);
                if (pinch) Input::TouchDown(f + 1, b);
                stage = action->kind == TouchActionKind::Hold ? Stage::Lift : Stage::Moving;
                break;
            case Stage::Moving:
                Positions(fraction, a, b);
                Input::TouchMove(f, a);
                if (pinch) Input::TouchMove(f + 1, b);
                if (fraction + kEpsilon >= 1) stage = Stage::Lift;
                break;
            case Stage::Lift:
                // A hold waits here for its time; a drag lifts the frame after its last move.
                if (action->kind == TouchActionKind::Hold && fraction + kEpsilon < 1) break;
                Input::TouchUp(f);
                if (pinch) Input::TouchUp(f + 1);
                stage = Stage::Done;
                break;
            case Stage::Done:
                break;
        }
    }
};

TouchScriptPlayer::TouchScriptPlayer(TouchScript script) : script_(std::move(script)) {
    begun_.assign(script_.size(), false);
    engine_ = Engine::Current();
    if (!engine_) {
        Debug::LogError("TouchScriptPlayer: no engine is running; the script does not play");
        begun_.assign(script_.size(), true);
        started_ = script_.size();
        return;
    }
    startSeconds_ = Time::unscaledTimeAsDouble();
    startFrame_ = Time::frameCount();
    engine_->endOfFramePhase().Add(this, &TouchScriptPlayer::Step);
    // What is due in the first frame goes in now.
    Advance(engine_->options().frameStep, 0);
}

TouchScriptPlayer::~TouchScriptPlayer() {
    if (engine_ && Engine::Current() == engine_)
        engine_->endOfFramePhase().Remove(this, &TouchScriptPlayer::Step);
}

bool TouchScriptPlayer::Finished() const {
    return started_ == script_.size() && runs_.empty();
}

void TouchScriptPlayer::Step() {
    // The next frame's time: a fixed step is known exactly; real time is guessed from this frame.
    const auto& options = engine_->options();
    double step = options.realTime ? Time::unscaledDeltaTime() : options.frameStep;
    double next = Time::unscaledTimeAsDouble() - startSeconds_ + step;
    Advance(next, Time::frameCount() - startFrame_);
}

void TouchScriptPlayer::Advance(double nextSeconds, int nextFrame) {
    // Gestures already under way take their next step first, so a later action on the
    // same finger queues behind them.
    for (auto& run : runs_) run.Step(nextSeconds);
    std::erase_if(runs_, [](const Run& r) { return r.stage == Run::Stage::Done; });

    const auto& actions = script_.actions();
    for (size_t k = 0; k < actions.size() && started_ < actions.size(); ++k) {
        if (begun_[k]) continue;
        const TouchAction& a = actions[k];
        bool due = a.byFrame ? a.frame <= nextFrame : a.seconds <= nextSeconds + kEpsilon;
        if (!due) continue;
        begun_[k] = true;
        ++started_;
        switch (a.kind) {
            case TouchActionKind::Tap:
                Input::TouchDown(a.finger, a.position);
                Input::TouchUp(a.finger);
                break;
            case TouchActionKind::Down:
                Input::TouchDown(a.finger, a.position);
                break;
            case TouchActionKind::Move:
                Input::TouchMove(a.finger, a.position);
                break;
            case TouchActionKind::Up:
                Input::TouchUp(a.finger);
                break;
            case TouchActionKind::Cancel:
                Input::TouchCancel(a.finger);
                break;
            case TouchActionKind::Click:
                Input::MouseDown(a.button, a.position);
                Input::MouseUp(a.button);
                break;
            case TouchActionKind::MouseDown:
                Input::MouseDown(a.button, a.position);
                break;
            case TouchActionKind::MouseMove:
                Input::MouseMove(a.position);
                break;
            case TouchActionKind::MouseUp:
                Input::MouseUp(a.button);
                break;
            case TouchActionKind::Hold:
            case TouchActionKind::Drag:
            case TouchActionKind::Pinch: {
                Run run{&a};
                run.Step(nextSeconds);
                runs_.push_back(run);
                break;
            }
        }
    }
}

}  // namespace platform
