// The album season's popups against a small album on a set clock: the start popup's Continue
// (first time or taken, the once-per-season free pack across clock moves, the pack screen it
// opens), its analytics and season-pass mark on enable; the end popup's one Continue (silent
// opening, then the leftovers popup or the reset); the leftovers popup's steps (stars only,
// rewards only, both, a badge) and its Continue held while a step animates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/MasterPassPayload.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/ui/RewardItem.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

// The season keys the free-pack test expects: the first for its August dates, the second for its
// October dates.
constexpr const char* OldKey = "card_album:20260801";
constexpr const char* NewKey = "card_album:20261001";

bool Shown(platform::GameObject* object) { return object && object->activeSelf(); }
template <class T>
bool Shown(const platform::Ref<T>& part) {
    return part && part->gameObject().activeSelf();
}
bool Shown(const platform::Ref<platform::GameObject>& part) { return Shown(part.Get()); }

// The season pass's payload behind the home seam: the start popup marks it.
class PassOps : public HomeLiveOps {
  public:
    MasterPassPayload* MasterPassFindPayload() override { return hasPayload ? &payload : nullptr; }
    void MasterPassSavePayload(const MasterPassPayload*) override { ++saves; }
    MasterPassPayload payload;
    bool hasPayload = true;
    int saves = 0;
};

class CardSeasonPopupsTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        ASSERT_NE(CardConfig::Config(), nullptr);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        CardRewardPopup::RegisterTemplate();
        CardStartPopup::RegisterTemplate();
        CardEndPopup::RegisterTemplate();
        CardEndPopupSeason2::RegisterTemplate();
        CardUnclaimRewardPopup::RegisterTemplate();
        // Requests and the tracking state are static and outlive a test, so they are cleared
        // before and after each one.
        CloudSyncService::ClearRequests();
        CardAlbumTrackingService::ResetForTests();
        engine->Tick();
    }
    void TearDown() override {
        // The installed object is local to a test body and is gone by the time this runs, so the
        // pointer is dropped before the rest is torn down.
        HomeLiveOps::Install(nullptr);
        CardAlbumTrackingService::ResetForTests();
        CloudSyncService::ClearRequests();
        CardsFixture::TearDown();
    }
    FrameManager& Frames() { return *FrameManager::Instance(); }
    CardStartPopup* PushStart() {
        return Frames().Push<CardStartPopup>([this](CardStartPopup* popup) { popup->actionClose = [this] { ++closes; }; });
    }
    CardEndPopup* PushEnd() {
        return Frames().Push<CardEndPopup>([this](CardEndPopup* popup) { popup->closeAction = [this] { ++closes; }; });
    }
    CardUnclaimRewardPopup* PushUnclaim() {
        return Frames().Push<CardUnclaimRewardPopup>(
            [this](CardUnclaimRewardPopup* popup) { popup->Init([this] { ++closes; }); });
    }
    int Waiting(CardPackType type) { return Config().GetPackCardData(type)->GetQuantityCardPackWaitOpen(); }
    bool Until(const std::function<bool()>& condition, int frames = 900) { return engine->RunUntil(condition, frames); }
    void Seconds(double seconds) { engine->RunSeconds(seconds); }
    // A null popup counts as not hidden, so waiting for a popup that was not pushed fails instead
    // of passing at once.
    bool Hidden(FrameBase* popup) { return popup && !popup->gameObject().activeSelf(); }
    CardRewardPopup* PackScreen() { return Frames().CheckShowingFrame<CardRewardPopup>(); }
    // Plays the pack screen to its close: Open, Skip, Close.
    void ClosePackScreen(CardRewardPopup& pack) {
        ASSERT_TRUE(Until([&] { return Shown(pack.buttonOpen); }));
        pack.OnOpen();
        // Open can lead to a running animation with Skip visible, or straight to the finished
        // state. Waiting for either keeps the helper usable for both, and Skip is pressed just in
        // the first case.
        ASSERT_TRUE(Until([&] { return Shown(pack.buttonSkip) || pack.IsShowAllDone(); }));
        if (!pack.IsShowAllDone()) pack.OnSkip();
        ASSERT_TRUE(Until([&] { return pack.IsShowAllDone() && Shown(pack.buttonClose); }));
        pack.OnClose();
        ASSERT_TRUE(Until([&] { return Hidden(&pack); }));
    }

    int closes = 0;
};

// ---- the start popup ----

struct ContinueCase {
    const char* name;
    const char* now;
    bool takenBefore;
    const char* recordedKey;
    bool grants;
    const char* keyAfter;
};

