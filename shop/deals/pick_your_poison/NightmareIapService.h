#pragma once
// Every rule of the Nightmare event's pick-your-poison pack, and its saved record: the slot
// configuration, the sale window and its cycle, availability, picking, the purchase's frozen pick,
// the countdown, the double-token boost and the automatic-popup rule. The pack sells only inside
// its sale window, to players who joined the running Nightmare event, reached its unlock level and
// have not seen its finish popup.
//
// Time is the Nightmare event's: its clock (DizivUdedaruveService::NowUtc) for availability and
// countdowns, trusted UTC (DizivUdedaruveService::TryGetServerUtc) where a set-back device clock
// must not count (NowUnix, the buy guard, the home-flow step).
//
// The payload is the one object the payload storage caches, so every caller works on the same
// record until the run ends; operations that say "in memory" leave saving to the caller. Main
// thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"

class NightmareIapConfig;
struct DizivUdedaruvePayload;

class NightmareIapService {
  public:
    static constexpr const char* EventId = "nightmare_iap";

    // ---- saved record and configuration ----
    // The stored record or a fresh one, sanitized (never null). Cached, not saved.
    static std::shared_ptr<NightmareIapPayload> FindOrCreatePayload();
    // Writes the record under "nightmare_iap" at once.
    static void Save();
    // The remote slot configuration, parsed once per distinct text (the built-in slots when the
    // text is rejected).
    static const NightmareIapConfig& GetConfig();

    // ---- sale window and cycle ----
    // The first of the two lifecycle texts that gives a window wins.
    static bool TryGetSaleWindowUtc(std::string_view packLifecycle, std::string_view nightmareLifecycle,
                                    platform::DateTime& startUtc, platform::DateTime& endUtc);
    // The pack's remote lifecycle, else the Nightmare event's own (each parsed once per text).
    static bool TryGetSaleWindowNow(platform::DateTime& startUtc, platform::DateTime& endUtc);
    // Window known and start <= time < end.
    static bool IsInSaleWindow(platform::DateTime utc);
    // A new sale start resets the cycle fields (in memory); the boost and a pick in flight stay.
    static void EnsureCycle(NightmareIapPayload& payload, platform::DateTime saleStartUtc);

    // ---- availability ----
    static bool IsAvailable(const NightmareIapPayload* payload, bool nightmareActive,
                            const DizivUdedaruvePayload* nightmarePayload, int32_t playerLevel, int32_t unlockLevel,
                            platform::DateTime saleStartUtc, platform::DateTime saleEndUtc,
                            platform::DateTime nowUtc);
    // With live inputs; runs EnsureCycle first.
    static bool IsAvailableNow();
    static bool IsLeaderboardBannerVisible(const NightmareIapPayload* payload, bool available);
    static bool IsLeaderboardBannerAvailableNow();
    static bool IsHomeIconAvailableNow() { return IsLeaderboardBannerAvailableNow(); }
    // Tests of the pack's callers run them as they work while the pack is on sale (or not) without
    // building the Nightmare event around them; cleared with nullopt. Only IsAvailableNow follows it.
    static void OverrideAvailabilityForTests(std::optional<bool> available) { availabilityOverride_ = available; }

    // ---- picking and purchase ----
    // Both pick lists cleaned against the slot count; a negative purchase count raised to 0.
    static void Sanitize(NightmareIapPayload& payload, int32_t slotCount);
    // The first three unique indices within 0..slotCount-1, in list order.
    static std::vector<int32_t> Clean(const std::vector<int32_t>& list, int32_t slotCount);
    // Removes a picked slot, else appends it while fewer than three are picked. In memory.
    static bool ToggleSlot(NightmareIapPayload& payload, int32_t slotIndex);
    static bool CanBuy(const NightmareIapPayload& payload);
    static int32_t PacksLeft(const NightmareIapPayload& payload);
    // Freezes the current pick for the purchase about to start. In memory.
    static void SnapshotForPurchase(NightmareIapPayload& payload);
    // The slots to grant (the frozen pick, else the current one; empty when both are), counting
    // the purchase and emptying the frozen pick. In memory.
    static std::vector<int32_t> CommitPurchase(NightmareIapPayload& payload);

    // ---- countdown ----
    // The earlier of the two ends (the Nightmare end when equal).
    static platform::DateTime GetTimerEndUtc(platform::DateTime saleEndUtc, platform::DateTime nightmareEndUtc);
    // Time left until the earlier of the sale end and the Nightmare event's end, never negative;
    // false (zero) when either window is unknown.
    static bool TryGetTimeRemaining(platform::TimeSpan& remaining);

    // ---- double-token boost ----
    // max(current end, now) + duration.
    static platform::DateTime ExtendBoost(int64_t currentEndUnix, platform::DateTime nowUtc,
                                          platform::TimeSpan duration);
    // Extends the boost from its running end, or from now when it has run out, and saves. True
    // when the stored end moved; false (nothing saved) for a grant without minutes or an end that
    // cannot go further.
    static bool ActivateDoubleToken(platform::TimeSpan duration);
    // The stored record's boost end; 0 when no record is stored.
    static int64_t GetDoubleTokenEndUnix();
    static bool IsDoubleTokenActive(platform::DateTime nowUtc);
    // Boost end - Nightmare clock, when positive.
    static bool TryGetDoubleTokenRemaining(platform::TimeSpan& remaining);
    // 2 when 0 < attempt start < boost end (and a boost was granted), else 1. The current time is
    // deliberately not used: an attempt begun inside the boost earns double to its end.
    static int32_t GetTokenMultiplier(int64_t boostEndUnix, int64_t attemptStartUnix, platform::DateTime nowUtc);

    // ---- automatic popup ----
    static NightmareIapAutoPopupReason GetAutoPopupReason(const NightmareIapPayload* payload, bool available,
                                                          bool nextIsNightmare, int32_t upcomingNightmareKey,
                                                          const std::string& todayLocalDate);
    // Records the popup in memory; the caller saves.
    static void MarkAutoPopupShown(NightmareIapPayload& payload, NightmareIapAutoPopupReason reason,
                                   bool nextIsNightmare, int32_t upcomingNightmareKey,
                                   const std::string& todayLocalDate);

    // ---- clock ----
    // Trusted UTC when known, else the Nightmare event's clock; unix seconds.
    static int64_t NowUnix();
    // Tests stand in for a leaderboard answer: the server's time with the window in force. (The
    // leaderboard client gives the Nightmare event its states itself.)
    static void SetServerNowUnix(int64_t serverUnix);
    static void ForgetServerTime();
    // Forgets the parsed configuration and lifecycle texts (tests).
    static void ForgetCaches();

  private:
    static inline std::optional<bool> availabilityOverride_;
};
