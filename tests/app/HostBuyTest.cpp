// The host's `buy` command end to end: the tanglory binary on a fresh data directory, a buy button
// tapped at "Home", the embedded store scripted from the command line, the save read afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

constexpr const char* kCoins = "puzzle.tanglory.mirthwind.coin600";

using HostRun = host_test::RunResult;

HostRun Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(std::string(TANGLORY_BINARY) + " " + args, timeoutSeconds);
}

// The run's "purchase ..." lines, in order.
std::vector<std::string> PurchaseLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("purchase ", 0) == 0) lines.push_back(line);
    return lines;
}

// The "iap_purchase" events of the data directory's analytics journal, in order.
std::vector<platform::JsonDocument> PurchaseEvents(const std::filesystem::path& data) {
    std::vector<platform::JsonDocument> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto entry = platform::TryParseJson(line);
        if (entry && entry->is_object() && entry->value("name", "") == "iap_purchase") events.push_back((*entry)["params"]);
    }
    return events;
}

int SavedCoins(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return -1;
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    return record && record->is_object() ? record->value("coin", -1) : -1;
}

// Each line matches its pattern, and there are as many lines as patterns.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns,
                 const std::string& out) {
    ASSERT_EQ(lines.size(), patterns.size()) << out;
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i] << "\n" << out;
}

const std::string kGranted = std::string("purchase ") + kCoins + R"(: route \d+, granted Coins 600)";

TEST(HostBuy, TheStoresAnswerDecidesWhatTheTapGrantsIntoTheSave) {
    struct Case {
        const char* answer;
        std::vector<std::string> lines;
        int coins;
    };
    const std::string head = std::string("purchase ") + kCoins + ": ";
    const std::vector<Case> cases = {
        {"success", {kGranted}, 600},
        // The same transaction delivered again grants nothing the second time.
        {"twice", {kGranted, head + R"(duplicate \(already granted\), granted nothing)"}, 600},
        {"fail", {head + R"(failed \(PaymentDeclined\))"}, 0},
        {"cancel", {head + R"(failed \(UserCancelled\))"}, 0},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto data = dir.path() / "save";
        const HostRun run = Tanglory(std::string("buy ") + kCoins + " --store-answer " + c.answer +
                                 " --coins 0 --seed 3 --log-level off --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 0) << c.answer << "\n" << run.out;
        // The tap is a player's: on the button at "Home", its label showing the store's price.
        EXPECT_NE(run.out.find(std::string("home: buy ") + kCoins + " ($"), std::string::npos) << run.out;
        ExpectLines(PurchaseLines(run.out), c.lines, run.out);
        EXPECT_EQ(SavedCoins(data), c.coins) << c.answer;
        // One purchase event per granted transaction, with the store's price and currency.
        const auto events = PurchaseEvents(data);
        ASSERT_EQ(events.size(), c.coins > 0 ? 1u : 0u) << c.answer;
        if (!events.empty()) {
            EXPECT_EQ(events[0].value("pack_name", ""), "coin_600") << events[0].dump();
            EXPECT_DOUBLE_EQ(events[0].value("price", 0.0), 1.99) << events[0].dump();
            EXPECT_EQ(events[0].value("currency", ""), "USD") << events[0].dump();
        }
    }
}

TEST(HostBuy, APendingPaymentIsGrantedOnceAtTheNextLaunch) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const std::string common = " --coins 0 --seed 3 --log-level off --data-dir " + data.string();
    HostRun run = Tanglory(std::string("buy ") + kCoins + " --store-answer pending" + common);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ExpectLines(PurchaseLines(run.out), {std::string("purchase ") + kCoins + ": pending"}, run.out);
    EXPECT_EQ(SavedCoins(data), 0);

    // The approval comes with the next start of the store, whatever the run does.
    run = Tanglory("boot --log-level off --after-scene-seconds 1 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ExpectLines(PurchaseLines(run.out), {kGranted}, run.out);
    EXPECT_EQ(SavedCoins(data), 600);

    run = Tanglory("boot --log-level off --after-scene-seconds 1 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(PurchaseLines(run.out).empty()) << run.out;
    EXPECT_EQ(SavedCoins(data), 600);
}

TEST(HostBuy, AProductTheStoreDoesNotSellOrABadAnswerExitsWithTwoBeforeTheSaveIsTouched) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    HostRun run = Tanglory("buy puzzle.tanglory.mirthwind.nosuchpack --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("tanglory: buy: unknown product 'puzzle.tanglory.mirthwind.nosuchpack'"),
              std::string::npos)
        << run.out;
    run = Tanglory(std::string("buy ") + kCoins + " --store-answer later --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    run = Tanglory("buy --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
