// The Winter Trinkets board popup on the engine's frame clock, with a set of four layouts of the
// test's own: a tap without pickaxes, breaking blocks over and beside trinkets, reopening a half
// cleared board, a stage change, the last layout, the layout-3 backgrounds, closing after the
// end with pickaxes left, the hint hand, the stage buttons, the header's slots and the
// developer keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/EventBusMessages.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsBoard.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/json/Json.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"
#include "shop/offers/christmas/WinterTrinketsSessionHooks.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace winter_trinkets_popup_test {

using Ints = std::vector<int32_t>;

// Drives the Winter Trinkets popup through player actions on an engine that the tests advance
// frame by frame. SetUp builds the engine first, then the layouts, stage rewards, templates,
// payload and saved record that the popup reads. A popup test starts from a saved record, opens
// the popup, taps blocks and runs frames, then checks the live record, its stored JSON and the
// popup's own objects. Much of this state sits in statics, so TearDown undoes it before the next
// test.
WinterTrinketsGem Gem(ItemType type, Ints cells) {
    WinterTrinketsGem gem;
    gem.itemType = type;
    gem.gemPosIds = std::move(cells);
    return gem;
}

WinterTrinketsLayout Layout(int32_t width, int32_t height, std::vector<WinterTrinketsGem> gems) {
    WinterTrinketsLayout layout;
    layout.width = width;
    layout.height = height;
    layout.winterTrinketsGems = std::move(gems);
    return layout;
}

// Keeps the event ids in arrival order, so a test can compare the whole list and catch a second or
// unexpected event as well as a missing one.
struct CycleWindowProbe : platform::IListener<CycleWindowUpdatedEvent> {
    std::vector<std::string> ids;
    void React(const CycleWindowUpdatedEvent& message) override { ids.push_back(message.eventId); }
};

class WinterTrinketsPopupTest : public ::testing::Test {
  protected:
    static constexpr int64_t kNow = 1797750000;  // 2026-12-20, inside the test's session

