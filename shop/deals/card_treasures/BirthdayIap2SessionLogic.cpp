/*
 * Holds the offer's rules as functions of their arguments, with no storage access and no clock
 * reading. The service gathers the payload, cycle and clock values and passes them in, so the same
 * input gives the same answer. The session state, the purchase key and the start checks share one
 * convention: the minimum date means that no session has started. The clock rules come as a pair,
 * one judging a reading and the other choosing the time to store.
 */
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

#include <algorithm>

#include "remote_config/UserSegmentUtils.h"

// Both ends belong to the window, which runs from 20 June 2026 00:00:00 to 21 June 23:59:59 UTC.
// Half a second past that end is already outside and counts as after.
const platform::DateTime BirthdayIap2SessionLogic::GlobalStartUtc(2026, 6, 20, 0, 0, 0, platform::DateTimeKind::Utc);
const platform::DateTime BirthdayIap2SessionLogic::GlobalEndUtc(2026, 6, 21, 23, 59, 59, platform::DateTimeKind::Utc);

namespace {

// Ticks carry no time zone, so a local time must be converted before its ticks are compared with
// the UTC bounds.
platform::DateTime AsUtc(platform::DateTime time) {
    return time.Kind() == platform::DateTimeKind::Utc ? time : time.ToUniversalTime();
}

}  // namespace

// These names become the first part of the purchase key, so renaming one would stop a stored key
// from matching the same purchase. A value outside the enum is written as its number, for instance
// 7 as "7".
std::string BirthdayIap2OfferSetName(BirthdayIap2OfferSet offerSet) {
    switch (offerSet) {
        case BirthdayIap2OfferSet::SPlus: return "SPlus";
        case BirthdayIap2OfferSet::A: return "A";
        case BirthdayIap2OfferSet::B: return "B";
        case BirthdayIap2OfferSet::C_D_F: return "C_D_F";
        case BirthdayIap2OfferSet::S: return "S";
    }
    return std::to_string(static_cast<int32_t>(offerSet));
}

const char* BirthdayIap2SessionStateName(BirthdayIap2SessionState state) {
    switch (state) {
        case BirthdayIap2SessionState::NotStarted: return "NotStarted";
        case BirthdayIap2SessionState::Active: return "Active";
        case BirthdayIap2SessionState::Expired: return "Expired";
        case BirthdayIap2SessionState::InvalidClockRollback: return "InvalidClockRollback";
        case BirthdayIap2SessionState::Bought: return "Bought";
        case BirthdayIap2SessionState::Finalized: return "Finalized";
    }
    return "Unknown";
}

// The bounds are literals, so a new offer set with a value above 4 is rejected until they are
// raised.
bool IsDefinedBirthdayIap2OfferSet(int32_t value) { return value >= 0 && value <= 4; }

bool BirthdayIap2SessionLogic::IsInsideGlobalActivationWindow(platform::DateTime utcNow) {
    const platform::DateTime t = AsUtc(utcNow);
    return t.Ticks() >= GlobalStartUtc.Ticks() && t.Ticks() <= GlobalEndUtc.Ticks();
}

// Strictly greater, to match the inclusive end above: no moment is both inside and after.
bool BirthdayIap2SessionLogic::IsAfterGlobalActivationWindow(platform::DateTime utcNow) {
    return AsUtc(utcNow).Ticks() > GlobalEndUtc.Ticks();
}

// Picks the first state that applies, so the order is the rule. A finalized and purchased session
// is Finalized, and a purchased one stays Bought even after its cycle ends or when the clock is
// invalid.
BirthdayIap2SessionState BirthdayIap2SessionLogic::GetCycleSessionState(
    platform::DateTime startShowPopupTime, bool isCycleActiveNow, bool isCycleFinishedByTime,
    platform::TimeSpan remainingTime, bool purchased, bool finalized, bool isValidLoginTime) {
    // A rolled-back clock outranks the cycle but never hides a purchase or a finalization.
    if (!isValidLoginTime || purchased || finalized) {
        if (finalized) return BirthdayIap2SessionState::Finalized;
        if (purchased) return BirthdayIap2SessionState::Bought;
        return BirthdayIap2SessionState::InvalidClockRollback;
    }
    if (startShowPopupTime.Ticks() == platform::DateTime::MinValue().Ticks()) return BirthdayIap2SessionState::NotStarted;
    // Tested before the inactive case, so a started session whose cycle is over reads Expired
    // instead of falling back to NotStarted.
    if (isCycleFinishedByTime) return BirthdayIap2SessionState::Expired;
    if (!isCycleActiveNow) return BirthdayIap2SessionState::NotStarted;
    // Exactly zero time left is already Expired, so Active means that some time remains.
    if (remainingTime <= platform::TimeSpan::Zero()) return BirthdayIap2SessionState::Expired;
    return BirthdayIap2SessionState::Active;
}

