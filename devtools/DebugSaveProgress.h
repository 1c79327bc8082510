#pragma once
// Developer probe of the cloud-save account: what the sign-in state is right now. The save-progress
// developer panel that calls it comes with the developer tools; this is its logging entry only.
#include <string>

class DebugSaveProgress {
  public:
    // Logs whether a user is signed in and, if so, its uid (never an e-mail or a token).
    static void LogAuthState();
    // The line LogAuthState writes.
    static std::string AuthStateText();
};
