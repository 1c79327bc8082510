// The registry of home entries: a registered entry builds its button at its place in the left
// column and its badge on the Play button, and its join and processing run on a home entry by
// their orders; an event's button in the right column, its refresh after the pre-popup phase, its
// progress animation, its collection and its session payload answer are walked too; a feature
// that is not registered leaves no button, no badge and no start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventBusMessages.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/HomeController.h"
#include "home/widgets/LevelHome.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2HomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapHomeIcon.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIcon.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

class HomeEntriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        HomeFrame::RegisterTemplates();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        engine.reset();
        GameData::Install(nullptr);
        for (const char* id : {"probe_late", "probe_early", "probe_event"}) HomeEntries::Unregister(id);
        wiring::UnwireHomeScreen();
    }

    HomeFrame* ShownHome() {
        auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        HomeFrame* frame = controller->HomeFrame();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));
        }
        return frame;
    }
    // The names of a column's children, in their order.
    static std::vector<std::string> Column(HomeFrame& frame, const char* path = "LeftButtons") {
        std::vector<std::string> names;
        if (platform::Transform* column = frame.transform().Find(path))
            for (int i = 0; i < column->childCount(); ++i) names.push_back(column->GetChild(i)->gameObject().name());
        return names;
    }
    // An entry whose every step writes its id to `record`.
    HomeEntry Probe(const std::string& id, int32_t buildOrder, int32_t joinOrder, int32_t processOrder) {
        HomeEntry entry;
        entry.buildLeft = {buildOrder, [id](HomeEntryBuild& build) {
                               build.button(build.leftColumn, "LeftButtons", id.c_str(), "Probe");
                           }};
        entry.buildOnPlay = [this, id](platform::GameObject&, ButtonPlayHome&) { record.push_back("play:" + id); };
        entry.join = {joinOrder, [this, id](HomeFrame&) { record.push_back("join:" + id); }};
        entry.process = {processOrder, [this, id](HomeFrame&) { record.push_back("process:" + id); }};
        entry.endSession = {processOrder, [this, id](HomeFrame&) { record.push_back("endSession:" + id); }};
        return entry;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> record;
};

TEST_F(HomeEntriesTest, RegisteredEntriesBuildAndStartAtTheirPlaces) {
    wiring::HomeScreen();
    // Registered against their order: the walk follows the orders, not the registration.
    ASSERT_TRUE(HomeEntries::Register("probe_late", Probe("probe_late", 450, 2050, 650)));
    ASSERT_TRUE(HomeEntries::Register("probe_early", Probe("probe_early", 350, 1950, 520)));
    {
        platform::ScopedLogCapture log;
        EXPECT_FALSE(HomeEntries::Register("probe_early", Probe("probe_early", 0, 0, 0)));
        EXPECT_TRUE(log->Contains("a second entry for \"probe_early\" is refused"));
    }

    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> column = Column(*frame);
    const std::vector<std::string> tail(column.end() - 7, column.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"NoAdsVipPassHomeIcon", "probe_early", "PurchaseBonusHomeIcon",
                                              "probe_late", "BirthdayIap2HomeIcon", "Anniversary1Plus2HomeIcon",
                                              "NightmareIapHomeIcon"}));
    EXPECT_NE(frame->LevelHome()->buttonPlayHome->doubleTokenBadge.Get(), nullptr);
    EXPECT_EQ(record, (std::vector<std::string>{"play:probe_late", "play:probe_early", "join:probe_early",
                                                "join:probe_late", "process:probe_early", "process:probe_late",
                                                "endSession:probe_early", "endSession:probe_late"}));

    // An entry removed meanwhile is not walked at the next entry; the other one still is.
    record.clear();
    HomeEntries::Unregister("probe_late");
    frame->EnsureJoinAllEvent();
    frame->ProcessEventsOnHomeEnter();
    EXPECT_EQ(record, (std::vector<std::string>{"join:probe_early", "process:probe_early"}));
    record.clear();
    frame->CheckEventEndSession();
    EXPECT_EQ(record, std::vector<std::string>{"endSession:probe_early"});

    // A button among the timed offers keeps its place in the column: the chain offer's and the
    // piggy bank's right after the coin offers', the secret deal's after the starter pack's.
    const auto starter = std::find(column.begin(), column.end(), "BtnStarterPack");
    ASSERT_NE(starter, column.end());
    ASSERT_NE(starter + 1, column.end());
    EXPECT_EQ(*(starter + 1), "BtnSecretDeal");
    ASSERT_GE(starter - column.begin(), 3);
    EXPECT_EQ(std::vector<std::string>(starter - 3, starter),
              (std::vector<std::string>{"BtnCoinOffers", "BtnChainOffer", "BtnPiggyBank"}));
}

