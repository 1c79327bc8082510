/*
 * Presses the buttons of the ThanksGiving developer page and checks its feedback line, its status
 * text and the state behind them: the payload, the cycle window and the device store. The fixture
 * builds the page on a configuration with two small stages, and Enter() joins the event for the
 * tests that need it joined. Gates can be bypassed one by one or all at once, and the status shows
 * them as open, blocked or bypassed. The last tests write data in the shape of an earlier cycle
 * and read it back through the normal services.
 */
#include <gtest/gtest.h>

#include <string>

#include "devtools/ThanksGivingDevPanel.h"
#include "events/EventService.h"
#include "events/seasonal/ThanksGivingFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using namespace thanksgiving_test;
using platform::DateTime;
using platform::DateTimeKind;

class ThanksGivingDevPanelTest : public ThanksGivingFixture {
  protected:
    void SetUp() override {
        developmentBuild = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        ThanksGivingFixture::SetUp();
        // The tests below count with these numbers: stage 0 asks for 3 boosters and 900 coins,
        // stage 1 for 2 hard levels, and the stage count of 2 is the upper limit for a stage typed
        // into the page. The line has to follow the base SetUp, so that its set-up does not come
        // after these stages.
        config->stages = {Stage(0, {Mission(MissionType::UseBooster, 3), Mission(MissionType::CollectCoins, 900)}, 10),
                          Stage(1, {Mission(MissionType::WinHardLevels, 2)}, 20)};
        root = platform::GameObject::Create("ThanksGivingPage");
        ThanksGivingDevPanel::BuildPage(*root);
        panel = root->GetComponent<ThanksGivingDevPanel>();
    }
    void TearDown() override {
        // Both bypass flags live in static state outside the page, so a test that leaves them on
        // would change the gates for the tests after it.
        EventService::SetForceThanksGivingEnabledLocal(false);
        ThanksGivingTimeProvider::SetBypassTimeCheat(false);
        ThanksGivingFixture::TearDown();
        platform::Application::SetDevelopmentBuild(developmentBuild);
    }
    // Switching the page off and on runs what it does when shown, such as filling the legacy
    // window fields, without building it again.
    void Show() {
        root->SetActive(false);
        root->SetActive(true);
    }
    std::string Feedback() const { return panel->feedbackText->text(); }
    std::string Status() const { return panel->statusText->text(); }
    static platform::DeviceStore& Store() { return *platform::Engine::CurrentStore(); }

    bool developmentBuild = false;
    platform::GameObject* root = nullptr;
    ThanksGivingDevPanel* panel = nullptr;
    platform::ScopedLogCapture log;
};

TEST_F(ThanksGivingDevPanelTest, GateTextsTakeTheRealBlockedAndBypassedForms) {
    struct Case {
        bool effective, real, bypassed;
        const char* text;
    };
    // Whether the gate is effective decides first: if not, the text is red and gives the real
    // value, and the bypass flag is ignored. An effective gate is yellow with the real value in
    // brackets when bypassed, and green otherwise.
    const Case cases[] = {
        {false, false, true, "<color=#FF6B5E>enable: False</color>"},
        {false, true, false, "<color=#FF6B5E>enable: True</color>"},
        {true, true, true, "<color=#FFC93C>enable: BYPASS (that: True)</color>"},
        {true, false, true, "<color=#FFC93C>enable: BYPASS (that: False)</color>"},
        {true, true, false, "<color=#5BD75B>enable: True</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThanksGivingDevPanel::GateText("enable", c.effective, c.real, c.bypassed), c.text) << c.text;
}

// The force flag is read by this page alone: the event's own gate and activity stay as the remote
// switch left them, only the status line shows the bypass.
TEST_F(ThanksGivingDevPanelTest, ForceFlagChangesOnlyTheStatus) {
    Enter();
    const bool enabledBefore = EventService::IsThanksGivingEnable();
    panel->bypassRemoteConfigButton->Press();
    EXPECT_EQ(Feedback(), "Bypass remote config: ON");
    EXPECT_EQ(EventService::IsThanksGivingEnable(), enabledBefore);
    EXPECT_NE(Status().find("<color=#FFC93C>enable: BYPASS (that: True)</color>  <color=#5BD75B>joined: True</color>"),
              std::string::npos)
        << Status();
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "[ThanksGivingDevPanel] Bypass remote config: ON"));
}

