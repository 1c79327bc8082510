#pragma once
// The phone goes to the background in the middle of a session (`simulate`, `play --background`):
// a call, a message, and the player comes back. At a calm moment of the play session (at a ready
// home screen before a Play tap, or on the popup that ends a level) the host sends what a phone
// sends: focus lost, then pause. The app is then suspended, no frame runs, while the device's
// clocks move on by the trip's minutes (platform::Suspend); then the return: resume, then focus.
// The game does what it does on a phone: the pause keeps the progress and rebuilds the local
// notifications' plan, the return clears what is scheduled, refreshes the hearts, the timers and
// the banner, and would show an app-open ad when its rules allow one (the format never starts in
// this configuration, so the return shows none). The headless build has no notification service
// yet, so the rebuild schedules nothing: the line says the rebuild and the clearing ran, no more. The host lets the return settle for
// kReturnSettleSeconds of unscaled time (past the half second an app-open ad waits on a return)
// and prints two lines:
//   "background: 4 min (win popup)" (or "home", "lose popup")
//   "background: back, app open ad not shown, notifications rebuilt and cleared, progress saved, hearts 3 -> 4"
// Each part of the second line is read from the game: the app-open manager's opened event, the
// notification service's rebuild count and its flag after the return, the device store's copy of
// the player record once the pause has run (and flushed), the record's hearts before and after.
// Internal to the host (Host.cpp's play session polls it).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tanglory {

struct BackgroundPlan {
    // Where the trip is taken. A home trip is taken at the first ready home screen before a Play
    // tap, or at the first level's end when that comes first (a player the boot sends straight to
    // a level); a level-end trip on the first win or lose popup of the session.
    enum class Where { Home, LevelEnd };
    Where where = Where::LevelEnd;
    int minutes = 4;
};

// The month's plan: one session in three, the trip's place among its block of three sessions
// turning with the block (sessions 1, 5, 9, 10, 14, 18, ...; with three sessions a day, the first
// day's morning, the second day's noon, the third day's evening, and round again), the blocks taking
// turns between the level's end and the home screen, the minutes from a fixed cycle
// (kTripMinutes). sessionIndex counts the month's sessions from 0.
std::optional<BackgroundPlan> PlanBackground(size_t sessionIndex);

inline constexpr int kTripMinutes[] = {4, 9, 2, 15, 6};
// The most minutes one trip may take (the command line's bound for --background).
inline constexpr int kMaxTripMinutes = 24 * 60;

class BackgroundTrip {
  public:
    explicit BackgroundTrip(const BackgroundPlan& plan);
    ~BackgroundTrip();
    BackgroundTrip(const BackgroundTrip&) = delete;
    BackgroundTrip& operator=(const BackgroundTrip&) = delete;

    static constexpr double kReturnSettleSeconds = 1.0;

    enum class At { Home, WinPopup, LosePopup };
    // Whether the trip is still to be taken at this moment of the session (not while a full-screen
    // ad shows).
    bool Due(At at) const;
    // Leaves and comes back at once: focus lost, pause, the suspension, resume, focus back.
    void Leave(At at);
    enum class Step { Busy, Done };
    // Called every frame: Busy while a return settles (kReturnSettleSeconds of unscaled time, a
    // bound of its own), then prints the return's line; Done otherwise.
    Step Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// simulate's counting of the trip lines: "trips", "minutes", "app open ads".
void CountBackgroundLine(const std::string& line, std::map<std::string, int64_t>& counts);
// "summary background: 30 trips, 216 min, 0 app open ads".
std::string BackgroundSummary(const std::map<std::string, int64_t>& counts);

}  // namespace tanglory
