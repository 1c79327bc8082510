#pragma once
// The consent step of the ads start-up. CheckQC hands over to it once per run after the first
// answer of the remote configuration: it asks the consent platform to update the consent
// information, shows the consent form when the platform finds it required (with game time
// stopped through the pause and resume actions), then starts the mobile-ads service and, when
// that reports ready, runs CheckQC's callback. Every stage is marked in
// AdsInitializationDiagnostics.
//
// The consent platform and the mobile-ads service may complete on other threads. All state here
// changes on the main thread only: RunOnMainThread runs an action at once on the main thread and
// otherwise queues it under a lock; every frame drains the queue in order, and an action that
// throws leaves the rest for the next frame.
//
// One component per run, kept across scene loads; it must exist before the first answer of the
// remote configuration arrives (the entry scene creates it next to CheckQC).
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"

// The consent platform's answer, as the mediation start passes it on.
enum class UmpConsentAnswer {
    Unknown,      // no answer yet (the step has not run or has not completed)
    Granted,      // the user consented
    Denied,       // the user refused
    NotRequired,  // the regulation does not apply to this user
    Error,        // the update or the form failed
};

class UMPManager : public platform::Behaviour {
  public:
    // The live component, set when it is created and cleared when it is destroyed.
    static UMPManager* Instance() { return instance_; }

    // Settings set on the component (defaults false / empty). In debug mode the consent request
    // carries the debug geography (European Economic Area) and these hashed test-device ids; the
    // platform ignores the debug geography in a release build.
    bool isDebug = false;
    std::vector<std::string> testDeviceIds;

    // The entry point, called once by CheckQC: logs "UMPManager.InitUMP", marks the request,
    // keeps the three actions and runs Init.
    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                 std::function<void()> resumeFunc);
    // Asks the consent platform to update the consent information.
    void Init();
    // Completion of the update (on the main thread); an empty error means success. An error
    // skips the form; the mobile-ads service starts either way.
    void OnConsentInfoUpdated(const std::string& consentError);
    // Starts the mobile-ads service; its completion runs the callback on the main thread.
    void InitGoogleMobileAds();
    // Run the pause or resume action when set.
    void PauseGame();
    void ResumeGame();

    // Runs the action at once on the main thread (the thread that created the component);
    // from any other thread queues it for the next drain. Thread-safe.
    void RunOnMainThread(std::function<void()> action);
    // Runs every queued action, in order, outside the lock; a throw stops this drain and leaves
    // the rest for the next one. Called every frame by Update.
    void DrainMainThreadQueue();
    // Actions waiting in the queue (tests, benchmark).
    size_t PendingMainThreadActions();

    // The consent answer of this run: what the mediation start passes as its consent and
    // do-not-sell flags. HasUserConsent is true for Granted and NotRequired only; Unknown, Denied
    // and Error are no consent. Both read the live instance; without one, Unknown / false.
    static UmpConsentAnswer ConsentAnswer();
    static bool HasUserConsent();
    // "granted", "denied", "not required", "unknown" or "error" (host and log lines).
    static const char* ToString(UmpConsentAnswer answer);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline UMPManager* instance_ = nullptr;

    std::function<void()> callback_;
    std::function<void()> pauseFunc_;
    std::function<void()> resumeFunc_;
    std::mutex queueLock_;
    std::deque<std::function<void()>> mainThreadQueue_;
    std::thread::id mainThreadId_;
    UmpConsentAnswer answer_ = UmpConsentAnswer::Unknown;
};
