// The piggy bank's screens: the scroll, unlock and fill rules, the popup's sale and end states,
// its bars and input block across shows, the row's claim taps, and the unlock after a purchase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/offers/piggy_bank/PiggyBankFixture.h"
#include "shop/offers/piggy_bank/PiggyBankItem.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using P = PiggyBankPopup;
using Aim = PiggyBankPopup::ScrollAim;
using K = PiggyBankPopup::ScrollAim::Kind;

// ---------------------------------------------------------------- rules

TEST(PiggyBankScreenRules, AutoScrollAimsByTheStagesReached) {
    const struct {
        int32_t reached;
        Aim aim;
    } rows[] = {
        {0, {K::Top, 0}},  {1, {K::Top, 0}},  {2, {K::Row, 1}},    {8, {K::Row, 7}},
        {9, {K::Bottom, 0}}, {10, {K::Row, 4}}, {11, {K::Row, 10}}, {-1, {K::Top, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reached);
        EXPECT_EQ(P::AutoScrollAim(row.reached, 4), row.aim);  // 4: the smallest unclaimed stage's row
    }
}

TEST(PiggyBankScreenRules, ScrollPositionOfARow) {
    // Rows of 164 with 12 between, 10 padding on top, a 980 viewport over 2000 of content.
    const struct {
        int32_t index;
        float viewport, content, position;
    } rows[] = {
        {0, 980, 2000, 1.f},                                          // above the middle: the top
        {5, 980, 2000, 1.f - (82 + 176 * 5 + 10 - 490) / 1020.f},     // 0.5196
        {9, 980, 2000, 0.f},                                          // past the end: the bottom
        {3, 980, 980, 1.f},                                           // nothing to scroll, no division
        {3, 980, 600, 1.f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const float got = P::ScrollByItemIndex(row.index, 164, 12, 10, row.viewport, row.content);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_NEAR(got, row.position, 1e-5f);
    }
}

TEST(PiggyBankScreenRules, UnlockTimingsFillTimesAndClaimPlacement) {
    const float delays[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.f, 0.f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(P::UnlockDelay(i), delays[i]) << i;
    EXPECT_FLOAT_EQ(P::AutoScrollAfterUnlock(2), 1.4f);
    EXPECT_FLOAT_EQ(P::AutoScrollAfterUnlock(9), 1.8f);

    const struct {
        int32_t current, pre, required;
        float time;
    } fills[] = {{5, 0, 10, 0.75f}, {20, 4, 10, 0.9f}, {3, 2, 4, 0.375f}, {1, 0, 0, 0.f}};
    for (const auto& f : fills)
        EXPECT_FLOAT_EQ(PiggyBankItem::FillTime(1.5f, f.current, f.pre, f.required), f.time) << f.current;
    EXPECT_EQ(PiggyBankItem::ClaimPlacement("piggy_bank_2", 3), "piggy_bank_2_stage_3");
}

// ---------------------------------------------------------------- the popup

class PiggyBankPopupTest : public test::PiggyBankFixture {
  protected:
    P* Open() {
        P* popup = FrameManager::Instance()->Push<P>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    static bool Active(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeSelf();
    }
    static bool Locked(P& popup, int row) { return Active(popup.piggyBankItems[row]->lockedObj); }
    static std::string Bar(P& popup, int row) { return popup.piggyBankItems[row]->progressText->text(); }
    static std::string Tip() {
        return KitTooltipManager::Shown().empty() ? "" : KitTooltipManager::Shown().back();
    }
    static std::string Term(const char* term) { return TMPLocalizeUtils::GetLocalizedString(term); }
};

TEST_F(PiggyBankPopupTest, RowsPerStageWithTheOneLevelTextForStagesZeroAndOne) {
    Session(0, 0);
    P* popup = Open();
    ASSERT_EQ(popup->piggyBankItems.size(), 6u);
    const std::string one = Term(PiggyBankItem::OneLevelTerm);
    ASSERT_EQ(one, "Complete 1 level");
    EXPECT_EQ(popup->piggyBankItems[0]->completeLevelTexts[0]->text(), one);
    EXPECT_EQ(popup->piggyBankItems[1]->completeLevelTexts[0]->text(), one);
    EXPECT_EQ(popup->piggyBankItems[2]->completeLevelTexts[0]->text(), "Complete 3 levels");
    EXPECT_EQ(popup->totalCoinsTxt->text(), "2100");
    // The show marks: date and finished stages stored.
    EXPECT_EQ(PiggyBankService::GetLastShowPopupDate(), DateTime::Now());
}

TEST_F(PiggyBankPopupTest, SaleStateFollowsThisSessionAndEveryEarlierPurchase) {
    const struct {
        const char* name;
        bool boughtEver;
        int32_t boughtNow;
        bool first, repeat;
        std::vector<std::string> shows;
    } rows[] = {
        {"first time", false, 0, true, false, {"piggy_bank_1"}},
        {"bought in an earlier session", true, 0, false, true, {"piggy_bank_2"}},
        {"bought this session", true, 1, false, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        engine->Store()->SetInt(PiggyBankService::IapCountKey, row.boughtEver ? 1 : 0);
        Session(0, 0, row.boughtNow);
        P* popup = Open();
        EXPECT_EQ(Active(popup->buttonPurchase_1), row.first);
        EXPECT_EQ(Active(popup->buttonPurchase_2), row.repeat);
        EXPECT_EQ(Active(popup->saleOff_1), row.first);
        EXPECT_EQ(Active(popup->purchaseObj), row.boughtNow > 0);
        popup->ShowSaleOff();  // again in the same show: no second "iap_show"
        EXPECT_EQ(IapShows(), row.shows);
        popup->Hide(nullptr, true);
    }
}

TEST_F(PiggyBankPopupTest, AFinishedCycleShowsTheEndButtonWithItsTooltip) {
    Session(0, 0, 1);
    engine->Store()->SetInt(PiggyBankService::IapCountKey, 1);
    FinishWindow();
    P* popup = Open();
    EXPECT_FALSE(Active(popup->buttonPurchase_1) || Active(popup->buttonPurchase_2));
    EXPECT_FALSE(popup->buttonEndPurchase_1->gameObject().activeSelf());
    ASSERT_TRUE(popup->buttonEndPurchase_2->gameObject().activeSelf());
    popup->buttonEndPurchase_2->OnClicked.Invoke();
    EXPECT_EQ(Tip(), Term(P::EndTooltipTerm));
}

// Bars fill from the shown wins to the current ones after the scroll, the shown wins catch up, and
// input is held until the longest bar has filled; a reopening without new wins animates nothing.
TEST_F(PiggyBankPopupTest, BarsFillAfterTheScrollAndInputIsHeldUntilTheyHaveFilled) {
    // Eight wins shown reach five stages: the aim is row 4, past the end of this short list, so the
    // scroll runs to the bottom in 1.5 s; then only the last bar moves, 8 -> 11 of 12 (0.375 s).
    Session(11, 8);
    P* popup = Open();
    EXPECT_TRUE(Active(popup->blockInputMask));
    EXPECT_EQ(Bar(*popup, 5), "8/12");
    engine->RunSeconds(1.4);
    EXPECT_TRUE(Active(popup->blockInputMask));
    EXPECT_EQ(PiggyBankService::FindPayload()->preLevelWinCount, 8);
    engine->RunSeconds(0.2);
    EXPECT_NEAR(popup->scrollRect->verticalNormalizedPosition(), 0.f, 1e-3f);
    EXPECT_EQ(popup->timeUpdateProgressList, std::vector<float>{0.375f});
    EXPECT_EQ(PiggyBankService::FindPayload()->preLevelWinCount, 11);
    EXPECT_TRUE(Active(popup->blockInputMask));
    engine->RunSeconds(0.3);
    EXPECT_FALSE(Active(popup->blockInputMask));
    engine->RunSeconds(0.6);
    EXPECT_EQ(Bar(*popup, 5), "11/12");
    EXPECT_NEAR(popup->piggyBankItems[5]->progressFill->fillAmount(), 11.f / 12.f, 1e-4f);
    EXPECT_EQ(Bar(*popup, 4), "8/8");

    popup->OnClose();
    popup->OnClose();  // once per show
    engine->RunFrames(2);
    P* again = Open();
    EXPECT_EQ(again, popup);  // the rows are reused
    EXPECT_EQ(again->piggyBankItems.size(), 6u);
    engine->RunSeconds(1.6);
    EXPECT_TRUE(again->timeUpdateProgressList.empty());
    EXPECT_FALSE(Active(again->blockInputMask));
}

// No stage reached by the shown wins: no scroll, input free at once while the bars fill.
TEST_F(PiggyBankPopupTest, NothingShownYetReleasesInputAtOnce) {
    Session(4, 0);
    P* popup = Open();
    EXPECT_FALSE(Active(popup->blockInputMask));
    engine->RunSeconds(2.2);
    EXPECT_EQ(Bar(*popup, 3), "4/5");
    EXPECT_EQ(Bar(*popup, 0), "1/1");
}

TEST_F(PiggyBankPopupTest, ClaimTapsByStateAndAClaimGrantsWithItsPlacement) {
    Session(3, 3);
    P* popup = Open();
    engine->RunSeconds(0.2);
    PiggyBankItem& first = *popup->piggyBankItems[0];
    first.OnClickClaimStage();
    EXPECT_EQ(Tip(), Term(PiggyBankItem::PurchaseNowTerm));

    Session(3, 3, 1);
    const int32_t coins = Data().Coin();
    engine->RunSeconds(1.1);  // the tooltip's one-second gap
    first.OnClickClaimStage();
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_EQ(PiggyBankService::FindPayload()->claims, std::vector<int32_t>{0});
    EXPECT_EQ(EarnPlacements().back(), "piggy_bank_1_stage_0");
    EXPECT_TRUE(Active(first.claimedObj));

    engine->RunSeconds(1.1);
    first.OnClickClaimStage();
    EXPECT_EQ(Tip(), Term(PiggyBankItem::AlreadyClaimTerm));
    EXPECT_EQ(Data().Coin(), coins + 100);

    engine->RunSeconds(1.1);
    popup->piggyBankItems[3]->OnClickClaimStage();  // needs 5 wins
    EXPECT_EQ(Tip(), Term(PiggyBankItem::CompleteToClaimTerm));
    FinishWindow();
    engine->RunSeconds(1.1);
    popup->piggyBankItems[3]->OnClickClaimStage();
    EXPECT_EQ(Tip(), Term(PiggyBankItem::EndTooltipTerm));
}

// The claimed row's reward flies as a copy from where the cell was; the cell itself is put away.
TEST_F(PiggyBankPopupTest, AClaimFliesACopyOfTheRowsRewardCell) {
    Session(3, 3, 1);
    P* popup = Open();
    engine->RunSeconds(0.2);
    PiggyBankItem& first = *popup->piggyBankItems[0];
    ResourcesItem* cell = first.resourcesItem.Get();
    ASSERT_NE(cell, nullptr);
    const auto copies = [&] {
        std::vector<platform::Ref<ResourcesItem>> found;
        for (platform::Transform* child : first.transform().children())
            if (auto* item = child->gameObject().GetComponent<ResourcesItem>(); item && item != cell)
                found.emplace_back(item);
        return found;
    };
    ASSERT_TRUE(copies().empty());

    first.OnClickClaimStage();
    EXPECT_FALSE(log->Contains("not built from a template"));
    const auto flying = copies();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetShown().type, cell->GetShown().type);
    EXPECT_EQ(flying[0]->GetShown().amount, cell->GetShown().amount);
    EXPECT_TRUE(flying[0]->gameObject().activeSelf());
    EXPECT_FALSE(cell->gameObject().activeSelf()) << "a claimed row shows no reward";

    platform::Ref<ResourcesItem> copy = flying[0];
    EXPECT_TRUE(engine->RunUntil([&] { return !copy; }, 120)) << "the copy goes once it has faded";
}

// After a purchase the success popup's close runs the unlock over the open popup: the first four
// rows one after another, the others at once, and the flag is cleared so the next show only scrolls.
TEST_F(PiggyBankPopupTest, ThePurchaseUnlockRunsOverTheOpenPopup) {
    Session(2, 2);
    P* popup = Open();
    engine->RunSeconds(0.2);
    Session(2, 2, 1);
    TempData::PurchasedPiggyBank = true;
    auto* thanks = FrameManager::Instance()->Push<PiggyBankPurchaseSuccessPopup>();
    ASSERT_NE(thanks, nullptr);
    thanks->btnClose->OnClicked.Invoke();
    EXPECT_FALSE(TempData::PurchasedPiggyBank);
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(Locked(*popup, row)) << row;
    engine->RunSeconds(0.6);
    EXPECT_TRUE(Locked(*popup, 0));
    EXPECT_FALSE(Locked(*popup, 4));
    EXPECT_FALSE(Locked(*popup, 5));
    engine->RunSeconds(0.15);
    EXPECT_FALSE(Locked(*popup, 0));
    EXPECT_TRUE(Locked(*popup, 1));
    engine->RunSeconds(0.7);
    for (int row = 0; row < 6; ++row) EXPECT_FALSE(Locked(*popup, row)) << row;

    // Without an open popup the close opens one, which plays the unlock when shown.
    popup->Hide(nullptr, true);
    TempData::PurchasedPiggyBank = true;
    thanks = FrameManager::Instance()->Push<PiggyBankPurchaseSuccessPopup>();
    thanks->btnClose->OnClicked.Invoke();
    P* shown = FrameManager::Instance()->CheckShowingFrame<P>();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(TempData::PurchasedPiggyBank);
    EXPECT_TRUE(Locked(*shown, 0));
}

}  // namespace
