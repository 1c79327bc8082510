// The home screen's Christmas and Dazzling Drop entry points against the real services, switched on
// through the services' test overrides (the game keeps them fixed off): the bonus offer's end
// check walking its package windows, the wishlist's and the endless offer's session ends, their
// buttons and taps, the drop's button, dot and tap, and the guaranteed packs' countdown end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "boot/wiring/Wiring.h"
#include "events/TimerEvent.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "player_data/record/MiniGameData1.h"
#include "platform/ui/Selectable.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"

namespace {

using S = ChristmasIapService;

// Stage i of the drop pays 10 coins; every stage weighs the same.
std::string DropBoard() {
    std::string stages;
    for (int i = 0; i < 8; ++i) stages += std::string(i ? "," : "") + R"({"Percentage":50,"RewardInfo":[{"type":0,"amount":10}]})";
    return R"({"Stages":[)" + stages + "]}";
}

class HomeChristmasDazzlingTest : public test::SwitchedOfferTest {
  protected:
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {
            // Package ids 1 to 3 in list order.
            {"ChristmasIapBonusConfig",
             R"({"packages":[{"id":1,"index":0,"segmentsType":[2],"iapLogicId":49},)"
             R"({"id":2,"index":1,"segmentsType":[4],"iapLogicId":50},)"
             R"({"id":3,"index":2,"segmentsType":[5],"iapLogicId":51}]})"},
            // Free, bought, free.
            {"ChristmasIapEndlessConfig",
             R"({"stages":[)"
             R"({"id":1,"tokenBonus":5,"itemType":0,"iapProductId":"","rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":5}]}]},)"
             R"({"id":2,"tokenBonus":5,"itemType":1,"iapProductId":"puzzle.tanglory.mirthwind.christmas_endless_0002","rewardInfo":[]},)"
             R"({"id":3,"tokenBonus":5,"itemType":0,"iapProductId":"","rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":5}]}]}],)"
             R"("snowflakes":[{"id":1,"tokenRequire":10,"rewardInfo1":{"chestType":0,"rewards":[{"type":0,"amount":1}]}}]})"},
            {"DazzlingDropConfig", DropBoard()},
        };
    }
    void SetUp() override {
        wiring::HomeScreen();
        test::SwitchedOfferTest::SetUp();
        // The offers' countdown sources come through the boot's wiring.
        wiring::Cores();
        Data().level = 30;
        HomeFrame::RegisterTemplates();
        auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        frame = controller->HomeFrame();
        ASSERT_NE(frame, nullptr);
        now = TimedOffer::NowUnix();
    }
    void TearDown() override {
        S::OverrideBonusSwitchForTests(std::nullopt);
        S::OverrideWishlistSwitchForTests(std::nullopt);
        S::OverrideEndlessSwitchForTests(std::nullopt);
        S::OverrideMinigameSwitchForTests(std::nullopt);
        DazzlingDropService::OverrideSwitchForTests(std::nullopt);
        ChristmasIapBonusPopup::IapBonusPlacement = IAPPlacement::none;
        MiniGameData1::SetInstance(nullptr);
        wiring::UnwireCores();
        test::SwitchedOfferTest::TearDown();
        wiring::UnwireHomeScreen();
    }

    static bool Shown(platform::Component* widget) { return widget && widget->gameObject().activeSelf(); }
    static bool Shown(platform::GameObject* object) { return object && object->activeSelf(); }
    // A feature's object in the left column, by its path there (none: not built).
    platform::GameObject* LeftButton(const std::string& path) const {
        platform::Transform* found = frame->transform().Find("LeftButtons/" + path);
        return found ? &found->gameObject() : nullptr;
    }
    std::vector<std::string> Tooltips() const { return KitTooltipManager::Shown(); }
    static std::string Mismatch() { return TMPLocalizeUtils::GetLocalizedString(HomeFrame::MismatchTimeTerm); }
    template <class Popup>
    Popup* Showing() {
        return FrameManager::Instance()->CheckShowingFrame<Popup>();
    }

