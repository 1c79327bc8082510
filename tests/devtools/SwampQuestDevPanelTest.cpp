// The Swamp Quest page on one race event of the test's own (memory record, a clock the test sets,
// level 30): its buttons answer through the event's debug entry points and the cards follow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/SwampQuestDevPanel.h"
#include "devtools/kit/DevPanelKit.h"
#include "events/swamp_quest/SwampQuestFakes.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using platform::DateTime;
using platform::GameObject;
using platform::TimeSpan;

// Wednesday 28 October 2026 09:00 UTC, inside a window of the built-in configuration.
const DateTime kNow{2026, 10, 28, 9, 0, 0, platform::DateTimeKind::Utc};

// Puts one event into the registry and shows it on a page that the tests press by button name. The
// clock and the store are shared with the event, so a test can read what was saved without asking
// the page.
class SwampQuestDevPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        clock = std::make_shared<swamp_test_fakes::FakeClock>(kNow);
        store = std::make_shared<swamp_test_fakes::MemoryStore>();
        // Whatever an earlier page filled the registry with goes first: the page shows event 0.
        SwampQuestRegistry::ResetForTests();
        SwampQuestDefinition definition{"swamp_quest", "t", "c", "timed_swamp_quest", {}, {}};
        swampEvent = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            definition, store, std::make_shared<swamp_test_fakes::FakeRemote>(), clock, [] { return 30; }));
        go = GameObject::CreateWith<platform::RectTransform>("SwampQuestDevPanel");
        panel = go->AddComponent<SwampQuestDevPanel>();
    }
    void TearDown() override {
        // The page goes first and gets a frame in which the destruction takes effect, because
        // resetting the registry frees the event the page is showing.
        GameObject::Destroy(go);
        engine.RunFrames(1);
        SwampQuestRegistry::ResetForTests();
        platform::Clipboard::Clear();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
    }
    std::string Text(const std::string& name) {
        platform::Transform* found = go->transform().Find(name);
        // A missing object turns into a readable text, so the comparison in the test fails with
        // the name instead of dereferencing null.
        return found ? found->gameObject().GetComponent<platform::Text>()->text() : "<missing " + name + ">";
    }
    // Returns void because ASSERT_NE can only be used in such a function. A failed assertion
    // leaves Press but not the test that called it.
    void Press(const std::string& name) {
        platform::Transform* button = go->transform().Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->gameObject().GetComponent<platform::Button>()->Press();
    }
    std::string Answer() { return SwampQuestDevPanel::StripTags(Text("Feedback")); }
    // Reads the raw text, since the colour tag that marks a refusal is exactly what Answer strips.
    bool Warned() { return Text("Feedback").rfind("<color=#F87171>", 0) == 0; }

    // Declared first and so destroyed last, after the log capture and the shared test doubles.
    platform::Engine engine;
    platform::ScopedLogCapture log;
    bool wasDevelopment = false;
    std::shared_ptr<swamp_test_fakes::FakeClock> clock;
    std::shared_ptr<swamp_test_fakes::MemoryStore> store;
    // Not owned: the registry holds the event, so this pointer is dead after ResetForTests.
    SwampQuestEvent* swampEvent = nullptr;
    GameObject* go = nullptr;
    SwampQuestDevPanel* panel = nullptr;
};

TEST_F(SwampQuestDevPanelTest, ButtonsAnswerThroughTheEventAndSaveOnlyWhatApplied) {
    struct Step {
        const char* press;
        const char* answer;
        bool warning;
    };
    // One played sequence: refusals before a run, a stage-1 run, a jump, two losses, score after
    // elimination, the cooldown and a run end that already passed.
    const std::vector<Step> steps = {
        {"BtnStep3", "Not running (Start a run first)", true},
        {"BtnLosenow", "Not running", true},
        {"BtnEndrunnow", "No run / already ended", true},
        {"BtnSkipcooldown", "No cooldown", true},
        {"BtnStartS1", "Started Stage 1", false},
        {"BtnStep3", "Jumped to step 3", false},
        {"Btn+100coin", "+100 coin spent", false},
        {"Btn+5RV", "+5 RV", false},
        {"BtnLosenow", "Eliminated now", false},
        {"BtnLosenow", "Not running", true},
        {"Btn+100coin", "Not collecting score", true},
        {"BtnResetscore", "Score reset", false},
        {"BtnSkipcooldown", "Cooldown skipped", false},
        {"BtnSkipcooldown", "No cooldown", true},
    };
    // The steps form one sequence on one event, so the same button can expect different answers:
    // BtnLosenow eliminates the player once and is refused the second time. Inserting or moving a
    // step changes what the later ones meet.
    for (const Step& step : steps) {
        const size_t saves = store->written.size();
        Press(step.press);
        EXPECT_EQ(Answer(), step.answer) << step.press;
        EXPECT_EQ(Warned(), step.warning) << step.press;
        if (step.warning) {
            EXPECT_EQ(store->written.size(), saves) << step.press << " saved on a refusal";
        }
        // BtnStep3 appears twice, refused before the run and accepted within it. Only the accepted
        // jump has a step to show, with the progress inside that step at 0.
        if (std::string(step.press) == "BtnStep3" && !step.warning) {
            EXPECT_NE(panel->stateText()->text().find("Step: <b>3</b>/8   Sub: 0/"), std::string::npos);
        }
        // The refusal saved nothing (checked above); what the store last held still has the spend.
        if (std::string(step.press) == "Btn+100coin" && step.warning && !store->written.empty()) {
            EXPECT_EQ(store->written.back().coinSpent, 100);
        }
    }
    // The last saved record has the score reset.
    ASSERT_FALSE(store->written.empty());
    // Resetting the score clears both sources, the 100 coins and the 5 RV, and still works after
    // elimination, when adding score is refused.
    EXPECT_EQ(store->written.back().coinSpent, 0);
    EXPECT_EQ(store->written.back().rvCount, 0);
}

