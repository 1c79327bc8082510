#pragma once
// Covers the screen while the game waits for a server or store answer (sign-in, sign-out, deleting
// the saved data, a gift code, a purchase). Every open wait is counted; the blocker shows while at
// least one is open, and a wait closed through EndWaitTime lasts at least minimumWaitTime from its
// Begin, so a fast answer does not make the blocker flash. One instance for the whole run, kept
// across scene loads. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

enum class WaitingReason { Login = 0, SignOut = 1, DeleteData = 2, GiftCode = 3, IAP = 4 };

// The reason's name as the logs write it ("Login", "GiftCode", ...).
std::string WaitingReasonName(WaitingReason reason);

// What the manager shows while waits are open.
class Blocker : public platform::Behaviour {
  public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// A popup as the blocker: shown without a callback, hidden with its animation and hide callback.
class FrameBlocker : public Blocker {
  public:
    platform::Ref<FrameBase> frame;
    void Show() override;
    void Hide() override;
};

// A plain scene object as the blocker: activated and deactivated.
class GameObjectBlocker : public Blocker {
  public:
    platform::Ref<platform::GameObject> target;
    void Show() override;
    void Hide() override;
};

class WaitingResponseManager : public platform::Behaviour {
  public:
    // One open wait. A default request (Id 0) is "no request": numbers start at 1.
    struct WaitingRequest {
        int Id = 0;
    };

    // Set on the component; the blocker may be absent (waits then open and close unseen).
    platform::Ref<Blocker> blockerRoot;
    float minimumWaitTime = 0.f;

    // The instance of the run: the claimed one, else the first in the loaded scenes, else nothing.
    static WaitingResponseManager* I();

    // Opens a wait: logs "[WAIT] BEGIN #<id> - <reason>", shows the blocker.
    WaitingRequest Begin(WaitingReason reason);
    // Closes the wait at once, but refreshes the blocker and calls onComplete only once more than
    // minimumWaitTime seconds of game time have passed since its Begin (strictly more). A request
    // never begun or already ended is ignored and onComplete is not called.
    void EndWaitTime(const WaitingRequest& request, std::function<void()> onComplete);
    // Closes an open wait at once, with no minimum time: logs "[WAIT] END   #<id> - <reason>" and
    // refreshes the blocker. Anything else is ignored.
    void End(const WaitingRequest& request);

    // Open waits (for tools and tests).
    int ActiveCount() const { return static_cast<int>(_active.size()); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void RefreshBlocker();
    platform::Routine FinishWhen(std::function<bool()> condition, std::function<void()> onComplete);

    int _nextId = 1;
    std::map<int, WaitingReason> _active;
    std::map<int, double> _startRequestTime;
    static inline platform::Ref<WaitingResponseManager> instance_;
};
