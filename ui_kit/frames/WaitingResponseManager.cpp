/*
 * Keeps a blocker over the screen while numbered waits are open. Begin records a wait's reason and
 * start time under a new number, and End or EndWaitTime removes both. The blocker is always set
 * from whether any wait is still open, so overlapping waits can end in any order.
 */
#include "ui_kit/frames/WaitingResponseManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

std::string WaitingReasonName(WaitingReason reason) {
    switch (reason) {
        case WaitingReason::Login:
            return "Login";
        case WaitingReason::SignOut:
            return "SignOut";
        case WaitingReason::DeleteData:
            return "DeleteData";
        case WaitingReason::GiftCode:
            return "GiftCode";
        case WaitingReason::IAP:
            return "IAP";
    }
    // Reached for a value outside the enum, which is logged as its number.
    return std::to_string(static_cast<int>(reason));
}

void FrameBlocker::Show() {
    if (frame) frame->Show();
}

void FrameBlocker::Hide() {
    if (frame) frame->Hide(nullptr, false, false);
}

void GameObjectBlocker::Show() {
    if (target) target->SetActive(true);
}

void GameObjectBlocker::Hide() {
    if (target) target->SetActive(false);
}

WaitingResponseManager* WaitingResponseManager::I() {
    // The search result is kept; while nothing is found, each call searches again.
    if (!instance_) instance_ = platform::FindObjectOfType<WaitingResponseManager>();
    return instance_.Get();
}

void WaitingResponseManager::Awake() {
    // A second manager removes its whole game object. One that I() found before its Awake is
    // already the claimed instance and passes.
    if (instance_ && instance_.Get() != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    if (blockerRoot) blockerRoot->Hide();
}

void WaitingResponseManager::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the manager that stays.
    if (instance_.Get() == this) instance_.Reset();
}

WaitingResponseManager::WaitingRequest WaitingResponseManager::Begin(WaitingReason reason) {
    const int id = _nextId++;
    _active[id] = reason;
    _startRequestTime[id] = platform::Time::timeAsDouble();
    platform::Debug::Log("[WAIT] BEGIN #" + std::to_string(id) + " - " + WaitingReasonName(reason));
    RefreshBlocker();
    return WaitingRequest{id};
}

void WaitingResponseManager::EndWaitTime(const WaitingRequest& request, std::function<void()> onComplete) {
    auto started = _startRequestTime.find(request.Id);
    if (started == _startRequestTime.end()) return;
    const double start = started->second;
    const double minimum = minimumWaitTime;
    // Captures copies, because the map entry is erased below while the coroutine may go on asking.
    // With a start at 10.0 and a minimum of 0.5, it turns true just after 10.5.
    auto elapsed = [start, minimum] { return platform::Time::timeAsDouble() - start > minimum; };
    // Closed right away, so a repeated call finds nothing and onComplete cannot run twice.
    _active.erase(request.Id);
    _startRequestTime.erase(started);
    if (elapsed()) {
        RefreshBlocker();
        if (onComplete) onComplete();
        return;
    }
    StartCoroutine(FinishWhen(std::move(elapsed), std::move(onComplete)));
}

// Both functions are taken by value so that they live in the coroutine's frame while it is
// suspended.
platform::Routine WaitingResponseManager::FinishWhen(std::function<bool()> condition,
                                                     std::function<void()> onComplete) {
    platform::WaitUntil done{std::move(condition)};
    co_await done;
    // Decided afresh: a wait begun in the meantime keeps the blocker up.
    RefreshBlocker();
    if (onComplete) onComplete();
}

void WaitingResponseManager::End(const WaitingRequest& request) {
    auto open = _active.find(request.Id);
    if (open == _active.end()) return;
    platform::Debug::Log("[WAIT] END   #" + std::to_string(request.Id) + " - " +
                         WaitingReasonName(open->second));
    _active.erase(open);
    // Forgotten with it, so a later EndWaitTime of the same request cannot call back a second time.
    _startRequestTime.erase(request.Id);
    RefreshBlocker();
}

void WaitingResponseManager::RefreshBlocker() {
    if (!_active.empty()) {
        if (blockerRoot) blockerRoot->Show();
        platform::Debug::Log("[WAIT] ACTIVE COUNT = " + std::to_string(_active.size()));
    } else if (blockerRoot) {
        blockerRoot->Hide();
    }
}
