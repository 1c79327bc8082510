// The women's-day gift's reward presentation and popup: one side granted whole before anything
// shows, its chests presented one after another with the coin bar counting up, the chest
// animation's wait, rewards the offer cannot grant, the pack names and the popup's end states.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/anim/Animator.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/womens_day/WomenDayService.h"

namespace {

using S = WomenDayService;

std::string Chest(int chestType, const std::string& rewards) {
    return R"({"chestType":)" + std::to_string(chestType) + R"(,"rewards":[)" + rewards + "]}";
}
std::string R(int type, int amount) {
    return R"({"type":)" + std::to_string(type) + R"(,"amount":)" + std::to_string(amount) + "}";
}

class WomenDayPresentationTest : public test::SwitchedOfferTest {
  protected:
    // Level 0: paid side 500 coins and 30 minutes of hearts, then a chest of 100 coins and 2 magic
    // boxes, a chest of 1 clean without coins and a chest of 300 coins; free side 10 coins and a
    // no-ads reward the offer does not grant. Level 1: 20 coins on both sides.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        const std::string paid0 = "[" + Chest(0, R(0, 500)) + "," + Chest(0, R(1, 30)) + "," +
                                  Chest(1, R(0, 100) + "," + R(4, 2)) + "," + Chest(3, R(3, 1)) + "," +
                                  Chest(2, R(0, 300)) + "]";
        const std::string free0 = "[" + Chest(0, R(0, 10) + "," + R(5, 60)) + "]";
        return {{"WomenDayConfig", R"({"womenDayPackages":[{"packName":"a","iapPack":)" + paid0 +
                                       R"(,"freePack":)" + free0 + R"(},{"packName":"b","iapPack":)" +
                                       test::Previews({{0, 20}}) + R"(,"freePack":)" + test::Previews({{0, 20}}) +
                                       "}]}"}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        // No translations unless a test loads them: the counts read bare, whatever an earlier
        // test left loaded in the built-in manager.
        platform::LocalizationManager::SetInstance(&noTranslations);
        WomenDayPopup::RegisterTemplate();
        auto* root = platform::GameObject::CreateWith<platform::RectTransform>("HomeRoot");
        home = platform::GameObject::CreateWith<platform::RectTransform>("Home", &root->transform())
                   ->AddComponent<HomeFrame>();
        home->coinInfo = bar = ResourcesBar::BuildPopupCoinBar(*root);
        homeRoot = root;
    }
    void TearDown() override {
        platform::Object::DestroyImmediate(homeRoot);
        TempData::IsPauseUpdateCoinBar = false;
        test::SwitchedOfferTest::TearDown();
        platform::LocalizationManager::SetInstance(nullptr);
    }
    WomenDayPopup* OpenPopup() {
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NonSpend);
        S::InitPayload();
        auto* popup = FrameManager::Instance()->Push<WomenDayPopup>();
        engine->RunFrames(2);
        return popup;
    }
    int32_t Boosters(BoosterType type) { return Data().GetCount(type); }

    platform::LocalizationManager noTranslations;
    platform::GameObject* homeRoot = nullptr;
    HomeFrame* home = nullptr;
    ResourcesBar* bar = nullptr;
};

TEST_F(WomenDayPresentationTest, ASideIsGrantedWholeThenItsChestsShowInTurnWithRunningCoinTargets) {
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const int32_t coins = Data().Coin();
    const int32_t boxes = Boosters(BoosterType::MagicBox);
    const int32_t cleans = Boosters(BoosterType::Clean);
    int finished = 0;
    WomenDayConfig::ShowPurchaseSuccess(0, false, [&finished] { ++finished; });

    EXPECT_EQ(Data().Coin(), coins + 900) << "plain and chest coins granted before anything shows";
    EXPECT_EQ(Boosters(BoosterType::MagicBox), boxes + 2);
    EXPECT_EQ(Boosters(BoosterType::Clean), cleans + 1);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Rewards().size(), 2u) << "the first popup shows only the plain rewards";
    EXPECT_EQ(bar->CoinTarget(), coins + 500);

    // Each chest: its animation, then its own popup counting to the coin chests so far. The chest
    // without coins keeps the total reached (it used to take the next coin chest's entry, so the
    // bar jumped ahead and then fell back).
    const struct {
        const char* chest;
        int32_t target;
    } rows[] = {{"100 coins and 2 magic boxes", coins + 600},
                {"1 clean, no coins", coins + 600},
                {"300 coins", coins + 900}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chest);
        FinishSplash();
        ASSERT_TRUE(engine->RunUntil([&] { return Presented() != nullptr; }, 600));
        EXPECT_EQ(bar->CoinTarget(), row.target);
        EXPECT_EQ(finished, 0);
    }
    FinishSplash();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(popup->maskBlock->activeSelf()) << "input released after the last chest";
    EXPECT_EQ(Data().Coin(), coins + 900) << "chest popups only present";
    popup->Hide(nullptr, true);
}