TEST_F(ThanksGivingDevPanelTest, StageIsClampedToTheCountAndABadInputIsRefused) {
    Enter();
    panel->stageInput->SetText("x");
    panel->setStageButton->Press();
    EXPECT_EQ(Feedback(), "Nhap so stage (0-based) truoc da.");

    // Gives the stage some progress, so that the 0 boosters below show a reset and not just a
    // fresh payload.
    ThanksGivingService::OnUseBooster(2);
    // 9 is clamped to 2, the stage count itself and not the last index 1. That one extra value
    // means that both stages are done, which the status reports as 2/2.
    panel->stageInput->SetText("9");
    panel->setStageButton->Press();
    EXPECT_EQ(Feedback(), "currentStage = 2 (tong 2 stage), progress reset.");
    const auto payload = ThanksGivingService::FindPayLoad();
    EXPECT_EQ(payload->currentStage, 2);
    EXPECT_EQ(payload->boosterUsed, 0);
    EXPECT_NE(Status().find("stage: 2/2 | grand prize: chua | bu cuoi event: chua\nda xong het stage"),
              std::string::npos)
        << Status();
}

TEST_F(ThanksGivingDevPanelTest, ProgressStepsUseDefaultsAndAreRefusedWhileInactive) {
    panel->addBoosterButton->Press();
    EXPECT_EQ(Feedback(), "Event chua active (remote config / lifecycle / chua join).");

    Enter();
    panel->amountInput->SetText("");
    panel->addBoosterButton->Press();
    EXPECT_EQ(Feedback(), "+1 booster OK.");
    panel->addCoinButton->Press();
    EXPECT_EQ(Feedback(), "+500 coin OK.");
    // 0 is not taken as an amount but replaced by the default of 1, which is why two accepted
    // booster presses end at 2 of 3.
    panel->amountInput->SetText("0");
    panel->addBoosterButton->Press();
    EXPECT_EQ(Feedback(), "+1 booster OK.");
    const auto payload = ThanksGivingService::FindPayLoad();
    EXPECT_EQ(payload->boosterUsed, 2);
    EXPECT_EQ(payload->coinsCollected, 500);
    EXPECT_NE(Status().find("UseBooster: 2/3\nCollectCoins: 500/900"), std::string::npos) << Status();

    // Filling raises the coins from 500 to the target of 900 but leaves the mission unclaimed, so
    // the claim itself can still be tried.
    panel->fillStageButton->Press();
    EXPECT_EQ(Feedback(), "Stage 0 da du target, chua claim.");
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->coinsCollected, 900);
    EXPECT_FALSE(ThanksGivingService::FindPayLoad()->claimedCoinMission);
}

