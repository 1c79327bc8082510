// The pass board's stage rows: the tap rules, the statuses a row shows, what its taps do, the
// reward layout, and the timings the board's count-in waits on. Rows are built from the shipped
// row templates.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/FestivePassItem.h"
#include "events/streaks/season_pass/ui/HalloweenPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using Status = TokenItem::ItemStatus;
using F = MasterPassRewardClickFeedback;
using T = Reward::Type;

RewardPreview Single(T type, int32_t amount = 1) {
    RewardPreview preview;
    preview.rewards = std::vector<Reward>{Reward{type, amount, ""}};
    return preview;
}
RewardPreview Chest() {
    RewardPreview preview;
    preview.chestType = ChestType::Level2;
    preview.rewards = std::vector<Reward>{Reward{T::Coins, 50, ""}, Reward{T::AddSlot, 1, ""}};
    return preview;
}

// The tap rules, as tabled: a claimable reward says nothing; stage 0's premium reward without the
// pass opens the activate popup whatever its status; a claimed reward says "collected" unless it
// is a lone card pack; a locked chest or card pack says nothing; a locked premium reward without
// the pass asks to activate it (and to collect keys before the stage is reached).
TEST(MasterPassTapRulesTest, RewardFeedbackFollowsTheTable) {
    struct Case {
        bool premium, purchased;
        Status status;
        bool reached, chest, cardPack;
        int32_t stage;
        F expected;
    };
    const Case cases[] = {
        {false, false, Status::CanClaim, true, false, false, 3, F::None},
        {true, true, Status::CanClaim, true, false, false, 0, F::None},
        {true, false, Status::Lock, true, false, false, 0, F::OpenActivatePopup},
        {true, false, Status::Lock, true, true, true, 0, F::OpenActivatePopup},
        {true, false, Status::Claimed, true, false, false, 0, F::OpenActivatePopup},
        {false, false, Status::Lock, false, false, false, 0, F::CollectKeys},
        {false, false, Status::Claimed, true, false, false, 2, F::Collected},
        {true, true, Status::Claimed, true, true, false, 2, F::Collected},
        {false, false, Status::Claimed, true, false, true, 2, F::None},
        {false, false, Status::Lock, false, true, false, 4, F::None},
        {true, false, Status::Lock, false, false, true, 4, F::None},
        {true, false, Status::Lock, false, false, false, 5, F::CollectKeysAndActivatePass},
        {true, false, Status::Lock, true, false, false, 5, F::ActivatePass},
        {true, true, Status::Lock, false, false, false, 5, F::CollectKeys},
        {false, true, Status::Lock, false, false, false, 5, F::CollectKeys},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterPassRewardClickFeedbackPolicy::Resolve(c.premium, c.purchased, c.status, c.reached, c.chest,
                                                               c.cardPack, c.stage),
                  c.expected)
            << "premium " << c.premium << " purchased " << c.purchased << " status " << static_cast<int>(c.status)
            << " reached " << c.reached << " chest " << c.chest << " card " << c.cardPack << " stage " << c.stage;
}

TEST(MasterPassTapRulesTest, TheBonusBankAsksForThePassThenForKeysUntilFull) {
    using B = MasterPassBonusBankFeedback;
    EXPECT_EQ(MasterPassBonusBankFeedbackPolicy::Resolve(false, 3000, 3000), B::ActivatePass);
    EXPECT_EQ(MasterPassBonusBankFeedbackPolicy::Resolve(true, 2999, 3000), B::CollectKeys);
    EXPECT_EQ(MasterPassBonusBankFeedbackPolicy::Resolve(true, 3000, 3000), B::Full);
    EXPECT_EQ(MasterPassBonusBankFeedbackPolicy::Resolve(true, 3150, 3000), B::Full);
}