    void SetUp() override {
        // The clock is pinned before the engine starts, and the payload's login and end times
        // below count from the same kNow, so the session's state does not depend on the day the
        // tests run.
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kNow));
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "WINTERTRINKETS_WIN_MORE_PICKAXES": "win more pickaxes", "WINTERTRINKETS_CLAIMED": "claimed",
            "WINTERTRINKETS_LAST_CHANCE": "last chance"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        ForgetStatics();
        // Remembered because the developer-key test changes this process-wide flag; TearDown puts
        // it back.
        developmentBuild = platform::Application::isDevelopmentBuild();
        ChristmasIapService::OverrideMinigameSwitchForTests(true);
        RegisterWinterTrinketsSessionHooks();
        GameData::Install(GameData::CreateGameData());
        // The tutorial was seen: the board opens alone.
        ChristmasIapService::DoneFristTimeChristmasMiniGame();
        ChristmasIapService::DoneFristTimeChristmasMiniGame();

        // Layout 0 is 3 x 3: a bow over 0 and 1, balls at 2 and 6, a sock over 7 and 8; 3, 4 and 5
        // hide nothing. Layouts 1 to 3 are 2 x 2 with one ball at 0.
        layouts = platform::ScriptableObject::CreateInstance<WinterTrinketsLayoutConfig>();
        // One set with four layouts, so index 3 is the last one and finishing it ends the session.
        WinterTrinketsLayoutSet set;
        set.winterTrinketsLayouts.push_back(Layout(3, 3,
                                                   {Gem(ItemType::Item_1x2_Bow, {0, 1}), Gem(ItemType::Item_1x1_Ball, {2}),
                                                    Gem(ItemType::Item_1x1_Ball, {6}),
                                                    Gem(ItemType::Item_1x2_Sock, {7, 8})}));
        for (int i = 0; i < 3; ++i) set.winterTrinketsLayouts.push_back(Layout(2, 2, {Gem(ItemType::Item_1x1_Ball, {0})}));
        layouts->winterTrinketsLayoutSet = {set};
        WinterTrinketsLayoutConfig::SetOverride(layouts);
        // Stage s pays s + 1 silver packs.
        stages = platform::ScriptableObject::CreateInstance<WinterTrinketsConfig>();
        for (int s = 0; s < 4; ++s) {
            // An entry numbers its stage from 1, while grants and claims count from 0: the entry
            // for s = 1 has stage 2, pays 2 silver packs, and its grant is named
            // christmas_trinket_stage_1.
            WinterTrinketsStageEntry entry;
            entry.stage = s + 1;
            entry.rewardPreview.rewards = std::vector<Reward>{Reward(Reward::Type::CASilver, s + 1)};
            stages->stages.push_back(entry);
        }
        WinterTrinketsConfig::SetOverride(stages);
        // Notes each silver grant as amount@placement/reason, for example
        // 2@christmas_trinket_stage_1/reward. The handler holds this fixture's pointer, so
        // TearDown removes it before the fixture goes.
        RewardTypeHandlers().Add(Reward::Type::CASilver,
                                 RewardTypeHandler{[this](const Reward& reward, const RewardGrant& grant) {
                                                       granted.push_back(std::to_string(reward.amount) + "@" +
                                                                         grant.placement + "/" +
                                                                         grant.reason);
                                                       return true;
                                                   },
                                                   {}});

        // Asked before the registrations below, since afterwards these names would be present
        // anyway. Names missing here go into added, and TearDown unregisters just those, so
        // templates that another suite registered in this process stay.
        for (const char* name : {WinterTrinketsPopup::TemplateName, "WinterTrinkets/Block",
                                 WinterTrinketsEndQuitPopup::TemplateName, PurchaseSuccessPopup::TemplateName})
            if (!platform::Templates::Has(name)) added.push_back(name);
        WinterTrinketsPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        WinterTrinketsEndQuitPopup::RegisterTemplates();
        // Used when the call above leaves no quit template: a bare inactive root with the popup
        // component. The closing test calls OnStay and OnClose directly, so it needs no buttons.
        if (!platform::Templates::Has(WinterTrinketsEndQuitPopup::TemplateName))
            UiTemplate::RegisterOnce(WinterTrinketsEndQuitPopup::TemplateName, [](platform::GameObject& root) {
                root.AddComponent<WinterTrinketsEndQuitPopup>();
                root.SetActive(false);
            });

        payload = std::make_shared<WinterTrinketsPayload>();
        // The three flags describe a session already under way, with a week left to run. The
        // closing test moves the end into the past.
        payload->isInitialized = payload->startedSession = payload->startedMinigame = true;
        payload->lastLoginUnixTime = kNow;
        payload->endEventUnixTime = kNow + 7 * 86400;
        ChristmasIapService::SavePayload(payload);
        // The default board: all nine blocks of layout 0 standing, nothing collected, ten pickaxes
        // and no stage claimed. A test that needs another start calls Record again before Open.
        Record(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, 10);
    }
    // The silver handler goes early because it points into this fixture. The engine ends before
    // the templates, overrides and records are withdrawn, so nothing running in it sees them
    // vanish.
    void TearDown() override {
        RewardTypeHandlers().Remove(Reward::Type::CASilver);
        TooltipContainer::ResetForTests();
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        WinterTrinketsLayoutConfig::SetOverride(nullptr);
        WinterTrinketsConfig::SetOverride(nullptr);
        ChristmasIapService::OverrideMinigameSwitchForTests(std::nullopt);
        UnregisterWinterTrinketsSessionHooks();
        MiniGameData1::SetInstance(nullptr);
        GameData::Install(nullptr);
        platform::Keyboard::Reset();
        platform::Application::SetDevelopmentBuild(developmentBuild);
        platform::LocalizationManager::Instance().LoadFrom();
        ForgetStatics();
        platform::DeviceClock::Reset();
    }
    // Runs in SetUp and again in TearDown. Tooltip texts and sent events start from nothing, so an
    // expectation such as exactly one sent event covers the current test alone.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        KitTooltipManager::ResetForTests();
        RuzIRE::ClearSentEvents();
    }

    // The mini-game record as a session left it.
    static void Record(int32_t layout, Ints left, Ints collected, int32_t pickaxes, Ints claimed = {}) {
        // A new record replaces the instance and is saved, so memory and the device store agree
        // before the popup opens. The list left holds the blocks still standing; collected holds
        // positions in the layout's trinket list, so {0, 1} on layout 0 means the bow and the
        // first ball. A reference taken earlier from Board() belongs to the old record and must be
        // taken again.
        auto record = MiniGameData1::CreateGameData();
        record->layot = layout;
        record->blockIdLeft = std::move(left);
        record->itemRewardType = std::move(collected);
        record->pickaxes = pickaxes;
        record->claimed = std::move(claimed);
        MiniGameData1::SetInstance(std::move(record));
        MiniGameData1::Save();
    }
    // Looks the instance up on each call, so it sees what the last Record call installed. It needs
    // an instance to exist, which the Record call in SetUp provides.
    static MiniGameData1& Board() { return *MiniGameData1::Instance(); }
    // What the device store holds for the record.
    nlohmann::json Stored() { return nlohmann::json::parse(engine->Store()->GetString(MiniGameData1::Key, "{}")); }

    // Gives the popup two frames to build its board before a test looks at it. The record and
    // payload must be in place beforehand.
    WinterTrinketsPopup* Open() {
        auto* popup = FrameManager::Instance()->Push<WinterTrinketsPopup>(WinterTrinketsPopup::TemplateName);
        engine->RunFrames(2);
        return popup;
    }
    // ASSERT_NE ends Tap alone, not the test that called it: an unknown id is recorded as a
    // failure and the test runs on without the tap. The block's method is called directly, with no
    // pointer event in between.
    void Tap(WinterTrinketsPopup& popup, int32_t id) {
        WinterTrinketsBlock* block = popup.Block(id);
        ASSERT_NE(block, nullptr) << "block " << id;
        block->Tap();
    }
    // Frames until the condition holds (60 a second), closing every reward presentation that opens.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        // The limit is the seconds in frames plus one: 5 s allow 301 frames and the default 20 s
        // allow 1201.
        return engine->RunUntil(
            [&] {
                // A reward presentation is counted and hidden in the same check, before the
                // condition is asked. A stage change that shows rewards can then go on, and one
                // showing adds one to presentations.
                PurchaseSuccessPopup* shown = nullptr;
                if (FrameManager::Instance()->TryFindActiveFrameOfType(shown)) {
                    ++presentations;
                    shown->Hide(nullptr, true);
                }
                return done();
            },
            static_cast<int>(seconds * 60) + 1);
    }
    // Hides no reward presentation, unlike RunUntil. A part of a frame is cut off: 9.5 s run 570
    // frames.
    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60)); }
    // An unset reference counts as inactive, and so does an active object under an inactive
    // parent.
    static bool Active(const platform::Ref<platform::GameObject>& object) {
        return object.Get() && object->activeInHierarchy();
    }
    // A header shows a collected trinket by switching on the slot's object, so the active ones are
    // counted.
    static int SlotsShown(const WinterTrinketsHeader& header) {
        return static_cast<int>(std::count_if(header.gemSlots.begin(), header.gemSlots.end(),
                                              [](const GemSlot& slot) { return Active(slot.gemObject); }));
    }
    static int Sent(const std::string& name) {
        const auto& sent = RuzIRE::SentFirebaseEvents();
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }

    // Members end in reverse order, so both folders, declared before the engine, outlive it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    WinterTrinketsLayoutConfig* layouts = nullptr;
    WinterTrinketsConfig* stages = nullptr;
    std::shared_ptr<WinterTrinketsPayload> payload;
    // One text per silver grant, in the order made. Other reward types leave no entry here.
    std::vector<std::string> granted;
    std::vector<std::string> added;
    int presentations = 0;
    bool developmentBuild = false;
};

