#pragma once
// Whether the player's personal data may be passed on, by the consent string the consent platform
// stores on the device (the TCF purpose consents, purpose 1 first). Only the consent reading is
// here; passing the signed-in e-mail and user id to the ad-mediation service comes with the ads.
#include <optional>
#include <string>

class MaxUserDataService {
  public:
    static constexpr const char* TcfPurposeConsentsKey = "IABTCF_PurposeConsents";
    // The stored purpose-consent string; "" when none is stored; none when it cannot be read (the
    // warning "[MaxUserData] Không đọc được TCF consent: " + the reason).
    static std::optional<std::string> ReadTcfPurposeConsents();
    // Unreadable: false. No string stored (outside the consent regions): true. Otherwise whether
    // purpose 1 is granted (its first character is "1").
    static bool IsPiiPassingAllowed();
};
