// The daily popup on a record: the calendar moving on when it opens (and never back), the three
// claims and what each grants, the advertisement answers that must never claim twice, the day
// change while it shows, and the wide last day's cell.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "boot/wiring/Wiring.h"
#include "framework/events/GameConst.h"
#include "framework/time/DayChangeService.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/daily/DailyPopup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/widgets/BoosterIconAnim.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;
using Mode = DailyRewardPopupBottomMode;
using T = Reward::Type;

// Every day gives 10 × the day number in coins; day 4 adds a hammer, day 5 ten minutes of hearts.
const char* RemoteWeek =
    "[{\"day\":1,\"rewards\":[{\"type\":\"coin\",\"amount\":10}]},"
    "{\"day\":2,\"rewards\":[{\"type\":\"coin\",\"amount\":20}]},"
    "{\"day\":3,\"rewards\":[{\"type\":\"coin\",\"amount\":30}]},"
    "{\"day\":4,\"rewards\":[{\"type\":\"coin\",\"amount\":40},{\"type\":\"hammer\",\"amount\":1}]},"
    "{\"day\":5,\"rewards\":[{\"type\":\"coin\",\"amount\":50},{\"type\":\"heart\",\"amount\":10}]},"
    "{\"day\":6,\"rewards\":[{\"type\":\"coin\",\"amount\":60}]},"
    "{\"day\":7,\"rewards\":[{\"type\":\"coin\",\"amount\":70},{\"type\":\"hammer\",\"amount\":1},"
    "{\"type\":\"broom\",\"amount\":1}]}]";