// The session payload an entry keeps is answered by that entry alone: a live payload stops the
// session-start rule, and once the entry is gone the event counts as keeping none.
TEST_F(HomeEntriesTest, AnEntryAnswersForTheSessionPayloadItKeeps) {
    bool live = true;
    HomeEntry entry;
    entry.sessionEventId = "probe_session";
    entry.payloadAbsentOrEnded = [&live] { return !live; };
    ASSERT_TRUE(HomeEntries::Register("probe_early", std::move(entry)));
    HomeLiveOps& ops = HomeLiveOps::Current();
    EXPECT_FALSE(ops.IsPayloadAbsentOrEnded("probe_session"));
    EXPECT_FALSE(HomeEntries::CanOpenSession("probe_session", true));
    live = false;
    EXPECT_TRUE(ops.IsPayloadAbsentOrEnded("probe_session"));
    EXPECT_EQ(HomeEntries::PayloadAbsentOrEnded("another_event"), std::nullopt);

    HomeEntries::Unregister("probe_early");
    live = true;
    EXPECT_EQ(HomeEntries::PayloadAbsentOrEnded("probe_session"), std::nullopt);
    EXPECT_TRUE(ops.IsPayloadAbsentOrEnded("probe_session"));
}

// The hub's expiry of an event reaches only the entry that keeps its session; the popup on
// reaching home is the first entry's (in registration order) that shows one; leaving home
// refreshes every entry, and an idle home opens every entry's own popup. Once the entries are gone none of it runs.
TEST_F(HomeEntriesTest, ExpiryPopupAndLeavingHomeReachTheEntriesThatTakeThem) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    auto entry = [this](const std::string& id, bool showsPopup) {
        HomeEntry made;
        made.sessionEventId = id + "_event";
        made.eventExpired = [this, id](HomeFrame&) { record.push_back("expired:" + id); };
        made.homePopup = [this, id, showsPopup](HomeFrame&) {
            record.push_back("popup:" + id);
            return showsPopup;
        };
        made.leaveHome = [this, id](HomeFrame&) { record.push_back("leave:" + id); };
        made.idlePopup = [this, id](HomeFrame&) { record.push_back("idle:" + id); };
        return made;
    };
    ASSERT_TRUE(HomeEntries::Register("probe_early", entry("probe_early", false)));
    ASSERT_TRUE(HomeEntries::Register("probe_late", entry("probe_late", true)));

    frame->React(EventExpiredEvent{"probe_late_event"});
    frame->React(EventExpiredEvent{"another_event"});
    EXPECT_TRUE(HomeEntries::ShowHomePopup(*frame));
    HomeEntries::LeaveHome(*frame);
    HomeEntries::IdlePopup(*frame);
    EXPECT_EQ(record, (std::vector<std::string>{"expired:probe_late", "popup:probe_early", "popup:probe_late",
                                                "leave:probe_early", "leave:probe_late", "idle:probe_early",
                                                "idle:probe_late"}));

    record.clear();
    HomeEntries::Unregister("probe_early");
    HomeEntries::Unregister("probe_late");
    frame->React(EventExpiredEvent{"probe_late_event"});
    EXPECT_FALSE(HomeEntries::ShowHomePopup(*frame));
    HomeEntries::LeaveHome(*frame);
    HomeEntries::IdlePopup(*frame);
    EXPECT_TRUE(record.empty());
}

