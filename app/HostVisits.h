#pragma once
// The scripted player's visits to the home screen's menus (`simulate`): before a session's first
// Play tap, once the home screen is ready, the player opens some of the menus a real player opens
// now and then, through the same taps (the input reaches the buttons as a finger would), and
// comes back to the home screen:
// - settings: the settings button, the sound switch off and on, the music switch off and on (the
//   vibration switch where the music one is not offered), the close button;
// - language: from the settings popup, its language button, then the language popup's close;
// - profile: the home avatar, the first unlocked avatar cell that is not the worn one, apply, close;
// - shop: the menu bar's Shop tab, the page read once it stands with its store prices, the Home tab;
//   once a run (simulate sets it on the shop visits until one has looked, and a popup of the home
//   flow with a pack cell may have the look first: HostPackTooltip.h) first the information
//   button of the page's card-pack cell when the page holds one (the guaranteed packs' days), its
//   pack tooltip awaited and closed by a tap on a bare spot of the screen, as a curious player
//   would; with a buy, then the page's first coin pack (its buy button) and the store's answer;
// - album: the menu bar's Card tab (only while it is open: a shut tab is left alone, and a page
//   whose notice says no album runs, "visit: album (level lock)", is only looked at), the first
//   set's tile, now and then a card of its page (HostCardsLook.h), the pager's next arrow, the
//   page's close, the Home tab;
// - stamp card: the home screen's stamp card button, its popup then answered as the home flow's
//   (HostCardsLook.h);
// - home offer: one of the offer buttons of the home screen's left column (the daily reward's and
//   the community's aside), tapped; the popup it opens read once it stands and closed through its
//   close path, with whatever else the tap opened ("visit: home_offer BtnPiggyBank PiggyBankPopup";
//   "visit: home_offer BtnSpecialDeal, tooltip \"<its text>\"" when the tap answers with a tooltip
//   rather than a popup; nothing when no offer button shows).
// Now and then, inside the settings popup (after its switches): the vibration switch off and on;
// the support button (the mail app takes the link and the player comes back after
// kSupportAwaySeconds); the gift-code button, where the player types the plan's code, redeems it,
// waits for the answer (the screen's blocker, then the reward presentation or the error tooltip)
// and closes the code popup; the user id's copy button; a community button (its page
// in the browser, back after kSupportAwaySeconds, the first time its coins' presentation, which
// closes the settings: they are opened again for what follows); then, instead of the close, the save-progress button, the
// Google button (sign-in and the cloud sync), the success popup's continue and the save-progress
// popup's close. Inside the profile popup (after the avatar): the frame tab and its first unlocked
// frame not worn, applied; the change-name button, the field retyped with kPlayerName, save.
// Each visit prints one line ("visit: settings", "visit: language", "visit: profile avatar 3",
// "visit: shop home_shop", "visit: pack tooltip Gold", "visit: shop buy <product>",
// "visit: album set 1 2/4, set 2 1/4", "visit: card 1-3 Rare, owned ×1, new",
// "visit: stamp_card 1/3 (Tier1)",
// "visit: vibration", "visit: support",
// "visit: gift_code <rewards>", "visit: gift_code <message term>, tooltip \"<its text>\"",
// "visit: copy_uid", "visit: community group",
// "visit: account sign-in Google", "visit: frame 2",
// "visit: name <name>"). Each step waits at most
// kVisitStepBoundSeconds of game time; a wait that runs past it ends the run with
// "tanglory: visit: ..." (the session stalls at the popup on screen). Internal to the host
// (Host.cpp's play session polls it).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HostGiftCodes.h"

