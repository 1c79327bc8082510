#include "devtools/DebugSaveProgress.h"

#include <exception>

#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"
#include "player_data/account/AuthService.h"

std::string DebugSaveProgress::AuthStateText() {
    const AuthService& auth = AuthService::Instance();
    return std::string("<color=green>[AuthService]</color> isSignIn : ") + (auth.IsSignedIn() ? "True" : "False") +
           " Current User id: " + auth.Uid().value_or("");
}

void DebugSaveProgress::LogAuthState() { LogUtils::Log(AuthStateText()); }

platform::Task<> DebugSaveProgress::ClearCacheInEditor() {
    std::exception_ptr failure;
    try {
        // The store's tasks resume on the main thread, so the outcome below is logged there.
        co_await platform::Services::DocumentStore().ClearPersistenceAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        platform::Debug::Log(CacheClearDoneText);
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const platform::OperationCanceledException&) {
        platform::Debug::LogWarning(CacheClearCancelledText);
    } catch (...) {
        platform::Debug::LogError(std::string(CacheClearFailedText) + platform::ExceptionMessage(failure));
    }
}