TEST(MasterPassTapRulesTest, OnlyACardPackAloneCountsAsACardPack) {
    EXPECT_TRUE(MasterPassItemHelper::IsOnlyCardPack({Reward{T::CASilver, 1, ""}}));
    EXPECT_TRUE(MasterPassItemHelper::IsOnlyCardPack({Reward{T::CAGold, 1, ""}}));
    EXPECT_FALSE(MasterPassItemHelper::IsOnlyCardPack({Reward{T::Frame, 1, ""}}));
    EXPECT_FALSE(MasterPassItemHelper::IsOnlyCardPack({Reward{T::CARuby, 1, ""}, Reward{T::Coins, 5, ""}}));
    EXPECT_FALSE(MasterPassItemHelper::IsOnlyCardPack({}));
}

class MasterPassItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        MasterPassItem::RegisterTemplates();
        KitTooltipManager::ResetForTests();
        engine->RunFrames(1);
    }
    void TearDown() override {
        MasterPassService::_isTimeSkipper = false;
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
        engine.reset();
    }

    template <class Row = MasterPassItem>
    Row* Build(const std::string& name, int32_t index) {
        platform::GameObject* made = platform::Templates::Build(name);
        EXPECT_NE(made, nullptr) << name;
        Row* row = made ? dynamic_cast<Row*>(made->GetComponent<MasterPassItem>()) : nullptr;
        EXPECT_NE(row, nullptr) << name;
        if (row) row->SetIndex(index, false);
        return row;
    }
    // Binds the row as the board does, counting the claims and card tooltips.
    void Bind(MasterPassItem* row, const RewardPreview& free, const RewardPreview& premium) {
        row->InitReward(&payload, free, premium, [this](ResourcesItem*) { ++freeClaims; },
                        [this](ResourcesItem*) { ++premiumClaims; },
                        [this](platform::Vector3, Reward::Type) { ++cardTooltips; });
    }
    static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }
    static bool Shown(const platform::Ref<KitButton>& button) { return button && button->gameObject().activeSelf(); }
    static void Tap(const platform::Ref<ResourcesItem>& view) { view->button->Press(); }
    // The text of the tooltip a tap on the view opened: "" when none opened, kRewardsTooltip for
    // the bubble of a chest's rewards.
    static constexpr const char* kRewardsTooltip = "<rewards>";
    std::string TooltipAfterTap(const platform::Ref<ResourcesItem>& view) {
        TooltipContainer::ResetForTests();
        Tap(view);
        if (!TooltipContainer::IsShowing()) return {};
        return TooltipContainer::CurrentText().empty() ? kRewardsTooltip : TooltipContainer::CurrentText();
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    MasterPassPayload payload;
    int freeClaims = 0, premiumClaims = 0, cardTooltips = 0;
};

