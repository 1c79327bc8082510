#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "events/cards/CardConfig.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "events/nightmare/ui/NightmareQuitPopup.h"
#include "analytics/Metricove.h"
#include "boot/RecordingEntry.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/UserScoringData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/settings/SettingInGamePopup.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// A level being played: the record, the scoring, a level manager, the entry that records scene
// changes and a counter of level loads. What leaving or retrying did is read back as a trace.
class SettingInGameTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    void SetUp() override {
        // The nightmare event's quit confirmation, as the boot wires it.
        wiring::HomeFlow();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instantPopups.emplace();
        ASSERT_NO_FATAL_FAILURE(backend_test::RunUntilReady(*engine));
        LevelTemplates::Register();
        auto record = GameData::CreateGameData();
        record->level = 6;
        record->_heart = 3;
        record->coin = 1000;
        GameData::Install(std::move(record));
        UserScoringData::Install(UserScoringData::CreateUserScoringData());
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        GameObject::Create("Settings")->AddComponent<SettingManager>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = 6;
        gm->initialRuviCount = 200;
        gm->countRuviRemain = 120;
        engine->Tick();
        loads = 0;
        log->Clear();
        CommonHook::RegisterOnStartLevel(onStartLevel);
        SettingInGamePopup::RegisterTemplate();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        OdeeoAds::ResetCounts();
        CardConfig::ResetCloudSave();
    }
    void TearDown() override {
        CommonHook::UnregisterOnStartLevel(onStartLevel);
        TempData::IsGameplayClicked = false;
        TempData::IsNightmareLevel = false;
        Metricove::Data().PlayType = PlayType::home;
        RuzIRE::ClearSentEvents();
        OdeeoAds::ResetCounts();
        CardConfig::ResetCloudSave();
        UserScoringData::Install(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        wiring::UnwireHomeFlow();
    }

    // By name, as the play screen and the loss popup push it.
    SettingInGamePopup* Open() {
        return FrameManager::Instance()->Push<SettingInGamePopup>(SettingInGamePopup::TemplateName);
    }
    static bool Shown(const FrameBase* popup) { return popup && popup->gameObject().activeSelf(); }
    template <class T>
    T* Showing() {
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }

    static std::string Param(const platform::AnalyticsRecord& r, const char* name) {
        for (const auto& p : r.parameters)
            if (p.name == name) {
                if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
                if (const auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
            }
        return "?";
    }
    // Scene changes, level loads, counted retries, spends and level ends, in the order of kind.
    std::string Trace() {
        std::string out;
        for (const std::string& change : entry->changes) out += "scene " + change + "; ";
        if (loads) out += "load x" + std::to_string(loads) + "; ";
        const int retries = log->CountContaining("(User Scoring) Retry:");
        if (retries) out += "retry x" + std::to_string(retries) + "; ";
        for (const auto& r : platform::Services::EmbeddedAnalytics().Events("resource_spend"))
            if (Param(r, "resource_type") == "item") out += "spend " + Param(r, "resource_name") + "; ";
        for (const auto& r : platform::Services::EmbeddedAnalytics().Events("level_end"))
            out += "end " + Param(r, "result") + "/" + Param(r, "lose_by") + "; ";
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    test::RecordingEntry* entry = nullptr;
    GameManager* gm = nullptr;
    int loads = 0;
    CommonHook::Callback onStartLevel{this, &SettingInGameTest::CountLoad};
    void CountLoad() { ++loads; }
};

// Leaving: the home event always; the heart spent at the first tap is reported (and, with
// unlimited hearts, a retry counted); with something at stake the loss popup confirms first.
TEST_F(SettingInGameTest, BackToHomeRows) {
    struct Case {
        const char* name;
        bool played;
        bool unlimited;
        bool lossPopup;  // the loss popup asks first; Quit confirms
        const char* trace;
    };
    const Case cases[] = {
        {"before the first tap, nothing at stake", false, false, false, "scene Home (transition); "},
        {"played, unlimited hearts", true, true, false,
         "scene Home (transition); retry x1; spend infi_heart; "},
        {"played, the heart at stake", true, false, true,
         "scene Home (transition); retry x1; spend heart; end home_quit/other; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        TempData::IsGameplayClicked = c.played;
        GameData::Instance()->_isInfiHeart = c.unlimited;
        SettingInGamePopup* settings = Open();
        ASSERT_NE(settings, nullptr);
        settings->btnHome->Press();
        settings->btnHome->Press();  // once per showing
        EXPECT_FALSE(Shown(settings));
        LoseHeartPopup* confirm = Showing<LoseHeartPopup>();
        EXPECT_EQ(confirm != nullptr, c.lossPopup);
        if (confirm) {
            EXPECT_TRUE(entry->changes.empty()) << "nothing happens before the confirmation";
            confirm->btnQuit->Press();
            engine->Tick();
        }
        EXPECT_EQ(Trace(), c.trace);
        int homeEvents = 0;
        for (const auto& sent : RuzIRE::SentFirebaseEvents())
            homeEvents += sent == SettingInGamePopup::HomeEvent;
        EXPECT_EQ(homeEvents, 1);
    }
}

// Closing the loss popup leaves nothing done and brings the settings back with a fresh press.
TEST_F(SettingInGameTest, ClosingTheLossPopupReturnsToTheSettings) {
    TempData::IsGameplayClicked = true;
    SettingInGamePopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->btnRetry->Press();
    EXPECT_FALSE(Shown(settings));
    LoseHeartPopup* confirm = Showing<LoseHeartPopup>();
    ASSERT_NE(confirm, nullptr);
    confirm->btnClose->Press();
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(settings->IsClicked());
    engine->RunSeconds(1);
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(settings->IsClicked());
    EXPECT_EQ(Trace(), "");
}

// Retry: the first matching row of the table decides.
TEST_F(SettingInGameTest, RetryRows) {
    struct Case {
        const char* name;
        bool played;
        bool unlimited;
        int32_t hearts;
        const char* popup;  // the popup that must confirm first: "" none
        const char* trace;
    };
    const Case cases[] = {
        {"before the first tap: a plain reload", false, false, 3, "", "load x1; "},
        {"played, out of hearts: bought with coins", true, false, 0, "MoreHeartPopup",
         "load x1; retry x1; spend heart; end lose/restart; "},
        {"played, the heart at stake", true, false, 3, "LoseHeartPopup",
         "load x1; retry x1; spend heart; end lose/restart; "},
        {"played, unlimited hearts", true, true, 0, "", "load x1; retry x1; spend infi_heart; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        TempData::IsGameplayClicked = c.played;
        GameData::Instance()->_isInfiHeart = c.unlimited;
        GameData::Instance()->_heart = c.hearts;
        SettingInGamePopup* settings = Open();
        ASSERT_NE(settings, nullptr);
        settings->btnRetry->Press();
        settings->btnRetry->Press();
        EXPECT_FALSE(Shown(settings));
        const std::string popup = c.popup;
        if (popup == "MoreHeartPopup") {
            MoreHeartPopup* hearts = Showing<MoreHeartPopup>();
            ASSERT_NE(hearts, nullptr);
            EXPECT_EQ(loads, 0);
            hearts->btnBuyCoin->Press();
            engine->RunSeconds(3);
        } else if (popup == "LoseHeartPopup") {
            LoseHeartPopup* confirm = Showing<LoseHeartPopup>();
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(loads, 0);
            confirm->btnQuit->Press();
            engine->Tick();
        } else {
            EXPECT_EQ(Showing<LoseHeartPopup>(), nullptr);
            EXPECT_EQ(Showing<MoreHeartPopup>(), nullptr);
        }
        EXPECT_EQ(Trace(), c.trace);
        EXPECT_EQ(Metricove::Data().PlayType, PlayType::setting_restart);
    }
}

// A buy-hearts popup closed without buying leaves the player in the level, the settings gone.
TEST_F(SettingInGameTest, RetryOutOfHeartsClosedWithoutBuyingDoesNothing) {
    TempData::IsGameplayClicked = true;
    GameData::Instance()->_heart = 0;
    SettingInGamePopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->btnRetry->Press();
    MoreHeartPopup* hearts = Showing<MoreHeartPopup>();
    ASSERT_NE(hearts, nullptr);
    hearts->btnClose->Press();
    engine->RunSeconds(1);
    EXPECT_EQ(Trace(), "");
    EXPECT_FALSE(Shown(settings));
}

// During a Nightmare level retry is hidden and does nothing; both home buttons take the Nightmare
// quit, which reaches the home screen even without the event's confirmation popup.
TEST_F(SettingInGameTest, NightmareLevelTakesTheNightmareQuit) {
    TempData::IsNightmareLevel = true;
    SettingInGamePopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->btnRetry->gameObject().activeSelf());
    EXPECT_FALSE(settings->btnHome->gameObject().activeSelf());
    EXPECT_TRUE(settings->btnHomeNightmare->gameObject().activeSelf());
    EXPECT_TRUE(settings->titleNightmare->activeSelf());
    EXPECT_FALSE(settings->titleDefault->activeSelf());
    settings->Retry();
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(settings->IsClicked());

    // The event's confirmation comes first: returning keeps the level, quitting leaves it.
    settings->btnHomeNightmare->Press();
    NightmareQuitPopup* confirm = Showing<NightmareQuitPopup>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(Shown(settings));
    confirm->btnReturn->Press();
    EXPECT_FALSE(Shown(confirm));
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 0);
    EXPECT_TRUE(TempData::IsNightmareLevel);

    ASSERT_EQ(Open(), settings);
    settings->BackToHome();  // the hidden normal home button's handler
    confirm = Showing<NightmareQuitPopup>();
    ASSERT_NE(confirm, nullptr);
    confirm->btnOk->Press();
    EXPECT_EQ(Trace(), "scene Home (transition); ");
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 1);
    EXPECT_FALSE(log->Contains("[Setting] no NightmareQuitPopup"));
    EXPECT_FALSE(TempData::IsNightmareLevel);

    ASSERT_EQ(Open(), settings);
    EXPECT_TRUE(settings->btnRetry->gameObject().activeSelf());
    EXPECT_TRUE(settings->btnHome->gameObject().activeSelf());
    EXPECT_FALSE(settings->btnHomeNightmare->gameObject().activeSelf());
}

}  // namespace

namespace {

// Every showing in the level cancels an earlier exit request; leaving and retrying request one
// before their interstitial. Enabling also hands the card album's entries to its cloud save.
TEST_F(SettingInGameTest, LevelExitNoticesPairShowingWithLeaving) {
    // The album's remote switch as the live configuration sets it.
    GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    engine->Store()->SetInt("turn_on_card_album", 1);
    SettingInGamePopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(CardConfig::IsCloudSaveSet()) << "the shipped album is on";
    EXPECT_EQ(OdeeoAds::ExitCancelledCount(), 1);
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 0);
    settings->btnRetry->Press();
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 1);
    settings->btnRetry->Press();  // the same showing: nothing more
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 1);

    ASSERT_EQ(Open(), settings);
    EXPECT_EQ(OdeeoAds::ExitCancelledCount(), 2);
    settings->btnHome->Press();
    EXPECT_EQ(OdeeoAds::ExitRequestedCount(), 2);
}

}  // namespace
