/*
 * Runs the ads start-up as a chain of asynchronous steps: consent update, consent form, mobile-ads
 * start, then the caller's callback. InitUMP stores the three actions and Init sends the first
 * request; each completion goes through RunOnMainThread, so the next step begins on the thread
 * that ran Awake. A failed update or form records the Error answer and the chain still moves on to
 * the ads start. Actions from other threads wait in a locked queue that Update drains. The static
 * readers take the answer from the live instance.
 */
#include "ads/startup/UMPManager.h"

#include <exception>
#include <utility>

#include "ads/startup/AdsInitializationDiagnostics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/services/consent/ConsentService.h"
#include "platform/services/mobile_ads/MobileAdsService.h"
#include "remote_config/CV_Utils.h"

namespace {

// The platform's error record has no text form of its own: its default text is its type's name,
// without the code or the message.
std::string DefaultText(const std::optional<platform::ConsentFormError>& error) {
    // The text therefore tells only whether an error came: empty stands for success, and the
    // completions below test just that.
    return error ? std::string(platform::ConsentFormError::kTypeName) : std::string();
}

// Error is not among the results: the completion handlers set it themselves when a step fails.
UmpConsentAnswer FromOutcome(platform::ConsentOutcome outcome) {
    switch (outcome) {
        case platform::ConsentOutcome::Granted: return UmpConsentAnswer::Granted;
        case platform::ConsentOutcome::Denied: return UmpConsentAnswer::Denied;
        case platform::ConsentOutcome::NotRequired: return UmpConsentAnswer::NotRequired;
        case platform::ConsentOutcome::Unknown: break;
    }
    return UmpConsentAnswer::Unknown;
}

}  // namespace

void UMPManager::Awake() {
    instance_ = this;
    // RunOnMainThread compares against this id. Until it is set it equals no running thread's id,
    // so every action would be queued rather than run at once.
    mainThreadId_ = std::this_thread::get_id();
    // A child of a kept root is kept with it.
    if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

void UMPManager::OnDestroy() {
    // A later component may have taken the slot in its own Awake; destroying the earlier one must
    // not blank it.
    if (instance_ == this) instance_ = nullptr;
}

void UMPManager::Update() {
    DrainMainThreadQueue();
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    CV_Utils::Log("UMPManager.InitUMP");
    AdsInitializationDiagnostics::MarkUmpRequested();
    callback_ = std::move(callback);
    pauseFunc_ = std::move(pauseFunc);
    resumeFunc_ = std::move(resumeFunc);
    // Comes last because the update may complete inside the call: on the main thread the chain
    // then runs straight on and needs the actions already stored.
    Init();
}

void UMPManager::Init() {
    CV_Utils::Log("UMPManager.Init");
    platform::ConsentRequestParameters request;
    // Never tagged as under the age of consent. The debug geography is the platform's own
    // concern in a release build: it ignores it there.
    request.tagForUnderAgeOfConsent = false;
    if (isDebug) {
        platform::ConsentDebugSettings debug;
        debug.debugGeography = platform::ConsentDebugGeography::EEA;
        debug.testDeviceHashedIds = testDeviceIds;
        request.debugSettings = std::move(debug);
    }
    AdsInitializationDiagnostics::MarkConsentUpdateRequested();
    platform::Ref<UMPManager> self(this);
    platform::Services::Consent().Update(request, [this, self](std::optional<platform::ConsentFormError> error) {
        // Possibly a worker thread: only the hand-over happens here.
        std::string text = DefaultText(error);
        // The text is moved into the action, which may run frames later. If Get() answers null by
        // then, the chain ends here: no form, no ads start, no callback.
        RunOnMainThread([self, text = std::move(text)] {
            if (UMPManager* live = self.Get()) live->OnConsentInfoUpdated(text);
        });
    });
}

void UMPManager::OnConsentInfoUpdated(const std::string& consentError) {
    if (!consentError.empty()) {
        // The form is skipped; the mobile-ads service starts all the same.
        answer_ = UmpConsentAnswer::Error;
        AdsInitializationDiagnostics::MarkConsentUpdateCompleted(consentError);
        // The form was never requested on this path; its stage is closed as well, so both consent
        // stages are marked complete before the ads start.
        AdsInitializationDiagnostics::MarkConsentFormCompleted();
        InitGoogleMobileAds();
        return;
    }
    AdsInitializationDiagnostics::MarkConsentUpdateCompleted();
    // Runs even if the platform then finds no form necessary. The completion and the catch block
    // below each call the matching resume.
    if (pauseFunc_) pauseFunc_();
    AdsInitializationDiagnostics::MarkConsentFormRequested();
    platform::Ref<UMPManager> self(this);
    try {
        platform::Services::Consent().LoadAndShowConsentFormIfRequired(
            [this, self](std::optional<platform::ConsentFormError> error) {
                std::string text = DefaultText(error);
                RunOnMainThread([self, text = std::move(text)] {
                    UMPManager* live = self.Get();
                    if (!live) return;
                    // The outcome is read only after an error-free completion. The answer is
                    // stored before the ads start, so the callback at the end of the chain already
                    // sees it through ConsentAnswer.
                    live->answer_ = text.empty() ? FromOutcome(platform::Services::Consent().Outcome())
                                                 : UmpConsentAnswer::Error;
                    AdsInitializationDiagnostics::MarkConsentFormCompleted(text);
                    if (live->resumeFunc_) live->resumeFunc_();
                    live->InitGoogleMobileAds();
                });
            });
    } catch (const std::exception& e) {
        // When the request throws, this path does the completion's closing steps itself; otherwise
        // the game would stay paused and the callback would not run.
        answer_ = UmpConsentAnswer::Error;
        AdsInitializationDiagnostics::MarkConsentFormCompleted(e.what());
        if (resumeFunc_) resumeFunc_();
        InitGoogleMobileAds();
    }
}

void UMPManager::InitGoogleMobileAds() {
    AdsInitializationDiagnostics::MarkGoogleMobileAdsRequested();
    platform::IMobileAdsService& ads = platform::Services::MobileAds();
    ads.SetRaiseAdEventsOnMainThread(true);
    platform::Ref<UMPManager> self(this);
    ads.Initialize([this, self](const platform::MobileAdsInitializationStatus&) {
        // The status is not read: every answer counts as started.
        RunOnMainThread([self] {
            UMPManager* live = self.Get();
            if (!live) return;
            AdsInitializationDiagnostics::MarkGoogleMobileAdsInitialized();
            if (live->callback_) live->callback_();
        });
    });
}

void UMPManager::PauseGame() {
    if (pauseFunc_) pauseFunc_();
}

void UMPManager::ResumeGame() {
    if (resumeFunc_) resumeFunc_();
}

void UMPManager::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    // An action run here overtakes those still queued, and its exception reaches the caller
    // instead of the log in DrainMainThreadQueue.
    if (std::this_thread::get_id() == mainThreadId_) {
        action();
        return;
    }
    std::lock_guard<std::mutex> lock(queueLock_);
    mainThreadQueue_.push_back(std::move(action));
}

