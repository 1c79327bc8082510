/*
 * Answers static Java calls from a script and plays the callbacks back from worker threads.
 * CallStatic records the call, takes the oldest queued answer or else the default one, and then
 * throws, starts a worker or simply returns. One mutex in Impl guards the scripts, the call log,
 * the preferences and the count of running workers; it is released before a callback runs, so a
 * callback may call the bridge again. Finished workers signal a condition variable that
 * WaitForCallbacks and the delays wait on. The destructor raises the stop flag and joins the
 * threads that are left.
 */
#include "platform/android/EmbeddedAndroidBridge.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/Debug.h"

namespace platform {

namespace {

// The text is the callback's only argument: the id token for onSuccess, the error for onFailure.
// The return value stays monostate, so the caller learns the outcome from the proxy alone.
AndroidScriptedAnswer GoogleAnswer(const char* method, std::string text, std::chrono::milliseconds delay) {
    AndroidScriptedAnswer answer;
    answer.callbacks.push_back({method, {AndroidValue(std::move(text))}});
    answer.delay = delay;
    return answer;
}

}  // namespace

struct EmbeddedAndroidBridge::Impl {
    using Key = std::pair<std::string, std::string>;

    mutable std::mutex mutex;
    // Signalled when a worker finishes and when the bridge stops. Delays and WaitForCallbacks wait
    // on it with different predicates, hence notify_all.
    std::condition_variable changed;
    bool stopping = false;
    // Raised before the thread exists, so WaitForCallbacks cannot see zero between the call and
    // the worker's first step.
    int running = 0;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers;
    std::map<Key, std::deque<AndroidScriptedAnswer>> queued;
    std::map<Key, AndroidScriptedAnswer> defaults;
    std::vector<AndroidCallRecord> calls;
    std::map<std::string, std::string> defaultPreferences;
    std::string preferencesUnreadable;

    // The callbacks of one answer, on a thread of their own. A stopping bridge cuts the delay
    // short and makes no further calls.
    void Run(std::shared_ptr<AndroidProxy> proxy, std::vector<AndroidCallbackCall> callbacks,
             std::chrono::milliseconds delay, std::shared_ptr<std::atomic<bool>> done) {
        {
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other calls go on meanwhile. A delay of 8000 ms is
            // cut to 5000.
            changed.wait_for(lock, std::min(delay, kMaxDelay), [&] { return stopping; });
        }
        for (const auto& call : callbacks) {
            {
                // The lock ends with this block because Invoke must run unlocked: a proxy that
                // calls the bridge would otherwise deadlock on the non-recursive mutex.
                std::lock_guard lock(mutex);
                if (stopping) break;
            }
            try {
                proxy->Invoke(call.method, call.args);
            } catch (const std::exception& e) {
                // A Java callback that throws is reported by the runtime; it never kills the app.
                Debug::LogError("[EmbeddedAndroid] callback " + call.method + " threw: " + e.what());
            }
        }
        proxy.reset();  // the Java side lets go of the proxy once it has answered
        // Count, flag and signal change under one lock, so whoever holds the mutex and sees done
        // set knows this thread has already let go of it.
        std::lock_guard lock(mutex);
        --running;
        done->store(true);
        changed.notify_all();
    }