namespace tanglory {

enum class StoreAnswer;
struct PackTooltipOnce;

// Which menus a session visits.
struct VisitPlan {
    bool settings = false;
    bool language = false;  // from the settings popup (opens it when settings is off)
    bool profile = false;
    bool shop = false;
    bool shopBuy = false;  // with shop: buys the page's first coin pack
    bool shopBundle = false;  // with shopBuy: the page's first bundle in place of its first coin pack
    // With shopBuy, non-zero: a draw of the session's seed picking the card bought among the page's
    // coin cards and bundles that show (page order, coin cards first), in place of the first of them.
    uint64_t shopDraw = 0;
    // With shop, before the buy: the information button of the page's card-pack cell (when the
    // page holds one), its tooltip read and closed by a tap elsewhere.
    bool shopPackTooltip = false;
    // With shop, before the buy: the rotation pack's card among the limited offers, swiped to in the
    // carousel and read ("shop: rotation offer <package>"; "shop: no rotation offer" when the page
    // holds none).
    bool shopRotationCard = false;
    // After the levels, once a session: when the home flow has closed a rotation pack's popup unbought
    // (HomeVisit::TakeRotationClosed), the player looks for the offer in the shop before the next
    // Play tap (a shop visit with shopRotationCard, back to Home).
    bool rotationShop = false;
    // The no-ads bundle's popup, the first time the home flow shows it in the session: its
    // information bubble read and put away before the popup is answered (HomeVisit::SetReadsNoAdsInfo).
    bool noAdsInfo = false;
    // The ad-choice prompt, when the home flow shows it in the session: the player looks at the
    // no-ads offers first ("check offers") and, back at the prompt, goes on (HomeVisit::SetAdChoice);
    // false: it goes on at once.
    bool adChoiceOffers = false;
    // The Swamp Quest main screen, the first time the home flow shows it ready in the session: its
    // speech bubbles looked at before it is answered (HomeVisit::SetSwampTooltip; 0: not).
    uint64_t swampTooltip = 0;
    // The pick-your-poison popup's picks (HomeVisit::SetPickYourPoison): the draw that orders the
    // slots tapped, and whether a player who is not buying picks once to look.
    uint64_t pickYourPoisonDraw = 0;
    bool pickYourPoisonLook = false;
    // The session's look at a card-pack tooltip, wherever the first reachable pack cell shows: a
    // popup of the home flow (HomeVisit::SetPackTooltip) or, with shopPackTooltip, the shop page.
    bool packTooltip = false;
    bool album = false;    // the Card tab, the first set's page and the next one, the star chest, back to Home
    // With album, on the first set's page: the card this draw picks tapped, its enlarged card read
    // and closed (HostCardsLook.h; 0: not).
    uint64_t albumCard = 0;
    // The home screen's stamp card button tapped, its popup then answered as the home flow's showings
    // (HostCardsLook.h).
    bool stampCard = false;
    bool cardTreasures = false;  // buys the card-treasures package at the home screen
    // The card-treasures package as the session's last act, after its levels: back at the home
    // screen the player buys it and leaves the game as soon as the store has delivered, before
    // what the purchase opens can show (the next launch finds it). A last level lost leaves by
    // the lose popup's Home rather than its retry; a last level won that loads the next one in
    // place (the first levels) ends the launch in the level, without the purchase.
    bool cardTreasuresLeaving = false;
    // In the settings popup (each opens it when settings is off):
    bool vibration = false;  // the vibration switch off and on (where the popup offers it)
    bool support = false;    // the support mail, and back in the game
    bool giftCode = false;   // a gift code typed and redeemed
    std::string giftCodeTyped = kPromotionCode;  // what the player types in the code's field
    bool copyUid = false;    // the user-id row's copy button (shown while signed in)
    bool joinGroup = false;  // the community group button: its page, its one-time coins
    bool likePage = false;   // the community page button: the same
    bool account = false;    // save progress: signs in with Google (ends the settings visit)
    // In the profile popup (each opens it when profile is off):
    bool profileFrame = false;  // the frame tab: the first unlocked frame not worn, applied
    bool profileName = false;   // the name changed
    bool profileBadge = false;  // the badge tab: the first badge reached, its information popup
    // The avatar tab: the first locked avatar sold for advertisements, one rewarded ad watched
    // toward it (a player who watches ads; its last ad unlocks and wears it).
    bool profileAd = false;
    // With profile: the first locked avatar sold for coins, bought when the coins reach well past
    // its price (HostVisits.cpp, AddCoinItem).
    bool profileCoins = false;
    // With profile: the frame tab's first locked frame sold for coins, bought as the avatar is.
    bool profileFrameCoins = false;
    // With profileCoins or profileFrameCoins: a player short of the price taps it anyway, and the
    // game opens the shop (closed, back in the profile popup).
    bool coinsShortTap = false;
    // The home screen's offer column, last before the card-treasures package: one of the offer
    // buttons a finger reaches there (the pick, modulo their number, in the column's order; 0: not),
    // tapped as a player curious about the offer does, the popup it opens read and closed.
    uint64_t homeOffer = 0;
    bool Settings() const {
        return settings || language || vibration || support || giftCode || copyUid || joinGroup || likePage || account;
    }
    bool Profile() const {
        return profile || profileFrame || profileName || profileBadge || profileAd || profileCoins ||
               profileFrameCoins;
    }
    // What is visited before the first Play tap (cardTreasuresLeaving comes after the levels).
    bool Any() const { return Settings() || Profile() || shop || album || stampCard || homeOffer != 0 || cardTreasures; }
};

// The package the month's player buys on the first day of each stamp-card window: its Amethyst pack
// is what stamps the card, and nothing else in a month grants one.
inline constexpr const char* kCardTreasuresProduct = "puzzle.tanglory.mirthwind.ca_cardtreasures_s_1";

// The days (from 0) of the once-a-month visits, in the day's settings session.
inline constexpr int kAccountDay = 12;
inline constexpr int kGiftCodeDay = 20;
inline constexpr int kCopyUidDay = 16;
inline constexpr int kJoinGroupDay = 9;
inline constexpr int kLikePageDay = 23;
// The day of the name change, in that day's profile session (a profile day: day % 3 == 2).
inline constexpr int kNameDay = 14;
// The day of the badge tab's look, in that day's profile session (a profile day).
inline constexpr int kBadgeDay = 11;
// What the player types as the new display name (the gift codes: PlanGiftCodes).
inline constexpr const char* kPlayerName = "Mirabel";
// How long the mail app (the support button) or the browser (a community button) keeps the player
// away from the game.
inline constexpr double kSupportAwaySeconds = 2.0;

// The month's plan: the day's second session (the only one, with one a day) opens the settings;
// every third day (day 2, 5, ...) the day's last session opens the profile and the language popup;
// every second day (day 1, 3, ...) the day's first session opens the Shop tab, and a whale buys
// its first coin pack there (every fourth day from day 3, its first bundle instead); every fourth day from day 2 (2, 6, ...) the day's first session opens the
// Card tab's album, and then the album page's star button: the first star chest the player's stars
// buy is bought (its reward popup continued), else the chests are only looked at. In the settings session: the vibration switch every seventh day from
// day 3 (3, 10, 17, 24), the support mail every tenth day from day 6 (6, 16, 26), the failing gift
// code on kGiftCodeDay (PlanGiftCodes), the user id copied on kCopyUidDay, the community group on kJoinGroupDay and the
// community page on kLikePageDay, the sign-in on kAccountDay. In the profile session: a frame every ninth day from
// day 8 (8, 17, 26), the name on kNameDay, the badge tab's first badge (its information popup) on
// kBadgeDay. On a stamp-card day (the run's first day inside a stamp-card window; the caller passes
// it only for a session whose spending buys the package) every session buys the card-treasures
// package, last, and the day's last session buys it once more as the player's last act before leaving
// (cardTreasuresLeaving). Three packs fill the first card in the day's third session, where the
// stamp card's popup collects it; the fourth pack fills a card of four, but only as the player
// leaves, so the next launch's home flow pays it as a completed card not yet collected. day counts
// from 0, slot is the session's place among the day's slots (0 for 08:00), perDay the day's slot count.
VisitPlan PlanVisits(int day, int slot, int perDay, bool whale, bool stampCardDay = false);

// The month's gift codes, by the run's seed: the promotional code (posted on the game's social
// page) is redeemed in the settings session of one of days 3 to 6; on kGiftCodeDay the player tries
// once more and fails: the code mistyped, a code whose usage limit was reached, or an expired one.
int GiftCodeRedeemDay(uint32_t seed);
const char* GiftCodeRetry(uint32_t seed);
// Sets the plan's gift code for the day (a settings session only): the redeem day's code, or the
// retry's on kGiftCodeDay.
void PlanGiftCodes(VisitPlan& plan, int day, uint32_t seed);

// "visit: settings", "visit: language, profile, shop buy" for a plan (for a reader of the lines).
std::string PlanText(const VisitPlan& plan);

class MenuVisits {
  public:
    // storeAnswer: how the store answers the shop's buy (none: no buy, whatever the plan says).
    // packTooltip: the session's one look at a card-pack tooltip, when the home flow's popups may
    // take it too (the shop's look is then had only while it is pending).
    MenuVisits(const VisitPlan& plan, std::optional<StoreAnswer> storeAnswer,
               std::shared_ptr<PackTooltipOnce> packTooltip = nullptr);
    ~MenuVisits();
    MenuVisits(const MenuVisits&) = delete;
    MenuVisits& operator=(const MenuVisits&) = delete;

    static constexpr double kVisitStepBoundSeconds = 10.0;
    // A popup slides in and lays out its rows in its first frames: a finger lands once the button
    // has been reachable this long.
    static constexpr double kSteadySeconds = 0.3;

    enum class Step { Busy, Done, Failed };
    // Called every frame while the player is at "Home", ready for the Play tap; settled: the
    // purchase presentations are done (their coins landed).
    Step Poll(double now, bool settled);
    bool Started() const;
    bool Finished() const;
    const std::string& Failure() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
