#pragma once
// A fresh engine with a device store in a temporary directory, for player-record tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace test {

class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override { GameData::Install(nullptr); }

    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string StoredText() { return Store().GetString(GameData::Key, "<none>"); }
    GameData& Loaded() {
        GameData::Load();
        return *GameData::Instance();
    }

    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
