// The anniversary board popup on a fake frame clock with the shipped stages and boards: a tap
// without pickaxes, the order and timing of tap, gift animation, stage completion and board slide
// (taps ignored meanwhile), a hide in the middle of a stage's flow and the reopening that finishes
// it, the last stage, and which stage rewards open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "framework/kit/KitPool.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/json/Record.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace anniversary_popup_test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

constexpr float kFrame = 1.f / 60.f;

// The popup with a board of plain rectangles in place of the authored one: a board and a header
// per stage (600 wide, in a 1000-wide area), one gift picture and one header slot per gift.
class TracePopup : public AnniversaryPopup {
  public:
    std::vector<platform::Ref<RectTransform>> boards, headers, gifts, slots, blocks;

  protected:
    platform::Transform* BlockTransform(int32_t blockId) const override { return At(blocks, blockId); }
    platform::Transform* GiftOnBoard(int32_t giftId) const override { return At(gifts, giftId); }
    platform::Transform* GiftSlotInHeader(int32_t giftId) const override { return At(slots, giftId); }
    RectTransform* StageBoardRect(int32_t stageId) const override { return At(boards, stageId); }
    RectTransform* StageHeaderRect(int32_t stageId) const override { return At(headers, stageId); }

  private:
    template <class T>
    static T* At(const std::vector<platform::Ref<T>>& list, int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index].Get() : nullptr;
    }
};

class AnniversaryPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 12, 16, 10, 0, 0, DateTimeKind::Local).ToUniversalTime());
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped stages and boards
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom();
        ForgetStatics();
        auto record = GameData::CreateGameData();
        record->level = 40;
        GameData::Install(std::move(record));
        for (const char* name : {AnniversaryPopup::BreakVfxTemplate, AnniversaryPopup::GiftBoardVfxTemplate,
                                 AnniversaryPopup::GiftHeaderVfxTemplate, AnniversaryPopup::TemplateName,
                                 AnniversaryPopup::FlowTemplateName, PurchaseSuccessPopup::TemplateName})
            if (!platform::Templates::Has(name)) added.push_back(name);
        AnniversaryPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();

        UserEventCycleSnapshot cycle;
        cycle.eventId = AnniversaryService::EventId;
        cycle.joined = true;
        cycle.cycleStartLocal = DateTime(2026, 12, 15, 0, 0, 0, DateTimeKind::Local);
        cycle.cycleEndLocal = DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Local);
        AnniversaryService::InitPayload(cycle);
        AnniversaryService::StartMinigameSession();
    }
    void TearDown() override {
        if (root) platform::Object::DestroyImmediate(root);
        KitPool::Clear();
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        AnniversaryTimeProvider::ResetRunState();
        KitTooltipManager::ResetForTests();
        RuzIRE::ClearSentEvents();
        TempData::IsTimeSkipper = false;
        TempData::IsPauseUpdateCoinBar = false;
    }

    // The stored progress: the stage, its remaining blocks and collected gifts, and the pickaxes.
    void Progress(int32_t stage, std::vector<int32_t> remaining, std::vector<int32_t> collected, int32_t pickaxes,
                  std::vector<int32_t> claimed = {}) {
        AnniversaryProgressData progress;
        progress.Pickaxes = pickaxes;
        progress.CurrentStage = stage;
        progress.RemainingBlockIds = std::move(remaining);
        progress.CollectedItemIds = std::move(collected);
        progress.ClaimedStageIds = std::move(claimed);
        engine->Store()->SetString(AnniversaryService::ProgressKey, platform::JsonUtility::ToJson(progress));
    }
    static AnniversaryProgressData Stored() { return AnniversaryService::GetProgressData(); }

    static RectTransform* Rect(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, &parent.transform());
        auto* rect = object->GetComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }

    TracePopup& MakePopup(bool withFinalView = false) {
        root = GameObject::CreateWith<RectTransform>("AnniversaryPopup");
        root->SetActive(false);
        auto* popup = root->AddComponent<TracePopup>();
        GameObject* counter = &Rect(*root, "Pickaxes", {-300, 800}, {300, 100})->gameObject();
        label = Rect(*counter, "TxtPickaxes", {0, 0}, {280, 90})->gameObject().AddComponent<platform::Text>();
        label->SetColor({1, 1, 1, 1});
        popup->txtTokens = {label};
        GameObject* blocker = &Rect(*root, "InteractionBlocker", {0, 0}, {1080, 1920})->gameObject();
        blocker->SetActive(false);
        popup->interactionBlockerPanel = blocker;
        GameObject* area = &Rect(*root, "BoardArea", {0, 0}, {1000, 1200})->gameObject();
        for (int stage = 0; stage < 4; ++stage) {
            popup->boards.emplace_back(Rect(*area, "Board" + std::to_string(stage), {0, -100}, {600, 600}));
            popup->headers.emplace_back(Rect(*area, "Header" + std::to_string(stage), {0, 450}, {600, 150}));
        }
        for (int gift = 0; gift < 5; ++gift) {
            popup->gifts.emplace_back(Rect(popup->boards[0]->gameObject(), "Gift" + std::to_string(gift),
                                           {gift * 100.f, 0}, {100, 100}));
            popup->slots.emplace_back(Rect(popup->headers[0]->gameObject(), "Slot" + std::to_string(gift),
                                           {gift * 100.f, 0}, {80, 80}));
        }
        for (int block = 0; block < 36; ++block)
            popup->blocks.emplace_back(Rect(popup->boards[0]->gameObject(), "Block" + std::to_string(block),
                                            {0, 0}, {100, 100}));
        popup->breakParticlePrefab = platform::Templates::Build(AnniversaryPopup::BreakVfxTemplate, &root->transform(), true);
        popup->giftBoardCompleteVfxPrefab =
            platform::Templates::Build(AnniversaryPopup::GiftBoardVfxTemplate, &root->transform(), true);
        popup->giftHeaderRevealVfxPrefab =
            platform::Templates::Build(AnniversaryPopup::GiftHeaderVfxTemplate, &root->transform(), true);
        if (withFinalView)
            popup->finalCompletionView = Rect(*root, "Final", {0, 0}, {1080, 1920})
                                             ->gameObject()
                                             .AddComponent<AnniversaryFinalCompletionView>();
        root->SetActive(true);
        popup->OnShow(nullptr, true);
        return *popup;
    }

    static int Sent(const std::string& name) {
        const auto sent = RuzIRE::SentFirebaseEvents();
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }

    // Frames until the condition holds (at most maxFrames); answers the seconds it took.
    float Until(const std::function<bool()>& condition, int maxFrames = 600) {
        const float start = platform::Time::time();
        EXPECT_TRUE(engine->RunUntil(condition, maxFrames));
        return platform::Time::time() - start;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> added;
    GameObject* root = nullptr;
    platform::Text* label = nullptr;
};

// Stage 0 of the shipped boards is 4 x 4 with gifts at [0, 1], [6, 7, 10, 11] and [12]; the other
// blocks are plain ice.

TEST_F(AnniversaryPopupTest, WithoutAPickaxeATapShowsTheTooltipAndFlashesRedSpendingNothing) {
    Progress(0, {2, 3, 12, 15}, {0, 1}, 1);
    TracePopup& popup = MakePopup();
    EXPECT_EQ(label->text(), "1");

    popup.OnBlockHit(15);  // plain ice, the last pickaxe
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(Stored().RemainingBlockIds, (std::vector<int32_t>{2, 3, 12}));
    EXPECT_TRUE(KitTooltipManager::Shown().empty());
    EXPECT_FALSE(popup.IsResolvingBlockHit()) << "a plain block waits for nothing";

    popup.OnBlockHit(12);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], TMPLocalizeUtils::GetLocalizedString(AnniversaryPopup::NoPickaxeTerm));
    EXPECT_NE(KitTooltipManager::Shown()[0], AnniversaryPopup::NoPickaxeTerm) << "the term is translated";
    EXPECT_EQ(Stored().RemainingBlockIds, (std::vector<int32_t>{2, 3, 12})) << "nothing broken";
    EXPECT_EQ(Stored().Pickaxes, 0);
    Until([&] { return label->color().g < 0.5f; }, 10);  // turning red
    // The flash settles back on the label's own colour and place.
    Until([&] { return label->color() == platform::Color(1, 1, 1, 1) && !platform::Tweens::IsTweening(label); }, 60);
    auto* rect = dynamic_cast<RectTransform*>(&label->transform());
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(rect->localScale(), platform::Vector3(1, 1, 1));
}