TEST_F(HomeEntriesTest, AnEventsStepsRunAtTheirPlacesAndLeaveWithIt) {
    wiring::HomeScreen();
    HomeEntry entry;
    entry.buildRight = {150, [](HomeEntryBuild& build) {
                            ASSERT_NE(build.rightColumn, nullptr);
                            build.button(*build.rightColumn, "RightButtons", "probe_event", "Probe");
                        }};
    entry.prePopupRefresh = {50, [this](HomeFrame&) { record.push_back("prePopup"); }, "probe.prePopup"};
    entry.showProgress = {50, [this](HomeFrame&) { record.push_back("progress"); }, "probe.progress"};
    entry.collectionReward = [this](HomeFrame&) { return record.push_back("collect"), false; };
    entry.sessionEventId = "probe_session";
    entry.payloadAbsentOrEnded = [] { return false; };
    ASSERT_TRUE(HomeEntries::Register("probe_event", std::move(entry)));

    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // Between the win streak's buttons (100) and the anniversary's (200), before the stamp card's
    // (300) and Swamp Quest's (400) at the column's end.
    const std::vector<std::string> column = Column(*frame, "RightButtons");
    ASSERT_GE(column.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(column.end() - 6, column.end()),
              (std::vector<std::string>{"WinStreakHomeBtnNormal", "WinStreakHomeBtnHalloween", "probe_event",
                                        "BtnAnniversary", "BtnStampCard", "SwampQuestHomeIcon"}));
    // Each at its place in the show: before the win streak's steps of the same sequence.
    const std::vector<std::string>& trace = frame->ShowTrace();
    const auto at = [&trace](const char* step) { return std::find(trace.begin(), trace.end(), step); };
    ASSERT_NE(at("probe.prePopup"), trace.end());
    EXPECT_EQ(at("probe.prePopup") - 1, at("HomeStart.PrePopup"));
    EXPECT_EQ(at("probe.prePopup") + 1, std::find(at("probe.prePopup"), trace.end(), "CheckShowButtonWinStreak"));
    ASSERT_NE(at("probe.progress"), trace.end());
    EXPECT_EQ(at("probe.progress") - 1, at("HandleUpdateAvatarAndFrame"));
    EXPECT_EQ(*(at("probe.progress") + 1), "WinStreakHomeBtn.UpdateProgression");
    EXPECT_NE(std::find(record.begin(), record.end(), "collect"), record.end());
    EXPECT_FALSE(HomeLiveOps::Current().IsPayloadAbsentOrEnded("probe_session"));

    // Unregistered, none of its steps runs and the session answer falls back to "none kept".
    HomeEntries::Unregister("probe_event");
    record.clear();
    frame->HandleLiveOpsCollectionRewardProgress();
    EXPECT_TRUE(record.empty());
    EXPECT_TRUE(HomeLiveOps::Current().IsPayloadAbsentOrEnded("probe_session"));
}

// A sequence runs the steps it started with: a step may take entries out of the registry (its own
// too) or add one while it runs; the next run sees the registry as it is then.
TEST_F(HomeEntriesTest, AStepMayChangeTheRegistryWhileItsSequenceRuns) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    HomeEntry early = Probe("probe_early", 0, 1950, 520);
    early.process.run = [this](HomeFrame&) {
        record.push_back("process:probe_early");
        HomeEntries::Unregister("probe_early");
        HomeEntries::Unregister("probe_late");
        HomeEntries::Register("probe_event", Probe("probe_event", 0, 1960, 530));
    };
    ASSERT_TRUE(HomeEntries::Register("probe_early", std::move(early)));
    ASSERT_TRUE(HomeEntries::Register("probe_late", Probe("probe_late", 0, 2050, 650)));

    HomeEntries::Run(*frame, &HomeEntry::process, 0, 10000);
    EXPECT_EQ(record, (std::vector<std::string>{"process:probe_early", "process:probe_late"}));
    record.clear();
    HomeEntries::Run(*frame, &HomeEntry::process, 0, 10000);
    EXPECT_EQ(record, std::vector<std::string>{"process:probe_event"});
}