// The cases share one fixture, so each sets the claim flag, the recorded key and the start time
// itself. A pack is due when the flag is off and the recorded key is not from the current season
// or a later one. In August with the October key recorded, nothing is given and the later key
// stays.
TEST_F(CardSeasonPopupsTest, StartContinueGivesTheFreePackOncePerSeason) {
    const ContinueCase cases[] = {
        {"first time in the old season", "2026-08-10T10:00:00Z", false, "", true, OldKey},
        {"first time in the new season after the old one", "2026-10-05T10:00:00Z", false, OldKey, true, NewKey},
        {"taken this season (a second showing)", "2026-08-10T10:00:00Z", true, OldKey, false, OldKey},
        {"taken, a record from before the key was kept", "2026-08-10T10:00:00Z", true, "", false, OldKey},
        {"season restarted by a clock moved on and back", "2026-10-05T10:00:00Z", false, NewKey, false, NewKey},
        {"clock set back into an earlier season", "2026-08-10T10:00:00Z", false, NewKey, false, NewKey},
        {"a recorded key of another form counts as none", "2026-08-10T10:00:00Z", false, "junk", true, OldKey},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.now);
        Game().SetIsClaimFreeStartSeason(c.takenBefore);
        Game().SetLastFreeStartPackSeasonKey(c.recordedKey);
        // A marker value: it has to survive a refused Continue, so an unwanted write to the claim
        // place is noticed.
        Game().SetPlaceClaimCardPack("elsewhere");
        SetAlbumStart("2026-06-20T08:00:00");
        // The expected start when the season was already taken. In the other cases it is the
        // case's clock cut to 19 characters, which drops the trailing Z.
        const platform::DateTime startBefore = Game().TimeStartPlayCardAlbumEvent();
        const int silverBefore = Waiting(CardPackType::Silver);
        closes = 0;

        CardStartPopup* popup = PushStart();
        ASSERT_NE(popup, nullptr);
        popup->OnClickContinue();
        EXPECT_TRUE(Game().IsClaimFreeStartSeason());
        // The start is recorded only when this Continue took the free start.
        if (c.takenBefore)
            EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent().Ticks(), startBefore.Ticks());
        else
            EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent().Ticks(), At(std::string(c.now).substr(0, 19)).Ticks());
        EXPECT_EQ(Game().LastFreeStartPackSeasonKey(), c.keyAfter);
        EXPECT_EQ(popup->LastContinueGranted(), c.grants);
        EXPECT_EQ(Waiting(CardPackType::Silver), silverBefore + (c.grants ? 1 : 0));
        EXPECT_EQ(Game().PlaceClaimCardPack(), c.grants ? "card_mission_home" : "elsewhere");
        // The pack screen is looked up after the start popup has gone, since the two follow one
        // another.
        ASSERT_TRUE(Until([&] { return Hidden(popup); }));
        CardRewardPopup* pack = PackScreen();
        if (c.grants) {
            ASSERT_NE(pack, nullptr) << "the free pack opens at once";
            EXPECT_EQ(pack->QueuedType(), CardPackType::Silver);
            ASSERT_TRUE(Until([&] { return Shown(pack->buttonOpen); }));
            EXPECT_TRUE(Shown(pack->groupFreeFirstPack)) << "with the free-first-pack banner";
            EXPECT_FALSE(Shown(pack->titleBase));
            EXPECT_EQ(closes, 0) << "the opener's action waits for the pack screen";
            ClosePackScreen(*pack);
            EXPECT_EQ(Waiting(CardPackType::Silver), silverBefore);
        } else {
            EXPECT_EQ(pack, nullptr) << "a refused Continue shows no pack screen";
        }
        engine->RunFrames(3);
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(CardSeasonPopupsTest, AClockSetBackAndForthAcrossASeasonEndPaysOncePerSeason) {
    // Each step: the clock moves, the season ends (rule by rule: the old one left, the new one
    // left backwards) and the album is reset, then the start popup shows again.
    const char* clock[] = {"2026-09-10T10:00:00Z", "2026-10-05T10:00:00Z", "2026-09-12T10:00:00Z",
                           "2026-10-06T10:00:00Z", "2026-09-13T10:00:00Z"};
    int granted = 0;
    for (const char* now : clock) {
        SCOPED_TRACE(now);
        SetNow(now);
        // Clears the claim flag but leaves the recorded season key, and that key is what refuses a
        // repeat. The first two dates each give a pack; the last three find the October key
        // recorded and give none, which makes 2.
        Album().ResetSeason();
        ASSERT_FALSE(Game().IsClaimFreeStartSeason());
        CardStartPopup* popup = PushStart();
        ASSERT_NE(popup, nullptr);
        popup->OnClickContinue();
        popup->OnClickContinue();  // a second tap while it hides
        granted += popup->LastContinueGranted() ? 1 : 0;
        ASSERT_TRUE(Until([&] { return Hidden(popup); }));
        // Present just after a granted Continue; it has to be played to its close for the opener's
        // action to run.
        if (CardRewardPopup* pack = PackScreen()) ClosePackScreen(*pack);
        EXPECT_TRUE(Game().IsClaimFreeStartSeason()) << "the album runs again all the same";
    }
    EXPECT_EQ(granted, 2) << "one for the old season, one for the new";
    EXPECT_EQ(closes, 5) << "every Continue ran the opener's action once";
    EXPECT_EQ(Waiting(CardPackType::Silver), 0);
}

