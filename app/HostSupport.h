#pragma once
// What every part of the host shares: its output line, the entry scene of the boot, and the
// watch of the home screen's input. Internal to the host.
#include <functional>
#include <optional>
#include <string>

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
