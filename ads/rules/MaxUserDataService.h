#pragma once
// The signed-in player's e-mail and account uid, passed to the ad-mediation service as user data,
// but only while the consent platform's string in the app's default preferences grants purpose 1
// (storing or accessing information on a device). No string stored, or one that cannot be read, is
// no consent: personal data never pass by default. What was passed is cleared when the e-mail goes
// away or consent is withdrawn; when the consent string changed since a pass, the next attempt
// clears and passes again; a repeat of what was passed under the same consent is skipped. The
// e-mail reaches the log only through UserIdentityStore::Mask. Every attempt's outcome is kept for
// the developer panel; nothing here is saved, so after a restart the first apply passes the data
// again. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/DateTime.h"

class MaxUserDataService {
  public:
    enum class ApplyResult : int32_t {
        NotRun = 0,
        Sent = 1,
        Cleared = 2,
        SkippedNoEmail = 3,
        SkippedConsentDenied = 4,
        SkippedDuplicate = 5,
    };

    static constexpr const char* TcfPurposeConsentsKey = "IABTCF_PurposeConsents";

    // Once per run registers Apply on UserIdentityStore::OnIdentityChanged; then, on every call,
    // refreshes the identity from the signed-in account and applies.
    static void Initialize();
    static bool IsInitialized() { return subscribed_; }
    // Passes, clears or skips by the current identity and consent (see the type comment); force
    // passes the same data again.
    static void Apply(bool force = false);
    // Refreshes the identity, applies even when unchanged, and answers the outcome.
    static ApplyResult ForceApply();

    // The purpose-consent string the consent platform left in the app's default preferences
    // (read through the object bridge); "" when none is stored; none when it cannot be read (the
    // warning "[MaxUserData] Không đọc được TCF consent: " + the reason).
    static std::optional<std::string> ReadTcfPurposeConsents();
    // True only when purpose 1 is granted (the first character is "1"); unreadable or no string
    // stored: false.
    static bool IsPiiPassingAllowed();
    // For the developer panel: the raw consent string (none when unreadable) and whether the
    // e-mail may be passed.
    static void GetConsentDebugInfo(std::optional<std::string>& rawPurposeConsents, bool& emailAllowed);

    // The outcome of the latest attempt and what was last passed (local times).
    static ApplyResult LastResult() { return lastResult_; }
    static const std::optional<platform::DateTime>& LastResultAt() { return lastResultAt_; }
    static const std::optional<std::string>& LastSentEmail() { return lastSentEmail_; }
    static const std::optional<std::string>& LastSentUserId() { return lastSentUserId_; }
    static const std::optional<platform::DateTime>& LastSentAt() { return lastSentAt_; }
    // How many times user data was passed or cleared.
    static int32_t SetUserDataCallCount() { return setUserDataCallCount_; }

    // "NotRun", "Sent", "Cleared", "SkippedNoEmail", "SkippedConsentDenied", "SkippedDuplicate".
    static const char* ResultName(ApplyResult result);

    // Forgets the registration and every record, as a new process would start.
    static void ResetForTests();

  private:
    static void OnIdentityChanged();
    static void SetResult(ApplyResult result);
    static void RecordSent(std::optional<std::string> email, std::optional<std::string> userId);

    static inline bool subscribed_ = false;
    static inline std::optional<std::string> lastAppliedSignature_;
    // The purpose-consent string read at the last pass ("" when nothing is passed).
    static inline std::string consentsAtLastPass_;
    static inline ApplyResult lastResult_ = ApplyResult::NotRun;
    static inline std::optional<platform::DateTime> lastResultAt_;
    static inline std::optional<std::string> lastSentEmail_;
    static inline std::optional<std::string> lastSentUserId_;
    static inline std::optional<platform::DateTime> lastSentAt_;
    static inline int32_t setUserDataCallCount_ = 0;
};
