/*
 * Gives card tests a running engine whose config, saved state, remote switches and clock they can
 * set. SetUp builds these in order, and TearDown clears the static card state before it drops the
 * engine. Config files go into a temporary resources folder, while remote switches go into the
 * engine's store. The accessors reach through the engine, GameData and CardConfig singletons, so
 * they are usable only between SetUp and TearDown.
 */
#pragma once
// A small album for the card tests: two sets of three cards, pack data for Bronze, Silver,
// Amethyst and Ruby, the album switched on and a level-30 player, on a fresh store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace cards_test {

// The gaps give tests uneven cases: only c12 states a rarity, s2 has no cardSetNew, and the new
// season has no grandRewards. The largest pack holds 6, as many as the album has cards. Changing
// ids, amounts or order here changes what tests built on this fixture see.
inline const char* SmallAlbum = R"({
  "isCardEventEnabled": true,
  "cardRarityConfigs": [{"type": 0, "starCard": 1, "starDuplicate": 1}, {"type": 2, "starCard": 3, "starDuplicate": 3}],
  "packCardDatas": [{"type": 0, "quantity": 2}, {"type": 4, "quantity": 4}, {"type": 6, "quantity": 5},
                    {"type": 7, "quantity": 6}],
  "starChestData": {"starChestDatas": [{"starRequire": 50, "type": 0, "rewards": [{"type": 0, "amount": 100}]}]},
  "cardCollectionAlbum": {
    "guid": "col",
    "cardAlbums": [
      {"guid": "s1", "atlasSetPath": "Atlas/old1", "atlasSeason2SetPath": "Atlas/new1",
       "cardUnitDatas": [{"guid": "c11", "spriteResourceName": "a", "spriteResourceNameSeasonNew": "a2"},
                         {"guid": "c12", "rarity": 2}, {"guid": "c13"}],
       "cardSetOld": {"normalRewards": {"type": 0, "amount": 100}, "grandRewards": {"type": 0, "amount": 200}},
       "cardSetNew": {"normalRewards": {"type": 0, "amount": 110}, "grandRewards": {"type": 0, "amount": 210}}},
      {"guid": "s2", "cardUnitDatas": [{"guid": "c21"}, {"guid": "c22"}, {"guid": "c23"}],
       "cardSetOld": {"normalRewards": {"type": 2, "amount": 1}, "grandRewards": {"type": 3, "amount": 2}}}
    ],
    "cardCollectionOldSeason": {"normalRewards": [{"type": 0, "amount": 1000}, {"type": 16, "amount": 1}],
                                "grandRewards": [{"type": 0, "amount": 2000}]},
    "cardCollectionNewSeason": {"normalRewards": [{"type": 0, "amount": 1500}]}
  }
})";

class CardsFixture : public ::testing::Test {
  protected:
    // The engine comes first because SetRemote writes through its store. The clock is fixed last,
    // at a known UTC moment, so time-based checks do not depend on the day of the run.
    void SetUp() override {
        // The shipped default table of remote values, so the switches have their rows.
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        auto record = GameData::CreateGameData();
        // The level is set before the record is moved into Install; afterwards the local pointer
        // is empty and Game() is the way to it.
        record->level = 30;
        GameData::Install(std::move(record));
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        SetRemote("turn_on_card_album", true);
        SetRemote("card_collection_feature", true);
        WriteConfig(SmallAlbum);
        SetNow("2026-08-10T10:00:00Z");
    }
    // These singletons outlive a test object, so whatever is left set here would leak into the
    // next test. A test that changes other static state must restore it itself.
    void TearDown() override {
        CardAlbumSaveService::Forget();
        CardData::Reset();
        CardConfig::ResetCloudSave();
        CardConfig::ForgetConfig();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    // The temporary stream closes at the end of its statement, so the whole text is on disk before
    // the cached config is dropped and the next Config() call reads it. Fetch Album() and Card()
    // references again after calling this.
    void WriteConfig(const std::string& text) {
        auto file = resources.path() / "Configs" / "CardConfigSO.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        CardConfig::ForgetConfig();
    }
    // Takes a path relative to the resources folder, without the .json ending. It drops no cache,
    // so write the file before the code under test loads it.
    void WriteResource(const std::string& path, const std::string& text) {
        auto file = resources.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Switches are stored as the integers 1 and 0 under the remote key itself.
    void SetRemote(const char* key, bool on) { Store().SetInt(key, on ? 1 : 0); }
    // A text that does not parse marks the test failed but does not stop it, since EXPECT_TRUE is
    // not fatal; later failures may follow from that.
    static platform::DateTime At(const std::string& text) {
        platform::DateTime value;
        EXPECT_TRUE(platform::DateTime::TryParse(text, value)) << text;
        return value;
    }
    void SetNow(const std::string& utc) { platform::DeviceClock::SetUtcNow(At(utc)); }
    void SetAlbumStart(const std::string& text) { Game().SetTimeStartPlayCardAlbumEvent(At(text)); }

    platform::DeviceStore& Store() { return *engine->Store(); }
    GameData& Game() { return *GameData::Instance(); }
    CardConfigSO& Config() { return *CardConfig::Config(); }
    CardCollectionAlbum& Album() { return Config().cardCollectionAlbum; }
    // Both indices count from zero and must stay inside the loaded album: in SmallAlbum, Card(0,
    // 1) is c12.
    CardUnitData& Card(int set, int card) { return Album().cardAlbums[set].cardUnitDatas[card]; }
    // Sets exactly one copy of each card, so the album is complete without duplicates; higher
    // counts are overwritten too.
    void OwnAll() {
        for (auto& set : Album().cardAlbums)
            for (auto& card : set.cardUnitDatas) card.SetQuantity(1);
    }
    std::string AlbumText() { return Store().GetString(CardAlbumSaveService::Key, "<none>"); }

    // Members are destroyed in reverse order, so the engine goes before the folders it was given
    // even if TearDown did not run.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture logs;
};

}  // namespace cards_test
