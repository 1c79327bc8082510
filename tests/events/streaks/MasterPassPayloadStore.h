#pragma once
// A season-pass record for one test, kept where the game keeps it: the event framework's payload
// store under "master_pass". Store() saves through MasterPassService::SavePayload, so every reader
// (the service, the hearts, the frames, the shop) finds it as in the game.
//
// The store writes into the current engine's device store. A test that runs no engine of its own
// gets one in a temporary directory at the first Store(); a fixture that starts its engine in
// SetUp keeps using that one (keep the scope declared after the engine so it ends first).
//
// At its end (or Clear()) the scope deletes the stored record, drops the service's held pointer
// and lifts the time-cheat block and the new-login-day flag, however the test ends.
#include <memory>

#include "events/EventService.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace test {

class MasterPassPayloadStore {
  public:
    MasterPassPayloadStore() = default;
    explicit MasterPassPayloadStore(const MasterPassPayload& payload) { Store(payload); }
    MasterPassPayloadStore(const MasterPassPayloadStore&) = delete;
    MasterPassPayloadStore& operator=(const MasterPassPayloadStore&) = delete;
    ~MasterPassPayloadStore() { Clear(); }

    // Saves the record as the stored pass record (replacing any) and answers the stored object,
    // the one MasterPassService::FindPayload hands out.
    MasterPassPayload* Store(const MasterPassPayload& payload) {
        EnsureStore();
        MasterPassService::SavePayload(&payload);
        return MasterPassService::FindPayload();
    }

    // No pass record any more; the flags of the run are lifted.
    void Clear() {
        EventService::ResetPayload(MasterPassService::EventId);
        MasterPassService::FindPayload();  // finds nothing and lets go of the record it held
        MasterPassService::_isTimeSkipper = false;
        MasterPassService::_isNewLoginDay = false;
        if (engine_) {
            engine_.reset();
            dir_.reset();
        }
    }

  private:
    void EnsureStore() {
        if (platform::Engine::Current()) return;
        dir_ = std::make_unique<TempDir>();
        platform::EngineOptions options;
        options.dataDir = dir_->path();
        engine_ = std::make_unique<platform::Engine>(options);
    }

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace test
