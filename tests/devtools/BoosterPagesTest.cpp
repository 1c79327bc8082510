// The two booster pages of the developer overlay: at Home they change nothing and say so; in a
// level the debug page's toggles add and remove the knit picker's overlay and mirror its flags
// whoever sets them, and the booster page fires boosters without touching the stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "devtools/BoosterDebugDevPanel.h"
#include "devtools/BoosterDevPanel.h"
#include "devtools/kit/DevPanelKit.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviPartInfo.h"
#include "devtools/KnitPickerDebugOverlayView.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::GameObject;

// A page as the overlay holds one, and how a test reads and presses its controls.
template <class Page>
struct PageHandle {
    GameObject* go = nullptr;
    Page* page = nullptr;

    static PageHandle Make(const char* name) {
        PageHandle handle;
        GameObject* pages = GameObject::CreateWith<platform::RectTransform>("Pages");
        handle.go = GameObject::CreateWith<platform::RectTransform>(name, &pages->transform());
        handle.go->SetActive(false);
        handle.page = handle.go->template AddComponent<Page>();
        handle.go->SetActive(true);
        return handle;
    }
    GameObject* Find(const std::string& path) const {
        platform::Transform* found = go->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    std::string Text(const std::string& path) const {
        GameObject* label = Find(path);
        return label ? label->GetComponent<platform::Text>()->text() : "<missing " + path + ">";
    }
    platform::Color ColorOf(const std::string& path) const {
        return Find(path)->template GetComponent<platform::Image>()->color();
    }
    void Press(const std::string& name) const {
        GameObject* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<platform::Button>()->Press();
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Red(const std::string& text) {
    return "<color=#F87171>" + text + "</color>";
}

const platform::Color kOn = DevPanelKit::Hex("1F9D55", 1);
const platform::Color kOff = DevPanelKit::Hex("8B2E2E", 1);

// What every test leaves behind: the overlay's run-wide flags and record, and the tooltips.
struct BoosterPageCleanup {
    ~BoosterPageCleanup() {
        KnitPickerDebugOverlay::ResetForTests();
        KitTooltipManager::ResetForTests();
        platform::Time::SetTimeScale(1);
    }
};

class BoosterPagesHomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 1;
    }
    void TearDown() override { GameData::Install(nullptr); }

    BoosterPageCleanup cleanup;
    platform::Engine engine;
};

// At Home every booster press is refused in red without a tooltip, and the status says there is
// no level; the debug page's toggles only change the flags (no manager to apply them).
TEST_F(BoosterPagesHomeTest, OutsideALevelThePagesRefuseAndOnlyTheFlagsChange) {
    auto booster = PageHandle<BoosterDevPanel>::Make("BoosterDevPanel");
    EXPECT_EQ(booster.Text("Title"), "Booster Test");
    EXPECT_EQ(booster.Text("StatusCard/Status"), "<color=#8294AE>Chưa ở màn gameplay</color>");
    for (const char* button : {"BtnKnitPicker", "BtnScissorsNew", "BtnPaintBrush", "BtnOldScissors"}) {
        SCOPED_TRACE(button);
        booster.Press(button);
        EXPECT_EQ(booster.Text("Feedback"), Red("Chỉ dùng được trong màn gameplay"));
        booster.page->kit().feedbackLabel()->SetText("");
    }
    EXPECT_TRUE(KitTooltipManager::Shown().empty());

    auto debug = PageHandle<BoosterDebugDevPanel>::Make("BoosterDebugDevPanel");
    EXPECT_EQ(debug.Text("Title"), "Booster Debug");
    EXPECT_EQ(debug.Text("BtnOverlay0_0/BtnOverlay0_0Label"), "Overlay Chọn box/ruvi: OFF");
    debug.Press("BtnOverlay0_0");
    EXPECT_TRUE(KnitPickerDebugOverlay::SelectionEnabledByDevTool);
    EXPECT_FALSE(KnitPickerDebugOverlay::EnabledByDevTool);
    EXPECT_EQ(debug.Text("BtnOverlay0_0/BtnOverlay0_0Label"), "Overlay Chọn box/ruvi: ON");
    EXPECT_EQ(debug.ColorOf("BtnOverlay0_0"), kOn);
    EXPECT_EQ(debug.ColorOf("BtnOverlay0_1"), kOff);
    debug.Press("BtnOverlay0_0");
    EXPECT_FALSE(KnitPickerDebugOverlay::SelectionEnabledByDevTool);
    EXPECT_EQ(debug.ColorOf("BtnOverlay0_0"), kOff);
    EXPECT_TRUE(platform::FindObjectsOfType<KnitPickerDebugOverlayView>(true).empty());
}

// The toggles follow the flags whoever sets them, on the next 0.3 s refresh of real time (the
// game paused), and the report shows the record's two report texts under the feedback.
TEST_F(BoosterPagesHomeTest, TheDebugPageRepaintsFlagsAndReportsSetFromOutside) {
    auto debug = PageHandle<BoosterDebugDevPanel>::Make("BoosterDebugDevPanel");
    platform::Time::SetTimeScale(0);
    KnitPickerDebugOverlay::EnabledByDevTool = true;
    KnitPickerDebugOverlay::BeginRecord("picked Red p=1 L1");
    EXPECT_EQ(debug.Text("BtnOverlay0_1/BtnOverlay0_1Label"), "Overlay Xoay/che/anim: OFF") << "not before a refresh";
    engine.RunFrames(19);
    EXPECT_EQ(debug.Text("BtnOverlay0_1/BtnOverlay0_1Label"), "Overlay Xoay/che/anim: ON");
    EXPECT_EQ(debug.ColorOf("BtnOverlay0_1"), kOn);
    EXPECT_EQ(debug.Text("ReportCard/Report"),
              KnitPickerDebugOverlay::BuildSelectionReport() + "\n\n<b>Xoay / che / anim</b>\n" +
                  KnitPickerDebugOverlay::BuildReport() + BoosterDebugDevPanel::KnitPickerLegend);

    // A press turns off what was set from outside.
    debug.Press("BtnOverlay0_1");
    EXPECT_FALSE(KnitPickerDebugOverlay::EnabledByDevTool);
    EXPECT_EQ(debug.Text("BtnOverlay0_1/BtnOverlay0_1Label"), "Overlay Xoay/che/anim: OFF");
}

// The unlock action marks the tutorial shown and answers by level and by what was marked before;
// a warning shows red without its "!", stays over the report and keeps the card's top edge where
// it was while the card grows with the text.
TEST_F(BoosterPagesHomeTest, UnlockFeedbackAndTheReportCardGrowingDownwards) {
    auto debug = PageHandle<BoosterDebugDevPanel>::Make("BoosterDebugDevPanel");
    auto* card = debug.Find("ReportCard")->GetComponent<platform::Image>()->rectTransform();
    auto* report = debug.Find("ReportCard/Report")->GetComponent<platform::Text>();
    auto top = [&] { return card->anchoredPosition().y + card->sizeDelta().y * (1 - card->pivot().y); };
    EXPECT_FLOAT_EQ(top(), 625);
    const float shortHeight = card->sizeDelta().y;
    EXPECT_FLOAT_EQ(shortHeight, report->rectTransform()->sizeDelta().y + 20);

    GameData* record = GameData::Instance();
    debug.Press("BtnAction0_0");
    EXPECT_TRUE(record->IsBoosterTutShown(BoosterType::KnitPicker));
    const std::string warning = "Đã đánh dấu xong tut, nhưng level 1 < level unlock 3 nên nút vẫn khóa";
    EXPECT_EQ(report->text().rfind(Red(warning) + "\n\n", 0), 0u) << report->text();
    EXPECT_FLOAT_EQ(top(), 625);
    EXPECT_GT(card->sizeDelta().y, shortHeight);
    EXPECT_FLOAT_EQ(card->sizeDelta().y, report->GetPreferredHeight(856) + 20);
    EXPECT_FLOAT_EQ(report->rectTransform()->sizeDelta().x, 856);

    record->level = 3;
    debug.Press("BtnSection0");  // the feedback stays on top across a section switch
    EXPECT_TRUE(Contains(report->text(), warning));
    debug.Press("BtnAction0_0");
    EXPECT_EQ(report->text().rfind("<color=#67E8F9>Knit Picker đã mở khóa từ trước</color>\n\n", 0), 0u);
    EXPECT_EQ(debug.ColorOf("BtnSection0"), DevPanelKit::Hex("2878E5", 1));

}

TEST(BoosterDebugGeometry, RowsAndTheReportCardTop) {
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::RowItemWidth(1), 860);
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::RowItemX(0, 1), 0);
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::RowItemWidth(2), 425);
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::RowItemX(0, 2), -217.5f);
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::RowItemX(1, 2), 217.5f);
    auto sections = BoosterDebugDevPanel::CreateSections();
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::ReportCardTop(sections), 625);
    for (auto& section : sections) section.Actions.clear();
    EXPECT_FLOAT_EQ(BoosterDebugDevPanel::ReportCardTop(sections), 720);
}

