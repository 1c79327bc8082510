// More card packs: which pack type and icon a grant, an opening and a cell use while the flag is on
// or off, how the manager applies and announces the flag, and the queue an opened pack leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/MoreCardPackConfig.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/CardsFixture.h"
#include "platform/engine/Engine.h"

namespace cards_test {
namespace {

using P = CardPackType;
using R = Reward::Type;
using Mode = MoreCardPackForceMode;

// The small album with SilverMore pack data (three cards, so an opening shows which data it drew)
// and the More mappings; Emerald's has no icon and a second Bronze mapping comes after the first.
std::string AlbumWithMore(bool withMorePart = true) {
    // Works on a copy, so the shared SmallAlbum text stays as it is for the other tests.
    std::string text = SmallAlbum;
    const std::string packs = R"({"type": 4, "quantity": 4},)";
    // The pack entry must occur in SmallAlbum character for character. If its spacing or quantity
    // changes there, find returns npos and replace throws std::out_of_range before a test gets
    // going.
    text.replace(text.find(packs), packs.size(), packs + R"( {"type": 5, "quantity": 3},)");
    if (withMorePart) {
        const std::string album = R"("cardCollectionAlbum")";
        // Inserts the More part in front of the album key by replacing the key with the new part
        // followed by the same key, so the JSON stays well formed.
        text.replace(text.find(album), album.size(), R"("moreCardPackConfig": {"mappings": [
            {"rewardType": 16, "basePackType": 0, "morePackType": 1, "moreIcon": "bronze_more"},
            {"rewardType": 17, "basePackType": 2, "morePackType": 3},
            {"rewardType": 13, "basePackType": 4, "morePackType": 5, "moreIcon": "silver_more"},
            {"rewardType": 16, "basePackType": 0, "morePackType": 9, "moreIcon": "second"}]},
          "cardCollectionAlbum")");
    }
    return text;
}

class MoreCardPackTest : public CardsFixture {
  protected:
    // The base fixture has to be ready before the config is written. The manager's state is static
    // and outlives a test, so it is reset here; otherwise a value applied by an earlier test could
    // swallow the first announcement that the tests count.
    void SetUp() override {
        CardsFixture::SetUp();
        WriteConfig(AlbumWithMore());
        MoreCardPackManager::Reset();
        // Subscribed after the reset, so announced holds just what the test body causes.
        MoreCardPackManager::EffectiveFlagChanged.Add(listener);
    }
    void TearDown() override {
        // The event is static while the listener captures this fixture, so it must be removed
        // before the fixture is destroyed or a later announcement would call into a dead object.
        MoreCardPackManager::EffectiveFlagChanged.Remove(listener);
        MoreCardPackManager::Reset();
        CardsFixture::TearDown();
    }
    // Number of packs of this type still waiting to be opened. It dereferences the pack data, so
    // pass a type the album has data for; Gold, for instance, has none here.
    int32_t Waiting(P type) { return Config().GetPackCardData(type)->GetQuantityCardPackWaitOpen(); }

    std::vector<bool> announced;
    platform::Delegate<bool> listener{[this](bool value) { announced.push_back(value); }};
};

TEST(MoreCardPackFlag, ResolveFlagAndNotifyRules) {
    struct Case {
        bool stored;
        Mode mode;
        bool effective;
    };
    // All six pairs of stored flag and mode: the stored flag matters under UseGameData alone, and
    // the two force modes ignore it.
    for (const Case& c : {Case{false, Mode::UseGameData, false}, Case{true, Mode::UseGameData, true},
                          Case{false, Mode::ForceOn, true}, Case{true, Mode::ForceOn, true},
                          Case{true, Mode::ForceOff, false}, Case{false, Mode::ForceOff, false}}) {
        EXPECT_EQ(MoreCardPackManager::ResolveFlag(c.stored, c.mode), c.effective)
            << c.stored << " mode " << static_cast<int>(c.mode);
    }
    // An empty optional means that nothing was applied yet. Even false counts as news then, so
    // listeners get a starting value.
    EXPECT_TRUE(MoreCardPackManager::ShouldNotifyFlagChanged(std::nullopt, false));
    EXPECT_TRUE(MoreCardPackManager::ShouldNotifyFlagChanged(false, true));
    EXPECT_FALSE(MoreCardPackManager::ShouldNotifyFlagChanged(true, true));
}

