// The set and collection reward popups played frame by frame: the set's tile, caption, icon and
// amount in turn and a close that runs once; the collection's rewards laid out by ascending type
// with the badge in its place, its two continue steps, and the fallback badge of a list without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/RewardItem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

bool Shown(platform::GameObject* object) { return object && object->activeSelf(); }
template <class T>
bool Shown(const platform::Ref<T>& part) {
    return part && part->gameObject().activeSelf();
}
bool Shown(const platform::Ref<platform::GameObject>& part) { return Shown(part.Get()); }

class CardRewardPopupsTest : public CardsFixture {
  protected:
    // Runs on the fixture's own album, so the reward amounts expected below come from there. Both
    // templates are registered before a test pushes either popup.
    void SetUp() override {
        CardsFixture::SetUp();
        ASSERT_NE(CardConfig::Config(), nullptr);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        CardAlbumRewardPopup::RegisterTemplate();
        CardCompleteRewardPopup::RegisterTemplate();
        engine->Tick();
    }
    // The popup gets the address of the set, so the caller has to pass an element that outlives
    // it, such as one of the album's. The close count isn't reset here and adds up over a test.
    CardAlbumRewardPopup* PushSet(CardAlbumData& set) {
        return FrameManager::Instance()->Push<CardAlbumRewardPopup>(
            [this, &set](CardAlbumRewardPopup* popup) { popup->Init(&set, [this] { ++closes; }); });
    }
    CardCompleteRewardPopup* PushCollection(std::vector<Reward> rewards) {
        // The list is captured by value, so the lambda owns its rewards and doesn't depend on the
        // caller's temporary.
        return FrameManager::Instance()->Push<CardCompleteRewardPopup>(
            [this, rewards](CardCompleteRewardPopup* popup) { popup->Init([this] { ++closes; }, rewards); });
    }
    int closes = 0;
};

TEST_F(CardRewardPopupsTest, TheSetPopupPresentsInTurnAndClosesOnce) {
    OwnAll();
    CardAlbumData& set = Album().cardAlbums[0];
    CardAlbumRewardPopup* popup = PushSet(set);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtValueReward->text(), "100") << "coins read bare";
    EXPECT_EQ(popup->cardAlbumItem->AlbumData(), &set);
    // The tile plays first; the caption, icon, amount and close wait for it.
    EXPECT_FALSE(Shown(popup->btnClose));
    EXPECT_FALSE(Shown(popup->txtReward));
    ASSERT_TRUE(engine->RunUntil([&] { return Shown(popup->txtReward); }, 300));
    // Checked in the frame the caption appears: Close still hidden at that point shows that the
    // parts come in turn and not together.
    EXPECT_FALSE(Shown(popup->btnClose));
    ASSERT_TRUE(engine->RunUntil([&] { return popup->IsPresentationDone(); }, 300));
    EXPECT_TRUE(Shown(popup->rewardImg));
    EXPECT_TRUE(Shown(popup->txtValueReward));
    EXPECT_TRUE(Shown(popup->btnClose));

    popup->OnClickClose();
    popup->OnClickClose();
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 300));
    // A few frames more, so that a second call caused by the second close would have time to show
    // in the count.
    engine->RunFrames(5);
    EXPECT_EQ(closes, 1);

    // Reused for a set whose reward is not coins: "x" before the amount.
    CardAlbumData& booster = Album().cardAlbums[1];
    // The same view comes back, still carrying the finished state of the first set. Init has to
    // replace the amount and start the presentation over.
    EXPECT_EQ(PushSet(booster), popup);
    EXPECT_EQ(popup->txtValueReward->text(), "x1");
    EXPECT_FALSE(popup->IsPresentationDone());
}

