// The home Play button's road into a level, its faces, the level path's face choice and the menu
// bar's tab switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/boot/KitEntryScene.h"
#include "framework/boot/RecordingEntry.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "home/frames/FrameManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MenuBarManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;

// Scene changes asked of the entry component, recorded instead of made.
class PlayRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        record->level = 14;
        record->coin = 1000;
        GameData::Install(std::move(record));
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        engine->Tick();
    }
    void TearDown() override { GameData::Install(nullptr); }

    ButtonPlayHome* MakeButton(bool withNightmareFace = false) {
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("ButtonPlayHome");
        auto* button = root->AddComponent<ButtonPlayHome>();
        button->btnPlayNormal = UiTemplate::ButtonChild(*root, "Normal");
        button->btnPlayHard = UiTemplate::ButtonChild(*root, "Hard");
        button->btnPlayVeryHard = UiTemplate::ButtonChild(*root, "VeryHard");
        if (withNightmareFace) {
            button->btnPlayNightmare = UiTemplate::ButtonChild(*root, "Nightmare");
            button->nightmareFrame = GameObject::Create("NightmareFrame", &root->transform());
        }
        return button;
    }
    // Which faces show, in the order normal, hard, very hard, nightmare, frame.
    static std::string Faces(ButtonPlayHome* button) {
        std::string shown;
        auto mark = [&](bool active) { shown += active ? '1' : '0'; };
        for (auto* face : {&button->btnPlayNormal, &button->btnPlayHard, &button->btnPlayVeryHard,
                           &button->btnPlayNightmare})
            mark(*face && (*face)->gameObject().activeSelf());
        mark(button->nightmareFrame && button->nightmareFrame->activeSelf());
        return shown;
    }
    GameData& Data() { return *GameData::Instance(); }
    MoreHeartPopup* ShownHeartPopup() {
        return FrameManager::Instance()->CheckShowingFrame<MoreHeartPopup>();
    }
    void SpendAllHearts() { Data().ConsumeHeart(Data().Heart(), "", ""); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    test::RecordingEntry* entry = nullptr;
};

TEST_F(PlayRoadTest, WithHeartsTheFaceTapSetsThePlayTypeAndChangesToTheLevel) {
    ButtonPlayHome* button = MakeButton();
    button->Init(LevelModeType::Hard);
    Metricove::Data().PlayType = PlayType::win_next;
    TempData::IsNightmareLevel = true;  // left over from an earlier attempt

    button->btnPlayHard->Press();

    EXPECT_EQ(Metricove::Data().PlayType, PlayType::home);
    EXPECT_FALSE(TempData::IsNightmareLevel);
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Gameplay (transition)"}));
    EXPECT_EQ(ShownHeartPopup(), nullptr);

    // Other screens start the road with their own play type.
    button->OnBtnPlayClick(PlayType::token_collection);
    EXPECT_EQ(Metricove::Data().PlayType, PlayType::token_collection);
    EXPECT_EQ(entry->changes.size(), 2u);
}

TEST_F(PlayRoadTest, AtZeroHeartsTheRoadGoesOnOnlyAfterHeartsWereBought) {
    ButtonPlayHome* button = MakeButton();
    button->Init(LevelModeType::Normal);
    SpendAllHearts();
    ASSERT_TRUE(Data().IsZeroHeart());

    // Closing the popup ends the road.
    button->btnPlayNormal->Press();
    MoreHeartPopup* popup = ShownHeartPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(entry->changes.empty()) << "no level without a heart";
    popup->btnClose->Press();
    EXPECT_EQ(ShownHeartPopup(), nullptr);
    EXPECT_TRUE(entry->changes.empty());
    EXPECT_EQ(Data().Coin(), 1000);

    // A second press shows the same popup again; buying refills to the cap and goes on at once.
    button->btnPlayNormal->Press();
    ASSERT_EQ(ShownHeartPopup(), popup);
    EXPECT_FALSE(popup->IsClicked()) << "each showing clears the tap guard";
    popup->btnBuyCoin->Press();
    EXPECT_EQ(ShownHeartPopup(), nullptr);
    EXPECT_EQ(Data().Heart(), 5);
    EXPECT_EQ(Data().Coin(), 1000 - MoreHeartPopup::RefillCost);
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Gameplay (transition)"}));

    // Closing later, without a purchase, never runs a callback left from that road.
    SpendAllHearts();
    button->OnBtnPlayClick(PlayType::home);
    ShownHeartPopup()->CallClose();
    EXPECT_EQ(entry->changes.size(), 1u);
}

TEST_F(PlayRoadTest, AnUnlimitedHeartsWindowClosesThePopupWithoutTheLevel) {
    ButtonPlayHome* button = MakeButton();
    SpendAllHearts();
    button->OnBtnPlayClick(PlayType::home);
    ASSERT_NE(ShownHeartPopup(), nullptr);
    Data().AddInfiHeart(30, "reward", "test");
    GameConst::InvokeChangeInfiHeart({});
    EXPECT_EQ(ShownHeartPopup(), nullptr);
    EXPECT_TRUE(entry->changes.empty());
}

TEST_F(PlayRoadTest, ABuyShortOfCoinsOrAtTheCapSpendsNothing) {
    ButtonPlayHome* button = MakeButton();
    SpendAllHearts();
    Data().coin = MoreHeartPopup::RefillCost - 1;
    button->OnBtnPlayClick(PlayType::home);
    MoreHeartPopup* popup = ShownHeartPopup();
    ASSERT_NE(popup, nullptr);
    popup->btnBuyCoin->Press();
    EXPECT_EQ(ShownHeartPopup(), popup) << "stays open";
    EXPECT_EQ(Data().Coin(), MoreHeartPopup::RefillCost - 1);
    EXPECT_EQ(Data().Heart(), 0);

    // Hearts regenerated to the cap while it shows: the buy answers with the cap tooltip.
    Data().coin = 1000;
    Data().AddHeart(5, false, "", "");
    popup->btnBuyCoin->Press();
    EXPECT_EQ(Data().Coin(), 1000);
    EXPECT_EQ(popup->txtHeart->text(), "5");
    EXPECT_EQ(MoreHeartPopup::PassExpiredHeartCapText(5), "Ruvi Pass is over. Max Lives reset to 5.");
    EXPECT_TRUE(entry->changes.empty());
}

