#pragma once
// A player who erases the saved game (`simulate --delete-save-on DAY`): at the ready home screen
// of that day's first launch, before anything else, the player taps the settings button, the
// settings' save progress, and the save-progress popup's delete button (it shows only while
// signed in); reads the delete popup's first screen and confirms; on the "are you sure" screen,
// when the session's draw says so, taps Close once (back to the first screen, read again and
// confirmed again); then confirms. The game deletes the account's cloud copy, signs out, wipes
// the device's progress and restarts in "Gameplay" as a new game; the session plays on from there.
//
// Lines: "delete save: level N, signed in with Google, uid U", "delete save: first screen
// \"<text>\"", "delete save: are you sure? \"<text>\"", "delete save: close (back to the first
// screen)", "delete save: confirm", and, once the restarted scene is up, "delete save: erased
// level N (cloud and device); the game restarted at level L (at \"<scene>\"), signed out". The
// erase is checked before that last line: the account's cloud copy gone from the stand-in's
// documents, nobody signed in, the player record a new game's; anything else fails the run.
// Each step waits at most kStepBoundSeconds of game time; a wait past it fails the run with
// "tanglory: delete save: ..." (the session stalls). Internal to the host.
#include <memory>
#include <string>

#include "HostSupport.h"

namespace tanglory {

class DeleteSaveFlow {
  public:
    // closeOnce: the player taps the second screen's Close once before confirming.
    explicit DeleteSaveFlow(bool closeOnce);
    ~DeleteSaveFlow();
    DeleteSaveFlow(const DeleteSaveFlow&) = delete;
    DeleteSaveFlow& operator=(const DeleteSaveFlow&) = delete;

    static constexpr double kStepBoundSeconds = 30.0;
    static constexpr double kSteadySeconds = 0.3;

    using Step = FlowStep;
    // At the ready home screen: taps its settings button once it can be reached; true once tapped.
    bool Start(double now);
    // Every frame once started, until Done or Failed.
    Step Poll(double now);
    void SceneLoaded(const std::string& name);
    bool Started() const;
    bool Finished() const;
    const std::string& Failure() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