// Forcing keeps the cycle's own window as "startTicks|endTicks|version" and writes one around now;
// restoring puts a sound saved window back, and re-joins for a missing or damaged one.
TEST_F(ThanksGivingDevPanelTest, ForcedWindowIsSavedAndRestored) {
    panel->bypassWindowButton->Press();
    EXPECT_EQ(Feedback(), "Phai join truoc khi ep cua so cycle.");

    Enter();
    DateTime start, end;
    int32_t version = 0;
    ASSERT_TRUE(EventService::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    const std::string saved =
        std::to_string(start.Ticks()) + "|" + std::to_string(end.Ticks()) + "|" + std::to_string(version);

    panel->bypassWindowButton->Press();
    EXPECT_EQ(Feedback(), "Da ep cua so cycle bao thoi diem hien tai.");
    EXPECT_EQ(Store().GetString(ThanksGivingDevPanel::SavedWindowPrefsKey), saved);
    EXPECT_EQ(Store().GetInt(ThanksGivingDevPanel::WindowBypassPrefsKey), 1);
    DateTime forcedStart, forcedEnd;
    int32_t forcedVersion = 0;
    ASSERT_TRUE(EventService::TryGetCycleWindow(ThanksGivingService::EventId, forcedStart, forcedEnd, forcedVersion));
    const DateTime now = ThanksGivingTimeProvider::Now();
    // Exact equality works only because the time source gives the same moment at the press and at
    // this read. The window reaches from 1 day back to 7 days ahead.
    EXPECT_EQ(forcedStart, now.AddDays(-1));
    EXPECT_EQ(forcedEnd, now.AddDays(7));
    EXPECT_EQ(forcedVersion, 1);

    panel->bypassWindowButton->Press();
    EXPECT_EQ(Feedback(), "Da tra lai cua so cycle goc.");
    DateTime back, backEnd;
    int32_t backVersion = 0;
    ASSERT_TRUE(EventService::TryGetCycleWindow(ThanksGivingService::EventId, back, backEnd, backVersion));
    EXPECT_EQ(back, start);
    EXPECT_EQ(backEnd, end);
    EXPECT_EQ(backVersion, version);
    EXPECT_EQ(Store().GetString(ThanksGivingDevPanel::SavedWindowPrefsKey, "x"), "");
    EXPECT_EQ(Store().GetInt(ThanksGivingDevPanel::WindowBypassPrefsKey), 0);

    // Each round starts unforced, which the last check of a round confirms. The entries include
    // too few parts, a part that is not a number and too many parts.
    for (const char* damaged : {"", "1|2", "a|2|3", "1|2|3|4"}) {
        SCOPED_TRACE(damaged);
        panel->bypassWindowButton->Press();
        // Version 9 marks a window that must not survive. If the damaged text were simply ignored,
        // this window would still be there after the second press; a re-join may replace it or
        // leave none, and both outcomes are accepted.
        EventService::SetCycleWindow(ThanksGivingService::EventId, Local(1, 1), Local(1, 2), 9);
        Store().SetString(ThanksGivingDevPanel::SavedWindowPrefsKey, damaged);
        panel->bypassWindowButton->Press();
        EXPECT_TRUE(EventService::HasJoined(ThanksGivingService::EventId));
        DateTime rejoined, rejoinedEnd;
        int32_t rejoinedVersion = 0;
        if (EventService::TryGetCycleWindow(ThanksGivingService::EventId, rejoined, rejoinedEnd, rejoinedVersion)) {
            EXPECT_NE(rejoinedVersion, 9);
        }
        EXPECT_EQ(Store().GetInt(ThanksGivingDevPanel::WindowBypassPrefsKey), 0);
    }
}

// All gates on joins (marked as the page's join) and forces the window; off restores the window and
// keeps the join.
TEST_F(ThanksGivingDevPanelTest, BypassAllTurnsEveryGateAndBackKeepingTheJoin) {
    // Enter() is not called here, so the page has to join by itself, and the status gives False as
    // the real state of the join.
    panel->bypassAllButton->Press();
    EXPECT_EQ(Feedback(), "Bypass tat ca gate: ON");
    EXPECT_TRUE(EventService::ForceThanksGivingEnabledLocal());
    EXPECT_TRUE(ThanksGivingTimeProvider::IsBypassingTimeCheat());
    EXPECT_TRUE(ThanksGivingDevPanel::IsJoinForced());
    EXPECT_TRUE(ThanksGivingDevPanel::IsWindowForced());
    EXPECT_NE(Status().find("<color=#FFC93C>joined: BYPASS (that: False)</color>"), std::string::npos) << Status();

    panel->bypassAllButton->Press();
    EXPECT_EQ(Feedback(), "Bypass tat ca gate: OFF");
    EXPECT_FALSE(EventService::ForceThanksGivingEnabledLocal());
    EXPECT_FALSE(ThanksGivingTimeProvider::IsBypassingTimeCheat());
    EXPECT_FALSE(ThanksGivingDevPanel::IsWindowForced());
    EXPECT_TRUE(EventService::HasJoined(ThanksGivingService::EventId));
}

// The old payload is the first ten fields in order; once the cache is dropped the current payload
// reads it with its later fields at their defaults.
TEST_F(ThanksGivingDevPanelTest, LegacyPayloadIsWrittenInTheOldShape) {
    auto current = Enter();
    // Both fields come after the first ten and hold values other than their defaults, so finding
    // false and 0 at the end shows that the old payload replaced this one and that the cache was
    // dropped.
    current->pendingFinalRewardPopup = true;
    current->winLevelFirstTryCount = 4;
    ThanksGivingService::SavePayLoad(current);
    Show();
    // The entries are adjusted rather than refused: stage 7 is clamped to the count of 2, -3
    // becomes 0, and zz, which is no number, becomes 0 as well. 5 and 40 pass through unchanged.
    panel->legacyStageInput->SetText("7");
    panel->legacyTokenInput->SetText("-3");
    panel->legacyBoosterInput->SetText("5");
    panel->legacyHardLevelInput->SetText("zz");
    panel->legacyCoinInput->SetText("40");
    panel->legacyClaimTokenButton->Press();
    EXPECT_EQ(panel->legacyClaimTokenButton->gameObject().GetComponentInChildren<platform::Text>(true)->text(),
              "TOKEN: ON");
    panel->writeLegacyPayloadButton->Press();
    EXPECT_EQ(Feedback(),
              "Da ghi payload dot cu: {\"currentStage\":2,\"claimedTokenMission\":true,\"tokenStepCollected\":0,"
              "\"claimedBoosterMission\":false,\"boosterUsed\":5,\"claimedHardLevelMission\":false,"
              "\"hardLevelsCompleted\":0,\"claimedCoinMission\":false,\"coinsCollected\":40,"
              "\"claimedFinalReward\":false}");
    const auto read = ThanksGivingService::GetPayLoad();
    EXPECT_EQ(read->currentStage, 2);
    EXPECT_EQ(read->boosterUsed, 5);
    EXPECT_FALSE(read->pendingFinalRewardPopup);
    EXPECT_EQ(read->winLevelFirstTryCount, 0);
}

TEST_F(ThanksGivingDevPanelTest, LegacyWindowIsCheckedWrittenAndWarnsWhileNotEnded) {
    Show();
    EXPECT_EQ(panel->legacyWindowStartInput->text(),
              DateTime::FromUnixTimeSeconds(ThanksGivingDevPanel::Legacy2025StartUnix).ToLocalTime().ToString("yyyy-MM-dd HH:mm"));
    // Pins the converted text itself: the check above would pass with any offset, while this one
    // holds for a single offset from UTC.
    EXPECT_EQ(panel->legacyWindowStartInput->text(), "2025-11-23 07:00");

    panel->legacyWindowStartInput->SetText("23/11/2025");
    panel->writeLegacyWindowButton->Press();
    EXPECT_EQ(Feedback(), "Sai dinh dang thoi gian, dung yyyy-MM-dd HH:mm (gio may).");
    // A date alone is read as midnight, so start and end are the same moment here, and an end
    // equal to the start is refused.
    panel->legacyWindowStartInput->SetText("2025-11-30");
    panel->legacyWindowEndInput->SetText("2025-11-30 00:00");
    panel->writeLegacyWindowButton->Press();
    EXPECT_EQ(Feedback(), "End phai sau start.");

    // Surrounding spaces are tolerated, and a window that has not ended yet is still written, with
    // a warning only.
    panel->legacyWindowStartInput->SetText(" 2026-11-20 ");
    panel->legacyWindowEndInput->SetText("2026-11-25 12:00");
    panel->writeLegacyWindowButton->Press();
    EXPECT_EQ(Feedback(), "Da ghi cua so dot cu 2026-11-20 00:00 -> 2026-11-25 12:00 v1, tutorial OFF (CANH BAO: end "
                          "chua qua, chua phai dot cu). Ve Home de chay cycle.");
    DateTime start, end;
    int32_t version = 0;
    ASSERT_TRUE(EventService::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    EXPECT_EQ(start, Local(11, 20, 0));
    EXPECT_EQ(end, Local(11, 25, 12));
    EXPECT_EQ(version, 1);
    EXPECT_FALSE(GameData::Instance()->IsShowedThanksGivingTutorial());  // a new player has not seen it
    EXPECT_EQ(GameData::Instance()->LastShowThanksGivingDate(), DateTime::MinValue());

    panel->legacyTutorialButton->Press();
    // The test's clock lies between the two ends that are tried: the earlier entry was still ahead
    // and gave the warning, while the one typed here has passed and gives none.
    panel->legacyWindowEndInput->SetText("2026-11-21 09:00");
    panel->writeLegacyWindowButton->Press();
    EXPECT_EQ(Feedback(), "Da ghi cua so dot cu 2026-11-20 00:00 -> 2026-11-21 09:00 v1, tutorial ON. Ve Home de "
                          "chay cycle.");
    EXPECT_TRUE(GameData::Instance()->IsShowedThanksGivingTutorial());
    EXPECT_EQ(GameData::Instance()->LastShowThanksGivingDate(), Local(11, 20, 9));
    Show();  // an ended stored window is shown instead of the 2025 one
    EXPECT_EQ(panel->legacyWindowEndInput->text(), "2026-11-21 09:00");
}

}  // namespace