TEST_F(PlayRoadTest, FacesFollowTheModeAndTheNightmareFlag) {
    struct Case {
        LevelModeType mode;
        bool nightmare;
        bool nightmareFace;
        const char* faces;
        LevelModeType announced;
    };
    const std::vector<Case> cases{
        {LevelModeType::Normal, false, false, "10000", LevelModeType::Normal},
        {LevelModeType::Hard, false, false, "01000", LevelModeType::Hard},
        {LevelModeType::VeryHard, false, false, "00100", LevelModeType::VeryHard},
        // Without its own face nightmare shows on the very-hard face, announced as normal.
        {LevelModeType::Hard, true, false, "00100", LevelModeType::Normal},
        {LevelModeType::VeryHard, false, true, "00100", LevelModeType::VeryHard},
        {LevelModeType::VeryHard, true, true, "00011", LevelModeType::Normal},
    };
    for (const auto& c : cases) {
        ButtonPlayHome* button = MakeButton(c.nightmareFace);
        std::vector<LevelModeType> announced;
        button->OnChangeMode.Add([&](LevelModeType mode) { announced.push_back(mode); });
        button->Init(c.mode, c.nightmare);
        EXPECT_EQ(Faces(button), c.faces) << static_cast<int>(c.mode) << " nightmare " << c.nightmare;
        EXPECT_EQ(announced, std::vector<LevelModeType>{c.announced});
        EXPECT_EQ(button->IsNightmareShown(), c.nightmare);
    }
}

TEST_F(PlayRoadTest, AFaceLeftOnNightmareIsRefreshedBeforeTheNormalRoad) {
    ButtonPlayHome* button = MakeButton(true);
    button->Init(LevelModeType::Normal, true);
    std::vector<std::string> calls;
    button->OnNightmareEndedWhileShown = [&] { calls.push_back("ended"); };
    button->BeforePlayNightmare = [&] { calls.push_back("before"); };
    button->btnPlayNightmare->Press();
    // No nightmare level can be next: the level path is told, and the normal level follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Gameplay (transition)"}));
}

TEST_F(PlayRoadTest, TheLevelPathShowsTheFaceOfThePlayersLevel) {
    // In the catalogue level 14 is normal, 15 hard and 50 very hard.
    const std::vector<std::pair<int32_t, const char*>> cases{{14, "10000"}, {15, "01000"}, {50, "00100"}};
    for (const auto& [level, faces] : cases) {
        Data().level = level;
        ButtonPlayHome* button = MakeButton();
        auto* path = GameObject::Create("LevelHome")->AddComponent<LevelHome>();
        path->buttonPlayHome = button;
        path->Init();
        EXPECT_EQ(Faces(button), faces) << "level " << level;
    }
}

// ------------------------------------------------------------------ menu bar

class MenuBarTest : public PlayRoadTest {
  protected:
    MenuBarManager* MakeBar() {
        auto* bar =
            GameObject::CreateWith<platform::RectTransform>("MenuBar")->AddComponent<MenuBarManager>();
        for (auto* page : {&bar->rectShop, &bar->rectHome, &bar->rectCard})
            *page = static_cast<platform::RectTransform*>(
                &GameObject::CreateWith<platform::RectTransform>("Page")->transform());
        bar->OnOpenShop.Add([this] { calls.push_back("shop"); });
        bar->OnOpenHome.Add([this] { calls.push_back("home"); });
        bar->OnOpenCard.Add([this] { calls.push_back("card"); });
        bar->OnClickOrSwipeOpenHome.Add([this] { calls.push_back("clickOrSwipeHome"); });
        GameConst::OnClickHomeBarButton.Add(clickHome_);
        return bar;
    }
    void TearDown() override {
        GameConst::OnClickHomeBarButton.Remove(clickHome_);
        PlayRoadTest::TearDown();
    }
    static std::string Pages(MenuBarManager* bar) {
        std::string shown;
        for (auto* page : {&bar->rectShop, &bar->rectHome, &bar->rectCard})
            shown += (*page)->gameObject().activeSelf() ? '1' : '0';
        return shown;
    }

    std::vector<std::string> calls;
    platform::Delegate<> clickHome_{[this] { calls.push_back("clickHomeBar"); }};
};

TEST_F(MenuBarTest, TabSwitchesRunTheirCallbacksInOrderAndLeaveOnePage) {
    MenuBarManager* bar = MakeBar();
    EXPECT_EQ(MenuBarManager::Instance(), bar);

    // Each home show: Home without a click, so none of the click handlers.
    bar->Init();
    EXPECT_EQ(calls, (std::vector<std::string>{"home"}));
    EXPECT_EQ(Pages(bar), "010");
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);

    calls.clear();
    bar->OpenShop();
    EXPECT_EQ(calls, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(Pages(bar), "100");
    bar->OpenCard();
    EXPECT_EQ(Pages(bar), "001");
    bar->OpenHome();
    EXPECT_EQ(calls, (std::vector<std::string>{"shop", "card", "home", "clickOrSwipeHome", "clickHomeBar"}));
    EXPECT_EQ(Pages(bar), "010");
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
}

}  // namespace
