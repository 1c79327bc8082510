// The umbrella missions page and the anniversary pickaxe page: what each builds for a layout,
// and what their controls do to the events they drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/AnniversaryPickaxePanel.h"
#include "devtools/UmbrellaDevPanel.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/umbrella/UmbrellaFixture.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Gives null when no such child exists, which the layout tests use to show that a control was not
// built.
platform::Transform* Find(GameObject& root, const std::string& name) { return root.transform().Find(name); }

template <class T>
T* Add(GameObject& root, const std::string& name) {
    return GameObject::CreateWith<platform::RectTransform>(name, &root.transform())->AddComponent<T>();
}

// A page root that stays inactive until the test has placed its layout, so the panel's first
// wake sees it.
struct Page {
    // Page has no destructor that removes the root, so each test destroys it when done.
    GameObject* root = GameObject::CreateWith<platform::RectTransform>("Page");
    Page() { root->SetActive(false); }
};

// Shows the umbrella page over a single stage whose four missions have the targets 10, 20, 30 and
// 40. Stage index 0 is thus the last one, and index 1 already means that all stages are complete.
class UmbrellaPageTest : public umbrella_test::UmbrellaFixture {
  protected:
    void SetUp() override {
        UmbrellaFixture::SetUp();
        platform::Application::SetDevelopmentBuild(true);
        SetStages({{10, 20, 30, 40}});
    }
    void TearDown() override {
        // The bypass is static and also saved, so it is switched off while the base fixture is
        // still up; left on, it could reach the next test.
        UmbrellaTimeProvider::SetBypassTimeCheat(false);
        UmbrellaFixture::TearDown();
    }
    // The panel on a root holding the controls a layout supplies ("Dropdown" and "Title" are extra);
    // `wired`: the layout also sets the panel's fields to them.
    UmbrellaDevPanel* Show(Page& page, const std::vector<std::string>& supplied, bool wired = false) {
        // The name picks the kind of control. Names not listed, such as "InfoText", "CurrentText"
        // and "Title", become plain texts.
        for (const std::string& name : supplied) {
            if (name == "Dropdown") Add<platform::Dropdown>(*page.root, name);
            else if (name == "Input") Add<platform::InputField>(*page.root, name);
            else if (name == "Submit") Add<platform::Button>(*page.root, name);
            else if (name == "Toggle") Add<platform::Toggle>(*page.root, name);
            else Add<platform::Text>(*page.root, name);
        }
        // The panel joins a root that is still inactive, which leaves room to set its fields
        // before its first wake.
        auto* panel = page.root->AddComponent<UmbrellaDevPanel>();
        if (wired) {
            // The root is inactive at this point, so the lookups pass true to take in inactive
            // children too.
            panel->missionDropdown = page.root->GetComponentInChildren<platform::Dropdown>(true);
            panel->amountInputField = page.root->GetComponentInChildren<platform::InputField>(true);
            panel->submitButton = page.root->GetComponentInChildren<platform::Button>(true);
            panel->bypassTimeCheatToggle = page.root->GetComponentInChildren<platform::Toggle>(true);
            // A wired layout must supply both "InfoText" and "FeedbackText", because the results
            // of Find are used here without a null check.
            panel->currentMissionsText = Find(*page.root, "InfoText")->gameObject().GetComponent<platform::Text>();
            panel->feedbackText = Find(*page.root, "FeedbackText")->gameObject().GetComponent<platform::Text>();
        }
        // Activation comes last: the panel wakes here and decides what to find and what to build
        // from the children and fields it has by now.
        page.root->SetActive(true);
        return panel;
    }
    static std::string Status(UmbrellaDevPanel& panel) { return panel.currentMissionsText->text(); }
};

