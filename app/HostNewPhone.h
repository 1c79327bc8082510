#pragma once
// A player who moves to a new phone (`simulate --new-phone-on DAY`).
//
// The move: the data directory loses what an uninstall removes, the app's own files on the phone
// (the save, the device's ids, the remote answer's cache, the signed-in user, the phone's
// notification schedule and permission, the attribution SDK's first-launch mark ...), and keeps
// what lives on servers or comes with the app (KeptOnMove): the cloud's accounts and documents,
// the store's record of the player's purchases and its signing key, the leaderboard service's
// state and the app's key for it, the analytics and attribution services' journals, and the
// host's inputs. The new phone gets ids of its own.
//
// The restore: the new install boots into the first level as any fresh install; there the player
// taps the level's settings button, the settings' save progress, the Google button (the account
// signed in on the old phone), and, once the Login sync has put the cloud copy on the phone, the
// success popup's continue, which reloads the game at the restored level. Lines: "new phone:
// settings in level N after K taps (no ads yes|no before the sign-in)", "new phone: save progress: Google", "new phone: signed in
// with Google, uid U", "new phone: restored level L, coins C, hearts H, no ads yes|no" once the
// reloaded scene is up. The store gives the owned purchases back at every launch's store start
// (the game's own restore), so the new install's boot has them before the sign-in. Each step
// waits at most kStepBoundSeconds of game time; a wait past it fails the run with "tanglory: new
// phone: ..." (the session stalls). Internal to the host.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostSupport.h"

namespace tanglory {

// The data directory's entries a move to a new phone keeps (server-side or the app's own).
const std::vector<std::string>& KeptOnMove();

// Removes from the data directory what an uninstall removes (every entry but KeptOnMove and
// those the keep callback keeps); answers the names removed, sorted, or none with *error.
std::optional<std::vector<std::string>> RemoveDeviceData(const std::filesystem::path& data,
                                                         bool (*alsoKeep)(const std::filesystem::path&),
                                                         std::string* error);

// The restore through the first level's settings, polled by the play session while a level is in
// play (Start) and then every frame (Poll) until Done.
class NewPhoneRestore {
  public:
    NewPhoneRestore();
    ~NewPhoneRestore();
    NewPhoneRestore(const NewPhoneRestore&) = delete;
    NewPhoneRestore& operator=(const NewPhoneRestore&) = delete;

    static constexpr double kStepBoundSeconds = 30.0;
    static constexpr double kSteadySeconds = 0.3;

    using Step = FlowStep;
    // In a level, with the player's finger up: taps the level's settings button once it can be
    // reached; true once tapped (the restore has started). taps: the pieces taken in the level.
    bool Start(double now, int level, int taps);
    Step Poll(double now);
    // A scene loaded (the reload after the restore).
    void SceneLoaded(const std::string& name);
    bool Started() const;
    bool Finished() const;
    const std::string& Failure() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
