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
//   with a buy, first the page's first coin pack (its buy button) and the store's answer.
// Each visit prints one line ("visit: settings", "visit: language", "visit: profile avatar 3",
// "visit: shop home_shop", "visit: shop buy <product>"). Each step waits at most
// kVisitStepBoundSeconds of game time; a wait that runs past it ends the run with
// "tanglory: visit: ..." (the session stalls at the popup on screen). Internal to the host
// (Host.cpp's play session polls it).
#include <memory>
#include <optional>
#include <string>

namespace tanglory {

enum class StoreAnswer;

// Which menus a session visits.
struct VisitPlan {
    bool settings = false;
    bool language = false;  // from the settings popup (opens it when settings is off)
    bool profile = false;
    bool shop = false;
    bool shopBuy = false;  // with shop: buys the page's first coin pack
    bool Any() const { return settings || language || profile || shop; }
};

// The month's plan: the day's second session (the only one, with one a day) opens the settings;
// every third day (day 2, 5, ...) the day's last session opens the profile and the language popup;
// every second day (day 1, 3, ...) the day's first session opens the Shop tab, and a whale buys
// its first coin pack there. day counts from 0, slot is the session's place among the day's
// slots (0 for 08:00), perDay the day's slot count.
VisitPlan PlanVisits(int day, int slot, int perDay, bool whale);

// "visit: settings", "visit: language, profile, shop buy" for a plan (for a reader of the lines).
std::string PlanText(const VisitPlan& plan);

class MenuVisits {
  public:
    // storeAnswer: how the store answers the shop's buy (none: no buy, whatever the plan says).
    MenuVisits(const VisitPlan& plan, std::optional<StoreAnswer> storeAnswer);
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
