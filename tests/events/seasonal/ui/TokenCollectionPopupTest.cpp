// The token collection's stage list on a small table of the test's own (ten stages, twelve in the
// card-album list): each item's status from the saved stage with the highlight and the scroll to
// the stage being filled, the rebuild when the active list changes under a shown popup, the close
// at the end of the pre-start period, the help shown once, and what a tap on an item tells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/TokenPayload.h"
#include "events/cards/PackCardData.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/ui/TokenItem.h"
#include "platform/anim/Animator.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using Status = TokenItem::ItemStatus;

// Stage n needs 5 keys and pays 10 x n coins, except stage 2 (a chest of two rewards), stage 3 (a
// double-key reward), stage 5 (a card pack) and stage 6 (a booster). The card-album list has 12
// plain coin stages.
std::string Table() {
    // The preview is pasted in as raw JSON, so it has to be a complete object and not a quoted
    // string.
    auto stage = [](int n, const std::string& preview) {
        return R"({"stage": )" + std::to_string(n) + R"(, "tokenRequired": 5, "rewardPreview": )" + preview + "}";
    };
    auto coins = [](int amount) {
        return R"({"rewards": [{"type": 0, "amount": )" + std::to_string(amount) + "}]}";
    };
    std::string stages, album;
    for (int n = 1; n <= 10; ++n) {
        // Each stage starts with the plain coin preview, and the lines below replace it for the
        // special stages. The comma goes in front of every stage but the first, as JSON allows
        // none after the last.
        std::string preview = coins(10 * n);
        if (n == 2) preview = R"({"chestType": 2, "rewards": [{"type": 0, "amount": 5}, {"type": 3, "amount": 1}]})";
        if (n == 3) preview = R"({"rewards": [{"type": 10, "amount": 30}]})";
        if (n == 5) preview = R"({"rewards": [{"type": 13, "amount": 1}]})";
        if (n == 6) preview = R"({"rewards": [{"type": 2, "amount": 1}]})";
        stages += (n > 1 ? "," : "") + stage(n, preview);
    }
    // Album stage n pays n coins where the main list pays 10 x n, so the first item's amount, 1
    // against 10, tells which list is drawn.
    for (int n = 1; n <= 12; ++n) album += (n > 1 ? "," : "") + stage(n, coins(n));
    return R"({"cardConfig": "Configs/CardConfigSO", "stages": [)" + stages + R"(], "stageWhenStartCardAlbum": [)" +
           album + "]}";
}

