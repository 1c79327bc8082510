// The spring-day gift switched on, on a device clock in UTC+7: its payload and package choice, the
// progress through the two packs and the chest, purchases and the rewarded-video pack, the popup's
// chest animations and show events, and the bonus follow-up step.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Selectable.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/seasonal/SpringDayIapFollowUpStepSO.h"
#include "shop/offers/seasonal/SpringDayIapPopup.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"

namespace {

using S = SpringDayIapService;
using platform::TimeSpan;
using M = MinorPackType;

// An empty component that gives the step test something to call StartCoroutine on, since the
// step's Execute returns a routine and does not run by itself.
class RoutineHost : public platform::Behaviour {};

// The one product on sale here; Products() ties it to the spring gift's logic id and a pack name
// ending in 2, which the purchase test relies on to get the second pack.
const char* kProduct = "puzzle.tanglory.mirthwind.springgift";

using test::Field;
using test::Fields;

// Supplies the offer's configuration and product through the two overrides and adds helpers to
// open a session and close its popups. Package contents are chosen so that a grant can be told
// from the player's coins: first packs and bonuses add coins, second packs add hammers.
class SpringDayIapTest : public test::SwitchedOfferTest {
  protected:
    // Package i: first pack 10 * (i + 1) coins, second pack i + 1 hammers, bonus 1000 coins.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        std::string packages;
        for (int i = 0; i < 5; ++i) {
            // The comma goes before every package but the first, so the joined list stays valid
            // JSON.
            if (i > 0) packages += ",";
            // For i = 1 this gives 20 coins, 2 hammers and a 1000 coin bonus, the package a
            // PayerMinnow is offered in the tests below.
            packages += R"({"packageName":"p)" + std::to_string(i) + R"(","firstPack":)" +
                        test::Previews({{0, 10 * (i + 1)}}) + R"(,"secondPack":)" + test::Previews({{2, i + 1}}) +
                        R"(,"bonusPack":)" + test::Previews({{0, 1000}}) + "}";
        }
        return {{"SpringDayIapConfig", R"({"chestSprite":"spring_chest","Packages":[)" + packages + "]}"}};
    }
    std::vector<Product> Products() const override { return {{kProduct, IapLogicId::SpringGiftIap, "spring_gift_2"}}; }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        SpringDayIapPopup::RegisterTemplate();
        // The flag is static and outlives a test, so it is cleared here and again in TearDown.
        S::NewSessionOpenPopup = false;
        // Comes last so that events recorded during the setup do not show up in what Field and
        // Fields return to the test.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        S::NewSessionOpenPopup = false;
        test::SwitchedOfferTest::TearDown();
    }
    // The segment has to be set before InitPayload, because the payload's packId is chosen from it
    // at that moment and then stored.
    void Open(UserSegmentType segment) {
        UserSegmentUtils::SetCurrentSegmentType(segment);
        S::InitPayload();
    }
    // Closes whichever of the two popups is showing; either may be absent, hence the null checks.
    // Tests call it at the end so no popup is left open behind them.
    void CloseAll() {
        if (PurchaseSuccessPopup* shown = Presented()) shown->Hide(nullptr, true);
        if (auto* popup = FrameManager::Instance()->CheckShowingFrame<SpringDayIapPopup>()) popup->Hide(nullptr, true);
    }
};

// ---------------------------------------------------------------- payload and package

TEST_F(SpringDayIapTest, TheSessionIsStoredInTheTabledFieldOrder) {
    Open(UserSegmentType::PayerDolphin);
    // Read after Open, so the exact comparison below holds only while the device clock stands
    // still between the two. The session's end is 72 * 3600 = 259200 seconds later.
    const int64_t now = TimedOffer::NowUnix();
    // Compares the whole string, so a renamed, moved or added field, or a changed starting value,
    // fails here. The packId of 2 comes from the PayerDolphin segment.
    EXPECT_EQ(Stored(EventIds::SpringDay),
              "{\"isInitialized\":true,\"startedSession\":true,\"endedSession\":false,\"isClosedSession\":false,"
              "\"endEventUnixTime\":" + std::to_string(now + 72 * 3600) + ",\"lastLoginUnixTime\":" +
                  std::to_string(now) + ",\"packId\":2,\"firstOpenPopup\":false,\"progress\":0,"
                  "\"runUnlockAnimation\":false}");
    EXPECT_TRUE(log->Contains("spring_day_iap: init payload data done!"));
}