TEST_F(WinterTrinketsPopupTest, ATapWithoutPickaxesShowsTheTooltipAndSpendsNothing) {
    Record(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, 0);
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Without a pickaxe the tap may change neither the record nor the block: all nine blocks stay,
    // and the bow over 0 and 1 still has 2 to break.
    Tap(*popup, 0);
    EXPECT_EQ(KitTooltipManager::CurrentText(), "win more pickaxes");
    EXPECT_EQ(Board().Pickaxes(), 0);
    EXPECT_EQ(Board().GetBlockIdLeft().size(), 9u);
    EXPECT_TRUE(popup->Block(0)->TakesTaps()) << "the block stays tappable";
    EXPECT_EQ(popup->BlocksRemaining(0), 2);
    RunSeconds(1);
    // A break could also arrive late, through an animation, so the block is looked at again after
    // 60 frames.
    EXPECT_FALSE(popup->Block(0)->IsBreak());
}

TEST_F(WinterTrinketsPopupTest, BreakingBlocksCollectsATrinketOnlyWithItsLastBlock) {
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->CurrentGemLeft(), 4);

    // An empty block: a pickaxe spent and saved at once, nothing collected.
    Tap(*popup, 4);
    EXPECT_EQ(Board().Pickaxes(), 9);
    EXPECT_EQ(Stored()["pickaxes"], 9) << "the spend is saved at once";
    EXPECT_EQ(Stored()["blockIdLeft"].get<Ints>(), (Ints{0, 1, 2, 3, 5, 6, 7, 8}));
    // The block refuses taps as soon as it is hit. IsBreak is checked further down, once the
    // effects have ended.
    EXPECT_FALSE(popup->Block(4)->TakesTaps());
    EXPECT_EQ(popup->CurrentGemLeft(), 4);
    EXPECT_TRUE(Board().GetItemRewardId().empty());

    // The bow's first block only lowers its count; a second tap on a broken block does nothing.
    Tap(*popup, 0);
    Tap(*popup, 0);
    // The bow covers 0 and 1, so one hit leaves 2 - 1 = 1. The two taps cost one pickaxe together:
    // 9 - 1 = 8.
    EXPECT_EQ(popup->BlocksRemaining(0), 1);
    EXPECT_EQ(Board().Pickaxes(), 8);
    EXPECT_TRUE(Board().GetItemRewardId().empty());

    // Its last block collects it; the trinket lands in its header slot when the flight ends.
    Tap(*popup, 1);
    // A collected trinket answers -1, not 0.
    EXPECT_EQ(popup->BlocksRemaining(0), -1);
    // The 0 is the bow's position in the layout's trinket list, not a block number. Record and
    // JSON hold it before any frame has run, so the save does not wait for the flight, while the
    // header slot below is still empty.
    EXPECT_EQ(Board().GetItemRewardId(), Ints{0});
    EXPECT_EQ(Stored()["itemRewardType"].get<Ints>(), Ints{0});
    EXPECT_EQ(popup->CurrentGemLeft(), 3);
    WinterTrinketsHeader* header = popup->CurrentHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(SlotsShown(*header), 0);
    EXPECT_FALSE(popup->CanClose()) << "the close button waits for the effects";
    EXPECT_TRUE(RunUntil([&] { return SlotsShown(*header) == 1; }, 5));
    // The slot can fill before the remaining effects end, so closing gets its own wait of up to 2
    // s.
    EXPECT_TRUE(RunUntil([&] { return popup->CanClose(); }, 2));
    EXPECT_TRUE(popup->Block(0)->IsBreak() && popup->Block(1)->IsBreak());
    EXPECT_EQ(Board().Layout(), 0) << "three trinkets are left";
}

