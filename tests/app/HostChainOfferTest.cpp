// The chain offer end to end (its cycle is joined from level 25): at the start of a chain cycle the home flow opens the chain popup by
// itself, the host takes the free front stage as a player's tap does, a spender buys the paid stage
// after it through the store and takes the free one that follows, and the popup is closed at the
// first stage the player does not take; the save holds the climbed stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

std::vector<std::string> ChainLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        // A simulated session's lines come indented under its session line.
        for (const std::string_view indent : {"", "  | "})
            if (line.rfind(indent, 0) == 0) {
                const std::string own = line.substr(indent.size());
                if (own.rfind("chain offer: ", 0) == 0 || own == "home flow: ChainOfferStepSO" ||
                    own.rfind("home flow: closed EndlessOfferPopup", 0) == 0) {
                    lines.push_back(own);
                    break;
                }
            }
    return lines;
}

// A free stage of 50 coins, a store stage, then a free stage of 80 coins.
constexpr const char* kStages =
    R"({"LoopStart":1,"Stages":[)"
    R"({"Id":0,"ChainOfferType":0,"RewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":50,"eventId":""}]}]},)"
    R"({"Id":1,"ChainOfferType":1,"IAPProductId":"puzzle.tanglory.mirthwind.endlesspresents1","RewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":500,"eventId":""}]}]},)"
    R"({"Id":2,"ChainOfferType":0,"RewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":80,"eventId":""}]}]}]})";

// The build's resources with a weekly chain cycle from Monday 08:00 device time (appended, so it
// replaces the shipped UTC-week chain entry: the later entry of an id wins) and the stage list above.
std::filesystem::path ResourcesWithChainCycle(const std::filesystem::path& at) {
    const auto real = std::filesystem::canonical(std::filesystem::path(TANGLORY_BINARY).parent_path() / "resources");
    std::filesystem::create_directories(at / "Configs");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Configs")
            std::filesystem::create_directory_symlink(entry.path(), at / entry.path().filename());
    const char* replaced[] = {"EventCycleDatabaseSO.json", "ChainOfferConfig.json", "EndlessOfferConfig.json"};
    for (const auto& entry : std::filesystem::directory_iterator(real / "Configs")) {
        const auto name = entry.path().filename();
        if (std::find(std::begin(replaced), std::end(replaced), name.string()) != std::end(replaced)) continue;
        if (entry.is_directory())
            std::filesystem::create_directory_symlink(entry.path(), at / "Configs" / name);
        else
            std::filesystem::create_symlink(entry.path(), at / "Configs" / name);
    }
    std::ifstream in(real / "Configs" / "EventCycleDatabaseSO.json");
    auto cycles = platform::TryParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(cycles && cycles->is_object());
    if (cycles) {
        (*cycles)["events"].push_back(platform::TryParseJson(R"({"eventId": "chain_offer", "enabled": true,
            "useTrustTime": false, "resetPayloadOnRevertedTime": false, "scheduleVersion": 1,
            "schedule": {"kind": "WeeklyAtSchedule", "useUTC": false, "startDay": 1, "startHour": 8,
                         "durationHours": 168}})")
                                                  .value());
        std::ofstream(at / "Configs" / "EventCycleDatabaseSO.json") << cycles->dump();
    }
    std::ofstream(at / "Configs" / "ChainOfferConfig.json") << kStages;
    std::ofstream(at / "Configs" / "EndlessOfferConfig.json") << kStages;
    return at;
}

platform::JsonDocument Payload(const std::filesystem::path& data, const char* eventId) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return {};
    auto payload = platform::TryParseJson(store->GetString(std::string("event_") + eventId, ""));
    return payload ? *payload : platform::JsonDocument{};
}

TEST(HostChainOffer, AtTheCycleStartTheFlowOpensTheChainAndTheFreeFrontStageIsTaken) {
    test::TempDir dir;
    const auto save = dir.path() / "save";
    const std::string common = "--seed 5 --log-level off --tz +07:00 --data-dir " + save.string() + " --resources " +
                               ResourcesWithChainCycle(dir.path() / "res").string();
    RunResult run = Tanglory("play " + common + " --level 30 --start-time 2026-01-05T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(ChainLines(run.out), (std::vector<std::string>{
                                       "home flow: ChainOfferStepSO",
                                       "chain offer: stage 0 taken, +50 coins",
                                   }))
        << run.out;
    const auto chain = Payload(save, "chain_offer");
    ASSERT_TRUE(chain.is_object()) << run.out;
    EXPECT_EQ(chain["currentStage"], 1) << run.out;
}

TEST(HostChainOffer, ASpenderBuysThePaidStageAndTakesTheFreeOneAfterIt) {
    test::TempDir dir;
    const auto save = dir.path() / "save";
    // (The week's first buy tap, the one that fails at the store, goes to the season pass before.)
    RunResult run = Tanglory("simulate --days 2 --sessions-per-day 1 --levels-per-session 1 --level 30 --seed 5 "
                             "--spend whale --session-lines --log-level off --tz +07:00 --data-dir " + save.string() +
                             " --resources " + ResourcesWithChainCycle(dir.path() / "res").string() +
                             " --start-time 2026-01-05T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(ChainLines(run.out), (std::vector<std::string>{
                                       "home flow: ChainOfferStepSO",
                                       "chain offer: stage 0 taken, +50 coins",
                                       "chain offer: stage 1 buy puzzle.tanglory.mirthwind.endlesspresents1",
                                       "chain offer: stage 2 taken, +80 coins",
                                   }))
        << run.out;
    const auto chain = Payload(save, "chain_offer");
    ASSERT_TRUE(chain.is_object()) << run.out;
    EXPECT_EQ(chain["currentStage"], 3) << run.out;
    // Counted by the store's completion, not by the tap.
    EXPECT_EQ(chain["IAPBoughtCount"], 1) << run.out;
}

}  // namespace
