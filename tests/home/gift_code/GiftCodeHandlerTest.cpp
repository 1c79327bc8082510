/*
 * Checks gift-code redemption from the signing primitives up to the popup on screen. The first
 * tests call pure functions: the MAC, the access token, the claim URL, the reward and error tables
 * and the dots text. The rest share a fixture that joins a fresh engine to a loopback service,
 * where a claim is signed, posted and answered, and its outcome comes back through OnClaimFinished
 * while frames are ticked. Player record, settings, cloud requests and tooltips live in statics,
 * so the fixture clears them around each test. A scripted reply must be registered with Serve
 * before the claim that should receive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GiftCodeTestServer.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "home/gift_code/LoadingPopUp.h"
#include "home/gift_code/RedeemCodePopUp.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/localization/Region.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/InputField.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using gift_code_test::GiftCodeTestServer;
using Type = Reward::Type;

// Used both for the client settings and for the test server, so the two ends agree unless a test
// calls Configure with something else.
constexpr const char* kToken = "jwt-test-token-5e1d";
// 64 characters of the base64url alphabet, as the service shares it.
constexpr const char* kKey = "k3y-0f_the-test_service-0123456789abcdefghijklmnopqrstuvwxyzABCD";

// Builds the vectors whose key or data is one repeated byte: Repeat(0x0b, 20) gives twenty bytes
// of 0x0b.
platform::Bytes Repeat(uint8_t byte, size_t count) {
    return platform::Bytes(count, byte);
}

// RFC 4231: HMAC-SHA256 test vectors (case 5 is the 128-bit truncation).
TEST(GiftCodeSigningTest, HmacSha256MatchesRfc4231) {
    platform::Bytes key4;
    // Counts up from 0x01 to 0x19, which makes a 25-byte key.
    for (uint8_t b = 1; b <= 25; ++b) key4.push_back(b);
    const std::string longKeyData =
        "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
        "to "
        "be hashed before being used by the HMAC algorithm.";
    struct Case {
        const char* name;
        platform::Bytes key;
        platform::Bytes data;
        std::string hex;
    };
    // Cases 6 and 7 use a 131-byte key, longer than the 64-byte block of SHA-256, so they take the
    // path where HMAC hashes the key first. The other keys are shorter than a block and are
    // zero-padded instead.
    const Case cases[] = {
        {"1", Repeat(0x0b, 20), platform::Utf8Bytes("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", platform::Utf8Bytes("Jefe"), platform::Utf8Bytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", Repeat(0xaa, 20), Repeat(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", key4, Repeat(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"5", Repeat(0x0c, 20), platform::Utf8Bytes("Test With Truncation"),
         "a3b6167473100ee06e0c796c2955552b"},
        {"6", Repeat(0xaa, 131),
         platform::Utf8Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", Repeat(0xaa, 131), platform::Utf8Bytes(longKeyData),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mac = platform::HexString(platform::HmacSha256(c.key, c.data));
        // The comparison runs over the length of the expected text. For case 5 that is 32 hex
        // digits, the first 16 bytes of the MAC; for the others it is all 64 digits.
        EXPECT_EQ(mac.substr(0, c.hex.size()), c.hex);
    }
}

// The access token is the unpadded base64url of the MAC over "v1|token|T", the same for the same
// inputs and different for another time or key.
TEST(GiftCodeSigningTest, AccessTokenIsUnpaddedBase64UrlOfTheVersionedMessage) {
    // Time is passed as text and enters the MAC exactly as given, so the caller must send the same
    // digits in the request body that it signed here.
    const std::string token = GiftCodeHandler::AccessToken(kKey, kToken, "1766916000000");
    const std::string mac = platform::BytesToString(platform::HmacSha256(
        std::string_view(kKey), std::string_view("v1|jwt-test-token-5e1d|1766916000000")));
    // The expected value is built by hand from plain base64, so the test does not depend on the
    // URL-safe encoder. Padding is dropped first, then '+' becomes '-' and '/' becomes '_'.
    std::string expected = platform::Base64Encode(mac);
    while (!expected.empty() && expected.back() == '=') expected.pop_back();
    for (char& c : expected) c = c == '+' ? '-' : c == '/' ? '_' : c;
    EXPECT_EQ(token, expected);
    // A 32-byte MAC takes 44 base64 characters including one '=', which leaves 43 without padding.
    EXPECT_EQ(token.size(), 43u);
    EXPECT_EQ(token.find_first_of("=+/"), std::string::npos);
    EXPECT_EQ(GiftCodeHandler::AccessToken(kKey, kToken, "1766916000000"), token);
    // One millisecond more must already change the token, since the time is part of the signed
    // message.
    EXPECT_NE(GiftCodeHandler::AccessToken(kKey, kToken, "1766916000001"), token);
    EXPECT_NE(GiftCodeHandler::AccessToken(std::string(64, 'A'), kToken, "1766916000000"), token);
}

// Covers the values a claim puts into its request. Platforms other than the two phone ones tried
// here are sent as "all", and the claim URL is made by replacing the {0} mark.
TEST(GiftCodeSigningTest, RequestValuesAndAddress) {
    EXPECT_EQ(GiftCodeHandler::PlatformName(platform::RuntimePlatform::IPhonePlayer), "ios");
    EXPECT_EQ(GiftCodeHandler::PlatformName(platform::RuntimePlatform::Android), "android");
    EXPECT_EQ(GiftCodeHandler::PlatformName(platform::RuntimePlatform::LinuxPlayer), "all");
    EXPECT_EQ(GiftCodeHandler::PlatformName(platform::RuntimePlatform::Headless), "all");

    // The code goes in as typed, escaped as a URL component: blanks, case and separators survive.
    EXPECT_EQ(GiftCodeHandler::BuildClaimUrl("https://h", "/c/{0}/claim", " Ab/c?d&1 "),
              "https://h/c/+Ab%2Fc%3Fd%261+/claim");
    // A path with other braces is not a format.
    EXPECT_EQ(GiftCodeHandler::BuildClaimUrl("https://h", "/{x}/{0}", "A"), "https://h/{x}/A");

    EXPECT_TRUE(GiftCodeHandler::IsWellFormedSigningKey(kKey));
    // One character short is refused although the alphabet is right. The next check has the right
    // length, 63 + 1 = 64, but ends in '=', which is outside the base64url alphabet, so length and
    // alphabet are tested separately.
    EXPECT_FALSE(GiftCodeHandler::IsWellFormedSigningKey(std::string(63, 'a')));
    EXPECT_FALSE(GiftCodeHandler::IsWellFormedSigningKey(std::string(63, 'a') + "="));
}

TEST(GiftCodeMappingTest, RewardAndErrorTables) {
    struct RewardCase {
        const char* id;
        // An empty optional means the id has no reward in this game. Such an id is left out of the
        // grant and does not fail the claim.
        std::optional<Reward> expected;
    };
    const RewardCase rewards[] = {
        {"REWARD_COIN", Reward(Type::Coins, 7, "gift_code")},
        {"REWARD_HEART_TIME", Reward(Type::HeartTime, 7, "gift_code")},
        {"REWARD_HAMMER_BOOSTER", Reward(Type::AddSlot, 7, "gift_code")},
        {"REWARD_CLEAN_BOOSTER", Reward(Type::Clean, 7, "gift_code")},
        {"REWARD_SCISSOR_BOOSTER", Reward(Type::MagicBox, 7, "gift_code")},
        {"REWARD_NO_ADS", Reward(Type::NoAd, 7, "gift_code")},
        {"REWARD_CARD_BRONZE", Reward(Type::CABronze, 7, "gift_code")},
        {"REWARD_CARD_SILVER", Reward(Type::CASilver, 7, "gift_code")},
        {"REWARD_CARD_EMERALD", Reward(Type::CAEmerald, 7, "gift_code")},
        {"REWARD_CARD_AMETHYST", Reward(Type::CAAmethyst, 7, "gift_code")},
        {"REWARD_CARD_RUBY", Reward(Type::CARuby, 7, "gift_code")},
        {"REWARD_CARD_GOLD", Reward(Type::CAGold, 7, "gift_code")},
        {"REWARD_CARD_RAINBOW", Reward(Type::CARainbow, 7, "gift_code")},
        {"REWARD_TOKEN_HALLOWEEN", Reward(Type::Event, 7, "hallo_ween")},
        {"REWARD_TOKEN_KEY_COLLECTION", Reward(Type::Event, 7, "token_collection")},
        {"REWARD_TOKEN_HAMMER", Reward(Type::Event, 7, "christmas_minigame")},
        {"REWARD_TOKEN_WINTER_TRINKET", std::nullopt},
        {"reward_coin", std::nullopt},
        {"", std::nullopt},
    };
    // The quantity 7 has to come through unchanged in each mapped row. Ids match exactly, so
    // "reward_coin" in lower case maps to nothing. Event tokens carry their event's name where the
    // other rewards carry "gift_code".
    for (const RewardCase& c : rewards) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(RuviGiftCodeHandler::MapReward({c.id, 7}), c.expected);
    }

    struct ErrorCase {
        const char* code;
        EResponseStatus status;
        const char* term;
    };
    // Service codes and the client's own transport failures go through one table. Matching is
    // exact: PLATFORM_MISMATCH is an invalid code, while MISMATCH_PLATFORM, with the words
    // swapped, falls to the unknown error.
    const ErrorCase errors[] = {
        {"ConnectionError", EResponseStatus::NoInternet, "GIFTCODE_NO_INTERNET"},
        {"SSLException", EResponseStatus::InvalidDeviceTime, "GIFTCODE_INVALID_TIME"},
        {"TIMESTAMP_EXPIRED", EResponseStatus::InvalidDeviceTime, "GIFTCODE_INVALID_TIME"},
        {"CAMPAIGN_EXPIRED", EResponseStatus::CodeExpired, "CODE_EXPIRED"},
        {"OUTSIDE_VALID_TIME_WINDOW", EResponseStatus::CodeExpired, "CODE_EXPIRED"},
        {"CLAIM_LIMIT_REACHED", EResponseStatus::UsageLimit, "REACH_USAGE_LIMIT"},
        {"CAMPAIGN_NOT_FOUND", EResponseStatus::InvalidCode, "INVALID_CODE"},
        {"CAMPAIGN_STATUS_NOT_CLAIMABLE", EResponseStatus::InvalidCode, "INVALID_CODE"},
        {"PLATFORM_MISMATCH", EResponseStatus::InvalidCode, "INVALID_CODE"},
        {"MISMATCH_PLATFORM", EResponseStatus::UnknownError, "GIFTCODE_UNKNOWN_ERROR"},
        {"ProtocolError", EResponseStatus::UnknownError, "GIFTCODE_UNKNOWN_ERROR"},
        {"UnknownError", EResponseStatus::UnknownError, "GIFTCODE_UNKNOWN_ERROR"},
    };
    for (const ErrorCase& c : errors) {
        SCOPED_TRACE(c.code);
        const auto [status, term] = RuviGiftCodeHandler::MapError(c.code);
        EXPECT_EQ(status, c.status);
        // Both sides are C strings, so the text is compared; EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(term, c.term);
    }
}

TEST(LoadingPopUpTest, DotsCycleUpToThree) {
    const std::pair<const char*, const char*> steps[] = {
        {"Loading", "Loading."},   {"Loading.", "Loading.."},   {"Loading..", "Loading..."},
        {"Loading...", "Loading"}, {"Loading.....", "Loading"}, {"", "."},
    };
    // Only the trailing dots decide the next text. Three or more of them are removed, so five dots
    // also go back to "Loading", and an empty label simply gains its first dot.
    for (const auto& [from, to] : steps) EXPECT_EQ(LoadingPopUp::NextDots(from), to) << from;
}

// A fresh engine with the player record, the wait blocker (0.5 s minimum), the game's handler and
// a loopback gift-code service it is configured for.
class GiftCodeClaimTest : public ::testing::Test {
  protected:
    // Half a second is exact in binary, so comparing this float with the double in shownAfter
    // brings in no rounding error.
    static constexpr float kMinimumWait = 0.5f;

    // The engine comes first because the record, the templates and the game objects created below
    // live on it. Its data directory is a temporary one owned by the fixture, so no test sees
    // another's saved data.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
        CloudSyncService::ClearRequests();
        KitTooltipManager::ResetForTests();
        PurchaseSuccessPopup::RegisterTemplate();
        waits = platform::GameObject::Create("Waits")->AddComponent<WaitingResponseManager>();
        waits->minimumWaitTime = kMinimumWait;
        handler = RuviGiftCodeHandler::Instance();
        // The same delegate object is kept as a member so that TearDown can hand it to Remove.
        handler->OnClaimFinished.Add(onFinished);
        Configure(kToken, kKey, server.BaseUrl());
    }
    void TearDown() override {
        // The delegate captures this fixture, so it has to come off before the fixture is
        // destroyed. The handler is null when a test destroyed it and did not find a new one.
        if (handler) handler->OnClaimFinished.Remove(onFinished);
        GiftCodeSettings::Reset();
        platform::Region::SetCurrent("");
        CloudSyncService::ClearRequests();
        KitTooltipManager::ResetForTests();
        TempDataReset();
        GameData::Install(nullptr);
        // The engine goes last, after the statics that were filled while it was running have been
        // reset.
        engine.reset();
    }
    static void TempDataReset() { TempData::IsPauseUpdateCoinBar = false; }

    // Replaces the settings as a whole, so a value changed by an earlier call does not linger. The
    // claim path stays the one the test server listens on.
    void Configure(std::string token, std::string key, std::string base) {
        GiftCodeSettings settings;
        settings.gameOpsUrl = std::move(base);
        settings.claimGiftCodeUri = GiftCodeTestServer::kClaimUri;
        settings.jwtToken = std::move(token);
        settings.signingKey = std::move(key);
        GiftCodeSettings::Set(settings);
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    std::vector<std::string> History() { return GiftCodeHandler::GetPayload().claims_history; }

    // Claims and runs frames (bounded in real time) until the outcome is shown.
    std::optional<GiftCodeOutcome> Claim(const std::string& code, GiftCodeHandler* by = nullptr) {
        // Cleared before the claim starts, so that RunUntilOutcome cannot return the result of an
        // earlier one. The presentations counter is not cleared: it adds up over all claims of a
        // test, and a check for 0 after several claims covers them all.
        outcomes.clear();
        started = platform::Time::timeAsDouble();
        (by ? by : handler)->ClaimGiftCode(code, nullptr, [this] { ++presentations; });
        return RunUntilOutcome();
    }
    std::optional<GiftCodeOutcome> RunUntilOutcome() {
        // The limit is in real time because the reply comes from a real socket, not from game
        // time. Eight seconds leave room for the longest wait scripted here, and the short sleep
        // in the loop lets the server work between frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (outcomes.empty() && std::chrono::steady_clock::now() < deadline) {
            engine->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // No outcome within the limit gives an empty optional, which the callers' ASSERT_TRUE
        // turns into a failure instead of a hang.
        if (outcomes.empty()) return std::nullopt;
        // Measured in game time from the moment Claim stored in started, so the value has meaning
        // only after Claim, not when a test starts the claim through the popup.
        shownAfter = platform::Time::timeAsDouble() - started;
        return outcomes.back();
    }
    bool LogMentions(const std::string& text) {
        for (const auto& entry : log->Entries())
            if (entry.message.find(text) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    // Holds the same secrets that SetUp configures, so a wrongly signed claim is answered 401 and
    // listed in Problems().
    GiftCodeTestServer server{kToken, kKey};
    WaitingResponseManager* waits = nullptr;
    RuviGiftCodeHandler* handler = nullptr;
    std::vector<GiftCodeOutcome> outcomes;
    platform::Delegate<const GiftCodeOutcome&> onFinished{
        [this](const GiftCodeOutcome& outcome) { outcomes.push_back(outcome); }};
    int presentations = 0;
    double started = 0;
    double shownAfter = 0;
};

// The signed claim is accepted by the service; known rewards are granted, the unknown one is left
// out with its log line, the claim id is recorded as progress and pushed to the cloud, and the
// presentation opens only after the blocker's minimum time. Neither secret reaches the log.
TEST_F(GiftCodeClaimTest, SignedClaimGrantsRecordsAndPresents) {
    server.Serve("SPRING-2027",
                 GiftCodeTestServer::Claimed("claim-1", R"([{"id":"REWARD_COIN","quantity":150},)"
                                                        R"({"id":"REWARD_HAMMER_BOOSTER","quantity":2},)"
                                                        R"({"id":"REWARD_MYSTERY","quantity":9}])"));
    GameData* record = GameData::Instance();
    const int32_t coins = record->Coin();
    const int32_t hammers = record->GetCount(BoosterType::AddSlot);
    // The clock must still be 0 here; otherwise the non-zero check after the claim would not show
    // that this grant counted as progress.
    ASSERT_EQ(LocalSaveClock::Get(), 0);
    // Set in lower case on purpose: the request has to carry "VN".
    platform::Region::SetCurrent("vn");
    const int64_t before = platform::DateTime::UtcNow().ToUnixTimeMilliseconds();

    auto outcome = Claim("SPRING-2027");
    ASSERT_TRUE(outcome);
    // The text after << is evaluated only when the expectation fails, and then the list has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(server.Problems().empty()) << server.Problems().front();
    ASSERT_EQ(server.RequestCount(), 1);
    auto sent = platform::TryParseJson(server.Requests().front().body);
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["user_id"], record->Uid());
    EXPECT_EQ((*sent)["region"], "VN");
    EXPECT_EQ((*sent)["platform"], "all");
    // The timestamp travels as decimal text in milliseconds. It must lie between the time taken
    // just before the claim and one minute later, which rules out seconds or a local-time offset
    // of hours.
    const int64_t stamp = std::stoll((*sent)["timestamp"].get<std::string>());
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, before + 60'000);
    EXPECT_EQ(outcome->status, EResponseStatus::Success);
    // Order follows the service's list, with the unknown third entry left out and no gap in its
    // place.
    EXPECT_EQ(outcome->rewards, (std::vector<Reward>{Reward(Type::Coins, 150, "gift_code"),
                                                     Reward(Type::AddSlot, 2, "gift_code")}));
    EXPECT_EQ(record->Coin(), coins + 150);
    EXPECT_EQ(record->GetCount(BoosterType::AddSlot), hammers + 2);
    EXPECT_TRUE(LogMentions("Unknown GiftCode reward id=REWARD_MYSTERY"));

    EXPECT_EQ(History(), std::vector<std::string>{"claim-1"});
    EXPECT_NE(LocalSaveClock::Get(), 0);
    // Exactly one sync request is expected, although two rewards were granted and an id was
    // recorded.
    EXPECT_EQ(CloudSyncService::Requests(), std::vector<SyncReason>{SyncReason::SaveTrigger});

    EXPECT_GT(shownAfter, kMinimumWait);
    EXPECT_EQ(waits->ActiveCount(), 0);
    EXPECT_EQ(presentations, 1);
    auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Rewards(), outcome->rewards);
    EXPECT_EQ(popup->Index(), BigRewardType::Redeemed_Successfull);
    EXPECT_EQ(popup->PlacementClaimCardPack(), "gift_code");
    EXPECT_TRUE(popup->OverrideCoin());

    const std::string body = server.Requests().front().body;
    // 16 is the length of the searched text "access_token":" with its quotes and colon, so the cut
    // starts at the token itself and takes its 43 characters. This relies on the body being
    // compact JSON with no blank after the colon.
    const std::string signature = body.substr(body.find("\"access_token\":\"") + 16, 43);
    for (const std::string& secret : {std::string(kToken), std::string(kKey), signature})
        EXPECT_FALSE(LogMentions(secret)) << secret;
}

// Only an accepted claim with an id never granted here pays: a repeated answer, or a new id the
// service did not mark "claimed", is the usage-limit message and grants nothing.
TEST_F(GiftCodeClaimTest, OnlyANewClaimedIdIsGranted) {
    // Seeds one granted id. Passing false leaves no cloud request behind, and the loop below
    // depends on that when it expects the request list to be empty.
    GiftCodeHandler::SavePayload(GiftCodePayload{{"claim-old"}}, false);
    struct Case {
        const char* code;
        const char* id;
        const char* status;
    };
    // REPEAT fails on the id alone, PENDING and NOSTATUS on the status alone, and NOID on the
    // missing id. "claim-new" can serve twice because a refused claim must not enter the history,
    // which is checked after each case.
    const Case cases[] = {
        {"REPEAT", "claim-old", "claimed"},
        {"PENDING", "claim-new", "pending"},
        {"NOSTATUS", "claim-new", ""},
        {"NOID", "", "claimed"},
    };
    GameData* record = GameData::Instance();
    const int32_t coins = record->Coin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        server.Serve(c.code,
                     GiftCodeTestServer::Claimed(c.id, R"([{"id":"REWARD_COIN","quantity":50}])", c.status));
        auto outcome = Claim(c.code);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->status, EResponseStatus::UsageLimit);
        EXPECT_EQ(outcome->messageTerm, "REACH_USAGE_LIMIT");
        EXPECT_TRUE(LogMentions("Claim GiftCode failed : Already claim, error_code: CLAIM_LIMIT_REACHED"));
        EXPECT_EQ(record->Coin(), coins);
        EXPECT_EQ(History(), std::vector<std::string>{"claim-old"});
        EXPECT_TRUE(CloudSyncService::Requests().empty());
        EXPECT_EQ(presentations, 0);
    }
}

// Every way a claim can fail ends the wait after its minimum time with the mapped message, grants
// nothing and leaves the history alone.
TEST_F(GiftCodeClaimTest, FailuresShowTheirMessageAndChangeNothing) {
    GiftCodeHandler::SavePayload(GiftCodePayload{{"claim-old"}}, false);
    // One second is shorter than the three-second delay of the SLOW reply, so that case ends by
    // time-out and shows the no-internet message before the answer arrives.
    handler->requestTimeoutSeconds = 1;
    struct Case {
        const char* code;
        platform::LoopbackReply reply;
        const char* term;
    };
    // The first four replies carry an error code for the table. The next three have none that can
    // be read, whether the HTTP status is 200 or 500, and end as the unknown error.
    const Case cases[] = {
        {"EXPIRED", GiftCodeTestServer::Error(400, "CAMPAIGN_EXPIRED"), "CODE_EXPIRED"},
        {"CLOCK", GiftCodeTestServer::Error(400, "TIMESTAMP_EXPIRED"), "GIFTCODE_INVALID_TIME"},
        {"OTHERPHONE", GiftCodeTestServer::Error(403, "PLATFORM_MISMATCH"), "INVALID_CODE"},
        {"USEDUP", GiftCodeTestServer::Error(409, "CLAIM_LIMIT_REACHED"), "REACH_USAGE_LIMIT"},
        // A success with nothing in it carries no claim.
        {"EMPTY", GiftCodeTestServer::Json(200, ""), "GIFTCODE_UNKNOWN_ERROR"},
        {"HTML", GiftCodeTestServer::Text(200, "<html>maintenance</html>"), "GIFTCODE_UNKNOWN_ERROR"},
        {"CRASH", GiftCodeTestServer::Text(500, "Internal Server Error"), "GIFTCODE_UNKNOWN_ERROR"},
        {"SLOW", GiftCodeTestServer::Late(std::chrono::milliseconds(3000)), "GIFTCODE_NO_INTERNET"},
    };
    GameData* record = GameData::Instance();
    const int32_t coins = record->Coin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each case so that the log check for EMPTY sees only lines written by that
        // claim.
        log->Clear();
        server.Serve(c.code, c.reply);
        const size_t tooltips = KitTooltipManager::Shown().size();
        auto outcome = Claim(c.code);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->messageTerm, c.term);
        EXPECT_GT(shownAfter, kMinimumWait);
        EXPECT_EQ(waits->ActiveCount(), 0);
        // Compared with the count taken before the claim: each failure adds exactly one tooltip.
        EXPECT_EQ(KitTooltipManager::Shown().size(), tooltips + 1);
        EXPECT_EQ(record->Coin(), coins);
        EXPECT_EQ(History(), std::vector<std::string>{"claim-old"});
        EXPECT_TRUE(CloudSyncService::Requests().empty());
        EXPECT_EQ(presentations, 0);
        // An empty answer is not read for a claim time or id.
        if (std::string(c.code) == "EMPTY") {
            EXPECT_FALSE(LogMentions("claim_time"));
        }
        // Moves game time past the tooltips' minimum spacing, with 0.1 s to spare, so the next
        // case's tooltip is not held back by this one.
        engine->Tick(KitTooltipManager::MinSecondsBetween + 0.1);
    }
    // No claim failed the server's own checks, so the messages above came from the scripted
    // replies and not from a 401.
    EXPECT_TRUE(server.Problems().empty());
}

// Nothing is sent for an empty code or without the secrets or a safe endpoint; each ends as its
// message after the wait.
TEST_F(GiftCodeClaimTest, RefusedBeforeSending) {
    struct Case {
        const char* name;
        std::string code;
        std::string token;
        std::string key;
        std::string base;
        const char* term;
    };
    // Each row spoils one value of an otherwise complete setup. The short key drops its first
    // character, which leaves 63 valid ones, and the last row sends plain http to a host that is
    // not loopback.
    const Case cases[] = {
        {"empty code", "", kToken, kKey, server.BaseUrl(), "INVALID_CODE"},
        {"no token", "A1", "", kKey, server.BaseUrl(), "GIFTCODE_UNKNOWN_ERROR"},
        {"no key", "A1", kToken, "", server.BaseUrl(), "GIFTCODE_UNKNOWN_ERROR"},
        {"short key", "A1", kToken, std::string(kKey).substr(1), server.BaseUrl(), "GIFTCODE_UNKNOWN_ERROR"},
        {"token in clear to another host", "A1", kToken, kKey, "http://gift.example.invalid",
         "GIFTCODE_UNKNOWN_ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.token, c.key, c.base);
        auto outcome = Claim(c.code);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->messageTerm, c.term);
        EXPECT_EQ(waits->ActiveCount(), 0);
        engine->Tick(KitTooltipManager::MinSecondsBetween + 0.1);
    }
    // Counted after all the cases: the server saw no request at all, so each refusal was decided
    // on the client.
    EXPECT_EQ(server.RequestCount(), 0);
    // An empty code is reported under the service's own CAMPAIGN_NOT_FOUND, so it takes the usual
    // mapping to INVALID_CODE and needs no message of its own.
    EXPECT_TRUE(log->Contains("Claim GiftCode failed : Gift Code is empty, error_code: CAMPAIGN_NOT_FOUND"));
    EXPECT_FALSE(LogMentions(kToken));
    EXPECT_FALSE(LogMentions(kKey));
}

// With a response delay the error is handled that much later; the blocker's minimum still holds.
TEST_F(GiftCodeClaimTest, WaitingResponseTimeDelaysTheHandling) {
    // Chosen well above the 0.5 s minimum, so a time over 1.5 s can come only from this delay and
    // not from the blocker.
    handler->SetWaitingTime(1.5f);
    server.Serve("LATER", GiftCodeTestServer::Error(400, "CAMPAIGN_NOT_FOUND"));
    auto outcome = Claim("LATER");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->messageTerm, "INVALID_CODE");
    EXPECT_GT(shownAfter, 1.5);
}

// A history that cannot be read is moved aside untouched and logged; the history starts empty and
// the next claim is recorded normally.
TEST_F(GiftCodeClaimTest, UnreadableHistoryIsKeptAsideAndStartsEmpty) {
    // Four ways to be unreadable: no JSON, an array instead of an object, a history that is text
    // instead of a list, and a list with one entry that is not text. In the last case the good
    // "claim-1" is not salvaged; the whole row is moved aside.
    const char* texts[] = {"not json", "[\"claim-1\"]", R"({"claims_history":"claim-1"})",
                           R"({"claims_history":["claim-1",7]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Written straight to the store, because SavePayload would only produce a readable row.
        Store().SetString(GiftCodeHandler::PAYLOAD_KEY, text);
        log->Clear();
        // Reading is what triggers the repair: this call moves the bad text to a new key and
        // writes an empty history in its place.
        EXPECT_TRUE(History().empty());
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "claim history unreadable"));
        // The copy is recognised by prefix and by content. The prefix alone would not do, since a
        // copy from an earlier round could match it.
        bool kept = false;
        for (const std::string& key : Store().Keys())
            if (key.rfind(GiftCodeHandler::CorruptPayloadPrefix, 0) == 0 &&
                Store().GetString(key, "") == text)
                kept = true;
        EXPECT_TRUE(kept);
        EXPECT_EQ(Store().GetString(GiftCodeHandler::PAYLOAD_KEY, ""), R"({"claims_history":[]})");
    }
    // A row of another kind is moved aside as well.
    Store().SetInt(GiftCodeHandler::PAYLOAD_KEY, 5);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(Store().GetString(GiftCodeHandler::PAYLOAD_KEY, ""), R"({"claims_history":[]})");

    // A missing history is created and saved without counting as progress.
    Store().DeleteKey(GiftCodeHandler::PAYLOAD_KEY);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(Store().HasKey(GiftCodeHandler::PAYLOAD_KEY));
    // Still 0 after the repairs above as well, so rewriting a damaged history does not count as
    // progress either.
    EXPECT_EQ(LocalSaveClock::Get(), 0);

    server.Serve("AFTER", GiftCodeTestServer::Claimed("claim-2", "[]"));
    auto outcome = Claim("AFTER");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, EResponseStatus::Success);
    // A claim with no rewards is still a success, and its id is recorded like any other.
    EXPECT_TRUE(outcome->rewards.empty());
    EXPECT_EQ(History(), std::vector<std::string>{"claim-2"});
}

// The redeem popup sends the typed text; it stays open with the text after an error and closes
// into the show-reward action when the presentation is about to open.
TEST_F(GiftCodeClaimTest, RedeemPopupClosesOnlyForTheRewardPresentation) {
    RedeemCodePopUp::RegisterTemplate();
    auto* popup = FrameManager::Instance()->Push<RedeemCodePopUp>();
    ASSERT_NE(popup, nullptr);
    int closed = 0, shownReward = 0;
    // The two callbacks tell the ways of closing apart: the first is for a plain close, the second
    // for a close that leads to the reward. A successful redeem must run only the second.
    popup->Init([&] { ++closed; }, [&] { ++shownReward; });
    popup->handler = handler;

    server.Serve("WRONG", GiftCodeTestServer::Error(404, "CAMPAIGN_NOT_FOUND"));
    popup->inputField->SetText("WRONG");
    // The popup starts the claim itself, so the clearing that Claim does has to be done by hand
    // before each click.
    outcomes.clear();
    popup->OnClickRedeemButton();
    ASSERT_TRUE(RunUntilOutcome());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->inputField->text(), "WRONG");
    // A sum of zero means that neither callback ran.
    EXPECT_EQ(closed + shownReward, 0);

    server.Serve("RIGHT", GiftCodeTestServer::Claimed("claim-9", R"([{"id":"REWARD_COIN","quantity":5}])"));
    popup->inputField->SetText("RIGHT");
    outcomes.clear();
    popup->OnClickRedeemButton();
    ASSERT_TRUE(RunUntilOutcome());
    // The outcome can be reported before the popup has finished closing, so frames go on until it
    // is inactive. The wait is bounded, and the expectation after it fails if the popup is still
    // open.
    engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 120);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(shownReward, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(), nullptr);

    // Init empties the field for the next opening.
    popup->Init(nullptr, nullptr);
    EXPECT_EQ(popup->inputField->text(), "");
}

// No scene of the game carries a gift-code handler: the popup's redeem makes the game's own, as
// any claim does, instead of dropping the typed code.
TEST_F(GiftCodeClaimTest, RedeemPopupWithoutAHandlerInTheSceneClaimsThroughTheGamesOwn) {
    // Taken off first, while the handler still exists. The pointer is then cleared below so that
    // TearDown does not touch the destroyed object.
    handler->OnClaimFinished.Remove(onFinished);
    platform::Object::DestroyImmediate(&handler->gameObject());
    handler = nullptr;
    // Confirms the starting point: without this, the test could pass through a leftover handler.
    ASSERT_EQ(GiftCodeHandler::Instance(), nullptr);
    RedeemCodePopUp::RegisterTemplate();
    auto* popup = FrameManager::Instance()->Push<RedeemCodePopUp>();
    ASSERT_NE(popup, nullptr);
    popup->Init(nullptr, nullptr);

    server.Serve("WRONG", GiftCodeTestServer::Error(404, "CAMPAIGN_NOT_FOUND"));
    popup->inputField->SetText("WRONG");
    outcomes.clear();
    popup->OnClickRedeemButton();
    // Searched for in the scene and not fetched through Instance(), which gave SetUp a handler on
    // a fresh engine and could do the same here, hiding a click that made none.
    handler = platform::FindObjectOfType<RuviGiftCodeHandler>();
    ASSERT_NE(handler, nullptr) << "the claim made the game's handler";
    // Must be added before more frames run, because the new handler starts without this listener
    // and the outcome arrives during a later tick.
    handler->OnClaimFinished.Add(onFinished);
    const auto outcome = RunUntilOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, EResponseStatus::InvalidCode);
    // The typed code was sent exactly once, so making the handler neither lost the claim nor
    // repeated it.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
