// The local-notification developer page: its status lines, the preview planned from a merged but
// unsaved history, the selection that follows the same notification across refreshes, arming
// only with the permission, the compress toggle that always reads off, the resets and the cancel,
// and the forced prompt (only on Home, never twice at once, the overlay hidden while it runs).
#include "devtools/LocalNotificationDevPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "notifications/DontMissOutPopup.h"
#include "notifications/LocalNotificationDebug.h"
#include "notifications/LocalNotificationHistory.h"
#include "notifications/LocalNotificationService.h"
#include "notifications/NotificationPermissionService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Panel = LocalNotificationDevPanel;

// StatusText works from its inputs alone, so this test needs no engine and can state each case as
// plain values. The reshow level follows from the last showing: shown at 20 won gives 30, while a
// popup that was never shown gives a dash.
TEST(LocalNotificationDevPanelStatusTest, StatusLinesFollowTheState) {
    Panel::StatusInputs never;
    never.wonLevel = 4;
    never.showLevel = 20;
    Panel::StatusInputs shown;
    shown.permission = NativePermissionState::Granted;
    shown.wonLevel = 25;
    shown.showLevel = 20;
    shown.lastShownWonLevel = 20;
    shown.pendingFirstShow = true;
    // The status prints month, day, hour and minute only, so this moment reads as 03-02 21:05.
    shown.lastDelivered = DateTime(2026, 3, 2, 21, 5, 0, DateTimeKind::Local);
    shown.onceKeysUsed = 3;
    shown.armedId = "random_3";
    // Copying the first case keeps 4 won and show level 20, so the two middle lines stay the same
    // and only the changed flags alter the text.
    Panel::StatusInputs compressedDenied = never;
    compressedDenied.permission = NativePermissionState::Denied;
    compressedDenied.nativeDenied = true;
    compressedDenied.showOnNextHome = true;
    compressedDenied.compressed = true;

    // Each text is compared whole, so the order of the lines, the spaces and the last newline are
    // all pinned. The warnings come after the armed line and are left out, not left blank, when
    // they do not apply.
    const struct {
        const char* name;
        Panel::StatusInputs inputs;
        std::string text;
    } cases[] = {
        {"never shown, not asked", never,
         "Permission: <color=#FF5050>NotDetermined</color>\n"
         "Level won: 4   RC show level: 20\n"
         "Don't Miss Out: shown at won never, reshow at won -\n"
         "   denied=False  pendingFirst=False  showOnNextHome=False\n"
         "Last delivered: none   once-keys used: 0\n"
         "Armed test: none\n"
         "<color=#FF5050>No permission: nothing will be scheduled</color>\n"},
        {"shown, granted, armed", shown,
         "Permission: <color=#60E060>Granted</color>\n"
         "Level won: 25   RC show level: 20\n"
         "Don't Miss Out: shown at won 20, reshow at won 30\n"
         "   denied=False  pendingFirst=True  showOnNextHome=False\n"
         "Last delivered: 03-02 21:05   once-keys used: 3\n"
         "Armed test: random_3 (5s after background/close)\n"},
        {"compressed and denied: both red lines, in order", compressedDenied,
         "Permission: <color=#FF5050>Denied</color>\n"
         "Level won: 4   RC show level: 20\n"
         "Don't Miss Out: shown at won never, reshow at won -\n"
         "   denied=True  pendingFirst=False  showOnNextHome=True\n"
         "Last delivered: none   once-keys used: 0\n"
         "Armed test: none\n"
         "<color=#FF5050>COMPRESSED ON: 1h = 1 min</color>\n"
         "<color=#FF5050>No permission: nothing will be scheduled</color>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Panel::StatusText(c.inputs), c.text) << c.name;

    // Only the start is compared here. Searching backwards from position 0 can match nowhere but
    // at the start, so a result of 0 means the text begins with this line.
    Panel::StatusInputs blocked = never;
    blocked.permission = NativePermissionState::Blocked;
    EXPECT_EQ(Panel::StatusText(blocked).rfind("Permission: <color=#FF5050>Blocked</color>\n", 0), 0u);
}

// Runs each test on a fresh engine with the services back at their start state, a scheduler that
// records its calls, and a player with 20 levels won on the Home scene. Tests build the page
// themselves, since several must set the permission or the history first.
class LocalNotificationDevPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "level_show_notification_popup", "Type": 0, "DefaultValue": "20"})");
        // The clock is set before the services and the page are used, so the planned times do not
        // depend on the day the tests run.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 2, 9, 0, 0, DateTimeKind::Utc));
        // These services keep their state in statics, which would otherwise carry an earlier
        // test's permission, showing or source into this one.
        LocalNotificationService::ResetForTests();
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionService::ResetForTests();
        // The fixture keeps its own reference so that tests can read the recorded calls and script
        // a failure.
        scheduler = std::make_shared<platform::EmbeddedNotificationScheduler>();
        platform::Services::SetNotifications(scheduler);
        GameData::Install(GameData::CreateGameData());
        // The won count is the current level less one, so 21 reaches the configured show level of
        // 20 exactly.
        GameData::Instance()->level = 21;  // 20 won
        // Both scenes are registered empty, because the tests only need their names: Home allows
        // the forced prompt and Gameplay refuses it.
        platform::SceneManager::RegisterScene(Panel::HomeSceneName, [] {});
        platform::SceneManager::RegisterScene("Gameplay", [] {});
        GoTo(Panel::HomeSceneName);
    }
    // The scheduler is taken out of the services and then released by the fixture, and the engine
    // goes after both. Store() must not be used once the engine is gone.
    void TearDown() override {
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        LocalNotificationService::ResetForTests();
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionService::ResetForTests();
        platform::Services::SetNotifications(nullptr);
        scheduler.reset();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // One frame runs after the request so that the new scene is in place before the caller goes
    // on. A page made earlier goes with its old scene, so the caller must make a new one and set
    // its overlay callback again.
    void GoTo(const std::string& scene) {
        platform::SceneManager::LoadScene(scene);
        engine->RunFrames(1);
    }
    // The page as the overlay shows it: built on its page object, under a canvas.
    Panel* MakePanel() {
        // The canvas is more than scenery: when no overlay callback is set, the forced prompt
        // hides the page by switching off the canvas above it.
        platform::GameObject* canvas = platform::GameObject::Create("DevCanvas");
        canvas->AddComponent<platform::Canvas>();
        platform::GameObject* page = platform::GameObject::Create("LocalNotificationDevPanel", &canvas->transform());
        Panel::BuildPage(*page);
        return page->GetComponent<Panel>();
    }
    // The path is relative to the page, so a nested row needs its whole path while a button of the
    // page needs just its name. A failed assertion here leaves only this helper, and the test goes
    // on after the call.
    static void Press(Panel& panel, const std::string& path) {
        platform::Transform* child = panel.transform().Find(path);
        ASSERT_NE(child, nullptr) << path;
        auto* button = child->gameObject().GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    static std::string Line(const std::string& text, int number) {
        size_t start = 0;
        for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }
    // Valid only while the engine lives, since the store belongs to it.
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The Swamp Quest source stands for any feature offering candidates: one pushed reminder per
    // id, each open for two hours on its own day after the exit.
    static void Offer(std::vector<std::string> ids) {
        // The ids are captured by value because the source is called later, on each planning, when
        // the caller's list is gone. Calling Offer again replaces the list, which is how the tests
        // make a notification vanish or come back.
        LocalNotificationService::SetSwampQuestSource([ids](DateTime exit, std::vector<NotificationCandidate>& list) {
            for (size_t i = 0; i < ids.size(); ++i) {
                NotificationCandidate c;
                c.Id = ids[i];
                c.Tier = NotificationTier::LiveOpsPush;
                // The exit's time of day is dropped first. With an exit on 2 March, the first id
                // opens on 3 March from 12:00 to 14:00 and the second on 4 March at the same
                // hours, so the windows never overlap.
                c.EligibleFrom = exit.Date().AddDays(static_cast<double>(i + 1)).AddHours(12);
                c.EligibleUntil = c.EligibleFrom + TimeSpan::FromHours(2);
                c.Title = "Title of " + ids[i];
                c.Body = "Body";
                list.push_back(c);
            }
        });
    }
    // Gives -1 when the id is not planned, so a caller has to check the result before using it as
    // a row number.
    static int IndexOf(const std::vector<PlannedNotification>& plan, const std::string& id) {
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // The folders are declared before the engine, so they are destroyed after it and still exist
    // while it shuts down.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedNotificationScheduler> scheduler;
};

TEST_F(LocalNotificationDevPanelTest, ShownPagePreviewsTheMergedHistoryWithoutSavingIt) {
    // A stored plan whose first item is already due: the preview counts it delivered, the store keeps it planned.
    const DateTime now = DateTime::Now();
    LocalNotificationHistory stored;
    PlannedNotification due;
    due.id = "level_900";
    due.tier = static_cast<int32_t>(NotificationTier::LevelLocal);
    // Three hours in the past, so merging at the present time moves this item from planned to
    // delivered.
    due.fireTimeTicks = now.AddHours(-3).Ticks();
    // The key is what the status later counts: once the item is taken as delivered, one once-key
    // is used.
    due.onceKey = "level_900_once";
    due.title = "New levels";
    stored.planned.push_back(due);
    LocalNotificationService::SaveHistory(stored);
    // The raw text is kept so that the later comparison notices every change to the stored
    // history, even one that would parse to the same content.
    const std::string storedText = Store().GetString(LocalNotificationService::PrefHistory);
    // Set before the page is built, since the status checked below comes from the refresh done
    // while building, with no button pressed.
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);

    Panel* panel = MakePanel();

    // The expected plan repeats the page's steps on a separate copy: parse the stored text, merge
    // what is due, then plan. Planning from the unmerged history would still hold level_900 as
    // planned and its key as unused.
    LocalNotificationHistory merged = LocalNotificationHistory::FromJson(storedText);
    merged.MergeDelivered(now);
    const auto expected = LocalNotificationService::BuildPlan(now, merged);
    // Without this, two empty plans would count as equal and the row checks below would index into
    // nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(panel->Preview(), expected);
    EXPECT_EQ(Store().GetString(LocalNotificationService::PrefHistory), storedText) << "nothing saved";

    const std::string status = panel->Status();
    EXPECT_EQ(Line(status, 1), "Permission: <color=#60E060>Granted</color>");
    EXPECT_EQ(Line(status, 2), "Level won: 20   RC show level: 20");
    // Both values exist only in the merged copy, as the store still lists the item as planned. The
    // status therefore reads the same merged history as the preview.
    EXPECT_EQ(Line(status, 5), "Last delivered: " + due.FireTime().ToString("MM-dd HH:mm") + "   once-keys used: 1");
    EXPECT_EQ(status.find("No permission"), std::string::npos);
    EXPECT_EQ(panel->PlanTitle(),
              "Schedule if app goes to background now (" + std::to_string(expected.size()) + "), tap to select:");

    // Row 0 is selected at first; every row is numbered and shows the item's two lines.
    ASSERT_EQ(panel->SelectedIndex(), 0);
    const auto rows = panel->RowTexts();
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows[0], "<color=#FFFF60><b>[X] SELECTED</b></color>  1. " + LocalNotificationDebug::FormatItem(expected[0]));
    // The printed number is the index plus one, and a row that is not selected has no marker
    // before it.
    EXPECT_EQ(rows[1], "2. " + LocalNotificationDebug::FormatItem(expected[1]));
    EXPECT_EQ(panel->Rows()[0]->GetComponent<platform::Image>()->color(), Panel::SelectedRowColor);
    EXPECT_EQ(panel->Rows()[1]->GetComponent<platform::Image>()->color(), Panel::RowColor);

    // The list stacks its rows 6 apart, each across the viewport's width (860 less 12 each side),
    // and grows with them.
    platform::Canvas::ForceUpdateCanvases();
    // The rects are read after a forced layout, because no frame has run since the page was built.
    const platform::Rect row = static_cast<platform::RectTransform&>(panel->Rows()[1]->transform()).rect();
    EXPECT_FLOAT_EQ(row.width, 836.f);
    EXPECT_FLOAT_EQ(row.height, 84.f);
    const auto& content = static_cast<platform::RectTransform&>(*panel->Rows()[0]->transform().parent());
    // Gaps lie only between rows, so there is one fewer than there are rows: three rows would need
    // 84 * 3 + 6 * 2 = 264.
    EXPECT_FLOAT_EQ(content.rect().height, 84.f * rows.size() + 6.f * (rows.size() - 1));
}