    // A bonus session on `current` whose package window ends `windowLeft` seconds from now and the
    // session `sessionLeft` seconds from now; last seen 100 s ago.
    std::shared_ptr<ChristmasIapBonusPayload> Bonus(int32_t current, int64_t windowLeft, int64_t sessionLeft) {
        auto payload = std::make_shared<ChristmasIapBonusPayload>();
        payload->isInitialized = payload->startedSession = true;
        payload->lastLoginUnixTime = now - 100;
        payload->expiredOfferUnixTime = now + windowLeft;
        payload->endEventUnixTime = now + sessionLeft;
        payload->currentPackageId = current;
        S::SaveIapBonusPayload(payload);
        return payload;
    }
    std::shared_ptr<ChristmasIapEndlessPayload> Endless(int32_t stage, int64_t lastLogin, int64_t end) {
        auto payload = std::make_shared<ChristmasIapEndlessPayload>();
        payload->isInitialized = payload->startedSession = true;
        payload->currentStage = stage;
        payload->lastLoginUnixTime = lastLogin;
        payload->endEventUnixTime = end;
        S::SaveIapEndlessPayload(payload);
        return payload;
    }
    std::shared_ptr<DazzlingDropPayload> Drop(bool freeSpin, int64_t lastLogin) {
        auto payload = std::make_shared<DazzlingDropPayload>();
        payload->isInitialized = payload->startedSession = true;
        payload->lastLoginUnixTime = lastLogin;
        payload->endEventUnixTime = now + 3600;
        payload->isFreeSpin = freeSpin;
        DazzlingDropService::SavePayload(payload);
        return payload;
    }

    HomeFrame* frame = nullptr;
    int64_t now = 0;
};

// ---------------------------------------------------------------- the bonus offer's end check

TEST_F(HomeChristmasDazzlingTest, TheBonusEndCheckWalksDownAfterAWindowAndClosesWhenNothingIsLeft) {
    const struct {
        const char* name;
        bool switchOn;
        int32_t current;
        int64_t windowLeft, sessionLeft;
        int32_t expectedPackage;
        int64_t expectedWindowEnd;  // from now
        bool ended, shown;
    } rows[] = {
        {"window open: only the login moves", true, 2, 3600, 5 * 86400, 2, 3600, false, true},
        {"window over: one down, a new day", true, 2, -1, 5 * 86400, 1, 86400, false, true},
        {"window over on the first: closed", true, 1, -1, 5 * 86400, -1, -1, true, false},
        {"window over in the last 3 s: ended", true, 2, -1, 3, 2, -1, true, false},
        {"switched off: nothing moves", false, 2, -1, 5 * 86400, 2, -1, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        S::OverrideBonusSwitchForTests(row.switchOn);
        Bonus(row.current, row.windowLeft, row.sessionLeft);
        CheckChristmasIapBonusEndSession(*frame);
        const auto stored = S::FindIapBonusPayload();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->lastLoginUnixTime, now);
        EXPECT_EQ(stored->currentPackageId, row.expectedPackage);
        EXPECT_EQ(stored->expiredOfferUnixTime, now + row.expectedWindowEnd);
        EXPECT_EQ(stored->endedSession, row.ended);
        EXPECT_EQ(stored->isClosedSession, row.ended);
        EXPECT_EQ(Shown(LeftButton("BtnChristmasIapBonus")), row.shown);
        // The countdown follows the window it shows (restarted when the package changed).
        if (row.shown) {
            EXPECT_EQ(LeftButton("BtnChristmasIapBonus/Timer")->GetComponent<TimerEvent>()->RemainSec(), row.expectedWindowEnd);
        }
    }
}

TEST_F(HomeChristmasDazzlingTest, TheBonusTapChecksTheOfferThenTheClockAndSetsThePlacementFirst) {
    S::OverrideBonusSwitchForTests(true);
    // The package window over by the stored login: not active.
    Bonus(2, -200, 5 * 86400);
    OnClickChristmasIapBonus(*frame);
    EXPECT_EQ(Tooltips(), std::vector<std::string>{HomeFrame::NotActiveText});
    EXPECT_EQ(Showing<ChristmasIapBonusPopup>(), nullptr);

    // A clock set back below the last login.
    KitTooltipManager::ResetForTests();
    auto payload = Bonus(2, 7200, 5 * 86400);
    payload->lastLoginUnixTime = now + 60;
    S::SaveIapBonusPayload(payload);
    OnClickChristmasIapBonus(*frame);
    EXPECT_EQ(Tooltips(), std::vector<std::string>{Mismatch()});
    EXPECT_EQ(Showing<ChristmasIapBonusPopup>(), nullptr);

    KitTooltipManager::ResetForTests();
    Bonus(2, 7200, 5 * 86400);
    OnClickChristmasIapBonus(*frame);
    EXPECT_TRUE(Tooltips().empty());
    EXPECT_NE(Showing<ChristmasIapBonusPopup>(), nullptr);
    EXPECT_EQ(ChristmasIapBonusPopup::IapBonusPlacement, IAPPlacement::home_icon_pack);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
}