TEST_F(SpringDayIapTest, ThePackageFollowsTheSegmentAndAWhalesRevenueAboveSeventy) {
    const struct {
        UserSegmentType segment;
        // The revenue is a running total, so the rows must stay in rising order: a purchase can
        // add to it but nothing here lowers it.
        float revenue;  // lifetime purchase revenue reached before asking
        int32_t packId;
    } rows[] = {{UserSegmentType::NonSpend, 0, 0},     {UserSegmentType::AdAddict, 0, 0},
                {UserSegmentType::PayerMinnow, 0, 1},  {UserSegmentType::PayerDolphin, 0, 2},
                {UserSegmentType::PayerWhale, 70, 3},  {UserSegmentType::PayerWhale, 70.5f, 4}};
    float paid = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(ToString(row.segment)) + " " + std::to_string(row.revenue));
        // Logs just the difference to the row's total: the step from 70 to 70.5 is a purchase of
        // 0.5. The comma keeps both the purchase and the update of paid under the condition.
        if (row.revenue > paid) UserSegmentData::LogPurchase(row.revenue - paid), paid = row.revenue;
        ASSERT_FLOAT_EQ(UserSegmentData::TotalRevenueIAP(), paid);
        // A whale at exactly 70 still gets package 3 and moves to 4 at 70.5, so the limit itself
        // belongs to the lower package.
        EXPECT_EQ(S::GetStarterPackageIdByUserSegment(row.segment), row.packId);
    }
}

// ---------------------------------------------------------------- progress

TEST_F(SpringDayIapTest, ProgressRecordsWhichPackCameFirstAndTheBonusClosesTheSession) {
    // Progress codes both what was had and in which order: 1 is the first pack alone, 2 adds the
    // second, 3 is the second pack alone, 4 adds the first. The bonus leaves the number as it is
    // and closes the session from 2 or 4; at 0 it changes nothing.
    const struct {
        const char* name;
        std::vector<M> packs;
        std::vector<int32_t> progress;
        bool closed;
    } rows[] = {
        {"first, second, bonus", {M::FirstPack, M::SecondPack, M::BonusPack}, {1, 2, 2}, true},
        {"second, first, bonus", {M::SecondPack, M::FirstPack, M::BonusPack}, {3, 4, 4}, true},
        {"a bonus before any pack", {M::BonusPack}, {0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new session. The last row expects progress 0 right after a row that
        // ended closed at 4, so InitPayload has to replace the old payload.
        Open(UserSegmentType::NonSpend);
        std::vector<int32_t> seen;
        for (M pack : row.packs) {
            S::UpdateProgressStatus(S::FindPayload().get(), pack);
            seen.push_back(S::FindPayload()->progress);
        }
        EXPECT_EQ(seen, row.progress);
        EXPECT_EQ(S::FindPayload()->isClosedSession, row.closed);
        // Looks at the stored text as well as the object in memory, so a change of progress that
        // is not saved is caught.
        EXPECT_NE(Stored(EventIds::SpringDay).find("\"progress\":" + std::to_string(row.progress.back())),
                  std::string::npos);
    }
}

// ---------------------------------------------------------------- purchases and the video pack

TEST_F(SpringDayIapTest, APurchaseGrantsItsPackOnceAndReopensTheBonusClaimClosesAndResumes) {
    Open(UserSegmentType::PayerMinnow);
    StartStore();
    // Taken before the purchase as the base for both later coin checks.
    const int32_t coins = Data().Coin();
    Buy(kProduct);  // pack name ends in an even digit: the second pack
    ASSERT_EQ(reports.back().outcome, "granted");
    // Progress 3 means the second pack came first.
    EXPECT_EQ(S::FindPayload()->progress, 3);
    // The placement number is 2 * packId + 1 for a first pack and 2 * packId + 2 for a second one;
    // package 1's second pack gives 4.
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"spring_gift_iap_4"});
    // Package 1's second pack holds 2 hammers and no coins, so the balance must not move.
    EXPECT_EQ(Data().Coin(), coins);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::SpringGiftIap);
    EXPECT_EQ(Presented()->ChestPicture(), "");
    FinishSplash();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<SpringDayIapPopup>(), nullptr)
        << "without an active home screen the popup is not reopened";

    // The bonus: the chest picture, its own banner, the session closes.
    S::FindPayload()->progress = 4;
    S::ReceiveReward(nullptr, M::BonusPack, "reward");
    EXPECT_EQ(Data().Coin(), coins + 1000);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::SpringGiftReward);
    EXPECT_EQ(Presented()->ChestPicture(), "spring_chest");
    EXPECT_FLOAT_EQ(Presented()->ChestScale(), 0.4f);
    EXPECT_TRUE(S::FindPayload()->isClosedSession);
    // The clock has not moved since the opening, so it is the closed session that hides the offer
    // here and not its time running out.
    EXPECT_FALSE(S::CanShow());
    CloseAll();
}