// The selection is kept by the notification's id and not by its row number, so rows may come and
// go above it without changing what a later arming would send.
TEST_F(LocalNotificationDevPanelTest, TheSelectionFollowsTheSameNotificationAcrossRefreshes) {
    Offer({"push_a", "push_b", "push_c"});
    Panel* panel = MakePanel();
    const int b = IndexOf(panel->Preview(), "push_b");
    // Above 0 rules out two cases at once: -1 for an id that is not planned, and row 0, which is
    // selected anyway and would make the press below prove nothing.
    ASSERT_GT(b, 0);
    Press(*panel, "PlanScroll/Viewport/Content/Row" + std::to_string(b));
    ASSERT_EQ(panel->SelectedIndex(), b);
    EXPECT_EQ(panel->Rows()[b]->GetComponent<platform::Image>()->color(), Panel::SelectedRowColor);
    EXPECT_EQ(panel->Rows()[0]->GetComponent<platform::Image>()->color(), Panel::RowColor);

    // The cases run in order on one page, each starting from the selection the last one left.
    // Dropping push_a moves push_b up a row and bringing it back moves it down again; only the
    // loss of push_b itself sends the selection to row 0.
    const struct {
        const char* name;
        std::vector<std::string> offered;
        const char* selectedId;  // none: row 0
    } cases[] = {
        {"same plan", {"push_a", "push_b", "push_c"}, "push_b"},
        {"an earlier row gone", {"push_b", "push_c"}, "push_b"},
        {"an earlier row back", {"push_a", "push_b", "push_c"}, "push_b"},
        {"the selected one gone", {"push_a", "push_c"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(c.offered);
        // A new offer changes only the source. The page plans again, and looks for the selected id
        // in the new plan, when it is refreshed.
        Press(*panel, "BtnRefresh");
        if (c.selectedId) {
            ASSERT_GE(panel->SelectedIndex(), 0);
            EXPECT_EQ(panel->Preview()[panel->SelectedIndex()].id, c.selectedId);
        } else {
            EXPECT_EQ(panel->SelectedIndex(), 0);
        }
    }
    // An index outside the preview selects nothing.
    panel->SelectRow(static_cast<int32_t>(panel->Preview().size()));
    // The index passed equals the number of rows, one past the last valid one, so the call is
    // ignored and row 0 from the last case stays selected.
    EXPECT_EQ(panel->SelectedIndex(), 0);
}

// A refresh that fails must not leave the old plan on show, since a row of it could still be
// armed. The page replaces the status with the error, drops the rows and selects nothing.
TEST_F(LocalNotificationDevPanelTest, AFailedRefreshLeavesAnEmptyPreviewWithNoSelection) {
    Panel* panel = MakePanel();
    // The preview has to hold something first, otherwise its being empty later would not show that
    // the failed refresh cleared it.
    ASSERT_FALSE(panel->Preview().empty());
    // A clock at the calendar's end: planning the weeks ahead runs past the last representable time.
    platform::DeviceClock::SetUtcNow(DateTime(9999, 12, 31, 12, 0, 0, DateTimeKind::Utc));
    // Captures the log from just before the failing refresh, so the error can be checked.
    platform::ScopedLogCapture log;
    panel->Refresh();
    ASSERT_EQ(panel->Status().rfind("Refresh failed: ", 0), 0u) << panel->Status();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "developer panel refresh failed"));
    EXPECT_TRUE(panel->Preview().empty());
    // -1 stands for no selection and differs from 0, which would point at a row that no longer
    // exists.
    EXPECT_EQ(panel->SelectedIndex(), -1);
    EXPECT_EQ(panel->PlanTitle(), "Schedule preview unavailable:");
    // The placeholder is a text without a row object, so the list of texts has one entry while the
    // list of rows is empty.
    EXPECT_EQ(panel->RowTexts(), std::vector<std::string>{"Schedule preview is empty"});
    EXPECT_TRUE(panel->Rows().empty());
    // With the permission granted, the empty preview is the only reason left for the arming to be
    // refused.
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    Press(*panel, "BtnTest");
    EXPECT_EQ(panel->LastMessage(), "Schedule preview is empty.");
    EXPECT_FALSE(LocalNotificationDebug::LoadArmed());
}