TEST_F(AnniversaryPopupTest, ABlockAlreadyBrokenIsIgnoredWhilePickaxesRemain) {
    Progress(0, {2, 3, 12}, {0, 1}, 3);
    TracePopup& popup = MakePopup();
    popup.OnBlockHit(15);
    EXPECT_EQ(Stored().Pickaxes, 3);
    EXPECT_TRUE(KitTooltipManager::Shown().empty());
}

// The last gift of stage 0 under block 12, plain ice at 13, 14 and 15 left over.
TEST_F(AnniversaryPopupTest, TapToSlideRunsHitGiftCompletionAndSlideInOrderIgnoringTaps) {
    Progress(0, {12, 13, 14, 15}, {0, 1}, 5);
    TracePopup& popup = MakePopup();
    RectTransform* oldBoard = popup.boards[0].Get();
    RectTransform* newBoard = popup.boards[1].Get();
    RectTransform* newHeader = popup.headers[1].Get();
    platform::Transform* gift = popup.gifts[2].Get();
    platform::Transform* giftParent = gift->parent();
    const int giftIndex = gift->GetSiblingIndex();

    popup.OnBlockHit(12);
    EXPECT_EQ(label->text(), "4");
    EXPECT_TRUE(popup.IsResolvingBlockHit());
    EXPECT_TRUE(popup.IsAnimatingGift());
    EXPECT_TRUE(popup.IsInteractionBlocked());
    EXPECT_EQ(popup.LiveEffectCount(), 1) << "the break of the tapped block";

    // Taps during the gift animation do nothing.
    engine->RunFrames(5);
    popup.OnBlockHit(13);
    EXPECT_EQ(Stored().Pickaxes, 4);
    EXPECT_EQ(Stored().RemainingBlockIds, (std::vector<int32_t>{13, 14, 15}));

    // The gift pops, holds and vanishes on the board (0.34 s), the header slot shows after 0.03 s
    // and pops and settles (0.38 s).
    const float gifting = 5 * kFrame + Until([&] { return !popup.IsAnimatingGift(); });
    EXPECT_NEAR(gifting, 0.75f, 6 * kFrame);
    EXPECT_EQ(gift->parent(), giftParent) << "the picture is back in its place";
    EXPECT_EQ(gift->GetSiblingIndex(), giftIndex);
    EXPECT_EQ(popup.slots[2]->localScale(), platform::Vector3(1, 1, 1));

    // Then at once: the rest of the ice breaks with an effect per block, the stage is sent and
    // the record advances.
    EXPECT_TRUE(popup.IsCompletingStage());
    EXPECT_EQ(Sent("birthday_box_stage_1"), 1);
    EXPECT_EQ(Stored().CurrentStage, 1);
    EXPECT_GE(popup.LiveEffectCount(), 3 + 2) << "three auto-broken blocks and the two gift effects";

    // 1.5 s later the new board jumps to the left by the slide distance (the area's 1000 + the
    // board's 600 + 80) and slides in over 0.45 s, the old one out to the right.
    const Vector2 home = newBoard->anchoredPosition();
    const float waited = Until([&] { return newBoard->anchoredPosition() != home; });
    EXPECT_NEAR(waited, 1.5f, 3 * kFrame);
    // (The slide's first frame has already moved it a little.)
    EXPECT_NEAR(newBoard->anchoredPosition().x, home.x - 1680.f, 10.f);
    EXPECT_NEAR(newHeader->anchoredPosition().x, -1680.f, 10.f);
    popup.OnBlockHit(0);
    EXPECT_EQ(Stored().Pickaxes, 4) << "no tap during the slide";
    engine->RunFrames(13);
    EXPECT_GT(oldBoard->anchoredPosition().x, 100.f) << "the old board moves out to the right";
    const float sliding = 13 * kFrame + Until([&] { return !popup.IsCompletingStage(); });
    EXPECT_NEAR(sliding, 0.45f, 3 * kFrame);
    EXPECT_EQ(newBoard->anchoredPosition(), home);
    EXPECT_EQ(oldBoard->anchoredPosition(), Vector2(0, -100)) << "the old board is back in place for later";
    EXPECT_FALSE(popup.IsInteractionBlocked());
    EXPECT_FALSE(popup.IsResolvingBlockHit());

    // Taps count again on the new board.
    popup.OnBlockHit(24);
    EXPECT_EQ(Stored().Pickaxes, 3);
}

