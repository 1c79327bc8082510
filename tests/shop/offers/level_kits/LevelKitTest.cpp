/*
 * Runs the hard and super-hard level kit offers on a test engine with a hand-set device clock, and
 * checks the home button's countdown and click, the popups' pack, timer, analytics and closing,
 * and the lookups from stored values to skins and pack rows. The tests write end times and a pack
 * index into the installed GameData, then build a button or push a popup through FrameManager and
 * read labels, active flags, placements and recorded events. That state is process-wide, so SetUp
 * installs it and TearDown takes it down around each fixture test. A clock change reaches the
 * labels once engine frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/level_kits/HardLevelKitButton.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// A player at noon local time (UTC+7), the kit popups' templates, a catalogue with the
// super-hard kit's third pack and a ready analytics backend.
class LevelKitTest : public ::testing::Test {
  protected:
    // The zone and clock are set first so that the engine and the record start on the test's time:
    // 05:00 UTC plus seven hours is 12:00 local. The record and the popup templates are in place
    // before the backend is run to its ready state.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 5, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        LevelKitPackPopups::RegisterTemplates();
        catalogSO = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        IAPRewardCatalogSO::Entry entry;
        // This is the catalogue's one entry, and the super-hard popup test expects its id on the
        // third item view and the third buy button. A test that checks product ids for another
        // pack needs another entry here.
        entry.productId = "kit.superhard.3";
        entry.logicId = IapLogicId::SuperHardLevelKit3;
        entry.rewards = {{Reward::Type::Coins, 1500}};
        catalogSO->entries = {entry};
        catalog = std::make_unique<IAPRewardCatalogService>();
        catalog->Init(catalogSO);
        backend_test::RunUntilReady(*engine);
        // Records made during start-up are dropped, so the tests can count iap_show events from
        // zero.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The placements, tooltips, record, catalogue instance, services, clock and zone live outside
    // the fixture object. Each is put back by hand, or a value left by one test would be the
    // starting state of the next.
    void TearDown() override {
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::shop_screen;
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        catalog.reset();
        IAPRewardCatalogService::ResetInstanceForTests();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Dereferences the installed record unchecked, so it may be used only between SetUp's Install
    // and TearDown's Install(nullptr).
    GameData& Data() { return *GameData::Instance(); }
    // Both kits' windows end at these offsets from now.
    void Ends(double hardSeconds, double superHardSeconds) {
        // The ends are stored as text and measured from the device clock at the moment of the
        // call. Calling this again after an Advance therefore opens new windows rather than
        // restoring the old ones.
        Data().hardLevelKitEndTime = DateTime::Now().AddSeconds(hardSeconds).ToString("o");
        Data().superHardLevelKitEndTime = DateTime::Now().AddSeconds(superHardSeconds).ToString("o");
    }
    // The object is inactive while the kit type and the label are assigned, and it is returned
    // that way. The caller activates it, so the button never runs with those two fields unset.
    HardLevelKitButton* MakeButton(HardLevelKitType type) {
        platform::GameObject* go = platform::GameObject::Create("KitBtn");
        go->SetActive(false);
        go->AddComponent<platform::Button>();
        platform::GameObject* label = platform::GameObject::Create("Txt");
        label->transform().SetParent(&go->transform());
        // The fixture keeps a single label reference, so Text() reads the button made last.
        text = label->AddComponent<platform::Text>();
        auto* button = go->AddComponent<HardLevelKitButton>();
        button->hardLevelKitType = type;
        button->timeRemainingText = text;
        return button;
    }
    std::string Text() const { return text ? text->text() : "(none)"; }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    IAPRewardCatalogSO* catalogSO = nullptr;
    std::unique_ptr<IAPRewardCatalogService> catalog;
    platform::Ref<platform::Text> text;
    platform::ScopedLogCapture log;
};

// Each kind counts against its own kit's end: the super-hard skins against the super-hard end,
// the hard skins against the hard end, "mm:ss" under an hour, then "Finished" and hidden.
TEST_F(LevelKitTest, TheHomeButtonCountsDownToItsOwnKitsEnd) {
    // With ends at 45 and 600 seconds the first two rows must read the hard end, 00:45, and the
    // last two the super-hard end, 10:00. A button reading the other kit's end would show the
    // other text.
    const struct {
        HardLevelKitType type;
        const char* shown;
    } rows[] = {
        {HardLevelKitType::DoorToDoorPack, "00:45"},
        {HardLevelKitType::MagicSpellPack, "00:45"},
        {HardLevelKitType::ArcaneSupplyPack, "10:00"},
        {HardLevelKitType::DroneShippingPack, "10:00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // Set again for each row, because the row before moved the clock on by 46 seconds.
        Ends(45, 600);
        HardLevelKitButton* button = MakeButton(row.type);
        button->gameObject().SetActive(true);
        engine->RunFrames(2);
        EXPECT_EQ(Text(), row.shown);
        // Past the hard kit's end only the hard skins finish.
        DeviceClock::Advance(TimeSpan::FromSeconds(46));
        // 46 seconds are one past the hard end, while the super-hard end still has 600 - 46 = 554
        // seconds, or 09:14. The wait accepts either text for every row; which one belongs to the
        // row is checked after it.
        engine->RunUntil([&] { return Text() == "Finished" || Text() == "09:14"; }, 200);
        const bool hard = !HardLevelKitTypes::IsSuperHard(row.type);
        EXPECT_EQ(Text(), hard ? "Finished" : "09:14");
        EXPECT_EQ(button->gameObject().activeSelf(), !hard);
        // Removed at once, so the next row's button is the only one counting down.
        platform::Object::DestroyImmediate(&button->gameObject());
    }
}

// The click compares the device clock with the stored last login before it does anything else: a
// clock that is behind gets a tooltip and leaves the placement alone, and an equal time already
// counts as valid.
TEST_F(LevelKitTest, AClickOpensTheSkinsPopupUnlessTheClockIsBeforeTheLastLogin) {
    Ends(600, 600);
    Data().SetCurrentPackIndex(3);
    HardLevelKitButton* button = MakeButton(HardLevelKitType::DroneShippingPack);
    button->gameObject().SetActive(true);

    // A clock set back before the last login: the tooltip only.
    Data().SetLastLoginUnixTimeAsProgress(DateTime::UtcNow().ToUnixTimeSeconds() + 60);
    button->gameObject().GetComponent<platform::Button>()->Press();
    // The size is asserted, not just expected, because the next check indexes the first tooltip.
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"));
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<DroneShippingPackPopup>(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none);

    Data().SetLastLoginUnixTimeAsProgress(DateTime::UtcNow().ToUnixTimeSeconds());
    button->gameObject().GetComponent<platform::Button>()->Press();
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon);
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<DroneShippingPackPopup>(), nullptr);
    // Both skins belong to the super-hard kit, so this shows that the button opens the popup of
    // its exact skin and not just any popup of the kit.
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<ArcaneSupplyPackPopup>(), nullptr);
}

// The popup's pack is the one of the index when it was made; its countdown reads "hh:mm:ss" and
// at the end it reads "00:00:00" and hides.
TEST_F(LevelKitTest, ThePopupKeepsItsPackAndClosesAtTheEndOfTheWindow) {
    // The hard window is given a full hour, so a popup reading the wrong kit's end would show
    // 01:00:00 instead of 00:00:45.
    Ends(3600, 45);
    Data().SetCurrentPackIndex(3);
    FrameManager* frames = FrameManager::Instance();
    ArcaneSupplyPackPopup* popup = frames->Push<ArcaneSupplyPackPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentPackIndex(), 3);
    // The pack index counts from one and the view arrays from zero, so index 3 leaves only element
    // 2 active.
    for (int i = 0; i < LevelKitPackPopup::PackCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popup->iapItemViews[i]->gameObject().activeSelf(), i == 2);
        EXPECT_EQ(popup->iapButtons[i]->gameObject().activeSelf(), i == 2);
    }
    EXPECT_EQ(popup->iapItemViews[2]->productId(), "kit.superhard.3");
    EXPECT_EQ(popup->iapButtons[2]->productId, "kit.superhard.3");
    EXPECT_EQ(popup->eventTimer->text(), "00:00:45");
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::superhard_lv_kit3);

    // One second past the end the remaining time is negative; the label must stop at 00:00:00.
    DeviceClock::Advance(TimeSpan::FromSeconds(46));
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 200));
    EXPECT_EQ(popup->eventTimer->text(), "00:00:00");

    // Shown again under another index and a new window: still pack 3.
    Data().SetCurrentPackIndex(1);
    // 2 * 3600 + 61 = 7261 seconds, which the timer must show as 02:01:01.
    Ends(3600, 2 * 3600 + 61);
    // Push hands back the same popup object after it was hidden. That reuse is why the pack chosen
    // when it was made survives the change of index to 1.
    ASSERT_EQ(frames->Push<ArcaneSupplyPackPopup>(), popup);
    EXPECT_EQ(popup->CurrentPackIndex(), 3);
    EXPECT_TRUE(popup->iapItemViews[2]->gameObject().activeSelf());
    EXPECT_FALSE(popup->iapItemViews[0]->gameObject().activeSelf());
    EXPECT_EQ(popup->eventTimer->text(), "02:01:01");

    // One event per showing, and the second must still name pack 3 although the record now says 1.
    const auto shows = platform::Services::EmbeddedAnalytics().Events("iap_show");
    ASSERT_EQ(shows.size(), 2u);
    for (const auto& show : shows)
        for (const auto& p : show.parameters)
            if (p.name == "pack_name") { EXPECT_EQ(std::get<std::string>(p.value), "superhard_lv_kit3"); }

    // A purchase's completion closes it.
    popup->PurchaseSuccess(platform::StoreProduct{});
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// The hard kit reads its own pack table (not the super-hard one), and the countdown shows the
// hours part of the span without its days.
TEST_F(LevelKitTest, TheHardPopupNamesItsOwnPackAndCountsHoursWithoutDays) {
    // 26 hours and 5 seconds are one day, 2 hours and 5 seconds; without the day the label reads
    // 02:00:05. The super-hard end is 45 seconds away, so a mix-up of the kits would show too.
    Ends(26 * 3600 + 5, 45);
    Data().SetCurrentPackIndex(3);
    DoorToDoorPackPopup* popup = FrameManager::Instance()->Push<DoorToDoorPackPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->eventTimer->text(), "02:00:05");
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::hard_lv_kit3);
    const auto shows = platform::Services::EmbeddedAnalytics().Events("iap_show");
    ASSERT_EQ(shows.size(), 1u);
    // The flag makes the test fail when the event has no pack_name parameter, a case in which the
    // loop alone would check nothing.
    bool named = false;
    for (const auto& p : shows.front().parameters)
        if (p.name == "pack_name") {
            named = true;
            EXPECT_EQ(std::get<std::string>(p.value), "hard_lv_kit3");
        }
    EXPECT_TRUE(named);
    popup->OnClickClose();
}

// An index without a pack row leaves every item view and button hidden and records no iap_show,
// yet the popup opens, runs its timer and can be closed by hand.
TEST_F(LevelKitTest, AnIndexOutsideOneToFourShowsNoPackButStillCountsDown) {
    Ends(30, 3600);
    Data().SetCurrentPackIndex(7);
    DoorToDoorPackPopup* popup = FrameManager::Instance()->Push<DoorToDoorPackPopup>();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < LevelKitPackPopup::PackCount; ++i) {
        EXPECT_FALSE(popup->iapItemViews[i]->gameObject().activeSelf()) << i;
        EXPECT_FALSE(popup->iapButtons[i]->gameObject().activeSelf()) << i;
    }
    EXPECT_EQ(popup->eventTimer->text(), "00:00:30");
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("iap_show").empty());
    popup->OnClickClose();
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// These lookups are static and need no engine or record, hence a plain TEST. A stored 1 means
// DoorToDoorPack for the hard kit but DroneShippingPack for the super-hard one, and 0 gives the
// other skin of each kit. RowFor counts packs from 1 to 4 and returns null just outside that
// range, so callers must check before dereferencing.
TEST(LevelKitTypeTest, SkinsReadTheStoredValueTheOtherWayRoundPerKit) {
    EXPECT_EQ(HardLevelKitTypes::SkinFor(false, 1), HardLevelKitType::DoorToDoorPack);
    EXPECT_EQ(HardLevelKitTypes::SkinFor(false, 0), HardLevelKitType::MagicSpellPack);
    EXPECT_EQ(HardLevelKitTypes::SkinFor(true, 1), HardLevelKitType::DroneShippingPack);
    EXPECT_EQ(HardLevelKitTypes::SkinFor(true, 0), HardLevelKitType::ArcaneSupplyPack);
    EXPECT_EQ(LevelKitPackPopup::RowFor(true, 0), nullptr);
    EXPECT_EQ(LevelKitPackPopup::RowFor(true, 5), nullptr);
    EXPECT_STREQ(LevelKitPackPopup::RowFor(true, 4)->packName, "superhard_lv_kit4");
    EXPECT_EQ(LevelKitPackPopup::RowFor(false, 1)->logicId, IapLogicId::HardLevelKit1);
}

}  // namespace
