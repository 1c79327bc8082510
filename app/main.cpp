// tanglory: the game on the headless platform.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "Host.h"
#include "HostAnalytics.h"
#include "HostOffers.h"
#include "HostSimulate.h"

namespace {

// What the user typed, shortened for an error line.
std::string Quoted(const std::string& text) {
    // The limit counts bytes: a text of 64 is shown whole, one of 65 as its first 64 followed by
    // three dots.
    return "'" + (text.size() > 64 ? text.substr(0, 64) + "..." : text) + "'";
}

// A whole number within bounds, said as such: CLI11's own range checks print a double's bounds
// ("0.000000 to 1.79769e+308"), which tells a person nothing.
CLI::Validator WholeNumber(int64_t lowest, int64_t highest) {
    // Built once here and copied into the lambda together with the bounds, since the validator is
    // kept by its option and runs long after this function has returned.
    const std::string range =
        "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // An empty result tells CLI11 the text is accepted; anything else becomes the error
            // message. from_chars skips no spaces and takes no plus sign, and it stops at the
            // first character it cannot use. For "12x" it reads 12 but leaves `at` before the x,
            // so the comparison with `end` refuses it. A number too large for int64_t comes back
            // as an error code and is refused too.
            int64_t value = 0;
            const char* end = text.data() + text.size();
            auto [at, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && at == end && value >= lowest && value <= highest) return {};
            return "must be " + range + ", not " + Quoted(text);
        },
        "", "WholeNumber");
}

// Splits "3" or "2,5" into positive level numbers of the run; false for anything else (an empty
// item, a sign, a zero, a number past the largest int).
bool ParseLevelList(const std::string& text, std::vector<int>& levels) {
    // For "2,5" the first round finds the comma at 1 and reads "2", then the second starts at 2,
    // finds no comma, reads "5" and returns true. Order and duplicates are kept. After a false
    // result the list may hold the items read before the bad one, so callers should use it only
    // when the text is known to be good.
    levels.clear();
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        // With a trailing comma, as in "3,", `from` equals the text's size here. substr allows
        // that position and gives an empty item, which the next test refuses.
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int value = 0;
        auto [at, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // A minus sign parses as a number and falls to the `value < 1` test, while a plus sign or
        // a space fails in from_chars itself.
        if (item.empty() || error != std::errc() || at != item.data() + item.size() || value < 1) return false;
        levels.push_back(value);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

CLI::Validator LevelList() {
    // Only the form is checked here, and the parsed list is dropped. main parses the same text
    // again once the level count is known, and can ignore the result there because this validator
    // has already passed it.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::vector<int> levels;
            if (ParseLevelList(text, levels)) return {};
            return "must be a list of positive whole numbers separated by commas (such as 3 or 2,5), not " +
                   Quoted(text);
        },
        "", "LevelList");
}

// The longest run a duration may ask for: as many seconds as --frames' largest count of 1/60 s
// frames lasts (about 414 days). The run counts its frames in an int, and a longer bound would be
// one that never ends.
constexpr int64_t kMostSeconds = std::numeric_limits<int>::max() / 60;

// A duration in seconds: finite, not negative and no longer than kMostSeconds ("nan" and "inf"
// parse as numbers, and would make a run that never ends or ends at once).
CLI::Validator Seconds() {
    // Zero is a valid duration, which is why main marks "not given" with -1 and not with 0.
    // Exponents are read too, so "1e3" means 1000 seconds. The upper bound is 2147483647 / 60 in
    // whole numbers, which is 35791394.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            auto [at, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && at == end && std::isfinite(value) && value >= 0 &&
                value <= double(kMostSeconds))
                return {};
            return "must be a number of seconds, 0 or more up to " + std::to_string(kMostSeconds) +
                   " (such as 2 or 0.5), not " + Quoted(text);
        },
        "", "Seconds");
}

// A path a person gave: an empty one would silently mean the default (or the working directory).
CLI::Validator NonEmptyPath() {
    // Looks at the text alone and never at the disk. Whether the path exists, or is a folder, is
    // for each option to test where it matters.
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "the path must not be empty" : ""; }, "",
        "NonEmptyPath");
}

// A probability from 0 to 1.
CLI::Validator Probability() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Both ends are allowed: 0 and 1 pass, while 1.01, "nan" and "50%" are refused, the
            // last because parsing stops before the percent sign.
            double value = 0;
            const char* end = text.data() + text.size();
            auto [at, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && at == end && std::isfinite(value) && value >= 0 && value <= 1) return {};
            return "must be a share from 0 to 1 (such as 0.5), not " + Quoted(text);
        },
        "", "Probability");
}

// KEY=VALUE with a key: "=5" or a bare word would set nothing a person meant.
CLI::Validator RemoteValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Only the first equals sign counts, so "a=b=c" is the key "a" with the value "b=c",
            // and "a=" is a key with an empty value. main splits at the same place without
            // checking again, so the two must stay in step.
            auto equals = text.find('=');
            if (equals == std::string::npos || equals == 0)
                return "must be KEY=VALUE (such as level_balance_overrides={...}), not " + Quoted(text);
            return {};
        },
        "", "RemoteValue");
}

