/*
 * These tests pin down the callback list behind Event and AtomicEvent. A typed suite runs the same
 * checks on both, so the two must agree on order, equality of callbacks, changes during a raise,
 * exceptions and copying. Callbacks append to a list of strings that is compared with the expected
 * calls. A last test, for AtomicEvent alone, adds and removes from many threads while another
 * thread keeps raising.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/Event.h"

namespace platform {
namespace {

// Plain functions cannot carry a target, so FreeA and FreeB reach the current test's list through
// this pointer. It is set only between SetUp and TearDown; calling them outside that span would
// dereference null.
std::vector<std::string>* g_calls = nullptr;
void FreeA(int) {
    g_calls->push_back("freeA");
}
void FreeB(int) {
    g_calls->push_back("freeB");
}

// Offers a const and a non-const member, so that two entries can share an object and differ only
// in the member.
struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int value) { calls->push_back(name + std::to_string(value)); }
    void OnConst(int) const { calls->push_back(name + "const"); }
};

// Being the first base and not empty, it pushes Base2 to another address inside Both, so a Base2
// pointer and a Both pointer to one object differ in value.
struct Base1 {
    virtual ~Base1() = default;
    int pad = 0;
};
struct Base2 {
    virtual ~Base2() = default;
    virtual void Handle(int) = 0;
};
struct Both : Base1, Base2 {
    int count = 0;
    void Handle(int) override { ++count; }
};

// Every semantic rule holds for both variants.
template <class E>
class EventSemantics : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    // The type depends on the template parameter, which is why the tests must write this-> to
    // reach the fixture's members.
    E event;
};

using Variants = ::testing::Types<Event<int>, AtomicEvent<int>>;
TYPED_TEST_SUITE(EventSemantics, Variants);

TYPED_TEST(EventSemantics, RaisesInAddOrderWithDuplicatesAndNothingWhenEmpty) {
    this->event.Invoke(1);  // no listeners: nothing, no error
    Recorder a{&this->calls, "a"};
    this->event.Add(&a, &Recorder::OnValue);
    this->event += &FreeA;
    this->event.Add(&a, &Recorder::OnValue);
    // The same object and member was added twice, and both entries are called, each in its own
    // place.
    this->event.Invoke(7);
    EXPECT_EQ(this->calls, (std::vector<std::string>{"a7", "freeA", "a7"}));
    EXPECT_EQ(this->event.Count(), 3u);
}

TYPED_TEST(EventSemantics, RemoveTakesTheLastEqualEntry) {
    Recorder a{&this->calls, "a"};
    Recorder b{&this->calls, "b"};
    this->event.Add(&a, &Recorder::OnValue);
    this->event.Add(&b, &Recorder::OnValue);
    this->event.Add(&a, &Recorder::OnValue);
    // The list is a, b, a. Taking the last match leaves a, b; taking the first would leave b, a.
    this->event.Remove(&a, &Recorder::OnValue);
    this->event.Invoke(1);
    EXPECT_EQ(this->calls, (std::vector<std::string>{"a1", "b1"}));
}

TYPED_TEST(EventSemantics, IdentityOfMembersFunctionsAndHandles) {
    Recorder a{&this->calls, "a"};
    Recorder other{&this->calls, "o"};
    // Lambdas cannot be compared, so a callback to be removed later has to be kept as a Callback.
    // Copies of it count as equal.
    typename TypeParam::Callback handle = [this](int) { this->calls.push_back("handle"); };
    this->event.Add(&a, &Recorder::OnValue);
    this->event.Add(&a, &Recorder::OnConst);
    this->event.Add(&FreeA);
    this->event.Add(&FreeB);
    this->event.Add(handle);
    this->event.Add([this](int) { this->calls.push_back("lambda"); });

    // Nothing equal: a different object, a different function, a fresh lambda of the same body.
    this->event.Remove(&other, &Recorder::OnValue);
    // Each lambda expression has its own type, so this one matches nothing although its body is
    // the same. The one added above, with no handle kept, cannot be taken out by Remove.
    this->event.Remove([this](int) { this->calls.push_back("lambda"); });
    EXPECT_EQ(this->event.Count(), 6u);

    this->event.Remove(&a, &Recorder::OnConst);  // same object, other member: only that one
    this->event.Remove(&FreeA);
    this->event -= handle;  // a copy of the handle is the same callback
    this->event.Invoke(2);
    // Six entries less three leave OnValue, FreeB and the lambda, still in the order they were
    // added.
    EXPECT_EQ(this->calls, (std::vector<std::string>{"a2", "freeB", "lambda"}));
}

TYPED_TEST(EventSemantics, SameObjectThroughAnotherBaseIsTheSameTarget) {
    Both both;
    this->event.Add(static_cast<Base2*>(&both), &Base2::Handle);
    // Added through a Base2 pointer and removed through a Both pointer. The two addresses must be
    // brought to the same base before they are compared, or the entry would stay.
    this->event.Remove(&both, &Base2::Handle);
    EXPECT_TRUE(this->event.Empty());
}

TYPED_TEST(EventSemantics, EmptyCallbacksAreIgnored) {
    Recorder* none = nullptr;
    void (*noFunction)(int) = nullptr;
    // An empty callback, a null object and a null function are dropped on Add, so a raise does not
    // have to meet them.
    this->event.Add(typename TypeParam::Callback());
    this->event.Add(none, &Recorder::OnValue);
    this->event.Add(noFunction);
    EXPECT_TRUE(this->event.Empty());
    this->event.Invoke(1);
}

TYPED_TEST(EventSemantics, ChangesDuringARaiseTakeEffectNextRaise) {
    typename TypeParam::Callback self;
    typename TypeParam::Callback later = [this](int v) {
        this->calls.push_back("later" + std::to_string(v));
    };
    typename TypeParam::Callback added = [this](int v) {
        this->calls.push_back("added" + std::to_string(v));
    };
    // The lambda removes itself through the captured variable, so self must be assigned before it
    // is added; while still empty it would be ignored.
    self = [&](int v) {
        this->calls.push_back("self" + std::to_string(v));
        this->event.Remove(self);
        this->event.Remove(later);
        this->event.Add(added);
    };
    this->event.Add(self);
    this->event.Add(later);
    // A raise works on the list as it stood at the start: "later" is still called although it was
    // just removed, and "added" waits for the second raise. On the Bus, by contrast, a removal
    // counts at once.
    this->event.Invoke(1);
    this->event.Invoke(2);
    EXPECT_EQ(this->calls, (std::vector<std::string>{"self1", "later1", "added2"}));
}

TYPED_TEST(EventSemantics, ThrowingCallbackStopsTheRaiseAndPropagates) {
    this->event.Add([this](int) { this->calls.push_back("first"); });
    this->event.Add([](int) { throw std::runtime_error("boom"); });
    this->event.Add([this](int) { this->calls.push_back("after"); });
    // Unlike the Bus, an event does not catch: the caller of Invoke gets the exception and the
    // remaining callbacks are skipped.
    EXPECT_THROW(this->event.Invoke(1), std::runtime_error);
    EXPECT_EQ(this->calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(this->event.Count(), 3u);  // the list is unharmed
}

TYPED_TEST(EventSemantics, ACopyIsIndependent) {
    this->event.Add(&FreeA);
    TypeParam copy = this->event;
    copy.Add(&FreeB);
    this->event.Clear();
    // The copy has FreeA and FreeB, while the cleared original adds nothing, so both calls come
    // from the copy.
    copy.Invoke(0);
    this->event.Invoke(0);
    EXPECT_EQ(this->calls, (std::vector<std::string>{"freeA", "freeB"}));
}

TEST(AtomicEvent, ConcurrentRegistrationLosesNothing) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 300;
    AtomicEvent<> event;
    // Atomic because the raiser thread calls the callbacks while the test runs.
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    // Raises keep walking snapshots while the list changes under them.
    std::thread raiser([&] {
        while (!stop.load()) event.Invoke();
    });

    // The handles are built before the worker threads start and are kept, since removal needs an
    // equal callback. Each thread works on its own list, so only the event itself is shared.
    std::vector<std::vector<AtomicEvent<>::Callback>> handles(kThreads);
    for (auto& list : handles) {
        for (int i = 0; i < kPerThread; ++i) list.emplace_back([&] { calls.fetch_add(1); });
    }
    auto runAll = [&](auto work) {
        std::vector<std::thread> threads;
        // t is captured by value because the loop changes it while the threads are starting.
        for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { work(handles[t]); });
        // Joining here means each phase is complete before its count is checked.
        for (auto& thread : threads) thread.join();
    };
    runAll([&](auto& list) {
        for (auto& h : list) event.Add(h);
    });
    // 8 threads with 300 handles each make 2400. EXPECT lets the test go on after a failure;
    // leaving early would destroy the running raiser thread, which ends the process.
    EXPECT_EQ(event.Count(), static_cast<size_t>(kThreads * kPerThread));
    // Half of each thread's handles go away while the other threads do the same.
    runAll([&](auto& list) {
        // Steps over every second handle, so each thread removes 150 and 1200 remain in total.
        for (int i = 0; i < kPerThread; i += 2) event.Remove(list[i]);
    });
    stop.store(true);
    // The raiser has to be finished before the counter is reset, or its raises would be counted
    // along with the single one below.
    raiser.join();
    EXPECT_EQ(event.Count(), static_cast<size_t>(kThreads * kPerThread / 2));

    calls.store(0);
    event.Invoke();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace platform
