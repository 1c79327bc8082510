/*
 * Counts holds on the home auto-popup and runs the stored action when the count comes down to
 * zero. Acquire adds a hold and returns a handle that gives it back through Release, at the latest
 * in its destructor. The total decides when to fire; the counts per tag only serve queries. The
 * state is static, so Init has to start each home show afresh.
 */
#include "home/flow/HomeAutoPopupGate.h"

#include <utility>

HomeAutoPopupGate::GateHandle::GateHandle(GateHandle&& other) noexcept
    : Tag(std::move(other.Tag)), live_(other.live_) {
    // The source must stop being live, or both destructors would release the one hold.
    other.live_ = false;
}

HomeAutoPopupGate::GateHandle& HomeAutoPopupGate::GateHandle::operator=(GateHandle&& other) noexcept {
    // Moving a handle onto itself would otherwise dispose the hold it should keep.
    if (this != &other) {
        // The hold this handle had is given back before it takes the other's.
        Dispose();
        Tag = std::move(other.Tag);
        live_ = other.live_;
        other.live_ = false;
    }
    return *this;
}

void HomeAutoPopupGate::GateHandle::Dispose() {
    if (!live_) return;
    // Cleared before Release, which may run the action at once; if that comes back to this handle,
    // nothing is released twice.
    live_ = false;
    HomeAutoPopupGate::Release(Tag);
}

void HomeAutoPopupGate::Init(std::function<void()> fireAutoPopup) {
    _fireAutoPopup = std::move(fireAutoPopup);
    _initialAutoPopupResolved = false;
    _totalHolds = 0;
    _tagHolds.clear();
}

HomeAutoPopupGate::GateHandle HomeAutoPopupGate::Acquire(const std::string& tag) {
    ++_totalHolds;
    ++_tagHolds[tag];
    return GateHandle(tag);
}

void HomeAutoPopupGate::Release(const std::string& tag) {
    if (_totalHolds < 1) return;
    --_totalHolds;
    if (auto it = _tagHolds.find(tag); it != _tagHolds.end()) {
        if (it->second > 0) --it->second;
        // Spent tags are removed. Two holds of "token_flow" and one of "win_streak" make a total
        // of 3, and the action waits for the third release whatever the order.
        if (it->second == 0) _tagHolds.erase(it);
    }
    if (_totalHolds == 0) Fire();
}

void HomeAutoPopupGate::FireIfIdle() {
    if (_totalHolds == 0) Fire();
}

int HomeAutoPopupGate::TagHolds(const std::string& tag) {
    // Uses find because operator[] would add an empty entry for an unknown tag.
    auto it = _tagHolds.find(tag);
    return it == _tagHolds.end() ? 0 : it->second;
}

void HomeAutoPopupGate::Fire() {
    // Set before the action so that code it calls already sees the gate as resolved. It is set
    // without a stored action too.
    _initialAutoPopupResolved = true;
    // A copy: the action may start a new home show, which stores another one.
    if (auto action = _fireAutoPopup) action();
}
