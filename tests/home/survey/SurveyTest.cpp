#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/survey/SurveyConfig.h"
#include "home/survey/SurveyPopup.h"
#include "home/survey/SurveyService.h"
#include "home/survey/SurveyStepSO.h"
#include "player_data/record/GameDataRecords.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

constexpr const char* kSwitch = R"({"enable": true, "survey_id": "s1", "link": "https://survey.test/s1"})";

// ---- the remote switch ----

TEST(SurveyRemoteConfigTest, ParseAndCanShowFollowTheJsonTypes) {
    struct Case {
        const char* text;
        bool enabled;
        const char* id;
        const char* link;
        bool canShow;
    };
    const Case cases[] = {
        {kSwitch, true, "s1", "https://survey.test/s1", true},
        {R"({"enable": true, "survey_id": 42, "link": "  http://survey.test/x?a=1  "})", true, "42",
         "http://survey.test/x?a=1", true},
        {R"({"enable": "true", "survey_id": "s1", "link": "https://survey.test"})", false, "s1", "https://survey.test",
         false},
        {R"({"enable": 1, "survey_id": "s1", "link": "https://survey.test"})", false, "s1", "https://survey.test",
         false},
        {R"({"enable": true, "survey_id": " ", "link": "https://survey.test"})", true, "", "https://survey.test",
         false},
        {R"({"enable": true, "survey_id": 1.5, "link": "https://survey.test"})", true, "", "https://survey.test",
         false},
        {R"({"enable": true, "survey_id": "s1", "link": "ftp://survey.test/s1"})", true, "s1", "ftp://survey.test/s1",
         false},
        {R"({"enable": true, "survey_id": "s1", "link": "/s1"})", true, "s1", "/s1", false},
        {R"({"enable": true, "survey_id": "s1", "link": "https://"})", true, "s1", "https://", false},
        {R"({"enable": true, "survey_id": "s1", "link": "HTTPS://Survey.test:8443/p"})", true, "s1",
         "HTTPS://Survey.test:8443/p", true},
        {R"({"enable": true, "survey_id": "s1", "link": ["https://survey.test"]})", true, "s1", "", false},
        {"", false, "", "", false},
        {"not json", false, "", "", false},
        {"[1, 2]", false, "", "", false},
    };
    for (const Case& c : cases) {
        const SurveyRemoteConfig config = SurveyRemoteConfig::Parse(c.text);
        EXPECT_EQ(config.Enabled, c.enabled) << c.text;
        EXPECT_EQ(config.SurveyId, c.id) << c.text;
        EXPECT_EQ(config.Link, c.link) << c.text;
        EXPECT_EQ(config.CanShow(), c.canShow) << c.text;
    }
}

// The live answer the game ships is what switches the survey on for players: a value there that
// fails to parse or carries a bad link would keep the survey off without any error.
TEST(SurveyRemoteConfigTest, TheShippedLiveAnswerSwitchesTheSurveyOn) {
    std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "RemoteConfig" / "live.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto live = platform::TryParseJson(text, nullptr);
    ASSERT_TRUE(live && live->is_object());
    auto value = live->find(SurveyConfig::RemoteConfigKey);
    ASSERT_NE(value, live->end());
    ASSERT_TRUE(value->is_string());
    const SurveyRemoteConfig config = SurveyRemoteConfig::Parse(value->get<std::string>());
    EXPECT_TRUE(config.Enabled);
    EXPECT_FALSE(config.SurveyId.empty());
    EXPECT_TRUE(config.CanShow()) << config.Link;
}

TEST(SurveyRemoteConfigTest, TheRewardListAndBoosterSetOrder) {
    const std::vector<Reward> rewards = SurveyConfig::CreateRewards();
    ASSERT_EQ(rewards.size(), 5u);
    const Reward::Type types[] = {Reward::Type::Coins, Reward::Type::HeartTime, Reward::Type::MagicBox,
                                  Reward::Type::AddSlot, Reward::Type::Clean};
    const int amounts[] = {300, 60, 1, 1, 1};
    for (size_t i = 0; i < rewards.size(); ++i) {
        EXPECT_EQ(rewards[i].type, types[i]) << i;
        EXPECT_EQ(rewards[i].amount, amounts[i]) << i;
    }
    EXPECT_EQ(SurveyConfig::GetBoosterSetIndex(Reward::Type::AddSlot), 1);
    EXPECT_EQ(SurveyConfig::GetBoosterSetIndex(Reward::Type::Coins), -1);
}

// ---- the service, the popup and the home-flow step ----

class SurveyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        // 9 March 2026, 10:00 local time.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 9, 3, 0, 0, DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        engine->Store()->SetString(SurveyConfig::RemoteConfigKey, kSwitch);
        PurchaseSuccessPopup::RegisterTemplate();
        Data().level = 21;
        TempData::IsNightmareLevel = false;
        MediationManager::IsSkipResumeAds = false;
        SurveyService::Init();
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        step = platform::ScriptableObject::CreateInstance<SurveyStepSO>();
        step->giftBoxSprite = "survey_gift_box";
        step->stepName = "SurveyStepSO";
        profile->steps.emplace_back(step);
        manager->flowProfile = profile;
    }
    void TearDown() override {
        SurveyService::ResetForTests();
        KitTooltipManager::ResetForTests();
        platform::Browser::Clear();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine.reset();
        GameData::Install(nullptr);
        TempData::IsPauseUpdateCoinBar = false;
        TempData::IsNightmareLevel = false;
        MediationManager::IsSkipResumeAds = false;
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    class Host : public platform::Behaviour {};

    GameData& Data() { return *GameData::Instance(); }
    void WinLevel() {
        CommonHook::InvokeOnStartLevel();
        CommonHook::InvokeOnWin();
    }
    void StartFlow(HomeFlowTrigger trigger = HomeFlowTrigger::GameToHome) {
        host->StartCoroutine(manager->StartFlow(trigger));
    }
    SurveyPopup* ShowingPopup() { return FrameManager::Instance()->CheckShowingFrame<SurveyPopup>(); }
    PurchaseSuccessPopup* ShowingReward() { return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(); }

    test::TempDir dir;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    HomeFlowManager* manager = nullptr;
    Host* host = nullptr;
    HomeFlowProfile* profile = nullptr;
    SurveyStepSO* step = nullptr;
};

// The offer: level above 20, a won non-Nightmare level since the last start, back from a level,
// the switch on, and the progress allowing it today.
TEST_F(SurveyTest, TheOfferNeedsLevelWinEntryAndSwitch) {
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));  // nothing won yet
    WinLevel();
    EXPECT_TRUE(SurveyService::CanShowSurvey(true));
    EXPECT_FALSE(SurveyService::CanShowSurvey(false));  // from the start of the app

    Data().level = 20;
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));
    Data().level = 21;

    engine->Store()->SetString(SurveyConfig::RemoteConfigKey, R"({"enable": "true", "survey_id": "s1", "link": "https://a.test"})");
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));
    engine->Store()->SetString(SurveyConfig::RemoteConfigKey, kSwitch);

    CommonHook::InvokeOnStartLevel();  // a lost level after the win
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));

    TempData::IsNightmareLevel = true;  // a Nightmare win counts for nothing
    CommonHook::InvokeOnWin();
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));
    TempData::IsNightmareLevel = false;

    WinLevel();
    SurveyService::ConsumeWin();
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));

    SurveyService::Init();  // a second Init adds no second hook
    WinLevel();
    Data().MarkSurveyShown(DateTime::Now(), "s1");
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));  // shown today
    platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(SurveyService::CanShowSurvey(true));

    GameData::Install(nullptr);
    EXPECT_FALSE(SurveyService::CanShowSurvey(true));
    EXPECT_FALSE(SurveyService::HasPendingReward());
    SurveyService::MarkShown();  // no record: nothing, no failure
}

