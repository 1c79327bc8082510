#pragma once
// `simulate`: the meta game over simulated days on the fixed-step clock. Each session is a launch
// of its own: the host's `play` run (boot, home and its popup flow answered as `play` answers it,
// the levels, quit) over the same data directory, on a fresh engine that loads the save again, in
// a child process forked from the simulation (which runs no game itself). Not in the simulation's
// own process: the game keeps some state for the life of a process, as an app does (the time-cheat
// detector's once-per-run login, for one), so a second engine in one process would not be a launch
// and a resumed run would not repeat the uninterrupted one. Sessions start at their own instants, so between two of them the clock jumps:
// hearts refill, days change, events and offers open and end on their calendars.
//
// The sessions of a day start at fixed local times of the start instant's offset: one a day at
// 08:00; two at 08:00 and 19:00; three (the default) at 08:00, 12:00 and 19:00; more spread evenly
// from 08:00 to 22:00. Day 0 is the start instant's local date; its slots before the start instant
// are left out. Session k's seed (the game's random numbers, the ad network's draws and the store's
// transaction ids) is drawn from (--seed, k), so a month repeats byte for byte for a seed, and a
// resumed run plays each session as the uninterrupted one did.
//
// The scripted player: --spend none closes every offer and waits for hearts; whale buys, in every
// session, the out-of-coin offer's coin shower when it is short of coins for a heart refill and the
// purchase offers the home flow opens (each offer popup's first product button). small buys the
// same, but only what costs at most smallPriceCap (the first product of an offer within it, by the
// store catalogue's list price; dearer offers are closed), at most one purchase a day, and only in
// its first smallBuyingDays days: then it lapses and closes every offer (which is when the secret
// deal, kept for payers who have not paid for a week, finds it). The season pass's activate popup,
// when the home flow opens it at a season's start, is the exception to the cap: small buys the
// pass's premium track there, within the day's purchase and the buying days as any offer (one the
// store refused is tried again from the pass board's activate button at a later launch). Every purchase goes through the
// embedded store, the game's grant, save and acknowledgement; the store answers at once with a
// success, except for the first buy tap at "Home" of each week a spender buys in, which it answers
// with a failure (PaymentDeclined in even weeks from the start, UserCancelled in odd ones): the
// player taps the purchase-failed notice away and closes the offer. Failed purchases are counted
// in "summary purchases failed: N (<reason> n, ...)" (spenders only). --ads watch takes the win popup's rewarded ad whenever it offers one; skip never.
// In its levels it taps a booster it owns when one waiting slot is left. Before a session's first
// Play tap it visits some of the home screen's menus on a fixed plan (HostVisits.h: the settings in
// the day's second session, now and then with the vibration switch, support, the community pages,
// a gift code and, once, the save-progress popup's sign-in; the profile and the language popup
// every third day, with a frame and a new name now and then; the Shop tab every second day, where a
// whale buys the first coin pack; the card-treasures package on a stamp-card window's first day,
// bought as the session's spending says (the whale; it lies above a small spender's cap and a
// non-spender buys nothing), the day's last session buying it once more after its levels, as the player's last act: that
// launch ends as soon as the store has delivered); each visit prints its "visit: ..." line in
// the session's lines and is counted in "summary visits: ...".
// One session in three the phone goes to the background for a few minutes and comes back, at the
// home screen or at a level's end (HostBackground.h: "background: 4 min (win popup)" and the
// return's line in the session's lines, counted in "summary background: ..."). The player grants
// the ads start-up's consent form, as most players do, unless --consent says otherwise.
//
// The device clock: on a fixed plan (PlanClock) the player launches with the phone's clock moved
// by a day, as players do to refill hearts or reach an event's next cycle early, while the time
// server keeps the true time: set back in the first session of days 1 and 15, set forward in the
// first session of day 7 (with the default start, a Sunday's session moved into Monday's week);
// the next launch has the clock right again. In those launches the phone's network comes up late:
// the time server's first kLateServerFailures answers fail as unreachable, so the boot gives up
// its wait and the first home entry runs on the game's own never-backwards clock; the trusted
// time arrives a little later in the session (the retries' cool-downs), and the event
// rollback puts the trusted-time events back on the server's cycle. The session line ends with
// "; clock: device set back 1 day" (or "set forward"); the rollback's own lines ("rollback
// started: ...", "rollback completed: ...", printed by every launch) are counted in "summary clock:
// sessions with the device clock set back 1 day <n>, set forward 1 day <n>; rollbacks <n> started,
// <n> completed (<event id> <n>, ...)".
//
// --new-phone-on: a move to a new phone (HostNewPhone.h): "new phone: day D, a fresh install; gone
// with the old phone: ..." before the new phone's first session, whose line ends "; new phone" and
// is followed by "new phone: restored level L, coins C, hearts H, no ads yes|no (at "<scene>")".
//
// --delete-save-on: the player erases the saved game (HostDeleteSave.h) at that day's first
// session, whose line ends "; save deleted" and is followed by the erase's "delete save: ..."
// lines; the session plays on from the restarted new game. The session before signs in with
// Google at the save-progress popup; one session in kDeleteCloseOneIn, by the seed, the player
// taps the "are you sure" screen's Close once before confirming.
//
// --ad-group classic: every launch's fetch is answered with kClassicAdGroupFile laid over the live
// answer (HostOptions::remoteGroupFile), the classic ad stack, the ad-choice prompt and intervals by
// the country's tier; the prompt is answered with Continue, in one session in two (by the seed)
// after a look at the no-ads offers (VisitPlan::adChoiceOffers). The summary's first line ends
// ", ad group classic".
//
// Output: one line per session, "session <n> <yyyy-MM-dd HH:mm>: level <L>, coins <C>, hearts <H>,
// ads <A>, purchases <P>, popups <Name>, <Name> x2, ..." (the popups in show order), then the
// summary lines ("summary: ..."). The counts come from the game's own signals: the level lines,
// the coin earn/spend reports, the purchase manager's reports and the store's deliveries, the ad
// network's shows, the event index's joins, the frames' show events and the home flow's steps.
//
// Progress: after each finished session the data directory's save is copied, with the options and
// the running counters (state.json), into the data directory's "simulate_progress" folder (made
// aside and renamed into place). --resume puts that copy back (a session cut short by a kill
// leaves nothing behind) and goes on with the next session; the options must match (exit 2).
//
// Bounds: each session has a game-time bound (the gap to the next session, at most
// kSessionBoundSeconds) and a frame bound; every wait of the play run has its own. A bound that
// trips ends the run with "simulate: stalled in session <n> at <popup or step>" and exit 1.
#include <cstdint>
#include <optional>
#include <string>