// Runs the popup against a real record, store and advertisement road, with the clock and time zone
// pinned. Grants are seen twice: as balances in the record and as events gathered by the two
// delegates.
class DailyPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone is fixed so that day borders don't depend on the machine: 03:00 UTC plus 7
        // hours is 10:00, which leaves 14 hours to local midnight.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // 10:00 local time.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        // Level 10 is enough for the calendar to move; the level 9 case of the first test shows it
        // standing still.
        record->level = 10;
        GameData::Install(std::move(record));
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        // Needs the engine's store, and must be there before a popup opens and reads its week.
        engine->Store()->SetString("daily_reward_config", RemoteWeek);
        DailyPopup::RegisterTemplates();
        RuzIRE::ResetRewardedForTests();
        // The real rewarded road on the embedded mediation network.
        road = std::make_unique<test::MediationRoad>(*engine);
        ASSERT_TRUE(road->Started());
        // These events are global, so the delegates added here have to be removed in TearDown;
        // otherwise a later test would call into a destroyed fixture.
        ResourceEvents::OnResource.Add(onResource);
        GameConst::OnCollectDaily.Add(onCollectDaily);
        // The calendar was first checked today.
        Data().CheckIncreaseDailyDay();
        // The day change's record checks come through the boot's wiring.
        wiring::Cores();
    }
    // Undoes the set-up while the record and engine still exist: wiring and listeners first, then
    // the record, then the engine. The clock and time zone are process-wide and go back to their
    // defaults last.
    void TearDown() override {
        wiring::UnwireCores();
        GameConst::OnCollectDaily.Remove(onCollectDaily);
        ResourceEvents::OnResource.Remove(onResource);
        RuzIRE::ResetRewardedForTests();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    GameData& Data() { return *GameData::Instance(); }
    // Opening also runs the calendar check, so the clock and record must be set before this call.
    // The callback counts finished closings.
    DailyPopup* Open() {
        DailyPopup* popup = FrameManager::Instance()->Push<DailyPopup>();
        popup->Init([this] { ++closed; });
        return popup;
    }
    // The extra frame keeps rounding from cutting a wait short and makes even Pass(0) tick once;
    // Pass(1) is 61 ticks.
    void Pass(double seconds) {
        for (int frames = static_cast<int>(seconds * 60) + 1; frames > 0; --frames) engine->Tick();
    }
    // With the first value at 0 the active-day rule is off and the ads are allowed. With 1 the
    // rule applies, and zero active days fall short of 5.
    void SetRecoveryAds(bool allowed) {
        // Rewarded ads by active days: 5 needed, none yet.
        engine->Store()->SetInt("show_rw_rrday_based", allowed ? 0 : 1);
        engine->Store()->SetInt("show_rw_rrday", 5);
    }
    // Reads the object's own flag, whatever its parents do. The reference must be set, as it is
    // followed without a check.
    static bool Active(const platform::Ref<platform::GameObject>& object) { return object->activeSelf(); }
    // Keeps only the booster events, so that coin events don't disturb the counts and indices the
    // tests use.
    std::vector<ResourceEvent> Boosters() const {
        std::vector<ResourceEvent> out;
        for (const auto& e : resources)
            if (e.type == ResourceType::booster) out.push_back(e);
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<test::MediationRoad> road;
    size_t AdsAsked() const { return road->RewardedPlacements().size(); }
    // A placement index past the requests made so far throws instead of reading outside the list.
    std::string AdPlacement(size_t i) const { return road->RewardedPlacements().at(i); }
    std::vector<ResourceEvent> resources;
    // Kept as a member because the same delegate is needed again to remove it.
    platform::Delegate<const ResourceEvent&> onResource{
        [this](const ResourceEvent& e) { resources.push_back(e); }};
    int collected = 0;
    platform::Delegate<CollectDailyArgs> onCollectDaily{[this](CollectDailyArgs) { ++collected; }};
    int closed = 0;
};

TEST_F(DailyPopupTest, OpeningMovesTheCalendarOnByWholeLocalDaysOnlyForward) {
    struct Case {
        const char* what;
        // Days are indices from 0 to 6. Day 2 plus 48 hours gives 4; day 5 plus 72 hours gives 8,
        // which runs past 6 and becomes 1 in a new week with no claims.
        int32_t level, day;
        std::vector<int32_t> claimed;
        // Counted from 10:00 local: 13 hours reach 23:00 of the same day, 14 hours reach midnight
        // exactly and so the next day.
        int32_t hours;  // the device clock moves by this much before the opening
        int32_t today;
        std::vector<int32_t> claimedAfter;
        Mode mode;
    };
    // Opened with today unclaimed the claim comes first, missed days or not; with today claimed
    // the nearest missed day is offered.
    const Case cases[] = {
        {"two days later", 10, 2, {0, 2}, 48, 4, {0, 2}, Mode::ClaimToday},
        {"day 5 and three days: a new week", 10, 5, {0, 5}, 72, 1, {}, Mode::ClaimToday},
        {"the same day", 10, 3, {3}, 13, 3, {3}, Mode::RecoverMissed},
        {"past local midnight", 10, 3, {3}, 14, 4, {3}, Mode::ClaimToday},
        {"below level 10", 9, 2, {}, 72, 2, {}, Mode::ClaimToday},
        {"the clock set back a day", 10, 4, {0, 1, 2, 3, 4}, -24, 4, {0, 1, 2, 3, 4}, Mode::Comeback},
    };
    // The stamp: the decimal text of the local now's 64-bit binary form (the local flag in the
    // sign bit), reading back as today's local date.
    const std::string first = engine->Store()->GetString("CheckDailyDay", "");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a leading minus sign, the sign bit in decimal form.
    ASSERT_EQ(first.rfind('-', 0), 0u) << first;
    EXPECT_EQ(DateTime::FromBinary(std::stoll(first)).Date(), DateTime::Now().Date());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().level = c.level;
        Data().currentDailyDay = c.day;
        Data().claimedDays = c.claimed;
        // Saved before opening, because a forward move replaces it; putting it back lets the next
        // case count from the same date.
        const std::string stamp = engine->Store()->GetString("CheckDailyDay", "");
        platform::DeviceClock::Advance(TimeSpan::FromHours(c.hours));
        DailyPopup* popup = Open();
        EXPECT_EQ(Data().CurrentDailyDay(), c.today);
        EXPECT_EQ(Data().ClaimedDays(), c.claimedAfter);
        EXPECT_EQ(popup->TodayIndex(), c.today);
        EXPECT_EQ(popup->BottomMode(), c.mode);
        // Goes through the whole week, so a second cell marked as today would fail. In the first
        // case today is 4 and days 0 and 2 are claimed, which leaves 1 and 3 missed.
        for (int32_t day = 0; day < 7; ++day) {
            DailyItem* cell = popup->listDailyItem[day].Get();
            EXPECT_EQ(cell->IsToday(), day == c.today) << day;
            EXPECT_EQ(cell->IsMissed(), day < c.today && !cell->IsClaimed()) << day;
        }
        // A clock set back stores nothing: the calendar still counts from the stamped day.
        if (c.hours < 0) {
            EXPECT_EQ(engine->Store()->GetString("CheckDailyDay", ""), stamp);
            // From one day behind, 48 hours lead to one day after the stamp. The calendar
            // therefore goes from 4 to 5 and not to 6, which it would reach if the set-back had
            // been stored.
            platform::DeviceClock::Advance(TimeSpan::FromHours(48));
            Data().CheckIncreaseDailyDay();
            EXPECT_EQ(Data().CurrentDailyDay(), 5);
            // The clock is back where it began (-24 + 48 - 24), but the stamp is not put back in
            // this branch. The table can bear that because this row is its last.
            platform::DeviceClock::Advance(TimeSpan::FromHours(-24));
        } else {
            platform::DeviceClock::Advance(TimeSpan::FromHours(-c.hours));
            engine->Store()->SetString("CheckDailyDay", stamp);
        }
        popup->OnClose();
    }
}