TEST_F(UmbrellaPageTest, FindsWhatTheLayoutHasAndBuildsTheTitleAndTheRest) {
    // The title is left out just when the fields are wired, and the built chooser appears just
    // when the layout has no dropdown. The two are independent, as the second case shows: it gets
    // a title but no chooser.
    struct Case {
        std::vector<std::string> supplied;
        bool wired;
        bool title;
        bool chooser;
    } cases[] = {
        {{"Dropdown", "Input", "Submit", "InfoText", "FeedbackText", "Toggle"}, true, false, false},
        // Found among the children: the title is still added, also beside one of the layout's own.
        {{"Dropdown", "Input", "Submit", "InfoText", "FeedbackText", "Toggle", "Title"}, false, true, false},
        {{"Input", "Submit", "CurrentText", "FeedbackText", "Toggle"}, false, true, true},
        {{}, false, true, true},
    };
    for (const Case& c : cases) {
        Page page;
        UmbrellaDevPanel* panel = Show(page, c.supplied, c.wired);
        SCOPED_TRACE(testing::PrintToString(c.supplied));
        EXPECT_EQ(Find(*page.root, "TitleText") != nullptr, c.title);
        EXPECT_EQ(Find(*page.root, "ProceduralDropdownBtn") != nullptr, c.chooser);
        // However the layout was made up, these controls must exist afterwards. It asserts because
        // the checks below go through the pointers.
        ASSERT_TRUE(panel->currentMissionsText && panel->feedbackText && panel->amountInputField &&
                    panel->submitButton && panel->bypassTimeCheatToggle);
        // An empty layout is skipped since everything in it is built. For the others, either
        // "InfoText" or "CurrentText" serves as the status text, so no "CurrentMissionsText" may
        // appear beside it.
        if (!c.supplied.empty()) {
            EXPECT_EQ(panel->amountInputField->gameObject().name(), "Input") << "supplied controls are kept";
            EXPECT_EQ(Find(*page.root, "CurrentMissionsText"), nullptr);
        }
        if (c.title) {
            EXPECT_EQ(static_cast<platform::RectTransform&>(page.root->transform()).sizeDelta(),
                      platform::Vector2(900, 430));
        }
        // Removes this case's panel before the next one is shown, so that two pages do not stay
        // alive side by side.
        GameObject::Destroy(page.root);
    }
}