// The whole road: offered after a win, the page opened, the player away and back, the reward
// granted once with the flow held until its presentation ends.
TEST_F(SurveyTest, TakingTheSurveyOpensThePageWaitsForTheReturnAndGrantsOnce) {
    WinLevel();
    const int32_t coins = Data().coin;
    StartFlow();
    engine->RunFrames(2);
    SurveyPopup* popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Data().SurveyShownCount(), 1);
    EXPECT_FALSE(SurveyService::HasWonSinceLevelStart());  // the win is used up

    // Offline: a tooltip, nothing recorded, the popup stays.
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    popup->OnClickTakeSurvey();
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    EXPECT_FALSE(Data().IsSurveyLinkClicked());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);

    popup->OnClickTakeSurvey();
    popup->OnClickTakeSurvey();  // a second quick tap does nothing
    EXPECT_EQ(platform::Browser::OpenedUrls(), std::vector<std::string>{"https://survey.test/s1"});
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
    EXPECT_TRUE(Data().HasPendingSurveyReward());

    // Away for longer than the time-out: no limit once focus was lost.
    engine->RunFrames(2);
    engine->SetFocused(false);
    engine->RunFrames(300);
    EXPECT_EQ(ShowingReward(), nullptr);
    EXPECT_TRUE(SurveyService::IsWatchingFocus());
    engine->SetFocused(true);
    engine->RunFrames(3);

    PurchaseSuccessPopup* reward = ShowingReward();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Index(), BigRewardType::Survey);
    EXPECT_EQ(reward->ChestPicture(), step->giftBoxSprite);
    EXPECT_FLOAT_EQ(reward->ChestScale(), step->giftBoxScale);
    EXPECT_EQ(reward->Rewards().size(), 5u);
    EXPECT_EQ(Data().coin, coins + 300);
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 1);
    EXPECT_TRUE(Data().IsInfiHeart());
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(Data().HasPendingSurveyReward());
    EXPECT_FALSE(SurveyService::IsWatchingFocus());

    // The popup hidden: the step ends, but the flow waits for the end of the presentation.
    reward->Hide();
    engine->RunFrames(5);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(manager->IsRunningFlow());
    ASSERT_TRUE(reward->ActionOnFinishSplash());
    reward->ActionOnFinishSplash()();
    EXPECT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30));

    // Completed for good: never offered again under the same id.
    WinLevel();
    platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 11, 3, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::GameToHome));
    EXPECT_EQ(Data().coin, coins + 300);
}

