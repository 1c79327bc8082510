// The home Play button's road into a level (normal and nightmare), its faces, the level path's face
// choice, the add-box countdown on the face and the season-pass tag.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "analytics/Metricove.h"
#include "events/TimerCustom.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "boot/KitEntryScene.h"
#include "boot/RecordingEntry.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/AddBoxBonusButtonPlay.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MasterPassButtonPlay.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// Scene changes asked of the entry component, recorded instead of made.
class PlayRoadTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    void SetUp() override {
        // The nightmare event's and the streak assist's turns in the road, as the boot wires them.
        wiring::HomeFlow();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instantPopups.emplace();
        auto record = GameData::CreateGameData();
        record->level = 14;
        record->coin = 1000;
        GameData::Install(std::move(record));
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        engine->Tick();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        wiring::UnwireHomeFlow();
    }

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
    test::MasterPassPayloadStore passStore;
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

// ------------------------------------------------------------------ nightmare road

// A player in the running Nightmare event, as the road sees it: the event switched on, the device
// clock inside its built-in window, and a joined payload whose cadence the case sets. The
// leaderboard client is a fake that holds every call, so nothing leaves the machine.
class NightmareRoadTest : public PlayRoadTest {
  protected:
    static inline const platform::DateTime InWindow{2026, 11, 7, 12, 0, 0, platform::DateTimeKind::Utc};
    static inline const platform::DateTime AfterWindow{2026, 11, 13, 0, 0, 0, platform::DateTimeKind::Utc};

    void SetUp() override {
        PlayRoadTest::SetUp();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The Nightmare clock runs on real elapsed time: frozen, so its readings are exact.
        platform::DeviceClock::SetTickCount64(1'000'000);
        platform::DeviceClock::SetUtcNow(InWindow);
        engine->Store()->SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true})");
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
    }
    void TearDown() override {
        // The Play road began a real attempt and asked for the board: neither outlives the case.
        DizivUdedaruveAttempt::ResetForTests();
        DizivUdedaruveLeaderboardView::ResetForTests();
        TempData::IsNightmareLevel = false;
        TempData::NightmareAttemptStartUnix = 0;
        TempData::NightmareTokensEarned = 0;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = 0;
        NightmareIapService::ForgetServerTime();
        DizivUdedaruveService::ForgetConfig();
        platform::DeviceClock::ResetTickCount();
        platform::DeviceClock::ResetWallClock();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        PlayRoadTest::TearDown();
    }
    // A confirmed join with `played` Nightmare levels behind it and `wins` normal wins since.
    static void Joined(int32_t played, int32_t wins) {
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->joined = true;
        payload->joinConfirmed = true;
        payload->joinLevel = 14;
        payload->nightmaresPlayed = played;
        payload->normalWinsSinceLastNightmare = wins;
        DizivUdedaruveService::SavePayload(payload);
    }
    NightmareOfflinePopup* ShownOfflinePopup() {
        return FrameManager::Instance()->CheckShowingFrame<NightmareOfflinePopup>();
    }

    FakeLbApi lb;
};

TEST_F(NightmareRoadTest, ANightmareNextStartsTheAttemptWithoutAHeartTest) {
    ButtonPlayHome* button = MakeButton(true);
    button->Init(LevelModeType::Normal, true);
    std::vector<std::string> calls;
    button->BeforePlayNightmare = [&] { calls.push_back("before"); };
    button->OnNightmareEndedWhileShown = [&] { calls.push_back("ended"); };
    SpendAllHearts();
    Joined(3, 4);  // the fourth Nightmare level is due after four normal wins
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    NightmareIapService::SetServerNowUnix(device + 7200);  // the server runs two hours ahead
    TempData::NightmareTokensEarned = 9;
    TempData::NightmareTokensCredited = true;  // left by the previous attempt

    button->btnPlayNightmare->Press();

    EXPECT_EQ(calls, std::vector<std::string>{"before"});
    EXPECT_TRUE(TempData::IsNightmareLevel);
    EXPECT_EQ(TempData::NightmareTokensEarned, 0);
    EXPECT_EQ(TempData::NightmareAttemptStartUnix, device + 7200) << "stamped on the offer's clock";
    const auto payload = DizivUdedaruveService::FindPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->hasNightmareInProgress);
    EXPECT_EQ(payload->inProgressNightmareIndex, 3) << "the run of the fourth Nightmare level";
    EXPECT_EQ(payload->nightmaresPlayed, 4);
    EXPECT_EQ(payload->normalWinsSinceLastNightmare, 0);
    EXPECT_NE(engine->Store()->GetString(DizivUdedaruveService::PayloadKey).find(R"("hasNightmareInProgress":true)"),
              std::string::npos)
        << "the started run is saved";
    EXPECT_FALSE(TempData::NightmareTokensCredited);
    EXPECT_EQ(ShownHeartPopup(), nullptr) << "no heart test for a nightmare attempt";
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Gameplay (transition)"}));
}

