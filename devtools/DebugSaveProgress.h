#pragma once
// Developer probes of the cloud save, triggered by hand (no game code calls them): what the
// sign-in state is right now, and a wipe of the document store's local cache.
#include <string>

#include "platform/engine/Task.h"

class DebugSaveProgress {
  public:
    static constexpr const char* CacheClearCancelledText = "❌ Tiến trình xóa cache bị hủy.";
    static constexpr const char* CacheClearFailedText = "❌ Lỗi khi xóa cache: ";
    static constexpr const char* CacheClearDoneText = "✅ ĐÃ XÓA TOÀN BỘ CACHE FIRESTORE THÀNH CÔNG!";

    // Logs whether a user is signed in and, if so, its uid (never an e-mail or a token).
    static void LogAuthState();
    // The line LogAuthState writes.
    static std::string AuthStateText();

    // Asks the document store to drop its local cache and, once it answers, logs on the main
    // thread one of three outcomes: cancelled (a warning), failed (an error with the failure's
    // text) or done. Nothing retries. The task completes after the outcome is logged; it never
    // faults (the outcome is the log line).
    static platform::Task<> ClearCacheInEditor();
};
