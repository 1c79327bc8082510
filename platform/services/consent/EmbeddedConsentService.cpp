/*
 * Simulates the consent platform with a status and an outcome that Update and the form call move
 * forward together. Update decides from the region whether a form is needed; the form call then
 * applies the configured answer and writes the matching purpose string to the embedded
 * preferences. Both change the state before they run the completion, which executes on a
 * short-lived worker thread while the caller waits. Silent mode and scripted failures cut a call
 * short before it changes status or outcome.
 */
#include "platform/services/consent/EmbeddedConsentService.h"

#include <exception>
#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/services/Services.h"

namespace platform {

namespace {

// The purpose-consent string in the embedded Java side's default preferences; none removes it.
void WritePurposeConsents(const std::optional<std::string>& value) {
    auto* bridge = dynamic_cast<EmbeddedAndroidBridge*>(&Services::Android());
    // With any other bridge there are no embedded preferences to write, so the call does nothing.
    if (!bridge) return;
    if (value) {
        bridge->SetDefaultPreference(EmbeddedConsentService::kPurposeConsentsKey, *value);
    } else {
        bridge->RemoveDefaultPreference(EmbeddedConsentService::kPurposeConsentsKey);
    }
}

}  // namespace

const char* ConsentOutcomeName(ConsentOutcome outcome) {
    switch (outcome) {
        case ConsentOutcome::Unknown: return "unknown";
        case ConsentOutcome::Granted: return "granted";
        case ConsentOutcome::Denied: return "denied";
        case ConsentOutcome::NotRequired: return "not required";
    }
    // Reached only by a value cast from outside the enum.
    return "unknown";
}

// The mutex guards lastThread alone; the other fields are used without a lock.
struct EmbeddedConsentService::Impl {
    // The completion thread writes lastThread while the main thread may read it.
    mutable std::mutex mutex;
    ServiceScript script;
    bool inRegion = true;
    ConsentOutcome answer = ConsentOutcome::Denied;
    bool silent = false;
    ConsentStatus status = ConsentStatus::Unknown;
    ConsentOutcome outcome = ConsentOutcome::Unknown;
    int updates = 0;
    int formsShown = 0;
    std::optional<ConsentRequestParameters> lastRequest;
    bool debugApplied = false;
    std::thread::id lastThread;