TEST_F(SwampQuestDevPanelTest, WinOnStageTwoShowsTheFixedTierAndResetClearsAll) {
    Press("BtnStartS2");
    EXPECT_EQ(Answer(), "Started Stage 2");
    EXPECT_EQ(store->state->stage, 2);
    Press("BtnWin(Step8)");
    EXPECT_EQ(Answer(), "Won last milestone");
    EXPECT_EQ(store->state->result, SwampQuestResult::Win);
    panel->RefreshStatus();
    EXPECT_NE(panel->stateText()->text().find("Step: <b>8</b>/8"), std::string::npos) << panel->stateText()->text();
    EXPECT_NE(panel->stateText()->text().find("Result: <b>Win</b>"), std::string::npos);
    // The search has to fail here: on stage 2 the tier line must not show a dash.
    EXPECT_EQ(panel->scoreText()->text().find("User tier: <b>-</b>"), std::string::npos);
    EXPECT_GE(store->state->winners, 1);

    Press("BtnEndrunnow");
    EXPECT_EQ(Answer(), "Run ended now");
    Press("BtnEndrunnow");
    EXPECT_EQ(Answer(), "No run / already ended");

    Press("BtnResetall");
    EXPECT_EQ(Answer(), "State cleared (tutorial flags too)");
    // Clearing leaves a record equal to a default-constructed one rather than no record, so the
    // store still has a state to dereference.
    EXPECT_EQ(*store->state, SwampQuestState{});
}

TEST_F(SwampQuestDevPanelTest, RefusesOutsideADevelopmentBuildAndWithOneEvent) {
    Press("BtnNextEvent");
    EXPECT_EQ(Answer(), "Only 1 event");
    EXPECT_EQ(panel->eventIndex(), 0);

    // The flag changes after the page was built, so the buttons have to obey its value at the
    // press and not the one at build time.
    platform::Application::SetDevelopmentBuild(false);
    Press("BtnStartS1");
    EXPECT_EQ(Answer(), SwampQuestDevPanel::DevOnly) << "a refused start must not be reported as started";
    Press("BtnResetscore");
    EXPECT_EQ(Answer(), SwampQuestDevPanel::DevOnly);
    Press("BtnResetall");
    EXPECT_EQ(Answer(), SwampQuestDevPanel::DevOnly);
    EXPECT_TRUE(Warned());
    EXPECT_TRUE(store->written.empty());
    platform::Application::SetDevelopmentBuild(true);

}

TEST_F(SwampQuestDevPanelTest, CopyTakesTheCardsWithoutMarkup) {
    Press("BtnStartS1");
    Press("BtnCopyinfo");
    EXPECT_EQ(Answer(), "Copied to clipboard");
    const std::string copied = platform::Clipboard::GetText();
    EXPECT_NE(copied.find("STATE  (swamp_quest)"), std::string::npos);
    EXPECT_NE(copied.find("TIME (UTC)"), std::string::npos);
    EXPECT_NE(copied.find("SCORE / TIER"), std::string::npos);
    // A single remaining angle bracket means that a tag was not stripped.
    EXPECT_EQ(copied.find('<'), std::string::npos) << copied;
}

TEST(SwampQuestDevPanelTexts, RemainAndRowGeometry) {
    // Zero counts as passed, just like a negative span. Hours and days are left out of a short
    // span: 65 seconds is 01:05, while 86400 + 7200 + 180 + 4 = 93784 seconds is 1d 02:03:04.
    EXPECT_EQ(SwampQuestDevPanel::Remain(TimeSpan()), "<color=#F87171>passed</color>");
    EXPECT_EQ(SwampQuestDevPanel::Remain(TimeSpan::FromSeconds(-5)), "<color=#F87171>passed</color>");
    EXPECT_EQ(SwampQuestDevPanel::Remain(TimeSpan::FromSeconds(65)), "01:05");
    EXPECT_EQ(SwampQuestDevPanel::Remain(TimeSpan::FromSeconds(86400 + 2 * 3600 + 3 * 60 + 4)), "1d 02:03:04");
    EXPECT_EQ(SwampQuestDevPanel::StripTags("<b>a</b> <color=#fff>b</color>"), "a b");
    // Four buttons of (860 - 36) / 4 = 206, the first centred at -327.
    EXPECT_FLOAT_EQ(DevPanelKit::RowItemWidth(4), 206.f);
    // Half the row is 430 and half a button 103, so the first centre is -430 + 103 = -327. Each
    // following one lies 206 + 12 = 218 further, which puts the fourth at -327 + 654 = 327.
    EXPECT_FLOAT_EQ(DevPanelKit::RowItemX(0, 4), -327.f);
    EXPECT_FLOAT_EQ(DevPanelKit::RowItemX(3, 4), 327.f);
}

}  // namespace
