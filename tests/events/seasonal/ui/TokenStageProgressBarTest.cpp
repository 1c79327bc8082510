// The token stage bar on a fresh device store with a small stage table of the test's own: its
// stateless rules (fly targets, text, the run's arithmetic), the automatic fill on the frame clock
// (one stage's fill and its length, two stages and a chest, the last stage), what a screen closed
// between a stage's claim and its presentation keeps, the home auto-popup gate's holds, and the
// idle bar's watch of the stage list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/TimerEvent.h"
#include "events/TokenPayload.h"
#include "events/TokenUIData.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using Type = Reward::Type;

// Thresholds 5, 10, 20, 30: stage 1 pays 10 coins, stage 2 a chest (20 coins and an AddSlot),
// stage 3 two rewards without a chest (30 coins and a Clean), stage 4 40 coins.
constexpr const char* kStages = R"({
    "stages": [
        {"stage": 1, "tokenRequired": 5, "rewardPreview": {"rewards": [{"type": 0, "amount": 10}]}},
        {"stage": 2, "tokenRequired": 5, "rewardPreview": {"chestType": 1,
            "rewards": [{"type": 0, "amount": 20}, {"type": 2, "amount": 1}]}},
        {"stage": 3, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 0, "amount": 30}, {"type": 3, "amount": 1}]}},
        {"stage": 4, "tokenRequired": 10, "rewardPreview": {"rewards": [{"type": 0, "amount": 40}]}}],
    "cardConfig": "Configs/CardConfigSO",
    "stageWhenStartCardAlbum": [{"stage": 1, "tokenRequired": 8}, {"stage": 2, "tokenRequired": 8}]
})";

// A cell template for these tests alone: SetUp registers it, MakeBar instantiates it and TearDown
// removes it.
constexpr const char* kCellTemplate = "Test/TokenBarReward";