TEST_F(UmbrellaPageTest, ADropdownOffersTheFourMissionsAndAddsNegativeProgress) {
    Page page;
    UmbrellaDevPanel* panel = Show(page, {"Dropdown"});
    ASSERT_NE(panel->missionDropdown, nullptr);
    std::vector<std::string> names;
    for (const auto& option : panel->missionDropdown->options()) names.push_back(option.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Mission 1", "Mission 2", "Mission 3", "Mission 4"}));
    EXPECT_EQ(Status(*panel), "[Stage 1] M1: 0/10 | M2: 0/20 | M3: 0/30 | M4: 0/40 | Time Cheat: OFF")
        << "showing the page joins the event and creates its payload";

    // Dropdown values count from zero, so 2 is Mission 3, the same index GetProgress takes below.
    // Adding 5 and then -3 leaves 2 of 30.
    panel->missionDropdown->SetValue(2);
    panel->amountInputField->SetText("5");
    panel->submitButton->Press();
    panel->amountInputField->SetText("-3");
    panel->submitButton->Press();
    // The message puts a plus sign before the number whatever its sign, so -3 reads "+-3".
    EXPECT_EQ(panel->feedbackText->text(), "Added +-3 progress to Mission 3!");
    EXPECT_EQ(UmbrellaService::GetPayLoad()->GetProgress(2).currentAmount, 2);
    EXPECT_EQ(Status(*panel), "[Stage 1] M1: 0/10 | M2: 0/20 | M3: 2/30 | M4: 0/40 | Time Cheat: OFF");

    // An empty field is refused with a message and is not read as zero.
    panel->amountInputField->SetText("");
    panel->submitButton->Press();
    EXPECT_EQ(panel->feedbackText->text(), "Please enter a valid number!");
    GameObject::Destroy(page.root);
}

TEST_F(UmbrellaPageTest, TheBuiltChooserPicksAMissionAndPastTheLastStageTargetsReadZero) {
    Page page;
    UmbrellaDevPanel* panel = Show(page, {});
    // The list of options starts hidden, opens on the button and closes again once an option is
    // picked. The button's label then names the choice.
    EXPECT_FALSE(panel->proceduralDropdownContainer->activeSelf());
    panel->proceduralDropdownButton->Press();
    ASSERT_TRUE(panel->proceduralDropdownContainer->activeSelf());
    // Options count from zero, so index 3 is Mission 4.
    panel->proceduralOptionButtons[3]->Press();
    EXPECT_EQ(panel->selectedMissionIndex(), 3);
    EXPECT_FALSE(panel->proceduralDropdownContainer->activeSelf());
    EXPECT_EQ(panel->proceduralDropdownButton->gameObject().GetComponentInChildren<platform::Text>()->text(),
              "Select: Mission 4");

    // One stage is configured, so index 1 lies past the end and there is no target to read. Adding
    // 4 to the first mission then shows as 4/0.
    UmbrellaService::GetPayLoad()->currentStage = 1;
    UmbrellaService::AddProgressForDevTool(0, 4);  // raises the update the page listens to
    EXPECT_EQ(Status(*panel), "[Completed All Stages] M1: 4/0 | M2: 0/0 | M3: 0/0 | M4: 0/0 | Time Cheat: OFF");
    GameObject::Destroy(page.root);
}

TEST_F(UmbrellaPageTest, TheBypassToggleSavesAndRefreshesAtOnce) {
    Page page;
    UmbrellaDevPanel* panel = Show(page, {});
    // Setting the toggle from code has the effect of a tap. The checks that follow cover the saved
    // value, the provider's answer, the feedback and the status line, with no other refresh in
    // between.
    panel->bypassTimeCheatToggle->SetIsOn(true);
    // The fallback is 0, so a missing key would fail the check.
    EXPECT_EQ(Store().GetInt(UmbrellaTimeProvider::BypassTimeCheatPrefsKey, 0), 1);
    EXPECT_TRUE(UmbrellaTimeProvider::IsBypassingTimeCheat());
    EXPECT_EQ(panel->feedbackText->text(), "Umbrella time cheat bypass: ON");
    EXPECT_NE(Status(*panel).find("| Time Cheat: ON"), std::string::npos);
    // Hides the page without destroying it, so the event below is raised while the panel still
    // exists but should no longer be listening.
    page.root->SetActive(false);
    UmbrellaEvents::InvokeStageComplete();  // no listener left behind while hidden
    GameObject::Destroy(page.root);
}

using platform::DateTime;
using platform::DateTimeKind;

// A moment in December 2026 on the local clock, at 10:00 unless an hour is given. Turning it into
// UTC depends on the local zone set at that time.
DateTime AnniversaryLocal(int d, int h = 10) { return DateTime(2026, 12, d, h, 0, 0, DateTimeKind::Local); }

// Runs the pickaxe page on an engine with new game data and a device clock inside the event's
// dates. Event state is held in statics that outlive an engine, so it is forgotten both before and
// after each test.
class AnniversaryPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone must be set before the clock, because the next line converts from local time:
        // 10:00 on 16 December at UTC+7 is 03:00 UTC.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(AnniversaryLocal(16).ToUniversalTime());
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped boards
        engine = std::make_unique<platform::Engine>(options);
        // Clears what an earlier test left in the statics before new game data is installed.
        ForgetStatics();
        GameData::Install(GameData::CreateGameData());
        platform::Application::SetDevelopmentBuild(true);
    }
    void TearDown() override {
        // The bypass is saved through the engine's store, so it is switched off before the engine
        // goes.
        AnniversaryTimeProvider::SetBypassTimeCheat(false);
        GameData::Install(nullptr);
        engine.reset();
        ForgetStatics();
        // Puts back the value read when the fixture was constructed, which was before SetUp turned
        // the flag on.
        platform::Application::SetDevelopmentBuild(developmentBuild);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        AnniversaryTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }
    // With allMain the main controls are made and assigned to the panel's fields before it wakes.
    // The feedback text is deliberately not among them, and without allMain the panel has to build
    // its own controls.
    AnniversaryPickaxePanel* Show(Page& page, bool allMain) {
        AnniversaryPickaxePanel* panel = page.root->AddComponent<AnniversaryPickaxePanel>();
        if (allMain) {
            panel->pickaxeInputField = Add<platform::InputField>(*page.root, "In");
            panel->setPickaxeButton = Add<platform::Button>(*page.root, "Set");
            panel->breakItemBlocksButton = Add<platform::Button>(*page.root, "Break");
            panel->currentPickaxeText = Add<platform::Text>(*page.root, "Count");
            panel->bypassTimeCheatToggle = Add<platform::Toggle>(*page.root, "Bypass");
        }
        page.root->SetActive(true);
        return panel;
    }
    test::TempDir dir;
    // Declared after dir and so destroyed before it: the data directory outlasts the engine even
    // if TearDown has not already released it.
    std::unique_ptr<platform::Engine> engine;
    const bool developmentBuild = platform::Application::isDevelopmentBuild();
};

