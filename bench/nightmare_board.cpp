// The group board as the leaderboard client makes it from a service answer: the "entries" array
// read row by row (cosmetics normalised, the player's row found by user id), sorted by rank, the
// service's bots dropped and the group completed with simulated rivals.
//  - BM_ParseEntries/50: a full group as the service sends it (20 real members, 30 of its bots);
//  - BM_ParseEntries/5000: an oversized answer of 5,000 rows (a misbehaving service), which the
//    board still cuts to 50 rows.
// The document is parsed once outside the loop: the transport parses the body, not the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "support/BenchFolder.h"

namespace {

platform::JsonDocument Entries(int64_t rows) {
    const char* avatars[] = {"Owl", "Bear", "owl", "Default", "7", "Dragon"};
    const char* frames[] = {"Golden", "Blue", "", "NightmareSilver", "3"};
    platform::JsonDocument entries = platform::JsonDocument::array();
    for (int64_t i = 0; i < rows; ++i) {
        const bool bot = i % 5 >= 2;  // two real members in five
        platform::JsonDocument e = platform::JsonDocument::object();
        e["rank"] = rows - i;  // reversed, so the sort has work
        e["user_id"] = bot ? platform::JsonDocument() : platform::JsonDocument("u-" + std::to_string(i));
        e["name"] = (bot ? "bot" : "player") + std::to_string(i);
        e["avatar"] = avatars[i % 6];
        e["frame"] = frames[i % 5];
        e["total"] = (i % 3 == 0) ? platform::JsonDocument(static_cast<double>(i % 97) + 0.5)
                                  : platform::JsonDocument((i * 37) % 400);
        e["is_bot"] = bot;
        entries.push_back(std::move(e));
    }
    return entries;
}

void BM_ParseEntries(benchmark::State& state) {
    BenchFolder folder;
    platform::Engine engine(folder.Options(false));
    engine.Store()->SetString(DizivUdedaruveLbAuth::UserIdKey, "u-10");
    const platform::JsonDocument entries = Entries(state.range(0));
    for (auto _ : state) {
        auto board = DizivUdedaruveLbHttpApi::ParseEntries(&entries);
        benchmark::DoNotOptimize(board);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseEntries)->Arg(50)->Arg(5000);

}  // namespace