// Gate, bar actions and payments all write into one `trace`, so a test can compare the order of
// events across them and not just their number.
class TokenStageProgressBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The stage table and the language file are written before the engine starts on these
        // folders and before the config's Init, which would otherwise find no table to read.
        auto file = resources.path() / "Configs" / "TokenCollectionConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kStages;
        std::filesystem::create_directories(resources.path() / "Localization");
        std::ofstream(resources.path() / "Localization" / "English.json")
            << R"({"name": "English", "code": "en", "order": 0, "terms": {"TOKEN_MAX": "Max",
                  "TOKEN_TIMER_FINISHED": "Finished"}})";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "key_collection", "Type": 1, "DefaultValue": "true"})");
        platform::LocalizationManager::Instance().LoadFrom(resources.path() / "Localization");
        Forget();
        GameData::Install(GameData::CreateGameData());
        TokenCollectionConfig::Instance()->Init();
        // Registered just when absent, and the flag makes TearDown remove it in that case alone,
        // so a registration made elsewhere outlives this test.
        if (!platform::Templates::Has("PurchaseSuccessPopup")) {
            PurchaseSuccessPopup::RegisterTemplate();
            addedPresentation = true;
        }
        platform::Templates::Register(
            kCellTemplate,
            [](platform::GameObject& root) {
                root.AddComponent<ResourcesItem>()->iconImage =
                    UiTemplate::Child(root, "Icon", {0, 0}, {80, 80})->AddComponent<platform::Image>();
            },
            platform::Templates::TransformOf<platform::RectTransform>());
        // The gate's callback captures this fixture. It is set before the bar exists, so the first
        // release of a hold is already traced.
        HomeAutoPopupGate::Init([this] { trace.push_back("gate fired"); });
        bar = MakeBar();
    }
    void TearDown() override {
        // The callback that captures the fixture is replaced first, so holds released while the
        // engine goes down cannot write into a fixture that is ending.
        HomeAutoPopupGate::Init({});
        // The hooks and the time scale outlive a test: the album test installs a lambda over its
        // own local variable and stops game time, and both would reach the next test.
        TokenCollectionCardAlbum::isCardCollectionFeature = nullptr;
        platform::Time::SetTimeScale(1.f);
        GameData::Install(nullptr);
        engine.reset();
        if (addedPresentation) platform::Templates::Unregister("PurchaseSuccessPopup");
        platform::Templates::Unregister(kCellTemplate);
        platform::LocalizationManager::Instance().LoadFrom();  // the shipped tables again
        Forget();
    }
    // Run at both ends of a test, so that records held by the two storages come neither from the
    // previous test nor pass on to the next.
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }
    // A bar with a reward cell (so a single reward really flies), tracing its fill steps, its
    // paid stages and its end.
    TokenStageProgressBar* MakeBar() {
        platform::GameObject* root = platform::GameObject::Create("TokenBarActive");
        root->AddComponent<platform::RectTransform>();
        auto* made = root->AddComponent<TokenStageProgressBar>();
        made->rewardItem = platform::Instantiate(kCellTemplate, &root->transform())->GetComponent<ResourcesItem>();
        // The three delegates belong to the fixture, not to the bar. A second bar made after the
        // first was destroyed therefore goes on writing to the same trace.
        made->OnUpdateAutoProgressAction.Add(update);
        made->OnEndAutoProgressAction.Add(end);
        made->OnStagePaid.Add(paid);
        return made;
    }
    // Both stages are computed from their totals, so the record cannot contradict itself. With
    // thresholds 5, 10, 20, 30, Store(12, 17) gives stage 3 for both: 12 is 2 keys into it and 17
    // is 7.
    static void Store(int32_t animatedTotal, int32_t total) {
        auto payload = std::make_shared<TokenPayload>();
        payload->totalTokens = total;
        payload->currentStage = TokenCollectionService::ComputeStageFromTotal(total);
        payload->uiLastAnimatedTotal = animatedTotal;
        payload->uiLastAnimatedStage = TokenCollectionService::ComputeStageFromTotal(animatedTotal);
        // Carries the current version, so the record stands for one made with the present
        // thresholds.
        payload->thresholdVersion = TokenCollectionService::ThresholdVersion;
        TokenCollectionService::SavePayload(payload);
    }
    // What the device store holds for the record (what a restart reads).
    int32_t SavedAnimatedTotal() {
        // Searches the stored text itself and not the payload in memory, so a value that was
        // changed but not yet saved is not counted. 22 is the length of the searched key with its
        // quotes and colon; -1 means nothing was stored.
        const std::string saved = engine->Store()->GetString("event_token_collection", "");
        const auto at = saved.find("\"uiLastAnimatedTotal\":");
        return at == std::string::npos ? -1 : std::stoi(saved.substr(at + 22));
    }
    // Takes a gate hold and hands it over to the bar at once. The test keeps no handle, so the bar
    // alone decides when this hold ends.
    void Begin() { bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow")); }
    // Turns seconds into frames at 60 a second; the added half rounds to the nearest, so 0.3 gives
    // 18 frames even if the product falls a hair short.
    void Run(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    PurchaseSuccessPopup* Presentation() {
        PurchaseSuccessPopup* popup = nullptr;
        return FrameManager::Instance()->TryFindActiveFrameOfType(popup) ? popup : nullptr;
    }

    // The folders are declared before the engine, so they are destroyed after it and the engine
    // never outlives the files it works on.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    bool addedPresentation = false;
    TokenStageProgressBar* bar = nullptr;
    std::vector<std::string> trace;
    platform::Delegate<> update{[this] { trace.push_back("update"); }};
    // Writes down the holds at the moment of the end action. "holds 1" thus proves that the run's
    // own hold is still there while the action runs.
    platform::Delegate<> end{
        [this] { trace.push_back("end (holds " + std::to_string(HomeAutoPopupGate::TotalHolds()) + ")"); }};
    platform::Delegate<int32_t, const std::vector<Reward>&> paid{
        [this](int32_t stage, const std::vector<Reward>& rewards) {
            trace.push_back("paid " + std::to_string(stage) + " (" + std::to_string(rewards.size()) + ")");
        }};
};

// ---------------------------------------------------------------- stateless rules

TEST(TokenStageProgressBarRules, FlyTargetsByRewardType) {
    // Similar names need not share a target: DoubleToken flies to the home button, while
    // NightmareDoubleToken stays Normal.
    const std::vector<std::pair<Type, TokenCollectionBarFlyType>> cases = {
        {Type::Coins, TokenCollectionBarFlyType::ToCoins},
        {Type::HeartTime, TokenCollectionBarFlyType::ToHeart},
        {Type::HeartBonus, TokenCollectionBarFlyType::ToHeart},
        {Type::AddSlot, TokenCollectionBarFlyType::ToHomeButton},
        {Type::MagicBox, TokenCollectionBarFlyType::ToHomeButton},
        {Type::Event, TokenCollectionBarFlyType::ToHomeButton},
        {Type::AddBoxTime, TokenCollectionBarFlyType::ToHomeButton},
        {Type::DoubleToken, TokenCollectionBarFlyType::ToHomeButton},
        {Type::NoAd, TokenCollectionBarFlyType::Normal},
        {Type::Avatar, TokenCollectionBarFlyType::Normal},
        {Type::Star, TokenCollectionBarFlyType::Normal},
        {Type::CAGold, TokenCollectionBarFlyType::Normal},
        {Type::NightmareDoubleToken, TokenCollectionBarFlyType::Normal},
    };
    for (const auto& [type, fly] : cases)
        EXPECT_EQ(TokenCollectionBarFlyBehaviour::Resolve(type), fly) << RewardUtils::RewardTypeName(type);
}

TEST(TokenStageProgressBarRules, TextByMode) {
    using Mode = TokenStageProgressTextMode;
    struct Case {
        Mode mode;
        std::string maxText, finishedText, text;
    };
    // The counts are 7 and 10 in each row, yet they show in Progress mode alone. An empty max text
    // gives an empty string and does not fall back to the counts.
    const std::vector<Case> cases = {
        {Mode::Progress, "Max", "Finished", "7/10"}, {Mode::Max, "Max", "Finished", "Max"},
        {Mode::Finished, "Max", "Finished", "Finished"}, {Mode::Max, "", "Finished", ""},
        {Mode::None, "Max", "Finished", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenStageProgressBarTextFormatter::Format(c.mode, 7, 10, c.maxText, c.finishedText), c.text)
            << static_cast<int>(c.mode);
}

TEST(TokenStageProgressBarRules, TheRunsArithmetic) {
    using Branch = TokenStageProgressBarAutoRunBranch;
    // The fields used here are the stage, the keys inside it, the stage's size and the max flag:
    // twoOfTen is stage 3 with 2 of 10.
    const TokenUIData twoOfTen{3, 2, 10, false, std::nullopt};
    const TokenUIData sevenOfTen{3, 7, 10, false, std::nullopt};
    const TokenUIData laterStage{4, 1, 10, false, std::nullopt};
    const TokenUIData lastStage{4, 6, 10, false, std::nullopt};
    const TokenUIData max{4, 0, 0, true, std::nullopt};
    // Within one stage the run covers the difference, 7 - 2 = 5 keys, and ends at 7 / 10 of the
    // bar.
    EXPECT_EQ(Branch::ComputeKeyToReachTarget(twoOfTen, sevenOfTen), 5);
    EXPECT_FLOAT_EQ(Branch::ComputeTweenTarget(twoOfTen, sevenOfTen), 0.7f);
    // A target in a later stage is not aimed at directly: the step covers 10 - 2 = 8 keys up to a
    // full bar, and the next stage needs a step of its own.
    EXPECT_EQ(Branch::ComputeKeyToReachTarget(twoOfTen, laterStage), 8) << "the rest of the shown stage";
    EXPECT_FLOAT_EQ(Branch::ComputeTweenTarget(twoOfTen, laterStage), 1.f);
    // The last stage and max carry the same number: max is still the later one.
    EXPECT_EQ(Branch::ComputeKeyToReachTarget(lastStage, max), 4);
    // Equal stage numbers are not enough to stop. Without a look at the max flag the run would end
    // at 6 of 10 and never pay the last stage.
    EXPECT_FALSE(Branch::IsCaughtUp(lastStage, max));
    EXPECT_TRUE(Branch::IsCaughtUp(sevenOfTen, sevenOfTen));
    EXPECT_TRUE(Branch::IsCaughtUp(max, max));

    // The values fit 1 + 2 * (keys - 3) / 27 seconds, held between 1 and 3. One key gets the
    // minimum, 5 keys take about 1.148 s, 30 reach the maximum and 300 stay there.
    EXPECT_FLOAT_EQ(Branch::FillDuration(1), 1.f);
    EXPECT_FLOAT_EQ(Branch::FillDuration(5), 1.f + 2.f * 2.f / 27.f);
    EXPECT_FLOAT_EQ(Branch::FillDuration(30), 3.f);
    EXPECT_FLOAT_EQ(Branch::FillDuration(300), 3.f);
    // Halves to even, never above the stage.
    EXPECT_EQ(Branch::ShownCount(0.625f, 4), 2);
    // 0.875 * 4 = 3.5 goes up to the even 4, while the 2.5 of the check before goes down to 2.
    EXPECT_EQ(Branch::ShownCount(0.875f, 4), 4);
    EXPECT_EQ(Branch::ShownCount(0.25f, 2), 0);
    // An overshooting fill would give 12 of 10 and is cut to the stage's size; the empty stage in
    // the next check gives 0.
    EXPECT_EQ(Branch::ShownCount(1.2f, 10), 10);
    EXPECT_EQ(Branch::ShownCount(0.5f, 0), 0);
}

// ---------------------------------------------------------------- the automatic run

TEST_F(TokenStageProgressBarTest, FiveKeysInsideOneStageFillFromTwoToSevenTenthsInAboutOnePointOneFive) {
    Store(12, 17);  // stage 3 (size 10): shown 2, saved 7
    RewardUtils::GrantRecorder grants;
    Begin();
    // Before any frame has run the bar already stands at the saved 2 of 10, so the fill starts
    // where the player last saw it.
    EXPECT_FLOAT_EQ(bar->Fill(), 0.2f);
    Run(0.5);
    EXPECT_GT(bar->Fill(), 0.2f);
    EXPECT_LT(bar->Fill(), 0.7f);
    const int32_t midway = SavedAnimatedTotal();
    EXPECT_GT(midway, 12) << "each key shown is saved at once";
    EXPECT_LT(midway, 17);
    // Five keys take about 1.148 s. Still running at 1.10 s and done at 1.20 s pins the length
    // from both sides.
    Run(0.6);  // 1.10 s
    EXPECT_TRUE(bar->IsRunning());
    Run(0.1);  // 1.20 s
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_FLOAT_EQ(bar->Fill(), 0.7f);
    EXPECT_EQ(bar->ProgressTextShown(), "7/10");
    EXPECT_EQ(SavedAnimatedTotal(), 17);
    EXPECT_TRUE(grants.Granted().empty());
    // There is one "update" for five keys: the action belongs to a fill step, not to a key. The
    // gate opens after the end action, when the hold is gone.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "end (holds 1)", "gate fired"}));
}

TEST_F(TokenStageProgressBarTest, TwoStagesAndAChestPayEachStageAndTheChestHoldsTheRunUntilItsPresentationHides) {
    // Three steps follow from these totals: 2 to 5 pays stage 1, 5 to 10 pays stage 2 with its
    // chest, and 10 to 12 fills the start of stage 3.
    Store(2, 12);  // shown stage 1 at 2 of 5; saved stage 3 at 2 of 10
    RewardUtils::GrantRecorder grants;
    Begin();
    ASSERT_TRUE(engine->RunUntil([this] { return bar->IsPausedByChest(); }, 600));
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "paid 1 (1)", "update", "paid 2 (2)"}));
    EXPECT_EQ(grants.Granted(), (std::vector<Reward>{{Type::Coins, 10}, {Type::Coins, 20}, {Type::AddSlot, 1}}))
        << "the chest is granted with its claim, before its presentation";
    ASSERT_NE(Presentation(), nullptr);
    // A run paused by a chest does not count as running. Whoever waits for the real end has to
    // check both flags, as the wait after the hide does.
    EXPECT_FALSE(bar->IsRunning());
    Run(3.0);
    EXPECT_EQ(trace.size(), 4u) << "nothing moves while the chest shows";
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 1);
    // The home screen asking again meanwhile starts no second run behind the presentation; its
    // hold goes with the paused run's end.
    bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
    Run(1.0);
    EXPECT_TRUE(bar->IsPausedByChest());
    EXPECT_EQ(trace.size(), 4u);
    // One hold belongs to the paused run and one to the second request; neither may be dropped
    // while the chest shows.
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 2);

    Presentation()->Hide(nullptr, /*instant=*/true);
    ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning() && !bar->IsPausedByChest(); }, 600));
    // The third "update" is the stage 3 fill from 0 to 2. The end action still sees both holds,
    // and the gate fires once for the two of them.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "paid 1 (1)", "update", "paid 2 (2)", "update",
                                               "end (holds 2)", "gate fired"}));
    EXPECT_EQ(grants.Granted().size(), 3u) << "nothing paid twice";
    EXPECT_EQ(bar->Shown().stage, 3);
    EXPECT_EQ(bar->ProgressTextShown(), "2/10");
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
}