TEST_F(CardRewardPopupsTest, CollectionRewardsLieByAscendingTypeWithTheBadgeInItsPlace) {
    // Given out of order: a card pack, the badge, coins.
    CardCompleteRewardPopup* popup = PushCollection(
        {{Reward::Type::CABronze, 1}, {Reward::Type::Badge, static_cast<int32_t>(BadgeType::CANormal)},
         {Reward::Type::Coins, 1000}});
    ASSERT_NE(popup, nullptr);
    // A badge reward carries its badge type in the amount, as a number, so that amount is not a
    // quantity.
    EXPECT_EQ(popup->GetBadgeTypeReward(), BadgeType::CANormal);
    EXPECT_FALSE(Shown(popup->btnContinue1));
    ASSERT_TRUE(engine->RunUntil([&] { return popup->IsLaidOut(); }, 5));
    std::vector<Reward::Type> order;
    for (const auto& [cell, reward] : popup->LaidOut()) order.push_back(reward.type);
    EXPECT_EQ(order, (std::vector<Reward::Type>{Reward::Type::Coins, Reward::Type::Badge, Reward::Type::CABronze}));
    const auto& laid = popup->LaidOut();
    for (size_t i = 0; i < laid.size(); ++i) {
        // Place i belongs to the i-th reward in sorted order. Here the badge sorts to index 1, so
        // its cell is hidden and the turnable badge has to stand exactly at place 1.
        const platform::Vector3 place = popup->listPosRewardItem[i]->position();
        if (laid[i].second.type == Reward::Type::Badge) {
            EXPECT_FALSE(laid[i].first->gameObject().activeSelf()) << "the badge cell gives its place to the turnable badge";
            EXPECT_EQ(popup->rootBadgeFly->transform().position(), place);
            EXPECT_TRUE(Shown(popup->rootBadgeFly));
        } else {
            EXPECT_TRUE(laid[i].first->gameObject().activeSelf());
            EXPECT_EQ(laid[i].first->transform().position(), place);
        }
    }
    EXPECT_EQ(laid[0].first->Value(), 1000);
    EXPECT_TRUE(Shown(popup->btnContinue1));

    // First continue: the row goes, the badge may be turned and its animation plays.
    BadgeRotateController* badge = popup->badgeRotateController.Get();
    EXPECT_FALSE(badge->CanControl);
    EXPECT_FALSE(popup->badgeAnimator->enabled());
    popup->OnClickContinue1();
    EXPECT_FALSE(Shown(popup->btnContinue1));
    EXPECT_TRUE(badge->CanControl);
    EXPECT_TRUE(popup->badgeAnimator->enabled());
    ASSERT_TRUE(engine->RunUntil([&] { return Shown(popup->btnContinue2); }, 120));
    // The second button can appear while the row is still shrinking; after this wait the scale has
    // to have reached 0.
    engine->RunSeconds(popup->timeScaleReward);
    EXPECT_NEAR(laid[0].first->transform().localScale().x, 0.f, 1e-4f);

    // Second continue: hidden, its action once.
    popup->OnClickContinue2();
    popup->OnClickContinue2();
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 300));
    engine->RunFrames(5);
    EXPECT_EQ(closes, 1);
}

TEST_F(CardRewardPopupsTest, ACollectionWithoutABadgeShowsTheGrandBadgeAndShortListsHideTheirCells) {
    CardCompleteRewardPopup* popup = PushCollection({{Reward::Type::Coins, 1500}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetBadgeTypeReward(), BadgeType::CAGrand);
    // A list without a badge is reported as an error but still presented: the popup falls back to
    // the grand badge. The one coin reward fills one cell, and the badge shows without taking part
    // in the laid-out list.
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, CardCompleteRewardPopup::MissingBadgeError));
    ASSERT_TRUE(engine->RunUntil([&] { return popup->IsLaidOut(); }, 5));
    ASSERT_EQ(popup->LaidOut().size(), 1u);
    int shownCells = 0;
    for (const auto& cell : popup->rewardItems) shownCells += cell->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shownCells, 1) << "cells without a reward stay hidden";
    EXPECT_TRUE(Shown(popup->rootBadgeFly)) << "the fallback badge still shows";
}

}  // namespace
}  // namespace cards_test
