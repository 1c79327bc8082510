/*
 * Creating the component starts one asynchronous query for update information, and the outcome is
 * kept in flags that callers read. A failed stage logs a warning and leaves isUpdateAvailable_
 * false, so that flag alone does not tell a failed check from an app that is up to date. The early
 * exit and the normal end both go through Complete().
 */
#include "home/support/InAppUpdateChecker.h"

#include <optional>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"

void InAppUpdateChecker::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
    RequestUpdateInfo();
}

void InAppUpdateChecker::RequestUpdateInfo() {
    // hasChecked_ is set after a failed check too, so a failure is not retried.
    if (isCheckingUpdate_ || hasChecked_) return;
    // Set before the start: if the routine reached Complete() inside StartCoroutine, setting it
    // afterwards would leave it true for good.
    isCheckingUpdate_ = true;
    StartCoroutine(CheckUpdateIE());
}

void InAppUpdateChecker::Complete() {
    isCheckingUpdate_ = false;
    hasChecked_ = true;
    // Raised last, so a listener already sees HasChecked() true and the final answer.
    OnCheckCompleted.Invoke();
}

platform::Routine InAppUpdateChecker::CheckUpdateIE() {
    // Optional, so the task can be created inside the try block and awaited after it.
    std::optional<platform::Task<platform::AppUpdateInfoRequest>> request;
    try {
        request.emplace(platform::Services::AppUpdate().RequestAppUpdateInfoAsync());
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(
            std::string("[InAppUpdateChecker] Không thể khởi tạo AppUpdateManager: ") + e.what());
        Complete();
        co_return;
    }

    co_await *request;
    if (request->IsFaulted()) {
        platform::Debug::LogWarning("[InAppUpdateChecker] Lỗi khi lấy thông tin cập nhật app: " +
                                    platform::ExceptionMessage(request->Exception()));
    } else {
        const platform::AppUpdateInfoRequest answer = request->Result();
        if (answer.error != platform::AppUpdateErrorCode::NoError) {
            platform::Debug::LogWarning("[InAppUpdateChecker] Lỗi khi lấy thông tin cập nhật app: " +
                                        platform::AppUpdateErrorCodeName(answer.error));
        } else {
            try {
                isUpdateAvailable_ =
                    answer.info.Availability() == platform::UpdateAvailability::UpdateAvailable;
            } catch (const std::exception& e) {
                platform::Debug::LogWarning(
                    std::string("[InAppUpdateChecker] Lỗi khi đọc kết quả cập nhật app: ") + e.what());
            }
        }
    }
    Complete();
}