TEST_F(TokenStageProgressBarTest, AStageOfSeveralRewardsWithoutAChestIsPaidInFull) {
    // 18 is 8 of 10 in stage 3 and 22 is past its end at 20. The table gives this stage no chest
    // type, yet its two rewards stop the run in the same way as a chest.
    Store(18, 22);
    RewardUtils::GrantRecorder grants;
    Begin();
    ASSERT_TRUE(engine->RunUntil([this] { return bar->IsPausedByChest(); }, 600));
    EXPECT_EQ(grants.Granted(), (std::vector<Reward>{{Type::Coins, 30}, {Type::Clean, 1}}));
    ASSERT_NE(Presentation(), nullptr) << "shown where a player sees several rewards";
}

TEST_F(TokenStageProgressBarTest, TheLastStageShowsMaxAndRedrawsTheCountdownAtOnce) {
    platform::ScopedLogCapture log;
    bar->timerEvent = platform::GameObject::Create("Timer")->AddComponent<TimerEvent>();
    // 25 is 5 of 10 in stage 4, and 30 is the last threshold, so the run has no next stage to go
    // to and must end in the max view.
    Store(25, 30);
    RewardUtils::GrantRecorder grants;
    Begin();
    ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 600));
    EXPECT_EQ(grants.Granted(), (std::vector<Reward>{{Type::Coins, 40}}));
    EXPECT_TRUE(bar->Shown().isMax);
    EXPECT_EQ(bar->TextMode(), TokenStageProgressTextMode::Max);
    EXPECT_EQ(bar->ProgressTextShown(), "Max");
    // The bar stays full at max, although a max view like the one in the rules above carries 0 of
    // 0 and would otherwise read as empty.
    EXPECT_FLOAT_EQ(bar->Fill(), 1.f);
    EXPECT_FALSE(bar->RewardContainerShown());
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Max Stage - Force Refresh timer"));
}