TEST_F(NightmareRoadTest, OfflineThePopupDecidesAndARefusedStartFallsBackToTheNormalRoad) {
    ButtonPlayHome* button = MakeButton(true);
    button->Init(LevelModeType::Normal, true);
    Joined(0, 0);  // the first Nightmare level comes right after joining
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);

    // Closing ends the road.
    button->OnBtnPlayClick(PlayType::home);
    NightmareOfflinePopup* popup = ShownOfflinePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(entry->changes.empty());
    popup->btnClose->Press();
    EXPECT_EQ(ShownOfflinePopup(), nullptr);
    EXPECT_TRUE(entry->changes.empty());

    // OK tries the start; the window closed while the popup showed, so the service refuses and
    // the normal road runs with its heart test.
    SpendAllHearts();
    button->OnBtnPlayClick(PlayType::home);
    ASSERT_EQ(ShownOfflinePopup(), popup);
    platform::DeviceClock::SetUtcNow(AfterWindow);
    popup->btnOk->Press();
    EXPECT_FALSE(TempData::IsNightmareLevel);
    EXPECT_NE(ShownHeartPopup(), nullptr);
    EXPECT_TRUE(entry->changes.empty());
    EXPECT_EQ(DizivUdedaruveService::FindPayload()->nightmaresPlayed, 0) << "no run was started";
}