// ---------------------------------------------------------------- in a level

class BoosterPagesLevelTest : public LevelSceneTest {
  protected:
    void SetUp() override {
        // The developer build's drawing, as the boot plugs it in.
        KnitPickerDebugOverlay::SetDrawing(KnitPickerDebugOverlayView::Drawing());
        ASSERT_NO_FATAL_FAILURE(StartLevelScene(true));
    }
    void TearDown() override {
        // Every run the pages started ends before the scene goes.
        engine->RunUntil([this] { return !boosters->isLockByUsingBooster; }, 60 * 10);
        KnitPickerDebugOverlay::EnabledByDevTool = false;
        KnitPickerDebugOverlay::SelectionEnabledByDevTool = false;
        LevelSceneTest::TearDown();
    }
    BoosterPageCleanup cleanup;
};

// The overlay toggles add the component to the booster manager at once and remove it when both
// are off; the unlock action re-evaluates the knit-picker button on the screen.
TEST_F(BoosterPagesLevelTest, TheDebugPageSwitchesTheOverlayAndOpensTheKnitPickerButton) {
    auto debug = PageHandle<BoosterDebugDevPanel>::Make("BoosterDebugDevPanel");
    EXPECT_EQ(boosters->GetComponent<KnitPickerDebugOverlayView>(), nullptr);
    debug.Press("BtnOverlay0_0");
    auto* overlay = boosters->GetComponent<KnitPickerDebugOverlayView>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ShowSight);
    debug.Press("BtnOverlay0_1");
    EXPECT_EQ(boosters->GetComponent<KnitPickerDebugOverlayView>(), overlay);
    EXPECT_TRUE(overlay->ShowSight);
    debug.Press("BtnOverlay0_0");
    debug.Press("BtnOverlay0_1");
    engine->Tick();
    EXPECT_EQ(boosters->GetComponent<KnitPickerDebugOverlayView>(), nullptr);

    GameData::Instance()->level = 5;
    BoosterItem* knitPicker = screen->FindBoosterItem(BoosterType::KnitPicker);
    ASSERT_NE(knitPicker, nullptr);
    knitPicker->Setup();
    ASSERT_FALSE(knitPicker->IsUnlocked()) << "waits for its tutorial";
    debug.Press("BtnAction0_0");
    EXPECT_TRUE(knitPicker->IsUnlocked());
    EXPECT_TRUE(Contains(debug.Text("ReportCard/Report"), "<color=#67E8F9>Đã mở khóa Knit Picker (bỏ qua tut)</color>"));
}

