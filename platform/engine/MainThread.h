#pragma once
// The main-thread queue: work that finishes on another thread (an HTTP transfer,
// a service callback) posts its continuation here, and the frame loop runs it on
// the main thread at the start of the next frame.
#include <chrono>
#include <functional>

namespace platform {

class MainThread {
  public:
    // Thread-safe. The action runs on the main thread during a later Drain().
    static void Post(std::function<void()> action);

    // Runs the actions queued before this call, in posting order. Actions posted
    // while draining wait for the next drain, so a self-reposting action cannot
    // stall the frame. An action that throws is logged; the rest still run.
    // Answers how many ran.
    static int Drain();

    // Blocks until an action is queued or the timeout has passed; answers whether one is
    // queued. For a main thread with nothing to do but wait for a completion (a tool, a
    // benchmark), instead of spinning on Drain.
    static bool WaitForPost(std::chrono::nanoseconds timeout);

    // Drops everything queued (engine shutdown).
    static void Clear();
    static int Pending();

    // The thread that made the first engine (or called MarkMainThread) is the main thread.
    static void MarkMainThread();
    static bool IsMainThread();
};

}  // namespace platform
