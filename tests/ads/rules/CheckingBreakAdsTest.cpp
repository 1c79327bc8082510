// The in-level ad break: the seven conditions, the count on scaled time paused while an ad is up,
// the win/lose hold, and the break itself through the facade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsBreakPopup.h"
#include "ads/NoAdsTime.h"
#include "ads/rules/CheckingBreakAds.h"
#include "ads/support/FacadeFixture.h"
#include "framework/events/CommonHook.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/ModelDragRotate.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Finger.h"

namespace {

using platform::GameObject;

class CheckingBreakAdsTest : public test::FacadeTest {
  protected:
    // The level (player level 10, "level_show_ad_break" 5, "ad_break_interval" 60), the mediation
    // manager with an interstitial ready, and the ad break; checkEvery is its check period.
    void Build(float checkEvery = 1.f, bool fill = true) {
        StartMediation(test::MediationRoad::Outcome::Earned, fill);
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* host = GameObject::Create("CheckingBreakAds");
        // The host is switched off while the component is added, so checkEvery is written before
        // the component first becomes active. Setting it later could let the first check run on
        // another period.
        host->SetActive(false);
        breaks = host->AddComponent<CheckingBreakAds>();
        breaks->timeLoopCheckAdBreak = checkEvery;
        host->SetActive(true);
    }
    // A missing frame manager counts as no notice, so the tests may ask before any frame exists.
    bool NoticeUp() {
        FrameManager* frames = FrameManager::Instance();
        return frames && frames->CheckShowingFrame<AdsBreakPopup>();
    }
    GameManager* game = nullptr;
    CheckingBreakAds* breaks = nullptr;
};

// One row leaves every condition true and expects a break. Each other row spoils a single
// condition and expects none, so a condition dropped from CanShowAdBreak fails under its own name.
TEST_F(CheckingBreakAdsTest, EachConditionAloneHoldsTheBreakBack) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;  // empty: every condition holds
        bool fill = true;
    };
    const Case cases[] = {
        {"all hold", nullptr},
        {"timed no-ads", [] { NoAdsTime::Grant(5, "reward", "test"); }},
        {"player level", [this] { Player().level = 4; }},
        {"interval", [this] { SetRemoteInt(CheckingBreakAds::AD_BREAK_INTERVAL, 120); }},
        {"no interaction", [this] { game->isGameOver = true; }},
        {"turning the model",
         [this] {
             GameObject* model = GameObject::Create("Level");
             game->targetLevelTransform = &model->transform();
             platform::Finger finger;
             model->AddComponent<ModelDragRotate>()->HandleFingerDown(&finger);
             ASSERT_TRUE(breaks->BlockShowAdBreakUserAction());
         }},
        {"won", [] { CommonHook::InvokeOnWin(); }},
        {"lost", [] { CommonHook::InvokeOnLose(); }},
        {"a popup open",
         [] {
             AdsBreakPopup::RegisterTemplate();
             ASSERT_NE(FrameManager::Instance()->Push<AdsBreakPopup>(), nullptr);
         }},
        {"no interstitial ready", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once and will run TearDown after the last row, so this order
        // keeps the two paired while giving each row a fresh world.
        TearDown();
        SetUp();
        Build(1e6f, c.fill);  // no check of its own while the case is set up
        // 61 s is past the 60 s interval, so time holds in every row but "interval", which raises
        // the limit to 120 afterwards.
        engine->RunSeconds(61);
        if (c.breakIt) c.breakIt();
        // True only for the first row: the last one has no breakIt either, but its fill is false.
        EXPECT_EQ(breaks->CanShowAdBreak(), !c.breakIt && c.fill);
    }
}

