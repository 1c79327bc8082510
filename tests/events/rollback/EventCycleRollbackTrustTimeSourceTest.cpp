/*
 * Checks how a callback is attached to the arrival of trusted time and taken off again. The
 * binding is tested alone with subscribe and unsubscribe functions supplied by the test, then the
 * time source is tested over a TrustTimeProvider component. One callback is bound at a time, and a
 * new one replaces the old.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RollbackTestSupport.h"
#include "events/rollback/EventCycleRollbackTrustTimeBinding.h"
#include "events/rollback/EventCycleRollbackTrustTimeSource.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace rollback_test;
using Callback = EventCycleRollbackTrustTimeBinding::Callback;

// Returns a marker text when nothing is thrown, so a comparison with an expected message also
// fails if the error never came.
std::string MessageOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(EventCycleRollbackTrustTimeBindingTest, AFailedSubscriptionLeavesNothingBoundAndReportsEveryError) {
    EventCycleRollbackTrustTimeBinding binding;
    std::vector<std::string> calls;
    auto subscribe = [&](const Callback&) { calls.push_back("subscribe"); };
    auto unsubscribe = [&](const Callback&) { calls.push_back("unsubscribe"); };
    Callback callback([] {});

    // Nothing is bound yet, so this first call only subscribes. The second removes the old
    // callback before adding its own, which gives three calls in all.
    binding.Replace(subscribe, unsubscribe, callback);
    binding.Replace(subscribe, unsubscribe, Callback([] {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"subscribe", "unsubscribe", "subscribe"}))
        << "a replacement takes the old callback off first";

    calls.clear();
    const std::string plain = MessageOf([&] {
        binding.Replace([](const Callback&) { throw std::runtime_error("provider gone"); }, unsubscribe,
                        callback);
    });
    EXPECT_EQ(plain, "provider gone");
    // The earlier callback was already taken off and is not put back when the new subscription
    // fails.
    EXPECT_FALSE(binding.IsBound());

    const std::string both = MessageOf([&] {
        // Nothing is bound at this point, so "cannot remove" can only come from cleaning up the
        // subscription that just failed. Its error must be reported beside the first one, not hide
        // it.
        binding.Replace([](const Callback&) { throw std::runtime_error("provider gone"); },
                        [](const Callback&) { throw std::runtime_error("cannot remove"); }, callback);
    });
    EXPECT_NE(both.find("provider gone"), std::string::npos);
    EXPECT_NE(both.find("cannot remove"), std::string::npos);
    EXPECT_FALSE(binding.IsBound());

    // Both the unsubscribe function and the callback are missing, and the message must name the
    // earlier of the two.
    EXPECT_NE(MessageOf([&] { binding.Replace(subscribe, nullptr, Callback()); }).find("'unsubscribe'"),
              std::string::npos)
        << "the first missing argument is named";
}

class TrustTimeSourceTest : public ::testing::Test, public RollbackEngineTest {};

TEST_F(TrustTimeSourceTest, WithoutAProviderNothingCanBeReadOrBound) {
    EventCycleRollbackTrustTimeSource source;
    EXPECT_FALSE(source.Exists());
    EXPECT_EQ(MessageOf([&] { source.IsTrusted(); }), "No trust-time provider has been observed.");
    EXPECT_EQ(MessageOf([&] { source.Now(); }), "No trust-time provider has been observed.");
    EXPECT_EQ(MessageOf([&] { source.Bind([] {}); }), "TrustTimeProvider is not available for binding.");
    // The empty callback is reported although there is no provider either, so the argument is
    // checked first.
    EXPECT_NE(MessageOf([&] { source.Bind({}); }).find("onTrustedTime"), std::string::npos);
    EXPECT_EQ(TrustTimeProvider::Exists(), false) << "looking never creates the provider";
}

TEST_F(TrustTimeSourceTest, OnlyTheLatestBoundCallbackHearsTrustedTimeArrive) {
    auto* provider = platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
    EventCycleRollbackTrustTimeSource source;
    ASSERT_TRUE(source.Exists());
    // A provider that exists is not yet trusted; that takes a successful time reply, given below
    // through HandleSuccess.
    EXPECT_FALSE(source.IsTrusted());

    int first = 0, second = 0;
    source.Bind([&] { ++first; });
    source.Bind([&] { ++second; });
    const platform::DateTimeOffset server(Utc(2026, 3, 5, 3).Ticks(), TimeSpan::Zero());
    provider->HandleSuccess(server);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(source.IsTrusted());
    source.Unbind();
    // Also proves that the second Bind removed the first callback from the provider, since a
    // leftover would still be counted.
    EXPECT_EQ(provider->OnTrustedTime.Count(), 0u) << "nothing left on the provider";
}

TEST_F(TrustTimeSourceTest, AnUnboundCallbackIsNotCalled) {
    auto* provider = platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
    EventCycleRollbackTrustTimeSource source;
    int calls = 0;
    source.Bind([&] { ++calls; });
    // Comes before the time arrives, so a callback that was still attached would raise the
    // counter.
    source.ResetBinding();
    provider->HandleSuccess(platform::DateTimeOffset(Utc(2026, 3, 5, 3).Ticks(), TimeSpan::Zero()));
    EXPECT_EQ(calls, 0);
}

}  // namespace
