#pragma once
// The chest drop's home widgets against the small album with a tier table written into the card
// configuration, on a set device clock: the bar (with its reach effect and tooltip) built as the
// home screen builds it, and the model driven through its level-result handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/chest_drop/ui/ChestDropHomeEntries.h"
#include "events/cards/chest_drop/ui/ProgressBarWinStreak.h"
#include "events/cards/chest_drop/ui/StreakAnimProgress.h"
#include "events/cards/chest_drop/ui/TooltipChestDropPanel.h"
#include "events/cards/chest_drop/ui/WinStreakProgress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace chest_drop_ui_test {

// The small album with the tiers (wins needed each), one chest per star level 1 to 5.
inline std::string AlbumWithTiers(const std::vector<int>& required) {
    std::string album = cards_test::SmallAlbum;
    album.erase(album.find_last_of('}'));
    std::string tiers;
    for (size_t i = 0; i < required.size(); ++i)
        tiers += (i ? "," : "") + std::string(R"({"tierIndex": )") + std::to_string(i) + R"(, "chestName": "Chest )" +
                 std::to_string(i + 1) + R"(", "chestIcon": "chest)" + std::to_string(i) + R"(", "frame": "frame)" +
                 std::to_string(i) + R"(", "requiredWinStreak": )" + std::to_string(required[i]) + "}";
    return album + R"(, "chestDropConfig": {"dataTier": [)" + tiers +
           R"(], "dropChestDatas": [{"starLevel": 1}, {"starLevel": 2}, {"starLevel": 3}, {"starLevel": 4},
           {"starLevel": 5}]}})";
}

class ChestDropUiFixture : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        ChestDropService::ResetForTests();
        UseTiers({3, 2, 4});
    }
    void TearDown() override {
        if (play) platform::Object::DestroyImmediate(play);
        ProgressBarWinStreak::bindStep = nullptr;
        ChestDropService::ResetForTests();
        EventPayloadStorage::ForgetAll();
        CardsFixture::TearDown();
    }
    void UseTiers(const std::vector<int>& required) {
        if (platform::Resources::IsCached(CardConfigSO::Path)) platform::Resources::UnloadAsset(CardConfig::Config());
        CardConfig::ForgetConfig();
        WriteConfig(AlbumWithTiers(required));
        ASSERT_NE(ChestDropService::ResolveChestDropConfig(), nullptr);
    }
    // The bar as the home screen builds it, under a stand-in Play button; it wakes (and joins)
    // when the build is done.
    ProgressBarWinStreak* MakeBar() {
        {
            platform::ConstructionScope building;
            play = platform::GameObject::CreateWith<platform::RectTransform>("Play");
            bar = BuildChestDropBar(*play);
        }
        return bar;
    }
    // No saved chest drop, as for a new player (a table's next row).
    void FreshDay() {
        ChestDropService::ResetForTests();
        EventPayloadStorage::ForgetAll();
        Store().DeleteKey("event_chest_drop");
    }
    const CardChestDropConfig& Chest() { return *ChestDropService::ResolveChestDropConfig(); }
    ChestDropPayload& Saved() { return *ChestDropService::GetPayload(); }
    // Draws the open chest out as its popup would.
    void DrawOut() {
        while (StartDropChestRuntime::HasActiveSession(Chest()))
            StartDropChestRuntime::DrawOneCard(Chest(), CardConfig::Config());
    }
    // Runs a routine on the bar to its end (bounded); the frames it took.
    int RunOnBar(platform::Routine routine, int maxFrames = 1200) {
        const platform::RoutineHandle handle = bar->StartCoroutine(std::move(routine));
        int frames = 0;
        while (handle.IsRunning() && frames < maxFrames) {
            engine->RunFrames(1);
            ++frames;
        }
        EXPECT_FALSE(handle.IsRunning()) << "still running after " << maxFrames << " frames";
        return frames;
    }
    TooltipChestDropPanel& Tooltip() { return *bar->tooltipPanel; }

    platform::GameObject* play = nullptr;
    ProgressBarWinStreak* bar = nullptr;
};

}  // namespace chest_drop_ui_test
