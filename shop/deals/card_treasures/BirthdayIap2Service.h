#pragma once
// The card-treasures offer's saved record ("ca2_cardtreasures") and every operation on it: payload
// access, eligibility and joining, the activation window, the session's start, purchase and
// finalization marks, the clock-rollback guard (300 s tolerance, trusted time followed exactly),
// the once-a-day automatic popup, the just-started flag, the double-grant guard and the grant of a
// bought package. Nothing else writes the record. Main thread only; every change is saved at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"
#include "shop/BigRewardType.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

class CardConfigSO;
class BirthdayIap2Package;
struct BirthdayIap2Payload;
struct UserEventCycleSnapshot;

enum class BirthdayIap2HomePayloadAction : int32_t {
    None = 0,
    Initialize = 1,
    TouchExisting = 2,
    FinalizeExisting = 3,
};

class BirthdayIap2Service {
  public:
    static constexpr const char* EventId = "ca2_cardtreasures";
    // GameData.level must be above 29.
    static constexpr int32_t CompletedLevel29UnlockLevel = 30;
    static constexpr int64_t ClockRollbackToleranceSeconds = 300;
    static BigRewardType PurchaseRewardPopupType() { return BigRewardType::CardTreasure; }

    // Whether the card-collection feature is active for this configuration. Empty: the card
    // event is on and a season runs. Tests and the host set it; whoever sets it clears it.
    static inline std::function<bool(const CardConfigSO*)> cardCollectionFeatureProbe;
    static bool IsCardCollectionFeature(const CardConfigSO* cardConfig);

    // ---- payload access ----
    static std::shared_ptr<BirthdayIap2Payload> FindPayload();
    // Never null: a default record when none is stored (cached, not saved).
    static std::shared_ptr<BirthdayIap2Payload> GetPayload();
    static void SavePayload(std::shared_ptr<BirthdayIap2Payload> payload);

    // ---- eligibility and joining ----
    static bool IsEligibleLevel();
    // False without a card configuration.
    static bool IsCardAlbumUnlocked(const CardConfigSO* cardConfig);
    static bool IsEligibleToEnterFeature(const CardConfigSO* cardConfig);
    static bool HasRunningCycleSession();
    // The snapshot is cleared first; false without the cycle manager.
    static bool TryGetJoinedSnapshot(UserEventCycleSnapshot& snapshot);
    static bool TryGetActiveJoinedSnapshot(UserEventCycleSnapshot& snapshot);
    static void EnsureJoinEvent(CardConfigSO* cardConfig);

    // ---- activation window ----
    // The built-in global window is consulted only when no cycle manager exists.
    static bool IsInsideActivationWindow();
    static bool IsAfterActivationWindow();

    // ---- payload life ----
    // A fresh record (offer set from the current spender tier), touched and saved. Also the cycle
    // framework's initializer for a new window.
    static void InitPayload();
    static void EnsureHomePayload(CardConfigSO* cardConfig);
    static BirthdayIap2HomePayloadAction DecideEnsureHomePayloadAction(bool hasPayload, bool isAfterActivationWindow,
                                                                       bool isInsideActivationWindow,
                                                                       bool isStartMarkerMissing, bool purchased,
                                                                       bool finalized);
    static bool TryStartSession(BirthdayIap2OfferSet offerSet, const CardConfigSO* cardConfig);
    // The minimum date without a payload.
    static platform::DateTime GetStartShowTime();
    static void MarkBought(const std::string& productId, bool finalize);
    static void MarkPendingFinishedOnHome(bool pending);
    static void FinalizeExpired();
    static void IncrementEventCycleCounter();

    // ---- clock-rollback guard ----
    // The trusted-time service's now and trust when it exists, else the device clock, untrusted.
    static void ResolveLoginClock(int64_t& nowUnix, bool& isTrusted);
    // True without a payload.
    static bool IsValidLoginTime(const BirthdayIap2Payload* payload);
    static bool IsValidLoginTime();
    // Moves the stored last valid login time by the guard's rule; does not save; answers whether
    // it changed. Nothing moves while the login time is invalid.
    static bool TouchLastSeenLocalTime(BirthdayIap2Payload& payload);
    // The same on the stored payload, saved when it changed.
    static void TouchLastSeenLocalTime();
    static void RebaseLastSeenToTrustedTime(platform::DateTime trustedNow);

    // ---- automatic popup and the just-started flag ----
    static bool ShouldAutoPopupToday();
    static void MigrateLegacyDailyPopup(BirthdayIap2Payload& payload, platform::DateTime localNow);
    static void MarkAutoPopupShownToday();
    static void SetJustStartedSession(bool value);
    static bool IsJustStartedSession();
    static void ConsumeJustStartedFlag() { SetJustStartedSession(false); }

    // ---- purchases ----
    static bool WasPurchaseProcessed(std::string_view purchaseKey);
    static void MarkPurchaseProcessed(const std::string& purchaseKey);
    static bool ContainsCardPackReward(const BirthdayIap2Package* package);
    // Grants the package's rewards and shows the card-treasure reward presentation; its end
    // resumes the home flow paused by the card-treasures step.
    static void GrantPurchasedPackage(const BirthdayIap2Package& package);
};
