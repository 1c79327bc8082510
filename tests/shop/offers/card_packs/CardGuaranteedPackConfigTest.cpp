// The guaranteed card packs' configuration: the variant of a tier with its exact missing-tier
// error, the display name's fallbacks, and value texts in en-US whatever the device language.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/text/Culture.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "support/TempDir.h"

namespace {

using Tier = UserSegmentTier;

// Only the name and tiers are set. The product id, rewards and values keep their defaults, and a
// test that needs them fills them in itself.
UserSegmentRewardCardGuaranteedPack Variant(const std::string& name, std::vector<Tier> tiers) {
    UserSegmentRewardCardGuaranteedPack variant;
    variant.packageName = name;
    variant.tiersGroup = std::move(tiers);
    return variant;
}

class CardGuaranteedPackConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        IAPRewardCatalogService::ResetInstanceForTests();
        // The address of the current culture is kept, not a copy, so TearDown can put it back. One
        // test below switches to de-DE and would otherwise leave later tests in this process
        // running in German.
        previousCulture = &platform::CultureInfo::CurrentCulture();
    }
    void TearDown() override {
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::CultureInfo::SetCurrentCulture(*previousCulture);
        engine.reset();
    }
    // Declared before the engine, so the directory that the engine's dataDir points to is still
    // there when the engine goes.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    const platform::CultureInfo* previousCulture = nullptr;
    platform::ScopedLogCapture log;
};

TEST_F(CardGuaranteedPackConfigTest, TheFirstVariantServingTheTierWinsAndAMissingTierIsReported) {
    // Tier D is listed in both variants on purpose. Asking for D must give "low", because the
    // variants are searched in listed order; swapping the two would change the answer.
    CardGuaranteedPackConfig gold{ECardGuaranteedPackType::Gold, "GoldPopup",
                                  {Variant("low", {Tier::F, Tier::D}),
                                   Variant("rest", {Tier::D, Tier::C, Tier::B, Tier::A, Tier::S, Tier::SS})}};
    const struct {
        Tier tier;
        const char* name;
    } cases[] = {{Tier::D, "low"}, {Tier::F, "low"}, {Tier::SS, "rest"}, {Tier::C, "rest"}};
    for (const auto& c : cases) {
        const auto* variant = gold.GetRewardByUserSegment(c.tier);
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->packageName, c.name);
    }
    // A lookup that succeeds logs no error. This has to be checked before the misses below, which
    // add errors to the same capture.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);

    // Nothing here lists tier S. The "untiered" variant shows that an empty tier list serves
    // nobody: if it counted as a match for everyone, S would get it instead of null.
    CardGuaranteedPackConfig rainbow{ECardGuaranteedPackType::Rainbow, "RainbowPopup",
                                     {Variant("low", {Tier::F, Tier::D}), Variant("untiered", {}),
                                      Variant("high", {Tier::SS})}};
    EXPECT_EQ(rainbow.GetRewardByUserSegment(Tier::S), nullptr);
    // The Vietnamese wording, the pack name and the tier letter are all part of the expected text,
    // so rewording the log line breaks this check.
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CardGuaranteedPack] Rainbow: thiếu data cho tier S"));
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    // A pack with no variants at all behaves like one that lacks the tier: null and an error
    // naming the pack.
    CardGuaranteedPackConfig none{ECardGuaranteedPackType::Gold, "", {}};
    EXPECT_EQ(none.GetRewardByUserSegment(Tier::F), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CardGuaranteedPack] Gold: thiếu data cho tier F"));
}

TEST_F(CardGuaranteedPackConfigTest, DisplayNamesAndValueTexts) {
    IAPRewardCatalogSO catalog;
    IAPRewardCatalogSO::Entry entry;
    entry.productId = "pack.gold1";
    entry.packName = "card_guaranteed_gold";
    catalog.entries = {entry};
    // The variant is never handed this service, so the name lookup goes through shared state. That
    // is why the fixture resets the instance before and after each test.
    IAPRewardCatalogService service;
    service.Init(&catalog);

    UserSegmentRewardCardGuaranteedPack variant = Variant("Gold pack", {Tier::F});
    // A product id found in the catalog gives the catalog's packName. An unknown id falls back to
    // the variant's own packageName with one warning, while an empty id falls back silently.
    const struct {
        const char* productId;
        const char* name;
        int warnings;
    } cases[] = {{"pack.gold1", "card_guaranteed_gold", 0}, {"pack.missing", "Gold pack", 1}, {"", "Gold pack", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        // Counts are per case: without clearing, the warning from "pack.missing" would still be
        // there for the empty id, which expects 0.
        log->Clear();
        variant.productIapId = c.productId;
        EXPECT_EQ(variant.GetPackageDisplayName(), c.name);
        EXPECT_EQ(log->Count(platform::LogType::Warning), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, std::string("[CardGuaranteedPack] Unknown productId: ") +
                                                                      c.productId));
        }
    }

    const platform::CultureInfo* german = platform::CultureInfo::Find("de-DE");
    ASSERT_NE(german, nullptr);
    // German writes a decimal comma, so a conversion that followed the current culture would give
    // "9,5" instead of "9.5".
    platform::CultureInfo::SetCurrentCulture(*german);
    variant.trueValue = 9.5f;
    variant.dollarValue = 10.f;
    EXPECT_EQ(variant.GetTrueValueString(), "9.5");
    EXPECT_EQ(variant.GetDollarValueString(), "10");
    // The nearest float is about 1999.98999, so the text must be rounded to the short form, and it
    // carries no thousands separator.
    variant.dollarValue = 1999.99f;
    EXPECT_EQ(variant.GetDollarValueString(), "1999.99");
}

// The shipped asset gives both packs a popup and every tier a variant.
TEST(CardGuaranteedPackConfigAssetTest, BothPacksServeEveryTier) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    // The resource directory is passed only to the engine, so the engine is built before the
    // config instance is asked for.
    auto engine = std::make_unique<platform::Engine>(options);
    const CardGuaranteedPackServiceConfig* config = CardGuaranteedPackServiceConfig::Instance();
    ASSERT_NE(config, nullptr);
    for (ECardGuaranteedPackType type : {ECardGuaranteedPackType::Gold, ECardGuaranteedPackType::Rainbow}) {
        const CardGuaranteedPackConfig& pack = config->Get(type);
        // Catches swapped entries: a Rainbow pack returned for Gold could pass every other check
        // in this loop.
        EXPECT_EQ(pack.PackType(), type);
        EXPECT_FALSE(pack.PopupTemplateName().empty());
        for (Tier tier : {Tier::F, Tier::D, Tier::C, Tier::B, Tier::A, Tier::S, Tier::SS}) {
            const auto* variant = pack.GetRewardByUserSegment(tier);
            ASSERT_NE(variant, nullptr) << static_cast<int>(tier);
            EXPECT_FALSE(variant->productIapId.empty());
            // Stops here when no reward list is set, since the next line dereferences it.
            ASSERT_TRUE(variant->rewards.rewards);
            EXPECT_FALSE(variant->rewards.rewards->empty());
        }
    }
    engine.reset();
}

}  // namespace
