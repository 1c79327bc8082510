#pragma once
// A fresh engine with a device store in a temporary directory, for player-record tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "boot/wiring/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "support/TempDir.h"

namespace test {

// A listener on a static event, taken off however the test ends: the events outlive the
// test and would call into its freed locals.
template <class Event, class Callback>
struct Subscription {
    Subscription(Event& event, Callback callback) : event(event), callback(std::move(callback)) {
        event.Add(this->callback);
    }
    ~Subscription() { event.Remove(callback); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Event& event;
    Callback callback;
};

class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // The record's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The coin hook (the Thanksgiving counter as wired) is heard where the record calls it.
        RecordHooks::OnCoinsCollected = [this, wired = RecordHooks::OnCoinsCollected](int32_t amount) {
            if (coinsCollected) coinsCollected(amount);
            if (wired) wired(amount);
        };
    }
    void TearDown() override {
        GameData::Install(nullptr);
        wiring::UnwireFoundation();
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    // Called with each amount the record hands to its coin hook, before the wired hook runs.
    std::function<void(int32_t)> coinsCollected;
    std::string StoredText() { return Store().GetString(GameData::Key, "<none>"); }
    GameData& Loaded() {
        GameData::Load();
        return *GameData::Instance();
    }

    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
