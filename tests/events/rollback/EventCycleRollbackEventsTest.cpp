/*
 * Drives the static rollback event hub with real listeners: one that throws, one that publishes
 * from inside a dispatch, and many added by several threads at once. The listener lists belong to
 * the process and not to a case, so whatever a case adds has to be taken off again, by the guard
 * or by hand. Failures during a dispatch are read from the captured log, since publishing reports
 * them there and does not throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "events/rollback/EventCycleRollbackEventPublisher.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "platform/engine/Debug.h"

namespace {

using Listener = EventCycleRollbackEvents::Listener;

// Subscriptions of one case, taken off again when it ends.
class Subscriptions {
  public:
    // The listeners capture locals of a test by reference. One left in the static lists would be
    // called by a later case's publish, after those locals are gone.
    ~Subscriptions() {
        for (auto& l : started_) EventCycleRollbackEvents::UnsubscribeRollbackStarted(l);
        for (auto& l : completed_) EventCycleRollbackEvents::UnsubscribeRollbackCompleted(l);
    }
    // Removal goes by the Listener and not by its name, so the handle is kept along with the
    // subscription.
    Listener Started(const std::string& name, Listener l) {
        EventCycleRollbackEvents::SubscribeRollbackStarted(name, l);
        started_.push_back(l);
        return l;
    }
    Listener Completed(const std::string& name, Listener l) {
        EventCycleRollbackEvents::SubscribeRollbackCompleted(name, l);
        completed_.push_back(l);
        return l;
    }

  private:
    std::vector<Listener> started_, completed_;
};

EventCycleRollbackContext Context() {
    EventCycleRollbackContext context;
    context.operationId = "0123456789abcdef0123456789abcdef";
    context.eventId = "win_streak";
    return context;
}

TEST(EventCycleRollbackEventsTest, AThrowingListenerIsLoggedByNameAndTheOthersStillRun) {
    platform::ScopedLogCapture log;
    Subscriptions subs;
    std::vector<std::string> calls;
    subs.Started("WinStreakRollbackListener.OnStarted", Listener([&](const EventCycleRollbackContext& c) {
                     calls.push_back("first:" + c.eventId);
                     throw std::runtime_error("boom");
                 }));
    // A thrown int carries no message, so the log can only call the error unavailable. A hub that
    // caught just std::exception would let it escape and never reach the third listener.
    subs.Started("", Listener([&](const EventCycleRollbackContext&) {
                     calls.push_back("second");
                     throw 42;  // not even an exception type
                 }));
    subs.Started("Later.OnStarted",
                 Listener([&](const EventCycleRollbackContext&) { calls.push_back("third"); }));

    EventCycleRollbackEventPublisher publisher;
    EXPECT_NO_THROW(publisher.PublishStarted(Context()));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:win_streak", "second", "third"}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "EventCycleRollback Started listener failed. eventId=win_streak; "
                              "operationId=0123456789abcdef0123456789abcdef; "
                              "listener=WinStreakRollbackListener.OnStarted; error=boom"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "listener=<null>; error=<unavailable>"));

    // The throwing listeners are still subscribed, so this publish logs again; clearing first
    // keeps the match from finding the earlier lines.
    log->Clear();
    EventCycleRollbackContext blank;
    EventCycleRollbackEvents::PublishStarted(blank);
    EXPECT_TRUE(
        log->Contains("eventId=<empty>; operationId=<empty>; listener=WinStreakRollbackListener.OnStarted"));
    log->Clear();
    EventCycleRollbackEvents::PublishStarted(nullptr);
    EXPECT_TRUE(log->Contains("eventId=<null-context>; operationId=<null-context>;"));
}

TEST(EventCycleRollbackEventsTest, PublishingFromInsideAListenerOnTheSameThreadIsRejected) {
    platform::ScopedLogCapture log;
    Subscriptions subs;
    int completed = 0;
    subs.Completed("Probe.OnCompleted", Listener([&](const EventCycleRollbackContext&) { ++completed; }));
    subs.Started("Nested.OnStarted", Listener([&](const EventCycleRollbackContext& c) {
                     // One guard spans both events: a Completed publish is refused although the
                     // running dispatch is for Started.
                     EventCycleRollbackEvents::PublishCompleted(c);
                 }));

    EventCycleRollbackEvents::PublishStarted(Context());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log->Contains(
        platform::LogType::Error,
        "EventCycleRollback Completed publish rejected because dispatch is already in progress."));

    // The flag was let go: a publish after the outer one reaches its listeners, also on another
    // thread while this one publishes.
    EventCycleRollbackEvents::PublishCompleted(Context());
    // Exactly 1 shows that the rejected publish was dropped and not queued; a queued one would
    // have made this 2.
    EXPECT_EQ(completed, 1);
    std::thread other([] { EventCycleRollbackEvents::PublishCompleted(Context()); });
    // The join makes the other thread's increment of the plain int visible before it is read.
    other.join();
    EXPECT_EQ(completed, 2);
}

TEST(EventCycleRollbackEventsTest, SubscriptionsFromManyThreadsAreNeverLost) {
    const int before = EventCycleRollbackEvents::CompletedListenerCount();
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    // Sized before the threads start, so nothing resizes while they run; a thread touches just its
    // own kept[t] and needs no lock.
    std::vector<std::vector<Listener>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &kept] {
            for (int i = 0; i < kEach; ++i) {
                Listener l([](const EventCycleRollbackContext&) {});
                EventCycleRollbackEvents::SubscribeRollbackCompleted("Thread.Listener", l);
                // Every other one goes again at once, racing the other threads' additions.
                if (i % 2)
                    EventCycleRollbackEvents::UnsubscribeRollbackCompleted(l);
                else
                    kept[t].push_back(l);
            }
        });
    }
    for (auto& th : threads) th.join();
    // A thread drops its 100 odd passes and keeps its 100 even ones: 8 * 200 / 2 = 800 listeners
    // on top of those there before.
    EXPECT_EQ(EventCycleRollbackEvents::CompletedListenerCount(), before + kThreads * kEach / 2);
    for (auto& list : kept)
        for (auto& l : list) EventCycleRollbackEvents::UnsubscribeRollbackCompleted(l);
    EXPECT_EQ(EventCycleRollbackEvents::CompletedListenerCount(), before);
}

}  // namespace