TEST_F(WinterTrinketsPopupTest, ReopeningRestoresTheSavedBoardWithCollectedTrinketsInTheirSlots) {
    // The bow and the first ball were collected, their blocks broken, block 4 too.
    Record(0, {3, 5, 6, 7, 8}, {0, 1}, 5);
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Blocks absent from the saved list come up broken without a tap: of 0 to 8 the record keeps
    // 3, 5, 6, 7 and 8, which leaves 0, 1, 2 and 4.
    for (int32_t id : {0, 1, 2, 4}) EXPECT_TRUE(popup->Block(id)->IsBreak()) << id;
    for (int32_t id : {3, 5, 6, 7, 8}) EXPECT_TRUE(popup->Block(id)->TakesTaps()) << id;
    // Four trinkets less two collected leave 2. Trinket 2 is the ball at block 6, with one block
    // to break, and trinket 3 the sock over 7 and 8, with two.
    EXPECT_EQ(popup->CurrentGemLeft(), 2);
    EXPECT_EQ(popup->BlocksRemaining(2), 1);
    EXPECT_EQ(popup->BlocksRemaining(3), 2);
    ASSERT_NE(popup->CurrentHeader(), nullptr);
    // The slots are filled while the popup opens, with no flight to wait for.
    EXPECT_EQ(SlotsShown(*popup->CurrentHeader()), 2);

    // Closed and opened again: the same state, the pooled blocks reused.
    WinterTrinketsBlock* first = popup->Block(0);
    popup->Hide(nullptr, true);
    popup = Open();
    EXPECT_EQ(popup->Block(0), first);
    EXPECT_EQ(SlotsShown(*popup->CurrentHeader()), 2);
    EXPECT_EQ(popup->CurrentGemLeft(), 2);
}