TEST_F(NightmareRoadTest, TheOffersClockIsTheDevicesUntilTheServerAnswers) {
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    EXPECT_EQ(NightmareIapService::NowUnix(), device);
    NightmareIapService::SetServerNowUnix(device - 30);
    platform::DeviceClock::AdvanceTickCount(100'000);
    EXPECT_EQ(NightmareIapService::NowUnix(), device + 70) << "the offset holds as real time runs";
}

// ------------------------------------------------------------------ add-box countdown

class AddBoxCountdownTest : public PlayRoadTest {
  protected:
    void SetUp() override {
        PlayRoadTest::SetUp();
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 5, 1, 12, 0, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        platform::DeviceClock::ResetWallClock();
        PlayRoadTest::TearDown();
    }
    // The Play button with the countdown on its own object, as the home screen builds it.
    ButtonPlayHome* MakeButtonWithCountdown() {
        platform::ConstructionScope scope;
        ButtonPlayHome* button = MakeButton(true);
        auto* countdown = GameObject::CreateWith<platform::RectTransform>("AddBoxTimer", &button->transform());
        auto* timer = countdown->AddComponent<TimerCustom>();
        timer->txt = UiTemplate::TextChild(*countdown, "Txt");
        button->gameObject().AddComponent<AddBoxBonusButtonPlay>()->timer = timer;
        return button;
    }
    static AddBoxBonusButtonPlay& Countdown(ButtonPlayHome* button) { return *button->addBoxBonusButtonPlay; }
    static std::string Text(ButtonPlayHome* button) { return Countdown(button).timer->txt->text(); }
    static platform::Transform* Parent(ButtonPlayHome* button) {
        return Countdown(button).timer->transform().parent();
    }
};

TEST_F(AddBoxCountdownTest, TheCountdownShowsOnlyWhileTheBonusRunsAndRidesOnTheShownFace) {
    ButtonPlayHome* button = MakeButtonWithCountdown();
    ASSERT_NE(button->addBoxBonusButtonPlay.Get(), nullptr) << "taken from the same object";
    EXPECT_FALSE(Countdown(button).IsCountdownShown()) << "no bonus";

    Data().IncreaseAddBoxTime(2, "reward", "test");
    engine->Tick();  // the record raises the change a frame later
    ASSERT_TRUE(Countdown(button).IsCountdownShown());
    EXPECT_EQ(Countdown(button).timer->EndTime().ToUnixTimeSeconds(), Data().GetAddBoxEndTime());
    EXPECT_EQ(Text(button), "02:00");

    const std::vector<std::pair<LevelModeType, bool>> modes{
        {LevelModeType::Hard, false}, {LevelModeType::VeryHard, false}, {LevelModeType::Normal, true},
        {LevelModeType::Normal, false}};
    for (const auto& [mode, nightmare] : modes) {
        button->Init(mode, nightmare);
        platform::Button* face = nightmare                           ? button->btnPlayNightmare.Get()
                                 : mode == LevelModeType::Hard     ? button->btnPlayHard.Get()
                                 : mode == LevelModeType::VeryHard ? button->btnPlayVeryHard.Get()
                                                                   : button->btnPlayNormal.Get();
        EXPECT_EQ(Parent(button), &face->transform()) << static_cast<int>(mode) << " nightmare " << nightmare;
    }

    // A bonus ended by the clock hides on the next change.
    platform::DeviceClock::Advance(platform::TimeSpan::FromSeconds(121));
    GameConst::InvokeChangeAddBoxBonusTime({});
    EXPECT_FALSE(Countdown(button).IsCountdownShown());
}

TEST_F(AddBoxCountdownTest, EveryBonusHidesAtItsEndNotOnlyTheFirst) {
    ButtonPlayHome* button = MakeButtonWithCountdown();
    for (int bonus = 0; bonus < 2; ++bonus) {
        SCOPED_TRACE(bonus);
        Data().IncreaseAddBoxTime(1, "reward", "test");
        engine->Tick();
        ASSERT_TRUE(Countdown(button).IsCountdownShown());
        // The widget counts on the real-time clock; the device clock passes the end with it.
        platform::DeviceClock::Advance(platform::TimeSpan::FromSeconds(61));
        engine->RunFrames(61 * 60);
        EXPECT_FALSE(Countdown(button).IsCountdownShown());
    }
}

// ------------------------------------------------------------------ season-pass tag

TEST_F(PlayRoadTest, TheSeasonPassTagMarksHardLevelsOnlyWhileASeasonRuns) {
    struct Case {
        bool enabled;
        std::optional<std::pair<bool, bool>> session;  // started, ended
        LevelModeType mode;
        const char* tags;  // x2, x3
    };
    using M = LevelModeType;
    const std::vector<Case> cases{
        {true, std::pair{true, false}, M::Hard, "10"},   {true, std::pair{true, false}, M::VeryHard, "01"},
        {true, std::pair{true, false}, M::Normal, "00"}, {true, std::pair{true, true}, M::Hard, "00"},
        {true, std::pair{false, false}, M::VeryHard, "00"}, {true, std::nullopt, M::Hard, "00"},
        {false, std::pair{true, false}, M::Hard, "00"},
    };
    for (const Case& c : cases) {
        engine->Store()->SetInt("masterpass_event", c.enabled ? 1 : 0);
        if (c.session) {
            MasterPassPayload payload;
            payload.startedSession = c.session->first;
            payload.endedSession = c.session->second;
            passStore.Store(payload);
        } else {
            passStore.Clear();
        }
        ButtonPlayHome* button = MakeButton();
        auto* tag = button->gameObject().AddComponent<MasterPassButtonPlay>();
        tag->tagX2 = GameObject::Create("X2", &button->transform());
        tag->tagX3 = GameObject::Create("X3", &button->transform());
        button->OnChangeMode.Add(tag, &MasterPassButtonPlay::ChangeMode);
        button->Init(c.mode);
        const std::string shown = std::string(tag->tagX2->activeSelf() ? "1" : "0") + (tag->tagX3->activeSelf() ? "1" : "0");
        EXPECT_EQ(shown, c.tags) << "enabled " << c.enabled << " mode " << static_cast<int>(c.mode);
    }
    passStore.Clear();
}

}  // namespace