// A knit picker fired from the page runs through the booster manager (it takes the lock) and
// leaves the saved count as it was; the status shows the lock, the open boxes and the solvability.
TEST_F(BoosterPagesLevelTest, AKnitPickerPressFiresItWithoutTouchingTheStock) {
    GameData* record = GameData::Instance();
    ASSERT_TRUE(record->AddCount(BoosterType::KnitPicker, 2, "test", "test"));
    auto booster = PageHandle<BoosterDevPanel>::Make("BoosterDevPanel");
    const std::string idle = booster.Text("StatusCard/Status");
    EXPECT_TRUE(Contains(idle, "<b>Last:</b> -\nLock booster: False | Paint Brush easy box còn: ")) << idle;
    EXPECT_TRUE(Contains(idle, "(remote = 2)\nBox mở: ")) << idle;
    EXPECT_FALSE(Contains(idle, "Box mở: -")) << "the level starts with open boxes";
    EXPECT_TRUE(Contains(idle, "Giải được: <color=#4ADE80>OK (mọi màu dư 0)</color>\n")) << idle;

    booster.Press("BtnKnitPicker");
    EXPECT_EQ(booster.Text("Feedback"), "<color=#67E8F9>KnitPicker: đã gọi</color>");
    EXPECT_TRUE(boosters->isLockByUsingBooster);
    EXPECT_TRUE(Contains(booster.Text("StatusCard/Status"), "Lock booster: True")) << "refreshed with the press";
    EXPECT_EQ(record->GetCount(BoosterType::KnitPicker), 2);

    // While the run holds the lock, further presses are refused.
    booster.Press("BtnOldScissors");
    EXPECT_EQ(booster.Text("Feedback"), Red(BoosterDevPanel::InputLocked));
    ASSERT_TRUE(engine->RunUntil([this] { return !boosters->isLockByUsingBooster; }, 60 * 10));
    EXPECT_EQ(record->GetCount(BoosterType::KnitPicker), 2);
}

