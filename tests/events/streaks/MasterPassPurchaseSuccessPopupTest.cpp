// The season pass's purchase-success popups: slots by position, the golden frame, the sequences
// and the card packs that wait for the pass board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardData.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace pass_popup_test {

// The pass board, with its collect animation under the test's control.
class PassBoard : public MasterPassPopup {
  public:
    // The blocker object stands in for the collect animation: active means still playing. It is
    // created on the first call as a child of the board and reused after that, so a test can hold
    // the board busy for as long as it needs.
    void SetPlayingCollect(bool value) {
        if (!blockInputObject) blockInputObject = platform::GameObject::Create("Blocker", &transform());
        blockInputObject->SetActive(value);
    }
};

// For a Frame reward the amount is the frame's id, not a count, so R(Reward::Type::Frame, 9) means
// the golden frame.
Reward R(Reward::Type type, int32_t amount) { return Reward{type, amount, ""}; }

class MasterPassPurchaseSuccessPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        MasterPassPurchaseSuccessPopup::RegisterTemplates();
        // The check keeps the template from being registered twice when an earlier test has
        // already added it.
        if (!platform::Templates::Has("PassBoard"))
            platform::Templates::Register(
                "PassBoard", [](platform::GameObject& root) { root.AddComponent<PassBoard>(); },
                platform::Templates::TransformOf<platform::RectTransform>());
        GameConst::OnChangeCoin.Add(onCoin);
        // Lowered here because closing the popup raises it. A test can then tell from the flag
        // whether the close has got that far.
        TempData::ShouldStartPlayLevelSequence = false;
    }
    // The order matters: the pass record is deleted while the engine that stores it is still
    // running, and the engine goes last. The card data, card configuration and album state are
    // static, so they are reset to keep one test's packs out of the next.
    void TearDown() override {
        GameConst::OnChangeCoin.Remove(onCoin);
        TempData::ShouldStartPlayLevelSequence = true;
        pass.Clear();
        CardData::Reset();
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
        engine.reset();
    }
    template <class T>
    T* Push() {
        return FrameManager::Instance()->Push<T>();
    }
    // Runs the play sequence to its end (the mask shows), at most ten seconds.
    bool PlayIn(MasterPassPurchaseSuccessPopup* popup) {
        // The mask becomes active at the end of the sequence, so it serves as the finished signal.
        // 600 frames make ten seconds at 60 frames a second. If the limit runs out first the
        // answer is false, which is why callers assert on it.
        return engine->RunUntil([popup] { return popup->btnMask->gameObject().activeSelf(); }, 600);
    }
    // Names come in child order, which is the order on screen. Inactive children are listed too,
    // so ItemGoldenFrame appears even when no frame was bought.
    std::vector<std::string> RowNames(MasterPassPurchaseSuccessPopup* popup) {
        std::vector<std::string> names;
        for (platform::Transform* child : popup->rowTop->children()) names.push_back(child->gameObject().name());
        return names;
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore pass;
    platform::ScopedLogCapture logs;
    std::vector<ChangeCoinArgs> coinEvents;
    // Kept as a member so that TearDown can remove the same delegate that SetUp added.
    platform::Delegate<ChangeCoinArgs> onCoin{[this](ChangeCoinArgs args) { coinEvents.push_back(args); }};
};

// The popup has two fixed slots, heart and coin, and clones a further slot for each reward beyond
// them. Five rewards therefore need three clones.
TEST_F(MasterPassPurchaseSuccessPopupTest, SlotsAreFilledByPositionAndTheRowGrowsByNamedClones) {
    auto* popup = Push<MasterPassPurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({R(Reward::Type::Coins, 500), R(Reward::Type::HeartBonus, 2), R(Reward::Type::AddSlot, 1),
                 R(Reward::Type::Clean, 1), R(Reward::Type::MagicBox, 1)});
    // A clone's number is the position of its reward, counted from one: the third reward gets
    // PassPurchaseRewardItem_3. Clones go in after the coin slot and before the golden frame,
    // which stays last.
    EXPECT_EQ(RowNames(popup), (std::vector<std::string>{"ItemHeartBonus", "ItemCoin", "PassPurchaseRewardItem_3",
                                                         "PassPurchaseRewardItem_4", "PassPurchaseRewardItem_5",
                                                         "ItemGoldenFrame"}));
    // The first entry goes to the heart slot whatever it is.
    EXPECT_EQ(popup->itemHeartBonus->ShownType(), Reward::Type::Coins);
    // The coin slot likewise takes the second entry, here a heart bonus. What a slot shows depends
    // on the order of the list and not on the slot's name.
    EXPECT_EQ(popup->itemCoin->ShownType(), Reward::Type::HeartBonus);
    ASSERT_EQ(popup->RuntimeRewardItems().size(), 3u);
    EXPECT_EQ(popup->RuntimeRewardItems()[2]->ShownType(), Reward::Type::MagicBox);
    EXPECT_EQ(popup->ShownItems().size(), 5u);

    // A smaller plan later reuses the slots and leaves the clones inactive.
    popup->Init({R(Reward::Type::HeartBonus, 1), R(Reward::Type::Coins, 100)});
    // The clones are kept after the smaller plan, so code that wants the visible rewards must read
    // ShownItems() and not count the clones.
    EXPECT_EQ(popup->RuntimeRewardItems().size(), 3u);
    for (const auto& clone : popup->RuntimeRewardItems()) EXPECT_FALSE(clone->gameObject().activeSelf());
    EXPECT_EQ(popup->ShownItems().size(), 2u);
}

