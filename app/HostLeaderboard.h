#pragma once
// The leaderboard web service of a host run and the Nightmare event's lines. Internal to the host.
//
// LeaderboardHost: every run (play, simulate's sessions, the default run, the window) answers the
// leaderboard base URL (NetSettings::LeaderboardBaseUrl) in process with the embedded service
// model, on the current leaderboard event id and the window of the event's lifecycle as the
// remote configuration gives them once the game has it (the built-in lifecycle until then; a later
// change of either starts the service again on the same state), on the service's own clock: the
// device clock (game time in fixed-step runs, so a run repeats) plus the time server's offset, so a
// phone whose clock is set wrong meets the service's true time as it would a real one's (its
// access tokens then expire by that time, not the phone's). Access tokens live one hour. Its state
// is in the data directory. `--offline`: the base URL answers nothing, as every other server of the
// game (and so from LoseNetwork on). The API key is the data directory's "leaderboard_api_key" file; without one, a random
// key is made and written there owner-only (0600); client and service use the same key. A key
// file that is not owner-only, or empty, is refused (logged) and left as it is: the run then uses
// a key of its own. The key is never printed or logged.
// A loaded service (a load seed given: simulate's `--network flaky`) answers as a busy one does:
// about one request in twelve is refused 503 SERVICE_UNAVAILABLE and about one in twenty 429
// RATE_LIMITED (with "Retry-After"), each drawn from the seed and the request's number in the run,
// before the service handles it, so a refused request changes nothing there (an attempt start, a
// completion or a token refresh refused is one the client sends again). Without one it refuses none.
//
// NightmareLines (every run):
//   "nightmare: level nm_01 (run 0)"                      a nightmare level loads
//   "nightmare: attempt nm_01 accepted, +36, rank 4 of 50" its completion accepted: the tokens the
//                                                          service awarded, the rank it gave
//   "nightmare: attempt nm_01 dropped (offline)"           a run won offline, closed before the
//                                                          device came online ("dropped" alone
//                                                          when it was dropped for another reason)
// and with `--join diziv_udedaruve` the event's join, once the boot has loaded the save (and the
// trusted time the confirmation is asked with has come, or 10 s of game time have passed): a
// provisional join at the player's level, confirmed at once when online:
//   "nightmare: joined, group <id>"                         confirmed by the service
//   "nightmare: joined on the device, not confirmed (offline)"
//   "nightmare: joined on the device, the service did not confirm it"
//   "nightmare: already joined, group <id>"                 (a provisional join is confirmed)
//   "tanglory: --join: diziv_udedaruve: <why it cannot be joined now>"
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace tanglory {

class LeaderboardHost {
  public:
    // tokenSeed: the service's tokens drawn from it (a run replayed from a fixed seed); none: secure.
    // serviceOffsetMs: the service's clock ahead of the device clock (the time server's offset).
    // loadSeed: the service is a loaded one, its refusals drawn from it; none: it refuses none.
    LeaderboardHost(std::filesystem::path dataDir, bool offline, std::optional<uint64_t> tokenSeed = std::nullopt,
                    int64_t serviceOffsetMs = 0, std::optional<uint64_t> loadSeed = std::nullopt);
    ~LeaderboardHost();
    LeaderboardHost(const LeaderboardHost&) = delete;
    LeaderboardHost& operator=(const LeaderboardHost&) = delete;

    // After every frame: starts the service, or starts it again when the event id or its window
    // changed.
    void Poll();
    // The phone loses its network: from now on the base URL answers as it does offline.
    void LoseNetwork();
    // The requests that met no network (offline, or since the loss).
    int Unreached() const;
    // The requests a loaded service refused as busy (503) and as rate-limited (429).
    int RefusedBusy() const;
    int RefusedRateLimited() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class NightmareLines {
  public:
    explicit NightmareLines(bool join);
    ~NightmareLines();
    NightmareLines(const NightmareLines&) = delete;
    NightmareLines& operator=(const NightmareLines&) = delete;

    // After every frame, after the level grant (the join goes by the player's level).
    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The Nightmare offline popup, shown instead of a nightmare start: its OK taken, as a player who
// goes on does (the start is tried again). True while the popup shows.
bool TakeNightmareOfflineOk();

}  // namespace tanglory
