#pragma once
// The Facebook SDK of the headless platform; it reaches no server. Initialisation completes
// on the next frame (script operation "Init": delays only: a real init reports no failure).
// A login hides the game (onHideUnity(false)) while its dialog is up and shows it again
// (onHideUnity(true)) before it answers; by default it succeeds with the access token
// DefaultAccessToken (so a second device signing in with it reaches the same account), or
// answers what the test queued with the Next... calls, in order. Script operation "Login":
// a scripted failure answers an outcome with that error text; delays keep the dialog up.
// The logged-in token is kept in memory only: a restart starts logged out.
#include <deque>
#include <memory>

#include "platform/services/ServiceScript.h"
#include "platform/services/facebook/FacebookSdk.h"

namespace platform {

class EmbeddedFacebookSdk : public IFacebookSdk {
  public:
    static constexpr const char* kDefaultAccessToken = "embedded-facebook-token";
    static constexpr const char* kDefaultUserId = "embedded-facebook-user";

    EmbeddedFacebookSdk();
    ~EmbeddedFacebookSdk() override;

    bool IsInitialized() const override;
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;
    bool IsLoggedIn() const override;
    std::optional<FacebookAccessToken> CurrentAccessToken() const override;
    Task<std::optional<FacebookLoginOutcome>> LogInWithReadPermissionsAsync(
        std::vector<std::string> permissions) override;
    void LogOut() override;

    // --- for tests
    ServiceScript& Script();
    // What the next logins answer, in the order queued; afterwards the default success.
    void NextLoginSucceeds(std::string accessToken, std::string userId = kDefaultUserId);
    void NextLoginCancels();
    void NextLoginFails(std::string error);
    void NextLoginGivesNoResult();
    // A success whose token the SDK then cannot give (outcome without an access token).
    void NextLoginWithoutToken();
    // Calls the hide callback as the SDK would.
    void SimulateHide(bool isGameShown);
    int ActivateCount() const;
    int LoginCount() const;
    int LogoutCount() const;
    // The permissions of the last login.
    const std::vector<std::string>& LastPermissions() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
