#pragma once
// The store's own prompts: the in-app review dialog and the question whether a newer version of
// the app is on the store. Both are the store's; the game only asks and reacts to the answers,
// which arrive on the main thread. The game never learns whether the player rated, and nothing
// here starts an update.
#include <optional>
#include <string>

#include "platform/engine/Task.h"

namespace platform {

// The review service's error codes, as the store reports them.
enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    InvalidRequest = 2,
    InternalError = 3,
};
// The value's declared name ("NoError", "PlayStoreNotFound", ...); "ReviewErrorCode(N)" otherwise.
std::string ReviewErrorCodeName(ReviewErrorCode code);

// What the store hands back for one review flow; passed to the launch.
struct ReviewInfo {
    std::string id;
};

struct ReviewFlowRequest {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;  // meaningful without an error only
};

class IReviewService {
  public:
    virtual ~IReviewService() = default;
    // Asks the store for a review flow.
    virtual Task<ReviewFlowRequest> RequestReviewFlowAsync() = 0;
    // Shows the store's review dialog for that flow; answers when the dialog is done (whatever
    // the player did) or with the error that kept it from showing.
    virtual Task<ReviewErrorCode> LaunchReviewFlowAsync(const ReviewInfo& info) = 0;
};

// The update service's error codes.
enum class AppUpdateErrorCode {
    NoError = 0,
    ApiNotAvailable = 1,
    InvalidRequest = 2,
    InstallUnavailable = 3,
    InternalError = 4,
};
std::string AppUpdateErrorCodeName(AppUpdateErrorCode code);

// The store's availability values; 2 is an update the player can install.
enum class UpdateAvailability {
    Unknown = 0,
    UpdateNotAvailable = 1,
    UpdateAvailable = 2,
    DeveloperTriggeredUpdateInProgress = 3,
};

// The store's answer about updates. Reading it can fail (a malformed answer): Availability()
// then throws InvalidOperationException.
class AppUpdateInfo {
  public:
    AppUpdateInfo() = default;
    explicit AppUpdateInfo(UpdateAvailability availability,
                           std::optional<std::string> readFailure = std::nullopt)
        : availability_(availability), readFailure_(std::move(readFailure)) {}
    UpdateAvailability Availability() const;

  private:
    UpdateAvailability availability_ = UpdateAvailability::Unknown;
    std::optional<std::string> readFailure_;
};

struct AppUpdateInfoRequest {
    AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
    AppUpdateInfo info;  // meaningful without an error only
};

class IAppUpdateService {
  public:
    virtual ~IAppUpdateService() = default;
    // Asks the store about a newer version. Throws (InvalidOperationException) when the request
    // cannot be started at all; otherwise the answer carries an error code or the information.
    virtual Task<AppUpdateInfoRequest> RequestAppUpdateInfoAsync() = 0;
};

}  // namespace platform
