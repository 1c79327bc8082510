#pragma once
// The card-treasures offer's pure rules: the session state that follows from the saved record and
// the event's cycle, the offer set of a spender tier, when the card album counts as unlocked, the
// clock-rollback guard's arithmetic, the key that ties a grant to one session, the once-a-day
// popup's day key and the built-in activation window used only when no cycle manager exists.
// Nothing here reads or writes saved data.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

enum class UserSegmentTier : int32_t;

enum class BirthdayIap2SessionState : int32_t {
    NotStarted = 0,
    Active = 1,
    Expired = 2,
    InvalidClockRollback = 3,
    Bought = 4,
    Finalized = 5,
};

enum class BirthdayIap2OfferSet : int32_t {
    SPlus = 0,
    A = 1,
    B = 2,
    C_D_F = 3,
    S = 4,
};

// The enumeration's own name ("SPlus", "C_D_F", ...); an undefined value gives its number.
std::string BirthdayIap2OfferSetName(BirthdayIap2OfferSet offerSet);
const char* BirthdayIap2SessionStateName(BirthdayIap2SessionState state);
// True for the five defined values.
bool IsDefinedBirthdayIap2OfferSet(int32_t value);

class BirthdayIap2SessionLogic {
  public:
    static const platform::DateTime GlobalStartUtc;  // 2026-06-20 00:00:00 UTC
    static const platform::DateTime GlobalEndUtc;    // 2026-06-21 23:59:59 UTC

    // Both ends included; a time not of kind UTC is converted first.
    static bool IsInsideGlobalActivationWindow(platform::DateTime utcNow);
    static bool IsAfterGlobalActivationWindow(platform::DateTime utcNow);

    static BirthdayIap2SessionState GetCycleSessionState(platform::DateTime startShowPopupTime, bool isCycleActiveNow,
                                                         bool isCycleFinishedByTime, platform::TimeSpan remainingTime,
                                                         bool purchased, bool finalized, bool isValidLoginTime);

    // "{set name}:{product id}:{start in O form}"; empty without a product id or a start.
    static std::string BuildPurchaseKey(BirthdayIap2OfferSet offerSet, std::string_view productId,
                                        platform::DateTime startShowPopupTime);

    static bool ShouldAutoPopupOnLocalDate(std::string_view lastAutoPopupLocalDate, platform::DateTime localNow);
    // "yyyyMMdd".
    static std::string BuildLocalDateKey(platform::DateTime localNow);
};

class BirthdayIap2OfferSetResolver {
  public:
    // SS → SPlus, S → S, A → A, B → B, anything else → C_D_F.
    static BirthdayIap2OfferSet Resolve(UserSegmentTier tier);
};

class BirthdayIap2EligibilityLogic {
  public:
    static bool IsCardAlbumUnlockedForBirthday(bool hasClaimedFreeStartSeason, bool hasFinishedCardTutorial,
                                               bool isCardCollectionFeatureActive, bool hasRunningEventSession);
};

// Unix seconds, 64-bit signed.
class BirthdayIap2ClockRollbackLogic {
  public:
    // Valid when nothing is stored yet (below 1), the time is trusted, or now is at least the
    // stored time minus the tolerance (a negative tolerance counts as 0).
    static bool IsValid(int64_t lastSeenUnixTime, int64_t resolvedNowUnixTime, bool isTrusted,
                        int64_t rollbackToleranceSeconds);
    // Trusted time is followed exactly (also backwards); untrusted time only moves it forwards,
    // and never from a clock rolled back beyond the tolerance.
    static int64_t ResolveNextLastSeenUnixTime(int64_t lastSeenUnixTime, int64_t resolvedNowUnixTime, bool isTrusted,
                                               int64_t rollbackToleranceSeconds);
};