// Gives each test its own engine over temporary folders, and puts back the static state the popup
// depends on: the installed record, the event storages, the hooks, the templates and the
// localization.
class TokenCollectionPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto file = resources.path() / "Configs" / "TokenCollectionConfig.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is written out and closed by the end of the
        // statement, before the engine is pointed at the folder. The localization file below is
        // written the same way.
        std::ofstream(file) << Table();
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json")
            << R"({"name": "English", "code": "en", "order": 0, "terms": {"TOKEN_TOOLTIP_COLLECT": "collect keys"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        // Taps reach the popups through the scene's event system, as in the game.
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        // The storages are static and outlast a test. They are emptied here and again in TearDown,
        // so a stage saved by one test does not reach the next.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 20;
        // Marked as seen so that the help does not open over the popup in every test; the help's
        // own test sets it back to false before opening.
        record->isShowedTokenCollectionTutorial = true;
        // The record is moved away here, so later code reaches it through GameData::Instance().
        GameData::Install(std::move(record));
        // Notes which templates are not registered yet, and so must run before RegisterTemplates.
        // TearDown unregisters just these and leaves alone what was there before the test.
        for (const char* name : {TokenCollectionPopup::TemplateName, "TokenItem", "TokenCollectionPopup/Fx",
                                 TokenCollectionTutorialPopup::TemplateName})
            if (!platform::Templates::Has(name)) added.emplace_back(name);
        TokenCollectionPopup::RegisterTemplates();
    }
    void TearDown() override {
        PopupAnimationConfig::ResetForTests();
        TooltipContainer::ResetForTests();
        // The hooks are static, while some of the lambdas put into them refer to locals of a test
        // body, such as the shown list and the silver pack. Left in place, they would dangle after
        // the test.
        TokenCollectionCardAlbum::isCardCollectionFeature = nullptr;
        TokenCollectionCardAlbum::packCardData = nullptr;
        TokenCollectionPopup::cardPackTooltip = nullptr;
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        // Loads again without the test's folder, so the table with its single term does not stay
        // for the tests that follow.
        platform::LocalizationManager::Instance().LoadFrom();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }

    // The saved number is the last stage reached, counted from 1: with 3 saved, stages 1 to 3 are
    // claimed and stage 4 is being filled. Call it before Open, since the showing reads it.
    static void SaveStage(int32_t stage) {
        auto payload = TokenCollectionService::GetPayload();
        payload->currentStage = stage;
        TokenCollectionService::SavePayload(payload);
    }
    // The two frames let the showing's end-of-frame scroll take place before a test looks at the
    // list. A popup that was closed before comes back as the same object, and a null from Push is
    // passed on for the caller to assert.
    TokenCollectionPopup* Open() {
        auto* popup = FrameManager::Instance()->Push<TokenCollectionPopup>(TokenCollectionPopup::TemplateName);
        engine->RunFrames(2);
        return popup;
    }
    // Null while the help is not showing, so the tests use it both to fetch the help and to check
    // that it is closed.
    TokenCollectionTutorialPopup* Tutorial() {
        return FrameManager::Instance()->CheckShowingFrame<TokenCollectionTutorialPopup>();
    }
    // The card album opens to the player: its list becomes the active one.
    void OpenAlbum() {
        // Nothing here refreshes the popup; a popup already showing has to notice the new list by
        // itself on a later frame. The feature hook is static and is cleared in TearDown.
        GameData* record = GameData::Instance();
        record->SetIsShowTutDone(true);
        record->SetIsClaimFreeStartSeason(true);
        TokenCollectionCardAlbum::isCardCollectionFeature = [] { return true; };
    }
    // Corners 0 and 1 must be the two ends of one vertical side, so their mean height is the
    // centre: 100 and 300 give 200. World corners let an item and the viewport be compared
    // although their parents differ.
    static float CentreY(platform::RectTransform* rect) {
        platform::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return (corners[0].y + corners[1].y) / 2.f;
    }

    // Members are destroyed in reverse order, so the folders, declared first, outlive the engine
    // that uses them even if TearDown has not reset it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> added;
};