// The two popups are pushed once and filled again for each row, so the rows also check that
// nothing carries over. Row two, for example, must hide the golden frame that row one showed.
TEST_F(MasterPassPurchaseSuccessPopupTest, TheGoldenFrameShowsOnlyInItsOwnItem) {
    struct Case {
        const char* name;
        bool halloween;
        std::vector<Reward> rewards;
        size_t slotsShown;  // heart, coin and clone slots
        bool frameShown;
        bool cardPack;
    };
    // Frame 9 is the golden frame and has an item of its own. Any other frame, such as 5, takes no
    // slot at all. A zero amount is dropped before slots are given out, so the CAGold 0 row fills
    // one slot and does not count as having a card pack.
    const Case cases[] = {
        {"base: golden frame apart", false, {R(Reward::Type::Coins, 100), R(Reward::Type::Frame, 9)}, 1, true, false},
        {"base: another frame is not shown", false, {R(Reward::Type::Coins, 100), R(Reward::Type::Frame, 5)}, 1, false,
         false},
        {"zero amounts are left out", false, {R(Reward::Type::CAGold, 0), R(Reward::Type::Coins, 10)}, 1, false, false},
        {"a card pack counts", false, {R(Reward::Type::CAGold, 1), R(Reward::Type::Coins, 10)}, 2, false, true},
        {"halloween: golden frame in its frame item", true, {R(Reward::Type::Frame, 9), R(Reward::Type::Coins, 10)}, 1,
         true, false},
    };
    auto* base = Push<MasterPassPurchaseSuccessPopup>();
    auto* halloween = Push<HalloweenPassPurchaseSuccessPopup>();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(halloween, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterPassPurchaseSuccessPopup* popup = c.halloween ? static_cast<MasterPassPurchaseSuccessPopup*>(halloween) : base;
        // The Halloween skin shows the golden frame in itemFrame, the base popup in
        // itemGoldenFrame.
        PurchaseSuccessItem* frame = c.halloween ? halloween->itemFrame.Get() : base->itemGoldenFrame.Get();
        popup->Init(c.rewards);
        // The frame's own item may be among the shown items, so it is skipped in the count. The
        // first row shows coins and the frame, which gives one slot.
        size_t slots = 0;
        for (const auto& item : popup->ShownItems())
            if (item.Get() != frame) {
                ++slots;
                EXPECT_NE(item->ShownType(), Reward::Type::Frame);
            }
        EXPECT_EQ(slots, c.slotsShown);
        EXPECT_EQ(frame->gameObject().activeSelf(), c.frameShown);
        if (c.frameShown) {
            EXPECT_EQ(frame->ShownQuantity(), 9);
            // The quantity text stays hidden because 9 is a frame id. Shown, it would read as nine
            // frames.
            EXPECT_FALSE(frame->txtQuantity->gameObject().activeSelf());
        }
        EXPECT_EQ(popup->IsRewardHasCardPack(), c.cardPack);
    }
}

