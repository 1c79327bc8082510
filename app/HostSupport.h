#pragma once
// What every part of the host shares: its output line, the entry scene of the boot, and the
// watch of the home screen's input. Internal to the host.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/events/GameConst.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/kit/KitButton.h"

class GameEntry;

namespace tanglory {

// One line on stdout, flushed at once (a test reads the lines as they come).
void Print(const std::string& line);
// While a capture is set, Print hands each line to it instead of stdout (`simulate` reads its
// sessions' lines and prints its own); an empty one restores stdout.
void SetPrintCapture(std::function<void(const std::string&)> capture);

// The scene's T while it is active in the hierarchy (a popup or screen that shows), else none.
template <class T>
T* ActiveObject() {
    T* object = platform::FindObjectOfType<T>();
    return object && object->gameObject().activeInHierarchy() ? object : nullptr;
}

// A button a player can press now: it shows, takes input and no popup covers it.
inline bool Pressable(const platform::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable() &&
           platform::UIPointer::IsReachable(button->gameObject());
}

// The first object named name below under (depth first), else none.
inline platform::Transform* FindNamed(platform::Transform& under, const std::string& name) {
    for (platform::Transform* child : under.children()) {
        if (child->gameObject().name() == name) return child;
        if (platform::Transform* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

// Taps the button once a player could (see Pressable); false while not.
inline bool TapButton(platform::Button* button) {
    if (!Pressable(button)) return false;
    platform::UIPointer::Click(&button->gameObject());
    return true;
}

// The inner button of a kit button; none without one.
inline platform::Button* InnerButton(const platform::Ref<KitButton>& ref) {
    KitButton* kit = ref.Get();
    return kit ? kit->UiButton() : nullptr;
}

// The object a finger taps for a button, a kit button (its inner button); none without one.
inline platform::GameObject* ButtonObject(const platform::Ref<platform::Button>& ref) {
    platform::Button* button = ref.Get();
    return button ? &button->gameObject() : nullptr;
}
inline platform::GameObject* KitButtonObject(const platform::Ref<KitButton>& ref) {
    KitButton* kit = ref.Get();
    return kit && kit->UiButton() ? &kit->UiButton()->gameObject() : nullptr;
}

// Whether the object has stood reachable by a finger (active, the first hit at its centre) for
// steadySeconds on the clock since: a popup slides in and lays out its rows in its first frames,
// so a finger lands only once the target has stopped moving. The clock restarts whenever it is not.
inline bool SteadySince(std::optional<double>& since, platform::GameObject* target, double now,
                        double steadySeconds) {
    if (!target || !target->activeInHierarchy() || !platform::UIPointer::IsReachable(*target)) {
        since.reset();
        return false;
    }
    if (!since) since = now;
    return now - *since >= steadySeconds - 1e-9;
}

// A finger of a scripted step: taps a target through the input once it has stood steady.
class SteadyFinger {
  public:
    explicit SteadyFinger(double steadySeconds) : steadySeconds_(steadySeconds) {}

    bool Steady(platform::GameObject* target, double now) {
        return SteadySince(reachableSince_, target, now, steadySeconds_);
    }
    // True once tapped; the next target's clock starts afresh.
    bool Tap(platform::GameObject* target, double now) {
        if (!Steady(target, now)) return false;
        reachableSince_.reset();
        return platform::UIPointer::Click(target);
    }
    void Reset() { reachableSince_.reset(); }

  private:
    double steadySeconds_;
    std::optional<double> reachableSince_;
};

// How a scripted flow of the host stands after a frame's poll.
enum class FlowStep { Busy, Done, Failed };

// What the host's scripted flows of taps share (the new phone's restore, the erase of the saved
// game): the state they stand at, whose enum has Idle, Done and Failed, and since when; their
// finger; the bound on each step; the failure that ends them, named after the flow.
template <class State>
struct ScriptedFlow {
    ScriptedFlow(std::string name, double stepBoundSeconds, double steadySeconds)
        : finger(steadySeconds), name_(std::move(name)), stepBoundSeconds_(stepBoundSeconds) {}

    State state = State::Idle;
    double since = 0;
    SteadyFinger finger;
    std::string failure;

    void Enter(State next, double now) {
        state = next;
        since = now;
        finger.Reset();
    }
    FlowStep Fail(const std::string& why) {
        failure = "tanglory: " + name_ + ": " + why;
        state = State::Failed;
        return FlowStep::Failed;
    }
    bool Started() const { return state != State::Idle; }
    bool Finished() const { return state == State::Done || state == State::Failed; }
    // The answer of a poll that has nothing to step: done, failed, or not started yet.
    std::optional<FlowStep> Settled() const {
        if (state == State::Done) return FlowStep::Done;
        if (state == State::Failed) return FlowStep::Failed;
        if (state == State::Idle) return FlowStep::Busy;
        return std::nullopt;
    }
    // The step standing now has waited past its bound; the failure's " within N s".
    bool Late(double now) const { return now - since > stepBoundSeconds_; }
    std::string Within() const { return " within " + std::to_string(static_cast<int>(stepBoundSeconds_)) + " s"; }

    bool Steady(platform::GameObject* target, double now) { return finger.Steady(target, now); }
    bool Tap(platform::GameObject* target, double now) { return finger.Tap(target, now); }

  private:
    std::string name_;
    double stepBoundSeconds_;
};

// The boot's entry scene (the type registry's answer, asked every frame); none before it exists.
GameEntry* BootEntry();

// Follows the home screen's input block through the hub, from the last arrival at "Home": the
// screen blocks its input when it shows and unblocks it once its entry work is done.
class HomeInputWatch {
  public:
    HomeInputWatch();
    ~HomeInputWatch();
    HomeInputWatch(const HomeInputWatch&) = delete;
    HomeInputWatch& operator=(const HomeInputWatch&) = delete;

    void Arrived() { shown_ = blocked_ = false; }
    // Shown and unblocked since the last arrival.
    bool Open() const { return shown_ && !blocked_; }
    // Open, the home screen showing with its input free, and its entry work (the auto-popup
    // gate, the flow, the card-album claims) done: a player's tap now reaches the screen.
    bool Ready() const;

  private:
    bool shown_ = false;
    bool blocked_ = false;
    platform::Delegate<HomeBlockInputArgs> block_{[this](HomeBlockInputArgs) { shown_ = blocked_ = true; }};
    platform::Delegate<HomeUnblockInputArgs> unblock_{[this](HomeUnblockInputArgs) { blocked_ = false; }};
};

}  // namespace tanglory