    // Joins the workers that have finished (called with the mutex held; they no longer need it).
    void JoinFinished() {
        std::erase_if(workers, [](Worker& worker) {
            if (!worker.done->load()) return false;
            worker.thread.join();
            return true;
        });
    }
};

EmbeddedAndroidBridge::EmbeddedAndroidBridge() : impl_(std::make_unique<Impl>()) {
    // This entry also makes the class known, so calling an unscripted method on it gives
    // NoSuchMethodError and not ClassNotFoundException.
    impl_->defaults[{kGoogleSignInClass, kGoogleSignInMethod}] =
        GoogleAnswer("onSuccess", kDefaultGoogleIdToken, std::chrono::milliseconds(0));
}

EmbeddedAndroidBridge::~EmbeddedAndroidBridge() {
    {
        // Set under the mutex so that a worker between testing the flag and going to sleep cannot
        // miss the wake-up. The lock must end before the joins, since a running worker needs the
        // mutex to finish.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    for (auto& worker : impl_->workers)
        if (worker.thread.joinable()) worker.thread.join();
}

AndroidObject EmbeddedAndroidBridge::CurrentActivity() {
    return AndroidObject{kActivityClass};
}

AndroidValue EmbeddedAndroidBridge::CallStatic(const std::string& className, const std::string& methodName,
                                               std::vector<AndroidValue> args) {
    AndroidScriptedAnswer answer;
    {
        std::lock_guard lock(impl_->mutex);
        // Logged before the answer is looked up, so calls that end in an exception appear in
        // Calls() too.
        impl_->calls.push_back({className, methodName, args});
        Impl::Key key{className, methodName};
        auto queue = impl_->queued.find(key);
        // A used-up queue stays in the map as an empty deque, so emptiness is tested as well as
        // presence; its class still counts as known below.
        if (queue != impl_->queued.end() && !queue->second.empty()) {
            answer = std::move(queue->second.front());
            queue->second.pop_front();
        } else if (auto fallback = impl_->defaults.find(key); fallback != impl_->defaults.end()) {
            answer = fallback->second;
        } else {
            bool classKnown = false;
            for (const auto& [k, v] : impl_->defaults) classKnown = classKnown || k.first == className;
            for (const auto& [k, v] : impl_->queued) classKnown = classKnown || k.first == className;
            throw AndroidJavaException(classKnown ? "java.lang.NoSuchMethodError: " + className + "." + methodName
                                                  : "java.lang.ClassNotFoundException: " + className);
        }
    }
    // Checked ahead of the callbacks: an answer with a message starts no worker, and its return
    // value is ignored.
    if (!answer.throwMessage.empty()) throw AndroidJavaException(answer.throwMessage);
    if (!answer.callbacks.empty()) {
        std::shared_ptr<AndroidProxy> proxy;
        for (auto& arg : args)
            if (auto* p = std::get_if<std::shared_ptr<AndroidProxy>>(&arg)) proxy = *p;
        if (!proxy) throw AndroidJavaException("java.lang.NullPointerException: " + methodName + " has no callback");
        std::lock_guard lock(impl_->mutex);
        // Threads that have finished are joined here, so a long run does not pile them up.
        impl_->JoinFinished();
        ++impl_->running;
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The worker's first step takes the mutex held here, so its callbacks wait until it is in
        // the list. After that nothing orders them against the return of CallStatic: with no
        // delay, a callback may run before the caller has the return value.
        impl_->workers.push_back(
            {std::thread(&Impl::Run, impl_.get(), proxy, std::move(answer.callbacks), answer.delay, done), done});
    }
    return answer.returnValue;
}

std::string EmbeddedAndroidBridge::GetDefaultPreferencesString(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->preferencesUnreadable.empty()) throw AndroidJavaException(impl_->preferencesUnreadable);
    auto found = impl_->defaultPreferences.find(key);
    return found == impl_->defaultPreferences.end() ? fallback : found->second;
}

void EmbeddedAndroidBridge::SetDefaultPreference(const std::string& key, std::string value) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaultPreferences[key] = std::move(value);
}

void EmbeddedAndroidBridge::RemoveDefaultPreference(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaultPreferences.erase(key);
}

// Reads the table directly, so it still answers while reads through GetDefaultPreferencesString
// are set to throw.
std::optional<std::string> EmbeddedAndroidBridge::DefaultPreference(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->defaultPreferences.find(key);
    if (found == impl_->defaultPreferences.end()) return std::nullopt;
    return found->second;
}

void EmbeddedAndroidBridge::SetDefaultPreferencesUnreadable(std::string message) {
    std::lock_guard lock(impl_->mutex);
    impl_->preferencesUnreadable = std::move(message);
}

void EmbeddedAndroidBridge::QueueAnswer(const std::string& className, const std::string& methodName,
                                        AndroidScriptedAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->queued[{className, methodName}].push_back(std::move(answer));
}

void EmbeddedAndroidBridge::SetDefaultAnswer(const std::string& className, const std::string& methodName,
                                             AndroidScriptedAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaults[{className, methodName}] = std::move(answer);
}

void EmbeddedAndroidBridge::NextGoogleSignInSucceeds(std::string idToken, std::chrono::milliseconds delay) {
    QueueAnswer(kGoogleSignInClass, kGoogleSignInMethod, GoogleAnswer("onSuccess", std::move(idToken), delay));
}

void EmbeddedAndroidBridge::NextGoogleSignInFails(std::string error, std::chrono::milliseconds delay) {
    QueueAnswer(kGoogleSignInClass, kGoogleSignInMethod, GoogleAnswer("onFailure", std::move(error), delay));
}

void EmbeddedAndroidBridge::NextGoogleSignInThrows(std::string message) {
    AndroidScriptedAnswer answer;
    answer.throwMessage = std::move(message);
    QueueAnswer(kGoogleSignInClass, kGoogleSignInMethod, std::move(answer));
}

// Answers true at once when nothing is running. A timeout stops nothing; the workers carry on.
bool EmbeddedAndroidBridge::WaitForCallbacks(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->running == 0; });
}

std::vector<AndroidCallRecord> EmbeddedAndroidBridge::Calls() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->calls;
}

}  // namespace platform