TEST_F(TokenCollectionPopupTest, ItemsTakeTheirStatusFromTheSavedStageAndTheListScrollsToTheOneBeingFilled) {
    struct Case {
        const char* what;
        int32_t saved;
        int32_t claimed;    // items 1 .. claimed read Claimed
        int32_t canClaim;   // the highlighted item, 0 for none
        int32_t scrolledTo;
    };
    // The scroll goes to the saved stage plus one, held within 1 to 10: 3 gives 4, 0 gives 1, 10
    // gives 10 and not 11, and -1 gives 1. At -1 the list still scrolls to item 1, but that item
    // stays locked and nothing is highlighted.
    const Case cases[] = {
        {"stage 3 of 10", 3, 3, 4, 4},
        {"nothing reached", 0, 0, 1, 1},
        {"every stage reached", 10, 10, 0, 10},
        {"a negative stage on record", -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveStage(c.saved);
        TokenCollectionPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->Items().size(), 10u);
        for (const auto& ref : popup->Items()) {
            TokenItem* item = ref.Get();
            const int32_t stage = item->StageIndex();
            // With 3 saved, items 1 to 3 are claimed, 4 can be claimed and 5 to 10 are locked.
            // Items count from 1, so a canClaim of 0 matches none of them.
            const Status expected = stage <= c.claimed ? Status::Claimed
                                    : stage == c.canClaim ? Status::CanClaim
                                                          : Status::Lock;
            EXPECT_EQ(item->CurrentStatus(), expected) << "item " << stage;
            EXPECT_EQ(item->tickObj->activeSelf(), expected == Status::Claimed) << "item " << stage;
            EXPECT_EQ(item->lockObj->activeSelf(), expected == Status::Lock) << "item " << stage;
            // Locked items stay tappable because a tap explains what they need; claimed ones do
            // not react.
            EXPECT_EQ(item->button->UiButton()->IsInteractable(), expected != Status::Claimed) << "item " << stage;
            EXPECT_EQ(item->AttachedFx() != nullptr, stage == c.canClaim) << "item " << stage;
        }
        if (c.canClaim > 0) {
            ASSERT_NE(popup->Focused(), nullptr);
            EXPECT_EQ(popup->Focused()->StageIndex(), c.canClaim);
            EXPECT_TRUE(popup->Focused()->AttachedFx()->gameObject().activeInHierarchy());
            // The effect has to hang on the focused item's own anchor, not merely exist, for the
            // highlight to sit on the right row.
            EXPECT_EQ(popup->Focused()->AttachedFx()->parent(), popup->Focused()->fxAnchor.Get());
        } else {
            EXPECT_EQ(popup->Focused(), nullptr);
        }
        EXPECT_EQ(popup->ScrolledStage(), c.scrolledTo);
        // Closing ends this showing, so the next round's Open is a new one that reads the newly
        // saved stage.
        popup->OnClose();
        engine->RunFrames(1);
    }
}

TEST_F(TokenCollectionPopupTest, TheStageBeingFilledEndsCentredWhereTheListAllowsIt) {
    SaveStage(3);
    TokenCollectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    platform::ScrollRect* scroll = popup->scrollRect.Get();
    // Items are indexed from 0 and stages from 1, so index 3 is stage 4.
    auto* item = popup->Items()[3]->gameObject().GetComponent<platform::RectTransform>();
    EXPECT_NEAR(CentreY(item), CentreY(scroll->viewport()), 1.f) << "stage 4 in the middle of the viewport";
    popup->OnClose();
    engine->RunFrames(1);

    // The last stage cannot come to the middle: the list stops at its bottom.
    SaveStage(9);
    // Closing merely hid the popup. Getting the same object back is also what keeps the scroll
    // pointer taken above valid.
    ASSERT_EQ(Open(), popup);
    EXPECT_EQ(popup->ScrolledStage(), 10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
}

TEST_F(TokenCollectionPopupTest, OpenedInsideAFrameTheFirstFramesScrollToTheTopDoesNotUndoTheShowingsScroll) {
    SaveStage(3);
    // As the home flow's routines and the start popup's Play open it: inside a frame, so the
    // showing's end-of-frame scroll comes before the popup's first frame.
    TokenCollectionPopup* popup = nullptr;
    // A call delayed by 0 runs while RunFrames is stepping, so the push falls inside a frame; Open
    // pushes between frames and would miss this order. The captured pointer stays in scope until
    // those frames have run.
    platform::Tweens::DelayedCall(0.f, [&popup] {
        popup = FrameManager::Instance()->Push<TokenCollectionPopup>(TokenCollectionPopup::TemplateName);
    });
    engine->RunFrames(4);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ScrolledStage(), 4);
    // A normalized position of 1 is the top of the list, where the first frame's own scroll would
    // leave it. Stage 4 of 10 lies a little below, so a value just under 1 shows that the
    // showing's scroll still stands.
    EXPECT_GT(popup->scrollRect->verticalNormalizedPosition(), 0.9f);
    EXPECT_LT(popup->scrollRect->verticalNormalizedPosition(), 1.f);
}