#include "Host.h"

namespace tanglory {

struct SimulateOptions {
    int days = 30;
    int sessionsPerDay = 3;
    int levelsPerSession = 4;
    // A break: awayDays days without a session from day awayFrom on (1-based; 0 days: none), as a
    // player who stops playing for a while and comes back.
    int awayFrom = 0;
    int awayDays = 0;
    enum class Spend { None, Small, Whale };
    Spend spend = Spend::None;
    // The small spender: the dearest offer it buys (catalogue list price, USD) and the days it buys
    // on, from the first (a lapsed spender afterwards).
    double smallPriceCap = 1.99;
    int smallBuyingDays = 7;
    enum class Ads { Watch, Skip };
    Ads ads = Ads::Watch;
    // online: every launch has network. flaky: now and then a launch has none, and now and then an
    // online launch loses it part-way (PlanNetwork).
    enum class Network { Online, Flaky };
    Network network = Network::Online;
    uint32_t seed = 1;
    // The first session's instant with its offset, as typed (ISO 8601).
    std::string start = "2026-11-01T08:00:00+07:00";
    bool resume = false;
    // --level / --coins: the player of the first launch (later launches go on from the save); kept
    // with the options a resume must match.
    std::optional<int32_t> level;
    std::optional<int32_t> coins;
    // Testing: stop as a kill -9 would (nothing more written, exit 137) once this many sessions have
    // finished and the next one has played its first level.
    std::optional<int> killAfterSessions;
    // Testing: the frame bound of each session in place of the default (kSessionBaseFrames and
    // kSessionFramesPerLevel per level), so a test can make one trip.
    std::optional<int> sessionFrames;
    // Print each session's own host lines too, under its session line's number ("  | ...").
    bool sessionLines = false;
    // How the player came to the game: organic (the attribution service reports no campaign) or
    // from a paid ad campaign, one of those the live answer's campaign rules name, drawn by the
    // seed; the service reports it after each launch's boot, as the attribution SDK does (the
    // first launch as the install's first). Kept with the options a resume must match.
    enum class Install { Organic, Campaign };
    Install install = Install::Organic;
    // A move to a new phone (HostNewPhone.h): the first session on or after this day (1-based; 0:
    // none) is a fresh install on the same cloud and store account, whose player signs in and
    // restores the cloud copy from the first level's settings; the last session before it signs in
    // on the old phone first (the save-progress popup's Google button), as a player about to move
    // does. Both launches have network. Kept with the options a resume must match.
    int newPhoneOn = 0;
    // The player erases the saved game (HostDeleteSave.h): at the first session on or after this
    // day (1-based; 0: never), at the ready home screen, from the settings' save progress; the
    // last session before it signs in first (the delete is offered only to a signed-in player).
    // Both launches have network. Kept with the options a resume must match.
    int deleteSaveOn = 0;
    // The ad set-up the remote configuration serves this install: main, what every player of the
    // live answer is served, or classic, the group served kClassicAdGroupFile over it (the classic
    // ad stack, the ad-choice prompt, interstitial intervals by the country's tier), as the
    // service's own answer at every fetch. Kept with the options a resume must match.
    enum class AdGroup { Main, Classic };
    AdGroup adGroup = AdGroup::Main;
};

// The classic ad group's values, a file of resources/RemoteConfig.
inline constexpr const char* kClassicAdGroupFile = "cohort_classic_ads.json";

inline constexpr int kMaxSimulateDays = 3660;
inline constexpr int kMaxSessionsPerDay = 8;
inline constexpr int kMaxLevelsPerSession = 100;
// The longest one session may take in game time (or the gap to the next session, if shorter).
inline constexpr double kSessionBoundSeconds = 3.0 * 3600;
// The most frames a session may take: a base for the boot and home, and so many per level.
inline constexpr int kSessionBaseFrames = 60000;
inline constexpr int kSessionFramesPerLevel = 60000;
// The levels a session's player plays on past its own while a Swamp Quest run it is in still
// collects: a stage's eight milestones fall due within hours, so a player in the race plays on
// while it wins and a heart is left, rather than come back after a deadline
// (HostOptions::swampRaceLevels).
inline constexpr int kSwampRaceLevels = 6;
// The longest the simulation waits for one launch's answer, in wall seconds: a launch that hangs
// inside a frame (where its own bounds cannot see it) is ended.
inline constexpr int kSessionWallBoundSeconds = 600;
// The folder in the data directory holding the last finished session's copy and state.
inline constexpr const char* kSimulateProgressFolder = "simulate_progress";

// How a session's device clock stands against the true time (the time server's).
enum class ClockShift { Right, BackOneDay, ForwardOneDay };
// The plan: back in the first session of days 1 and 15, forward in the first session of day 7.
ClockShift PlanClock(int day, int slot);
// The time server's answers that fail in a launch whose clock is moved: the boot's wait for
// trusted time (3 s) runs out on them, and the next retry, after the cool-downs, answers.
inline constexpr int kLateServerFailures = 3;

// How a session's phone stands on the network (--network flaky): as a player on a train or a
// plane, it launches without network, or loses it after the session's first level and has it back
// at the next launch. Offline is what the host's --offline is (no reachability, no live remote
// answer, the game's servers and the cloud unreachable), for the whole launch or from the loss on.
enum class SessionNetwork { Online, Offline, LostAfterFirstLevel };
// Drawn from (seed, session index), so a month repeats for its seed: about one launch in eight
// offline, about one online launch in six losing it; the first launch (the install) is always
// online. Online for every session with --network online.
SessionNetwork PlanNetwork(SimulateOptions::Network network, uint32_t seed, size_t index);
inline constexpr uint64_t kOfflineLaunchOneIn = 8;
inline constexpr uint64_t kNetworkLossOneIn = 6;
// The erase's "are you sure" screen: one player in this many taps its Close once (--delete-save-on).
inline constexpr uint64_t kDeleteCloseOneIn = 2;

// "none", "small", "whale" / "watch", "skip" / "online", "flaky"; none for anything else.
std::optional<SimulateOptions::Spend> ParseSpend(std::string_view text);
std::optional<SimulateOptions::Ads> ParseAds(std::string_view text);
std::optional<SimulateOptions::Network> ParseNetwork(std::string_view text);
// "organic", "campaign"; none for anything else.
std::optional<SimulateOptions::Install> ParseInstall(std::string_view text);
// "main", "classic"; none for anything else.
std::optional<SimulateOptions::AdGroup> ParseAdGroup(std::string_view text);

// Runs the simulation over base (its data directory, resources, log level, remote values ...);
// answers the exit code: 0 done, 1 a stall or a failed session, 2 bad options or a resume that
// cannot go on.
int RunSimulate(const HostOptions& base, const SimulateOptions& options);

}  // namespace tanglory