// Closing the popup, or a return never noticed (focus not lost within 2 s), ends the step.
TEST_F(SurveyTest, ClosingOrAnUnnoticedReturnEndsTheStep) {
    WinLevel();
    StartFlow();
    engine->RunFrames(2);
    SurveyPopup* popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    popup->OnClickClose();
    EXPECT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 30));
    EXPECT_TRUE(platform::Browser::OpenedUrls().empty());
    EXPECT_FALSE(Data().HasPendingSurveyReward());

    // Next day: taken, but the app never loses focus: the wait gives up after 2 s of real time
    // and the reward is still presented (the link was opened).
    platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
    WinLevel();
    StartFlow();
    engine->RunFrames(2);
    popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    popup->OnClickTakeSurvey();
    engine->RunFrames(60);
    EXPECT_EQ(ShowingReward(), nullptr);
    engine->RunFrames(80);
    EXPECT_NE(ShowingReward(), nullptr);
    EXPECT_FALSE(SurveyService::IsWatchingFocus());
}

// A reward left pending (the app was closed while away) is shown without the survey popup on
// the next entry, from the start of the app too.
TEST_F(SurveyTest, APendingRewardIsPresentedWithoutThePopup) {
    Data().MarkSurveyLinkClicked("s1");
    ASSERT_TRUE(Data().HasPendingSurveyReward());
    ASSERT_TRUE(manager->HasExecutableStep(HomeFlowTrigger::EntryToHome));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(SurveyStepSO::Reason::PendingReward));
    EXPECT_TRUE(step->ForceBypassQuotaFlag);

    const int32_t coins = Data().coin;
    StartFlow(HomeFlowTrigger::EntryToHome);
    engine->RunFrames(2);
    EXPECT_EQ(ShowingPopup(), nullptr);
    ASSERT_NE(ShowingReward(), nullptr);
    EXPECT_EQ(Data().coin, coins + 300);
    EXPECT_FALSE(Data().HasPendingSurveyReward());
}

}  // namespace