TEST_F(LocalNotificationDevPanelTest, ArmingNeedsThePermissionAndCancelClearsIt) {
    Panel* panel = MakePanel();
    ASSERT_FALSE(panel->Preview().empty());
    const std::string noPermission = "No notification permission. Grant it first (Open notif Settings).";
    for (NativePermissionState state :
         {NativePermissionState::NotDetermined, NativePermissionState::Denied, NativePermissionState::Blocked}) {
        // No refresh follows the change, so the button has to read the permission at the moment it
        // is pressed.
        NotificationPermissionPlatform::SetState(state);
        Press(*panel, "BtnTest");
        EXPECT_EQ(panel->LastMessage(), noPermission);
        EXPECT_FALSE(LocalNotificationDebug::LoadArmed());
    }
    // Six lines always come before the warnings, so with the compressed warning absent the
    // permission warning is the seventh.
    EXPECT_EQ(Line(panel->Status(), 7), "<color=#FF5050>No permission: nothing will be scheduled</color>");

    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    Press(*panel, "PlanScroll/Viewport/Content/Row1");
    // Taken as a copy, because arming refreshes the page and rebuilds the preview this item came
    // from.
    const PlannedNotification chosen = panel->Preview()[1];
    Press(*panel, "BtnTest");
    // Row index 1 is reported as 2, matching the number printed on the row.
    EXPECT_EQ(panel->LastMessage(), "Armed 2/" + std::to_string(panel->Preview().size()) + ": " + chosen.id + "\n" +
                                        chosen.title + "\nSend the game to background or close it: arrives 5s later.");
    ASSERT_TRUE(LocalNotificationDebug::LoadArmed());
    // The whole item is compared after being loaded back, so no field may be lost on the way into
    // storage.
    EXPECT_EQ(*LocalNotificationDebug::LoadArmed(), chosen);
    EXPECT_EQ(Line(panel->Status(), 6), "Armed test: " + chosen.id + " (5s after background/close)");
    EXPECT_EQ(panel->SelectedIndex(), 1) << "the refresh after arming keeps the row";

    Press(*panel, "BtnCancelAll");
    EXPECT_EQ(panel->LastMessage(), "All scheduled notifications and the armed test cancelled.");
    EXPECT_FALSE(LocalNotificationDebug::LoadArmed());
    EXPECT_EQ(Line(panel->Status(), 6), "Armed test: none");
    // The cancel is the first call the scheduler recorded, so arming before it only stored the
    // choice and scheduled nothing.
    EXPECT_EQ(scheduler->Calls().front(), "CancelAll");

    // A refused cancel is not reported as done.
    LocalNotificationDebug::Arm(chosen);
    // Makes just the next CancelAll fail, with a text that has to reappear in the page's message.
    // The armed test is cleared even so, which is why the message reports the two results apart.
    scheduler->Script().FailNext("refused", "CancelAll");
    platform::ScopedLogCapture log;
    Press(*panel, "BtnCancelAll");
    EXPECT_EQ(panel->LastMessage(), "Armed test cleared, but cancelling the schedule failed: refused");
    EXPECT_FALSE(LocalNotificationDebug::LoadArmed());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "cancel failed"));
}