TEST_F(SpringDayIapTest, TheVideoPackIsGrantedWithTheAdsReason) {
    Open(UserSegmentType::NonSpend);
    // The reason is the one thing that marks this as a video reward; progress moves to 3 just as
    // it does for a bought second pack.
    S::ReceiveReward(nullptr, M::SecondPack, SpringDayIapPopup::ADS_REWARD_REASON);
    EXPECT_EQ(Fields("resource_earn", "reason"), std::set<std::string>{"use_reward_ads"});
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"spring_gift_iap_2"});
    EXPECT_EQ(S::FindPayload()->progress, 3);
    CloseAll();
}

// A purchase confirmed after the session's payload is gone used to grant nothing.
TEST_F(SpringDayIapTest, APurchaseWithoutASessionGrantsThePackOfThePackageOfferedNow) {
    // Sets the segment without opening a session, so there is no packId to read and the package
    // has to be worked out during the grant: PayerDolphin gives 2, and its second pack is
    // placement 2 * 2 + 2 = 6.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::PayerDolphin);
    S::ReceiveReward(nullptr, M::SecondPack, S::PurchaseReason);
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"spring_gift_iap_6"});
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::SpringGiftIap);
    EXPECT_EQ(S::FindPayload(), nullptr) << "no session is made up";
    CloseAll();

    // A video reward without a session is not a purchase: nothing.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    S::ReceiveReward(nullptr, M::FirstPack, SpringDayIapPopup::ADS_REWARD_REASON);
    EXPECT_TRUE(Field("resource_earn", "placement").empty());
}

// ---------------------------------------------------------------- popup

TEST_F(SpringDayIapTest, TheChestPlaysEachUnlockOnceAndTheFullUnlockClaimsTheBonus) {
    Open(UserSegmentType::PayerMinnow);
    auto* frames = FrameManager::Instance();
    // Done before the popup is pushed, so that it opens with an unlock still to be played.
    S::UpdateProgressStatus(S::FindPayload().get(), M::SecondPack);
    auto* popup = frames->Push<SpringDayIapPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LastLockState(), "Unlock_R_1");
    EXPECT_TRUE(popup->LastLockPlayed());
    // The flag is cleared in the stored payload, which is why the second opening shows the end
    // state without playing it.
    EXPECT_NE(Stored(EventIds::SpringDay).find("\"runUnlockAnimation\":false"), std::string::npos)
        << "played once: saved";
    EXPECT_FALSE(popup->btnIapSecondPack[1]->gameObject().activeSelf()) << "the second pack was had";
    EXPECT_TRUE(popup->btnIapFirstPack[1]->gameObject().activeSelf());
    EXPECT_FALSE(popup->lockFrame->activeSelf());
    popup->Hide(nullptr, true);

    // Push hands back the same popup object after a Hide, so the pointer stays usable for the rest
    // of the test.
    ASSERT_EQ(frames->Push<SpringDayIapPopup>(), popup);
    EXPECT_EQ(popup->LastLockState(), "Unlock_R_1");
    EXPECT_FALSE(popup->LastLockPlayed()) << "reopened: the last frame only";
    popup->Hide(nullptr, true);

    const int32_t coins = Data().Coin();
    // Takes progress from 3 to 4, which makes the next opening the full unlock.
    S::UpdateProgressStatus(S::FindPayload().get(), M::FirstPack);
    frames->Push<SpringDayIapPopup>();
    // The claim is checked after two frames; by then the popup has granted the bonus, closed the
    // session and hidden itself, with no tap from the test.
    engine->RunFrames(2);
    EXPECT_EQ(popup->LastLockState(), "Unlock_R_2");
    EXPECT_EQ(Data().Coin(), coins + 1000) << "the full unlock claims the bonus";
    EXPECT_TRUE(S::FindPayload()->isClosedSession);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    CloseAll();
}