// A width left at 0 in a template shows at the default 650; each feedback takes its own width.
TEST_F(MasterPassItemTest, TooltipWidthsComeFromTheRowWithZeroShownAt650) {
    MasterPassItem* row = Build("MasterPassItem", 3);
    row->claimedTooltipWidth = 0.f;
    row->passUnlockedNoKeyTooltipWidth = 420.f;
    row->freeNoKeyTooltipWidth = 510.f;
    row->passLockedTooltipWidth = -5.f;
    struct Case {
        F feedback;
        bool premium, purchased;
        float width;
    };
    const Case cases[] = {
        {F::Collected, false, false, 650.f},           {F::CollectKeys, true, true, 420.f},
        {F::CollectKeys, true, false, 510.f},          {F::CollectKeys, false, true, 510.f},
        {F::ActivatePass, true, false, 650.f},         {F::CollectKeysAndActivatePass, true, false, 650.f},
        {F::None, false, false, 650.f},                {F::OpenActivatePopup, true, false, 650.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(row->GetRewardClickFeedbackWidth(c.feedback, c.premium, c.purchased), c.width)
            << static_cast<int>(c.feedback) << " premium " << c.premium << " purchased " << c.purchased;
    EXPECT_EQ(MasterPassItem::GetRewardClickFeedbackText(F::None), "");
    EXPECT_EQ(MasterPassItem::GetRewardClickFeedbackText(F::Collected),
              TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_REWARD_TOOLTIP_COLLECTED"));
}

// Each reward is placed by its first reward's type, mirrored between the free (left) and the
// premium (right) side; a chest only moves its icon; other types keep the cell's own layout.
TEST_F(MasterPassItemTest, RewardsAreLaidOutByTypeAndSide) {
    MasterPassItem* row = Build("MasterPassItem", 2);
    ResourcesItem& cell = *row->freeItem;
    struct Case {
        RewardPreview preview;
        bool left;
        platform::Vector2 icon, text;
        std::optional<platform::Vector3> size;  // none: as the cell left it
    };
    const Case cases[] = {
        {Single(T::Coins, 50), true, {-0.6f, -7.5f}, {-0.6f, -55}, std::nullopt},
        {Single(T::Coins, 50), false, {0.6f, -7.5f}, {0.6f, -55}, std::nullopt},
        {Single(T::HeartTime, 30), true, {-3.3f, 14}, {-3.3f, -55}, platform::Vector3{0.9f, 0.9f, 0}},
        {Single(T::AddSlot, 1), true, {-2, 12}, {-3.2f, -55}, platform::Vector3{0.8f, 0.8f, 0}},
        {Single(T::RvTicket, 1), false, {2, 12}, {3.2f, -55}, platform::Vector3{0.8f, 0.8f, 0}},
        {Single(T::Clean, 1), true, {-3.5f, 12.8f}, {-3.2f, -55}, platform::Vector3{0.9f, 0.9f, 0}},
        {Single(T::MagicBox, 1), false, {3.5f, 12.8f}, {3.2f, -55}, platform::Vector3{0.8f, 0.8f, 0}},
        {Single(T::CARainbow, 1), true, {0, 12.8f}, {-3.2f, -55}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preview.Primary()->type));
        cell.Set(c.preview, "master_pass", false, false, 1.f);
        const platform::Vector3 before = cell.IconRectTransform()->localScale();
        MasterPassItemHelper::SetResourceItemPosition(cell, c.preview, c.left);
        EXPECT_EQ(cell.IconRectTransform()->anchoredPosition(), c.icon);
        EXPECT_EQ(cell.AmountTextRectTransform()->anchoredPosition(), c.text);
        EXPECT_EQ(cell.IconRectTransform()->localScale(), c.size.value_or(before));
    }
    cell.Set(Single(T::Frame, 1), "master_pass", false, false, 1.f);
    const platform::Vector2 framePlace = cell.IconRectTransform()->anchoredPosition();
    MasterPassItemHelper::SetResourceItemPosition(cell, Single(T::Frame, 1), true);
    EXPECT_EQ(cell.IconRectTransform()->anchoredPosition(), framePlace);
    cell.Set(Chest(), "master_pass", false, false, 1.f);
    MasterPassItemHelper::SetResourceItemPosition(cell, Chest(), false);
    EXPECT_EQ(cell.IconRectTransform()->anchoredPosition(), (platform::Vector2{0, -6}));
}

// Per status, each side shows only its own mark; a claimable reward claims on a tap on the reward
// or on its claim button (the claim button hides), a locked one explains in a tooltip, a claimed
// one says it was collected; the fill bar lights from the reached stages; the mask marks the
// current one.
TEST_F(MasterPassItemTest, EachStatusShowsItsMarksAndTapsDoWhatTheStatusSays) {
    MasterPassItem* row = Build("MasterPassItem", 3);
    Bind(row, Single(T::Coins, 50), Single(T::Clean, 2));
    const std::string collectKeys = TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_REWARD_TOOLTIP_COLLECT_KEYS");

    row->SetStatus(&payload, Status::Lock, Status::Lock, true, false, false);
    EXPECT_FALSE(Shown(row->freeClaimObj));
    EXPECT_FALSE(Shown(row->freeLockObj)) << "the free side never shows a lock";
    EXPECT_TRUE(Shown(row->premiumLockObj));
    EXPECT_FALSE(Shown(row->freeTickObj));
    EXPECT_FALSE(row->fillStageImage->gameObject().activeSelf());
    EXPECT_TRUE(Shown(row->currentMaskObj));
    EXPECT_EQ(TooltipAfterTap(row->freeItem), collectKeys);
    EXPECT_EQ(TooltipAfterTap(row->premiumItem),
              MasterPassService::LocalizePassTerm("MASTER_PASS_REWARD_TOOLTIP_COLLECT_KEYS_AND_ACTIVATE_PASS"));
    EXPECT_EQ(freeClaims + premiumClaims, 0);

    row->SetStatus(&payload, Status::CanClaim, Status::Lock, false, false, false);
    EXPECT_TRUE(Shown(row->freeClaimObj));
    EXPECT_TRUE(row->fillStageImage->gameObject().activeSelf());
    EXPECT_FALSE(Shown(row->currentMaskObj));
    EXPECT_EQ(TooltipAfterTap(row->premiumItem),
              MasterPassService::LocalizePassTerm("MASTER_PASS_REWARD_TOOLTIP_ACTIVATE_PASS"))
        << "a reached stage only asks for the pass";
    EXPECT_EQ(TooltipAfterTap(row->freeItem), "") << "a claimable reward claims, it explains nothing";
    EXPECT_EQ(freeClaims, 1);
    EXPECT_FALSE(Shown(row->freeClaimObj));

    payload.purchasePremiumPass = true;
    row->SetStatus(&payload, Status::Claimed, Status::CanClaim, false, false, false);
    EXPECT_TRUE(Shown(row->freeTickObj));
    EXPECT_FALSE(Shown(row->premiumLockObj));
    EXPECT_TRUE(Shown(row->premiumClaimObj));
    EXPECT_EQ(TooltipAfterTap(row->freeItem), TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_REWARD_TOOLTIP_COLLECTED"));
    row->premiumClaimObj->UiButton()->Press();
    EXPECT_EQ(premiumClaims, 1);
    EXPECT_FALSE(Shown(row->premiumClaimObj));
    row->premiumClaimObj->UiButton()->Press();  // hidden: no second claim
    EXPECT_EQ(premiumClaims, 1);

    // With the pass bought, a locked premium reward asks for keys only; the lock is gone.
    row->SetStatus(&payload, Status::Lock, Status::Lock, false, false, false);
    EXPECT_FALSE(Shown(row->premiumLockObj));
    EXPECT_EQ(TooltipAfterTap(row->premiumItem), collectKeys);
}

// A chest claims through its claim button and the board's chest slot; a tap on it shows its
// rewards, claimable or locked. The tutorial's press claims only what can be claimed.
TEST_F(MasterPassItemTest, ChestsClaimThroughTheClaimButtonAndTheTutorialPressClaimsOnlyWhenClaimable) {
    MasterPassItem* row = Build("MasterPassItem", 4);
    Bind(row, Chest(), Single(T::Coins, 80));
    row->SetStatus(&payload, Status::CanClaim, Status::Lock, false, false, false);
    EXPECT_EQ(TooltipAfterTap(row->freeItem), kRewardsTooltip) << "a tap on the chest shows what is in it";
    EXPECT_EQ(freeClaims, 0);
    row->ClickFreeItem();
    EXPECT_EQ(freeClaims, 1);
    row->SetStatus(&payload, Status::Claimed, Status::Lock, false, false, false);
    row->ClickFreeItem();
    EXPECT_EQ(freeClaims, 1);

    // A locked chest shows its rewards, with no text of its own.
    row->SetStatus(&payload, Status::Lock, Status::Lock, false, false, false);
    EXPECT_EQ(TooltipAfterTap(row->freeItem), kRewardsTooltip);

    // Rebound with a plain reward, the old chest slot is gone: the reward claims through its own.
    Bind(row, Single(T::Coins, 40), Single(T::Coins, 80));
    row->SetStatus(&payload, Status::CanClaim, Status::Lock, false, false, false);
    row->freeClaimObj->UiButton()->Press();
    EXPECT_EQ(freeClaims, 2);
}

// A lone card pack: no tooltip once claimed and none while locked; a tap on it asks the board for
// the card-pack tooltip instead. The Festive rows never do.
TEST_F(MasterPassItemTest, CardPacksAskForTheCardTooltipExceptOnFestiveRows) {
    for (const char* name : {"MasterPassItem", "FestivePassItem"}) {
        SCOPED_TRACE(name);
        cardTooltips = 0;
        MasterPassItem* row = Build(name, 6);
        Bind(row, Single(T::CASilver), Single(T::CAGold));
        payload.purchasePremiumPass = false;
        row->SetStatus(&payload, Status::Lock, Status::Lock, false, false, false);
        EXPECT_EQ(TooltipAfterTap(row->freeItem), "");
        EXPECT_EQ(TooltipAfterTap(row->premiumItem), "");
        row->SetStatus(&payload, Status::Claimed, Status::Lock, false, false, false);
        EXPECT_EQ(TooltipAfterTap(row->freeItem), "") << "a claimed card pack says nothing";
        EXPECT_EQ(cardTooltips, std::string(name) == "MasterPassItem" ? 2 : 0);
    }
}

// Stage 0's locked premium reward opens the activate popup; while the pass is blocked by a time
// cheat the press shows the clock notice for 3 s instead, once however many handlers it reaches.
// Above stage 0 the lock shakes.
TEST_F(MasterPassItemTest, StageZeroLockedPremiumUnderATimeCheatShowsTheClockNoticeOnce) {
    MasterPassItem* row = Build("MasterPassItem", 0);
    Bind(row, Single(T::Coins, 20), Single(T::Coins, 100));
    row->SetStatus(&payload, Status::CanClaim, Status::Lock, false, false, false);
    MasterPassService::_isTimeSkipper = true;
    Tap(row->premiumItem);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown().front(), TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"));
    engine->RunSeconds(2.9f);
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    engine->RunSeconds(0.2f);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
    EXPECT_EQ(premiumClaims, 0);

    // Lifted: no notice (the popup comes from the activate popup's own push).
    MasterPassService::_isTimeSkipper = false;
    engine->RunSeconds(1.1f);
    Tap(row->premiumItem);
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);

    MasterPassItem* later = Build("MasterPassItem", 5);
    Bind(later, Single(T::Coins, 20), Single(T::Coins, 100));
    later->SetStatus(&payload, Status::Lock, Status::Lock, false, false, false);
    Tap(later->premiumItem);
    platform::Animator* lock = later->premiumLockObj->GetComponent<platform::Animator>();
    EXPECT_EQ(lock->GetCurrentStateName(0), MasterPassItem::LockShakeState);
}

// Stage 0 shows the star for the number and the stage-zero panel for the premium reward, whose
// view is hidden there; other stages show their number and the reward.
TEST_F(MasterPassItemTest, StageZeroShowsTheStarAndThePanelInPlaceOfThePremiumReward) {
    for (const char* name : {"MasterPassItem", "HalloweenPassItem", "SummerPassItem"}) {
        SCOPED_TRACE(name);
        MasterPassItem* zero = Build(name, 0);
        Bind(zero, Single(T::Coins, 20), Single(T::Coins, 100));
        MasterPassItem* three = Build(name, 3);
        Bind(three, Single(T::Coins, 20), Single(T::Coins, 100));
        EXPECT_TRUE(Shown(zero->starObj));
        EXPECT_EQ(zero->txtIndex->text(), "");
        EXPECT_FALSE(Shown(three->starObj));
        EXPECT_EQ(three->txtIndex->text(), "3");
        const std::string normal = std::string(name) == "MasterPassItem" ? "StageZeroPremiumPanel" : "StageZeroPremiumItem";
        EXPECT_TRUE(zero->transform().Find(normal)->gameObject().activeSelf());
        EXPECT_FALSE(zero->transform().Find(normal + "CA")->gameObject().activeSelf());
        EXPECT_FALSE(three->transform().Find(normal)->gameObject().activeSelf());
        EXPECT_EQ(zero->premiumItem->iconImage->color().a, 0.f);
        EXPECT_EQ(three->premiumItem->iconImage->color().a, 1.f);
    }
    FestivePassItem* festive = Build<FestivePassItem>("FestivePassItem", 0);
    Bind(festive, Single(T::Coins, 20), Single(T::Coins, 100));
    EXPECT_EQ(festive->freeItem->iconImage->sprite(), festive->fixedSpriteFirstFree);
    EXPECT_EQ(festive->premiumItem->iconImage->sprite(), festive->fixedSpriteFirstPremium);
}

// What the board's count-in waits on: the highlight goes out over its state's length and comes in
// with the callback at a third of it; the stage fill fills over the given time; a claim button
// pops in; the bought pass's unlock hides the lock when its animation has played.
TEST_F(MasterPassItemTest, AnimationsCallBackAfterTheirStatesAndTheLockHidesOnceUnlocked) {
    MasterPassItem* row = Build("MasterPassItem", 2);
    Bind(row, Single(T::Coins, 20), Single(T::Coins, 100));
    row->SetStatus(&payload, Status::Lock, Status::Lock, true, false, false);
    platform::Transform& background = row->animator->transform();
    EXPECT_EQ(background.localScale().x, 1.f) << "the current stage is highlighted";

    bool out = false;
    row->PlayAnimationBackgroundOut([&] { out = true; });
    const float outLength = row->animator->GetCurrentAnimatorStateInfo(0).length;
    ASSERT_GT(outLength, 0.1f);
    engine->RunSeconds(outLength - 0.05f);
    EXPECT_FALSE(out);
    engine->RunSeconds(0.1f);
    EXPECT_TRUE(out);
    EXPECT_EQ(background.localScale().x, 0.f);

    bool in = false;
    row->PlayAnimationBackgroundIn([&] { in = true; });
    const float inLength = row->animator->GetCurrentAnimatorStateInfo(0).length;
    engine->RunSeconds(inLength / 3.f - 0.05f);
    EXPECT_FALSE(in);
    engine->RunSeconds(0.1f);
    EXPECT_TRUE(in);
    engine->RunSeconds(inLength);
    EXPECT_NEAR(background.localScale().x, 1.f, 1e-4f);

    row->ForceActiveHighlightOfIndex(0.175f);
    EXPECT_EQ(row->fillStageImage->fillAmount(), 0.f);
    EXPECT_TRUE(row->fillStageImage->gameObject().activeSelf());
    engine->RunSeconds(0.2f);
    EXPECT_EQ(row->fillStageImage->fillAmount(), 1.f);

    // A claim button the board asks to animate pops in from nothing over half a second.
    row->SetStatus(&payload, Status::CanClaim, Status::Lock, false, false, true);
    platform::Transform& claim = row->freeClaimObj->transform();
    EXPECT_EQ(claim.localScale().x, 0.f);
    engine->RunSeconds(0.55f);
    EXPECT_NEAR(claim.localScale().x, 1.f, 1e-4f);

    row->ForcePlayAnimationUnlock();
    EXPECT_TRUE(Shown(row->premiumLockObj));
    engine->RunSeconds(0.7f);
    EXPECT_FALSE(Shown(row->premiumLockObj));

    // A row the board hid cannot wait: the callback comes at once.
    row->gameObject().SetActive(false);
    bool hiddenOut = false;
    row->PlayAnimationBackgroundOut([&] { hiddenOut = true; });
    EXPECT_TRUE(hiddenOut);
}

}  // namespace