TEST_F(DailyPopupTest, TheClaimGrantsTodayOnceThenOffersTheNearestMissedDay) {
    // Both passes share one fixture, so the event list and counter are emptied and the coins are
    // read anew in each.
    for (bool recoveryAds : {true, false}) {
        SCOPED_TRACE(recoveryAds ? "recovery ads" : "no recovery ads");
        SetRecoveryAds(recoveryAds);
        // Index 4 is the fifth day of the week, worth 50 coins and some hearts. With only day 1
        // claimed, days 0, 2 and 3 are missed, and 3 is the nearest.
        Data().currentDailyDay = 4;
        Data().claimedDays = {1};
        resources.clear();
        collected = 0;
        const int32_t coins = Data().Coin();
        DailyPopup* popup = Open();
        EXPECT_EQ(popup->BottomMode(), Mode::ClaimToday);
        EXPECT_EQ(Active(popup->rewardsAdsBtn), recoveryAds);

        popup->btnClaim->Press();
        // Calls the handler directly, past the button, so the handler itself has to refuse a day
        // that is already claimed.
        popup->OnClickBtnClaim();  // a second tap before the area changed
        EXPECT_EQ(Data().Coin(), coins + 50);
        EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{1, 4}));
        EXPECT_EQ(collected, 1);
        EXPECT_TRUE(popup->listDailyItem[4]->IsClaimed());
        // The hearts of this day are not a booster, so they leave this list empty.
        ASSERT_TRUE(Boosters().empty());
        EXPECT_EQ(popup->BottomMode(), recoveryAds ? Mode::RecoverMissed : Mode::Comeback);
        // Without recovery ads the same missed days exist but none is selected, which reads as -1,
        // and the comeback area shows instead.
        EXPECT_EQ(popup->SelectedMissedDay(), recoveryAds ? 3 : -1);
        EXPECT_EQ(Active(popup->recoverContainer), recoveryAds);
        EXPECT_EQ(Active(popup->comebackContainer), !recoveryAds);
        EXPECT_FALSE(Active(popup->claimContainer));
        popup->OnClose();
        Pass(1);
    }
}

TEST_F(DailyPopupTest, TheDoubleClaimGrantsEachAmountTwiceOnceWhateverTheAdAnswers) {
    Data().currentDailyDay = 3;
    const int32_t coins = Data().Coin();
    // The hammer of the remote week is paid into the AddSlot count.
    const int32_t hammers = Data().GetCount(BoosterType::AddSlot);
    DailyPopup* popup = Open();
    popup->btnClaimAds->Press();
    ASSERT_EQ(AdsAsked(), 1u);
    EXPECT_EQ(AdPlacement(0), "multi_daily");
    EXPECT_TRUE(Data().ClaimedDays().empty()) << "nothing before the advertisement ends";

    ASSERT_TRUE(road->FinishAd());
    // Index 3 pays 40 coins and one hammer, so doubled it gives 80 and 2. The two hammers arrive
    // as a single event, not one for each.
    EXPECT_EQ(Data().Coin(), coins + 80);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), hammers + 2);
    ASSERT_EQ(Boosters().size(), 1u);
    EXPECT_EQ(Boosters()[0].reason, "use_reward_ads");
    EXPECT_EQ(Boosters()[0].placement, "daily_reward");
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{3}));

    // A second request whose success comes after today was claimed grants nothing.
    Pass(1);
    popup->OnClickBtnClaimAds();  // today is claimed: no advertisement
    EXPECT_EQ(AdsAsked(), 1u);
}

