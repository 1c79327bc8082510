#pragma once
// Asks the store once per run whether a newer version of the app is out; the card-collection
// home panel reads the answer to ask the player to update. The check never starts an update, and
// every way it ends (answer, error, a request that could not start) completes it, so a listener
// is never left waiting. One component for the run, made on first use and kept across scenes; it
// starts the check when it is created.
#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/services/store_prompts/StorePrompts.h"

class InAppUpdateChecker : public CV_Singleton<InAppUpdateChecker> {
  public:
    // Raised once, when the check has completed (whatever its outcome). Listeners added after
    // that are not called for this run: read HasChecked first.
    platform::Event<> OnCheckCompleted;

    void Awake() override;

    // Starts the check unless one is running or it has been done this run.
    void RequestUpdateInfo();

    bool IsUpdateAvailable() const { return isUpdateAvailable_; }
    bool HasChecked() const { return hasChecked_; }
    bool IsCheckingUpdate() const { return isCheckingUpdate_; }

  private:
    platform::Routine CheckUpdateIE();
    void Complete();

    bool isCheckingUpdate_ = false;
    bool isUpdateAvailable_ = false;
    bool hasChecked_ = false;
};