// Joins offer set, product and session start with colons. The start time makes buying the same
// product in a later session a different key, while a repeat within one session gives the same key
// and can be recognized.
std::string BirthdayIap2SessionLogic::BuildPurchaseKey(BirthdayIap2OfferSet offerSet, std::string_view productId,
                                                       platform::DateTime startShowPopupTime) {
    if (productId.empty() || startShowPopupTime.Ticks() == platform::DateTime::MinValue().Ticks()) return {};
    return BirthdayIap2OfferSetName(offerSet) + ":" + std::string(productId) + ":" + startShowPopupTime.ToString("O");
}

bool BirthdayIap2SessionLogic::ShouldAutoPopupOnLocalDate(std::string_view lastAutoPopupLocalDate,
                                                          platform::DateTime localNow) {
    // Tests for a different date, not a later one. With "20260620" stored, any time on 20 June
    // gives false and 21 June gives true; an empty stored date gives true.
    return lastAutoPopupLocalDate != BuildLocalDateKey(localNow);
}

std::string BirthdayIap2SessionLogic::BuildLocalDateKey(platform::DateTime localNow) {
    return localNow.ToString("yyyyMMdd");
}

// Tiers without a case of their own, including any added later, fall into C_D_F.
BirthdayIap2OfferSet BirthdayIap2OfferSetResolver::Resolve(UserSegmentTier tier) {
    switch (tier) {
        case UserSegmentTier::SS: return BirthdayIap2OfferSet::SPlus;
        case UserSegmentTier::S: return BirthdayIap2OfferSet::S;
        case UserSegmentTier::A: return BirthdayIap2OfferSet::A;
        case UserSegmentTier::B: return BirthdayIap2OfferSet::B;
        default: return BirthdayIap2OfferSet::C_D_F;
    }
}

bool BirthdayIap2EligibilityLogic::IsCardAlbumUnlockedForBirthday(bool hasClaimedFreeStartSeason,
                                                                  bool hasFinishedCardTutorial,
                                                                  bool isCardCollectionFeatureActive,
                                                                  bool hasRunningEventSession) {
    return hasFinishedCardTutorial && isCardCollectionFeatureActive &&
           (hasClaimedFreeStartSeason || hasRunningEventSession);
}

// With 1000 stored and a tolerance of 300, an untrusted 700 is valid and 699 is not. Trusted time
// passes whatever is stored, and a stored value below 1 means there is nothing to compare with.
bool BirthdayIap2ClockRollbackLogic::IsValid(int64_t lastSeenUnixTime, int64_t resolvedNowUnixTime, bool isTrusted,
                                             int64_t rollbackToleranceSeconds) {
    if (isTrusted || lastSeenUnixTime < 1) return true;
    // A negative tolerance is treated as zero; otherwise it would demand a clock ahead of the
    // stored time.
    const int64_t tolerance = std::max<int64_t>(0, rollbackToleranceSeconds);
    return resolvedNowUnixTime >= lastSeenUnixTime - tolerance;
}

// Untrusted time can only move the stored value forward, so repeated small steps back within the
// tolerance cannot add up: from 1000, a reading of 800 leaves 1000. Trusted time replaces the
// value in either direction.
int64_t BirthdayIap2ClockRollbackLogic::ResolveNextLastSeenUnixTime(int64_t lastSeenUnixTime,
                                                                    int64_t resolvedNowUnixTime, bool isTrusted,
                                                                    int64_t rollbackToleranceSeconds) {
    // Checked before trust, so an unusable reading of zero or less is not stored even when marked
    // trusted.
    if (resolvedNowUnixTime < 1) return lastSeenUnixTime;
    if (isTrusted) return resolvedNowUnixTime;
    const int64_t tolerance = std::max<int64_t>(0, rollbackToleranceSeconds);
    if (lastSeenUnixTime > 0 && resolvedNowUnixTime < lastSeenUnixTime - tolerance) return lastSeenUnixTime;
    if (lastSeenUnixTime >= resolvedNowUnixTime) return lastSeenUnixTime;
    return resolvedNowUnixTime;
}