TEST_F(LocalNotificationDevPanelTest, CompressAlwaysReadsOffWhileTheTestModeIsOff) {
    Panel* panel = MakePanel();
    EXPECT_EQ(panel->CompressButtonLabel(), "Compressed: OFF");
    // Two presses are needed: an ordinary toggle could read off after one of them but not after
    // both. Here the label, the message and the stored flag come out the same each time.
    for (int press = 0; press < 2; ++press) {
        Press(*panel, "BtnCompress");
        EXPECT_EQ(panel->LastMessage(), "Compressed OFF: real schedule next time.");
        EXPECT_EQ(panel->CompressButtonLabel(), "Compressed: OFF");
        // The default of -1 tells a missing key from a stored 0, so reading 1 proves the flag was
        // written.
        EXPECT_EQ(Store().GetInt(LocalNotificationDebug::PrefCompressed, -1), 1) << "the flag is still stored";
        EXPECT_EQ(panel->Status().find("COMPRESSED ON"), std::string::npos);
    }
}

TEST_F(LocalNotificationDevPanelTest, ResetsAndSettingsReachTheirServices) {
    Panel* panel = MakePanel();
    // Records the present won count of 20, which gives the reshow level of 30. The page learns of
    // it only through the refresh below, as the service was changed behind its back.
    NotificationPermissionService::MarkShown();
    // Even an empty history is written under its key, so the reset below has something to remove.
    LocalNotificationService::SaveHistory(LocalNotificationHistory{});
    Press(*panel, "BtnRefresh");
    EXPECT_EQ(Line(panel->Status(), 3), "Don't Miss Out: shown at won 20, reshow at won 30");

    Press(*panel, "BtnResetDmo");
    EXPECT_EQ(panel->LastMessage(), "Don't Miss Out reset: popup follows the rules again (win level N).");
    EXPECT_EQ(Line(panel->Status(), 3), "Don't Miss Out: shown at won never, reshow at won -");
    // The key must be gone, not set to another number, so that the popup counts as never shown.
    EXPECT_FALSE(Store().HasKey(NotificationPermissionService::PrefLastShownWonLevel));

    Press(*panel, "BtnResetHistory");
    EXPECT_EQ(panel->LastMessage(), "History reset: once-only notifications can be sent again, random pick re-rolled.");
    EXPECT_FALSE(Store().HasKey(LocalNotificationService::PrefHistory));

    // The count is taken before the press and compared as a difference, so only this press is
    // measured.
    const int opened = NotificationPermissionPlatform::OpenSettingsCount();
    Press(*panel, "BtnSettings");
    EXPECT_EQ(NotificationPermissionPlatform::OpenSettingsCount(), opened + 1);
}

