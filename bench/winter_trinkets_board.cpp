// The Winter Trinkets board as the popup builds it, with the mini-game switched on for the run:
//  - OpenBoard: the board popup shown again (hidden at once between showings) on a 9 x 9 layout
//    with every other block broken and six trinkets, two of them collected: the record read, the
//    81 pooled blocks placed and set up from blockIdLeft, the header and the trinkets laid out.
//  - StandingBySet / StandingByWalk: the board's question "is block id still standing?" for every
//    cell of boards of 6 x 6 to 12 x 12 with every other block left, asked through a hashed set
//    made from the stored list once per build (what the popup does) and, for comparison, by
//    walking the stored list for every cell.
// items_per_second is boards built per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"
#include "shop/offers/christmas/WinterTrinketsSessionHooks.h"
#include "support/BenchFolder.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr int64_t kNow = 1797750000;  // December 2026

WinterTrinketsGem Gem(ItemType type, std::vector<int32_t> cells) {
    WinterTrinketsGem gem;
    gem.itemType = type;
    gem.gemPosIds = std::move(cells);
    return gem;
}

class WinterTrinketsWorld {
  public:
    WinterTrinketsWorld() {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kNow));
        engine_ = std::make_unique<platform::Engine>(folder_.Options(false));
        Forget();
        ChristmasIapService::OverrideMinigameSwitchForTests(true);
        RegisterWinterTrinketsSessionHooks();
        GameData::Install(GameData::CreateGameData());
        ChristmasIapService::DoneFristTimeChristmasMiniGame();
        ChristmasIapService::DoneFristTimeChristmasMiniGame();

        layouts_ = platform::ScriptableObject::CreateInstance<WinterTrinketsLayoutConfig>();
        WinterTrinketsLayout layout;
        layout.width = 9;
        layout.height = 9;
        layout.winterTrinketsGems = {Gem(ItemType::Item_1x2_Bow, {0, 1}),          Gem(ItemType::Item_1x1_Ball, {4}),
                                     Gem(ItemType::Item_2x2_Snow, {20, 21, 29, 30}), Gem(ItemType::Item_1x2_Sock, {45, 54}),
                                     Gem(ItemType::Item_3x1_Ribbon1, {60, 61, 62}),  Gem(ItemType::Item_1x1_Ball, {80})};
        WinterTrinketsLayoutSet set;
        set.winterTrinketsLayouts.assign(4, layout);
        layouts_->winterTrinketsLayoutSet = {set};
        WinterTrinketsLayoutConfig::SetOverride(layouts_);
        stages_ = platform::ScriptableObject::CreateInstance<WinterTrinketsConfig>();
        stages_->stages.resize(4);
        WinterTrinketsConfig::SetOverride(stages_);
        WinterTrinketsPopup::RegisterTemplates();

        auto payload = std::make_shared<WinterTrinketsPayload>();
        payload->isInitialized = payload->startedSession = payload->startedMinigame = true;
        payload->lastLoginUnixTime = kNow;
        payload->endEventUnixTime = kNow + 7 * 86400;
        ChristmasIapService::SavePayload(payload);
        auto record = MiniGameData1::CreateGameData();
        for (int32_t id = 0; id < 81; id += 2) record->blockIdLeft.push_back(id);
        record->itemRewardType = {0, 1};
        record->pickaxes = 50;
        MiniGameData1::SetInstance(std::move(record));
    }
    ~WinterTrinketsWorld() {
        MiniGameData1::SetInstance(nullptr);
        GameData::Install(nullptr);
        engine_.reset();
        WinterTrinketsLayoutConfig::SetOverride(nullptr);
        WinterTrinketsConfig::SetOverride(nullptr);
        ChristmasIapService::OverrideMinigameSwitchForTests(std::nullopt);
        UnregisterWinterTrinketsSessionHooks();
        Forget();
        platform::DeviceClock::Reset();
    }

    WinterTrinketsPopup* Open() {
        return FrameManager::Instance()->Push<WinterTrinketsPopup>(WinterTrinketsPopup::TemplateName);
    }

  private:
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }

    BenchFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    WinterTrinketsLayoutConfig* layouts_ = nullptr;
    WinterTrinketsConfig* stages_ = nullptr;
};

void BM_OpenBoard(benchmark::State& state) {
    WinterTrinketsWorld world;
    WinterTrinketsPopup* popup = world.Open();
    int32_t left = 0;
    for (auto _ : state) {
        popup->Hide(nullptr, true);
        popup = world.Open();
        left = popup->CurrentGemLeft();
        benchmark::DoNotOptimize(left);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["trinkets_left"] = static_cast<double>(left);
}
BENCHMARK(BM_OpenBoard);

std::vector<int32_t> EveryOther(int32_t cells) {
    std::vector<int32_t> left;
    // Stored in the order the taps left them, not sorted.
    for (int32_t id = cells - 1; id >= 0; id -= 2) left.push_back(id);
    return left;
}

void BM_StandingBySet(benchmark::State& state) {
    const auto edge = static_cast<int32_t>(state.range(0));
    const std::vector<int32_t> left = EveryOther(edge * edge);
    int32_t standing = 0;
    for (auto _ : state) {
        const std::unordered_set<int32_t> lookup(left.begin(), left.end());
        standing = 0;
        for (int32_t id = 0; id < edge * edge; ++id) standing += lookup.count(id) ? 1 : 0;
        benchmark::DoNotOptimize(standing);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["standing"] = static_cast<double>(standing);
}
BENCHMARK(BM_StandingBySet)->Arg(6)->Arg(9)->Arg(12);

void BM_StandingByWalk(benchmark::State& state) {
    const auto edge = static_cast<int32_t>(state.range(0));
    const std::vector<int32_t> left = EveryOther(edge * edge);
    int32_t standing = 0;
    for (auto _ : state) {
        standing = 0;
        for (int32_t id = 0; id < edge * edge; ++id)
            standing += std::find(left.begin(), left.end(), id) != left.end() ? 1 : 0;
        benchmark::DoNotOptimize(standing);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["standing"] = static_cast<double>(standing);
}
BENCHMARK(BM_StandingByWalk)->Arg(6)->Arg(9)->Arg(12);

}  // namespace