TEST_F(DailyPopupTest, AnAdvertisementThatEndsAfterTheDayWasClaimedGrantsNothing) {
    Data().currentDailyDay = 2;
    const int32_t coins = Data().Coin();
    DailyPopup* popup = Open();
    popup->OnClickBtnClaimAds();
    ASSERT_EQ(AdsAsked(), 1u);
    // The claim stays open to a plain tap while the advertisement runs. The advertisement's
    // success must therefore look at the claimed days again and not trust what held when it was
    // asked for.
    popup->OnClickBtnClaim();  // claimed by hand while the advertisement plays
    EXPECT_EQ(Data().Coin(), coins + 30);
    ASSERT_TRUE(road->FinishAd());
    // Still 30 more, the plain claim of index 2; a double grant on top would have made it 90.
    EXPECT_EQ(Data().Coin(), coins + 30);
    EXPECT_EQ(collected, 1);

    // Today's double claim asked for yesterday: the day moved on before the success.
    popup->OnClose();
    Pass(1);
    // Makes day 2 claimable again without moving the calendar, so the second half can start a new
    // request on the same day.
    Data().claimedDays.clear();
    popup = Open();
    popup->OnClickBtnClaimAds();
    ASSERT_EQ(AdsAsked(), 2u);
    // The record moves on while the advertisement is still open. Its success belongs to day 2, so
    // it may pay neither that day nor day 3, and day 3 stays unclaimed.
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    Data().CheckIncreaseDailyDay();
    ASSERT_EQ(Data().CurrentDailyDay(), 3);
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(Data().Coin(), coins + 30);
    EXPECT_TRUE(Data().ClaimedDays().empty());
    EXPECT_EQ(popup->TodayIndex(), 3) << "the popup shows the day that came";
}

TEST_F(DailyPopupTest, ARecoveryClaimsTheSelectedMissedDayAfterTheAdvertisement) {
    SetRecoveryAds(true);
    Data().currentDailyDay = 5;
    // Today is claimed and days 0 to 4 are missed, so the popup opens in recovery with 4, the
    // nearest, selected.
    Data().claimedDays = {5};
    const int32_t coins = Data().Coin();
    const int32_t hammers = Data().GetCount(BoosterType::AddSlot);
    DailyPopup* popup = Open();
    EXPECT_EQ(popup->SelectedMissedDay(), 4);
    popup->listDailyItem[3]->button->Press();  // select day index 3
    EXPECT_EQ(popup->SelectedMissedDay(), 3);
    EXPECT_TRUE(popup->listDailyItem[3]->IsMissedSelected());
    EXPECT_FALSE(popup->listDailyItem[4]->IsMissedSelected());

    road->Set(test::MediationRoad::Outcome::DisplayFails);
    popup->btnRecover->Press();
    ASSERT_EQ(AdsAsked(), 1u);
    EXPECT_EQ(AdPlacement(0), "daily_recover");
    ASSERT_TRUE(road->FinishAd());  // a failed advertisement changes nothing
    EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{5}));
    EXPECT_EQ(Data().Coin(), coins);

    Pass(1);
    road->Set(test::MediationRoad::Outcome::Earned);
    popup->btnRecover->Press();
    ASSERT_EQ(AdsAsked(), 2u);
    ASSERT_TRUE(road->FinishAd());
    // Claims are kept in the order they were made, not sorted, so the recovered 3 follows 5.
    EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{5, 3}));
    // A recovery pays the day once, 40 coins and one hammer for index 3, although it also takes an
    // advertisement.
    EXPECT_EQ(Data().Coin(), coins + 40);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), hammers + 1);
    ASSERT_EQ(Boosters().size(), 1u);
    EXPECT_EQ(Boosters()[0].reason, "use_reward_ads");
    EXPECT_EQ(collected, 1);
    // The next one back is offered.
    EXPECT_EQ(popup->SelectedMissedDay(), 4);

    // Without recovery ads the button does nothing.
    SetRecoveryAds(false);
    Pass(1);
    // The popup was opened while recovery ads were allowed, so the permission has to be read at
    // the tap and not remembered from the opening.
    popup->OnRecover();
    EXPECT_EQ(AdsAsked(), 2u);
}