TEST_F(LocalNotificationDevPanelTest, MessagesAndInfoTextsShowAsTooltipsOnlyWithAManager) {
    Panel* panel = MakePanel();
    // The message is kept on the page even with no manager to show it, which lets the other tests
    // read it through LastMessage.
    Press(*panel, "BtnCompress");
    EXPECT_TRUE(KitTooltipManager::Shown().empty()) << "no manager, no tooltip";
    EXPECT_EQ(panel->LastMessage(), "Compressed OFF: real schedule next time.");

    KitTooltipManager::CreateDefault();
    // An info button has the name of the button it explains plus "Info", and its text is looked up
    // under the plain name.
    Press(*panel, "BtnResetDmoInfo");
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown().back(), Panel::ButtonInfo("BtnResetDmo"));
    engine->RunSeconds(1.1);  // the manager drops a tooltip within a second of the last
    Press(*panel, "BtnCompress");
    // The list of shown tooltips keeps earlier entries, so the second tooltip makes two and the
    // newest is at the back.
    ASSERT_EQ(KitTooltipManager::Shown().size(), 2u);
    EXPECT_EQ(KitTooltipManager::Shown().back(), "Compressed OFF: real schedule next time.");
    // The count catches a text added or dropped, and the loop catches a text with no info button
    // on the page.
    EXPECT_EQ(Panel::ButtonInfos().size(), 8u);
    for (const auto& [name, info] : Panel::ButtonInfos()) EXPECT_NE(panel->transform().Find(name + "Info"), nullptr) << name;
}

