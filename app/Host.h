#pragma once
// The `tanglory` host: makes an engine on the headless platform, opens the
// device store in the data directory, boots the game from its entry scene and
// runs frames. `boot` prints each boot phase and scene change and, without a
// bound from the caller, stops a settle time after the boot's first scene
// change. `play` plays levels with the automatic player, entering them from
// "Home" by tapping the home screen's Play button once the screen has shown and
// its input is free (one line "home: Play"; or straight from the boot for a player the boot sends to
// "Gameplay"), and prints per level its intro ("intro: N pieces, K keys"), each key token's arrival
// ("key k/K"), the first rope's end and one line with its result and counts. Without a heart, a player
// who watches every rewarded ad takes one heart by the buy-hearts popup's ad when it offers one
// ("buy hearts: 1 heart by ad"; "buy hearts: the ad gave no heart"); otherwise it buys a refill
// in the buy-hearts popup when the coins allow, else waits for the next heart. With
// `play --store-answer` a player short of coins for the refill taps the buy-hearts popup's coin
// button instead: the out-of-coin offer opens ("offer: out_of_coin 00:05:00", its countdown), the
// host buys its first coin shower with the store answering as asked, and once the coins have
// landed buys the hearts; an offer that does not open leaves it waiting for a heart.
// Once per home visit, when the screen shows its path, it prints the path and the coins ("home path:
// 12, 13, 14 hard, 15, 16, 17 very hard, 18", "home coins: 1.23K"); from level 10, when the daily
// reward's notice dot shows, it taps the daily button, claims today's reward once in the daily
// popup ("daily: day N +<rewards>", such as "daily: day 1 +50 coins") and closes it; a daily
// popup the home flow opens by itself is claimed the same way.
// After a win it takes the win popup's plain reward with Next (one line with the
// coins) and goes on where the popup leads: the next level in place, or "Home".
// A lost level shows the continue popup: once per level the player revives there with coins when
// it has enough ("continue: revive for N coins", the coins paid) and plays on. Without the coins it
// taps the coin revive anyway once a launch while the normal out-of-coin offer is what the game
// opens ("offer: out_of_coin hh:mm:ss (revive)"): with --store-answer it buys the offer's first coin
// shower as at no heart and then revives with the coins; otherwise it closes the offer ("offer:
// out_of_coin closed unbought, fail offer N"; a rotating pack that follows is closed, "offer
// rotation: none" when none comes) and is back at the continue popup. Then a
// player who watches every rewarded ad (--rewarded always, as simulate --ads watch) revives by the
// popup's rewarded ad when the popup offers it ("continue: revive by ad", or "continue: revive by
// ticket" for a held rewarded-video ticket; "continue: revive ad gave no reward" when the ad gave
// none); otherwise it declines, one tap per loss panel ("continue: declined"), and on the lose popup
// retries the level in place with a heart ("lose popup: retry") or goes "Home" without one ("lose
// popup: home"). A player who uses boosters and has lost the level twice in a row in the run
// taps, when it would use one, the button of a booster it owns none of (once per type and attempt)
// and answers the buy popup the game opens: it buys with coins once per attempt when the coins
// left still pay the revive ("booster buy: <type> for N coins"), else with ads watched takes it for
// the popup's ad when offered ("booster buy: <type> by ad"), else closes it ("booster buy: <type>
// closed (M coins, costs N)"), and does not open that popup again in the run until its coins would
// pay; a bought booster is used as soon as it is in stock.
// With --coins the save's coins are set once the boot has loaded it ("coins: N").
// Each step of the home auto-popup flow prints as "home flow: <step>". The popups the flow waits on
// are answered so it goes on: the rate-us question (level 5) with "no" ("rate us: no"), any other
// step's popup closed ("home flow: closed <popup>"); the daily popup is claimed as above.
// With --boosters the given stock is added to the save once the boot has loaded it ("boosters:
// <type> <count>, ..." with the counts then owned), and the automatic player taps a booster's
// button when one waiting slot is left ("booster: <type> (<n> left)"); without it the player
// taps pieces only.
//
// `events` boots as `boot` does, then prints one line per configured event, in the database's
// order: "event <id> <kind>: joined=<true|false> window=<start>..<end> active=<true|false>
// remaining=<d.hh:mm:ss>", times as "yyyy-MM-dd HH:mm:ss" on the event's clock (device-local, or
// UTC for schedules that compute in UTC). Asking for a window records the event in the save's
// event index (unjoined), as any snapshot does.
//
// `buy <productId>` boots as `boot` does and goes on to "Home" (a player the boot sends to
// "Gameplay" is sent Home once the boot has finished); there it puts a buy button bound to the
// product on the home canvas (Button, the store's ProductButton and ButtonIAPSupport, with a price
// label), waits for the screen's entry work to end and taps the button through the input ("home:
// buy <id> (<price label>)"). The embedded store answers as --store-answer says. Every run, of any
// command, prints each purchase the game handles as one line: "purchase <id>: route <n>, granted
// <Type> <amount>, ..." (the route's own grant included; "granted by <screen>" for a grant the
// screen that started the purchase makes later) (or "restored", "duplicate, granted nothing", "refused (...)", "unknown
// product", "restore ignored"), and the store's answers that grant nothing ("purchase <id>:
// pending", "purchase <id>: failed (<reason>)"). A `buy` run ends a settle time after its own
// purchase's answer.
//
// `shop` boots as `buy` does and goes on to "Home"; there it taps the menu bar's Shop tab once the
// screen's entry work has ended ("home: Shop"; a bar without tab buttons gets the tab's action
// instead, and the line says so), or with --popup opens the shop popup by its name as a coin
// shortfall does ("home: shop popup"). It waits for the page to show with the store's prices and
// prints it: its placement ("shop: home_shop", "shop: ingame_coin_display"), each group it shows in
// page order ("shop group: <name>") and under it each card it shows ("shop card: <name> (<price
// text>)"), the price as the card's label shows it (a label font without the currency's symbol
// shows the ISO code: "EUR 4,99"). --store-region sets the culture the embedded store writes its
// prices in.
//
// Every run prints the purchase-success popup whenever it shows: "success popup: <title>" and its
// items in show order ("success popup items: Coins 1000, HeartTime 60, ..."); when it closes, the
// coins that flew to the coin bar and the bar's total once they have arrived ("coins flew: 10, coin
// bar: 1600"). A `buy` run waits for the popup its purchase opens, taps it away once its items are
// in and ends a settle time after the coins' arrival. The no-ads VIP pass prints its purchase
// ("vip pass: 7 days until <UTC time>, 6 gifts left") and each daily gift ("vip gift: +100 coins,
// +3 RvTicket (5 left)"); in a `play` run the gift's popup is tapped away as a player does.
//
// `offers` boots as `buy` does and goes on to "Home"; there, once the screen's entry work has ended,
// it prints one line per timed offer ("offer summer_offer2: open, ends 2026-06-22 10:00:00, pack 0,
// can show true"; "offer <id>: none" without a session) and, with --tap <id>, taps that offer's home
// icon ("offer tap <id>: popup <name>", "offer tap <id>: tooltip <text>"). Every run prints the
// summer offers' popups when they show ("offer popup: SummerOffer2Popup, available 1/2, discount
// 40%"). --level N sets the player's level once the boot has loaded the save ("level: N").
//
// `redeem <code>` boots as `buy` does and goes on to "Home"; there it claims the code through the
// game's gift-code handler and prints what the player is shown: "redeem: <rewards>" ("redeem: +100
// coins, +1 AddSlot") or "redeem: <message term>" ("redeem: GIFTCODE_UNKNOWN_ERROR" when no
// gift-code settings give the service's secrets). It ends a settle time after that line.
//
// `play --feedback` prints each sound, music change and vibration with its game time ("12.35 s: sound
// box_in x0.6", "12.35 s: vibrate 80 ms amp 80"; HostFeedback.h).
//
// Advertising (HostAds.h): every run prints the ads start ("[ads] started: classic, consent denied,
// country US") and each interstitial shown; `play` takes the win popup's rewarded ad as --rewarded
// asks. --ad-fill and --consent script the embedded ad network and consent form.
//
// Local notifications (HostNotifications.h): --permission granted|denied|blocked|undetermined sets
// the phone's notification permission for the run (else it is as the last launch on the data
// directory left it); --permission-answer grant-after:S|deny-after:S|never is how the player
// answers the system's dialog when the game asks; --open-notification ID opens the launch from that
// scheduled notification. `tanglory notifications` lists what the phone has scheduled ("101000
// 2026-03-02 08:00 Morning morning_2 <title>"). In `play` the don't-miss-out prompt of the home
// flow is answered with its notify-me button ("don't miss out: notify me").
//
// `devtool` (a developer build only, HostDevTool.h): goes "Home", shows the developer overlay, turns
// to --page CLASS, types (--type NAME=TEXT) and presses (--press NAME) in the order given and prints
// the page's texts; a release build answers "developer tools are not in this build", exit 2.
//
// `simulate` (HostSimulate.h) plays the meta game over simulated days: --days (30), --sessions-per-day
// (3: at 08:00, 12:00 and 19:00 local time of the start's offset), --levels-per-session (4), --spend
// (none, small, whale) and --ads (watch, skip). Each session is a launch of its own (a forked child):
// the `play` run above (boot, home and its popup flow answered, the levels, quit) on a fresh engine
// over the same data directory, started at the session's instant, so the clock jumps between
// sessions. It prints one line per session ("session 4 2026-11-02 08:00: level 9, coins 1240,
// hearts 5, ads 3, purchases 0, popups DailyPopup, ...") and summary lines ("summary levels: ...",
// "summary purchases: ...", "summary ads: ...", "summary events joined: ..." (the joined events
// whose cycle was on at a session's end, or that have no cycle window), "summary offers
// shown: ...", "summary home flow steps: ..."). A seed repeats a month byte for byte; --resume goes
// on from the last finished session after a kill. It needs its own --data-dir (exit 2 without), and a
// bound that trips ends it with "simulate: stalled in session N at <popup or step>" and exit 1.
// --level and --coins set the first launch's player; --seed defaults to 1 and --start-time to
// 2026-11-01T08:00:00+07:00, so a plain run repeats too.
//
// In fixed-step mode the device's clocks (wall clock, milliseconds since boot) start at the
// start instant and follow game time, so a run with one seed, one start instant and one time
// zone prints the same lines every time, and a wait of half an hour passes in seconds. The
// embedded game-ops server answers the game's own web endpoints in process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "HostAds.h"
#include "HostBackground.h"
#include "HostVisits.h"
#include "HostDevTool.h"
#include "HostNotifications.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameDataRecords.h"