TEST_F(MasterPassPurchaseSuccessPopupTest, PlaysInThenATapClosesAndRunsTheHideCallbackBeforeTheClose) {
    MasterPassPayload payload;
    // The record is stored before the push, because the activated text names the pass from it.
    payload.eventId = 3;
    pass.Store(payload);
    auto* popup = Push<MasterPassPurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->ActivatedText(), nullptr);
    // The base popup is the one pushed here, yet the text says Halloween: the name follows the
    // stored id 3 and not the popup's class.
    EXPECT_EQ(popup->ActivatedText()->Params()->GetParameterValue("PARAM_0"), "Halloween Pass");

    popup->Init({R(Reward::Type::HeartBonus, 1), R(Reward::Type::Coins, 100), R(Reward::Type::Frame, 9)});
    bool hiddenBeforeClose = false;
    // SetUp left the flag false and the close raises it. The callback notes whether it is still
    // false, which proves that it ran before the close raised the flag.
    popup->SetActionHide([&](FrameBase*) { hiddenBeforeClose = !TempData::ShouldStartPlayLevelSequence; });
    EXPECT_FALSE(popup->btnMask->gameObject().activeSelf());
    engine->RunSeconds(0.3);
    // At 0.3 seconds the items are already listed as shown but still have scale 0, because their
    // pop-in has not started.
    for (const auto& item : popup->ShownItems()) EXPECT_EQ(item->VisualTarget().localScale().x, 0.f);

    ASSERT_TRUE(PlayIn(popup));
    EXPECT_EQ(popup->titleSpine->GetComponent<TitleAnimation>()->CurrentText(), "Congratulations!");
    ASSERT_EQ(popup->ShownItems().size(), 3u);
    EXPECT_EQ(popup->ShownItems().back().Get(), popup->itemGoldenFrame.Get());  // screen order
    for (const auto& item : popup->ShownItems()) EXPECT_FLOAT_EQ(item->VisualTarget().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(popup->rowBottom->localScale().x, 1.f);

    popup->btnMask->OnClicked.Invoke();
    popup->TryClose();  // a second close of the same showing does nothing
    // The mask hides within the same call, well before the popup itself becomes inactive.
    EXPECT_FALSE(popup->btnMask->gameObject().activeSelf());
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 600));
    EXPECT_TRUE(hiddenBeforeClose);
    EXPECT_TRUE(TempData::ShouldStartPlayLevelSequence);
    EXPECT_TRUE(popup->ShownItems().empty());
    EXPECT_FALSE(popup->itemCoin->IsFxDetached());
    // There is one event for two close requests, so the second TryClose was ignored. The event has
    // a zero delta and is not an addition, so it tells listeners to refresh without changing the
    // balance.
    ASSERT_EQ(coinEvents.size(), 1u);
    EXPECT_FALSE(coinEvents[0].IsAddition);
    EXPECT_EQ(coinEvents[0].DeltaCoin, 0);
    EXPECT_FALSE(popup->titleSpine->activeSelf());
}

TEST_F(MasterPassPurchaseSuccessPopupTest, CardPacksOpenOnlyOnceThePassBoardsCollectAnimationHasEnded) {
    auto* board = Push<PassBoard>();
    ASSERT_NE(board, nullptr);
    // The board is busy before the first popup closes, so the pack chain has something to wait
    // for.
    board->SetPlayingCollect(true);
    // The shipped configuration: the door counts the pack in its pack data.
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    int claims = 0;
    platform::Delegate<> onClaim{[&] { ++claims; }};
    // Puts one gold pack in the waiting list. The popup opens what is waiting there; its own
    // reward list only decides whether to open at all.
    CardConfig::AddCardPackWaitOpen(CardPackType::Gold, 1, "iap_pack", true, true);

    // Each purchase pushes the popup again (the same instance) before Init.
    const auto closeWith = [&](std::vector<Reward> rewards) {
        config->ActionCompleteClaim.Add(onClaim);  // the chain's end runs and clears it
        auto* popup = Push<MasterPassPurchaseSuccessPopup>();
        // An ASSERT inside this lambda leaves the lambda and not the test, so the code after
        // closeWith still runs on a failure.
        ASSERT_NE(popup, nullptr);
        // Set before Init on each showing, so the popup works on the same configuration object the
        // test listens to.
        popup->cardConfig = config;
        popup->Init(rewards);
        ASSERT_TRUE(PlayIn(popup));
        popup->TryClose();
        ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 600));
    };
    closeWith({R(Reward::Type::CAGold, 1), R(Reward::Type::Coins, 10)});
    // The popup is already inactive here, so these frames give a chain that ignored the board time
    // to finish and be counted.
    engine->RunFrames(5);
    EXPECT_EQ(claims, 0);  // waits for the board, on the manager
    board->SetPlayingCollect(false);
    // Two frames are enough for the waiting chain to notice that the blocker is off and to run to
    // its end.
    engine->RunFrames(2);
    EXPECT_EQ(claims, 1);

    // Without a card pack among the rewards nothing is opened, even with packs waiting.
    config->ActionCompleteClaim.Clear();
    // The board is idle now, so nothing would delay an opening. closeWith has added the listener
    // again, so a chain that ran would raise the count to 2.
    closeWith({R(Reward::Type::Coins, 10)});
    engine->RunFrames(2);
    EXPECT_EQ(claims, 1);
}