TEST_F(LocalNotificationDevPanelTest, TheForcedPromptRunsOnlyOnHomeAndNeverTwiceAtOnce) {
    Panel* panel = MakePanel();
    std::vector<bool> overlay;
    // Every call is recorded, false for hide and true for show, so both the order and any repeated
    // call can be checked.
    panel->SetOverlayVisibility([&overlay](bool shown) { overlay.push_back(shown); });

    GoTo("Gameplay");
    panel = MakePanel();  // the scene load took the first page
    panel->SetOverlayVisibility([&overlay](bool shown) { overlay.push_back(shown); });
    Press(*panel, "BtnForcePopup");
    EXPECT_EQ(panel->LastMessage(), "Go to Home first.");
    EXPECT_FALSE(panel->IsBusy());
    // -1 means never shown. A refused prompt must not count as a showing, or it would put off the
    // real popup.
    EXPECT_EQ(NotificationPermissionService::LastShownWonLevel(), -1);
    EXPECT_TRUE(overlay.empty());

    GoTo(Panel::HomeSceneName);
    panel = MakePanel();
    panel->SetOverlayVisibility([&overlay](bool shown) { overlay.push_back(shown); });
    Press(*panel, "BtnForcePopup");
    // The prompt runs as a coroutine, so it needs frames to open the popup after the press.
    engine->RunFrames(2);
    EXPECT_TRUE(panel->IsBusy());
    EXPECT_EQ(overlay, std::vector<bool>{false});
    EXPECT_EQ(NotificationPermissionService::LastShownWonLevel(), 20) << "counts as shown";
    // The pointer's type tells the frame manager which frame to look for, and the call fills the
    // pointer in.
    DontMissOutPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    EXPECT_TRUE(popup->HasNotifyMeAction()) << "the action is given after the push";

    // A second press while it is open does nothing: no second showing is counted.
    GameData::Instance()->level = 31;
    Press(*panel, "BtnForcePopup");
    engine->RunFrames(2);
    // With the level at 31, a second showing would have been recorded as 30, so 20 proves that the
    // press was ignored. The overlay list having no second entry proves the same.
    EXPECT_EQ(NotificationPermissionService::LastShownWonLevel(), 20);
    EXPECT_EQ(overlay, std::vector<bool>{false});

    popup->OnNotifyMe();
    // The limit of 600 frames turns a prompt that never ends into a failure instead of a hang.
    ASSERT_TRUE(engine->RunUntil([panel] { return !panel->IsBusy(); }, 600));
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), 1) << "notify-me asked the system";
    // One hide and one show, in that order: the overlay returns once, after the prompt has ended.
    EXPECT_EQ(overlay, (std::vector<bool>{false, true}));
    EXPECT_EQ(Line(panel->Status(), 3), "Don't Miss Out: shown at won 20, reshow at won 30") << "refreshed";
}