void UMPManager::DrainMainThreadQueue() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            if (mainThreadQueue_.empty()) return;
            // Taken out before it runs, so an action that throws is not tried again. With A, B and
            // C queued and B throwing, A and B are gone and C waits: one pending action.
            action = std::move(mainThreadQueue_.front());
            mainThreadQueue_.pop_front();
        }
        // The lock is already released here: std::mutex is not recursive, and an action may itself
        // queue work or ask for the pending count. What gets queued meanwhile still runs in this
        // same drain.
        try {
            action();
        } catch (const std::exception& e) {
            // The rest waits for the next frame.
            platform::Debug::LogException(e);
            return;
        } catch (...) {
            platform::Debug::LogException(std::current_exception());
            return;
        }
    }
}

size_t UMPManager::PendingMainThreadActions() {
    // The count is a snapshot; another thread may add an action as soon as the lock is released.
    std::lock_guard<std::mutex> lock(queueLock_);
    return mainThreadQueue_.size();
}

UmpConsentAnswer UMPManager::ConsentAnswer() {
    return instance_ ? instance_->answer_ : UmpConsentAnswer::Unknown;
}

bool UMPManager::HasUserConsent() {
    const UmpConsentAnswer answer = ConsentAnswer();
    return answer == UmpConsentAnswer::Granted || answer == UmpConsentAnswer::NotRequired;
}

const char* UMPManager::ToString(UmpConsentAnswer answer) {
    switch (answer) {
        case UmpConsentAnswer::Granted: return "granted";
        case UmpConsentAnswer::Denied: return "denied";
        case UmpConsentAnswer::NotRequired: return "not required";
        case UmpConsentAnswer::Error: return "error";
        case UmpConsentAnswer::Unknown: break;
    }
    return "unknown";
}