TEST_F(TokenCollectionPopupTest, TheCardAlbumsListReplacesTheItemsWithinAFrameAndAnUnchangedListIsKept) {
    SaveStage(3);
    TokenCollectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Taken after the opening, so the checks below count builds relative to it, however many the
    // showing itself needed.
    const int32_t builds = popup->Builds();
    engine->RunFrames(5);
    popup->RefreshUI();
    EXPECT_EQ(popup->Builds(), builds) << "a refresh on the same list builds nothing";

    OpenAlbum();
    engine->RunFrames(1);
    ASSERT_EQ(popup->Items().size(), 12u);
    EXPECT_EQ(popup->Builds(), builds + 1);
    // The last-item mark has to move with the list: it now belongs to item 12, no longer to item
    // 10.
    EXPECT_TRUE(popup->Items().back()->IsLast());
    EXPECT_EQ(popup->Items()[3]->CurrentStatus(), Status::CanClaim);
    ASSERT_NE(popup->Focused(), nullptr);
    EXPECT_EQ(popup->Focused()->StageIndex(), 4);
    // The effect is a child of the focused item's anchor, so it would be destroyed along with the
    // old items if it were not taken off them before the rebuild.
    EXPECT_NE(popup->Focused()->AttachedFx(), nullptr) << "the highlight survives the old items";
    EXPECT_EQ(popup->Items()[0]->resourceItem->GetShown().amount, 1) << "the album list's rewards";
}

TEST_F(TokenCollectionPopupTest, TheEndOfThePreStartPeriodClosesThePopupAtOnce) {
    // The popup animates as shipped, so a close with its animation would leave it showing a while.
    auto* animations = platform::ScriptableObject::CreateInstance<PopupAnimationConfig>();
    animations->popups[TokenCollectionPopup::TemplateName] = PopupAnimationStyle{};
    // Has to be in place before Open, so that the popup is shown with animations.
    PopupAnimationConfig::UseForTests(animations);
    TokenCollectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Without a hide animation the popup would vanish at once in any case, and the check on the
    // immediate close would prove nothing.
    ASSERT_TRUE(popup->hideAnimation);
    engine->RunFrames(30);
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{"hallo_ween"});
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "another event's end";
    // No frame runs between the message and the check, so the popup has to hide while the message
    // is being delivered.
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{"token_collection"});
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "hidden in the same call, no hide animation";
    // The count covers all listeners of this message, so zero means the popup unsubscribed when it
    // was hidden and did not just ignore the message.
    EXPECT_EQ(platform::Bus::ListenerCount<TokenCollectionGraceDisplayFinishedEvent>(), 0u) << "deaf while hidden";

    // Shown again, it listens and closes again; the close latch was cleared by the showing.
    ASSERT_EQ(Open(), popup);
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{"token_collection"});
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(TokenCollectionPopupTest, TheHelpOpensByItselfOnlyUntilItHasBeenClosedOnce) {
    GameData::Instance()->isShowedTokenCollectionTutorial = false;
    TokenCollectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    TokenCollectionTutorialPopup* help = Tutorial();
    ASSERT_NE(help, nullptr) << "over the main popup at the first opening";
    EXPECT_FALSE(help->IsCloseShown());
    // A close asked for before the close button is shown has to be ignored; the help stays open
    // and is not yet marked as seen.
    help->OnClose();
    EXPECT_NE(Tutorial(), nullptr) << "no close before its animation has played";
    // Waits for the animation through its result, with a bound of 200 frames so that a help which
    // never shows its button fails the test and does not hang it.
    ASSERT_TRUE(engine->RunUntil([help] { return help->IsCloseShown(); }, 200));
    EXPECT_FALSE(GameData::Instance()->IsShowedTokenCollectionTutorial()) << "seen only once closed";
    // A real pointer click, not a direct OnClose, so the button's wiring is tested as well.
    ASSERT_TRUE(platform::UIPointer::Click(&help->btnClose->UiButton()->gameObject()));
    engine->RunFrames(2);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(GameData::Instance()->IsShowedTokenCollectionTutorial());

    popup->OnClose();
    engine->RunFrames(1);
    ASSERT_EQ(Open(), popup);
    // Ten more frames give an unwanted help time to appear before its absence is checked.
    engine->RunFrames(10);
    EXPECT_EQ(Tutorial(), nullptr) << "not again by itself";
    popup->OnClickInfo();
    engine->RunFrames(1);
    EXPECT_NE(Tutorial(), nullptr) << "the info button still opens it";
}