TEST_F(DailyPopupTest, AnOpenPopupFollowsTheDayChange) {
    SetRecoveryAds(true);
    Data().currentDailyDay = 2;
    Data().claimedDays = {2};
    auto* service = platform::GameObject::Create("DayChangeService")->AddComponent<DayChangeService>();
    DailyPopup* popup = Open();
    EXPECT_EQ(popup->BottomMode(), Mode::RecoverMissed);

    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    // Moving the clock does not tell an open popup anything; this signal does. The record's own
    // check hangs on the wiring from SetUp and must have moved the day by the time the popup reads
    // it.
    service->TriggerDayChanged();
    EXPECT_EQ(popup->TodayIndex(), 3);
    EXPECT_EQ(popup->BottomMode(), Mode::ClaimToday);
    EXPECT_TRUE(popup->listDailyItem[3]->IsToday());

    // Hidden, it no longer listens.
    popup->OnClose();
    Pass(1);
    EXPECT_EQ(closed, 1);
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    service->TriggerDayChanged();
    // The index stays at the last day shown, although another day change was signalled.
    EXPECT_EQ(popup->TodayIndex(), 3);
}

// Today's claim button takes one press: it goes inert at once (a second tap of the same frame
// reaches nothing), and is pressable again when the claim area comes back for the next day.
TEST_F(DailyPopupTest, TheClaimButtonTakesOnePressUntilTheClaimAreaShowsAgain) {
    // Keeps the missed days 0 and 1 from being offered after the claim, so the bottom area goes to
    // the comeback and back.
    SetRecoveryAds(false);
    Data().currentDailyDay = 2;
    Data().claimedDays = {};
    auto* service = platform::GameObject::Create("DayChangeService")->AddComponent<DayChangeService>();
    DailyPopup* popup = Open();
    ASSERT_EQ(popup->BottomMode(), Mode::ClaimToday);
    platform::Button* claim = popup->btnClaim.Get();
    ASSERT_TRUE(claim->interactable());

    claim->Press();
    EXPECT_FALSE(claim->interactable());
    // An inert button must swallow the press, so the count stays at 1.
    claim->Press();
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{2}));

    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    service->TriggerDayChanged();
    ASSERT_EQ(popup->BottomMode(), Mode::ClaimToday);
    // The same button object is used for the new day, so showing the claim area has to make it
    // pressable again.
    EXPECT_TRUE(claim->interactable());
    claim->Press();
    EXPECT_EQ(collected, 2);
    EXPECT_EQ(Data().ClaimedDays(), (std::vector<int32_t>{2, 3}));
    popup->OnClose();
    Pass(1);
}

