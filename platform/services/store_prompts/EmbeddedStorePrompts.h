#pragma once
// The store prompts of the headless platform. No dialog is drawn: a launched review flow is
// counted as shown, and the update answer is what the test or the host set (by default: no
// update). Answers come at the start of the next frame unless the script says otherwise.
//
// Script operations: review "RequestReviewFlow", "LaunchReviewFlow" (a scripted failure ends
// the task with InvalidOperationException); update "RequestAppUpdateInfo" (a scripted failure
// is a request that cannot be started: the call throws at once).
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ServiceScript.h"
#include "platform/services/store_prompts/StorePrompts.h"

namespace platform {

class EmbeddedReviewService : public IReviewService {
  public:
    EmbeddedReviewService();
    ~EmbeddedReviewService() override;

    Task<ReviewFlowRequest> RequestReviewFlowAsync() override;
    Task<ReviewErrorCode> LaunchReviewFlowAsync(const ReviewInfo& info) override;

    // --- for tests
    ServiceScript& Script();
    // The error code every later request / launch answers (NoError: they succeed).
    void SetRequestError(ReviewErrorCode code);
    void SetLaunchError(ReviewErrorCode code);
    // Review dialogs shown so far (launches that answered NoError with a flow this service issued).
    int ShownCount() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class EmbeddedAppUpdateService : public IAppUpdateService {
  public:
    EmbeddedAppUpdateService();
    ~EmbeddedAppUpdateService() override;

    Task<AppUpdateInfoRequest> RequestAppUpdateInfoAsync() override;

    // --- for tests
    ServiceScript& Script();
    void SetAvailability(UpdateAvailability availability);
    void SetError(AppUpdateErrorCode code);
    // When set, reading the answer fails with this message.
    void SetReadFailure(std::optional<std::string> message);
    int Requests() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