namespace tanglory {

// How the embedded store answers the purchase of a `buy` run.
enum class StoreAnswer {
    Success,  // completed at once
    Fail,     // PaymentDeclined
    Cancel,   // UserCancelled
    Pending,  // deferred: nothing now, delivered as completed at the next launch
    Twice,    // completed, and the same completion delivered a second time
};

// Whether the player buys the product (by its id); empty: any.
using ProductFilter = std::function<bool(const std::string& productId)>;

// How a `play` run's player spends, beyond the store's answer (all unset: as the answer alone says).
struct PlaySpending {
    // The dearest product the player buys, by its list price in the store catalogue (USD); an offer
    // whose products all cost more is closed.
    std::optional<double> priceCap;
    // The most purchases the run makes (granted ones; a failed one does not count).
    std::optional<int> purchaseLimit;
    // The store's answer to the run's first buy tap at "Home", in place of the run's own.
    std::optional<StoreAnswer> firstBuyAnswer;
    // The season pass's track bought from its activate popup when the flow opens it: the pass is a
    // season's purchase, bought above the price cap (the purchase limit holds); None: closed.
    enum class PassTrack { None, Premium, Ultimate };
    PassTrack passTrack = PassTrack::None;
};

// What an `account` run does at "Home" → settings → save progress.
enum class AccountAction {
    SignIn,  // taps the provider's button: sign-in (or link), then the Login sync
    Delete,  // taps delete and confirms twice: the cloud copy and the device's progress go
};
// The identity providers the save-progress popup offers on this platform.
enum class AccountProvider { Google, Facebook };

// What a caller that runs the host as part of a larger job (`simulate`) sees of one run: the
// engine made (before the boot's first frame), every frame, and the end (the game still there).
class HostObserver {
  public:
    virtual ~HostObserver() = default;
    virtual void Started() {}
    virtual void Frame() {}
    // failed: the run ends with exit 1; where: the popup on screen or the play step it was at.
    virtual void Ending(bool failed, const std::string& where) {
        (void)failed;
        (void)where;
    }
    // After the quit: what the phone has scheduled for the game as the launch left it.
    virtual void Scheduled(const std::vector<platform::ScheduledNotification>& notifications) { (void)notifications; }
    // At the launch's end, when it was without network at some point: the requests the game sent
    // the leaderboard and the gift-code service that met no network, and those the gift-code
    // service answered after the loss (a phone without network reaches none).
    virtual void Unreached(int leaderboard, int giftCodes, int giftCodesAnsweredOffline) {
        (void)leaderboard;
        (void)giftCodes;
        (void)giftCodesAnsweredOffline;
    }
    // At the launch's end, when the leaderboard service was a loaded one: the requests it refused
    // as busy (503) and as rate-limited (429).
    virtual void LeaderboardRefused(int busy, int rateLimited) {
        (void)busy;
        (void)rateLimited;
    }
};

struct HostOptions {
    std::filesystem::path dataDir;
    std::optional<int> frames;
    std::optional<double> seconds;  // simulated seconds, or wall seconds with realTime
    bool realTime = false;
    // A touch script played into the game's input from the first frame.
    std::filesystem::path touches;
    // The game's resource folder; empty: the one the binary finds (platform::Resources::DefaultRoot).
    std::filesystem::path resources;
    platform::LogType logLevel = platform::LogType::Warning;
    bool logEnabled = true;
    // Seconds to run on after the boot's first scene change (without frames or seconds given).
    double afterSceneSeconds = 2.0;
    // Levels to play with the automatic player; none: boot only.
    std::optional<int> playLevels;
    // The levels of the play run (1 is its first) the automatic player gives up.
    std::set<int> loseLevels;
    // After the levels asked for, up to this many more while a Swamp Quest run the player is in
    // still collects (SwampQuestRaceOn), the last level was won and a heart is left: a player
    // racing plays on while it wins rather than miss a deadline.
    int swampRaceLevels = 0;
    // The levels of the play run (1 is its first) the player leaves partway from the in-level
    // settings: by its home button (true) or its retry (false).
    std::map<int, bool> settingsQuits;
    // The levels of the play run in which the player taps a locked box place for one more box.
    std::set<int> lockedBoxTaps;
    // After the boot, one line per configured event with its cycle window on the event's clock
    // ("event <id> <kind>: joined=... window=<start>..<end> active=... remaining=...").
    bool listEvents = false;
    // After the boot, the card album: the season, the star balance, each set, the collection and
    // the waiting packs ("cards: ..." lines).
    bool listCards = false;
    // With listCards: before the report, the Card tab is opened and the album pager walked through
    // every set, one "album page ..." line per page shown.
    bool walkAlbum = false;
    // Seeds the game's random numbers (a run that repeats exactly); none: the engine's own seed.
    std::optional<uint32_t> seed;
    // The instant the device clock starts at in fixed-step mode (it then follows game time);
    // none: the system time at launch. Unused with realTime, where the clocks are the system's.
    std::optional<platform::DateTime> startTime;
    // The device's time zone, a fixed offset; none: the system zone.
    std::optional<platform::TimeSpan> timeZone;
    // Remote values the game's fetch answers, laid over the data directory's remote_values.json,
    // which is laid over the shipped live answer (resources/RemoteConfig/live.json).
    std::map<std::string, std::string> remoteValues;
    // A group of players the live game serves other values (simulate --ad-group): this file of
    // resources/RemoteConfig laid over live.json, in the service's own answer (beneath
    // remote_values.json and remoteValues), as a server answers an install it put in the group.
    // Empty: none. Without a live answer there is no group's either.
    std::string remoteGroupFile;
    // No live answer: the fetch reads the data directory's remote_values.json alone (and fails
    // without one), so the game runs on its in-code defaults. --offline implies it.
    bool remoteDefaults = false;
    // A phone without network: no reachability, and the game-ops and leaderboard servers answer
    // nothing.
    bool offline = false;
    // The phone loses its network once the automatic player has played this many levels (a play
    // run): from then on as offline, with the remote configuration's fetches, the cloud's
    // documents and the gift-code service unreachable too; a "network: lost after level <n>" line
    // says when. None: the network stays as the launch had it.
    std::optional<int> networkLostAfterLevels;
    // Live-ops events the player joins once the cycle manager exists, before the first home
    // entry (configured ids only). Their cycle lines and the rollback's Started and Completed are
    // printed on stdout. "diziv_udedaruve" joins the Nightmare event through its own service
    // once the boot has loaded the save (HostLeaderboard.h).
    std::vector<std::string> joinEvents;
    // A scripted time server: the game-ops health answer (the trusted-time source) reads this
    // instant at the start of the run and moves on with game time; none: the device clock.
    std::optional<platform::DateTime> trustedNow;
    // Booster stock added to the save before the run, in the order given; also lets the automatic
    // player use boosters. Empty: neither.
    std::vector<std::pair<BoosterType, int32_t>> boosters;
    // The coins the save holds from the start of the run (set once the boot has loaded it);
    // none: as saved.
    std::optional<int32_t> coins;
    // A window to play in (SDL2 and OpenGL), in real-time frames; a person plays unless autoPlay
    // lets the automatic player play the levels. Closing the window quits as Ctrl-C does.
    bool window = false;
    int windowWidth = 720, windowHeight = 1280;
    bool autoPlay = false;
    // With a window: the bands a phone's notch and home indicator take from the screen, in pixels
    // from each edge; the game's safe area is the rest (all zero: the whole window).
    struct SafeAreaInsets {
        int left = 0, top = 0, right = 0, bottom = 0;
    } safeAreaInsets;
    // A PNG the last frame is written to, drawn off-screen in a hidden window (empty: none).
    std::filesystem::path screenshot;
    // The font the window's text is drawn with (empty: the packaged default).
    std::filesystem::path font;
    // `buy`: the product whose buy button the host taps at "Home"; none: no purchase.
    std::optional<std::string> buyProduct;
    StoreAnswer storeAnswer = StoreAnswer::Success;
    // `play --store-answer`: short of coins for a heart refill, the automatic player buys the
    // out-of-coin offer's first coin shower and the store answers so; none: it waits for a heart.
    std::optional<StoreAnswer> playStoreAnswer;
    // `account`: what the host does in the save-progress popup; none: nothing.
    std::optional<AccountAction> account;
    AccountProvider accountProvider = AccountProvider::Google;
    // Where the embedded cloud (accounts and cloud documents) lives; empty: the data directory's
    // "cloud" folder. Two data directories given the same folder are two devices of one cloud.
    std::filesystem::path cloudDir;
    // The conversion data the attribution service delivers in this run, in place of the data
    // directory's attribution.json or an organic install; none: those.
    std::optional<std::vector<std::pair<std::string, std::string>>> conversionData;
    // `redeem`: the gift code claimed at "Home", as typed; none: no claim.
    std::optional<std::string> redeemCode;
    // The gift-code service's stand-in (HostGiftCodes.h) answers the game's claims in this run, its
    // token and key drawn from this seed; none: the gift-code settings decide (simulate sets it).
    std::optional<uint64_t> giftCodeService;
    // The leaderboard service is a loaded one (HostLeaderboard.h): a share of its requests is
    // refused as busy (503) or rate-limited (429), drawn from this seed; none: it refuses none.
    std::optional<uint64_t> leaderboardLoadSeed;
    // `shop`: at "Home" the host taps the menu bar's Shop tab and prints the page's groups and cards;
    // with shopPopup it opens the shop popup instead, as a coin shortfall does.
    bool shop = false;
    bool shopPopup = false;
    // The ad network of the run: the share of ad loads that fill (none: every load fills), the
    // player's answer on the consent form (denied by default), and when the automatic player takes
    // the win popup's rewarded ad (HostAds.h).
    std::optional<double> adFill;
    // Rewarded-video tickets the save holds from the start of the run, and no-ads minutes the
    // player is rewarded once the boot has loaded the save (HostAds.h); none: neither.
    std::optional<int32_t> rvTickets;
    std::optional<int32_t> noAdsMinutes;
    bool consentGranted = false;
    // The phone's notification permission for the run (none: as the phone kept it from the last
    // launch), how the player answers the system's dialog (none: no dialog, no answer), and the
    // scheduled notification tapped to open this launch (HostNotifications.h).
    std::optional<NativePermissionState> permission;
    std::optional<NativePermissionAnswer> permissionAnswer;
    std::optional<int32_t> openNotification;
    // `devtool` (a developer build only): the overlay's page, what is typed and pressed (HostDevTool.h).
    std::optional<DevToolRequest> devtool;
    RewardedChoice rewarded = RewardedChoice::Alternate;
    // The culture the embedded store writes its prices in ("de-DE": "4,99 €"); empty: the store's
    // own (en-US). Checked by the command line (IsStoreRegion).
    std::string storeRegion;    // The player's level from the start of the run (set once the boot has loaded the save, before
    // its first scene is chosen); none: as saved.
    std::optional<int32_t> level;
    // `--card-album`: the save is past the card tutorial with the free season start claimed
    // (HostCardTreasures.h).
    bool cardAlbum = false;
    // `offers`: at "Home" the host prints each timed offer's session line; with offersTap it then
    // taps that offer's home icon and prints what the tap did (HostOffers.h).
    bool offers = false;
    // `play --feedback`: each sound, music change and vibration with its game time (HostFeedback.h).
    bool feedback = false;
    std::optional<std::string> offersTap;
    // `play --store-answer`: whether the home flow's purchase offers (purchase bonus, card
    // treasures, anniversary deal) are bought too, or only the out-of-coin coin shower.
    bool playBuysHomeOffers = true;
    // With playBuysHomeOffers: any other offer popup the flow opens is bought too (its first
    // product button).
    bool playBuysAnyOffer = false;
    // With a store answer: the price cap, the purchase limit and the first buy's answer (PlaySpending).
    PlaySpending playSpending;
    // The automatic player taps a booster it owns when one waiting slot is left, as --boosters
    // makes it do, without adding stock.
    bool playUsesBoosters = false;
    // Store transaction ids from a seeded sequence (a run that repeats byte for byte); none: the
    // system's.
    std::optional<uint64_t> transactionSeed;
    // Told of the run's start, frames and end; none: nobody.
    HostObserver* observer = nullptr;
    // `play`: the home screen's menus visited before the first Play tap (HostVisits.h); none: none.
    std::optional<VisitPlan> visits;
    // `play`: the phone goes to the background once, for so many minutes, and comes back
    // (HostBackground.h); none: never.
    std::optional<BackgroundPlan> background;
    // `play`: this launch is a new phone's first (simulate --new-phone-on): in the first level it is
    // in, the player signs in from the level's settings and the cloud copy is restored
    // (HostNewPhone.h).
    bool newPhoneRestore = false;
    // `play`: at the first ready home screen the player erases the saved game from the settings
    // (simulate --delete-save-on), tapping the second screen's Close once first when set; the
    // session plays on from the restarted new game (HostDeleteSave.h). none: no erase.
    std::optional<bool> deleteSaveCloseOnce;
    // `play`: the draw that picks the continue popup showing whose offer banners the player swipes
    // through before answering (HostBanners.h); none: never.
    std::optional<uint64_t> bannerSwipe;
    // `play`: the draws of the session's looks at the reward tooltip of a win-streak chest and of
    // the Thanksgiving dish (HostTooltips.h); 0: none.
    uint64_t chestTooltip = 0;
    uint64_t dishTooltip = 0;
};

// Whether the embedded store can write its prices for the culture ("en-US", "de-DE", ...); false,
// with *error naming the cultures it knows, otherwise.
bool IsStoreRegion(const std::string& culture, std::string* error);

// "success", "fail", "cancel", "pending", "twice"; none for anything else.
std::optional<StoreAnswer> ParseStoreAnswer(std::string_view text);
// Tells the embedded store how to answer the next purchase; false, with *error, when it cannot be
// scripted.
bool ScriptNextStoreAnswer(StoreAnswer answer, std::string* error);

// The longest a `buy` run waits for the store's answer after its tap, in game seconds.
inline constexpr double kPurchaseBoundSeconds = 30.0;
// How long a `buy` run goes on after its purchase's answer: a second delivery, the success popup.
inline constexpr double kPurchaseSettleSeconds = 1.0;

// How long an `account` run goes on after its answer (the pushes and reloads that follow).
inline constexpr double kAccountSettleSeconds = 1.0;

// The most of one booster --boosters adds.
inline constexpr int32_t kMaxBoosterGrant = 9999;

// "hammer=2,broom=1,scissors=1": booster names (hammer, broom, scissors, knit_picker,
// paint_brush), each at most once, with a whole number from 0 to kMaxBoosterGrant; none (and
// *error says why) for anything else.
std::optional<std::vector<std::pair<BoosterType, int32_t>>> ParseBoosterStock(std::string_view text,
                                                                            std::string* error);
// The name the host prints for a booster type ("AddSlot", "Clean", ...).
std::string BoosterTypeName(BoosterType type);

// An ISO 8601 instant with its offset ("2026-03-01T23:59:30+07:00", "2026-03-01T16:59:30Z",
// seconds may carry up to seven fraction digits) as a UTC value; none (and *error says why)
// for anything else.
std::optional<platform::DateTime> ParseStartTime(std::string_view text, std::string* error);
// A time-zone offset "+hh:mm" or "-hh:mm" within -14:00..+14:00; none (and *error) otherwise.
std::optional<platform::TimeSpan> ParseTimeZoneOffset(std::string_view text, std::string* error);

// Whether the folder is a resource folder the game can start from: a folder holding the
// Configs, Levels and Localization folders; false (and *error says why) otherwise.
bool IsResourceDir(const std::filesystem::path& dir, std::string* error);

// The longest one level may take the automatic player, in game seconds, before the host gives up.
inline constexpr double kLevelBoundSeconds = 900.0;
// The longest the way from a won level back to "Home" and into the next level may take.
inline constexpr double kBetweenLevelsBoundSeconds = 120.0;

// The longest the host waits at "Home" for a heart to come back when it cannot buy one: one
// heart's regeneration time and a margin.
inline constexpr double kHeartWaitBoundSeconds = 1800.0 + 60.0;

// The frame step while the host only waits for a heart (nothing to do but let time pass): large,
// so half an hour of waiting takes a few thousand frames, and fixed, so the run still repeats.
inline constexpr double kHeartWaitStepSeconds = 0.5;
// While the next heart is further off than a stride and a margin, the wait takes strides of this
// length: a whole number of steps, so the frames near the heart (and the once-a-minute heart bar
// lines) fall on the same instants as with steps alone, and the heart comes on the same frame.
inline constexpr double kHeartWaitStrideSeconds = 30.0;

// The longest a boot may take to reach its first scene, in game seconds, before the host gives up.
inline constexpr double kBootBoundSeconds = 120.0;

// The data directory a player's save lives in when none is given.
std::filesystem::path DefaultDataDir();

// Runs the game; answers the process exit code.
int RunHost(const HostOptions& options);

}  // namespace tanglory