TEST_F(MoreCardPackTest, ResolutionFollowsTheFlagTheFeatureAndTheFirstMapping) {
    struct Case {
        bool flag;
        bool feature;
        P base;
        P packType;
        R reward;
        P rewardType;
        std::string icon;  // empty: no active icon
    };
    // The rows follow mapping order and fallbacks. Bronze has two mappings, to types 1 and 9, and
    // must resolve to type 1. Coins is no pack reward, so it falls back to Bronze, which the flag
    // then turns into BronzeMore. SilverMore stays itself because no mapping has it as its base.
    const std::vector<Case> cases = {
        {false, true, P::Bronze, P::Bronze, R::CABronze, P::Bronze, ""},
        {true, true, P::Bronze, P::BronzeMore, R::CABronze, P::BronzeMore, "bronze_more"},  // first mapping wins
        {true, true, P::Silver, P::SilverMore, R::CASilver, P::SilverMore, "silver_more"},
        {true, true, P::Emerald, P::EmeraldMore, R::CAEmerald, P::EmeraldMore, ""},  // mapping without icon
        {true, true, P::Ruby, P::Ruby, R::CARuby, P::Ruby, ""},                      // no mapping
        {true, true, P::SilverMore, P::SilverMore, R::Coins, P::BronzeMore, ""},     // other rewards: Bronze
        {true, false, P::Silver, P::Silver, R::CASilver, P::Silver, ""},             // feature off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " feature " << c.feature << " pack "
                                        << static_cast<int>(c.base));
        SetRemote("card_collection_feature", c.feature);
        // Sets the toggle on the config part directly, past the manager, so neither the player's
        // record nor the announcements take part in this test.
        Config().MoreCardPackConfigPart()->SetLocalToggle(c.flag);
        EXPECT_EQ(Config().ResolveActivePackType(c.base), c.packType);
        EXPECT_EQ(Config().GetActivePackTypeByRewardType(c.reward), c.rewardType);
        // Starts with a leftover value to show that a failed lookup clears the output: for a row
        // without icon, sprite must end up empty and not "stale".
        std::string sprite = "stale";
        EXPECT_EQ(Config().TryGetActiveCardPackIcon(c.reward, sprite), !c.icon.empty());
        EXPECT_EQ(sprite, c.icon);
        EXPECT_EQ(Config().IsMoreCardPackEnabled(), c.flag && c.feature);
    }
    // Visual keys ignore the flag either way.
    for (bool flag : {false, true}) {
        // The last row left the remote feature off, so these checks also show that visual keys do
        // not depend on the feature.
        Config().MoreCardPackConfigPart()->SetLocalToggle(flag);
        EXPECT_EQ(Config().NormalizeCardPackVisualType(P::BronzeMore), P::Bronze);
        EXPECT_EQ(Config().NormalizeCardPackVisualType(P::SilverMore), P::Silver);
        EXPECT_EQ(Config().NormalizeCardPackVisualType(P::Gold), P::Gold);
    }
}

TEST_F(MoreCardPackTest, AnAssetWithoutTheMorePartResolvesNothing) {
    // Replaces the album written by SetUp with one that has the SilverMore pack data but no
    // mappings.
    WriteConfig(AlbumWithMore(false));
    ASSERT_EQ(Config().MoreCardPackConfigPart(), nullptr);
    MoreCardPackManager::SetFlag(true);
    EXPECT_EQ(announced, std::vector<bool>{true});  // still announced
    EXPECT_EQ(Config().ResolveActivePackType(P::Silver), P::Silver);
    // The Bronze fallback for other rewards still works, but with no mapping it is not raised to
    // BronzeMore, although the flag is on.
    EXPECT_EQ(Config().GetActivePackTypeByRewardType(R::Coins), P::Bronze);
    // The way back from SilverMore to Silver is read from the mappings, so without them the type
    // is returned unchanged.
    EXPECT_EQ(Config().NormalizeCardPackVisualType(P::SilverMore), P::SilverMore);
    std::string sprite;
    EXPECT_FALSE(Config().TryGetActiveCardPackIcon(R::CABronze, sprite));
    EXPECT_FALSE(Config().IsMoreCardPackEnabled());
}

TEST_F(MoreCardPackTest, TheFirstApplicationAnnouncesAndLaterOnlyChanges) {
    MoreCardPackManager::RestoreFromGameData();  // record holds false
    MoreCardPackManager::SetFlag(false);
    MoreCardPackManager::SetFlag(true);
    MoreCardPackManager::SetFlag(true);
    MoreCardPackManager::RestoreFromGameData();
    // Five applications give two announcements: the first false because nothing was applied
    // before, then the change to true. The repeated values in between, and the restore that reads
    // the stored true back, are silent.
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Game().MoreCardPack());
    EXPECT_TRUE(Config().MoreCardPackConfigPart()->IsLocalToggleOn());
    EXPECT_EQ(Config().ResolveActivePackType(P::Bronze), P::BronzeMore);

    // A record loaded later (here: none) applies its flag and announces the change.
    GameData::Install(nullptr);
    // Without a record the stored flag counts as false, which differs from the applied true and is
    // therefore announced.
    MoreCardPackManager::RestoreFromGameData();
    EXPECT_EQ(announced, (std::vector<bool>{false, true, false}));
    MoreCardPackManager::SetFlag(true);  // no record: only the effective flag
    // The two getters part here: MoreCardPack gives the value applied last, while IsFlagEnabled
    // still answers false because there is no record to hold the request.
    EXPECT_TRUE(MoreCardPackManager::MoreCardPack());
    EXPECT_FALSE(MoreCardPackManager::IsFlagEnabled());
}

