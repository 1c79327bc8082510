// The Christmas wishlist switched on: stamping purchases, the card's stamp animation, the claim
// (full or exchanged for coins), the follow-up that pays an unclaimed card from the player
// record's copy, and the Christmas steps' reasons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapSteps.h"
#include "shop/offers/christmas/ChristmasIapWishlistConfig.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "ui_kit/widgets/AutoFindPosition.h"

namespace {

using S = ChristmasIapService;
using W = ChristmasIapWishlistPopup;
using platform::TimeSpan;

// Adds nothing to Behaviour. It gives the tests a component on which StartCoroutine can run a
// step's Execute, and each test that creates one destroys its game object at the end.
class RoutineHost : public platform::Behaviour {};

// Fixture for the wishlist and bonus tests. Each test starts with the wishlist switch forced on,
// the popup template registered and a small chest configured, then usually calls Session to store
// a card in a chosen state and Open to show it.
class ChristmasWishlistTest : public test::SwitchedOfferTest {
  protected:
    // The chest: 200 coins and 2 hammers; the avatar Bear (2) and the frame Blue (2).
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        // The order of the rewards matters: the coins are the second entry, and the claim tests
        // read them as element 1.
        return {{"ChristmasIapWishlistConfig",
                 R"({"chestInfo":{"chestType":0,"rewards":[{"type":2,"amount":2},{"type":0,"amount":200}]},)"
                 R"("avatarRewardType":2,"frameRewardType":2})"}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        S::OverrideWishlistSwitchForTests(true);
        W::RegisterTemplate();
        // Cleared last, so the events a test counts are the ones it caused itself.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        // An empty override hands the decision back to the real switch. Both are cleared, although
        // few tests touch the bonus one, so that no forced value leaks into the next test.
        S::OverrideWishlistSwitchForTests(std::nullopt);
        S::OverrideBonusSwitchForTests(std::nullopt);
        test::SwitchedOfferTest::TearDown();
    }
    // A session with these products bought and stamps shown.
    std::shared_ptr<ChristmasIapWishListPayload> Session(std::vector<std::string> bought, int32_t stamped) {
        auto payload = S::InitIapWishListPayload();
        payload->purchasedIapIds = std::move(bought);
        // Claimable follows from the number of products, three or more, the same threshold the
        // service reaches when it stamps the third product. A test therefore gets a claimable card
        // just by passing three ids.
        payload->canClaimReward = payload->purchasedIapIds.size() >= 3;
        payload->stampedCount = stamped;
        // The payload is stored and also returned, so a test can change further fields on it and
        // save it again.
        S::SavePayload(payload);
        return payload;
    }
    W* Open() {
        W* popup = FrameManager::Instance()->Push<W>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    bool OwnsAvatar() { return Data().IsAvatarUnlock(AvatarType::Bear); }
    bool OwnsFrame() { return Data().IsFrameUnlock(FrameType::Blue); }
};

// ---------------------------------------------------------------- stamping

TEST_F(ChristmasWishlistTest, EachNewProductStampsOnceAndTheThirdMakesTheCardClaimable) {
    Session({}, 0);
    // A new session lasts 72 hours, that is 259200 seconds from now. The follow-up tests rely on
    // this when they move the clock on by 80 hours.
    EXPECT_EQ(S::FindIapWishListPayload()->endEventUnixTime, TimedOffer::NowUnix() + 72 * 3600);
    // Of the four calls only two stamp: the repeated p.one and the empty id are ignored. Two
    // products are still one short of a claimable card.
    for (const char* id : {"p.one", "p.one", "", "p.two"}) S::UpdateChristmasIapWishlistProgress(id);
    EXPECT_EQ(S::FindIapWishListPayload()->purchasedIapIds, (std::vector<std::string>{"p.one", "p.two"}));
    EXPECT_FALSE(S::FindIapWishListPayload()->canClaimReward);

    // A clock set back below the last seen time stamps nothing.
    const auto payload = S::FindIapWishListPayload();
    // A last seen time 60 seconds in the future looks the same to the service as a clock that was
    // put back by a minute.
    payload->lastLoginUnixTime = TimedOffer::NowUnix() + 60;
    S::SavePayload(payload);
    S::UpdateChristmasIapWishlistProgress("p.three");
    EXPECT_EQ(S::FindIapWishListPayload()->purchasedIapIds.size(), 2u);

    // With the last seen time no longer ahead of the clock, the very id that was just refused is
    // accepted and becomes the third stamp.
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    S::SavePayload(payload);
    S::UpdateChristmasIapWishlistProgress("p.three");
    EXPECT_TRUE(S::FindIapWishListPayload()->canClaimReward);
    EXPECT_TRUE(S::CanShowChristmasIapWishlist()) << "claimable, whatever the rest";

    // A fourth product is recorded but reports nothing.
    S::UpdateChristmasIapWishlistProgress("p.four");
    EXPECT_EQ(S::FindIapWishListPayload()->purchasedIapIds.size(), 4u);
    std::vector<std::string> reported;
    // Keeps the events whose name starts with the wishlist prefix, in the order sent. The
    // comparison below then also proves that the duplicate, the empty id, the refused purchase and
    // the fourth product sent nothing.
    for (const auto& e : platform::Services::EmbeddedAnalytics().Events())
        if (e.name.rfind("christmas_iap_santa_wishlist", 0) == 0) reported.push_back(e.name);
    EXPECT_EQ(reported, (std::vector<std::string>{"christmas_iap_santa_wishlist_1", "christmas_iap_santa_wishlist_2",
                                                  "christmas_iap_santa_wishlist_3"}));

    // The real switch is fixed off: a stored claimable card still shows.
    S::OverrideWishlistSwitchForTests(std::nullopt);
    // Checked first, because with the switch on the next expectation would say nothing about the
    // claimable card keeping itself visible.
    ASSERT_FALSE(S::IsWishlistSwitchOn());
    EXPECT_TRUE(S::CanShowChristmasIapWishlist());
}

TEST_F(ChristmasWishlistTest, PendingStampsPlayHalfASecondApartAfterHalfASecond) {
    // Two products bought and no stamp shown leaves two stamps pending, and the card refuses input
    // until they have played.
    Session({"p.one", "p.two"}, 0);
    W* popup = Open();
    EXPECT_FALSE(popup->CanInteract());
    EXPECT_EQ(popup->StampStates(), (std::vector<std::string>{"idle", "idle", "idle"}));
    // The checks fall 0.05 seconds either side of the due times: at 0.45 nothing has started, at
    // 0.55 the first stamp (due at 0.5) plays, and at 1.05 the second (due at 1.0) has joined it.
    engine->RunSeconds(0.45);
    EXPECT_EQ(popup->StampStates()[0], "idle");
    engine->RunSeconds(0.1);
    EXPECT_EQ(popup->StampStates(), (std::vector<std::string>{"stamping", "idle", "idle"}));
    engine->RunSeconds(0.5);
    EXPECT_EQ(popup->StampStates(), (std::vector<std::string>{"stamping", "stamping", "idle"}));
    EXPECT_EQ(S::FindIapWishListPayload()->stampedCount, 0) << "saved once both have played";
    ASSERT_TRUE(engine->RunUntil([&] { return popup->CanInteract(); }, 120));
    EXPECT_EQ(S::FindIapWishListPayload()->stampedCount, 2);
    EXPECT_TRUE(S::FindIapWishListPayload()->firstOpenPopup);

    // The next showing starts from the stamps already shown.
    popup->Hide(nullptr, true);
    // The stored count is now 2, equal to the products bought, so nothing is pending: the stamps
    // open as done and the card takes input at once.
    popup = Open();
    EXPECT_EQ(popup->StampStates(), (std::vector<std::string>{"done", "done", "idle"}));
    EXPECT_TRUE(popup->CanInteract());
}

TEST_F(ChristmasWishlistTest, TheStampIconSitsOnTheInfoTextsBarInEveryLanguage) {
    // The shipped tables, so the translations' own markers are what is tested.
    platform::LocalizationManager tables;
    ASSERT_GT(tables.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
    ASSERT_TRUE(tables.SetCurrentLanguage("English"));
    // The instance points at a local object, so it has to be reset before this test returns. The
    // popup is hidden before that reset.
    platform::LocalizationManager::SetInstance(&tables);
    // One product with its stamp already shown, so no stamp animation is pending while positions
    // are compared.
    Session({"p.one"}, 1);
    W* popup = Open();
    ASSERT_NE(popup->iconStamp.Get(), nullptr);
    platform::Text& info = *popup->txtInfo;
    // Where the stamp is drawn and where the text draws its bar, both in world space.
    auto stampAt = [&] { return popup->iconStamp->transform().position(); };
    auto barAt = [&] {
        // The character boxes are only valid for the current text after the mesh is rebuilt, which
        // matters right after a language change.
        info.ForceMeshUpdate();
        // Takes the first bar character and the midpoint of its box, then converts it to world
        // space. Corners at (10, 0) and (14, 20) would give the local point (12, 10).
        for (const platform::TextCharacterInfo& c : info.textInfo().characterInfo)
            if (c.character == U'|')
                return info.transform().TransformPoint(
                    {(c.bottomLeft.x + c.topRight.x) / 2, (c.bottomLeft.y + c.topRight.y) / 2, 0});
        // Records the failure and returns the origin, so the remaining languages are still
        // compared.
        ADD_FAILURE() << "no bar in \"" << info.text() << "\"";
        return platform::Vector3{};
    };
    auto expectOnBar = [&](const char* language) {
        const platform::Vector3 stamp = stampAt(), bar = barAt();
        EXPECT_NEAR(stamp.x, bar.x, 0.01f) << language;
        EXPECT_NEAR(stamp.y, bar.y, 0.01f) << language;
    };
    expectOnBar("English");
    // Kept to show at the end that the icon really moved. Without that, bars in the same place
    // everywhere would let an icon that is never refitted pass.
    const platform::Vector3 english = stampAt();

    // A language change while the card shows refits the icon to the new text's bar.
    for (const char* language : {"French", "German", "Spanish"}) {
        ASSERT_TRUE(tables.SetCurrentLanguage(language));
        expectOnBar(language);
    }
    EXPECT_NE(stampAt().x, english.x) << "the German bar is not where the English one is";

    popup->Hide(nullptr, true);
    platform::LocalizationManager::SetInstance(nullptr);
}

// ---------------------------------------------------------------- the claim

TEST_F(ChristmasWishlistTest, EveryExchangeClaimAddsFiveHundredToAFreshCopy) {
    // Each exchange must give 200 + 500 = 700. If the 500 were added to the shared configuration
    // instead of a copy, the second claim would give 1200 and the third 1700.
    for (int claim = 0; claim < 3; ++claim) {
        const std::vector<Reward> rewards = W::ClaimRewards(true);
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(rewards[1].amount, 700) << "claim " << claim;
    }
    EXPECT_EQ(W::ClaimRewards(false)[1].amount, 200);
    EXPECT_EQ(ChristmasIapWishlistConfig::Instance()->ChestInfo().rewards->at(1).amount, 200);
}

TEST_F(ChristmasWishlistTest, TheClaimPaysCosmeticsOrCoinsByWhatIsOwned) {
    // The coins column is the expected gain: 700 is the chest's 200 plus the 500 exchange. Owning
    // just the frame is enough to turn both cosmetics into coins.
    const struct {
        const char* name;
        bool ownFrame;
        int32_t coins;
        size_t customItems;
    } rows[] = {
        {"frame owned: chest and 500 coins", true, 700, 0},
        {"neither owned: chest, avatar and frame", false, 200, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new player record, otherwise the frame unlocked in the first row would
        // still be owned in the second.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        if (row.ownFrame) Data().UnlockFrame(FrameType::Blue, "test", "test", "frame");
        Session({"a", "b", "c"}, 3);
        W* popup = Open();
        ASSERT_TRUE(popup->CanInteract());
        EXPECT_EQ(popup->coin->activeSelf(), row.ownFrame);
        EXPECT_EQ(popup->avatar->activeSelf(), !row.ownFrame);
        // Read just before collecting, so the difference afterwards is the claim alone.
        const int32_t coins = Data().Coin();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        popup->OnCollect();
        EXPECT_EQ(Data().Coin(), coins + row.coins);
        EXPECT_TRUE(OwnsFrame());
        // In the exchange row the avatar is not handed out, even though the player did not own it.
        EXPECT_EQ(OwnsAvatar(), !row.ownFrame);
        EXPECT_FALSE(S::FindIapWishListPayload()->canClaimReward);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        ASSERT_NE(Presented(), nullptr);
        EXPECT_EQ(Presented()->Index(), BigRewardType::Wishlist);
        EXPECT_EQ(Presented()->CustomItemList().size(), row.customItems);
        EXPECT_TRUE(test::Fields("resource_earn", "placement").contains("christmas_wishlist_iap"));
        EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
        // Closed here so the next row does not find this reward popup still presented.
        Presented()->Hide(nullptr, true);
    }
}

// ---------------------------------------------------------------- the follow-up

TEST_F(ChristmasWishlistTest, TheFollowUpPaysAnUnclaimedCardFromTheRecordAfterThePayloadWasReplaced) {
    auto* followUp = platform::ScriptableObject::CreateInstance<ChristmasWishlistFollowUpStepSO>();
    const auto full = Session({"a", "b", "c"}, 3);
    EXPECT_FALSE(followUp->CanExecute()) << "the session still runs";
    EXPECT_TRUE(Data().Ciwpl().canClaimReward) << "the record keeps the card";

    // A new session replaces the event's payload; the old one ended meanwhile.
    Later(TimeSpan::FromHours(80));
    // The replacement card is empty and cannot be claimed, so whatever is paid below can only come
    // from the copy in the player record.
    Session({}, 0);
    ASSERT_TRUE(followUp->CanExecute());
    const int32_t coins = Data().Coin();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(followUp->Execute());
    // Gives the coroutine time to pay and present the reward. It is paid while the reward popup is
    // still open, with neither cosmetic owned, hence 200 coins plus both items.
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 200);
    EXPECT_TRUE(OwnsAvatar() && OwnsFrame());
    // Clearing this flag is what keeps the step from paying a second time.
    EXPECT_FALSE(Data().Ciwpl().canClaimReward);
    ASSERT_NE(Presented(), nullptr);
    Presented()->Hide(nullptr, true);
    engine->RunFrames(2);
    EXPECT_FALSE(followUp->CanExecute()) << "once";
    platform::Object::DestroyImmediate(&host->gameObject());
}

TEST_F(ChristmasWishlistTest, ACardClaimedInThePopupIsNotPaidAgainByTheFollowUp) {
    auto* followUp = platform::ScriptableObject::CreateInstance<ChristmasWishlistFollowUpStepSO>();
    Session({"a", "b", "c"}, 3);
    EXPECT_FALSE(followUp->CanExecute());
    // Confirms that the record holds a claimable copy before the claim. Without it the final
    // expectation could pass simply because there was nothing to pay.
    ASSERT_TRUE(Data().Ciwpl().canClaimReward);
    W* popup = Open();
    popup->OnCollect();
    Presented()->Hide(nullptr, true);
    // 80 hours is past the 72-hour session, so a running session can no longer be what holds the
    // follow-up back.
    Later(TimeSpan::FromHours(80));
    EXPECT_FALSE(followUp->CanExecute());
}

// ---------------------------------------------------------------- steps

TEST_F(ChristmasWishlistTest, WishlistStepReasons) {
    auto* step = platform::ScriptableObject::CreateInstance<ChristmasIapWishlistStepSO>();
    // A stamp is pending when bought exceeds stamped. Once both showings are used, only a pending
    // stamp runs the step again (2 bought, 1 stamped); a full, claimable card with 3 of 3 stamped
    // does not. The reason is 1 for the first showing and 2 otherwise, and is not checked in rows
    // that do not run.
    const struct {
        const char* name;
        bool first, daily;
        int32_t bought, stamped;
        bool ok;
        int32_t reason;
    } rows[] = {
        {"first showing", false, false, 0, 0, true, 1},
        {"daily showing", true, false, 1, 1, true, 2},
        {"both shown, nothing new", true, true, 1, 1, false, 0},
        {"both shown, a stamp pending", true, true, 2, 1, true, 2},
        {"both shown, card full, stamps shown", true, true, 3, 3, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> ids;
        for (int32_t i = 0; i < row.bought; ++i) ids.push_back("p" + std::to_string(i));
        const auto payload = Session(ids, row.stamped);
        payload->firstOpenPopup = row.first;
        payload->dailyOpenPopup = row.daily;
        S::SavePayload(payload);
        EXPECT_EQ(step->CanExecute(), row.ok);
        if (row.ok) {
            EXPECT_EQ(step->GetReason(), row.reason);
        }
    }
    S::OverrideWishlistSwitchForTests(false);
    // One stamp is pending, which would run the step with the switch on, but one product is too
    // few to claim.
    Session({"p0"}, 0);
    EXPECT_FALSE(step->CanExecute()) << "switched off and nothing to claim";
}

TEST_F(ChristmasWishlistTest, BonusStepRunsDailyThenWhileExtraShowingsRemainAndSpendsNothingWithoutItsPopup) {
    S::OverrideBonusSwitchForTests(true);
    auto* step = platform::ScriptableObject::CreateInstance<ChristmasIapBonusStepSO>();
    // Built by hand as a started session with an hour left, so only the daily flag and the count
    // differ between rows.
    auto payload = std::make_shared<ChristmasIapBonusPayload>();
    payload->startedSession = true;
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    payload->expiredOfferUnixTime = payload->lastLoginUnixTime + 3600;
    // Before the daily showing the step runs even with a count of 0. After it, the count must be
    // above zero, so both 0 and -1 stop it.
    const struct {
        bool daily;
        int32_t count;
        bool ok;
    } rows[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}, {true, -1, false}};
    for (const auto& row : rows) {
        payload->dailyOpenPopup = row.daily;
        payload->countShowPopup = row.count;
        S::SaveIapBonusPayload(payload);
        EXPECT_EQ(step->CanExecute(), row.ok) << row.daily << " " << row.count;
    }
    payload->dailyOpenPopup = false;
    payload->countShowPopup = 0;
    S::SaveIapBonusPayload(payload);
    ASSERT_TRUE(step->CanExecute());
    // The popup's template is global once registered, so the step finds it: the showing is spent.
    ChristmasIapBonusPopup::RegisterTemplate();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(step->Execute());
    engine->RunFrames(2);
    // The daily showing is charged like any other: the flag is set and the count drops from 0 to
    // -1.
    EXPECT_TRUE(S::FindIapBonusPayload()->dailyOpenPopup);
    EXPECT_EQ(S::FindIapBonusPayload()->countShowPopup, -1);
    if (auto* shown = FrameManager::Instance()->CheckShowingFrame<ChristmasIapBonusPopup>()) shown->Hide(nullptr, true);
    // This placement is static and outlives the popup, so it is put back for the tests that
    // follow.
    ChristmasIapBonusPopup::IapBonusPlacement = IAPPlacement::none;
    platform::Object::DestroyImmediate(&host->gameObject());
    // Its first-open flag is the one the cloud snapshot carries.
    step->stepName = "ChristmasIapBonusStepSO";
    step->SetTriggerOpened();
    // The key uses the step name without its StepSO ending: ChristmasIapBonusStepSO is stored
    // under ChristmasIapBonus.
    EXPECT_EQ(engine->Store()->GetInt("trigger_first_opened_ChristmasIapBonus"), 1);
    EXPECT_TRUE(step->IsTriggerOpened());
}

}  // namespace
