#pragma once
// The Facebook SDK as the game sees it: initialisation with an init-complete callback and a
// hide callback (the SDK calls it with false when it covers the game with its own screens and
// with true when the game shows again), app activation, classic login with read permissions,
// logout and the current access token. Main thread only; callbacks and answers come on the
// main thread. Access tokens are secrets: never log them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Task.h"

namespace platform {

struct FacebookAccessToken {
    std::string tokenString;
    std::string userId;
    std::vector<std::string> permissions;
};

// What a login answered: canceled by the player, an error text from the SDK, or success (the
// access token is then the current one).
struct FacebookLoginOutcome {
    bool cancelled = false;
    std::string error;  // empty unless the SDK failed
    std::optional<FacebookAccessToken> accessToken;
};

class IFacebookSdk {
  public:
    virtual ~IFacebookSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the initialisation; onInitComplete runs once it is done, onHideUnity whenever the
    // SDK hides (false) or shows (true) the game from then on. A second Init while initialised
    // answers onInitComplete again and keeps the first hide callback.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;

    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    // Shows the login; nullopt when the SDK gave no result at all.
    virtual Task<std::optional<FacebookLoginOutcome>> LogInWithReadPermissionsAsync(
        std::vector<std::string> permissions) = 0;
    // Immediate; forgets the access token.
    virtual void LogOut() = 0;
};

}  // namespace platform
