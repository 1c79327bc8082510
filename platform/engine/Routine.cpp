/*
 * Decides when a suspended coroutine may go on and hands control between nested ones. Each awaited
 * wait becomes a WaitSpec stamped with the current frame, kept in the promise and tested through
 * Satisfied. The record's leaf names the coroutine to resume: it moves down to a child when a
 * nested routine starts and back to the parent when that one ends.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/detail/EngineImpl.h"

namespace platform {
namespace detail {
namespace {

Engine::Impl* Impl() {
    return CurrentImpl();
}

int Frame() {
    auto* impl = Impl();
    return impl ? impl->frameCount : 0;
}

}  // namespace

WaitSpec WaitSpec::From(const WaitForNextFrame&) {
    return {Kind::NextFrame, Frame(), 0, {}, {}};
}

WaitSpec WaitSpec::From(const WaitForSeconds& w) {
    auto* impl = Impl();
    // An absolute time: 0.5 seconds asked for at time 10 gives the target 10.5.
    return {Kind::Seconds, Frame(), (impl ? impl->time : 0) + w.seconds, {}, {}};
}

WaitSpec WaitSpec::From(const WaitForSecondsRealtime& w) {
    auto* impl = Impl();
    return {Kind::RealSeconds, Frame(), (impl ? impl->Realtime() : 0) + w.seconds, {}, {}};
}

WaitSpec WaitSpec::From(const WaitForEndOfFrame&) {
    auto* impl = Impl();
    // Issued during the end-of-frame pass itself: the next frame's pass.
    return {Kind::EndOfFrame, Frame(), impl && impl->inEndOfFrame ? 1.0 : 0.0, {}, {}};
}

WaitSpec WaitSpec::From(WaitUntil w) {
    return {Kind::Until, Frame(), 0, std::move(w.predicate), {}};
}
WaitSpec WaitSpec::From(WaitWhile w) {
    return {Kind::While, Frame(), 0, std::move(w.predicate), {}};
}

bool WaitSpec::Satisfied() const {
    auto* impl = Impl();
    if (!impl) return false;
    bool laterFrame = impl->frameCount > frame;
    switch (kind) {
        case Kind::None:
            return true;
        case Kind::NextFrame:
            return laterFrame;
        case Kind::Seconds:
            return laterFrame && impl->time >= target;
        case Kind::RealSeconds:
            return laterFrame && impl->Realtime() >= target;
        case Kind::EndOfFrame:
            // The target is a flag here: 0 lets this frame's pass end the wait, 1 demands a later
            // frame.
            return impl->inEndOfFrame && (laterFrame || target == 0.0);
        case Kind::Until:
            return !predicate || predicate();
        case Kind::While:
            return !predicate || !predicate();
        case Kind::Routine:
            return !other || other->Over();
    }
    return true;
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed first, or it would leak.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning the parent resumes it at once. Without one, the no-op handle gives control back to
// whoever resumed the routine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    auto& p = self.promise();
    if (p.parent) {
        if (p.record) p.record->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

// Timed and frame waits always suspend, so even zero seconds takes a later frame.
bool Routine::promise_type::WaitAwaiter::await_ready() const {
    using Kind = detail::WaitSpec::Kind;
    return (condition.kind == Kind::Until || condition.kind == Kind::While ||
            condition.kind == Kind::Routine) &&
           condition.Satisfied();
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle self) {
    promise->wait = std::move(condition);
    if (promise->record) promise->record->leaf = self;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    detail::WaitSpec condition;
    condition.kind = detail::WaitSpec::Kind::Routine;
    // A handle whose record is gone locks to null, which Satisfied takes as over.
    condition.other = other.record_.lock();
    return {this, std::move(condition)};
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle self) {
    auto& childPromise = child.promise();
    childPromise.record = self.promise().record;
    childPromise.parent = self;
    if (childPromise.record) childPromise.record->leaf = child;
    return child;
}

// An exception that ended the child goes on in the parent, at its co_await. An empty Routine has
// no child and nothing to pass on.
void Routine::promise_type::NestedAwaiter::await_resume() {
    if (!child) return;
    if (auto error = child.promise().error) std::rethrow_exception(error);
}

bool RoutineHandle::IsRunning() const {
    auto record = record_.lock();
    return record && !record->Over();
}

}  // namespace platform