// Before, the bar recorded the claim and paid only when the flight landed or the presentation
// hid: a screen closed in between lost the stage's reward for good.
TEST_F(TokenStageProgressBarTest, AScreenClosedBetweenAClaimAndItsPresentationKeepsTheReward) {
    struct Case {
        const char* name;
        int32_t animatedTotal, total;  // the run pays one stage, then the screen closes
        std::vector<Reward> rewards;
    };
    // 3 to 6 crosses the threshold at 5 and pays a single reward, which flies; 8 to 11 crosses 10
    // and pays the chest, which opens a presentation. The two rows cover both ways a claim can
    // still be on screen.
    const std::vector<Case> cases = {
        {"a single reward in flight", 3, 6, {{Type::Coins, 10}}},
        {"a chest's presentation open", 8, 11, {{Type::Coins, 20}, {Type::AddSlot, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate is set up again for each row, so that one firing can be counted for each closed
        // bar and not one for the whole test.
        HomeAutoPopupGate::Init([this] { trace.push_back("gate fired"); });
        trace.clear();
        Store(c.animatedTotal, c.total);
        RewardUtils::GrantRecorder grants;
        Begin();
        // The first entry is "update" and the second the payment, so this stops right after the
        // claim, while the reward is still in flight or its presentation open.
        ASSERT_TRUE(engine->RunUntil([this] { return trace.size() > 1; }, 600));
        ASSERT_TRUE(bar->IsSingleRewardFlying() || bar->IsPausedByChest());
        platform::Object::Destroy(&bar->gameObject());
        Run(3.0);
        // An exact match guards both sides: the reward is not lost with the bar, and nothing that
        // finishes in these three seconds grants it again.
        EXPECT_EQ(grants.Granted(), c.rewards);
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0) << "the closed bar left no hold";
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "gate fired"), 1);
        // The presentation is its own frame and can outlive the bar that opened it; it is closed
        // here so that the next bar does not run behind it. The flying reward has none.
        if (PurchaseSuccessPopup* popup = Presentation()) popup->Hide(nullptr, true);
        Run(0.5);

        // The next visit goes on from the claim: nothing is paid again.
        bar = MakeBar();
        Begin();
        ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 600));
        EXPECT_EQ(grants.Granted(), c.rewards);
        // The claimed view has caught up with the reached one, so a third visit would find nothing
        // left to run.
        EXPECT_EQ(TokenCollectionService::GetClaimedUIData(), TokenCollectionService::GetReachedUIData());
    }
}