// "top=96,bottom=48": each key once, a whole number of pixels from 0 on.
bool ParseSafeArea(const std::string& text, tanglory::HostOptions::SafeAreaInsets& insets, std::string& why) {
    // Starting from zero means an edge the text does not name takes no pixels. On a false result
    // some edges may already be set, so the caller must not go on with the insets.
    insets = {};
    std::vector<std::string> seen;
    size_t start = 0;
    // For "top=96,bottom=48" the first part ends at 6 and the next starts at 7; that one ends at
    // 16, the text's size, so `start` becomes 17 and the loop ends. The comparison includes
    // equality so that an empty text or a trailing comma gives one more round with an empty part,
    // which is refused for want of a key.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        const size_t eq = part.find('=');
        // Without an equals sign `eq` is npos and the key is the whole part. A bare "top" would
        // then match a slot, so the test below asks for the sign separately.
        const std::string key = part.substr(0, eq);
        int value = -1;
        const char* digits = eq == std::string::npos ? nullptr : part.data() + eq + 1;
        const auto parsed = digits ? std::from_chars(digits, part.data() + part.size(), value)
                                   : std::from_chars_result{nullptr, std::errc::invalid_argument};
        int* slot = key == "top" ? &insets.top : key == "bottom" ? &insets.bottom : key == "left" ? &insets.left
                  : key == "right" ? &insets.right : nullptr;
        // `seen` keeps the names because the insets cannot show a repeat: "top=0,top=5" would find
        // top still at 0. For "top=" the range of digits is empty, from_chars reports an error and
        // the part is refused.
        if (!slot || eq == std::string::npos || parsed.ec != std::errc() || parsed.ptr != part.data() + part.size() ||
            value < 0 || std::find(seen.begin(), seen.end(), key) != seen.end()) {
            why = "must be KEY=PIXELS[,KEY=PIXELS...] with the keys top, bottom, left and right each once (such as "
                  "top=96,bottom=48), not " + Quoted(text);
            return false;
        }
        seen.push_back(key);
        *slot = value;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Runs in a fixed order: declare the options, let CLI11 parse them, check what CLI11 cannot, copy
// the results into HostOptions, then hand over to one of three ends (PrintNotifications,
// RunSimulate or RunHost). Wrong usage found on the way prints to stderr and returns 2 before the
// game is started. The local variables bound to options have to outlive the parse, which is why
// they are all declared at this level.
int main(int argc, char** argv) {
    CLI::App app{"Tanglory: the game on the headless platform"};
    app.set_version_flag("--version", std::string("tanglory ") + TANGLORY_VERSION);

    // Some options write straight into this struct during the parse, such as --realtime and
    // --offline. Others go through a local variable first, because they need a further check or a
    // way to tell "not given" from a real value.
    tanglory::HostOptions options;
    std::string dataDir;
    // Here and in the numeric options below, -1 stands for "not given". The validators refuse
    // negative numbers, so it cannot be typed, and 0 stays free for a run of no frames or no
    // seconds.
    int frames = -1;
    double seconds = -1;
    std::string logLevel = "warning";
    // DefaultDataDir is called here only for the help text. dataDir itself stays empty unless the
    // option is given, and the code below relies on that to tell a named folder from the default
    // one.
    app.add_option("--data-dir", dataDir,
                   "where the save lives (default: " + tanglory::DefaultDataDir().string() + ")")
        ->check(NonEmptyPath());
    std::string resources;
    app.add_option("--resources", resources,
                   "the game's resource folder (default: resources beside the binary, or the installed "
                   "share/tanglory/resources)")
        ->check(NonEmptyPath());
    app.add_option("--frames", frames, "run this many frames, then quit")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    app.add_option("--seconds", seconds, "run this many seconds of game time, then quit")->check(Seconds());
    std::string touches;
    app.add_option("--touches", touches, "a touch script to play (lines such as \"at 1.5 tap 540 960\")")
        ->check(NonEmptyPath())
        ->check(CLI::ExistingFile);
    // The pointer is kept for the two clock options below, which exclude this flag: with frames on
    // the wall clock there is no game time for a chosen start to follow.
    auto* realTime = app.add_flag("--realtime", options.realTime,
                                  "frames follow the wall clock instead of a fixed 1/60 s step, and the "
                                  "device clocks are the system's");
    // Both stay plain text during the parse. Reading them gives an error text that explains what
    // is wrong, so it is done after the parse, where that text can be printed with the option's
    // name.
    std::string startTime, timeZone;
    app.add_option(
           "--start-time", startTime,
           "the instant the device clock starts at, ISO 8601 with an offset such as "
           "2026-03-01T23:59:30+07:00; it then follows game time (default: the system time at launch)")
        ->excludes(realTime);
    app.add_option("--tz", timeZone,
                   "the device's time zone as an offset, +hh:mm or -hh:mm (default: the system zone)");
    app.add_flag("--offline", options.offline,
                 "a phone without network: no reachability, and the game's servers (the leaderboard "
                 "service's too) answer nothing");
    app.add_option("--join", options.joinEvents,
                   "join this live-ops event before the first home entry and print its cycle lines "
                   "(repeatable; configured event ids only); diziv_udedaruve joins the Nightmare event at the "
                   "player's level, confirmed by the leaderboard service when online");
    // A 64-bit variable, because the whole range of 32-bit seeds is allowed and -1 must still fit
    // beside it. The seed of --seed is held the same way.
    int64_t leaderboardLoad = -1;
    app.add_option("--leaderboard-load", leaderboardLoad,
                   "the leaderboard service is a loaded one: it refuses about one request in twelve as busy "
                   "(503) and one in twenty as rate-limited (429), drawn from this seed (simulate "
                   "--network flaky gives each session one)")
        ->check(WholeNumber(0, 4294967295));
    std::string trustedNow;
    app.add_option("--trusted-now", trustedNow,
                   "the time server's (trusted) time at the start of the run, ISO 8601 with an offset; it "
                   "then follows game time (default: the device clock)")
        ->excludes(realTime);
    app.add_option("--log-level", logLevel, "lowest log level shown: info, warning, error, off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));

    std::string conversionData;
    app.add_option("--conversion-data", conversionData,
                   "a JSON object the attribution service delivers as this install's conversion data "
                   "(media_source, campaign, campaign_id ...)")
        ->check(NonEmptyPath());
    // CLI11 runs the validator on each value given, so by the time the list is read every entry
    // has a key and an equals sign.
    std::vector<std::string> remoteValues;
    app.add_option("--remote", remoteValues,
                   "a remote value the game's fetch answers, KEY=VALUE (repeatable; laid over the data "
                   "directory's remote_values.json, which is laid over the live answer)")
        ->check(RemoteValue());
    app.add_flag("--remote-defaults", options.remoteDefaults,
                 "no live remote answer (resources/RemoteConfig/live.json): the fetch reads the data "
                 "directory's remote_values.json alone, so without one the game runs on its in-code defaults");
    std::string boosters;
    app.add_option("--boosters", boosters,
                   "booster stock added to the save before the run, NAME=COUNT[,NAME=COUNT...] with the "
                   "names hammer, broom, scissors, knit_picker and paint_brush (such as "
                   "hammer=2,broom=1,scissors=1); the automatic player then uses boosters when one "
                   "waiting slot is left");
    // Wider than the option it ends in, but the validator's upper bound is the int32_t limit, so
    // the cast after the parse loses nothing.
    int64_t coins = -1;
    app.add_option("--coins", coins,
                   "the coins the save holds from the start of the run (set once the boot has loaded it)")
        ->check(WholeNumber(0, std::numeric_limits<int32_t>::max()));
    int64_t level = -1;
    app.add_option("--level", level,
                   "the player's level from the start of the run (set once the boot has loaded the save, "
                   "before it chooses its first scene)")
        ->check(WholeNumber(1, 100000));
    bool cardAlbum = false;
    app.add_flag("--card-album", cardAlbum,
                 "the save is past the card tutorial, with the free season start claimed (set once the boot has "
                 "loaded it)");
    int64_t seed = -1;
    app.add_option("--seed", seed,
                   "seed of the game's random numbers, for a run that repeats exactly "
                   "(default: a new seed each run)")
        ->check(WholeNumber(0, 4294967295));
    // The default sits here and is always copied into the options, so unlike its neighbours this
    // one needs no "not given" value.
    double afterScene = 2.0;
    app.add_option("--after-scene-seconds", afterScene,
                   "seconds to run on after the boot's first scene change (default 2; honoured past the "
                   "boot's own bound, which only limits the way to the first scene)")
        ->check(Seconds());
    // Kept because --auto needs this flag and --screenshot excludes it. Both rules are enforced by
    // CLI11 during the parse, so the code below never meets a window together with a screenshot.
    auto* window = app.add_flag("--window", options.window,
                                "play in a window (SDL2 and OpenGL) from where the save stands, in real-time "
                                "frames; closing the window quits as Ctrl-C does");
    std::string windowSize;
    // With --window or --screenshot: checked after parsing, as CLI11's needs() asks for all of them.
    app.add_option("--size", windowSize,
                   "the window's (or the screenshot's) size in pixels, WxH (default 720x1280)");
    // Checked in two steps after the parse: first the text's form, then the total size of the
    // bands, which depends on the window size in force.
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "with --window or --screenshot: the bands a phone's notch and home indicator take from "
                   "the screen, in pixels from each edge, such as top=96,bottom=48 (keys top, bottom, left, "
                   "right; default: the whole window is safe)");
    app.add_flag("--auto", options.autoPlay, "with --window: the automatic player plays while you watch")
        ->needs(window);
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "draw off-screen (a hidden window) and write the last frame to this PNG file; needs "
                   "--frames or --seconds")
        ->check(NonEmptyPath())
        ->excludes(window);
    std::string font;
    // TANGLORY_DEFAULT_FONT is joined to its neighbours as a string literal by the compiler, so it
    // has to be defined as a quoted string.
    app.add_option("--font", font,
                   "with --window or --screenshot: the TrueType font text is drawn with "
                   "(default " TANGLORY_DEFAULT_FONT ")")
        ->check(NonEmptyPath());
    // The game's jobs; without one the game plays one level.
    auto* boot = app.add_subcommand("boot", "boot the game: entry scene, services, loading, first scene")
                     ->fallthrough();
    // fallthrough passes an option the subcommand does not know up to the app, so "events --seed
    // 5" works as well as "--seed 5 events". A new subcommand needs it too, or the shared options
    // are refused after its name.
    auto* events = app.add_subcommand("events",
                                      "boot the game, then print each configured event's cycle window on its clock")
                       ->fallthrough();
    auto* cards = app.add_subcommand("cards",
                                     "boot the game, then print the card album: season, stars, sets, waiting packs")
                      ->fallthrough();
    // The flag belongs to the cards subcommand, so "--album" with any other job is a parse error.
    bool walkAlbum = false;
    cards->add_flag("--album", walkAlbum,
                    "before the report, open the Card tab and walk the album pager through every set, printing "
                    "one line per page shown (\"album page 01/03: set 1 2/4 owned, 1 new (open)\")");
    auto* play =
        app.add_subcommand("play", "play levels with the automatic player, from where the save stands")
            ->fallthrough();
    // Also the limit the level lists below are held to. That comparison has to wait until the
    // parse is over, because --levels may come after the lists on the command line.
    int levelCount = 1;
    play->add_option("--levels", levelCount, "how many levels to play (default 1)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    // An empty text means the option was not given, since LevelList refuses an empty list.
    std::string loseLevels;
    play->add_option("--lose-levels", loseLevels,
                     "the levels of the run (counted from 1, as --levels counts them) the automatic player gives "
                     "up: it fills the waiting area, declines the revive and takes the lose popup's way on; such "
                     "as 3 or 2,5")
        ->check(LevelList());
    std::string quitHomeLevels, quitRetryLevels, lockedBoxLevels;
    play->add_option("--quit-home-levels", quitHomeLevels,
                     "the levels of the run the player leaves partway from the in-level settings by their home "
                     "button, confirming what the loss takes; such as 3 or 2,5")
        ->check(LevelList());
    play->add_option("--quit-retry-levels", quitRetryLevels,
                     "the levels of the run the player restarts partway from the in-level settings by their "
                     "retry button, confirming what the loss takes")
        ->check(LevelList());
    play->add_option("--locked-box-levels", lockedBoxLevels,
                     "the levels of the run in which the player taps a locked box place and answers the add-box "
                     "popup (coins that keep the revive's price, else its ad when watching ads, else close)")
        ->check(LevelList());
    // Left empty when not given. Only then does options.playStoreAnswer stay unset, which gives
    // the waiting player the help text describes.
    std::string playStoreAnswer;
    play->add_option("--store-answer", playStoreAnswer,
                     "how the store answers the purchases the automatic player makes (short of coins at no "
                     "heart, it buys the out-of-coin offer's first coin shower): success, fail, cancel, "
                     "pending, twice; without it the player waits for a heart instead")
        ->check(CLI::IsMember({"success", "fail", "cancel", "pending", "twice"}));
    // The validator starts at 1, so 0 can only mean that no trip to the background was asked for.
    int backgroundMinutes = 0;
    play->add_option("--background", backgroundMinutes,
                     "the phone goes to the background once, for this many minutes, on the first win or lose popup "
                     "(focus lost, pause, the clocks move on, resume, focus back), and the return is printed")
        ->check(WholeNumber(1, tanglory::kMaxTripMinutes));
    bool feedback = false;
    play->add_flag("--feedback", feedback,
                   "print each sound, music change and vibration with its game time (\"12.35 s: sound box_in "
                   "x0.6\", \"12.35 s: vibrate 80 ms amp 80\")");
    auto* buy = app.add_subcommand("buy",
                                   "boot to Home and tap a buy button bound to the product; prints what the "
                                   "purchase granted and the purchase-success popup it opens")
                    ->fallthrough();
    // The product has no dashes in its name, which makes it positional: "buy some_id
    // --store-answer fail". The answer's default is a real choice here, unlike the empty one of
    // play.
    std::string productId, storeAnswer = "success";
    buy->add_option("product", productId, "the product id, as the store sells it (resources/IAPProductCatalog.json)")
        ->required();
    buy->add_option("--store-answer", storeAnswer,
                    "how the store answers: success (default), fail (payment declined), cancel (the player "
                    "cancels), pending (granted at the next launch), twice (the same purchase delivered twice)")
        ->check(CLI::IsMember({"success", "fail", "cancel", "pending", "twice"}));
    // Exactly one of the two subcommands must follow. The choice between Delete and SignIn after
    // the parse rests on this: if it was not delete, it can only have been sign-in.
    auto* account = app.add_subcommand("account",
                                       "the save-progress popup at Home: sign in (the progress goes to the "
                                       "cloud) or delete the saved game")
                        ->fallthrough()
                        ->require_subcommand(1, 1);
    auto* signIn = account->add_subcommand("sign-in",
                                           "Home, settings, save progress, the provider's button; prints the "
                                           "uid and the cloud sync's decision")
                       ->fallthrough();
    // sign-in requires the provider, so this default is left standing only when sign-in was not
    // the command. With delete it makes the provider passed on Google.
    std::string providerName = "google";
    signIn->add_option("provider", providerName, "the identity provider: google or facebook")
        ->required()
        ->check(CLI::IsMember({"google", "facebook"}));
    auto* deleteSave = account->add_subcommand("delete",
                                               "Home, settings, save progress, delete, confirmed twice: the "
                                               "cloud copy and this device's progress go, the game restarts")
                           ->fallthrough();
    auto* redeem = app.add_subcommand("redeem",
                                      "boot to Home and redeem a gift code; prints the rewards granted or the "
                                      "message shown (the service's secrets come from gift_code_settings.json in "
                                      "the data directory, or the file TANGLORY_GIFT_CODE_SETTINGS names)")
                       ->fallthrough();
    std::string giftCode;
    redeem->add_option("code", giftCode, "the gift code, as a player types it")->required();
    auto* shop = app.add_subcommand("shop",
                                    "boot to Home, open the menu bar's Shop tab and print the groups the shop "
                                    "page shows and each card's name and price text")
                     ->fallthrough();
    bool shopPopup = false;
    shop->add_flag("--popup", shopPopup,
                   "open the shop popup (as a coin shortfall opens it, placement ingame_coin_display) in "
                   "place of the menu bar's Shop page");
    double adFill = -1;
    app.add_option("--ad-fill", adFill,
                   "the share of ad loads the embedded ad network fills, from 0 to 1 (default 1); the rest "
                   "fail with \"No Fill\"")
        ->check(Probability());
    // The text cannot show whether "denied" was typed or is the default. simulate needs the
    // difference, so it asks app.count for the option instead.
    std::string consent = "denied";
    app.add_option("--consent", consent,
                   "the player's answer on the consent form the ads start-up shows: granted or denied "
                   "(default denied; simulate's player grants, as most players do)")
        ->check(CLI::IsMember({"granted", "denied"}));
    int64_t rvTickets = -1;
    app.add_option("--rv-tickets", rvTickets,
                   "the rewarded-video tickets the save holds from the start of the run (a held ticket is "
                   "spent in place of a rewarded ad)")
        ->check(WholeNumber(0, std::numeric_limits<int32_t>::max()));
    // The lower bound is 1 and the upper one is 365 days in minutes (365 × 24 × 60).
    int64_t noAdsMinutes = -1;
    app.add_option("--no-ads-minutes", noAdsMinutes,
                   "reward the player this many minutes of timed no-ads once the save is loaded (they run "
                   "on the trusted clock)")
        ->check(WholeNumber(1, 525600));
    // Offered by play alone, but the value is parsed for every job, so this default must be one of
    // the words ParseRewardedChoice knows.
    std::string rewarded = "alternate";
    play->add_option("--rewarded", rewarded,
                     "when the automatic player takes the win popup's rewarded ad: alternate (every second win "
                     "whose popup offers it, the default), always or never")
        ->check(CLI::IsMember({"alternate", "always", "never"}));
    auto* offers = app.add_subcommand("offers",
                                      "boot to Home and print each timed offer's session on the device clock: "
                                      "none, open, closed or ended, its end, its pack and whether it can show")
                       ->fallthrough();
    // The accepted ids are copied from kTimedOfferIds, so an id added to that table is accepted
    // here without another edit.
    std::string offersTap;
    offers->add_option("--tap", offersTap, "then tap this offer's home icon and print what the tap did")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(tanglory::kTimedOfferIds),
                                                       std::end(tanglory::kTimedOfferIds))));
    std::string storeRegion;
    std::string permission, permissionAnswer;
    // Notification 0 can be asked for, so the code below tests for 0 or more, not for a nonzero
    // value.
    int64_t openNotification = -1;
    app.add_option("--permission", permission,
                   "the phone's notification permission for the run: granted, denied, blocked or undetermined "
                   "(default: as the last launch on the data directory left it)");
    app.add_option("--permission-answer", permissionAnswer,
                   "how the player answers the system's notification dialog: grant-after:S, deny-after:S or never "
                   "(default: no dialog shows)");
    app.add_option("--open-notification", openNotification,
                   "open this launch from the scheduled notification with this id (see `tanglory notifications`)")
        ->check(WholeNumber(0, std::numeric_limits<int32_t>::max()));
    auto* devtoolCommand =
        app.add_subcommand("devtool",
                           "a developer build: go Home, show the developer overlay, turn to a page, type and press "
                           "its controls in order, print the page's texts")
            ->fallthrough();
    // These lists make CLI11 accept the options and show them in the help, but three separate
    // lists cannot say whether a --press came before or after a --page. ReadDevToolActions
    // therefore goes through argv again to get the actions in the order typed.
    std::vector<std::string> devtoolPages;
    std::vector<std::string> devtoolTypes, devtoolPresses;
    bool devtoolInLevel = false;
    devtoolCommand->add_flag("--in-level", devtoolInLevel, "enter the next level before the overlay is shown");
    devtoolCommand->add_option("--page", devtoolPages,
                               "the page to turn to, by its panel's class (LocalNotificationDevPanel); a later --page "
                               "turns to another page between the presses");
    devtoolCommand->add_option("--type", devtoolTypes, "NAME=TEXT: type TEXT into the input field NAME (in order with --press)");
    devtoolCommand->add_option("--press", devtoolPresses, "NAME: press the button NAME, such as btnAddCoin");
    // Ends in PrintNotifications below and never reaches RunHost, so the options that shape a run
    // have no effect on it.
    auto* notifications =
        app.add_subcommand("notifications", "list the local notifications the phone has scheduled for the game")
            ->fallthrough();
    app.add_option("--store-region", storeRegion,
                   "the culture the embedded store writes its prices in, such as de-DE (\"4,99 \u20ac\"); "
                   "default en-US");
    std::string cloudDir;
    app.add_option("--cloud-dir", cloudDir,
                   "where the embedded cloud keeps its accounts and saves (default: the data directory's "
                   "cloud folder); two data directories with one cloud folder are two devices of one player")
        ->check(NonEmptyPath());
    auto* simulate =
        app.add_subcommand("simulate",
                           "play the meta game over simulated days: sessions at 08:00, 12:00 and 19:00 local time "
                           "of the start's offset, each a launch (boot, home and its popups, levels, quit) on the "
                           "fixed-step clock; one line per session and a summary. Needs its own --data-dir; "
                           "--seed (default 1) and --start-time (default 2026-11-01T08:00:00+07:00) fix the run; "
                           "--level and --coins set the first launch's player")
            ->fallthrough();
    // CLI11 writes the numbers straight into the members, so the struct's own initial values are
    // the defaults when an option is missing. The help texts repeat some of them and have to be
    // changed along with them.
    tanglory::SimulateOptions simulateOptions;
    simulate->add_option("--days", simulateOptions.days, "how many days to simulate (default 30)")
        ->check(WholeNumber(1, tanglory::kMaxSimulateDays));
    simulate->add_option("--sessions-per-day", simulateOptions.sessionsPerDay,
                         "sessions a day (default 3: 08:00, 12:00, 19:00; 1: 08:00; 2: 08:00, 19:00; more: spread "
                         "evenly from 08:00 to 22:00)")
        ->check(WholeNumber(1, tanglory::kMaxSessionsPerDay));
    simulate->add_option("--levels-per-session", simulateOptions.levelsPerSession,
                         "levels the player plays in each session (default 4)")
        ->check(WholeNumber(1, tanglory::kMaxLevelsPerSession));
    simulate->add_option("--away-from", simulateOptions.awayFrom,
                         "the first day of a break without sessions (1-based; with --away-days)")
        ->check(WholeNumber(1, tanglory::kMaxSimulateDays));
    simulate->add_option("--away-days", simulateOptions.awayDays,
                         "how many days the break lasts (default 0: none), as a player who comes back later")
        ->check(WholeNumber(0, tanglory::kMaxSimulateDays));
    // Held as words and turned into enum values only if simulate was chosen. The IsMember lists
    // admit no other words, which the unchecked dereferences further down depend on.
    std::string spend = "none", ads = "watch";
    simulate->add_option("--spend", spend,
                         "how the player answers purchase offers: none (closes them, waits for hearts; the "
                         "default), whale (buys the out-of-coin coin shower when short of coins for hearts, and "
                         "the offers the home flow opens, every session), small (the same up to $1.99 a product, "
                         "one purchase a day, in its first 7 days, then lapses); a spender's first buy of each "
                         "week fails at the store")
        ->check(CLI::IsMember({"none", "small", "whale"}));
    simulate->add_option("--ads", ads,
                         "watch (takes the win popup's rewarded ad whenever offered; the default) or skip (never)")
        ->check(CLI::IsMember({"watch", "skip"}));
    std::string network = "online";
    simulate->add_option("--network", network,
                         "online (every launch has network; the default) or flaky (about one launch in eight, "
                         "never the first, has none, and about one online launch in six loses it after its "
                         "first level, back at the next launch)")
        ->check(CLI::IsMember({"online", "flaky"}));
    std::string install = "organic";
    simulate->add_option("--install", install,
                         "how the player came: organic (the default) or campaign (from a paid ad campaign the live "
                         "answer's campaign rules name, drawn by the seed; the attribution service reports it after "
                         "each boot, and the game puts the player in that campaign's segment)")
        ->check(CLI::IsMember({"organic", "campaign"}));
    // Day 1 is refused because the old phone must have had a session before the move, in which the
    // player signs in.
    simulate->add_option("--new-phone-on", simulateOptions.newPhoneOn,
                         "the day (1-based) the player moves to a new phone: that day's first session is a fresh "
                         "install (the phone's own files gone, the cloud and the store's purchases kept), where the "
                         "player signs in from the first level's settings and restores the cloud copy; the old "
                         "phone's last session signs in first (default: no move)")
        ->check(WholeNumber(2, tanglory::kMaxSimulateDays));
    // Starts at day 2 for the same reason: the session before the deletion has to sign in first.
    simulate->add_option("--delete-save-on", simulateOptions.deleteSaveOn,
                         "the day (1-based) the player erases the saved game: at that day's first session's home "
                         "screen, the settings' save progress, delete, confirmed twice (the cloud copy and the "
                         "device's progress go, the game restarts as a new one); the session before signs in with "
                         "Google first (default: never)")
        ->check(WholeNumber(2, tanglory::kMaxSimulateDays));
    std::string adGroup = "main";
    simulate->add_option("--ad-group", adGroup,
                         "the ad set-up the remote configuration serves the install: main (the live answer's: the "
                         "multi-id ad stack, level-based interstitial intervals; the default) or classic (the group "
                         "served resources/RemoteConfig/cohort_classic_ads.json over it: the classic ad stack, the "
                         "ad-choice prompt, interstitial intervals by the country's tier)")
        ->check(CLI::IsMember({"main", "classic"}));
    simulate->add_flag("--resume", simulateOptions.resume,
                       "go on from the last finished session of the simulation in --data-dir (same options)");
    simulate->add_flag("--session-lines", simulateOptions.sessionLines,
                       "also print each session's own host lines, indented under its session line");
    // 0 is a real value, meaning the kill falls in the very first session, so -1 marks "not
    // given". The empty group name keeps the option out of the help.
    int killAfterSessions = -1;
    // Testing: a kill -9 inside the session after this many finished ones.
    simulate->add_option("--kill-after-sessions", killAfterSessions)
        ->check(WholeNumber(0, std::numeric_limits<int>::max()))
        ->group("");
    // The lower bound is 1, so the code below can test for more than 0.
    int sessionFrames = -1;
    // Testing: a session's frame bound, so a test can make it trip.
    simulate->add_option("--session-frames", sessionFrames)->check(WholeNumber(1, std::numeric_limits<int>::max()))->group("");
    // At most one subcommand a run, so no two of the top-level parsed() tests below are true
    // together. None at all is allowed too and plays a single level.
    app.require_subcommand(0, 1);

    try {
        // The variables bound above get their values here, and the parsed() and count() answers
        // hold from here on. Nothing before this line may rely on them.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests arrive as exceptions derived from ParseError, so they have to
        // be caught before it. For them app.exit prints the text and returns 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. Its own return value differs from error to error and
        // is dropped, so that every usage error ends in the same exit code 2.
        app.exit(e);
        return 2;
    }

    // Values CLI11 cannot check itself: a clear line and exit code 2, as for its own errors.
    std::string error;
    // count is asked as well because an empty value can be typed (--start-time ""). The text alone
    // would look like an option never given; this way it still goes to the parser. The same pair
    // of tests is used for --trusted-now, --tz and --boosters.
    if (!startTime.empty() || app.count("--start-time")) {
        options.startTime = tanglory::ParseStartTime(startTime, &error);
        if (!options.startTime) {
            std::fprintf(stderr, "--start-time: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
    }
    if (!trustedNow.empty() || app.count("--trusted-now")) {
        options.trustedNow = tanglory::ParseStartTime(trustedNow, &error);
        if (!options.trustedNow) {
            std::fprintf(stderr, "--trusted-now: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
    }
    // Read apart from the start time, whose own offset only fixes the instant. The zone given here
    // is the one the device reports.
    if (!timeZone.empty() || app.count("--tz")) {
        options.timeZone = tanglory::ParseTimeZoneOffset(timeZone, &error);
        if (!options.timeZone) {
            std::fprintf(stderr, "--tz: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
    }

    // The options that only shape a window: without one they would silently do nothing.
    for (const char* option : {"--size", "--font", "--safe-area"})
        if (app.count(option) && !options.window && screenshot.empty()) {
            // A screenshot counts as well as a window, because it is drawn in a hidden one.
            std::fprintf(stderr,
                         "%s: needs --window or --screenshot\nRun with --help for more information.\n",
                         option);
            return 2;
        }
    options.font = font;

    // Has to come before the safe area, whose size check reads the width and height set here.
    // Without --size both keep the defaults of HostOptions.
    if (app.count("--size")) {
        int width = 0, height = 0;
        // For "720x1280" the x is at 3: the width is read from the three characters before it and
        // the height from position 4 to the end. Only a small x separates the two.
        const size_t x = windowSize.find('x');
        const char* text = windowSize.data();
        const auto w = std::from_chars(text, text + (x == std::string::npos ? 0 : x), width);
        const auto h = x == std::string::npos
                           ? std::from_chars_result{text, std::errc::invalid_argument}
                           : std::from_chars(text + x + 1, text + windowSize.size(), height);
        // The npos test comes first so that `text + x` is never formed from it. Each number must
        // fill its side completely, which refuses "720x1280x" and "720 x1280", and an empty side
        // fails in from_chars. The bounds 64 and 8192 are themselves allowed.
        if (x == std::string::npos || w.ec != std::errc() || w.ptr != text + x || h.ec != std::errc() ||
            h.ptr != text + windowSize.size() || width < 64 || height < 64 || width > 8192 || height > 8192) {
            std::fprintf(stderr,
                         "--size: must be WxH with each side from 64 to 8192 pixels (such as 720x1280), not "
                         "%s\nRun with --help for more information.\n",
                         Quoted(windowSize).c_str());
            return 2;
        }
        options.windowWidth = width;
        options.windowHeight = height;
    }
    if (app.count("--safe-area")) {
        std::string why;
        if (!ParseSafeArea(safeArea, options.safeAreaInsets, why)) {
            std::fprintf(stderr, "--safe-area: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
        // Multiplying the sum by four avoids the rounding of a division. On a 720x1280 screen
        // top=96,bottom=48 gives 144 × 4 = 576, well within 1280. The bands may reach 320 pixels
        // of the height and 180 of the width, and exactly a quarter still passes.
        if ((options.safeAreaInsets.left + options.safeAreaInsets.right) * 4 > options.windowWidth ||
            (options.safeAreaInsets.top + options.safeAreaInsets.bottom) * 4 > options.windowHeight) {
            std::fprintf(stderr,
                         "--safe-area: the bands may take at most a quarter of the %dx%d screen's width and "
                         "of its height, not %s\nRun with --help for more information.\n",
                         options.windowWidth, options.windowHeight, Quoted(safeArea).c_str());
            return 2;
        }
    }
    if (!screenshot.empty()) {
        // Without either bound there would be no last frame to write. A bound of 0 counts as
        // given, since only -1 is below zero.
        if (frames < 0 && seconds < 0) {
            std::fprintf(stderr, "--screenshot: needs --frames N or --seconds S\nRun with --help for more information.\n");
            return 2;
        }
        // A folder that is not there would be found only after the whole run.
        std::error_code ec;
        const std::filesystem::path shot(screenshot);
        // A bare file name such as "shot.png" has no parent path. The folder is then ".", as an
        // empty path would be reported as missing.
        const std::filesystem::path folder = shot.has_parent_path() ? shot.parent_path() : ".";
        std::string why;
        // The tests go from the file to its folder, and the first that fails sets the message. The
        // overloads with an error code return false on a failure where the others would throw. A
        // file already at that path is not refused.
        if (std::filesystem::is_directory(shot, ec))
            why = shot.string() + " is a folder, not a file";
        else if (!std::filesystem::exists(folder, ec))
            why = "the folder " + folder.string() + " is not there";
        else if (!std::filesystem::is_directory(folder, ec))
            why = folder.string() + " is not a folder";
        if (!why.empty()) {
            std::fprintf(stderr, "--screenshot: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
        options.screenshot = screenshot;
    }

    if (!boosters.empty() || app.count("--boosters")) {
        auto stock = tanglory::ParseBoosterStock(boosters, &error);
        if (!stock) {
            std::fprintf(stderr, "--boosters: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
        // The stock is moved out of the optional, which has been tested just above and is not used
        // again.
        options.boosters = std::move(*stock);
    }

    // Asking count is enough here, because NonEmptyPath has already refused an empty path.
    if (app.count("--conversion-data")) {
        auto values = tanglory::ReadConversionData(conversionData, &error);
        if (!values) {
            std::fprintf(stderr, "--conversion-data: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
        options.conversionData = std::move(*values);
    }

    if (app.count("--permission")) {
        // Assigned first and tested after, so an error leaves the option unset, but the program
        // returns before that could matter. The error text comes from the parser and only the
        // option's name is added.
        options.permission = tanglory::ParsePermission(permission, &error);
        if (!options.permission) {
            std::fprintf(stderr, "--permission: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
    }
    if (app.count("--permission-answer")) {
        options.permissionAnswer = tanglory::ParsePermissionAnswer(permissionAnswer, &error);
        if (!options.permissionAnswer) {
            std::fprintf(stderr, "--permission-answer: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
    }
    if (openNotification >= 0) options.openNotification = static_cast<int32_t>(openNotification);

    if (app.count("--store-region")) {
        if (!tanglory::IsStoreRegion(storeRegion, &error)) {
            std::fprintf(stderr, "--store-region: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
        // Copied only when it was given and accepted, so the default of HostOptions stands
        // otherwise.
        options.storeRegion = storeRegion;
    }

    if (!dataDir.empty()) {
        std::error_code ec;
        // A folder that does not exist yet is accepted. What is refused is a path that exists as
        // something else, such as a plain file.
        if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec)) {
            std::fprintf(stderr, "--data-dir: %s is not a folder\nRun with --help for more information.\n",
                         dataDir.c_str());
            return 2;
        }
    }
    if (!cloudDir.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(cloudDir, ec) && !std::filesystem::is_directory(cloudDir, ec)) {
            std::fprintf(stderr, "--cloud-dir: %s is not a folder\nRun with --help for more information.\n",
                         cloudDir.c_str());
            return 2;
        }
        // Made absolute against the working directory of this moment. If that fails, the error
        // code is set and the path is used as typed.
        options.cloudDir = std::filesystem::absolute(cloudDir, ec);
        if (ec) options.cloudDir = cloudDir;
    }
    if (!resources.empty()) {
        // Unlike the data folder this one has to pass a check of its own, and the reason it gives
        // is shown to the user.
        if (!tanglory::IsResourceDir(resources, &error)) {
            std::fprintf(stderr, "--resources: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
        // Absolute, so every log line names the folder read whatever the working directory.
        std::error_code ec;
        options.resources = std::filesystem::absolute(resources, ec);
        if (ec) options.resources = resources;
    }

    // The keys are the same four words the --log-level validator admits, so `at` always finds its
    // entry. A level added to one list has to be added to the other.
    static const std::map<std::string, platform::LogType> levels{{"info", platform::LogType::Log},
                                                                 {"warning", platform::LogType::Warning},
                                                                 {"error", platform::LogType::Error},
                                                                 {"off", platform::LogType::Exception}};
    options.logLevel = levels.at(logLevel);
    // "off" also has an entry in the table above, but what turns the log off is this flag.
    options.logEnabled = logLevel != "off";
    options.dataDir = dataDir;
    options.touches = touches;
    // Copied only when given, so an unset option keeps meaning "no such bound" for the host.
    if (frames >= 0) options.frames = frames;
    if (seconds >= 0) options.seconds = seconds;
    options.afterSceneSeconds = afterScene;
    for (const auto& pair : remoteValues) {
        // RemoteValue has made sure there is an equals sign with a key before it. "a=b=c" is
        // stored as "b=c" under "a", and when a key is given twice the later value replaces the
        // earlier.
        auto equals = pair.find('=');
        options.remoteValues[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    // The validators' bounds make these casts exact. An option that was not given stays unset,
    // which is what lets the host draw a new seed for each run.
    if (seed >= 0) options.seed = static_cast<uint32_t>(seed);
    if (leaderboardLoad >= 0) options.leaderboardLoadSeed = static_cast<uint64_t>(leaderboardLoad);
    if (coins >= 0) options.coins = static_cast<int32_t>(coins);
    if (rvTickets >= 0) options.rvTickets = static_cast<int32_t>(rvTickets);
    if (noAdsMinutes >= 0) options.noAdsMinutes = static_cast<int32_t>(noAdsMinutes);
    if (level >= 0) options.level = static_cast<int32_t>(level);
    options.cardAlbum = cardAlbum;
    options.offers = offers->parsed();
    if (offers->parsed() && !offersTap.empty()) options.offersTap = offersTap;
    options.listEvents = events->parsed();
    options.listCards = cards->parsed();
    // Asks for the walk only together with the cards job, whose report it comes before.
    options.walkAlbum = cards->parsed() && walkAlbum;
    if (buy->parsed()) {
        options.buyProduct = productId;
        // Dereferenced without a test, because the option's IsMember list holds back any other
        // word. A new answer has to be added to ParseStoreAnswer as well as to the lists of buy
        // and play.
        options.storeAnswer = *tanglory::ParseStoreAnswer(storeAnswer);
    }
    if (play->parsed() && !playStoreAnswer.empty()) options.playStoreAnswer = *tanglory::ParseStoreAnswer(playStoreAnswer);
    if (account->parsed()) {
        // Safe to decide with one test, as account demands exactly one of its two subcommands.
        options.account = deleteSave->parsed() ? tanglory::AccountAction::Delete : tanglory::AccountAction::SignIn;
        options.accountProvider =
            providerName == "facebook" ? tanglory::AccountProvider::Facebook : tanglory::AccountProvider::Google;
    }
    if (redeem->parsed()) options.redeemCode = giftCode;
    options.shop = shop->parsed();
    if (adFill >= 0) options.adFill = adFill;
    // The plain answer goes in first. The line after the next then overrides it for simulate, but
    // only if --consent was not typed, so "simulate --consent denied" still denies.
    options.consentGranted = consent == "granted";
    // Most players accept the consent form: the scripted month's player does too, unless told.
    if (simulate->parsed() && !app.count("--consent")) options.consentGranted = true;
    // The minutes are at least 1 whenever the option was given, so a plan is never made for a trip
    // of no length.
    if (play->parsed() && backgroundMinutes > 0)
        options.background = tanglory::BackgroundPlan{tanglory::BackgroundPlan::Where::LevelEnd, backgroundMinutes};
    options.rewarded = *tanglory::ParseRewardedChoice(rewarded);
    options.shopPopup = shopPopup;
    options.feedback = feedback;
    if (devtoolCommand->parsed()) {
        // Asked before the actions are read, so a build without the tools says so whatever else is
        // on the command line.
        if (!tanglory::DevToolsBuilt()) {
            std::fprintf(stderr, "devtool: developer tools are not in this build\n");
            return 2;
        }
        tanglory::DevToolRequest request;
        request.inLevel = devtoolInLevel;
        // Fills both the page and the ordered actions from the raw arguments, and its error text
        // names what it could not use.
        if (!tanglory::ReadDevToolActions(argc, argv, &request.page, request.actions, &error)) {
            std::fprintf(stderr, "devtool: %s\nRun with --help for more information.\n", error.c_str());
            return 2;
        }
        options.devtool = std::move(request);
    }
    if (notifications->parsed()) {
        // These three set up a launch, and this job only lists what is scheduled and starts no
        // game. They are refused with a message so that they are not silently ignored.
        for (const char* option : {"--permission", "--permission-answer", "--open-notification"})
            if (app.count(option)) {
                std::fprintf(stderr, "notifications: %s does not go with notifications\nRun with --help for more information.\n",
                             option);
                return 2;
            }
        // The one place where the default folder is filled in here, because this path does not go
        // through RunHost.
        return tanglory::PrintNotifications(dataDir.empty() ? tanglory::DefaultDataDir() : std::filesystem::path(dataDir));
    }
    // Most players allow notifications when the game first asks: the scripted month's player does
    // too, a moment after the dialog shows, unless told otherwise.
    if (simulate->parsed() && !options.permissionAnswer)
        options.permissionAnswer = NativePermissionAnswer{NativePermissionAnswer::Kind::GrantAfter, 2.0};
    if (simulate->parsed()) {
        // The simulation plays many launches over its data directory: never the player's own save
        // by default, and none of the options that shape one run.
        if (dataDir.empty()) {
            // Tested on the text typed, so naming the default folder outright is accepted; only
            // leaving it out is refused.
            std::fprintf(stderr,
                         "simulate: give the simulation its own folder with --data-dir (it does not use the "
                         "default data directory %s unless named)\nRun with --help for more information.\n",
                         tanglory::DefaultDataDir().c_str());
            return 2;
        }
        // The options are looked up on the app and are found even when typed after the word
        // simulate, because fallthrough hands them up to it. --level and --coins are not in the
        // list: they set up the first launch's player.
        for (const char* option : {"--realtime", "--window", "--screenshot", "--frames", "--seconds", "--touches",
                                   "--boosters", "--rv-tickets", "--no-ads-minutes", "--join", "--open-notification"})
            if (app.count(option)) {
                std::fprintf(stderr, "simulate: %s does not go with simulate\nRun with --help for more information.\n",
                             option);
                return 2;
            }
        // Each word has been checked against its option's list during the parse, so each of these
        // parsers has a value to give.
        simulateOptions.spend = *tanglory::ParseSpend(spend);
        simulateOptions.ads = *tanglory::ParseAds(ads);
        simulateOptions.network = *tanglory::ParseNetwork(network);
        simulateOptions.install = *tanglory::ParseInstall(install);
        simulateOptions.adGroup = *tanglory::ParseAdGroup(adGroup);
        // Has to follow the parsing of the install kind just above. An organic install may still
        // be given conversion data.
        if (simulateOptions.install == tanglory::SimulateOptions::Install::Campaign && app.count("--conversion-data")) {
            std::fprintf(stderr, "simulate: --conversion-data does not go with --install campaign (the campaign "
                                 "install brings its own)\nRun with --help for more information.\n");
            return 2;
        }
        // A fixed default, so two simulations with the same options draw the same numbers. A
        // normal run without --seed leaves it unset.
        simulateOptions.seed = seed >= 0 ? static_cast<uint32_t>(seed) : 1;
        // Passed on as text, which has already been read successfully for options.startTime above.
        if (!startTime.empty()) simulateOptions.start = startTime;
        if (killAfterSessions >= 0) simulateOptions.killAfterSessions = killAfterSessions;
        if (sessionFrames > 0) simulateOptions.sessionFrames = sessionFrames;
        // Taken from the options filled further up, so this has to stay below the lines that copy
        // --level and --coins.
        simulateOptions.level = options.level;
        simulateOptions.coins = options.coins;
        return tanglory::RunSimulate(options, simulateOptions);
    }
    // What remains after these tests is play or no subcommand at all, since notifications and
    // simulate have returned by now. play uses its level count and a bare launch gets one level;
    // the other jobs leave playLevels as it was. A new job that should not play levels has to be
    // added to this condition.
    if (!boot->parsed() && !events->parsed() && !cards->parsed() && !buy->parsed() && !account->parsed() && !redeem->parsed() &&
        !shop->parsed() && !offers->parsed() && !devtoolCommand->parsed())
        options.playLevels = play->parsed() ? levelCount : 1;
    if (play->parsed() && !loseLevels.empty()) {
        std::vector<int> levels;
        ParseLevelList(loseLevels, levels);
        for (int number : levels) {
            // With --levels 3 and --lose-levels 2,5 the 2 is put in and the 5 is refused, which
            // ends the program with code 2. There is no lower test, because LevelList admits
            // nothing below 1.
            if (number > levelCount) {
                std::fprintf(stderr,
                             "play: --lose-levels %d is past the %d level(s) the run plays (--levels)\nRun with "
                             "--help for more information.\n",
                             number, levelCount);
                return 2;
            }
            options.loseLevels.insert(number);
        }
    }
    if (play->parsed()) {
        // The levels each list names, checked against the run's level count as --lose-levels is.
        const auto within = [levelCount](const std::string& text, const char* option, std::vector<int>& levels) {
            // An empty text means the option was not given: the list stays empty and the check
            // passes.
            if (text.empty()) return true;
            ParseLevelList(text, levels);
            for (int number : levels)
                if (number > levelCount) {
                    // `option` is the name shown in the message, so the three lists can share this
                    // check and each still be named in its own error.
                    std::fprintf(stderr,
                                 "play: %s %d is past the %d level(s) the run plays (--levels)\nRun with --help for "
                                 "more information.\n",
                                 option, number, levelCount);
                    return false;
                }
            return true;
        };
        // The checks are joined by "or" and stop at the first list that fails, so a command line
        // with several bad lists gets one message.
        std::vector<int> home, retry, boxes;
        if (!within(quitHomeLevels, "--quit-home-levels", home) || !within(quitRetryLevels, "--quit-retry-levels", retry) ||
            !within(lockedBoxLevels, "--locked-box-levels", boxes))
            return 2;
        // true stands for the home button and false for retry. The home levels are written last,
        // so a level named in both lists is left by the home button: 3 in both ends as true.
        for (int number : retry) options.settingsQuits[number] = false;
        for (int number : home) options.settingsQuits[number] = true;
        options.lockedBoxTaps.insert(boxes.begin(), boxes.end());
    }
    // Reached by every job except notifications and simulate, and what the host returns becomes
    // the exit code of the process.
    return tanglory::RunHost(options);
}
