/*
 * Drives the one-plus-one popup through opening, buying, claiming and closing, with the handlers
 * called directly in place of taps. All tests but the last store an offer with SaveOffer and then
 * push the popup with Open, which also picks the visual. Results are read from the popup's
 * objects, the coin balance, the stored payload, the analytics records and a counter raised by
 * OnChangeRecurring1Plus1. The localization manager, the tooltip list and the player record are
 * process-wide, so the fixture installs its own and takes them away again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/frames/PopupAnimations.h"

namespace {

using platform::GameObject;

// The reward list is optional, so emplace() has to create it before the first push_back;
// dereferencing it while unset is undefined behaviour.
RewardPreview Single(Reward::Type type, int32_t amount) {
    RewardPreview preview;
    preview.rewards.emplace();
    preview.rewards->push_back(Reward(type, amount));
    return preview;
}

// A chest carries its own 50 coins whatever its level. They count towards the balance on a
// purchase, and they make the preview match a coin row too if the chest is not looked at first.
RewardPreview Chest(ChestType type) {
    RewardPreview preview;
    preview.chestType = type;
    preview.rewards.emplace();
    preview.rewards->push_back(Reward(Reward::Type::Coins, 50));
    return preview;
}

// Six packages "test.1p1_0" … "test.1p1_5": three paid previews (coins, a hammer, a level-2 chest);
// the free pack of even indexes holds hearts only, of odd indexes 200 coins.
void FillConfig(Recurring1Plus1Config& config) {
    // The config is the shared instance, so it is emptied first; otherwise packages from an
    // earlier test could push the new ones to other indexes.
    config.recurring1Plus1Packages.clear();
    for (int i = 0; i < 6; ++i) {
        Recurring1Plus1Package package;
        package.productId = "test.1p1_" + std::to_string(i);
        package.iapPack.push_back(Single(Reward::Type::Coins, 1000));
        package.iapPack.push_back(Single(Reward::Type::AddSlot, 2));
        package.iapPack.push_back(Chest(ChestType::Level2));
        package.freePack.push_back(i % 2 == 0 ? Single(Reward::Type::HeartTime, 30)
                                              : Single(Reward::Type::Coins, 200));
        config.recurring1Plus1Packages.push_back(std::move(package));
    }
}

class Recurring1Plus1PopupTest : public ::testing::Test {
  protected:
    // The order matters: resource files first, then the engine that is pointed at them, then
    // analytics and the player record, and last the config and the popup templates that the tests
    // push.
    void SetUp() override {
        for (const char* name : {"Recurring1Plus1Config", "CardConfigSO"}) {
            const auto file = resources.path() / "Configs" / (std::string(name) + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "{}";
        }
        // The shipped English table, for the locked tooltip's text.
        std::filesystem::create_directories(resources.path() / "Localization");
        // This overload of copy_file throws when the source is missing, so a wrong resource
        // directory stops the set-up here and not later at the tooltip check.
        std::filesystem::copy_file(
            std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
            resources.path() / "Localization" / "English.json");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // The fixture shares ownership of the analytics service so that tests can read back the
        // recorded events.
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        backend_test::RunUntilReady(*engine);
        GameData::Load();
        // A manager of the test's own, holding only that table (the built-in one is process-wide).
        localization.LoadFrom(resources.path() / "Localization");
        // The global now points at a member of this fixture. TearDown must set it back to null, or
        // it would dangle once the test object is gone.
        platform::LocalizationManager::SetInstance(&localization);
        KitTooltipManager::ResetForTests();
        Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
        ASSERT_NE(config, nullptr);
        FillConfig(*config);
        PurchaseSuccessPopup::RegisterTemplate();
        Recurring1Plus1Popup::RegisterTemplate();
        GameConst::OnChangeRecurring1Plus1.Add(countChange);
    }
    // The delegate and the localization manager belong to the fixture, so both are unhooked before
    // it is destroyed.
    void TearDown() override {
        GameConst::OnChangeRecurring1Plus1.Remove(countChange);
        KitTooltipManager::ResetForTests();
        platform::LocalizationManager::SetInstance(nullptr);
        TempData::IsPauseUpdateCoinBar = false;
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        engine.reset();
        GameData::Install(nullptr);
    }

    // The pack id counts from zero. isClaimFree is left at the payload's default, and a second
    // call replaces the offer stored before.
    void SaveOffer(int32_t packId, bool bought, bool laborDay = false) {
        auto payload = std::make_shared<Recurring1Plus1Payload>();
        payload->currentPackId = packId;
        payload->isPurchasePack = bought;
        payload->isLaborDay = laborDay;
        Recurring1Plus1Service::SavePayload(payload);
    }
    // Push takes no visual, so the wanted one has to be in the player record beforehand. The offer
    // must have been saved by then as well. Two frames then run before the popup is handed to the
    // test.
    Recurring1Plus1Popup* Open(int32_t visualId) {
        GameData::Instance()->SetRecurring1Plus1Concept(visualId);
        Recurring1Plus1Popup* popup = FrameManager::Instance()->Push<Recurring1Plus1Popup>();
        engine->RunFrames(2);
        return popup;
    }
    // Tests activeInHierarchy, so a button under a hidden skin is not counted even if its own flag
    // is on. The id gets the product of the last visible button and is left alone when there is
    // none.
    static int ShownBuyButtons(const std::vector<platform::Ref<platform::ProductButton>>& buttons,
                               std::string* id) {
        int shown = 0;
        for (const auto& b : buttons)
            if (b->gameObject().activeInHierarchy()) {
                ++shown;
                *id = b->productId;
            }
        return shown;
    }
    // Looks only at each cell's own flag, unlike ShownBuyButtons, so the state of the parent
    // objects makes no difference.
    static int ShownCells(const std::vector<platform::Ref<AnimatedResourceItem>>& cells) {
        int shown = 0;
        for (const auto& c : cells) shown += c->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }

    test::TempDir data, resources;
    platform::LocalizationManager localization;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    int changes = 0;
    // Kept as a member so that the same delegate can be given to Add and later to Remove. It
    // captures this, so it must not stay registered after the test.
    platform::Delegate<ChangeRecurring1Plus1Args> countChange{
        [this](ChangeRecurring1Plus1Args) { ++changes; }};
};

// What each skin shows for the offer's state: the design's own buy button for the package's
// product (none once bought), locks or ticks, the design's cells, the close button's height.
TEST_F(Recurring1Plus1PopupTest, ShowsTheSkinInForceWithItsButtonLocksAndCells) {
    // The rows cover visual 0, visual 1 before and after the purchase, and Labor Day. The last row
    // keeps visual 0 on purpose, to show that Labor Day overrides it.
    struct Case {
        int32_t visual;
        bool laborDay;
        int32_t packId;
        bool bought;
    } cases[] = {{0, false, 2, false}, {1, false, 3, false}, {1, false, 3, true}, {0, true, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "visual " << c.visual << " laborDay " << c.laborDay << " bought " << c.bought);
        SaveOffer(c.packId, c.bought, c.laborDay);
        Recurring1Plus1Popup* popup = Open(c.visual);
        ASSERT_NE(popup, nullptr);
        std::string id;
        // Both calls write to the same id. That works because the id is compared only when exactly
        // one button is visible over the two lists.
        const int mw = ShownBuyButtons(popup->btnBuyMW, &id);
        const int wc = ShownBuyButtons(popup->btnBuyWC, &id);
        int ld = 0, ldIndex = -1;
        // These buttons are plain objects with no product id to compare, so the position of the
        // visible one must equal the pack id: the Labor Day row expects index 4.
        for (size_t i = 0; i < popup->btnBuyLD.size(); ++i)
            if (popup->btnBuyLD[i]->activeInHierarchy()) ++ld, ldIndex = static_cast<int>(i);
        // In the row {1, false, 3, true} the pack is bought, so all three counts must be 0
        // although visual 1 is in force.
        const bool showsBuy = !c.bought;
        EXPECT_EQ(mw, showsBuy && !c.laborDay && c.visual == 0 ? 1 : 0);
        EXPECT_EQ(wc, showsBuy && !c.laborDay && c.visual == 1 ? 1 : 0);
        EXPECT_EQ(ld, showsBuy && c.laborDay ? 1 : 0);
        if (mw + wc == 1) {
            EXPECT_EQ(id, "test.1p1_" + std::to_string(c.packId));
        }
        if (ld == 1) {
            EXPECT_EQ(ldIndex, c.packId);
        }
        // These flags are read on fixed skins whichever one is showing. In the first row visual 0
        // is in force and the WC locks must still be on, so the popup has to update its hidden
        // skins too.
        EXPECT_EQ(popup->tickedMW->activeSelf(), c.bought);
        EXPECT_EQ(popup->lockedWC->activeSelf(), !c.bought);
        EXPECT_EQ(popup->lockFakeWC->activeSelf(), !c.bought);
        // Labor Day is tested before the visual, the same precedence the popup must follow.
        const auto& paid = c.laborDay      ? popup->packItemLD
                           : c.visual == 1 ? popup->packItemWC
                                           : popup->packItemMW;
        ASSERT_EQ(paid.size(), 4u);
        EXPECT_EQ(ShownCells(paid), 3) << "three previews, four cells: the fourth is hidden";
        EXPECT_FALSE(paid[3]->isClickable);
        EXPECT_TRUE(paid[2]->isClickable) << "a chest cell opens its contents";
        EXPECT_FALSE(paid[0]->isClickable);
        EXPECT_FLOAT_EQ(popup->btnClose->transform().localPosition().y, c.laborDay ? 726.f : 705.f);
        // Normal packages: indexes 1 to 3 "30%", 4 "40%".
        EXPECT_EQ(popup->discountTexts[0]->text(), c.packId == 4 ? "40%" : "30%");
        // The popup is hidden and a frame is run before the next row, so that Open does not push
        // over one still showing.
        popup->Hide(nullptr, true);
        engine->RunFrames(1);
    }
}

TEST_F(Recurring1Plus1PopupTest, IconPlacementFollowsTheFirstMatchingRow) {
    SaveOffer(0, false);
    Recurring1Plus1Popup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    // Chest rows must win over reward rows: Chest() also holds 50 coins, so looking at the reward
    // first would give the coin placement. Only a level-2 chest with visual 1 has its own position
    // and size; a level-1 chest with visual 1 falls back to the general chest row. CAGold takes
    // the scissors position but the card size.
    struct Case {
        RewardPreview preview;
        int32_t visual;
        platform::Vector3 pos, size;
    } cases[] = {
        {Chest(ChestType::Level2), 1, popup->Icon_ChestWC_Pos, popup->Icon_Chest2WC_Size},
        {Chest(ChestType::Level2), 0, popup->Icon_Chest_Pos, popup->Icon_Chest_Size},
        {Chest(ChestType::Level1), 1, popup->Icon_Chest_Pos, popup->Icon_Chest_Size},
        {Single(Reward::Type::CAGold, 1), 1, popup->Icon_Scissors_Pos, popup->Icon_Card_Size},
        {Single(Reward::Type::Coins, 10), 0, popup->Icon_Coin_Pos, popup->Icon_Coin_Size},
        {Single(Reward::Type::HeartTime, 10), 0, popup->Icon_Heart_Pos, popup->Icon_Heart_Size},
        {Single(Reward::Type::AddSlot, 1), 0, popup->Icon_Hammer_Pos, popup->Icon_Hammer_Size},
        {Single(Reward::Type::Clean, 1), 0, popup->Icon_Broom_Pos, popup->Icon_Broom_Size},
        {Single(Reward::Type::AddBoxTime, 1), 0, popup->Icon_AddBox_Pos, popup->Icon_AddBox_Size},
        {Single(Reward::Type::MagicBox, 1), 0, popup->Icon_Scissors_Pos, popup->Icon_Scissors_Size},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popup->GetPos(cases[i].preview, cases[i].visual), cases[i].pos);
        EXPECT_EQ(popup->GetSize(cases[i].preview, cases[i].visual), cases[i].size);
    }
    // The loop compares the popup with its own fields, so a changed field would pass there
    // unnoticed. This line pins one of them to its numbers.
    EXPECT_EQ(popup->Icon_ChestWC_Pos, platform::Vector3(2.7f, 20.2f, 0.f));
    // The chest cell of visual 0 took the chest row's position (x and y only).
    const auto* icon = popup->packItemMW[2]->iconRectTransform.Get();
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, -1.1f);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, 9.3f);
}

TEST_F(Recurring1Plus1PopupTest, ShowEventNamesThePackageFromOne) {
    SaveOffer(0, false);
    // Cleared after the offer is saved and just before Open, so the one iap_show expected comes
    // from this push.
    analytics->ClearRecords();
    Open(0);
    const auto shows = analytics->Events("iap_show");
    // The size is asserted, not just expected, because the next lines index the first event.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].Find("pack_name")->Text(), "recurring_1plus1_1");
    EXPECT_EQ(shows[0].Find("show_type")->Text(), "pack");
}

// Before the purchase a claim only shakes the frame of the skin in force and explains why.
TEST_F(Recurring1Plus1PopupTest, ClaimBeforePurchaseShakesTheCurrentSkinOnly) {
    struct Case {
        int32_t visual;
        bool laborDay;
    } cases[] = {{0, false}, {1, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visual " << c.visual << " laborDay " << c.laborDay);
        // Tooltips of the row before are dropped, so the last one shown must come from this click.
        KitTooltipManager::ResetForTests();
        SaveOffer(1, false, c.laborDay);
        Recurring1Plus1Popup* popup = Open(c.visual);
        const int32_t coins = GameData::Instance()->Coin();
        popup->OnClickFreePack();
        const platform::Animator* frames[] = {popup->btnMWFrameAnimator.Get(),
                                              popup->btnMCFrameAnimator.Get(),
                                              popup->btnLDFrameAnimator.Get()};
        // The index follows the order of the array above. For {1, true} it is 2, since Labor Day
        // wins over the visual; {1, false} gives 1.
        const int expected = c.laborDay ? 2 : c.visual;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frames[i]->GetBool(Recurring1Plus1Popup::ShakeTriggerId()), i == expected)
                << "frame " << i;
        // Stops the test when no tooltip appeared, as back() on an empty list is undefined
        // behaviour.
        ASSERT_FALSE(KitTooltipManager::Shown().empty());
        EXPECT_EQ(KitTooltipManager::Shown().back(), "Buy the first pack to unlock this one!");
        EXPECT_EQ(GameData::Instance()->Coin(), coins);
        // A refused claim must leave both the click state and the stored claim unset, so that the
        // free pack is still owed after a later purchase.
        EXPECT_FALSE(popup->IsClicked());
        EXPECT_FALSE(Recurring1Plus1Service::FindPayload()->isClaimFree);
        popup->Hide(nullptr, true);
        engine->RunFrames(1);
    }
}

// The purchase marks the pack bought and closes; the paid pack is granted and shown, and the
// presentation's splash end opens the popup again with the free pack unlocked.
TEST_F(Recurring1Plus1PopupTest, PurchaseGrantsThePaidPackAndReopensUnlocked) {
    SaveOffer(2, false);
    Recurring1Plus1Popup* popup = Open(0);
    const int32_t coins = GameData::Instance()->Coin();
    // An empty product is enough, because what is granted follows the saved offer and not the
    // product passed in.
    popup->OnPurchaseComplete(platform::StoreProduct{});
    engine->RunFrames(2);
    EXPECT_TRUE(Recurring1Plus1Service::FindPayload()->isPurchasePack);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The paid pack adds 1000 coins from its first preview and 50 from the chest, 1050 in all; the
    // AddSlot preview does not touch the balance.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 1000 + 50) << "the coins and the chest's coins";
    PurchaseSuccessPopup* presentation = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(presentation));
    ASSERT_TRUE(presentation->ActionOnFinishSplash());
    // The callback is called by hand in place of the coin splash, once the line above has made
    // sure it is set.
    presentation->ActionOnFinishSplash()();
    engine->RunFrames(2);
    // The earlier pointer is checked again: the popup that comes back is the same object, now
    // ticked and without a buy button.
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->tickedMW->activeSelf());
    EXPECT_FALSE(popup->lockedMW->activeSelf());
    std::string id;
    EXPECT_EQ(ShownBuyButtons(popup->btnBuyMW, &id), 0);
}

// Two quick claims grant the free pack once. Without coins in it the closing work waits for the
// presentation to hide; with coins, for the coin splash.
TEST_F(Recurring1Plus1PopupTest, ClaimGrantsOnceAndClosesAtTheRightMoment) {
    // FillConfig gives hearts to even indexes and 200 coins to odd ones, so packs 0 and 1 cover
    // both ways of closing.
    for (const int32_t packId : {0, 1}) {
        const bool coinsInFree = packId % 2 == 1;
        SCOPED_TRACE(coinsInFree ? "free coins" : "free hearts");
        SaveOffer(packId, true);
        Recurring1Plus1Popup* popup = Open(0);
        const int32_t coins = GameData::Instance()->Coin();
        // Reset after Open, so changes raised while saving or opening are not counted.
        changes = 0;
        popup->OnClickFreePack();
        // The second click comes before any frame has run, so the popup has to remember the first
        // one at once. If it did not, pack 1 would give 400 coins and not 200.
        popup->OnClickFreePack();
        engine->RunFrames(2);
        EXPECT_TRUE(Recurring1Plus1Service::FindPayload()->isClaimFree);
        EXPECT_EQ(GameData::Instance()->Coin(), coins + (coinsInFree ? 200 : 0)) << "granted once";
        EXPECT_EQ(changes, 1) << "the home icon is told once the popup has hidden";
        PurchaseSuccessPopup* presentation = nullptr;
        ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(presentation));
        // The two flags are read before either callback is called. Exactly one must be set: the
        // splash for pack 1, the hide for pack 0.
        const bool splashCloses = static_cast<bool>(presentation->ActionOnFinishSplash());
        const bool hideCloses = static_cast<bool>(presentation->GetActionHide());
        EXPECT_EQ(splashCloses, coinsInFree);
        EXPECT_EQ(hideCloses, !coinsInFree);
        if (splashCloses) presentation->ActionOnFinishSplash()();
        if (hideCloses) presentation->GetActionHide()(presentation);
        EXPECT_EQ(changes, 2) << "the closing work resumes the home flow once";
        // The presentation is hidden so that FindActiveFrame cannot pick up this one in the next
        // round.
        presentation->Hide(nullptr, true);
        engine->RunFrames(2);
    }
}

TEST_F(Recurring1Plus1PopupTest, CloseHidesOnceAndResumesOnce) {
    SaveOffer(0, false);
    Recurring1Plus1Popup* popup = Open(0);
    changes = 0;
    popup->OnClose();
    popup->OnClose();
    // Sixty frames are about one second, which leaves time for the hide to finish and for a second
    // notice to show up in the count if there were one.
    engine->RunFrames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(changes, 1);
}

// With the shipped popup animations the input mask stays up while the popup grows in and comes
// down when the show animation has ended, not before.
TEST_F(Recurring1Plus1PopupTest, InputStaysBlockedUntilTheShowAnimationEnds) {
    std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "PopupAnimationConfig.json",
                               resources.path() / "Configs" / "PopupAnimationConfig.json");
    // Drops any animation config loaded earlier, so that the file just copied is the one read when
    // the popup is pushed.
    PopupAnimationConfig::ResetForTests();
    GameData::Instance()->SetRecurring1Plus1Concept(0);
    // Pushed directly and not through Open, whose two frames would use up part of the animation
    // time measured below.
    Recurring1Plus1Popup* popup = FrameManager::Instance()->Push<Recurring1Plus1Popup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->showAnimation.Get(), nullptr);
    ASSERT_NE(popup->maskInput.Get(), nullptr);
    EXPECT_TRUE(popup->maskInput->activeSelf());
    engine->RunFrames(6);  // half of its 0.2 s
    EXPECT_TRUE(popup->maskInput->activeSelf());
    // Together with the first 6 this makes 16 frames, about 0.27 s, which is past the 0.2 s end of
    // the animation.
    engine->RunFrames(10);
    EXPECT_FALSE(popup->maskInput->activeSelf());
    // The config is cached beyond this test, so it is dropped again and later popups do not
    // animate with it.
    PopupAnimationConfig::ResetForTests();
}

}  // namespace