TEST_F(CheckingBreakAdsTest, PlayTimeOnScaledClockBringsTheNoticeThenTheAdAndTheCountStartsAgain) {
    Build();
    engine->RunSeconds(30);
    platform::Time::SetTimeScale(0.f);
    engine->RunSeconds(30);  // a paused game does not count
    platform::Time::SetTimeScale(1.f);
    EXPECT_NEAR(breaks->CountTime(), 30.f, 0.1f);
    // 30 s before the pause and 29 s after it make 59 s counted, just short of 60. Had the paused
    // 30 s counted, the notice would already be up.
    engine->RunSeconds(29);
    EXPECT_FALSE(NoticeUp());
    EXPECT_TRUE(InterstitialPlacements().empty());

    ASSERT_TRUE(engine->RunUntil([&] { return NoticeUp(); }, 200)) << "the first check past 60 s";
    EXPECT_TRUE(breaks->IsBreakRunning());
    engine->RunSeconds(1.6);
    EXPECT_EQ(InterstitialPlacements(), std::vector<std::string>{"ads_break"});
    ASSERT_TRUE(MediationManager::IsShowingAds);
    // Read here and compared exactly below: the count must stand still while the ad is up, not
    // merely slow down.
    const float whileUp = breaks->CountTime();
    engine->RunSeconds(1);
    EXPECT_EQ(breaks->CountTime(), whileUp) << "the time an ad is up is not counted";
    ASSERT_TRUE(road->FinishAd());
    // No frame runs after FinishAd, so the break has to end inside the ad's closing callback.
    EXPECT_FALSE(breaks->IsBreakRunning());
    EXPECT_LT(breaks->CountTime(), 0.5f) << "counted again from 0";
    engine->RunSeconds(30);
    EXPECT_EQ(InterstitialPlacements().size(), 1u);
}

TEST_F(CheckingBreakAdsTest, AWinHoldsEveryBreakUntilTheNextStart) {
    Build();
    engine->RunSeconds(10);
    CommonHook::InvokeOnWin();
    // 200 s would be enough for three breaks if the win did not hold them.
    engine->RunSeconds(200);
    EXPECT_TRUE(InterstitialPlacements().empty());
    EXPECT_FALSE(NoticeUp());

    CommonHook::InvokeOnStartLevel();
    EXPECT_FALSE(breaks->IsBlockedWinLose());
    EXPECT_LT(breaks->CountTime(), 0.1f);
    ASSERT_TRUE(engine->RunUntil([&] { return NoticeUp(); }, 4000));
    // Checks are 1 s apart, so the notice may come up to one period after 60 s; 1.1 allows for
    // that and a frame.
    EXPECT_NEAR(breaks->CountTime(), 60.f, 1.1f);
}

TEST_F(CheckingBreakAdsTest, ARefusedBreakStartsTheCountAgainAndTheChecksGoOn) {
    Build();
    engine->RunSeconds(55);
    RuzIRE::SetIsNoAds(true);  // the facade refuses at once
    // This carries the count from 55 s past 60 s, so a check finds a break due and has it refused.
    // Without the restart the count would read about 61 here.
    engine->RunSeconds(6);
    EXPECT_FALSE(NoticeUp());
    EXPECT_FALSE(breaks->IsBreakRunning());
    EXPECT_LT(breaks->CountTime(), 2.f) << "the refused break ended at once";
    engine->RunSeconds(2);
    EXPECT_GT(breaks->CountTime(), 2.f);
}

TEST_F(CheckingBreakAdsTest, AGoneComponentLeavesNoHookAndNoBreakBehind) {
    Build();
    GameObject* host = &breaks->gameObject();
    platform::Object::Destroy(host);
    // The tick lets the destruction complete before the hooks are raised; a subscription left
    // behind would then be called on a dead component.
    engine->Tick();
    CommonHook::InvokeOnWin();
    CommonHook::InvokeOnStartLevel();
    CommonHook::InvokeOnRetryLevel();
    CommonHook::InvokeOnLose();
    engine->RunSeconds(120);
    EXPECT_TRUE(InterstitialPlacements().empty());
}

}  // namespace