TEST_F(LocalNotificationDevPanelTest, WithoutAnOverlayCallbackThePromptSwitchesOffThePagesCanvas) {
    Panel* panel = MakePanel();
    // The search goes up from the page, and MakePanel has put the only canvas there.
    auto* canvas = panel->GetComponentInParent<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    Press(*panel, "BtnForcePopup");
    engine->RunFrames(2);
    // Just the canvas component is switched off. The page object stays active, and the same
    // component is switched on again when the prompt ends.
    EXPECT_FALSE(canvas->enabled());
    DontMissOutPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    // Dismissing takes the other way out of the prompt: the page comes back in the same way, but
    // the system is not asked for the permission.
    popup->OnDismiss();
    ASSERT_TRUE(engine->RunUntil([panel] { return !panel->IsBusy(); }, 600));
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), 0) << "dismissed: nothing asked";
}

TEST_F(LocalNotificationDevPanelTest, APromptStoppedEarlyStillShowsTheOverlayAgain) {
    Panel* panel = MakePanel();
    std::vector<bool> overlay;
    panel->SetOverlayVisibility([&overlay](bool shown) { overlay.push_back(shown); });
    Press(*panel, "BtnForcePopup");
    engine->RunFrames(1);
    ASSERT_TRUE(panel->IsBusy());
    // The prompt's coroutine runs on the frame manager, so this stops it in the middle, before the
    // popup has been answered.
    FrameManager::Instance()->StopAllCoroutines();
    // No frame runs between the stop and these checks, so the clean-up happens as the coroutine is
    // stopped. Without it the page would stay busy, refuse each later prompt and leave the overlay
    // hidden.
    EXPECT_FALSE(panel->IsBusy());
    EXPECT_EQ(overlay, (std::vector<bool>{false, true}));
}

}  // namespace