TEST_F(MoreCardPackTest, ForceModesOverrideTheStoredFlagWhichStillStoresTheRequest) {
    MoreCardPackManager::SetForceMode(Mode::ForceOff);
    MoreCardPackManager::SetFlag(true);
    EXPECT_TRUE(Game().MoreCardPack());  // the request is kept
    EXPECT_FALSE(MoreCardPackManager::IsFlagEnabled());
    // The announcement carries the effective value. The request was true, but listeners hear
    // false.
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_EQ(Config().ResolveActivePackType(P::Silver), P::Silver);

    MoreCardPackManager::SetForceMode(Mode::ForceOn);
    MoreCardPackManager::SetFlag(false);
    EXPECT_FALSE(Game().MoreCardPack());
    EXPECT_TRUE(MoreCardPackManager::IsFlagEnabled());
    // The request went from true to false while the effective flag went from false to true, and
    // the latter is what listeners get.
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    EXPECT_EQ(Config().ResolveActivePackType(P::Silver), P::SilverMore);
    std::string sprite;
    EXPECT_TRUE(Config().TryGetActiveCardPackIcon(R::CASilver, sprite));
    EXPECT_EQ(sprite, "silver_more");
}

// A pack waits under the type it was granted as; turning More on afterwards must neither take it
// from the More queue (which went to -1) nor leave it to be opened again.
TEST_F(MoreCardPackTest, ABasePackQueuedBeforeMoreOpensOnceAndLeavesBothQueuesEmpty) {
    // Applies the stored false first, so the pack is granted while More is off and queues as plain
    // Silver.
    MoreCardPackManager::RestoreFromGameData();
    CardConfig::AddRewardCardPackWaitOpen(P::Silver, 1, "test");
    ASSERT_EQ(Waiting(P::Silver), 1);
    MoreCardPackManager::SetFlag(true);

    P queued = P::None;
    ASSERT_TRUE(Config().HasCardPackWaitOpen(queued));
    ASSERT_EQ(queued, P::Silver);
    // The take needs the type that HasCardPackWaitOpen reported, not the one the flag resolves to
    // now; the count to lower is the one the grant raised.
    ASSERT_TRUE(Config().TryTakeCardPackWaitOpen(queued));
    // Silver holds 4 cards and SilverMore 3, so a size of 3 shows that the contents follow the
    // flag at opening time even though the queue does not.
    EXPECT_EQ(Config().ClaimPackCardData(queued, "test", true).size(), 3u);  // the cards follow SilverMore
    EXPECT_EQ(Waiting(P::Silver), 0);
    EXPECT_EQ(Waiting(P::SilverMore), 0);
    EXPECT_FALSE(Config().HasCardPackWaitOpen(queued));

    // Drops earlier log entries, so the count below covers just the three refused takes.
    logs->Clear();
    EXPECT_FALSE(Config().TryTakeCardPackWaitOpen(P::Silver));
    EXPECT_FALSE(Config().TryTakeCardPackWaitOpen(P::SilverMore));
    EXPECT_FALSE(Config().TryTakeCardPackWaitOpen(P::Gold));  // no pack data
    // A refused take must leave the count at 0; a decrement without a check would show up as -1.
    EXPECT_EQ(Waiting(P::Silver), 0);
    EXPECT_EQ(Waiting(P::SilverMore), 0);
    // One error for each refused take, whether the queue was empty or the type has no pack data.
    EXPECT_EQ(logs->Count(platform::LogType::Error), 3);
}

TEST(MoreCardPackAssetTest, TheShippedAlbumMapsBronzeEmeraldAndSilverToTheirMoreVariants) {
    // Uses its own engine instead of the cards fixture, because this test reads the real album
    // asset and not a config written by a test.
    platform::Engine engine;  // the source tree's resource folder
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    const MoreCardPackConfig* more = config->MoreCardPackConfigPart();
    ASSERT_NE(more, nullptr);
    struct Row {
        R reward;
        P base;
        P more;
    };
    for (const Row& row : {Row{R::CABronze, P::Bronze, P::BronzeMore}, Row{R::CAEmerald, P::Emerald, P::EmeraldMore},
                           Row{R::CASilver, P::Silver, P::SilverMore}}) {
        MoreCardPackMapping mapping;
        ASSERT_TRUE(more->TryGetMappingByBaseType(row.base, mapping)) << static_cast<int>(row.base);
        EXPECT_EQ(mapping.RewardType(), row.reward);
        EXPECT_EQ(mapping.MorePackType(), row.more);
        EXPECT_FALSE(mapping.MoreIcon().empty());
        // Once More is on, openings draw from the More type, so a mapping whose target has no pack
        // data would leave nothing to draw from.
        EXPECT_NE(config->GetPackCardData(row.more), nullptr);
    }
    // Pins the number of mappings, so adding one to the asset means adding a row above as well.
    EXPECT_EQ(more->mappings.size(), 3u);
    EXPECT_FALSE(more->IsLocalToggleOn());  // nothing turns More on by itself
    // Drops the loaded album, so later tests in this process do not pick it up in place of their
    // own.
    CardConfig::ForgetConfig();
}

}  // namespace
}  // namespace cards_test
