#pragma once
// The object bridge of the headless platform: a fake Java side. A static call finds the answer
// a test queued for that class and method, or the built-in answer of the native Google
// sign-in plugin; any other class throws AndroidJavaException ("java.lang.ClassNotFoundException").
//
// An answer is a list of callback calls made on the last proxy argument of the call, from a
// worker thread (a real std::thread, as the Java side's own thread would), after an optional
// delay. Worker threads end when their calls are made; the bridge's destructor stops the
// waits still pending and joins every thread, so nothing outlives the bridge. Delays are
// capped at kMaxDelay.
//
// The Google plugin ("com.tanglory.googlecred.GoogleCredentialSignIn", static "signIn" with
// the activity, the web client id, a flag and a proxy): unless a test queued another answer,
// it calls onSuccess with DefaultGoogleIdToken(), so a second device signing in reaches the
// same account.
//
// The default shared preferences are a string table of the fake Java side, empty at the start
// and kept for the bridge's life; the embedded consent platform writes its TCF strings there.
#include <chrono>
#include <memory>
#include <optional>

#include "platform/android/AndroidBridge.h"

namespace platform {

struct AndroidCallbackCall {
    std::string method;
    std::vector<AndroidValue> args;
};

// What one scripted static call does.
struct AndroidScriptedAnswer {
    AndroidValue returnValue;                  // answered by CallStatic itself
    std::vector<AndroidCallbackCall> callbacks;  // then made on the proxy, from a worker thread
    std::chrono::milliseconds delay{0};         // before the first callback
    std::string throwMessage;                   // when set, CallStatic throws this instead
};

// One call the bridge received, as the test reads it back.
struct AndroidCallRecord {
    std::string className;
    std::string methodName;
    std::vector<AndroidValue> args;
};

class EmbeddedAndroidBridge : public IAndroidBridge {
  public:
    static constexpr const char* kGoogleSignInClass = "com.tanglory.googlecred.GoogleCredentialSignIn";
    static constexpr const char* kGoogleSignInMethod = "signIn";
    static constexpr const char* kDefaultGoogleIdToken = "embedded-google-id-token";
    static constexpr const char* kActivityClass = "android.app.Activity";
    static constexpr std::chrono::milliseconds kMaxDelay{5000};

    EmbeddedAndroidBridge();
    ~EmbeddedAndroidBridge() override;

    AndroidObject CurrentActivity() override;
    AndroidValue CallStatic(const std::string& className, const std::string& methodName,
                            std::vector<AndroidValue> args) override;
    std::string GetDefaultPreferencesString(const std::string& key, const std::string& fallback) override;

    // --- the default shared preferences, as the phone's libraries write them
    void SetDefaultPreference(const std::string& key, std::string value);
    void RemoveDefaultPreference(const std::string& key);
    std::optional<std::string> DefaultPreference(const std::string& key) const;
    // Every later read throws AndroidJavaException with this message; "" makes them readable again.
    void SetDefaultPreferencesUnreadable(std::string message);

    // --- for tests
    // The next call of className.methodName answers this (answers queue in order).
    void QueueAnswer(const std::string& className, const std::string& methodName, AndroidScriptedAnswer answer);
    // Every later call of className.methodName answers this once its queue is empty.
    void SetDefaultAnswer(const std::string& className, const std::string& methodName, AndroidScriptedAnswer answer);
    // Shorthands for the Google plugin's next sign-in.
    void NextGoogleSignInSucceeds(std::string idToken, std::chrono::milliseconds delay = {});
    void NextGoogleSignInFails(std::string error, std::chrono::milliseconds delay = {});
    // The plugin cannot be started: signIn throws.
    void NextGoogleSignInThrows(std::string message);

    // Waits (at most `timeout`) until every callback thread has finished; answers whether they did.
    bool WaitForCallbacks(std::chrono::milliseconds timeout);
    std::vector<AndroidCallRecord> Calls() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