TEST_F(DailyPopupTest, TheLastDayCellFitsThreeOrFourRewards) {
    struct Case {
        int32_t rewards;
        float spacing;
        float scale;
    };
    // One or two rewards keep the layout's own spacing of 20. Three are spread to 100; four need a
    // closer 65 and cells at 0.8 of their size to fit.
    const Case cases[] = {{1, 20.f, 1.f}, {2, 20.f, 1.f}, {3, 100.f, 1.f}, {4, 65.f, 0.8f}};
    DailyPopup* popup = Open();
    DailyItem* last = popup->listDailyItem[6].Get();
    auto* layout = last->rewardContainer->GetComponent<platform::HorizontalLayoutGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewards) + " rewards");
        DailyRewardDay day;
        // The amounts run 10, 11, 12 and so on, so finding 10 in the first cell shows that the
        // order is kept and no cell of an earlier case is in front.
        for (int32_t i = 0; i < c.rewards; ++i) day.rewards.emplace_back(T::Coins, 10 + i);
        last->Init(day, 6, nullptr);
        EXPECT_FLOAT_EQ(layout->spacing(), c.spacing);
        EXPECT_FLOAT_EQ(last->CellScale().x, c.scale);
        Pass(0.1);  // the cells of the earlier set-up are gone at the frame's end
        ASSERT_EQ(last->RewardCells().size(), static_cast<size_t>(c.rewards));
        EXPECT_EQ(last->RewardCells()[0]->GetShown().amount, 10);
    }
    // Another day keeps the layout's own spacing whatever it shows.
    DailyRewardDay four;
    for (int32_t i = 0; i < 4; ++i) four.rewards.emplace_back(T::Coins, 1);
    popup->listDailyItem[5]->Init(four, 5, nullptr);
    EXPECT_FLOAT_EQ(
        popup->listDailyItem[5]->rewardContainer->GetComponent<platform::HorizontalLayoutGroup>()->spacing(),
        20.f);
    // The shown day number is the index plus one, so index 5 reads as 6.
    EXPECT_EQ(popup->listDailyItem[5]->DayText().find("6") != std::string::npos, true);
}

TEST_F(DailyPopupTest, ABrokenRemoteWeekShowsTheAssetDaysAndAnUnknownRewardGrantsNothing) {
    // Readable JSON, but with one day and no rewards. The popup must drop it as a whole and take
    // all seven days from its own config, not mix the two.
    engine->Store()->SetString("daily_reward_config", "[{\"day\":1}]");
    DailyPopup* popup = Open();
    ASSERT_EQ(popup->Days().size(), 7u);
    EXPECT_EQ(popup->Days()[0].rewards, popup->config->days[0].rewards);

    const int32_t coins = Data().Coin();
    // A star is no reward this popup can pay out: neither the coins nor the event list may change.
    popup->CollectReward(Reward(T::Star, 5), 2, false, 0);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_TRUE(resources.empty());
}

}  // namespace

namespace {

// Day 7 shows coins, a hammer and a broom: the two boosters play their looping icons over a
// hidden still icon, the coins keep theirs.
TEST_F(DailyPopupTest, BoosterRewardsPlayTheirAnimatedIcons) {
    // The icon config is shared by the whole process, so it is reset before and after to keep the
    // tests independent of their order.
    BoosterIconAnimConfig::ResetForTests();
    DailyPopup* popup = Open();
    Pass(0.1);
    std::vector<ResourcesItem*> cells = popup->listDailyItem[6]->RewardCells();
    ASSERT_EQ(cells.size(), 3u);
    // Counted so that the loop can't pass by taking the still-icon branch for all three cells; the
    // hammer and the broom must both get here.
    int animated = 0;
    for (ResourcesItem* cell : cells) {
        SCOPED_TRACE(static_cast<int>(cell->GetShown().type));
        BoosterIconAnim* anim = cell->ActiveBoosterAnim();
        if (!BoosterIconAnimConfig::IsAnimatedType(cell->GetShown().type)) {
            EXPECT_EQ(anim, nullptr);
            EXPECT_TRUE(cell->iconImage->enabled());
            continue;
        }
        ASSERT_NE(anim, nullptr);
        ++animated;
        EXPECT_EQ(anim->Type(), cell->GetShown().type);
        EXPECT_FALSE(cell->iconImage->enabled()) << "the still icon is hidden beneath";
        ASSERT_NE(anim->Animator(), nullptr);
        // Measured in clip lengths, and has to keep growing over loop borders for the comparison
        // to hold. Gaining 0.3 in about half a second allows loops of up to roughly 1.7 seconds.
        const float before = anim->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime;
        Pass(0.5);
        EXPECT_GT(anim->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.3f);
    }
    EXPECT_EQ(animated, 2);
    // The pool is shared too, so it is emptied here, while the engine that owns its icons is still
    // alive.
    BoosterIconAnimPool::Shared().Clear();
    BoosterIconAnimConfig::ResetForTests();
}

}  // namespace
