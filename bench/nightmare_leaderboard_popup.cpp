// A frame of the Nightmare board popup (the shipped template) over a full group of 50 rows while
// the player's row glides from the bottom to the top: every row is placed and reranked by hand,
// the list recentred and the sticky row followed each frame. The change is restarted outside the
// timing, and only frames of its glide phase are timed; "allocs_per_frame" counts every heap
// allocation of a timed frame (engine included), which should not grow with the rows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "support/BenchFolder.h"
#include "support/CountingAllocator.h"

using bench_support::allocations;

namespace {

constexpr int kRows = 50;
constexpr double kFrame = 1.0 / 60.0;
// Start delay, lift and closing ranks: the glide begins after about 0.65 s.
constexpr int kFramesBeforeGlide = 42;
// The 49 ranks share 1.5 s: 90 frames of glide, of which the timed ones are safely inside.
constexpr int kGlideFrames = 80;

std::vector<DizivUdedaruveLeaderboardEntry> Group() {
    std::vector<DizivUdedaruveLeaderboardEntry> rows;
    for (int i = 1; i <= kRows; ++i) {
        DizivUdedaruveLeaderboardEntry row;
        row.Rank = i;
        row.Name = "rival" + std::to_string(i);
        row.Tokens = 2000 - 30 * i;
        row.IsPlayer = i == 1;
        row.IsBot = i % 3 == 0;
        rows.push_back(row);
    }
    return rows;
}

void BM_NightmareBoardGlideFrame(benchmark::State& state) {
    BenchFolder folder;
    platform::Engine engine(folder.Options(false));
    auto payload = std::make_shared<DizivUdedaruvePayload>();
    payload->joined = true;
    payload->joinConfirmed = true;
    payload->confirmedTokens = 1970;
    DizivUdedaruveService::SavePayload(payload);

    NightmareLeaderboardPopup::RegisterTemplates();
    platform::GameObject* root = platform::Templates::Build(NightmareLeaderboardPopup::TemplateName);
    auto* popup = root ? root->GetComponent<NightmareLeaderboardPopup>() : nullptr;
    if (!popup) {
        state.SkipWithError("no board template");
        return;
    }
    root->SetActive(true);
    const std::vector<DizivUdedaruveLeaderboardEntry> group = Group();

    long long frames = 0, allocated = 0;
    int sinceStart = kGlideFrames;
    for (auto _ : state) {
        if (sinceStart >= kGlideFrames) {
            state.PauseTiming();
            // Seen last at the bottom, now first: the whole board to climb.
            DizivUdedaruveService::SetLastSeenRank(kRows);
            popup->ApplyEntries(true, group);
            for (int i = 0; i < kFramesBeforeGlide; ++i) engine.Tick(kFrame);
            sinceStart = 0;
            state.ResumeTiming();
        }
        const long long before = allocations.load(std::memory_order_relaxed);
        engine.Tick(kFrame);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        ++sinceStart;
    }
    if (popup->ActiveRowCount() != kRows || !popup->IsRankAnimRunning())
        state.SkipWithError("the board did not glide over 50 rows");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_NightmareBoardGlideFrame);

}  // namespace