TEST_F(AnniversaryPopupTest, ReopeningAfterAHideBetweenTheLastGiftAndTheAdvanceFinishesTheStageWithoutItsAnalytics) {
    Progress(0, {12, 13}, {0, 1}, 5);
    TracePopup& popup = MakePopup();
    platform::Transform* gift = popup.gifts[2].Get();
    platform::Transform* giftParent = gift->parent();
    popup.OnBlockHit(12);
    engine->RunFrames(8);  // in the middle of the gift's pop
    ASSERT_TRUE(popup.IsAnimatingGift());
    popup.Hide(nullptr, true);

    EXPECT_FALSE(popup.IsAnimatingGift());
    EXPECT_FALSE(popup.IsResolvingBlockHit());
    EXPECT_FALSE(popup.IsCompletingStage());
    EXPECT_FALSE(popup.IsInteractionBlocked());
    EXPECT_EQ(popup.LiveEffectCount(), 0);
    EXPECT_EQ(gift->parent(), giftParent);
    EXPECT_EQ(gift->localScale(), platform::Vector3(1, 1, 1)) << "the half-played pop is undone";
    EXPECT_EQ(Stored().CurrentStage, 0) << "the stage did not advance";
    EXPECT_TRUE(AnniversaryService::IsCurrentStageCompleted());

    popup.OnShow(nullptr, true);
    EXPECT_TRUE(popup.IsCompletingStage()) << "the show resumes the stage's flow";
    EXPECT_EQ(Stored().CurrentStage, 1);
    EXPECT_TRUE(Stored().RemainingBlockIds.size() == 25u) << "the next board is prepared";
    Until([&] { return !popup.IsCompletingStage(); });
    EXPECT_EQ(Sent("birthday_box_stage_1"), 0) << "no stage analytics on the resumed flow";
    EXPECT_EQ(Sent("birthday_box_popup_open"), 2);
    EXPECT_EQ(Sent("birthday_box_popup_close"), 1);
}

// Stage 3 (the last of four) is 6 x 6; its last gift lies under block 35.
TEST_F(AnniversaryPopupTest, TheLastStageDiscardsThePickaxesAndShowsTheFinalView) {
    Progress(3, {34, 35}, {0, 1, 2, 3}, 6, {0, 1, 2});
    TracePopup& popup = MakePopup(true);
    ASSERT_TRUE(popup.finalCompletionView);
    EXPECT_FALSE(popup.finalCompletionView->IsShown());
    popup.OnBlockHit(35);
    Until([&] { return !popup.IsResolvingBlockHit(); });
    EXPECT_EQ(Stored().Pickaxes, 0) << "leftover pickaxes are discarded";
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(Stored().CurrentStage, 4);
    EXPECT_TRUE(popup.finalCompletionView->IsShown());
    EXPECT_EQ(Sent("birthday_box_stage_4"), 1);

    // The last stage's reward afterwards: presented, then the final view again.
    popup.OnOpenStageReward(3);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    PurchaseSuccessPopup* presentation = nullptr;
    Until([&] { return (presentation = platform::FindObjectOfType<PurchaseSuccessPopup>()) != nullptr; }, 10);
    ASSERT_NE(presentation, nullptr);
    EXPECT_TRUE(popup.IsCompletingStage()) << "waits for the presentation";
    presentation->Hide(nullptr, true);
    Until([&] { return !popup.IsCompletingStage(); }, 10);
    EXPECT_EQ(Sent("birthday_box_complete_all_stages"), 1);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_TRUE(Stored().IsStageClaimed(3));
    EXPECT_TRUE(popup.finalCompletionView->IsShown());
    EXPECT_FALSE(popup.IsInteractionBlocked());
}