TEST_F(WinterTrinketsPopupTest, CompletingTheSecondLayoutGrantsStageOneAndLoadsTheThird) {
    // This stage also pays pickaxes, as the shipped ones do (the reward route the boot fills).
    stages->stages[1].rewardPreview.rewards->push_back(Reward(Reward::Type::Event, 3, EventIds::ChristmasMinigame));
    RewardEventRouting::Hooks().canShowChristmasMinigame = [] { return true; };
    // The hook is static, and a failed ASSERT returns from the middle of the test. Clearing it in
    // a destructor covers each way out.
    struct Unroute {
        ~Unroute() { RewardEventRouting::Hooks().canShowChristmasMinigame = nullptr; }
    } unroute;
    // Stage 0 is already claimed, and the ball at block 0 is the one trinket of this layout, so a
    // single tap completes it.
    Record(1, {0, 1, 2, 3}, {}, 5, {0});
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(*popup, 0);
    // The record moves to layout 2 within the tap itself; the popup's own CurrentLayout is checked
    // after the change has played.
    EXPECT_EQ(Board().Layout(), 2) << "the layout advances at the last trinket";
    EXPECT_TRUE(Board().GetItemRewardId().empty());
    EXPECT_TRUE(Active(popup->maskBlockInput));
    // Two waits are needed: waiting for the end alone could succeed before the change had begun.
    ASSERT_TRUE(RunUntil([&] { return popup->IsChangeStage(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !popup->IsChangeStage(); }, 20));

    // Stage 1 pays 1 + 1 = 2 packs, granted once. The event reward has no entry because the
    // handler of this fixture notes silver alone; it shows in the pickaxe count further down.
    EXPECT_EQ(granted, std::vector<std::string>{"2@christmas_trinket_stage_1/reward"});
    EXPECT_EQ(presentations, 1);
    EXPECT_TRUE(Board().IsClaimedStage(1));
    EXPECT_TRUE(Active(popup->tickedObjects[1]));
    EXPECT_TRUE(Active(popup->highlightStages[2]));
    // Two of the four stages are done: 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(popup->progressFill->fillAmount(), 0.5f);
    EXPECT_EQ(popup->CurrentLayout(), 2);
    EXPECT_EQ(popup->CurrentHeader(), popup->winterTrinketsHeaders[2].Get());
    EXPECT_FALSE(payload->finishSession);
    // A fresh board for layout 2 (every block of its 2 x 2 standing).
    EXPECT_EQ(Board().GetBlockIdLeft(), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(popup->CurrentGemLeft(), 1);
    // Pickaxes left over carry on to the next layout, and the stage's three come on top: 7 in all.
    EXPECT_EQ(Board().Pickaxes(), 5 - 1 + 3);
    EXPECT_EQ(popup->PickaxesAmount(), Board().Pickaxes()) << "the counter shows the stage's pickaxes";
    EXPECT_TRUE(RunUntil([&] { return !Active(popup->maskBlockInput); }, 2));
}

TEST_F(WinterTrinketsPopupTest, TheLastLayoutFinishesTheSession) {
    Record(3, {0, 1, 2, 3}, {}, 4, {0, 1, 2});
    CycleWindowProbe probe;
    // Subscribed before the popup opens, so the comparison with a single id below also shows that
    // opening sends nothing.
    platform::Bus::Subscribe<CycleWindowUpdatedEvent>(&probe);
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(*popup, 0);
    // RunUntil closes the final claim's presentation on the way, so the finished view can be
    // reached.
    ASSERT_TRUE(RunUntil([&] { return Active(popup->finishedObject); }, 20));
    platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(&probe);

    // The flag is checked on the fixture's payload and again on the one the service finds.
    EXPECT_TRUE(payload->finishSession);
    EXPECT_TRUE(ChristmasIapService::FindMinigamePayload()->finishSession);
    // Four pickaxes less the tap leave 3. Finishing clears them in the record and in the store, as
    // there is no further layout to use them on.
    EXPECT_EQ(Board().Pickaxes(), 0);
    EXPECT_EQ(Stored()["pickaxes"], 0);
    EXPECT_EQ(probe.ids, std::vector<std::string>{EventIds::ChristmasMinigame});
    // Index 3 pays 3 + 1 = 4 packs, granted a single time although this stage also ends the
    // session.
    EXPECT_EQ(granted, std::vector<std::string>{"4@christmas_trinket_stage_3/reward"});
    EXPECT_EQ(presentations, 1) << "the last stage's rewards show once, in the final claim";
    EXPECT_TRUE(Board().IsClaimedStage(3));
    EXPECT_FALSE(popup->blockGridRect->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup->progressFill->fillAmount(), 1.f);
}

TEST_F(WinterTrinketsPopupTest, LayoutThreeSwitchesTheBackgroundsAndOnlyAStageChangeShowsTheSceneChange) {
    Record(2, {0, 1, 2, 3}, {}, 4, {0, 1});
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Layout 2 still shows sprite 0. After the change three images use index 1, and the two shadow
    // images share one sprite.
    EXPECT_EQ(popup->gameplayBg->sprite(), popup->gameplayBgSprites[0]);
    Tap(*popup, 0);
    // The test stops while the scene change is showing, so the sprites must already be the new
    // ones by then.
    ASSERT_TRUE(RunUntil([&] { return Active(popup->trinketsChangeScene); }, 20));
    EXPECT_EQ(popup->gameplayBg->sprite(), popup->gameplayBgSprites[1]);
    EXPECT_EQ(popup->gameplayBgShadow->sprite(), popup->gameplayBgShadowSprites[1]);
    EXPECT_EQ(popup->gridTempBgShadow->sprite(), popup->gameplayBgShadowSprites[1]);
    // The change is left to finish before the popup is hidden, so the reopening starts from a
    // settled layout 3.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsChangeStage(); }, 20));

    popup->Hide(nullptr, true);
    popup = Open();
    EXPECT_EQ(popup->gameplayBg->sprite(), popup->gameplayBgSprites[1]);
    EXPECT_FALSE(Active(popup->trinketsChangeScene)) << "a reopening switches the sprites alone";
}

TEST_F(WinterTrinketsPopupTest, ClosingAfterTheEndWithPickaxesLeftAsksToStayOrQuit) {
    // The end lies 60 s before kNow. It is saved ahead of Open because the popup already holds the
    // flow when Open returns.
    payload->endEventUnixTime = kNow - 60;
    ChristmasIapService::SavePayload(payload);
    Record(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, 2);
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The last chance: the end step's flow held, the bubble after half a second.
    EXPECT_TRUE(popup->PausedFlow());
    EXPECT_TRUE(RunUntil([] { return TooltipContainer::CurrentText() == "last chance"; }, 2));

    // With 2 pickaxes left, closing keeps the board and puts the question over it.
    popup->OnClose();
    WinterTrinketsEndQuitPopup* asked = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(asked));
    EXPECT_TRUE(popup->gameObject().activeSelf());

    // Stay: the board stays open and usable.
    asked->OnStay();
    EXPECT_FALSE(asked->gameObject().activeSelf());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Block 3 hides nothing, so the tap starts no trinket flight and costs one pickaxe: 2 - 1 = 1.
    Tap(*popup, 3);
    EXPECT_EQ(Board().Pickaxes(), 1);

    // Quit: the board goes and the pickaxes drop to 0.
    RunSeconds(1);
    // The frames just run let the block's effects finish, since closing waits for them.
    popup->OnClose();
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(asked));
    // On the question, OnClose is the quit answer, not a plain dismissal. It hides the board as
    // well, clears the last pickaxe in record and store, and the expiry event is sent once.
    asked->OnClose();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Board().Pickaxes(), 0);
    EXPECT_EQ(Stored()["pickaxes"], 0);
    EXPECT_EQ(Sent("christmas_trinket_time_expire"), 1);
    EXPECT_FALSE(popup->PausedFlow()) << "the end step's flow resumed";
}

