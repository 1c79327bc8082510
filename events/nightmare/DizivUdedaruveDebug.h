#pragma once
// The Nightmare event's developer switches, kept in the device store so they survive restarts.
// Only a development build honours them: a release build reads every switch as off and never
// writes or deletes their keys. In normal play none is set.
#include <string>
#include <string_view>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"

class DizivUdedaruveDebug {
  public:
    static constexpr const char* TrustTimePrefsKey = "dev_diziv_udedaruve_trust_time_end";
    static constexpr const char* BlockEventPrefsKey = "dev_diziv_udedaruve_block_event";
    static constexpr const char* LbEventIdPrefsKey = "dev_diziv_udedaruve_lb_event_id";

    // The event clock takes trusted time first (only a stored 1 is on).
    static bool UseTrustTime();
    static void SetUseTrustTime(bool isOn);
    // The event counts as disabled (only a stored 1 is on).
    static bool BlockEvent();
    static void SetBlockEvent(bool isOn);
    // The leaderboard event id the client is pointed at instead of the built-in one; empty when
    // none is stored.
    static std::string LbEventIdOverride();
    // Trims surrounding white space; blank or the built-in id deletes the key; any other text that
    // is not 1 to 64 of [A-Za-z0-9_-] is refused (logged, nothing stored, false). Flushes the
    // store and forgets the service clock (the next server state sets the window again). True
    // when the override now in force is what was asked.
    static bool SetLbEventIdOverride(std::string_view eventId);

    // The avatar and frame names of the preview board's row for an unknown cosmetic.
    static constexpr const char* UnknownProfileAssetId = "Unknown";
    // While on, the leaderboard popups show BuildProfilePreviewBoard instead of the real board.
    // Kept in memory only (off at every launch), and only a development build turns it on.
    static bool PreviewProfileAssets();
    static void SetPreviewProfileAssets(bool isOn);
    // A row per avatar, then per frame, then one of an unknown cosmetic, then the player with 0
    // tokens; ranked 1..n, the others' tokens falling by 10 from the top. Logs the rows.
    static std::vector<DizivUdedaruveLeaderboardEntry> BuildProfilePreviewBoard();
    // Back to launch: the preview off. For tests.
    static void ResetForTests() { previewProfileAssets_ = false; }

  private:
    static inline bool previewProfileAssets_ = false;
};