// An entry's held object is found once and held while it stays under the screen; gone, moved away
// or not built yet, it is looked for again.
TEST_F(HomeEntriesTest, HeldObjectsAreFoundAgainWhenTheyGo) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    platform::Transform* column = frame->transform().Find("LeftButtons");
    ASSERT_NE(column, nullptr);
    HomeObjects held;
    const char* const key = "probe";
    EXPECT_EQ(held.In(*frame, key, {"LeftButtons", "probe"}), nullptr);

    platform::GameObject* first = platform::GameObject::Create("probe", column);
    EXPECT_EQ(held.In(*frame, key, {"LeftButtons", "probe"}), first);
    platform::Object::DestroyImmediate(first);
    platform::GameObject* second = platform::GameObject::Create("probe", column);
    EXPECT_EQ(held.In(*frame, key, {"LeftButtons", "probe"}), second);

    // Moved off the screen: not the screen's object any more.
    second->transform().SetParent(nullptr);
    EXPECT_EQ(held.In(*frame, key, {"LeftButtons", "probe"}), nullptr);
    platform::Object::DestroyImmediate(second);
}

TEST_F(HomeEntriesTest, AnUnregisteredFeatureLeavesNothing) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    for (const std::string& name : Column(*frame)) {
        EXPECT_NE(name, "PurchaseBonusHomeIcon");
        EXPECT_NE(name, "NightmareIapHomeIcon");
        EXPECT_NE(name, "NoAdsVipPassHomeIcon");
        EXPECT_NE(name, "BtnSecretDeal");
        EXPECT_NE(name, "BtnChainOffer");
        EXPECT_NE(name, "BtnPiggyBank");
        EXPECT_NE(name, "BtnChristmasIapBonus");
    }
    for (const std::string& name : Column(*frame, "RightButtons")) {
        EXPECT_NE(name, "BtnThanksGiving");
        EXPECT_NE(name, "BtnUmbrella");
        EXPECT_NE(name, "WinStreakHomeBtnNormal");
        EXPECT_NE(name, "BtnAnniversary");
    }
    EXPECT_EQ(frame->LevelHome()->buttonPlayHome->doubleTokenBadge.Get(), nullptr);
    // No card album: no claim chain to wait for.
    EXPECT_EQ(frame->cardConfig.Get(), nullptr);
    EXPECT_TRUE(HomeEntries::Registered().Empty());
}

// The icon's kit button, found in the screen's tree (inactive icons too).
template <class Icon>
KitButton* IconButton(HomeFrame& frame) {
    Icon* icon = frame.gameObject().GetComponentInChildren<Icon>(true);
    return icon ? icon->button.Get() : nullptr;
}

// The icons built into the home screen wake after the screen's own awake moment has passed: the
// screen still gives them their set-up, once, so a tap on each one reaches its handler.
TEST_F(HomeEntriesTest, EveryIconBuiltIntoTheScreenHooksItsTapOnce) {
    wiring::HomeScreen();
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);

    struct Row {
        const char* icon;
        std::function<KitButton*(HomeFrame&)> button;
    };
    const Row rows[] = {
        {"purchase bonus", &IconButton<PurchaseBonusHomeIcon>},
        {"card treasures", &IconButton<BirthdayIap2HomeIcon>},
        {"anniversary deal", &IconButton<Anniversary1Plus2HomeIcon>},
        {"pick your poison", &IconButton<NightmareIapHomeIcon>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        KitButton* button = row.button(*frame);
        ASSERT_NE(button, nullptr);
        // A shown icon whose tap raises nothing opens nothing for the player.
        EXPECT_EQ(button->OnClicked.Count(), 1u);
    }
}

}  // namespace