TEST_F(WinterTrinketsPopupTest, TheHintHandShowsOnTheFirstLayoutAfterTenSecondsAndHidesWithAHit) {
    // The hint depends on this saved flag, so it is set before Open.
    payload->isNewFirstStage = true;
    ChristmasIapService::SavePayload(payload);
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowHand());
    // Open ran 2 frames and 9.5 s add 570, which makes 572 of the 600 frames in ten seconds. The
    // next wait allows 61 more, up to 633, so the hand must appear between the two.
    RunSeconds(9.5);
    EXPECT_FALSE(Active(popup->handTutorial));
    ASSERT_TRUE(RunUntil([&] { return Active(popup->handTutorial); }, 1));
    EXPECT_EQ(popup->handTutorial->transform().position(), popup->Block(0)->GetBlockPosition());

    // Block 4 is not the one the hand points at: a hit elsewhere dismisses the hint too, and the
    // flag is cleared so that it does not return.
    Tap(*popup, 4);
    EXPECT_FALSE(Active(popup->handTutorial));
    EXPECT_FALSE(popup->IsShowHand());
    EXPECT_FALSE(ChristmasIapService::FindMinigamePayload()->isNewFirstStage);
    EXPECT_EQ(Sent("christmas_trinket_hand_tutorial"), 1);
    RunSeconds(11);
    EXPECT_FALSE(Active(popup->handTutorial)) << "the hint is over once dismissed";

    // On a later layout the hand never shows.
    payload->isNewFirstStage = true;
    // The flag is set again so that the later layout is what keeps the hand away. Eleven seconds
    // pass its ten-second delay.
    ChristmasIapService::SavePayload(payload);
    popup->Hide(nullptr, true);
    Record(1, {0, 1, 2, 3}, {}, 3, {0});
    popup = Open();
    RunSeconds(11);
    EXPECT_FALSE(Active(popup->handTutorial));
}