TEST_F(AnniversaryPageTest, EveryMainControlSuppliedBuildsNothingAndDropsFeedback) {
    Page page;
    AnniversaryPickaxePanel* panel = Show(page, true);
    EXPECT_FALSE(panel->builtAnything());
    // The supplied controls are still the only children, so the panel added none of its own.
    EXPECT_EQ(page.root->transform().childCount(), 5);
    EXPECT_EQ(panel->feedbackText, nullptr);
    panel->setPickaxeButton->Press();  // the input was filled with the count (5)
    // Pressing the button writes back the number already in the field, so the balance stays 5. It
    // also shows that the button works when there is no feedback text to write to.
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 5);
    GameObject::Destroy(page.root);
}

TEST_F(AnniversaryPageTest, NegativePickaxesSetZeroAndBreakingTwiceReportsThenZero) {
    Page page;
    AnniversaryPickaxePanel* panel = Show(page, false);
    ASSERT_TRUE(panel->builtAnything());
    EXPECT_EQ(static_cast<platform::RectTransform&>(page.root->transform()).sizeDelta(), platform::Vector2(900, 500));
    EXPECT_EQ(panel->currentPickaxeText->text(), "Current Anniversary Pickaxes: 5 | Time Cheat: OFF");
    EXPECT_EQ(panel->pickaxeInputField->text(), "5") << "an empty input is filled with the count";

    // A negative number is accepted but stored as zero. The field keeps "-5" because it is filled
    // with the count only when empty.
    panel->pickaxeInputField->SetText("-5");
    panel->setPickaxeButton->Press();
    EXPECT_EQ(panel->feedbackText->text(), "Set Anniversary Pickaxes: 0");
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 0);
    EXPECT_EQ(panel->pickaxeInputField->text(), "-5") << "a typed number stays";
    // Text that is not a number gets a message of its own instead of a count.
    panel->pickaxeInputField->SetText("x");
    panel->setPickaxeButton->Press();
    EXPECT_EQ(panel->feedbackText->text(), "Number only");

    // A joined cycle from midnight on 15 December to midnight on 29 December, fourteen days that
    // contain the clock's 16 December 10:00.
    UserEventCycleSnapshot cycle;
    cycle.eventId = AnniversaryService::EventId;
    cycle.joined = true;
    cycle.cycleStartLocal = AnniversaryLocal(15, 0);
    cycle.cycleEndLocal = AnniversaryLocal(29, 0);
    // The payload is created for this cycle before the session starts, and the session is started
    // before any blocks are broken.
    AnniversaryService::InitPayload(cycle);
    AnniversaryService::StartMinigameSession();
    // The first press reports 7 blocks broken. The second finds none left and reports 0, which is
    // a normal result and not an error message.
    panel->breakItemBlocksButton->Press();
    EXPECT_EQ(panel->feedbackText->text(), "Break item blocks: 7");
    panel->breakItemBlocksButton->Press();
    EXPECT_EQ(panel->feedbackText->text(), "Break item blocks: 0");
    GameObject::Destroy(page.root);
}

TEST_F(AnniversaryPageTest, TheBypassToggleSavesAndRefreshesAtOnce) {
    Page page;
    AnniversaryPickaxePanel* panel = Show(page, false);
    // One change of the toggle must reach the provider, the store, the feedback and the count
    // line. The count stays at 5, since the bypass does not touch the balance.
    panel->bypassTimeCheatToggle->SetIsOn(true);
    EXPECT_TRUE(AnniversaryTimeProvider::IsBypassingTimeCheat());
    EXPECT_EQ(engine->Store()->GetInt(AnniversaryTimeProvider::BypassTimeCheatPrefsKey, 0), 1);
    EXPECT_EQ(panel->feedbackText->text(), "Anniversary time cheat bypass: ON");
    EXPECT_EQ(panel->currentPickaxeText->text(), "Current Anniversary Pickaxes: 5 | Time Cheat: ON");
    // The panel is hidden but still alive when the event is raised, which exercises the removal of
    // its listener on hiding, not on destruction.
    page.root->SetActive(false);
    AnniversaryEvents::InvokeChangePickaxes();  // no listener left behind while hidden
    GameObject::Destroy(page.root);
}

}  // namespace
