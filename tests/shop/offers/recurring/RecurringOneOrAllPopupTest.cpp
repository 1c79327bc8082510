/*
 * Opens the one-or-all popup inside an engine whose frames the tests advance by hand, and reads
 * the result from the popup's public fields, the recorded analytics events and the list of played
 * sounds. A test first stores an offer with SaveOffer, then calls Open, which sets the visual,
 * pushes the popup and runs one frame. The package index and card-album flag travel through the
 * saved payload, while the visual travels through GameData. Services and GameData hold global
 * state, so the fixture sets them up for each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"

namespace {

using Popup = RecurringOneOrAllPopup;

// The rewards member starts without a value, so it has to be emplaced before anything can be
// pushed through the arrow.
RewardPreview Single(Reward::Type type, int32_t amount) {
    RewardPreview preview;
    preview.rewards.emplace();
    preview.rewards->push_back(Reward(type, amount));
    return preview;
}

// Six packages "test.ooa{i}_{first|second|third|all}" (card-album ones with "ca" after "ooa"):
// three rewards in the first pack, one in the second, two in the third.
std::vector<RecurringOneOrAllPackage> Packages(const std::string& tag) {
    std::vector<RecurringOneOrAllPackage> packages;
    for (int i = 0; i < 6; ++i) {
        RecurringOneOrAllPackage p;
        // The id carries both the list and the index, so a test can tell from a button alone which
        // package it came from: tag "ca" with i 3 gives "test.ooaca3_first" and its siblings.
        const std::string base = "test.ooa" + tag + std::to_string(i) + "_";
        p.productIdFirstPack = base + "first";
        p.productIdSecondPack = base + "second";
        p.productIdThirdPack = base + "third";
        p.productIdAllPack = base + "all";
        // Other tests lean on this pack: its three rewards select the layout with rewardCount 3,
        // and Coins has to stay first because the placement test reads the coin cell at index 0.
        p.firstPack = {Single(Reward::Type::Coins, 500), Single(Reward::Type::HeartTime, 30),
                       Single(Reward::Type::CAGold, 1)};
        p.secondPack = {Single(Reward::Type::AddSlot, 2)};
        p.thirdPack = {Single(Reward::Type::Clean, 2), Single(Reward::Type::MagicBox, 2)};
        packages.push_back(std::move(p));
    }
    return packages;
}

class RecurringOneOrAllPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two files must exist before the engine is created with this resource directory. They
        // hold empty objects only; the packages are filled in memory further down.
        for (const char* name : {"RecurringOneOrAllConfig", "CardConfigSO"}) {
            const auto file = resources.path() / "Configs" / (std::string(name) + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "{}";
        }
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        backend_test::RunUntilReady(*engine);
        GameData::Load();
        auto* sound = platform::GameObject::Create("Sound");
        platform::Object::DontDestroyOnLoad(sound);
        // This is a plain pointer that owns nothing. Played reads through it for the whole test,
        // so the sound object has to live until TearDown resets the engine.
        settings = sound->AddComponent<SettingManager>();
        RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
        // A fatal failure here leaves SetUp and makes gtest skip the test body, while TearDown
        // still runs.
        ASSERT_NE(config, nullptr);
        config->Packages = Packages("");
        config->PackagesCA = Packages("ca");
        Popup::RegisterTemplate();
    }
    void TearDown() override {
        // The service lets go of the analytics object before the fixture drops its own reference,
        // and GameData is emptied last so that no record reaches the next test.
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        engine.reset();
        GameData::Install(nullptr);
    }

    // Only the index and the card-album flag are set; the other payload fields keep their
    // defaults. Call it before Open, as the tests here do.
    void SaveOffer(int32_t packId, bool cardAlbum = false) {
        auto payload = std::make_shared<RecurringOneOrAllPayload>();
        payload->currentPackId = packId;
        payload->isShowRewardCA = cardAlbum;
        RecurringOneOrAllService::SavePayload(payload);
    }
    Popup* Open(int32_t visualId) {
        // The visual has to be in GameData before the push, so that the popup is built up for the
        // wanted design.
        GameData::Instance()->SetRecurringOneOrAllConcept(visualId);
        Popup* popup = FrameManager::Instance()->Push<Popup>();
        engine->RunFrames(1);
        return popup;
    }
    // Hiding does not discard the popup: a later Open can return the same object, so changes a
    // test made to its fields carry over.
    void Close(Popup* popup) {
        popup->Hide(nullptr, true);
        engine->RunFrames(1);
    }
    // Counts over everything recorded since SetUp, not since the last opening, so a test that
    // opens the popup twice sees the sum.
    int Played(EnumAudio audio) const {
        const auto& sounds = settings->PlayedSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), audio));
    }

    // Members are destroyed in reverse order, so the directories outlast the engine and the
    // analytics object that were given their paths.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    SettingManager* settings = nullptr;
};

TEST_F(RecurringOneOrAllPopupTest, DiscountByPackageIndexAndCardAlbum) {
    // Index 7 lies past the six packages, 0 to 5, and must still give a figure: 50 for both lists.
    // Index 0 shows that the lists differ, with 35 for the plain one and 45 for card album.
    struct Case {
        int32_t packId;
        bool cardAlbum;
        const char* figure;
    } cases[] = {{0, false, "35"}, {1, false, "45"}, {5, false, "50"}, {2, true, "40"},
                 {0, true, "45"},  {7, false, "50"}, {7, true, "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.packId << " card album " << c.cardAlbum);
        SaveOffer(c.packId, c.cardAlbum);
        // Only visual 0 is opened, yet the texts of both designs are checked, so both must be
        // filled whichever design shows.
        Popup* popup = Open(0);
        EXPECT_EQ(popup->sfDiscountTxt->text(), std::string(c.figure) + "% OFF!");
        EXPECT_EQ(popup->dgbDiscountTxt->text(), c.figure);
        Close(popup);
    }
}

// Each row shows only the button of the package's product for its pack type, the card-album
// package's when the cycle uses them; the buy groups sit where the design puts them.
TEST_F(RecurringOneOrAllPopupTest, BuyButtonsFollowThePackageAndDesign) {
    // The order matters: position t is both the index into iapBtnCollections and the suffix of the
    // expected id, so t 3 in the card-album case expects "test.ooaca3_all".
    const char* types[] = {"first", "second", "third", "all"};
    struct Case {
        int32_t visual;
        bool cardAlbum;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visual);
        SaveOffer(3, c.cardAlbum);
        Popup* popup = Open(c.visual);
        ASSERT_EQ(popup->iapBtnCollections.size(), 4u);
        for (int t = 0; t < 4; ++t) {
            std::vector<std::string> shown;
            for (const auto& b : popup->iapBtnCollections[t].buttons)
                if (b->gameObject().activeSelf()) shown.push_back(b->productId);
            // Exactly one button may be active per row; stopping here also keeps shown[0] from
            // being read on an empty list.
            ASSERT_EQ(shown.size(), 1u) << types[t];
            EXPECT_EQ(shown[0], std::string("test.ooa") + (c.cardAlbum ? "ca" : "") + "3_" + types[t]);
        }
        EXPECT_EQ(popup->btnBuy[0]->anchoredPosition(),
                  c.visual == 0 ? popup->SF_BTN_BUY_1_POS : popup->DGB_BTN_BUY_1_POS);
        EXPECT_EQ(popup->shoppingFeverPanel->activeSelf(), c.visual == 0);
        EXPECT_EQ(popup->dgbTag->activeSelf(), c.visual == 1);
        Close(popup);
    }
}

// Three previews in five cells: three show on the anchors of the three-reward layout, two hide.
// Without a usable layout (none for three, or one with too few anchors) every cell goes back to
// the place it was authored at.
TEST_F(RecurringOneOrAllPopupTest, CellsTakeTheLayoutOfTheirShownCount) {
    SaveOffer(0);
    Popup* popup = Open(0);
    // A reference into the popup, not a copy. It is used again after the reopening, which is why
    // the test insists on getting the same popup back.
    const auto& cells = popup->sfFirstPack;
    ASSERT_EQ(cells.size(), 5u);
    std::vector<platform::Vector2> bases;
    for (const auto& cell : cells) bases.push_back(popup->GetBasePosition(cell.Get()));
    EXPECT_EQ(bases[1], platform::Vector2(0.f, 140.f)) << "recorded at creation";
    const auto& layout = popup->sfFirstPackLayouts[2];
    ASSERT_EQ(layout.rewardCount, 3);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->gameObject().activeSelf(), i < 3);
        if (i < 3) {
            // World positions are compared because a cell and its anchor need not share a parent;
            // hidden cells are checked against their own authored anchored position instead.
            EXPECT_NEAR(cells[i]->transform().position().x, layout.anchors[i]->position().x, 1e-3);
            EXPECT_NEAR(cells[i]->transform().position().y, layout.anchors[i]->position().y, 1e-3);
        } else {
            EXPECT_EQ(UiTemplate::RectOf(cells[i]->gameObject())->anchoredPosition(), bases[i]);
        }
    }
    Close(popup);

    // The three-reward layout loses an anchor: it no longer serves, and nothing else has count 3.
    popup->sfFirstPackLayouts[2].anchors.pop_back();
    // Three rewards now meet a layout with two anchors. Cells 0 to 2, which the first opening
    // moved onto anchors, have to return to their bases, not stay where they were.
    Popup* again = Open(0);
    ASSERT_EQ(again, popup);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(UiTemplate::RectOf(cells[i]->gameObject())->anchoredPosition(), bases[i]) << i;
}

TEST_F(RecurringOneOrAllPopupTest, IconAndAmountPlacementByDesign) {
    SaveOffer(0);
    Popup* popup = Open(0);
    struct Case {
        int32_t visual;
        Reward::Type type;
        float size;
        platform::Vector2 text;
    } cases[] = {
        {0, Reward::Type::HeartTime, 0.63f, {0, -79}}, {1, Reward::Type::HeartTime, 0.48f, {0, -79}},
        {0, Reward::Type::CAGold, 0.66f, {0, -79}},    {1, Reward::Type::CAGold, 0.5f, {0, -79}},
        {0, Reward::Type::Coins, 0.66f, {0, -67.4f}},  {1, Reward::Type::Coins, 0.6f, {0, -79}},
        {0, Reward::Type::MagicBox, 0.49f, {0, -79}},  {1, Reward::Type::AddSlot, 0.51f, {0, -79}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visual " << c.visual << " type " << static_cast<int>(c.type));
        // The getters look at the visual at the time of the call, so the loop can switch designs
        // without reopening the popup.
        GameData::Instance()->SetRecurringOneOrAllConcept(c.visual);
        EXPECT_FLOAT_EQ(popup->GetSize(c.type), c.size);
        EXPECT_EQ(popup->GetTextPos(c.type), c.text);
    }
    GameData::Instance()->SetRecurringOneOrAllConcept(1);
    EXPECT_EQ(popup->GetPos(Reward::Type::Clean), popup->DGB_ICON_BROOM_POS);
    EXPECT_EQ(popup->GetPos(Reward::Type::CAGold), popup->DGB_ICON_SCISSORS_POS);
    // The cells of the open design took the placement: the first pack's coins in visual 0.
    const auto* coinCell = popup->sfFirstPack[0].Get();
    // GameData says visual 1 by now, but the cell was placed when the popup opened in visual 0. A
    // cell placed for visual 1 would show -79 and 0.6 instead.
    EXPECT_EQ(coinCell->amountTextRectTransform->anchoredPosition(), platform::Vector2(0.f, -67.4f));
    EXPECT_EQ(coinCell->iconRectTransform->anchoredPosition(), popup->SF_ICON_COIN_POS);
    EXPECT_FLOAT_EQ(coinCell->iconRectTransform->localScale().x, 0.66f);
}

TEST_F(RecurringOneOrAllPopupTest, FourShowEventsATenthApart) {
    SaveOffer(2);
    analytics->ClearRecords();
    Popup* popup = Open(1);
    // Four events a tenth apart span 0.3 seconds, so 0.6 leaves room for all of them.
    engine->RunSeconds(0.6f);
    const auto shows = analytics->Events("iap_show");
    ASSERT_EQ(shows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shows[i].Find("pack_name")->Text(), "recurring_1orall_b_" + std::to_string(i + 1));
        EXPECT_EQ(shows[i].Find("show_type")->Text(), "multiple_pack");
        // Events go out on frame ticks, so a gap may be off by one frame at 60 per second, plus a
        // little for rounding.
        if (i > 0) { EXPECT_NEAR(shows[i].time - shows[i - 1].time, 0.1, 1.0 / 60 + 1e-6); }
    }
    Close(popup);
    // Closing early cuts what is left: a new opening closed after one frame sends only its first.
    analytics->ClearRecords();
    popup = Open(0);
    Close(popup);
    // The three remaining events would need only 0.3 seconds, so a count of 1 after this wait
    // means they were dropped, not merely late.
    engine->RunSeconds(0.5f);
    EXPECT_EQ(analytics->Events("iap_show").size(), 1u);
}

TEST_F(RecurringOneOrAllPopupTest, BoxSoundsOnlyInTheGiftBoxDesign) {
    SaveOffer(1);
    Popup* popup = Open(0);
    engine->RunSeconds(2.f);
    // The sum must be zero here, since the counts below include this first opening as well.
    EXPECT_EQ(Played(EnumAudio::open_deluxe_box_1) + Played(EnumAudio::open_deluxe_box_2), 0);
    Close(popup);
    popup = Open(1);
    engine->RunSeconds(2.f);
    EXPECT_EQ(Played(EnumAudio::open_deluxe_box_1), 2);
    EXPECT_EQ(Played(EnumAudio::open_deluxe_box_2), 1);
}

// Each gift box opens with its own animation, from the skeleton the template gives it.
TEST_F(RecurringOneOrAllPopupTest, EachGiftBoxPlaysItsOpenAnimation) {
    SaveOffer(1);
    Popup* popup = Open(1);
    const std::pair<platform::SkeletonGraphic*, const char*> boxes[] = {
        {popup->dgbSkeletonGraphic1.Get(), Popup::DGB_ANIM_NAME_1},
        {popup->dgbSkeletonGraphic2.Get(), Popup::DGB_ANIM_NAME_2},
        {popup->dgbSkeletonGraphic3.Get(), Popup::DGB_ANIM_NAME_3}};
    for (const auto& [graphic, name] : boxes) {
        ASSERT_NE(graphic, nullptr);
        ASSERT_NE(graphic->animationState(), nullptr) << name;
        // Only the single frame from Open has run, so the animation must already be on track 0.
        // Each pointer is asserted before the next step goes through it.
        const auto entry = graphic->animationState()->GetCurrent(0);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_NE(entry->animation(), nullptr) << name;
        EXPECT_EQ(entry->animation()->name(), name);
    }
}

TEST_F(RecurringOneOrAllPopupTest, CloseTwiceHidesOnce) {
    SaveOffer(1);
    Popup* popup = Open(0);
    int hides = 0;
    popup->SetActionHide([&hides](FrameBase*) { ++hides; });
    popup->OnClose();
    engine->RunFrames(60);
    // The callback is registered again so that a second hide would be counted even if the first
    // one used its callback up.
    popup->SetActionHide([&hides](FrameBase*) { ++hides; });
    popup->OnClose();
    engine->RunFrames(60);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(RecurringOneOrAllPopupTest, PurchaseOnlyCloses) {
    SaveOffer(1);
    Popup* popup = Open(0);
    const int32_t coins = GameData::Instance()->Coin();
    // The completion event is raised directly, with an empty product and no store involved. The
    // test never calls OnClose, so the popup has to close in response to the event.
    popup->iapBtnCollections[1].buttons[1]->onPurchaseComplete.Invoke(platform::StoreProduct{});
    engine->RunFrames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(GameData::Instance()->Coin(), coins) << "granting is the purchase manager's";
}

}  // namespace
