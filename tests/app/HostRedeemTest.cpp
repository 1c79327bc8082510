// `tanglory redeem CODE` against no gift-code service and against a loopback one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "home/gift_code/GiftCodeTestServer.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

// The environment's settings file, if any, must not decide the run: each run names its own or none.
RunResult Redeem(const std::string& code, const std::filesystem::path& data,
                 const std::optional<std::filesystem::path>& settings = std::nullopt,
                 const std::string& logLevel = "off") {
    const std::string env = settings ? "env TANGLORY_GIFT_CODE_SETTINGS=" + settings->string() + " "
                                     : std::string("env -u TANGLORY_GIFT_CODE_SETTINGS ");
    return RunCommand(env + host_test::Host() + " redeem " + code + " --seed 3 --log-level " + logLevel + " --data-dir " +
                          data.string(),
                      120);
}

std::optional<platform::JsonDocument> SavedRecord(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return std::nullopt;
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    if (!record || !record->is_object()) return std::nullopt;
    return record;
}

// A well-formed 64-character signing key and a token: test values, shared with the loopback service.
const std::string kToken = "host-test-token";
const std::string kKey(64, 'k');

std::filesystem::path WriteSettings(const std::filesystem::path& folder, const std::string& baseUrl) {
    std::filesystem::create_directories(folder);
    const auto path = folder / "gift_code_settings.json";
    std::ofstream(path) << platform::CompactText(platform::JsonDocument{{"gameOpsUrl", baseUrl},
                                                                        {"claimGiftCodeUri", "/claim/{0}"},
                                                                        {"jwtToken", kToken},
                                                                        {"signingKey", kKey}});
    return path;
}

TEST(HostRedeem, WithoutTheServiceSecretsTheClaimEndsAsAnUnknownErrorAndGrantsNothing) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    RunResult run = Redeem("SPRING24", data);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // A new player: the boot's level first, then Home, where the claim is made.
    EXPECT_NE(run.out.find("[scene] Home\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nredeem: GIFTCODE_UNKNOWN_ERROR\n"), std::string::npos) << run.out;
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    auto store = platform::DeviceStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("gift_code_payload", "<none>").find("claims_history\":[\""), std::string::npos)
        << "no claim recorded";
}

TEST(HostRedeem, APopupTheHomeFlowOpensIsAnsweredBeforeTheClaim) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    // A saved player at level 5, where the flow asks for a rating and waits for the answer.
    ASSERT_EQ(RunCommand(host_test::Host() + " boot --log-level off --after-scene-seconds 0.1 --data-dir " +
                             data.string(),
                         120)
                  .exitCode,
              0);
    {
        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
        ASSERT_TRUE(record && record->is_object());
        (*record)["level"] = 5;
        store->SetString("new_game_data", record->dump());
        store->Flush();
    }
    RunResult run = Redeem("SPRING24", data);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("home flow: RateUsStepSO\nrate us: no\nredeem: GIFTCODE_UNKNOWN_ERROR\n"),
              std::string::npos)
        << run.out;
}

TEST(HostRedeem, AClaimTheServiceGrantsPrintsItsRewardsOnceAndTheSameClaimAgainGrantsNothing) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    gift_code_test::GiftCodeTestServer service(kToken, kKey);
    service.Serve("SPRING24", gift_code_test::GiftCodeTestServer::Claimed(
                                  "claim-1", R"([{"id":"REWARD_COIN","quantity":100},)"
                                             R"({"id":"REWARD_HAMMER_BOOSTER","quantity":1}])"));
    service.Serve("NOSUCH", gift_code_test::GiftCodeTestServer::Error(404, "CAMPAIGN_NOT_FOUND"));
    const auto settings = WriteSettings(dir.path() / "secrets", service.BaseUrl());

    // With the whole log shown: the secrets stay out of it.
    RunResult first = Redeem("SPRING24", data, settings, "info");
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out.find(kToken), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find(kKey.substr(0, 16)), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\nredeem: +100 coins, +1 AddSlot\n"), std::string::npos) << first.out;
    EXPECT_TRUE(service.Problems().empty()) << "the claim was signed and shaped as the service checks";
    auto record = SavedRecord(data);
    ASSERT_TRUE(record);
    const int coins = record->value("coin", 0);

    // The service answers the same claim again: it is on record, so it counts as the limit reached
    // and nothing more is granted.
    RunResult again = Redeem("SPRING24", data, settings);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_NE(again.out.find("\nredeem: REACH_USAGE_LIMIT\n"), std::string::npos) << again.out;
    record = SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("coin", 0), coins);

    // An error answer prints its message term.
    RunResult refused = Redeem("NOSUCH", data, settings);
    EXPECT_EQ(refused.exitCode, 0) << refused.out;
    EXPECT_NE(refused.out.find("\nredeem: INVALID_CODE\n"), std::string::npos) << refused.out;
    EXPECT_EQ(service.RequestCount(), 3);
}

}  // namespace
