/*
 * Runs the store's review dialog in two awaited steps: a request for the flow, then a launch with
 * the info that request returned. Each step can fail as a faulted task or with a reported error
 * code, and all four failure exits log the error and open the store page. RequestReviewFlow()
 * starts the routine and keeps its handle.
 */
#include "home/support/InAppReview.h"

#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"

void InAppReview::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
}

std::string InAppReview::StorePageUrl() {
    return std::string(StoreDetailsUrlPrefix) + platform::Application::identifier();
}

void InAppReview::RequestReviewFlow() {
    // IsRequesting() reads this handle, so a start that did not store it would go unnoticed there.
    routine_ = StartCoroutine(RequestReviewFlowIE());
}

void InAppReview::OpenPlayStorePage() {
    // Holds for the review routine's fallback too: offline, a failed review leaves an error and
    // this warning in the log, and no page opens.
    if (platform::Network::Reachability() == platform::NetworkReachability::NotReachable) {
        platform::Debug::LogWarning("[InAppReview] no network connection: the store page is not opened");
        return;
    }
    platform::Browser::OpenURL(StorePageUrl());
}

platform::Routine InAppReview::RequestReviewFlowIE() {
    // The service is looked up for every flow rather than kept: it belongs to the engine's run.
    platform::Task<platform::ReviewFlowRequest> request =
        platform::Services::Review().RequestReviewFlowAsync();
    co_await request;
    // A request that broke down is an error like any reported code: the store page still opens.
    if (request.IsFaulted()) {
        platform::Debug::LogError("Lỗi khi yêu cầu Review: " +
                                  platform::ExceptionMessage(request.Exception()));
        OpenPlayStorePage();
        co_return;
    }
    // Read only once a fault is ruled out; the answer can still carry an error code, so that is
    // checked before its info is used.
    const platform::ReviewFlowRequest asked = request.Result();
    if (asked.error != platform::ReviewErrorCode::NoError) {
        platform::Debug::LogError("Lỗi khi yêu cầu Review: " + platform::ReviewErrorCodeName(asked.error));
        OpenPlayStorePage();
        co_return;
    }
    // Stored only from a successful request; a failed one leaves the previous value in place.
    reviewInfo_ = asked.info;

    platform::Task<platform::ReviewErrorCode> launch =
        platform::Services::Review().LaunchReviewFlowAsync(reviewInfo_);
    co_await launch;
    if (launch.IsFaulted()) {
        platform::Debug::LogError("Lỗi khi hiển thị Review: " +
                                  platform::ExceptionMessage(launch.Exception()));
        OpenPlayStorePage();
        co_return;
    }
    const platform::ReviewErrorCode shown = launch.Result();
    if (shown != platform::ReviewErrorCode::NoError) {
        platform::Debug::LogError("Lỗi khi hiển thị Review: " + platform::ReviewErrorCodeName(shown));
        OpenPlayStorePage();
        co_return;
    }
    platform::Debug::Log("In-App Review đã hiển thị thành công!");
}