// ---------------------------------------------------------------- wishlist and endless

TEST_F(HomeChristmasDazzlingTest, AnEndedWishlistIsDeletedButItsUnclaimedChestStaysInThePlayerRecord) {
    auto wishlist = std::make_shared<ChristmasIapWishListPayload>();
    wishlist->isInitialized = wishlist->startedSession = true;
    wishlist->purchasedIapIds = {"a", "b", "c"};
    wishlist->canClaimReward = true;
    wishlist->lastLoginUnixTime = now - 10;
    wishlist->endEventUnixTime = now + 2;  // inside the last 3 seconds
    S::SavePayload(wishlist);

    // Switched off, a claimable chest still shows its button and dot, and nothing ends.
    CheckChristmasEndSession(*frame);
    ASSERT_TRUE(S::FindIapWishListPayload());
    EXPECT_TRUE(Shown(LeftButton("BtnChristmasIapWishlist")));
    EXPECT_TRUE(Shown(LeftButton("BtnChristmasIapWishlist/ChristmasIapWishlistNotiIcon")));
    // ... and its tap opens the card where the chest is claimed.
    OnClickChristmasIapWishlist();
    EXPECT_TRUE(Tooltips().empty());
    ChristmasIapWishlistPopup* popup = Showing<ChristmasIapWishlistPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Hide(nullptr, true);

    S::OverrideWishlistSwitchForTests(true);
    CheckChristmasEndSession(*frame);
    EXPECT_FALSE(S::FindIapWishListPayload());
    EXPECT_TRUE(Stored(EventIds::ChristmasIapWishList).empty());
    EXPECT_TRUE(Data().Ciwpl().canClaimReward);
    EXPECT_EQ(Data().Ciwpl().purchasedIapIds, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Shown(LeftButton("BtnChristmasIapWishlist")));
}

TEST_F(HomeChristmasDazzlingTest, TheEndlessButtonShowsWhileAStageIsLeftWithItsDotOnFreeStages) {
    S::OverrideEndlessSwitchForTests(true);
    Window(EventIds::ChristmasIapEndless, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
    cycles->snapshots[EventIds::ChristmasIapEndless].isActiveNow = true;
    const struct {
        int32_t level, stage;
        bool shown, dot;
    } rows[] = {
        {30, 0, true, true},    // the first stage is free
        {30, 1, true, false},   // the second is bought
        {30, 3, false, false},  // every stage claimed
        {19, 0, false, false},  // below level 20
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level << " stage " << row.stage);
        Data().level = row.level;
        Endless(row.stage, now - 10, now + 86400);
        CheckShowChristmasEndlessButton(*frame);
        EXPECT_EQ(Shown(LeftButton("BtnChristmasIapEndless")), row.shown);
        EXPECT_EQ(Shown(LeftButton("BtnChristmasIapEndless/ChristmasIapEndlessNotiIcon")), row.dot);
    }

    // The cycle no longer active hides it.
    Data().level = 30;
    Endless(0, now - 10, now + 86400);
    cycles->snapshots[EventIds::ChristmasIapEndless].isActiveNow = false;
    CheckShowChristmasEndlessButton(*frame);
    EXPECT_FALSE(Shown(LeftButton("BtnChristmasIapEndless")));
}

