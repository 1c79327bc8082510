/*
 * Runs the embedded Android bridge against a proxy that stands for the game's side of a plugin
 * callback. A sign-in call returns first; the bridge later calls the proxy from a worker thread,
 * and the proxy posts the answer to the main-thread queue, which engine frames empty. The tests
 * therefore wait for the workers before they run frames, and read the answers only afterwards. The
 * other cases cover scripted answers, calls that throw, the stored preferences and a bridge
 * destroyed while an answer is still due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/android/EmbeddedAndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace platform {
namespace {

constexpr const char* kCallback = "com.tanglory.googlecred.GoogleCredentialSignIn$Callback";

// As a game-side proxy does it: note the thread it was called on, hand the answer to the main
// thread through its queue.
class RecordingProxy : public AndroidProxy {
  public:
    RecordingProxy() : AndroidProxy(kCallback) {}
    void Invoke(const std::string& method, const std::vector<AndroidValue>& args) override {
        calledOnMainThread = MainThread::IsMainThread();
        // A call without arguments is recorded with empty text; a first argument of another type
        // would make std::get throw.
        std::string text = args.empty() ? "" : std::get<std::string>(args[0]);
        // The method and text are captured by value because the references end with this call,
        // while the lambda runs in a later frame. The proxy itself is captured as a bare pointer,
        // so it has to outlive the queued work.
        MainThread::Post([this, method, text] {
            deliveredOnMainThread = MainThread::IsMainThread();
            answers.push_back(method + ":" + text);
        });
    }
    // Atomic because the worker writes it and the test thread reads it. It starts as true, so a
    // false later proves that Invoke ran, and ran off the main thread.
    std::atomic<bool> calledOnMainThread{true};
    bool deliveredOnMainThread = false;
    std::vector<std::string> answers;  // main thread only
};

class AndroidBridgeTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the bridge joins its threads while the engine
    // still exists.
    Engine engine;
    EmbeddedAndroidBridge bridge;
    std::shared_ptr<RecordingProxy> proxy = std::make_shared<RecordingProxy>();

    // Each sign-in passes the same proxy, so its answers add up over a test and Deliver takes the
    // running total, not the number of new ones.
    void SignIn() {
        bridge.CallStatic(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn",
                          {bridge.CurrentActivity(), std::string("web-client-id"), false, proxy});
    }
    // Runs frames until the proxy's answers reached the main thread; bounded.
    bool Deliver(size_t count) {
        // Comes first because the workers run in real time, while frames only empty the queue:
        // once the callbacks have been made, their answers are already posted and frames can
        // deliver them.
        EXPECT_TRUE(bridge.WaitForCallbacks(std::chrono::seconds(10)));
        return engine.RunUntil([&] { return proxy->answers.size() >= count; }, 10);
    }
};

TEST_F(AndroidBridgeTest, TheGooglePluginAnswersFromAnotherThreadAndTheCallerDeliversOnTheMainThread) {
    SignIn();
    ASSERT_TRUE(Deliver(1));
    EXPECT_FALSE(proxy->calledOnMainThread);
    EXPECT_TRUE(proxy->deliveredOnMainThread);
    EXPECT_EQ(proxy->answers, (std::vector<std::string>{std::string("onSuccess:") +
                                                         EmbeddedAndroidBridge::kDefaultGoogleIdToken}));

    // The bridge records what it was called with, so the argument order of the sign-in can be
    // checked: activity, client id, flag, callback.
    auto calls = bridge.Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(std::get<AndroidObject>(calls[0].args[0]).className, EmbeddedAndroidBridge::kActivityClass);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "web-client-id");
    EXPECT_EQ(std::get<bool>(calls[0].args[2]), false);
}

TEST_F(AndroidBridgeTest, ScriptedAnswersComeInOrder) {
    // Scripted answers are queued and each sign-in uses up one. The second holds two callbacks, so
    // the totals after the three sign-ins are 1, 3 and 4.
    bridge.NextGoogleSignInFails("canceled by user");
    AndroidScriptedAnswer twice;
    twice.callbacks = {{"onFailure", {std::string("first")}}, {"onSuccess", {std::string("late-token")}}};
    bridge.QueueAnswer(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn", twice);
    bridge.NextGoogleSignInSucceeds("token-3", std::chrono::milliseconds(20));
    SignIn();
    ASSERT_TRUE(Deliver(1));
    SignIn();
    ASSERT_TRUE(Deliver(3));
    SignIn();
    ASSERT_TRUE(Deliver(4));
    EXPECT_EQ(proxy->answers, (std::vector<std::string>{"onFailure:canceled by user", "onFailure:first",
                                                         "onSuccess:late-token", "onSuccess:token-3"}));
}

TEST_F(AndroidBridgeTest, UnknownClassesAndAPluginThatCannotStartThrow) {
    EXPECT_THROW(bridge.CallStatic("com.example.Missing", "run", {}), AndroidJavaException);
    EXPECT_THROW(bridge.CallStatic(EmbeddedAndroidBridge::kGoogleSignInClass, "signOut", {}), AndroidJavaException);
    // A scripted throw comes out of the call itself, on the caller's thread, and not through the
    // proxy.
    bridge.NextGoogleSignInThrows("java.lang.IllegalStateException: no activity");
    EXPECT_THROW(SignIn(), AndroidJavaException);
    EXPECT_THROW(bridge.CallStatic(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn", {}),
                 AndroidJavaException);  // no callback to answer
    // Nothing may be pending after calls that threw; the two frames would deliver any answer that
    // had been posted all the same.
    EXPECT_TRUE(bridge.WaitForCallbacks(std::chrono::seconds(1)));
    engine.RunFrames(2);
    EXPECT_TRUE(proxy->answers.empty());
}

TEST_F(AndroidBridgeTest, TheDefaultPreferencesAnswerTheStoredStringOrTheFallbackAndCanFail) {
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", ""), "");
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", "none"), "none");
    bridge.SetDefaultPreference("IABTCF_PurposeConsents", "1010");
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", "none"), "1010");
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_gdprApplies", "none"), "none") << "per key";
    bridge.SetDefaultPreference("IABTCF_PurposeConsents", "");
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", "none"), "") << "stored empty";

    bridge.SetDefaultPreferencesUnreadable("java.lang.SecurityException: no access");
    // A try block instead of EXPECT_THROW, because the message has to arrive unchanged as well.
    try {
        bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", "");
        ADD_FAILURE() << "an unreadable file answered";
    } catch (const AndroidJavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.SecurityException: no access");
    }
    // The unreadable state has to end first, or the read below would throw instead of giving the
    // fallback.
    bridge.SetDefaultPreferencesUnreadable("");
    bridge.RemoveDefaultPreference("IABTCF_PurposeConsents");
    EXPECT_EQ(bridge.GetDefaultPreferencesString("IABTCF_PurposeConsents", "none"), "none");
}

TEST(AndroidBridgeShutdownTest, ABridgeGoingAwayStopsPendingAnswersAndJoinsItsThreads) {
    Engine engine;
    auto proxy = std::make_shared<RecordingProxy>();
    {
        EmbeddedAndroidBridge bridge;
        // The longest delay keeps the answer pending when the block closes, so the destructor has
        // to cut the wait short.
        bridge.NextGoogleSignInSucceeds("never", EmbeddedAndroidBridge::kMaxDelay);
        bridge.CallStatic(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn", {bridge.CurrentActivity(), proxy});
    }  // the destructor returns with the worker joined
    // Only the local pointer is left; a worker or a recorded call that still held the proxy would
    // make this 2 or more.
    EXPECT_EQ(proxy.use_count(), 1);  // the worker let go of the proxy
    engine.RunFrames(2);
    EXPECT_TRUE(proxy->answers.empty());
}

}  // namespace
}  // namespace platform