// The avatar is not a reward. It sits in CustomShownItems(), apart from ShownItems(), and so takes
// no slot from the two rewards passed to Init.
TEST_F(MasterPassPurchaseSuccessPopupTest, TheFestiveSkinShowsTheAvatarFirstAndNoTitleText) {
    auto* popup = Push<FestivePassPurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->itemAvatar.Get(), nullptr);
    EXPECT_FALSE(popup->itemAvatar->gameObject().activeSelf());  // until a showing
    popup->Init({R(Reward::Type::Coins, 100), R(Reward::Type::HeartBonus, 1)});
    ASSERT_EQ(popup->CustomShownItems().size(), 1u);
    EXPECT_TRUE(popup->itemAvatar->gameObject().activeSelf());

    // The avatar pops in before the first reward item starts.
    engine->RunUntil([popup] { return popup->itemAvatar->VisualTarget().localScale().x > 0.f; }, 600);
    // On the first frame in which the avatar has any size, the heart item is still at scale 0,
    // which proves the order of the two animations.
    EXPECT_EQ(popup->itemHeartBonus->VisualTarget().localScale().x, 0.f);
    ASSERT_TRUE(PlayIn(popup));
    // The base popup has a TitleAnimation that writes "Congratulations!". This skin's title object
    // has no such component, so code shared by the skins must allow for null here.
    EXPECT_EQ(popup->titleSpine->GetComponent<TitleAnimation>(), nullptr);

    popup->TryClose();
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 600));
    EXPECT_TRUE(popup->CustomShownItems().empty());
    // The avatar goes back to inactive, as it was before the first showing, so the same instance
    // can be shown again.
    EXPECT_FALSE(popup->itemAvatar->gameObject().activeSelf());
}

// The pass configuration names each skin's popup template; the purchase pushes that one.
TEST(MasterPassPurchaseSuccessPopupPushTest, EachSkinPushesTheTemplateItsConfigurationNames) {
    // This test needs an engine with a resource directory of its own, so it does not use the
    // fixture above.
    test::TempDir data;
    test::TempDir resources;
    auto file = resources.path() / "Configs" / "MasterPassConfigManagement.json";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before the engine starts and Init() reads it. Skin 2 is listed with an empty path on
    // purpose, to reach the failure case.
    std::ofstream(file) << R"({"allData": [
        {"eventId": 0, "successPopupPrefabPath": "MasterPassPurchaseSuccessPopup"},
        {"eventId": 1, "successPopupPrefabPath": "FestivePassPurchaseSuccessPopup"},
        {"eventId": 2, "successPopupPrefabPath": ""},
        {"eventId": 3, "successPopupPrefabPath": "HalloweenPassPurchaseSuccessPopup"}]})";
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    auto engine = std::make_unique<platform::Engine>(options);
    platform::ScopedLogCapture logs;
    MasterPassPurchaseSuccessPopup::RegisterTemplates();
    ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
    MasterPassConfigManagement::Instance()->Init();

    // The payload is handed over directly and never stored, so the choice of template depends on
    // its eventId alone.
    const auto push = [](int32_t skin) {
        MasterPassPayload payload;
        payload.eventId = skin;
        return MasterPassConfigManagement::PushMasterPassPurchaseSuccessPopup(&payload);
    };
    EXPECT_NE(dynamic_cast<FestivePassPurchaseSuccessPopup*>(push(1)), nullptr);
    EXPECT_NE(dynamic_cast<HalloweenPassPurchaseSuccessPopup*>(push(3)), nullptr);
    // The skins derive from the base popup, so a non-null result alone would not tell them apart.
    // The cast below rules out the Festive one.
    auto* main = push(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(dynamic_cast<FestivePassPurchaseSuccessPopup*>(main), nullptr);
    EXPECT_EQ(push(2), nullptr);  // no template named
    // An empty path logs two errors: the failed load, whose message ends where the path would be,
    // and the missing match for id 2.
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "Failed to load the MasterPassPurchaseSuccessPopup from path: "));
    EXPECT_TRUE(logs->Contains(platform::LogType::Error,
                               "No the MasterPassPurchaseSuccessPopup was found that matches the id 2"));
    EXPECT_EQ(MasterPassConfigManagement::PushMasterPassPurchaseSuccessPopup(nullptr), nullptr);
    // Ended by hand because logs is declared after the engine and would otherwise be destroyed
    // first. This way the capture still covers the engine's shutdown.
    engine.reset();
}

}  // namespace pass_popup_test