TEST_F(TokenCollectionPopupTest, ItemsDrawTheirRewardAndATapExplainsIt) {
    SaveStage(3);
    TokenCollectionPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Takes the stage number as the player counts it, from 1, and turns it into the index from 0.
    auto item = [popup](int32_t stage) { return popup->Items()[static_cast<size_t>(stage - 1)].Get(); };

    // Drawing: the double-key reward smaller, the card pack a little less so, the booster's amount
    // moved, and the big coin only on the last stage's coins.
    EXPECT_FLOAT_EQ(item(3)->resourceItem->GetShown().scale.x, TokenItem::DoubleTokenScale);
    EXPECT_FLOAT_EQ(item(5)->resourceItem->GetShown().scale.x, TokenItem::CardPackScale);
    EXPECT_FLOAT_EQ(item(1)->resourceItem->GetShown().scale.x, 1.f);
    platform::RectTransform* amount = item(6)->resourceItem->AmountTextRectTransform();
    EXPECT_EQ(amount->anchoredPosition(), item(6)->boosterOverridePos);
    EXPECT_TRUE(item(10)->bigCoin->activeSelf());
    EXPECT_FALSE(item(9)->bigCoin->activeSelf());
    EXPECT_TRUE(item(2)->resourceItem->IsChest());

    // A locked coin stage: the collect text, and the lock shakes.
    item(7)->ShowTalkBox();
    EXPECT_EQ(TooltipContainer::CurrentText(), "collect keys");
    EXPECT_EQ(item(7)->lockAnimator->GetCurrentStateName(0), TokenItem::ShakeState);
    TooltipContainer::ResetForTests();

    // A chest: its rewards in the tooltip, no text; a stage being filled does not shake.
    item(4)->ShowTalkBox();
    EXPECT_NE(item(4)->lockAnimator->GetCurrentStateName(0), TokenItem::ShakeState);
    TooltipContainer::ResetForTests();
    item(2)->ShowTalkBox();
    // An empty text alone could also mean that no tooltip came up, so the chest's case first
    // checks that one exists and is showing.
    ASSERT_NE(TooltipContainer::Instance(), nullptr);
    EXPECT_TRUE(TooltipContainer::IsShowing());
    EXPECT_TRUE(TooltipContainer::CurrentText().empty());
    TooltipContainer::ResetForTests();

    // A single card pack: the card-pack tooltip with the pack's data, and only with data.
    std::vector<const PackCardData*> shown;
    TokenCollectionPopup::cardPackTooltip = [&shown](platform::GameObject&, platform::Vector3,
                                                     const PackCardData& data) { shown.push_back(&data); };
    item(5)->ShowTalkBox();
    // The tooltip hook is set but the data hook is still null, so the tap must not call the
    // tooltip with nothing to show.
    EXPECT_TRUE(shown.empty()) << "no card-pack data for the type";
    PackCardData silver;
    // Answers for one reward type and gives null for the others, so the tooltip appears only if
    // the item asks with its own reward's type.
    TokenCollectionCardAlbum::packCardData = [&silver](Reward::Type type) {
        return type == Reward::Type::CASilver ? &silver : nullptr;
    };
    item(5)->ShowTalkBox();
    // Compares addresses: the tooltip must receive the very object the data hook returned, and a
    // single entry confirms that the earlier tap added none.
    EXPECT_EQ(shown, (std::vector<const PackCardData*>{&silver}));
    EXPECT_FALSE(TooltipContainer::IsShowing()) << "no text tooltip besides";
}

}  // namespace
