/*
 * Plays the app store's review and update prompts in memory, with answers that the caller sets
 * beforehand. Each request takes a step from a ServiceScript, waits as that step says, and then
 * answers from the values given to the setters. Both services keep their state in a shared Impl
 * that the running coroutines also hold, so an answer still being waited for can finish after the
 * service object is destroyed.
 */
#include "platform/services/store_prompts/EmbeddedStorePrompts.h"

#include "platform/engine/Exceptions.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

std::string ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    // A value the switch does not list keeps its number, so 42 reads as "ReviewErrorCode(42)".
    return "ReviewErrorCode(" + std::to_string(static_cast<int>(code)) + ")";
}

std::string AppUpdateErrorCodeName(AppUpdateErrorCode code) {
    switch (code) {
        case AppUpdateErrorCode::NoError:
            return "NoError";
        case AppUpdateErrorCode::ApiNotAvailable:
            return "ApiNotAvailable";
        case AppUpdateErrorCode::InvalidRequest:
            return "InvalidRequest";
        case AppUpdateErrorCode::InstallUnavailable:
            return "InstallUnavailable";
        case AppUpdateErrorCode::InternalError:
            return "InternalError";
    }
    return "AppUpdateErrorCode(" + std::to_string(static_cast<int>(code)) + ")";
}

UpdateAvailability AppUpdateInfo::Availability() const {
    // A stored read failure surfaces here and not in the request: the request itself answers
    // NoError, and the exception comes when the caller asks for the availability.
    if (readFailure_) throw InvalidOperationException(*readFailure_);
    return availability_;
}

// ---- review

struct EmbeddedReviewService::Impl {
    ServiceScript script;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int issued = 0;
    int shown = 0;

    // Static with self passed by value: the coroutine frame owns a reference to the state, whereas
    // a member coroutine would hold only a bare this pointer across the wait.
    static Task<ReviewFlowRequest> Request(std::shared_ptr<Impl> self) {
        ScriptStep step = self->script.Next("RequestReviewFlow");
        co_await detail::WaitForScriptedAnswer(step);
        detail::ThrowScriptedFailure(step);
        ReviewFlowRequest answer;
        // Read after the wait, so a SetRequestError made while the answer is pending still applies
        // to it.
        answer.error = self->requestError;
        // Only a successful request uses up a number. If the first request is refused and the
        // second succeeds, the second gets "review-1".
        if (answer.error == ReviewErrorCode::NoError)
            answer.info.id = "review-" + std::to_string(++self->issued);
        co_return answer;
    }

    // The info is taken by value because the caller's object may be gone by the time the wait
    // ends.
    static Task<ReviewErrorCode> Launch(std::shared_ptr<Impl> self, ReviewInfo info) {
        ScriptStep step = self->script.Next("LaunchReviewFlow");
        co_await detail::WaitForScriptedAnswer(step);
        detail::ThrowScriptedFailure(step);
        // A configured error wins over the id check below, so even an unusable id answers with
        // that error and not InvalidRequest.
        if (self->launchError != ReviewErrorCode::NoError) co_return self->launchError;
        // Only a flow this store handed out can be launched.
        if (info.id.rfind("review-", 0) != 0) co_return ReviewErrorCode::InvalidRequest;
        // Counted only once the launch has passed every check; scripted failures, configured
        // errors and refused ids leave the count alone.
        ++self->shown;
        co_return ReviewErrorCode::NoError;
    }
};

EmbeddedReviewService::EmbeddedReviewService() : impl_(std::make_shared<Impl>()) {}
EmbeddedReviewService::~EmbeddedReviewService() = default;

Task<ReviewFlowRequest> EmbeddedReviewService::RequestReviewFlowAsync() {
    return Impl::Request(impl_);
}
Task<ReviewErrorCode> EmbeddedReviewService::LaunchReviewFlowAsync(const ReviewInfo& info) {
    return Impl::Launch(impl_, info);
}
ServiceScript& EmbeddedReviewService::Script() {
    return impl_->script;
}
void EmbeddedReviewService::SetRequestError(ReviewErrorCode code) {
    impl_->requestError = code;
}
void EmbeddedReviewService::SetLaunchError(ReviewErrorCode code) {
    impl_->launchError = code;
}
int EmbeddedReviewService::ShownCount() const {
    return impl_->shown;
}

// ---- update

struct EmbeddedAppUpdateService::Impl {
    ServiceScript script;
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
    // When set, it is handed to the AppUpdateInfo of an otherwise successful answer; it does not
    // make the request fail.
    std::optional<std::string> readFailure;
    int requests = 0;

    // Takes the step already drawn by RequestAppUpdateInfoAsync, so the script advances once per
    // request. Error, availability and read failure are read after the wait, as they stand then.
    static Task<AppUpdateInfoRequest> Answer(std::shared_ptr<Impl> self, ScriptStep step) {
        co_await detail::WaitForScriptedAnswer(step);
        AppUpdateInfoRequest answer;
        answer.error = self->error;
        if (answer.error == AppUpdateErrorCode::NoError)
            answer.info = AppUpdateInfo(self->availability, self->readFailure);
        co_return answer;
    }
};

EmbeddedAppUpdateService::EmbeddedAppUpdateService() : impl_(std::make_shared<Impl>()) {}
EmbeddedAppUpdateService::~EmbeddedAppUpdateService() = default;

Task<AppUpdateInfoRequest> EmbeddedAppUpdateService::RequestAppUpdateInfoAsync() {
    // Drawn here and not in the coroutine, so that a scripted failure can be thrown straight to
    // the caller.
    ScriptStep step = impl_->script.Next("RequestAppUpdateInfo");
    // A request that cannot be started fails in the call itself, before any task exists.
    detail::ThrowScriptedFailure(step);
    // Comes after the throw, so calls that fail to start are not counted; requests that later
    // answer with an error code are.
    ++impl_->requests;
    return Impl::Answer(impl_, step);
}
ServiceScript& EmbeddedAppUpdateService::Script() {
    return impl_->script;
}
void EmbeddedAppUpdateService::SetAvailability(UpdateAvailability availability) {
    impl_->availability = availability;
}
void EmbeddedAppUpdateService::SetError(AppUpdateErrorCode code) {
    impl_->error = code;
}
// Passing nullopt removes the failure for later answers. An AppUpdateInfo that was already handed
// out is not reached by this setter.
void EmbeddedAppUpdateService::SetReadFailure(std::optional<std::string> message) {
    impl_->readFailure = std::move(message);
}
int EmbeddedAppUpdateService::Requests() const {
    return impl_->requests;
}

}  // namespace platform