TEST_F(WinterTrinketsPopupTest, StageButtonsTellAClaimedStageOrShowItsRewards) {
    Record(1, {0, 1, 2, 3}, {}, 3, {0});
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Stage 0 is in the claimed list, so its button gives a text through KitTooltipManager and
    // sends no event. Stage 2 is not, so its button opens the bubble of TooltipContainer and is
    // tracked once. The two tooltips are separate, hence the different checks.
    popup->buttonStages[0]->OnClicked.Invoke();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "claimed");
    EXPECT_EQ(Sent("christmas_trinket_inspect"), 0);
    popup->buttonStages[2]->OnClicked.Invoke();
    EXPECT_EQ(Sent("christmas_trinket_inspect"), 1);
    EXPECT_TRUE(TooltipContainer::IsShowing());
}

TEST_F(WinterTrinketsPopupTest, AHeaderWithoutAFreeSlotWarnsAndAnswersSlotZero) {
    auto* object = platform::GameObject::CreateWith<platform::RectTransform>("Header");
    // Built by hand with one bow slot and one ball slot, so the order and number of slots are
    // known exactly.
    auto* header = object->AddComponent<WinterTrinketsHeader>();
    for (ItemType type : {ItemType::Item_1x2_Bow, ItemType::Item_1x1_Ball}) {
        GemSlot slot;
        slot.gemType = type;
        slot.gemObject = platform::GameObject::CreateWith<platform::RectTransform>("Gem", &object->transform());
        header->gemSlots.push_back(slot);
    }
    header->Init(nullptr);
    platform::ScopedLogCapture log;
    // GetItemSlot uses the slot up: the first request takes the ball's slot, and the second finds
    // none free. It then answers slot 0, the bow's, although the type differs, and the warning
    // names the type that was asked for.
    const GemSlot ball = header->GetItemSlot(ItemType::Item_1x1_Ball);
    EXPECT_EQ(ball.gemType, ItemType::Item_1x1_Ball);
    EXPECT_FALSE(log->Contains(platform::LogType::Warning, WinterTrinketsHeader::NoFreeSlotWarning));
    const GemSlot again = header->GetItemSlot(ItemType::Item_1x1_Ball);
    EXPECT_EQ(again.gemType, ItemType::Item_1x2_Bow) << "slot 0";
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, std::string(WinterTrinketsHeader::NoFreeSlotWarning) +
                                                              ItemTypeName(ItemType::Item_1x1_Ball)));
    // This header was made outside the frame manager, so the test destroys it itself.
    platform::Object::DestroyImmediate(object);
}