TEST_F(CardSeasonPopupsTest, StartPopupMarksThePassTracksItsShowAndCountsDown) {
    Metricove::Instance();
    PassOps ops;
    HomeLiveOps::Install(&ops);
    CardStartPopup* popup = PushStart();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CardAlbumTrackingService::IsFeatureShowPending()) << "the start popup opens the feature's show";
    EXPECT_TRUE(logs->Contains("[CardAlbumTracking] feature_show_start"));
    EXPECT_TRUE(ops.payload.isChangeByCardSeason);
    EXPECT_EQ(ops.saves, 1);
    EXPECT_TRUE(Shown(popup->groupSeasonOld));
    EXPECT_FALSE(Shown(popup->groupSeasonNew));
    // 10 August 10:00 to 1 October 00:00.
    EXPECT_EQ(popup->txtCountDown->text(), "51d 14h");
    popup->OnClickContinue();
    ASSERT_TRUE(Until([&] { return Hidden(popup); }));
    if (CardRewardPopup* pack = PackScreen()) ClosePackScreen(*pack);

    // Shown again below the unlock level in the new season: the pass learns no season runs for
    // the player, and the new season's look shows.
    SetNow("2026-11-30T23:30:00Z");
    Game().level = 20;
    // Set back to true by hand, so that the false expected after the next push can come from that
    // push alone.
    ops.payload.isChangeByCardSeason = true;
    popup = PushStart();
    EXPECT_FALSE(ops.payload.isChangeByCardSeason);
    EXPECT_EQ(ops.saves, 2);
    EXPECT_TRUE(Shown(popup->groupSeasonNew));
    // Half an hour before midnight at the end of November: under an hour the countdown reads as
    // minutes and seconds.
    EXPECT_EQ(popup->txtCountDown->text(), "30:00");

    // Without a payload nothing is saved.
    popup->Hide(nullptr, true);
    ops.hasPayload = false;
    PushStart();
    EXPECT_EQ(ops.saves, 2);
}

// ---- the end popup ----

TEST_F(CardSeasonPopupsTest, EndContinueWithNothingToGiveResetsTheSeasonAndCloses) {
    // Set first so that the reset is visible: the flag has to turn false and the start time has to
    // move to the test's clock.
    Game().SetIsClaimFreeStartSeason(true);
    SetAlbumStart("2026-08-02T08:00:00");
    CardEndPopup* popup = PushEnd();
    ASSERT_NE(popup, nullptr);
    popup->OnClickContinue();
    popup->OnClickContinue();
    EXPECT_FALSE(Game().IsClaimFreeStartSeason()) << "the season was reset";
    EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent().Ticks(), At("2026-08-10T10:00:00").Ticks());
    EXPECT_EQ(Frames().CheckShowingFrame<CardUnclaimRewardPopup>(), nullptr);
    ASSERT_TRUE(Until([&] { return Hidden(popup); }));
    engine->RunFrames(3);
    EXPECT_EQ(closes, 1);
    // With no leftovers there is no sync request; the next test shows the path that makes one.
    EXPECT_TRUE(CloudSyncService::Requests().empty());
}

