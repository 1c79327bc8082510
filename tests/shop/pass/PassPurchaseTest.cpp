/*
 * Checks what buying a season pass does to the pass record, the player and the reports, from
 * single reward helpers up to a purchase delivered by the store. The fixture writes a table of
 * skins, starts an engine on it and collects heart, profile and resource notifications as text in
 * one trace. Tests install a pass record, run the purchase on it directly, through the purchase
 * manager's route or through the store road, then read record, coins, flags and trace. Much of
 * that state is global, so table-driven tests reset what they compare between rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/PassPurchaseRewardPlan.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "platform/engine/GameObject.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "events/streaks/season_pass/PassIAPPurchase.h"
#include "events/streaks/season_pass/PassPurchaseRewardGranter.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/support/StoreRoad.h"
#include "shop/support/WriteSnapshots.h"
#include "support/TempDir.h"

namespace {

// Every skin: stage 0 at 0 tokens, then 10 tokens a stage up to stage 15 (thresholds 0, 10, ..., 150),
// written after stage 0 so the table has to be sorted. Stage 0's premium reward is 100 coins per
// skin number and the golden frame; stage 1's is 7 coins.
std::string PassSkin(int eventId) {
    // tokenRequired is the step from one stage to the next, so the thresholds are running sums:
    // stage 12 is reached at 120 tokens. The loop's entries end in a comma because stage 0 is
    // still to follow.
    std::string stages;
    for (int stage = 1; stage <= 15; ++stage)
        stages += R"({"stage": )" + std::to_string(stage) + R"(, "tokenRequired": 10, "premiumRewardPreview": )" +
                  R"({"chestType": 0, "rewards": [{"type": 0, "amount": 7}]}}, )";
    // For a frame the amount is the frame's id, not a number of frames. Skin 2, for example, gives
    // 100 * 3 = 300 coins and frame 9.
    stages += R"({"stage": 0, "tokenRequired": 0, "chosen": "a note the reader skips", "premiumRewardPreview": )"
              R"({"chestType": 0, "rewards": [{"type": 0, "amount": )" +
              std::to_string(100 * (eventId + 1)) + R"(}, {"type": 21, "amount": 9}]}})";
    const std::string id = std::to_string(eventId);
    return R"({"eventId": )" + id + R"(, "config": {"stages": [)" + stages + R"(]}, "premiumPassIAP": "pass.premium.)" +
           id + R"(", "ultimatePassIAP": "pass.ultimate.)" + id + R"("})";
}

// The ids have to match the ones PassSkin writes, since a product is assigned to a skin by
// comparing this text.
std::string Premium(int skin) { return "pass.premium." + std::to_string(skin); }
std::string Ultimate(int skin) { return "pass.ultimate." + std::to_string(skin); }

// A pass configuration with four skins, a profile catalogue, a fresh player record and an
// analytics backend of the test's own; heart, profile and resource notifications land in one trace.
class PassPurchaseTest : public ::testing::Test {
  protected:
    // The order matters: the files are written before the engine starts on their directory, the
    // configuration is read once the engine runs, and the delegates come last so that the trace
    // holds nothing from the set-up.
    void SetUp() override {
        WriteAsset("MasterPassConfigManagement", "{\"allData\": [" + PassSkin(0) + ", " + PassSkin(1) + ", " +
                                                     PassSkin(2) + ", " + PassSkin(3) +
                                                     (withSkinWithoutPurchase ? ", " + PassSkin(4) : "") + "]}");
        // The avatar's place in this list is what the profile event reports: the third entry gives
        // profile_change_avatar_3, whatever its avatarType.
        WriteAsset("ProfileConfig", R"({"listAvatarRewards": [{"avatarType": 0}, {"avatarType": 2}, {"avatarType": 9}]})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        // The feature events go through the analytics bridge, which holds them until it is ready.
        backend_test::RunUntilReady(*engine);
        // Cleared after the bridge is ready, because events held until then go out during that
        // wait and would be taken for the test's own.
        RuzIRE::ClearSentEvents();
        ResetTempData();
        GameConst::OnChangeHeart.Add(onHeart);
        GameConst::OnChangeProfile.Add(onProfile);
        ResourceEvents::OnResource.Add(onResource);
    }
    void TearDown() override {
        // The delegates capture this fixture and the events are global, so one left behind would
        // write to a trace that no longer exists.
        GameConst::OnChangeHeart.Remove(onHeart);
        GameConst::OnChangeProfile.Remove(onProfile);
        ResourceEvents::OnResource.Remove(onResource);
        passStore.Clear();
        ResetTempData();
        RuzIRE::ClearSentEvents();
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        GameData::Install(nullptr);
        engine.reset();
    }
    // These flags are static and outlive a test, so they are reset on both sides of it, and also
    // between table rows that compare them.
    static void ResetTempData() {
        TempData::PurchasedMasterPassTicket = false;
        TempData::PreMasterPassTokenCollectedForPopup = 0;
        TempData::UseUpdateMasterPassTokenCollectPopup = false;
    }
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the engine or a catalogue reads it.
        std::ofstream(file) << text;
    }
    // The live pass record of the skin with the tokens.
    MasterPassPayload* InstallPass(int32_t skin, int32_t tokens) {
        MasterPassPayload pass;
        pass.eventId = skin;
        pass.tokens = tokens;
        // The local record is handed to the store, and the caller gets the one the service finds.
        // Tests change that live record through the pointer; after another InstallPass they use
        // the new result and not the old pointer.
        passStore.Store(pass);
        return MasterPassService::FindPayload();
    }
    // The "stage" of every "feature_stage" event of the feature, in order.
    std::vector<std::string> StageEvents(const std::string& feature) const {
        std::vector<std::string> stages;
        for (const auto& event : analytics->Events("feature_stage"))
            if (event.Find("name") && event.Find("name")->Text() == feature) stages.push_back(event.Find("stage")->Text());
        return stages;
    }
    bool SentFirebase(const std::string& name) const {
        for (const auto& sent : RuzIRE::SentFirebaseEvents())
            if (sent == name) return true;
        return false;
    }
    GameData& Record() { return *GameData::Instance(); }

    // A fifth skin in the table, with products but no purchase of its own.
    bool withSkinWithoutPurchase = false;
    // The directories are declared before the engine and so are destroyed after it, since the
    // engine works on files in them.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    // One list for the three kinds of notification, so that comparing it checks their order across
    // kinds as well as their content, for example "earn heart 3 reward summer_pass" followed by
    // "heart +3".
    std::vector<std::string> trace;
    platform::Delegate<ChangeHeartArgs> onHeart{[this](ChangeHeartArgs e) {
        trace.push_back(std::string("heart ") + (e.IsAddition ? "+" : "-") + std::to_string(e.DeltaHeart));
    }};
    platform::Delegate<ChangeProfileArgs> onProfile{[this](ChangeProfileArgs) { trace.push_back("profile"); }};
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        trace.push_back("earn " + e.name + " " + std::to_string(e.amount) + " " + e.reason + " " + e.placement);
    }};
};

TEST_F(PassPurchaseTest, StageZeroIsAppendedOnceToTheListTheRewardSetUses) {
    // The optional tells a missing list from an empty one: an absent value is passed as a null
    // pointer, and both give {0}. The list is not sorted, so 0 goes to the end: {2, 3} becomes {2,
    // 3, 0}.
    struct Case {
        const char* name;
        std::optional<std::vector<int32_t>> claimed;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"already holds 0", std::vector<int32_t>{0, 3}, {0, 3}},
        {"0 appended after the others", std::vector<int32_t>{2, 3}, {2, 3, 0}},
        {"empty list", std::vector<int32_t>{}, {0}},
        {"no list", std::nullopt, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PassIAPPurchase::AppendStageZero(c.claimed ? &*c.claimed : nullptr), c.expected);
    }

    // The flag picks the list: true marks the claims kept after the card album started, false the
    // pass's own. Stage 4 in the second list shows that marking adds to earlier claims instead of
    // replacing them.
    MasterPassPayload pass;
    pass.premiumStageClaimed = {4};
    PassIAPPurchase::MarkStageZeroClaimed(&pass, true);
    EXPECT_EQ(pass.premiumStageClaimedAfterStartCardAlbum, (std::vector<int32_t>{0}));
    EXPECT_EQ(pass.premiumStageClaimed, (std::vector<int32_t>{4})) << "the other reward set's list is kept";
    PassIAPPurchase::MarkStageZeroClaimed(&pass, false);
    EXPECT_EQ(pass.premiumStageClaimed, (std::vector<int32_t>{4, 0}));
    PassIAPPurchase::MarkStageZeroClaimed(nullptr, false);  // nothing to mark, no crash
}

// The new total is the threshold of the stage ten above the current one, not the old tokens plus a
// fixed sum. 4 tokens are stage 0, so the target is stage 10 at 100. 125 tokens are stage 12, and
// 12 + 10 is past the end, so the target is stage 15 at 150 and stages 13 to 15 are reported. 400
// is already beyond the target and stays.
TEST_F(PassPurchaseTest, UltimateLiftsTokensTenStagesCappedAtTheLastAndReportsEachCrossedStage) {
    struct Case {
        const char* name;
        int32_t skin;
        int32_t tokens;
        int32_t expectedTokens;
        std::string feature;
        std::vector<std::string> stages;
    };
    const Case cases[] = {
        {"from stage 0 to stage 10", 0, 4, 100, "master_pass", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"three stages below the last", 2, 125, 150, "summer_pass", {"13", "14", "15"}},
        {"at the last stage's threshold", 3, 150, 150, "halloween_pass", {}},
        {"tokens beyond the target are kept", 0, 400, 400, "master_pass", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->ClearRecords();
        RuzIRE::ClearSentEvents();
        ResetTempData();
        trace.clear();
        MasterPassPayload* pass = InstallPass(c.skin, c.tokens);
        // A claim made before the purchase, to show that stage 0 is added behind it and the claim
        // itself survives.
        pass->premiumStageClaimed = {3};

        MasterPassConfigManagement::OnPassPurchaseSuccess(pass, Ultimate(c.skin), false);

        const MasterPassPayload* saved = MasterPassService::FindPayload();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->tokens, c.expectedTokens);
        EXPECT_TRUE(saved->purchasePremiumPass) << "the ultimate product unlocks the premium track";
        EXPECT_EQ(saved->premiumStageClaimed, (std::vector<int32_t>{3, 0}));
        // The popup gets the tokens gained, not the total: 100 - 4 = 96 in the first row, 150 -
        // 125 = 25 in the second and 0 where nothing was added.
        EXPECT_EQ(TempData::PreMasterPassTokenCollectedForPopup, c.expectedTokens - c.tokens);
        EXPECT_TRUE(TempData::PurchasedMasterPassTicket);
        EXPECT_TRUE(TempData::UseUpdateMasterPassTokenCollectPopup);
        // Expected in every row, even where no stage was crossed: this event goes with buying the
        // ultimate product and does not mean that stage 5 was reached.
        EXPECT_TRUE(SentFirebase("master_pass_stage_5"));
        EXPECT_EQ(StageEvents(c.feature), c.stages);
        // StageEvents filters by feature name, so the unfiltered count is compared too; an event
        // sent under another skin's name would show here.
        EXPECT_EQ(analytics->Events("feature_stage").size(), c.stages.size()) << "no other feature reports";
        // A heart notification with a change of 0, sent as a subtraction: the hearts stay as they
        // are. Nothing else may be notified, as these skins change no avatar.
        EXPECT_EQ(trace, (std::vector<std::string>{"heart -0"}));
    }
}

// Premium leaves the 5 tokens alone, ultimate lifts them from stage 0 to stage 10 at 100. Skin 7
// has no entry in the table, so its purchase leaves the pass unbought, the flags unset and the
// trace empty.
TEST_F(PassPurchaseTest, EachSkinRunsItsOwnPurchaseAndOnlyTheFestivePassChangesTheAvatar) {
    struct Case {
        const char* name;
        int32_t skin;
        bool ultimate;
        bool bought;
        int32_t tokensAfter;
        bool santa;
    };
    const Case cases[] = {
        {"main premium", 0, false, true, 5, false},
        {"main ultimate", 0, true, true, 100, false},
        {"festive premium", 1, false, true, 5, true},
        {"festive ultimate", 1, true, true, 100, true},
        {"summer premium", 2, false, true, 5, false},
        {"halloween ultimate", 3, true, true, 100, false},
        {"unknown skin", 7, true, false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuzIRE::ClearSentEvents();
        ResetTempData();
        trace.clear();
        // The player record is shared by the rows, so the avatar is put back here and the unlocked
        // avatars are emptied at the end of a row. Otherwise a row after the festive ones would
        // still find SantaJoy.
        Record().currentAvatar = "Default";
        MasterPassPayload* pass = InstallPass(c.skin, 5);

        MasterPassConfigManagement::OnPassPurchaseSuccess(pass, c.ultimate ? Ultimate(c.skin) : Premium(c.skin), false);

        const MasterPassPayload* saved = MasterPassService::FindPayload();
        EXPECT_EQ(saved->purchasePremiumPass, c.bought);
        EXPECT_EQ(saved->tokens, c.tokensAfter);
        EXPECT_EQ(TempData::PurchasedMasterPassTicket, c.bought);
        EXPECT_EQ(SentFirebase("master_pass_stage_5"), c.ultimate && c.bought);
        EXPECT_EQ(Record().CurrentAvatar(), c.santa ? "SantaJoy" : "Default");
        EXPECT_EQ(Record().IsAvatarUnlock("SantaJoy"), c.santa);
        // SantaJoy is the third avatar of the catalogue.
        EXPECT_EQ(SentFirebase("profile_change_avatar_3"), c.santa);
        // The order is part of the check: the festive pass reports the avatar and the profile
        // change before the heart notification that ends a successful purchase.
        std::vector<std::string> expected;
        if (c.santa) expected = {"earn avatar 1 reward festive_pass", "profile"};
        if (c.bought) expected.push_back("heart -0");
        EXPECT_EQ(trace, expected);
        Record().listAvatarSaveData.clear();
    }
}

TEST_F(PassPurchaseTest, APurchaseWithoutARecordIsLoggedAndChangesNothing) {
    platform::ScopedLogCapture log;
    // The product id is a valid one, so the missing record is the one reason for the refusal.
    MasterPassConfigManagement::OnPassPurchaseSuccess(nullptr, Premium(0), false);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Purchase Pass failed because the input is empty"));
    EXPECT_FALSE(TempData::PurchasedMasterPassTicket);
    EXPECT_TRUE(trace.empty());
}

TEST_F(PassPurchaseTest, OnlyThePremiumAndUltimateProductsOfTheRecordsSkinArePassProducts) {
    // These records are not installed: IsPassIAP judges by the record it is given, not by the live
    // pass. A summer record therefore refuses the main pass's product, and a skin outside the
    // table refuses even a product that exists.
    MasterPassPayload summer;
    summer.eventId = 2;
    MasterPassPayload unknown;
    unknown.eventId = 9;
    struct Case {
        const MasterPassPayload* pass;
        std::string product;
        bool expected;
    };
    const Case cases[] = {
        {&summer, Premium(2), true},  {&summer, Ultimate(2), true}, {&summer, Premium(0), false},
        {&summer, "coins.small", false}, {&summer, "", false},      {&unknown, Premium(2), false},
        {nullptr, Premium(0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterPassConfigManagement::IsPassIAP(c.pass, c.product), c.expected) << c.product;
}

TEST_F(PassPurchaseTest, GranterReportsOneGoldenFrameFillsHeartsAndGrantsTheRestInOrder) {
    Record()._heart = 2;
    const int32_t coins = Record().Coin();
    platform::ScopedLogCapture log;
    // Holds the cases to sort out in one list: frame 9 twice, which is reported once, frame 4,
    // which is refused with a warning, and a coin reward of 0, which is dropped without a report.
    const std::vector<Reward> rewards = {
        {Reward::Type::Frame, 9},      {Reward::Type::Coins, 0},       {Reward::Type::Frame, 4},
        {Reward::Type::HeartBonus, 5}, {Reward::Type::Frame, 9},       {Reward::Type::Coins, 100},
    };

    PassPurchaseRewardGranter::Grant(rewards, "summer_pass");

    // The frame counts as 1, since its amount is an id. With 2 hearts and a bonus of 5 the refill
    // is 5 - 2 = 3, and that is the number reported. The profile change is announced once, after
    // the last reward.
    EXPECT_EQ(trace, (std::vector<std::string>{"earn frame 1 reward summer_pass", "earn heart 3 reward summer_pass",
                                               "heart +3", "earn coin 100 reward summer_pass", "profile"}));
    EXPECT_EQ(Record().Heart(), 5);
    EXPECT_EQ(Record().Coin(), coins + 100);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Pass purchase reward has invalid or unsupported frame id 4"));

    trace.clear();
    PassPurchaseRewardGranter::Grant(nullptr, "master_pass");
    PassPurchaseRewardGranter::Grant(std::vector<Reward>{{Reward::Type::Frame, 4}}, "master_pass");
    EXPECT_TRUE(trace.empty()) << "no frame accepted: no profile change";
}

// The bonus is a level to fill up to and not a number to add: 2 hearts with a bonus of 5 give 5,
// and 6 hearts stay at 6, so a reward cannot lower them either.
TEST_F(PassPurchaseTest, HeartRewardsFillUpToTheirAmountNeverBeyond) {
    struct Case {
        int32_t hearts, bonus, expected;
    };
    const Case cases[] = {{6, 5, 6}, {5, 5, 5}, {2, 5, 5}, {0, 1, 1}};
    for (const Case& c : cases) {
        Record()._heart = c.hearts;
        PassPurchaseRewardGranter::Grant(std::vector<Reward>{{Reward::Type::HeartBonus, c.bonus}}, "master_pass");
        EXPECT_EQ(Record().Heart(), c.expected) << c.hearts << " hearts, bonus " << c.bonus;
    }
    // The true difference is 4294967294, more than an int32_t can hold. Wrapped, it would come out
    // as a negative refill.
    EXPECT_EQ(PassPurchaseRewardPlan::CalculateHeartRefillDelta(-2147483647, 2147483647), 2147483647)
        << "the difference saturates instead of wrapping";
}

// Both plans keep the order of the list. The first drops frame 3 and the heart bonus of 0 but
// shows frame 9; the master pass plan leaves that frame out as well. A missing list gives an empty
// plan.
TEST_F(PassPurchaseTest, DisplayPlansDropEmptyRewardsAndAllButTheGoldenFrame) {
    const std::vector<Reward> rewards = {{Reward::Type::Coins, 50}, {Reward::Type::Frame, 9}, {Reward::Type::Frame, 3},
                                         {Reward::Type::HeartBonus, 0}, {Reward::Type::CAGold, 1}};
    EXPECT_EQ(PassPurchaseRewardPlan::BuildDisplayPlan(rewards),
              (std::vector<Reward>{{Reward::Type::Coins, 50}, {Reward::Type::Frame, 9}, {Reward::Type::CAGold, 1}}));
    EXPECT_EQ(PassPurchaseRewardPlan::BuildMasterPassDisplayPlan(rewards),
              (std::vector<Reward>{{Reward::Type::Coins, 50}, {Reward::Type::CAGold, 1}}));
    EXPECT_TRUE(PassPurchaseRewardPlan::BuildDisplayPlan(nullptr).empty());
    EXPECT_TRUE(PassPurchaseRewardPlan::BuildMasterPassDisplayPlan(nullptr).empty());
}

}  // namespace

// A purchase hands out copies of stage 0's premium reward of the record's own skin; nothing without
// a record.
TEST_F(PassPurchaseTest, StageZeroRewardsComeFromTheRecordsSkinAsCopies) {
    EXPECT_TRUE(MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(nullptr).Rewards.empty());
    for (int32_t skin = 0; skin <= 3; ++skin) {
        SCOPED_TRACE(skin);
        // 40 tokens put the pass at stage 4, which shows that the purchase reward is taken from
        // stage 0 whatever stage the player has reached.
        const MasterPassPayload* pass = InstallPass(skin, 40);
        const auto resolution = MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(pass);
        EXPECT_EQ(resolution.Rewards, (std::vector<Reward>{Reward(Reward::Type::Coins, 100 * (skin + 1)),
                                                           Reward(Reward::Type::Frame, 9)}));
        EXPECT_FALSE(resolution.UsesCardAlbumRewards);
    }
    MasterPassPayload unknown;
    unknown.eventId = 7;
    EXPECT_TRUE(MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(&unknown).Rewards.empty());
    // The table is sorted; the resolution's list is its own.
    auto resolution = MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(InstallPass(0, 0));
    // Changing the result must not reach the table. The amount read from the entry below is still
    // 100, so a later purchase gets the full reward.
    resolution.Rewards[0].amount = 1;
    const auto* entry = MasterPassConfigManagement::Instance()->FindData(0);
    ASSERT_NE(entry, nullptr);
    // PassSkin writes stage 0 last, so finding it in front shows that loading has sorted the
    // stages.
    EXPECT_EQ(entry->config.stages.front().stage, 0);
    EXPECT_EQ(entry->config.stages.front().premiumRewardPreview.rewards.front().amount, 100);
}

// The purchase manager's pass route with a configured pass: the first pass product buys the pass,
// marks stage zero and grants the stage-zero rewards once; the pass's other product, bought after,
// grants and announces nothing.
TEST_F(PassPurchaseTest, TheFirstPassProductOfAPassBuysItAndTheSecondAddsNothing) {
    MasterPassPayload* pass = InstallPass(0, 0);
    auto* host = platform::GameObject::Create("IAP");
    IAPManager* manager = host->AddComponent<IAPManager>();
    int announced = 0;
    platform::Delegate<MasterPassArgs> onBought{[&](MasterPassArgs) { ++announced; }};
    GameConst::OnBuyMasterPass.Add(onBought);

    // Filled in by hand with what the pass route reads: the product, the mark as a pass product,
    // the live record and the rewards already resolved.
    IAPManager::PurchaseContext context;
    context.product.definition.id = Premium(0);
    context.isPassProduct = true;
    context.passPayload = pass;
    context.resolution.Rewards = {Reward(Reward::Type::Coins, 100)};
    const int32_t coins = Record().Coin();
    // 4 is the route for pass products. The same number is expected for the second product, which
    // takes this route too and then adds nothing.
    EXPECT_EQ(manager->RunRoute(context), 4);
    EXPECT_TRUE(pass->purchasePremiumPass);
    EXPECT_EQ(pass->premiumStageClaimed, (std::vector<int32_t>{0}));
    EXPECT_EQ(Record().Coin(), coins + 100);
    EXPECT_EQ(announced, 1);

    // Just the product id changes: the context still carries the 100 coins, so the unchanged total
    // shows that the pass being bought already stops the grant, not an empty reward list.
    context.product.definition.id = Ultimate(0);
    EXPECT_EQ(manager->RunRoute(context), 4);
    EXPECT_EQ(pass->tokens, 0);  // no stage skip for the ultimate product bought after premium
    EXPECT_EQ(Record().Coin(), coins + 100);
    EXPECT_EQ(announced, 1);

    // The delegate counts into a local variable, so it has to leave the global event before the
    // test returns.
    GameConst::OnBuyMasterPass.Remove(onBought);
    platform::Object::Destroy(host);
    IAPRewardCatalogService::ResetInstanceForTests();
}

// The pass products bought through the store road, with the pass's product list on sale.
class PassStorePurchaseTest : public PassPurchaseTest {
  protected:
    // The base fixture comes first because it sets up the engine. The product list is written
    // next, and the default catalogue is then reset so that this list is read instead of one
    // loaded earlier.
    void SetUp() override {
        PassPurchaseTest::SetUp();
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": ")" << Premium(0)
            << R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"}]})";
        platform::ProductCatalog::ResetDefaultForTests();
        // The hook is global and a test may wrap it, so the original is kept, both for the wrapper
        // to call and for TearDown to put back.
        claimPass = IAPPurchaseHooks::ClaimPassProduct;
    }
    void TearDown() override {
        IAPPurchaseHooks::ClaimPassProduct = claimPass;
        // The road was started on the engine, so it is stopped before the base TearDown destroys
        // that engine.
        road.Stop();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        PassPurchaseTest::TearDown();
        platform::Services::Reset();
    }
    // The rewards given here are the catalogue's, not the pass's stage-zero reward. With an empty
    // list, a grant can come just from the pass itself.
    void StartStore(std::vector<Reward> catalogueRewards) {
        IAPRewardCatalogSO::Entry entry;
        entry.productId = Premium(0);
        entry.logicId = IapLogicId::MasterPass;
        entry.packName = "master_pass";
        entry.rewards = std::move(catalogueRewards);
        road.Start(*engine, {entry});
    }

    std::function<void(IAPManager::PurchaseContext&)> claimPass;
    test::StoreRoad road;
};

// A table entry for a skin the game has no purchase for (a skin added to the table before its
// code): its pass is not offered, and a purchase of its product that arrives all the same changes
// nothing, announces nothing and is left for the store to refund.
class PassSkinWithoutPurchaseTest : public PassStorePurchaseTest {
  protected:
    // Set in the constructor because PassPurchaseTest::SetUp already reads it when it writes the
    // table.
    PassSkinWithoutPurchaseTest() { withSkinWithoutPurchase = true; }
};

TEST_F(PassSkinWithoutPurchaseTest, ItsPassIsNotOfferedAndABuyGrantsNothingAndStaysUnconfirmed) {
    for (int32_t skin : {0, 3}) EXPECT_TRUE(MasterPassConfigManagement::HasPurchaseClass(InstallPass(skin, 0)));
    MasterPassPayload* pass = InstallPass(4, 0);
    EXPECT_FALSE(MasterPassConfigManagement::HasPurchaseClass(pass));
    // The ids come from the table, so a payment for this skin is still recognised as a pass
    // product. Refusing it is left to the purchase that follows.
    ASSERT_TRUE(MasterPassConfigManagement::IsPassIAP(pass, Premium(4)));

    // Replaces the list written by SetUp, which sells the product of skin 0 alone; StartStore is
    // not used for the same reason. The reset makes the new list take effect.
    std::ofstream(resources.path() / "IAPProductCatalog.json")
        << R"({"products": [{"id": ")" << Premium(4)
        << R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"}]})";
    platform::ProductCatalog::ResetDefaultForTests();
    IAPRewardCatalogSO::Entry entry;
    entry.productId = Premium(4);
    entry.logicId = IapLogicId::MasterPass;
    entry.packName = "master_pass";
    road.Start(*engine, {entry});
    int announced = 0;
    platform::Delegate<MasterPassArgs> onBought{[&](MasterPassArgs) { ++announced; }};
    GameConst::OnBuyMasterPass.Add(onBought);
    const int32_t coins = Record().Coin();
    platform::ScopedLogCapture log;

    const auto report = road.Buy(*engine, Premium(4));

    GameConst::OnBuyMasterPass.Remove(onBought);
    EXPECT_EQ(report.outcome, "unresolved");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[MasterPass] no pass purchase for skin 4"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "under a skin without a purchase: nothing granted"));
    EXPECT_EQ(announced, 0) << "no success is announced";
    EXPECT_FALSE(MasterPassService::FindPayload()->purchasePremiumPass);
    EXPECT_TRUE(MasterPassService::FindPayload()->premiumStageClaimed.empty());
    EXPECT_EQ(Record().Coin(), coins);
    // Two places have to agree: the store still holds the transaction as unconfirmed, and the
    // player's ledger does not list it as processed.
    const auto unconfirmed = platform::Services::EmbeddedStore().UnconfirmedTransactions();
    EXPECT_NE(std::find(unconfirmed.begin(), unconfirmed.end(), report.transactionId), unconfirmed.end());
    EXPECT_FALSE(Record().IsIapTransactionProcessed(report.transactionId));
}

// A kill right after any write of a pass purchase leaves the pass's stage-zero grant with the
// transaction in the ledger, or neither, with the store still holding the purchase.
TEST_F(PassStorePurchaseTest, AKillAtAnyWriteOfAPurchaseLeavesAllOfItOrNone) {
    InstallPass(0, 0);
    // A skin whose stage zero grants coins.
    IAPPurchaseHooks::ClaimPassProduct = [this](IAPManager::PurchaseContext& c) {
        claimPass(c);
        if (c.isPassProduct) c.resolution.Rewards = {Reward(Reward::Type::Coins, 100)};
    };
    // The catalogue gives nothing, so the 100 coins can come just from the pass.
    StartStore({});
    const int32_t coins = Record().Coin();
    test::WriteSnapshots snapshots(data.path(), *engine->Store());
    road.beforeDelivery = [&] { snapshots.Take("the store kept the paid purchase"); };
    const auto report = road.Buy(*engine, Premium(0));
    // The callback refers to a local object, while the road belongs to the fixture and is stopped
    // later, in TearDown.
    road.beforeDelivery = nullptr;
    snapshots.Stop();
    snapshots.Take("the store confirmed the purchase");
    ASSERT_EQ(report.outcome, "granted");
    EXPECT_EQ(report.route, 4);
    EXPECT_TRUE(MasterPassService::FindPayload()->purchasePremiumPass);
    ASSERT_EQ(Record().Coin(), coins + 100);
    int whole = 0;
    for (const auto& disk : snapshots.Disks()) {
        SCOPED_TRACE(disk.label);
        // A disk whose record has no coin value yet counts as unchanged, because the lookup falls
        // back to the starting coins.
        const int32_t saved = disk.Record().value("coin", coins);
        if (disk.Granted(report.transactionId)) {
            EXPECT_EQ(saved, coins + 100);
            ++whole;
        } else {
            EXPECT_EQ(saved, coins);
            // Without the grant the purchase must still come again from the store, otherwise the
            // player would have paid for nothing.
            EXPECT_TRUE(disk.StoreRedelivers(report.transactionId));
        }
    }
    // Without this the loop would also pass if no snapshot held the grant and the first branch had
    // not run at all.
    EXPECT_GT(whole, 0);
}

// A pass purchase left pending and completed once its pass is over (no pass record any more) is
// granted by its catalogue entry; with nothing there to give it is left unconfirmed for the store
// to refund, never confirmed with nothing granted.
TEST_F(PassStorePurchaseTest, APendingPurchaseCompletedAfterItsPassGrantsItsCatalogueOrStaysUnconfirmed) {
    struct Case {
        const char* name;
        std::vector<Reward> catalogue;
        const char* outcome;
        int32_t coins;
    };
    const Case cases[] = {
        {"catalogue grant", {Reward(Reward::Type::Coins, 500)}, "granted", 500},
        {"nothing to grant", {}, "unresolved", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue differs from row to row, so the road is stopped and the loaded catalogue
        // dropped before the next one starts.
        road.Stop();
        IAPRewardCatalogService::ResetInstanceForTests();
        InstallPass(0, 0);
        StartStore(c.catalogue);
        auto& store = platform::Services::EmbeddedStore();
        // The purchase begins while the pass is live and stays pending, so it is the later
        // completion that has to cope without a pass record.
        store.PendNext();
        store.InitiatePurchase(Premium(0));
        engine->RunFrames(3);
        ASSERT_FALSE(store.Initiated().empty());
        const std::string transaction = store.Initiated().back().transactionId;
        passStore.Clear();  // the month is over

        const int32_t coins = Record().Coin();
        // Reports pile up over the rows, so the wait is for one more than before. Waiting for a
        // list that is not empty would end at once in the second row.
        const size_t before = road.reports.size();
        ASSERT_TRUE(store.SettlePending(transaction, true));
        engine->RunUntil([&] { return road.reports.size() > before; }, 10);
        ASSERT_GT(road.reports.size(), before);
        const auto& report = road.reports.back();
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(Record().Coin(), coins + c.coins);
        const auto unconfirmed = store.UnconfirmedTransactions();
        const bool kept = std::find(unconfirmed.begin(), unconfirmed.end(), transaction) != unconfirmed.end();
        // Confirmed and granted go together: the 500-coin row leaves the store's list and enters
        // the ledger, the empty one does neither.
        EXPECT_EQ(kept, c.coins == 0);
        EXPECT_EQ(Record().IsIapTransactionProcessed(transaction), c.coins > 0);
    }
}

// Nothing more to earn: without the premium pass at the last stage; with it once the bank is full
// (a skin's bank holds 5000 coins: 150 for each ten bank tokens).
TEST_F(PassPurchaseTest, APassIsFinishedAtItsLastStageOrWithThePremiumPassAtAFullBank) {
    struct Case {
        bool premium;
        int32_t tokens;
        int32_t bankTokens;
        bool finished;
    };
    // 339 bank tokens hold 33 full tens, 33 * 150 = 4950 coins, which is short of 5000. 340 make
    // 34 tens, 5100, so the bank is full. Without the premium pass the bank does not count, and
    // 150 tokens, the threshold of stage 15, are enough.
    const Case cases[] = {
        {false, 140, 0, false}, {false, 150, 0, true},   {true, 150, 0, false},
        {true, 150, 339, false}, {true, 150, 340, true}, {true, 150, 999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.premium) + " " + std::to_string(c.tokens) + " " + std::to_string(c.bankTokens));
        MasterPassPayload* pass = InstallPass(0, c.tokens);
        // Set on the live record after installing it, because InstallPass fills in just the skin
        // and the tokens.
        pass->purchasePremiumPass = c.premium;
        pass->bankTokens = c.bankTokens;
        EXPECT_EQ(MasterPassService::IsMasterPassFinished(), c.finished);
    }
}
