#pragma once
// The ad-mediation manager's shared state, as the rest of the game reads it. Nothing starts the
// mediation service yet (the ad units, their start-up and revenue reporting come with the ads), so
// the flags stay false and the country code empty for the whole run; they are plain statics so
// the mediation start, once it exists, and tests can set them.
#include <optional>
#include <string>
#include <utility>

#include "platform/bus/Event.h"

class MediationManager {
  public:
    // The mediation service has started.
    static inline bool IsInitialize = false;
    // A full-screen ad or a purchase screen is on screen: ad breaks, the app-open advertisement
    // and the home idle state hold back while it is set.
    static inline bool IsShowingAds = false;
    // Purchase screens raise the flag while they show and lower it when they close.
    static void ToggleIsShowingAds(bool showing) { IsShowingAds = showing; }
    // The country code the mediation service reports once it has started; empty before.
    static inline std::string CountryCode;
    // Raised with the country code when it becomes known.
    static inline platform::Event<std::string> OnCountryCodeReady;

    // The app-resume advertisement may be reset; it is skipped at the next resume. Buy buttons
    // set them around the store's payment screen (no resume ad for coming back from it).
    static inline bool CanResetResume = true;
    static inline bool IsSkipResumeAds = false;

    // Shows or hides the banner ad unit (through the ads facade's banner switch).
    static void ShowBanner(bool visible);

    // The user data the mediation service takes: an e-mail, a phone number and a user id.
    struct UserData {
        std::string email;
        std::string phoneNumber;
        std::string userId;
        bool operator==(const UserData&) const = default;
    };
    // Passes user data to the mediation service, or clears it (none). With no mediation service
    // in the headless build, what it would hold now is kept for the developer panel and tests.
    static void SetUserData(std::optional<UserData> data) { userData_ = std::move(data); }
    static const std::optional<UserData>& PassedUserData() { return userData_; }

  private:
    static inline std::optional<UserData> userData_;
};