TEST_F(HomeChristmasDazzlingTest, TheEndlessTapNeedsALoginStrictlyBeforeNowAndTheEndCheckEndsTheSession) {
    S::OverrideEndlessSwitchForTests(true);
    Window(EventIds::ChristmasIapEndless, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
    // The same second as the last login counts as a clock mismatch.
    Endless(0, now, now + 86400);
    OnClickChristmasIapEndless();
    EXPECT_EQ(Tooltips(), std::vector<std::string>{Mismatch()});
    EXPECT_EQ(Showing<ChristmasIapEndlessPopup>(), nullptr);

    KitTooltipManager::ResetForTests();
    Endless(0, now - 1, now + 86400);
    OnClickChristmasIapEndless();
    EXPECT_TRUE(Tooltips().empty());
    EXPECT_NE(Showing<ChristmasIapEndlessPopup>(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);

    // At the end (the last 3 seconds count) the check ends it and keeps the record.
    Endless(1, now - 10, now + 3);
    CheckChristmasEndSession(*frame);
    const auto stored = S::FindIapEndlessPayload();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->endedSession);
    EXPECT_EQ(stored->lastLoginUnixTime, now);
    EXPECT_TRUE(log->Contains("christmas_iap: endless: the event ended"));
}

TEST_F(HomeChristmasDazzlingTest, TheMinigameEndsByTimeOnlyOnceNoPickaxeIsLeft) {
    S::OverrideMinigameSwitchForTests(true);
    MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
    MiniGameData1::Instance()->GrandPickaxes(1);
    auto game = std::make_shared<WinterTrinketsPayload>();
    game->isInitialized = game->startedSession = true;
    game->lastLoginUnixTime = now - 10;
    game->endEventUnixTime = now + 2;  // inside the last 3 seconds
    S::SavePayload(game);

    // A pickaxe left is a last chance to spend it: the session runs on.
    CheckChristmasMinigameEndSession(*frame);
    ASSERT_NE(S::FindMinigamePayload(), nullptr);
    EXPECT_FALSE(S::FindMinigamePayload()->endedSession);
    EXPECT_EQ(S::FindMinigamePayload()->lastLoginUnixTime, now);

    MiniGameData1::Instance()->ResetPickaxes();
    CheckChristmasMinigameEndSession(*frame);
    EXPECT_TRUE(S::FindMinigamePayload()->endedSession);
    EXPECT_TRUE(log->Contains("christmas_minigame: the event ended"));
}

// ---------------------------------------------------------------- Dazzling Drop

TEST_F(HomeChristmasDazzlingTest, TheDropButtonShowsByCanShowAndItsDotWhileASpinIsOwed) {
    const struct {
        const char* name;
        bool payload, switchOn, freeSpin;
        bool shown, dot;
    } rows[] = {
        {"no payload", false, true, false, false, false},
        {"running", true, true, false, true, false},
        {"running with a spin owed", true, true, true, true, true},
        {"switched off", true, false, false, false, false},
        {"switched off, a spin owed", true, false, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EventService::ResetPayload(EventIds::DazzlingDrop);
        DazzlingDropService::OverrideSwitchForTests(row.switchOn);
        if (row.payload) Drop(row.freeSpin, now - 10);
        CheckShowButtonDazzlingDrop(*frame);
        EXPECT_EQ(Shown(LeftButton("BtnDazzlingDrop")), row.shown);
        EXPECT_EQ(Shown(LeftButton("BtnDazzlingDrop/DazzlingDropNotiIcon")), row.dot);
    }
}

TEST_F(HomeChristmasDazzlingTest, TheDropTapGivesItsThreeAnswersBeforeOpeningThePopup) {
    // Without a payload: nothing at all.
    DazzlingDropService::OverrideSwitchForTests(true);
    OnClickDazzlingDrop(*frame);
    EXPECT_TRUE(Tooltips().empty());
    EXPECT_EQ(Showing<DazzlingDropPopup>(), nullptr);

    // Switched off with no spin owed: not active.
    DazzlingDropService::OverrideSwitchForTests(false);
    Drop(false, now - 10);
    OnClickDazzlingDrop(*frame);
    EXPECT_EQ(Tooltips(), std::vector<std::string>{HomeFrame::NotActiveText});

    // A clock set back below the last login.
    KitTooltipManager::ResetForTests();
    DazzlingDropService::OverrideSwitchForTests(true);
    Drop(false, now + 60);
    OnClickDazzlingDrop(*frame);
    EXPECT_EQ(Tooltips(), std::vector<std::string>{Mismatch()});
    EXPECT_EQ(Showing<DazzlingDropPopup>(), nullptr);

    KitTooltipManager::ResetForTests();
    Drop(false, now - 10);
    OnClickDazzlingDrop(*frame);
    EXPECT_TRUE(Tooltips().empty());
    EXPECT_NE(Showing<DazzlingDropPopup>(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
}

// ---------------------------------------------------------------- guaranteed card packs

TEST_F(HomeChristmasDazzlingTest, ACardPackCountdownEndReDecidesTheButtonsEveryTime) {
    for (const char* name : {"LeftButtons/BtnCardGuaranteedPackGold", "LeftButtons/BtnCardGuaranteedPackRainbow"}) {
        platform::Transform* found = frame->transform().Find(name);
        ASSERT_NE(found, nullptr) << name;
        platform::Button* button = found->gameObject().GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->gameObject().GetComponentInChildren<TimerEvent>(true), nullptr);
        // No card season runs here, so neither pack has time left: the countdown ends as soon as
        // the button shows and the end hides it again, each time (the binding outlives an end).
        for (int end = 0; end < 2; ++end) {
            button->gameObject().SetActive(true);
            EXPECT_FALSE(Shown(button)) << "end " << end;
        }
    }
}

}  // namespace