// With nothing on the model to act on, each booster is refused in red and the game's own tooltip
// explains why, as it would for the player; nothing runs.
TEST_F(BoosterPagesLevelTest, ABoosterWithNothingToActOnIsRefusedWithTheGamesTooltip) {
    auto booster = PageHandle<BoosterDevPanel>::Make("BoosterDevPanel");
    std::map<RuviColor, std::vector<RuviPartInfo*>> model;
    std::swap(model, manager->piecesByColor);
    struct Restore {
        std::map<RuviColor, std::vector<RuviPartInfo*>>& from;
        std::map<RuviColor, std::vector<RuviPartInfo*>>& to;
        ~Restore() { std::swap(from, to); }
    } restore{model, manager->piecesByColor};

    struct Case {
        const char* button;
        std::string feedback;
        const char* tooltip;
    };
    const Case cases[] = {
        {"BtnKnitPicker", "KnitPicker: không dùng được", "No ruvi to pick"},
        {"BtnPaintBrush", "PaintBrush: không dùng được", "Nothing to paint"},
        {"BtnScissorsNew", "Scissors New: không dùng được (không có box mở còn ruvi)", "No box to fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        KitTooltipManager::ResetForTests();
        booster.Press(c.button);
        EXPECT_EQ(booster.Text("Feedback"), Red(c.feedback));
        EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{c.tooltip});
        EXPECT_FALSE(boosters->isLockByUsingBooster);
    }
}

// The fourth line turns red with each colour's remainder once a colour no longer fits its boxes
// in threes, and back to green when it does.
TEST_F(BoosterPagesLevelTest, TheSolvabilityLineNamesEachColourThatDoesNotFit) {
    auto& byColor = manager->piecesByColor;
    ASSERT_FALSE(byColor.empty());
    const RuviColor color = byColor.begin()->first;
    RuviPartInfo stray(color, 1, nullptr);
    byColor[color].push_back(&stray);
    struct Unlink {
        std::vector<RuviPartInfo*>& list;
        RuviPartInfo* info;
        ~Unlink() { std::erase(list, info); }
    } unlink{byColor[color], &stray};

    const std::string broken = BoosterDevPanel::BuildStatusText();
    EXPECT_TRUE(Contains(broken, "Giải được: <color=#F87171>LỖI dư " + RuviColorName(color) + ":")) << broken;
    std::erase(byColor[color], &stray);
    EXPECT_TRUE(Contains(BoosterDevPanel::BuildStatusText(), "Giải được: <color=#4ADE80>OK (mọi màu dư 0)</color>"));

    // Every slot taken: no open box.
    std::vector<Slot*> marked;
    for (Box* box : BoxManager::Instance()->GetOpenBoxes())
        for (auto& slot : box->slots)
            if (slot && !slot->IsFilled) marked.push_back(slot.Get());
    for (Slot* slot : marked) slot->IsFilled = true;
    EXPECT_TRUE(Contains(BoosterDevPanel::BuildStatusText(), "\nBox mở: -\n"));
    for (Slot* slot : marked) slot->IsFilled = false;
}

}  // namespace
