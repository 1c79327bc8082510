#pragma once
// The returning-player service: applies the rules to the player record with trusted time. It
// starts a visit, keeps the tier settings from remote values (valid remote, else the record's
// cached text, else 7 and 14 days), reconciles the state, hands out one presentation ticket at a
// time, and claims a gift as one reward transaction of the player record. Owned by the run-time
// object; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/WelcomeBackRemoteConfig.h"
#include "platform/bus/Event.h"

class WelcomeBackConfigSO;

class WelcomeBackService {
  public:
    static constexpr const char* ShortKey = "welcome_back_short_config";
    static constexpr const char* LongKey = "welcome_back_long_config";
    static constexpr const char* ClaimChangedMessage = "Welcome Back claim changed during commit.";

    // config may be null: then nothing is ever presented.
    explicit WelcomeBackService(const WelcomeBackConfigSO* config);

    // The trusted current time as Unix seconds (the device clock until trusted time arrives).
    static int64_t Now();
    // Whether that time came from the time server (never makes the provider to ask).
    static bool IsTimeTrusted();
    // The player owns permanent no-ads (the ads facade or the record's remove-ads flag).
    static bool PermanentNoAds();

    const WelcomeBackConfigSO* Config() const { return config_; }
    const WelcomeBackRemoteConfig& ShortConfig() const { return shortConfig_; }
    const WelcomeBackRemoteConfig& LongConfig() const { return longConfig_; }
    // The ticket out, or null.
    const std::shared_ptr<WelcomeBackPresentation>& Presentation() const { return presentation_; }
    bool IsClaiming() const { return claiming_; }

    // Rules' BeginVisit with the record's last login, then RefreshConfig, Reconcile, save.
    void BeginVisit();
    // Cache, then remote value, for each tier; both written back to the record's caches (the
    // caller saves).
    void RefreshConfig();
    // Lapse, return and participation; saves when changed; refreshes the user property; Changed.
    void Reconcile();
    // Records activity now; saves; refreshes the user property.
    void TouchActivity();

    // The asset and the record exist, no ticket is out and a step is available now.
    bool CanPresent() const;
    // Null unless CanPresent; else a new ticket, kept as the current one.
    std::shared_ptr<WelcomeBackPresentation> PreparePresentation();
    // The popup appeared: first shown, participation, open index; saved; feature_open and
    // "welcome_back_show". Only for the current, unshown ticket of the current record.
    void MarkShown(const std::shared_ptr<WelcomeBackPresentation>& ticket);
    void MarkInspected(const std::shared_ptr<WelcomeBackPresentation>& ticket);
    // Reports feature_close once for a shown ticket; releases the current ticket in every case.
    void EndPresentation(const std::shared_ptr<WelcomeBackPresentation>& ticket);
    // Claims the ticket's step in one reward transaction; false (nothing granted, the record as
    // before) when it is not the current ticket of the current record or the step is no longer
    // available.
    bool Claim(const std::shared_ptr<WelcomeBackPresentation>& ticket);

    // The user property "user_lapse" through the analytics layer, when it exists.
    static void RefreshUserProperty();
    // A plain analytics event; a failure is the warning "[WelcomeBack] Tracking " + name + ": " + message.
    static void Track(const std::string& name, const std::vector<std::pair<std::string, int64_t>>& parameters);

    // Raised after every reconcile and every successful claim.
    platform::Event<> Changed;

    // ---- developer aids (developer builds only) ----
    // The asset and the record exist, no ticket is out and no claim runs.
    bool CanPrepareDebugClaim() const;
    // The long-claim shape for day 1..3 at trusted now; false when not allowed or out of range.
    bool DebugPrepareLongClaim(int32_t day);
    // lastActiveUtc = now - days × 86400 (days 0 .. 36500), version at least 1; saved.
    bool DebugSetLastLoginDaysAgo(int32_t days);
    // The short-return shape at trusted now and the record's last login 8 days back; saved.
    bool DebugPrepareShortReturn();

  private:
    const WelcomeBackConfigSO* config_ = nullptr;
    WelcomeBackRemoteConfig shortConfig_{true, 7};
    WelcomeBackRemoteConfig longConfig_{true, 14};
    std::shared_ptr<WelcomeBackPresentation> presentation_;
    bool claiming_ = false;
};