TEST_F(TokenStageProgressBarTest, AScreenClosedAtAStagesEndBeforeItsClaimLeavesKeysToFlyForTheNextVisit) {
    Store(3, 6);
    RewardUtils::GrantRecorder grants;
    Begin();
    // Two keys take the minimum of 1 s, so the step is still open at 0.6 s. The text reads 5/5 as
    // soon as the fill passes 0.9, since more than 4.5 of 5 rounds up.
    Run(0.6);  // the eased fill shows the stage full before the step completes
    ASSERT_TRUE(bar->IsRunning());
    EXPECT_EQ(bar->ProgressTextShown(), "5/5");
    platform::Object::Destroy(&bar->gameObject());
    Run(0.5);
    EXPECT_TRUE(grants.Granted().empty());
    // Saving 5 here would mark the stage as passed without its payment. Stopping at 4 leaves the
    // crossing of the threshold to the next run, which then pays it.
    EXPECT_EQ(SavedAnimatedTotal(), 4) << "the stage's end is saved only with its claim";
    EXPECT_EQ(TokenCollectionService::GetPendingFlyKeyCount(100), 2) << "the next visit flies keys and runs the bar";

    bar = MakeBar();
    Begin();
    // The new bar goes from 4 over the threshold at 5, pays stage 1 once, and ends at the total of
    // 6.
    ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 600));
    EXPECT_EQ(grants.Granted(), (std::vector<Reward>{{Type::Coins, 10}}));
}