TEST_F(WinterTrinketsPopupTest, TheDeveloperKeysWorkOnlyInDevelopmentBuilds) {
    WinterTrinketsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Set explicitly, since the tests may themselves run in a development build. The flag is set
    // before the key is pressed, and three frames give the popup time to read it.
    platform::Application::SetDevelopmentBuild(false);
    platform::Keyboard::Press(platform::KeyCode::A);
    engine->RunFrames(3);
    EXPECT_EQ(Board().Pickaxes(), 10) << "a release build reads no key";

    platform::Application::SetDevelopmentBuild(true);
    platform::Keyboard::Press(platform::KeyCode::A);
    engine->RunFrames(3);
    // The key adds ten: 10 + 10 = 20. The press made in the release build has not been added late.
    EXPECT_EQ(Board().Pickaxes(), 20);
    EXPECT_EQ(popup->PickaxesAmount(), 20);

    // R: back to layout 0 with nothing claimed or broken.
    Board().ClamedStage(0);
    Board().SetLayout(1);
    platform::Keyboard::Press(platform::KeyCode::R);
    engine->RunFrames(3);
    EXPECT_EQ(Board().Layout(), 0);
    EXPECT_TRUE(Board().claimed.empty());
    EXPECT_EQ(Stored()["layot"], 0);
    EXPECT_EQ(popup->CurrentGemLeft(), 4);
}

}  // namespace winter_trinkets_popup_test