TEST_F(CardSeasonPopupsTest, EndContinueOpensPacksSilentlyThenHandsTheLeftoversOnOnce) {
    Game().star = 12;
    const int coinsBefore = Game().coin;
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 2, "test");
    CardEndPopup* popup = PushEnd();
    ASSERT_NE(popup, nullptr);
    popup->OnClickContinue();
    popup->OnClickContinue();  // once only: the stars become coins once
    EXPECT_EQ(Waiting(CardPackType::Bronze), 0) << "waiting packs open without a screen";
    EXPECT_EQ(PackScreen(), nullptr);
    CardUnclaimRewardPopup* leftovers = Frames().CheckShowingFrame<CardUnclaimRewardPopup>();
    ASSERT_NE(leftovers, nullptr);
    const int stars = leftovers->StarAmount();
    // A lower bound, because the two Bronze draws may hit the same card and add duplicate stars to
    // the 12.
    EXPECT_GE(stars, 12) << "the balance, with any duplicate stars of the opened packs";
    // Stars become coins one for one, and coin rewards are added on top. With 12 stars and no
    // reward the balance rises by 12.
    EXPECT_EQ(Game().coin, coinsBefore + stars + [&] {
        int coins = 0;
        for (const Reward& reward : leftovers->Rewards())
            if (reward.type == Reward::Type::Coins) coins += reward.amount;
        return coins;
    }()) << "granted before anything shows";
    EXPECT_EQ(Game().star, 0);
    ASSERT_TRUE(Until([&] { return Hidden(popup); }));
    EXPECT_EQ(closes, 0);

    // Through the leftovers: Continue at each step until it hides.
    ASSERT_TRUE(Until([&] {
        if (!leftovers->IsAnimating()) leftovers->OnClickContinue();
        return Hidden(leftovers);
    }));
    engine->RunFrames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(CloudSyncService::Requests(), std::vector<SyncReason>{SyncReason::SaveTrigger})
        << "the opener's action, then a cloud sync";
}

TEST_F(CardSeasonPopupsTest, TheSecondEndLookEndsTheSeasonTheSameWay) {
    OwnAll();
    // Pushed by its own type, as PushEnd opens the first look. Owning the whole album makes sure
    // there are rewards to hand over.
    auto* popup = Frames().Push<CardEndPopupSeason2>(
        [this](CardEndPopupSeason2* shown) { shown->closeAction = [this] { ++closes; }; });
    ASSERT_NE(popup, nullptr);
    popup->OnClickContinue();
    CardUnclaimRewardPopup* leftovers = Frames().CheckShowingFrame<CardUnclaimRewardPopup>();
    ASSERT_NE(leftovers, nullptr);
    EXPECT_FALSE(leftovers->Rewards().empty());
    ASSERT_TRUE(Until([&] {
        if (!leftovers->IsAnimating()) leftovers->OnClickContinue();
        return Hidden(leftovers);
    }));
    engine->RunFrames(3);
    EXPECT_EQ(closes, 1);
}

// ---- the leftovers popup ----

struct LeftoverCase {
    const char* name;
    int stars;
    bool ownAll;
    int firstState;
};