TEST_F(TokenStageProgressBarTest, PerKeyHitsStepOneKeyEachAndPayTheStageTheyComplete) {
    platform::ScopedLogCapture log;
    Store(3, 6);
    RewardUtils::GrantRecorder grants;
    // No Begin here: hits move the bar without a run or a gate hold. The total goes 3, 4, 5, 6;
    // the second hit completes stage 1 and the third is key 1 of stage 2.
    for (int hit = 0; hit < 3; ++hit) bar->OnKeyHitBar();
    Run(1.0);
    EXPECT_EQ(grants.Granted(), (std::vector<Reward>{{Type::Coins, 10}}));
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "hit token threshold => get reward at stage 1"));
    EXPECT_EQ(SavedAnimatedTotal(), 6);
    EXPECT_EQ(bar->ProgressTextShown(), "1/5");
    EXPECT_FLOAT_EQ(bar->Fill(), 0.2f);
}

TEST_F(TokenStageProgressBarTest, TheEndedPresentation) {
    struct Case {
        bool completed;
        TokenUIData view;
        float fill;
        const char* text;
    };
    // A completed event shows a full bar whatever its view says. Otherwise the fill stays at 3 / 5
    // = 0.6, and a stage of size 0 gives 0 and not a division by zero.
    const std::vector<Case> cases = {
        {true, {2, 3, 5, false, std::nullopt}, 1.f, "Max"},
        {false, {2, 3, 5, false, std::nullopt}, 0.6f, "Finished"},
        {false, {2, 0, 0, false, std::nullopt}, 0.f, "Finished"},
    };
    for (const Case& c : cases) {
        // Each row starts again from a plain 1 of 5, so a result left by the row before cannot
        // make the next one pass.
        bar->SetSnapshot({1, 1, 5, false, std::nullopt});
        bar->ApplyEndedSnapshot(c.view, c.completed);
        EXPECT_FLOAT_EQ(bar->Fill(), c.fill) << c.text;
        EXPECT_EQ(bar->ProgressTextShown(), c.text);
        EXPECT_FALSE(bar->RewardContainerShown());
    }
}

