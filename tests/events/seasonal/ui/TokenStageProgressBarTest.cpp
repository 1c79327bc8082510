// The token bar's automatic fill as the home auto-popup gate sees it: the end action always runs
// before the bar lets go of its hold, so holds the end action takes keep the gate closed, and no
// hold given to the bar is left behind (a second start while filling, a bar switched off midway).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "events/TokenUIData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TempDir.h"

namespace {

class TokenStageProgressBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        HomeAutoPopupGate::Init([this] { trace.push_back("gate fired"); });
        bar = platform::GameObject::Create("TokenBarActive")->AddComponent<TokenStageProgressBar>();
        bar->OnUpdateAutoProgressAction.Add(update);
        bar->OnEndAutoProgressAction.Add(end);
    }
    void TearDown() override {
        HomeAutoPopupGate::Init({});
        engine.reset();
    }

    // A bar that is two stages behind what the player reached.
    void TwoStagesBehind() {
        bar->SetSnapshot(TokenUIData{0, 3, 10, false});
        bar->reachedStateSource = [] { return TokenUIData{2, 4, 10, false}; };
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    TokenStageProgressBar* bar = nullptr;
    std::vector<std::string> trace;
    platform::Delegate<> update{[this] { trace.push_back("update"); }};
    platform::Delegate<> end{
        [this] { trace.push_back("end (holds " + std::to_string(HomeAutoPopupGate::TotalHolds()) + ")"); }};
};

TEST_F(TokenStageProgressBarTest, CaughtUpAlreadyItEndsAtOnceThenReleasesTheHold) {
    // Without token progress to show, the reached state is the claimed one.
    bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"end (holds 1)", "gate fired"}));
    EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
}

TEST_F(TokenStageProgressBarTest, AHoldTakenByTheEndActionKeepsTheGateClosed) {
    HomeAutoPopupGate::GateHandle masterPass;
    bar->OnEndAutoProgressAction.Add(
        [&masterPass] { masterPass = HomeAutoPopupGate::Acquire("master_pass"); });
    bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
    EXPECT_EQ(trace, (std::vector<std::string>{"end (holds 1)"}));
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("token_flow"), 0);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds("master_pass"), 1);
    masterPass.Dispose();
    EXPECT_EQ(trace.back(), "gate fired");
}

TEST_F(TokenStageProgressBarTest, FillsStepByStepAndEndsOnceCaughtUp) {
    TwoStagesBehind();
    bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
    EXPECT_TRUE(bar->IsRunning());
    ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 30));
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "update", "end (holds 1)", "gate fired"}));
    EXPECT_EQ(bar->Shown(), (TokenUIData{2, 4, 10, false}));
}

TEST_F(TokenStageProgressBarTest, NoHoldIsLeftBehind) {
    struct Case {
        const char* name;
        bool secondStart;
        bool switchOffMidway;
    };
    for (const Case c :
         {Case{"started again while filling", true, false}, Case{"switched off midway", false, true}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        bar->gameObject().SetActive(true);
        HomeAutoPopupGate::Init([this] { trace.push_back("gate fired"); });
        TwoStagesBehind();
        bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
        if (c.secondStart) {
            // Nothing new starts, and the second hold lasts as long as the running fill.
            bar->BeginAutoProgress(HomeAutoPopupGate::Acquire("token_flow"));
            EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 2);
        }
        if (c.switchOffMidway) bar->gameObject().SetActive(false);
        ASSERT_TRUE(engine->RunUntil([this] { return !bar->IsRunning(); }, 30));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "gate fired"), 1);
        EXPECT_EQ(trace.size() >= 2 ? trace[trace.size() - 2].rfind("end", 0) : std::string::npos, 0u)
            << "the end action runs right before the gate opens";
        EXPECT_EQ(HomeAutoPopupGate::TotalHolds(), 0);
        EXPECT_EQ(bar->Shown(), (TokenUIData{2, 4, 10, false}));
    }
}

}  // namespace