TEST_F(CardSeasonPopupsTest, LeftoversStepByStepOnTheClock) {
    const LeftoverCase cases[] = {
        {"stars only: hides itself after the star step", 12, false, CardUnclaimRewardPopup::StateStar},
        {"rewards only: opens on the reward step", 0, true, CardUnclaimRewardPopup::StateReward},
        {"both: the star step, then the rewards", 7, true, CardUnclaimRewardPopup::StateStar},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the album and the cached popup, so each begins from an empty season
        // before its stars and cards are set.
        Album().ResetSeason();
        Game().star = c.stars;
        if (c.ownAll) OwnAll();
        closes = 0;
        const int coinsBefore = Game().coin;
        CardUnclaimRewardPopup* popup = PushUnclaim();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->State(), c.firstState);
        EXPECT_EQ(popup->StarAmount(), c.stars);
        // Granted and reset before the popup presents anything.
        EXPECT_EQ(popup->Rewards().empty(), !c.ownAll);
        // The three cases give 12, then 1100, then 7 + 1100 = 1107 coins, and they are in the
        // balance while the popup has yet to show them.
        EXPECT_EQ(Game().coin - coinsBefore, c.stars + (c.ownAll ? 1100 : 0)) << "stars as coins, set 100, collection 1000";
        EXPECT_EQ(Game().star, 0);
        EXPECT_FALSE(Album().cardAlbums[0].cardUnitDatas[0].Quantity() > 0) << "the album was reset";

        // Whatever step it opens on animates first; Continue is held meanwhile.
        EXPECT_TRUE(popup->IsAnimating());
        popup->OnClickContinue();
        EXPECT_EQ(popup->State(), c.firstState);
        EXPECT_FALSE(Hidden(popup));

        if (c.firstState == CardUnclaimRewardPopup::StateStar) {
            EXPECT_TRUE(Shown(popup->starItem));
            EXPECT_EQ(popup->starItem->Type(), Reward::Type::Star);
            ASSERT_TRUE(Until([&] { return !popup->IsAnimating(); }));
            EXPECT_TRUE(Shown(popup->btnContinue));
            popup->OnClickContinue();
            EXPECT_EQ(popup->State(), CardUnclaimRewardPopup::StateReward);
            EXPECT_TRUE(popup->IsAnimating());
            popup->OnClickContinue();  // held: the stars are turning
            // Half as long again as the exchange lasts, so the cell has passed the point where it
            // is refilled from stars to coins.
            Seconds(popup->timeScaleStarExchange * 1.5);
            EXPECT_EQ(popup->starItem->Type(), Reward::Type::Coins) << "the star cell refills as coins";
            EXPECT_EQ(popup->starItem->Value(), c.stars);
        }
        if (!c.ownAll) {
            ASSERT_TRUE(Until([&] { return Hidden(popup); }));
            EXPECT_EQ(popup->State(), CardUnclaimRewardPopup::StateClosing);
        } else {
            // The state changes to the reward step while the stars are still turning, so the state
            // alone is not enough: the first cell has to be out and the animation over.
            ASSERT_TRUE(Until([&] { return popup->State() == CardUnclaimRewardPopup::StateReward &&
                                           Shown(popup->rewardItems[0]) && !popup->IsAnimating(); }));
            int cellsShown = 0;
            for (const auto& cell : popup->rewardItems) cellsShown += Shown(cell) ? 1 : 0;
            EXPECT_EQ(cellsShown, static_cast<int>(popup->Rewards().size())) << "coins, a slot, a bronze pack";
            ASSERT_TRUE(Until([&] { return Shown(popup->btnContinue) && Shown(popup->txtClaimReward); }));
            EXPECT_FALSE(Shown(popup->txtClaimStarToCoin));
            popup->OnClickContinue();
            EXPECT_EQ(popup->State(), CardUnclaimRewardPopup::StateClosing);
            // A press while the popup is already closing must not run the opener's action again;
            // the count below stays at 1.
            popup->OnClickContinue();
            ASSERT_TRUE(Until([&] { return Hidden(popup); }));
        }
        engine->RunFrames(3);
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(CardSeasonPopupsTest, ABadgeRewardFloatsWithItsGlowAndACachedPopupForgetsOldCells) {
    // The collection's reward carries the grand album badge.
    Album().cardCollectionOldSeason.normalRewards[1] = Reward(Reward::Type::Badge, static_cast<int32_t>(BadgeType::CAGrand));
    // Follows the change to the collection's reward, because owning the album is what makes that
    // reward due when the popup is pushed.
    OwnAll();
    CardUnclaimRewardPopup* popup = PushUnclaim();
    ASSERT_NE(popup, nullptr);
    // The coins of the set and of the collection share one entry, which leaves the badge at index
    // 2.
    ASSERT_EQ(popup->BadgeRewardIndex(), 2) << "coins, a slot, then the badge";
    EXPECT_EQ(popup->BadgeRewardType(), BadgeType::CAGrand);
    ASSERT_TRUE(Until([&] { return !popup->IsAnimating(); }));
    EXPECT_TRUE(Shown(popup->badgeRotateController));
    EXPECT_FALSE(popup->badgeRotateController->CanControl) << "the badge only floats";
    EXPECT_TRUE(Shown(popup->fxBadgeGrand));
    EXPECT_FALSE(Shown(popup->fxBadgeNormal));
    EXPECT_FALSE(Shown(popup->rewardItems[2])) << "the badge's cell stays empty";
    ASSERT_TRUE(Until([&] { return Shown(popup->btnContinue); }));
    popup->OnClickContinue();
    ASSERT_TRUE(Until([&] { return Hidden(popup); }));

    // The next season leaves one set: the cached popup shows that cell alone, and no badge.
    Album().cardAlbums[0].cardUnitDatas[0].SetQuantity(1);
    Album().cardAlbums[0].cardUnitDatas[1].SetQuantity(1);
    Album().cardAlbums[0].cardUnitDatas[2].SetQuantity(1);
    // Three cells and a badge were shown last time, one reward is due now. The same view comes
    // back, so the other cells, the badge and its glow all have to be switched off by the new
    // Init.
    EXPECT_EQ(PushUnclaim(), popup);
    ASSERT_EQ(popup->Rewards().size(), 1u);
    EXPECT_EQ(popup->BadgeRewardIndex(), -1);
    ASSERT_TRUE(Until([&] { return !popup->IsAnimating(); }));
    EXPECT_TRUE(Shown(popup->rewardItems[0]));
    EXPECT_FALSE(Shown(popup->rewardItems[1]));
    EXPECT_FALSE(Shown(popup->rewardItems[2]));
    EXPECT_FALSE(Shown(popup->badgeRotateController));
    EXPECT_FALSE(Shown(popup->fxBadgeGrand));
}

}  // namespace
}  // namespace cards_test