// ---------------------------------------------------------------- the gate's holds

TEST_F(TokenStageProgressBarTest, CaughtUpAlreadyItEndsAtOnceThenReleasesTheHold) {
    // 7 is 2 of 5 in stage 2 on both sides. There is nothing to fill, so no "update" appears, and
    // everything is over inside Begin without one frame being run.
    Store(7, 7);
    Begin();
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"end (holds 1)", "gate fired"}));
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
    EXPECT_EQ(bar->ProgressTextShown(), "2/5");
}

TEST_F(TokenStageProgressBarTest, AHoldTakenByTheEndActionKeepsTheGateClosed) {
    Store(1, 3);
    HomeAutoPopupGate::GateHandle masterPass;
    // Works because the end action runs before the run's hold is released: the new hold is in
    // place first, so the count never touches zero in between.
    bar->OnEndAutoProgressAction.Add([&masterPass] { masterPass = HomeAutoPopupGate::Acquire("master_pass"); });
    Begin();
    ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 600));
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "end (holds 1)"}));
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 1);
    // The last hold goes here, and the gate fires within the call, with no frame needed.
    masterPass.Dispose();
    EXPECT_EQ(trace.back(), "gate fired");
}

TEST_F(TokenStageProgressBarTest, NoHoldIsLeftBehind) {
    struct Case {
        const char* name;
        bool secondStart;
        bool switchOffMidway;
    };
    for (const Case c : {Case{"started again while filling", true, false}, Case{"switched off midway", false, true}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // Undoes a switch-off from an earlier row, so the rows do not depend on their order.
        bar->gameObject().SetActive(true);
        HomeAutoPopupGate::Init([this] { trace.push_back("gate fired"); });
        // Three keys take the minimum of 1 s, so the switch-off at 0.3 s falls well inside the
        // fill.
        Store(1, 4);
        Begin();
        if (c.secondStart) {
            // Nothing new starts, and the second hold lasts as long as the running fill.
            Begin();
            EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 2);
        }
        if (c.switchOffMidway) {
            Run(0.3);
            bar->gameObject().SetActive(false);
        }
        ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 600));
        // One firing is expected for two holds as well as for one: the gate opens when the last
        // hold goes, not at each release.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "gate fired"), 1);
        ASSERT_GE(trace.size(), 2u);
        // Compares just the start of the entry, because the number of holds written behind "end"
        // depends on the row.
        EXPECT_EQ(trace[trace.size() - 2].rfind("end", 0), 0u) << "the end action runs right before the gate opens";
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
    }
}

// ---------------------------------------------------------------- the idle watch

TEST_F(TokenStageProgressBarTest, AnIdleBarRedrawsWhenTheAlbumSwitchesTheStageListEvenWithGameTimeStopped) {
    Store(3, 3);
    bar->Refresh();
    EXPECT_EQ(bar->ProgressTextShown(), "3/5");
    // Lets the idle bar run on the first list before the switch, so that the redraw below comes
    // from the change and not from its first frames.
    engine->RunFrames(2);
    bool albumOpen = true;
    // Captures a local variable by reference, so the hook must not outlive this test; TearDown
    // clears it.
    TokenCollectionCardAlbum::isCardCollectionFeature = [&albumOpen] { return albumOpen; };
    GameData::Instance()->SetIsShowTutDone(true);
    GameData::Instance()->SetIsClaimFreeStartSeason(true);
    // With game time at zero a wait on scaled time would never finish. The 0.7 s of frames below
    // still pass in real time, which is what the watch must use.
    platform::Time::SetTimeScale(0.f);
    Run(0.7);
    // The total of 3 has not changed; the stage's size went from 5 to the 8 of the table's album
    // list.
    EXPECT_EQ(bar->ProgressTextShown(), "3/8") << "the album's list, checked on real time";
}

}  // namespace
