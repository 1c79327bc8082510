/*
 * These tests check the order and reach of messages sent over the static Bus. Listeners append a
 * line to a shared log when they react, so comparing that log with an expected list proves who was
 * called and in which order. An optional action inside a listener sends, subscribes, destroys or
 * throws in the middle of a dispatch, which is where most of the rules matter. The fixture clears
 * the bus around each test because its subscriptions are static.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"

namespace platform {
namespace {

// Click and Filled have the same layout on purpose of routing: the bus tells messages apart by
// type, not by content.
struct Click {
    int id;
};
struct Filled {
    int id;
};

using Log = std::vector<std::string>;

// Records what it gets; an optional action runs inside React.
class Listener : public IListener<Click>, public IListener<Filled> {
  public:
    // Keeps a reference to the log, so the log must outlive the listener. The fixture owns it and
    // the listeners are locals of the tests.
    Listener(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void React(const Click& m) override {
        log_.push_back(name_ + ":click" + std::to_string(m.id));
        // Runs after the line is logged, so lines from a nested send come after the one that
        // caused it. Calling an empty std::function would throw, hence the check.
        if (onClick) onClick(m);
    }
    void React(const Filled& m) override { log_.push_back(name_ + ":filled" + std::to_string(m.id)); }
    std::function<void(const Click&)> onClick;

  private:
    Log& log_;
    std::string name_;
};

class BusTest : public ::testing::Test {
  protected:
    // Clearing before as well as after means a test does not depend on what ran earlier in the
    // process.
    void SetUp() override { Bus::Clear(); }
    void TearDown() override { Bus::Clear(); }
    Log log;
};

TEST_F(BusTest, HigherPriorityFirstAndEqualPrioritiesInSubscriptionOrder) {
    struct Case {
        std::vector<int> priorities;  // listener i subscribes with priorities[i], in that order
        std::vector<int> expected;    // indices in delivery order
    };
    // In the second case the two listeners with 5 come first (1, then 4), then the zeros (0, then
    // 2), and -1 comes last (3).
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 1, 2}},
        {{0, 5, 0, -1, 5}, {1, 4, 0, 2, 3}},
        {{-3, -1, -2}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        Bus::Clear();
        log.clear();
        // The bus is given raw pointers, so each listener sits in its own allocation and keeps its
        // address when the vector grows.
        std::vector<std::unique_ptr<Listener>> listeners;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            listeners.push_back(std::make_unique<Listener>(log, std::to_string(i)));
            Bus::Subscribe<Click>(listeners.back().get(), c.priorities[i]);
        }
        Bus::Send(Click{1});
        Log expected;
        for (int i : c.expected) expected.push_back(std::to_string(i) + ":click1");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(BusTest, MessagesGoOnlyToListenersOfTheirType) {
    Listener a(log, "a");
    Listener b(log, "b");
    // Both listeners can react to both types, but a subscription covers just the type named in the
    // call, so "a" never sees Filled.
    Bus::Subscribe<Click>(&a);
    Bus::Subscribe<Filled>(&b);
    Bus::Send(Filled{2});
    Bus::Send(Click{1});
    EXPECT_EQ(log, (Log{"b:filled2", "a:click1"}));
    EXPECT_EQ(Bus::ListenerCount<Click>(), 1u);
}

TEST_F(BusTest, NestedSendsAreDeliveredAtOnceDepthFirst) {
    // The order the level flow relies on: the first listener of the tap has
    // handled it before the second one's fill message is answered.
    Listener level(log, "level");
    Listener slots(log, "slots");
    slots.onClick = [](const Click& m) { Bus::Send(Filled{m.id}); };
    Bus::Subscribe<Click>(&level);
    Bus::Subscribe<Filled>(&level);
    Bus::Subscribe<Click>(&slots);
    // level logs the click, then slots logs it and sends Filled from inside its own React, which
    // level answers.
    Bus::Send(Click{3});
    EXPECT_EQ(log, (Log{"level:click3", "slots:click3", "level:filled3"}));
}

TEST_F(BusTest, ChangesDuringADispatch) {
    Listener first(log, "first");
    Listener removed(log, "removed");
    Listener added(log, "added");
    // During Click 1, "first" takes out itself and "removed", whose turn has not come, and puts in
    // "added". So "removed" gets nothing at all, and "added" starts with Click 2.
    first.onClick = [&](const Click&) {
        Bus::Unsubscribe<Click>(&first);
        Bus::Unsubscribe<Click>(&removed);
        Bus::Subscribe<Click>(&added);
    };
    Bus::Subscribe<Click>(&first);
    Bus::Subscribe<Click>(&removed);
    Bus::Send(Click{1});
    Bus::Send(Click{2});
    // Unsubscribing counts at once, subscribing from the next message on.
    EXPECT_EQ(log, (Log{"first:click1", "added:click2"}));
}

TEST_F(BusTest, SubscribingAgainKeepsOneEntryAtTheNewPriority) {
    Listener a(log, "a");
    Listener b(log, "b");
    Bus::Subscribe<Click>(&a);
    Bus::Subscribe<Click>(&b);
    Bus::Subscribe<Click>(&a);  // again: now the newest of priority 0
    Bus::Send(Click{1});
    // Changing the priority also replaces the entry: b drops behind a, and the count stays at 2.
    Bus::Subscribe<Click>(&b, -1);
    Bus::Send(Click{2});
    EXPECT_EQ(log, (Log{"b:click1", "a:click1", "a:click2", "b:click2"}));
    EXPECT_EQ(Bus::ListenerCount<Click>(), 2u);
    Bus::Unsubscribe<Click>(&a);
    Bus::Unsubscribe<Click>(&a);  // not subscribed: nothing
    EXPECT_FALSE(Bus::IsSubscribed<Click>(&a));
    EXPECT_TRUE(Bus::IsSubscribed<Click>(&b));
}

TEST_F(BusTest, ADestroyedListenerIsDropped) {
    Listener keeper(log, "keeper");
    auto doomed = std::make_unique<Listener>(log, "doomed");
    auto victim = std::make_unique<Listener>(log, "victim");
    Bus::Subscribe<Click>(doomed.get());
    Bus::Subscribe<Filled>(doomed.get());
    Bus::Subscribe<Click>(&keeper);
    Bus::Subscribe<Click>(victim.get());
    // Destroying the listener must end its subscriptions for both message types, or the next send
    // would call through a dangling pointer.
    doomed.reset();  // never unsubscribed
    EXPECT_EQ(Bus::ListenerCount<Filled>(), 0u);
    // Destroyed in the middle of a dispatch, before its turn.
    keeper.onClick = [&](const Click&) { victim.reset(); };
    // keeper comes before victim, so victim is destroyed while this dispatch still has it ahead.
    // It must be skipped, which leaves a single line in the log.
    Bus::Send(Click{1});
    Bus::Send(Filled{2});
    EXPECT_EQ(log, (Log{"keeper:click1"}));
}

TEST_F(BusTest, AThrowingListenerIsLoggedAndTheOthersStillReact) {
    ScopedLogCapture capture;
    Listener thrower(log, "thrower");
    Listener next(log, "next");
    thrower.onClick = [](const Click&) { throw std::runtime_error("tap failed"); };
    Bus::Subscribe<Click>(&thrower);
    Bus::Subscribe<Click>(&next);
    // The exception stops at the bus and does not reach the sender. It is logged twice: as an
    // exception with its text, and as an error naming the message type.
    EXPECT_NO_THROW(Bus::Send(Click{1}));
    EXPECT_EQ(log, (Log{"thrower:click1", "next:click1"}));
    EXPECT_TRUE(capture->Contains(LogType::Exception, "tap failed"));
    EXPECT_TRUE(capture->Contains(LogType::Error, "Click"));
}

TEST_F(BusTest, RunawayRecursionIsCutOffWithAnError) {
    ScopedLogCapture capture;
    Listener echo(log, "echo");
    echo.onClick = [](const Click& m) { Bus::Send(Click{m.id + 1}); };
    Bus::Subscribe<Click>(&echo);
    Bus::Send(Click{0});
    // The outer send counts as the first level, so ids 0 to MaxNestedSends - 1 are delivered. The
    // next send is refused with one error, which ends the chain.
    EXPECT_EQ(log.size(), static_cast<size_t>(Bus::MaxNestedSends));
    EXPECT_EQ(capture->Count(LogType::Error), 1);
    // The bus is usable again afterwards.
    log.clear();
    echo.onClick = nullptr;
    // This gets through only if the nesting depth has been counted back down after the cut-off.
    Bus::Send(Click{9});
    EXPECT_EQ(log, (Log{"echo:click9"}));
}

TEST_F(BusTest, NoListenerIsAnErrorAndClearDropsEverything) {
    ScopedLogCapture capture;
    // A null listener is reported as an error and the call returns normally.
    Bus::Subscribe<Click>(static_cast<Listener*>(nullptr));
    EXPECT_EQ(capture->Count(LogType::Error), 1);
    Listener a(log, "a");
    Bus::Subscribe<Click>(&a);
    Bus::Subscribe<Filled>(&a);
    // Clear must empty the lists of both message types, so neither send below finds a listener.
    Bus::Clear();
    Bus::Send(Click{1});
    Bus::Send(Filled{1});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace platform