// (The current stage once complete is opened from the track only in the moment before the stage
// flow advances it, behind the interaction blocker; every show advances such a stage at once.)
TEST_F(AnniversaryPopupTest, OnlyAStageBelowTheCurrentOneOpensItsReward) {
    struct Case {
        const char* what;
        std::vector<int32_t> remaining;  // stage 1's board, 5 x 5
        std::vector<int32_t> collected;
        int32_t open;
        bool claimed;
    };
    const Case cases[] = {
        {"a finished stage below", {3, 8}, {0, 2, 3}, 0, true},
        {"the current stage, incomplete", {3, 8}, {0, 2, 3}, 1, false},
        {"a stage above", {3, 8}, {0, 2, 3}, 2, false},
    };
    for (const Case& c : cases) {
        Progress(1, c.remaining, c.collected, 2);
        TracePopup& popup = MakePopup();
        const int32_t stage = Stored().CurrentStage;
        popup.OnOpenStageReward(c.open);
        if (c.claimed) {
            PurchaseSuccessPopup* presentation = nullptr;
            Until([&] { return (presentation = platform::FindObjectOfType<PurchaseSuccessPopup>()) != nullptr; }, 10);
            ASSERT_NE(presentation, nullptr) << c.what;
            presentation->Hide(nullptr, true);
            Until([&] { return !popup.IsCompletingStage(); }, 10);
        } else {
            EXPECT_FALSE(popup.IsCompletingStage()) << c.what;
        }
        EXPECT_EQ(Stored().IsStageClaimed(c.open), c.claimed) << c.what;
        EXPECT_EQ(Stored().CurrentStage, stage) << c.what;
        platform::Object::DestroyImmediate(root);
        root = nullptr;
    }
}

// A hide stops the opening in the middle of its presentation: the coin bar it held is released
// (else the coin bar would stay frozen for the rest of the run).
TEST_F(AnniversaryPopupTest, AHideDuringARewardsPresentationReleasesTheCoinBar) {
    Progress(1, {3, 8}, {0, 2, 3}, 2);
    TracePopup& popup = MakePopup();
    popup.OnOpenStageReward(0);
    Until([&] { return platform::FindObjectOfType<PurchaseSuccessPopup>() != nullptr; }, 10);
    ASSERT_TRUE(TempData::IsPauseUpdateCoinBar);
    popup.Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(popup.IsCompletingStage());
    EXPECT_TRUE(Stored().IsStageClaimed(0)) << "the claim itself stands";
}

TEST_F(AnniversaryPopupTest, TheSlideDistanceClearsTheParentAndTheWiderBoard) {
    struct Case {
        float parentWidth, oldWidth, oldScaleX, newWidth;
        float distance;
    };
    const Case cases[] = {
        {1000, 600, 1, 600, 1680},
        {1000, 600, -1.5f, 500, 1980},  // a mirrored, enlarged board counts at its shown width
        {100, 200, 1, 100, 800},        // never less than the header offset
    };
    Progress(0, {}, {}, 0);
    TracePopup& popup = MakePopup();
    for (const Case& c : cases) {
        RectTransform* parent = Rect(*root, "SlideArea", {0, 0}, {c.parentWidth, 500});
        RectTransform* older = Rect(parent->gameObject(), "Old", {0, 0}, {c.oldWidth, 100});
        older->SetLocalScale({c.oldScaleX, 1, 1});
        RectTransform* newer = Rect(parent->gameObject(), "New", {0, 0}, {c.newWidth, 100});
        EXPECT_FLOAT_EQ(popup.SlideDistance(older, newer), c.distance) << c.parentWidth << " " << c.oldWidth;
        EXPECT_FLOAT_EQ(popup.SlideDistance(nullptr, newer), std::max(800.f, c.parentWidth + c.newWidth + 80.f));
        platform::Object::DestroyImmediate(&parent->gameObject());
    }
}

}  // namespace anniversary_popup_test