// The wait after "Get_Chest" used to be the number of clips reported (one clip read as one
// second), so a 1.5 s chest animation was cut short.
TEST_F(WomenDayPresentationTest, TheChestWaitIsThePlayingClipsLength) {
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->maskBlock->activeSelf()) << "the opening's input mask comes down";
    bool done = false;
    popup->PlayChestAnim("women_day_chest_1", [&done] { done = true; });
    EXPECT_EQ(popup->chestImg->sprite(), "women_day_chest_1");
    EXPECT_TRUE(popup->getChestAnim->gameObject().activeSelf());
    engine->RunSeconds(1.2);
    EXPECT_FALSE(done) << "the clip is 1.5 s long";
    engine->RunSeconds(0.5);
    EXPECT_TRUE(done);
    popup->Hide(nullptr, true);
}

// A reward of a kind the offer does not grant used to be shown in the popup and silently not
// granted; it is dropped from the package when the asset loads.
TEST_F(WomenDayPresentationTest, RewardsTheOfferCannotGrantAreDroppedAtLoadSoWhatShowsIsWhatIsGranted) {
    const std::vector<RewardPreview>* side = WomenDayConfig::GetFreePackById(0);
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->size(), 1u);
    ASSERT_TRUE(side->front().rewards);
    ASSERT_EQ(side->front().rewards->size(), 1u);
    EXPECT_EQ(side->front().rewards->front().type, Reward::Type::Coins);
    EXPECT_TRUE(log->Contains("is not granted by this offer"));

    EXPECT_EQ(WomenDayConfig::GetIapPackById(2), nullptr);
    EXPECT_EQ(WomenDayConfig::GetFreePackById(-1), nullptr);
    // Outside the ladder nothing is granted and the caller's continuation still runs.
    const int32_t coins = Data().Coin();
    bool finished = false;
    WomenDayConfig::ShowPurchaseSuccess(5, false, [&finished] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_EQ(Presented(), nullptr);
}

TEST_F(WomenDayPresentationTest, PackNamesComeFromTheFixedTableNotThePackage) {
    const struct {
        int32_t id;
        const char* name;
    } rows[] = {{0, "blooming_gift_iap_nonpayer"},    {1, "blooming_gift_iap_minnow"},
                {2, "blooming_gift_iap_dolphins"},    {3, "blooming_gift_iap_whales"},
                {4, "blooming_gift_iap_killerwhales"}, {7, "blooming_gift_iap_nonpayer"},
                {-1, "blooming_gift_iap_nonpayer"}};
    for (const auto& row : rows) EXPECT_EQ(WomenDayConfig::GetPackName(row.id), row.name) << row.id;
}

TEST_F(WomenDayPresentationTest, AFinishedLadderShowsTheLastLevelWithoutABuyButtonAndNoPurchasesLeft) {
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    auto payload = S::FindPayload();
    payload->packageId = payload->freeId = -1;
    payload->buyPackNum = payload->freePackNum = 2;
    S::SavePayload(payload);
    popup->RefreshUI();
    EXPECT_EQ(popup->packageId, 1);
    EXPECT_EQ(popup->freeId, 1);
    EXPECT_EQ(popup->txtAvailable->text(), "0/2");
    for (auto& button : popup->btnIap) EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(popup->lockedFree->activeSelf()) << "both claims taken: no lock, nothing to claim";
    EXPECT_TRUE(popup->objTick->activeSelf());
    popup->FreeReward();
    EXPECT_EQ(Presented(), nullptr) << "nothing pending: no claim";

    popup->Hide(nullptr, true);
    EXPECT_EQ(popup->currentPackId, -1) << "forgotten while disabled";
}

TEST_F(WomenDayPresentationTest, CloseHidesOnceAndRaisesTheChangeOnceAfterTheHide) {
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    int changes = 0;
    bool shownAtChange = true;
    platform::Delegate<ChangeWomenDay> onChange = [&](ChangeWomenDay) {
        ++changes;
        shownAtChange = popup->gameObject().activeSelf();
    };
    GameConst::OnChangeWomenDay.Add(onChange);
    popup->OnClose();
    popup->OnClose();
    engine->RunFrames(60);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(shownAtChange);
    GameConst::OnChangeWomenDay.Remove(onChange);
}

// The second free claim of a bought-out level closes the popup; the first reopens it.
TEST_F(WomenDayPresentationTest, TheLastClaimOfALevelClosesThePopupTheFirstReopensIt) {
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    S::BuyPack();
    S::BuyPack();
    popup->RefreshUI();
    const int32_t coins = Data().Coin();
    popup->FreeReward();
    EXPECT_EQ(Data().Coin(), coins + 10);
    EXPECT_FALSE(popup->content->activeSelf()) << "the body hides during the claim";
    FinishSplash();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "one claim left: open again";
    EXPECT_TRUE(popup->content->activeSelf());

    popup->FreeReward();
    FinishSplash();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "level done: closed";
    EXPECT_EQ(Data().Coin(), coins + 20);
}

TEST_F(WomenDayPresentationTest, ThePurchasesLeftShowThroughTheShippedTranslation) {
    platform::LocalizationManager localization;
    localization.LoadFrom(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization");
    localization.SetCurrentLanguage("English");
    platform::LocalizationManager::SetInstance(&localization);
    struct Uninstall {
        ~Uninstall() { platform::LocalizationManager::SetInstance(back); }
        platform::LocalizationManager* back;
    } uninstall{&noTranslations};
    WomenDayPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtAvailable->text(), "Available: 2/2");
    S::BuyPack();
    popup->RefreshUI();
    EXPECT_EQ(popup->txtAvailable->text(), "Available: 1/2");
    popup->Hide(nullptr, true);
}

}  // namespace