TEST_F(SpringDayIapTest, PackageZeroSendsOneShowEventOthersTwoATenthApart) {
    for (int32_t packId : {0, 3}) {
        SCOPED_TRACE(packId);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Open(UserSegmentType::NonSpend);
        // NonSpend opens package 0, so the packId is overwritten, and this must come before Push
        // for the popup to show that package.
        S::FindPayload()->packId = packId;
        auto* popup = FrameManager::Instance()->Push<SpringDayIapPopup>();
        engine->RunFrames(1);
        // Sampled after one frame and again 30 frames later, to tell an event sent on opening from
        // one sent after a delay.
        const auto first = Field("iap_show", "pack_name");
        engine->RunFrames(30);
        const auto all = Field("iap_show", "pack_name");
        if (packId == 0) {
            EXPECT_EQ(all, std::vector<std::string>{"spring_gift_iap_1"});
            EXPECT_EQ(Field("iap_show", "show_type"), std::vector<std::string>{"pack"});
        } else {
            // Package 3 gives 2 * 3 + 1 = 7 for the first pack at once and 8 for the second later.
            EXPECT_EQ(first, std::vector<std::string>{"spring_gift_iap_7"});
            EXPECT_EQ(all, (std::vector<std::string>{"spring_gift_iap_7", "spring_gift_iap_8"}));
        }
        EXPECT_EQ(popup->tagx3->activeSelf(), packId == 0);
        popup->Hide(nullptr, true);
    }
}

// ---------------------------------------------------------------- steps

TEST_F(SpringDayIapTest, TheFollowUpGrantsAnUnclaimedBonusOnceAfterTheSessionTime) {
    auto* followUp = platform::ScriptableObject::CreateInstance<SpringDayIapFollowUpStepSO>();
    auto* step = platform::ScriptableObject::CreateInstance<SpringDayIapStepSO>();
    // Without a payload there is no bonus to follow up.
    EXPECT_FALSE(followUp->CanExecute());
    // Taken before the session opens and used as the zero point of the rows' times; the session
    // ends 72 hours after it.
    const DateTime opened = platform::DeviceClock::UtcNow();
    Open(UserSegmentType::PayerMinnow);
    EXPECT_TRUE(step->CanExecute());
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(SpringDayIapStepSO::Reason::FirstTime));

    const struct {
        const char* name;
        int32_t progress;
        // Time since the opening, used for both the clock and the stored login, so the two agree
        // and no row looks like a clock that was set back.
        TimeSpan storedLogin;
        // True needs both packs, in either order (2 or 4), and a session that is over. Three
        // seconds before the end already counts as over; one pack is not enough even at the full
        // 72 hours.
        bool ok;
    } rows[] = {
        {"both packs, time running", 2, TimeSpan::FromHours(71), false},
        {"one pack, time over", 1, TimeSpan::FromHours(72), false},
        {"both packs, within the margin", 4, TimeSpan::FromHours(72) - TimeSpan::FromSeconds(3), true},
        {"both packs, time over", 2, TimeSpan::FromHours(73), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        At(opened + row.storedLogin);
        // Writes straight into the payload that the service returns, so the step sees each row's
        // values on its next check.
        S::FindPayload()->progress = row.progress;
        S::FindPayload()->lastLoginUnixTime = TimedOffer::NowUnix();
        EXPECT_EQ(followUp->CanExecute(), row.ok);
    }
    // The clock is still at the last row's 73 hours, past the session's end.
    EXPECT_FALSE(step->CanExecute()) << "the session's time is over";

    const int32_t coins = Data().Coin();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(followUp->Execute());
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"reward"});
    EXPECT_TRUE(S::FindPayload()->isClosedSession);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::SpringGiftReward);
    // The grant closed the session, so the same progress and time no longer pass the check and the
    // bonus cannot be granted twice.
    EXPECT_FALSE(followUp->CanExecute()) << "once";
    CloseAll();
    // Gives the routine two frames after the popup has closed before its host is destroyed.
    engine->RunFrames(2);
    platform::Object::DestroyImmediate(&host->gameObject());
}

}  // namespace