    // Runs the completion off the calling thread and waits for it, so the answer is on another
    // thread yet done when the call returns.
    void Complete(const ConsentCompletion& onComplete, std::optional<ConsentFormError> error) {
        // Without a completion no thread is started, and lastThread keeps its earlier value.
        if (!onComplete) return;
        std::exception_ptr thrown;
        std::thread worker([this, &onComplete, &thrown, error] {
            {
                // Released before the completion runs, because the completion may call
                // LastCompletionThread, which takes the same mutex.
                std::lock_guard lock(mutex);
                lastThread = std::this_thread::get_id();
            }
            // An exception must not end the process on the worker: it reaches the caller.
            try {
                onComplete(error);
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        // The join makes the captures by reference valid and the read of thrown free of a race. A
        // completion must not wait for the calling thread, which is blocked here until it returns.
        worker.join();
        if (thrown) std::rethrow_exception(thrown);
    }
};

EmbeddedConsentService::EmbeddedConsentService() : impl_(std::make_shared<Impl>()) {}
EmbeddedConsentService::~EmbeddedConsentService() = default;

void EmbeddedConsentService::Update(const ConsentRequestParameters& request, ConsentCompletion onComplete) {
    Impl& s = *impl_;
    ++s.updates;
    s.lastRequest = request;
    // Taken before the silent check, so a silent call also uses up a script step, is counted and
    // has its request recorded.
    ScriptStep step = s.script.Next("Update");
    if (s.silent) return;
    // Status and outcome stay as an earlier update left them: Unknown if there was none, or
    // Obtained if the form was already answered.
    if (step.failure) {
        s.Complete(onComplete, ConsentFormError{kScriptedErrorCode, *step.failure});
        return;
    }
    // A local copy, so a debug geography overrides the region for this update only.
    bool inRegion = s.inRegion;
    s.debugApplied = false;
    if (request.debugSettings && request.debugSettings->debugGeography != ConsentDebugGeography::Disabled) {
#ifdef NDEBUG
        Debug::LogWarning("consent platform: debug settings are ignored in a release build");
#else
        inRegion = request.debugSettings->debugGeography == ConsentDebugGeography::EEA;
        s.debugApplied = true;
#endif
    }
    // Leaving the region discards an earlier answer, so the form is required again after a return
    // to it.
    if (!inRegion) {
        s.status = ConsentStatus::NotRequired;
        s.outcome = ConsentOutcome::NotRequired;
        WritePurposeConsents(std::nullopt);
    } else if (s.status != ConsentStatus::Obtained) {
        s.status = ConsentStatus::Required;
        s.outcome = ConsentOutcome::Unknown;
    }
    s.Complete(onComplete, std::nullopt);
}

void EmbeddedConsentService::LoadAndShowConsentFormIfRequired(ConsentCompletion onComplete) {
    Impl& s = *impl_;
    ScriptStep step = s.script.Next("Form");
    if (s.silent) return;
    // Checked before the scripted failure, so a call made too early reports the missing update
    // even when its step also holds a failure.
    if (s.status == ConsentStatus::Unknown) {
        s.Complete(onComplete, ConsentFormError{kScriptedErrorCode, "consent information was not updated"});
        return;
    }
    if (step.failure) {
        s.Complete(onComplete, ConsentFormError{kScriptedErrorCode, *step.failure});
        return;
    }
    // Only Required shows the form. NotRequired and Obtained complete without an error and leave
    // the count and the stored string alone.
    if (s.status == ConsentStatus::Required) {
        ++s.formsShown;
        s.status = ConsentStatus::Obtained;
        s.outcome = s.answer;
        WritePurposeConsents(s.answer == ConsentOutcome::Granted ? kAllPurposesGranted : kAllPurposesDenied);
    }
    s.Complete(onComplete, std::nullopt);
}

ConsentStatus EmbeddedConsentService::GetConsentStatus() const { return impl_->status; }
ConsentOutcome EmbeddedConsentService::Outcome() const { return impl_->outcome; }

bool EmbeddedConsentService::CanRequestAds() const {
    return impl_->outcome == ConsentOutcome::Granted || impl_->outcome == ConsentOutcome::NotRequired;
}

// Clears the consent state and the stored string, but keeps the counters, the last request, and
// the configured region and answer. The form call then fails until an update succeeds.
void EmbeddedConsentService::Reset() {
    impl_->status = ConsentStatus::Unknown;
    impl_->outcome = ConsentOutcome::Unknown;
    WritePurposeConsents(std::nullopt);
}

ServiceScript& EmbeddedConsentService::Script() { return impl_->script; }
void EmbeddedConsentService::SetInConsentRegion(bool inRegion) { impl_->inRegion = inRegion; }

void EmbeddedConsentService::SetAnswer(ConsentOutcome answer) {
    if (answer != ConsentOutcome::Granted && answer != ConsentOutcome::Denied) {
        Debug::LogError(std::string("consent platform: a form answer is granted or denied, not ") +
                        ConsentOutcomeName(answer) + "; the answer stays " + ConsentOutcomeName(impl_->answer));
        return;
    }
    // Used by the next form shown; an outcome already obtained does not change.
    impl_->answer = answer;
}

void EmbeddedConsentService::SetSilent(bool silent) { impl_->silent = silent; }
int EmbeddedConsentService::UpdateCount() const { return impl_->updates; }
int EmbeddedConsentService::FormShownCount() const { return impl_->formsShown; }
const std::optional<ConsentRequestParameters>& EmbeddedConsentService::LastRequest() const {
    return impl_->lastRequest;
}
bool EmbeddedConsentService::LastDebugSettingsApplied() const { return impl_->debugApplied; }

std::thread::id EmbeddedConsentService::LastCompletionThread() const {
    // Before any completion has run, this gives a default id that stands for no thread.
    std::lock_guard lock(impl_->mutex);
    return impl_->lastThread;
}

}  // namespace platform
