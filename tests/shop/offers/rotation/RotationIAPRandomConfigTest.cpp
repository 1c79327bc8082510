// The rotating boost packs' configuration: position lookups with wrap-around, the tier entry of a
// package, and the value texts the popups print whatever the device language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/text/Culture.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/rotation/RotationIAPRandomConfig.h"
#include "support/TempDir.h"

namespace {

using Tier = UserSegmentTier;

// Checks the lookups of RotationIAPRandomConfig and the texts of RewardRotationPackage on small
// lists built in memory, then applies stricter demands to the asset loaded from the resource
// directory. Position and tier tests work on plain values and start no engine. The variant fixture
// adds an engine, the shared catalogue service and the current culture, all of which it puts back
// afterwards. The asset test joins three sources by product id: the rotation config, the store's
// product catalogue and the reward catalogue. Lists made here cycle through four package types and
// carry no tier entries, because the position tests look at indices and addresses.
RotationIAPRandomConfig Rotation(int count) {
    RotationIAPRandomConfig rotation;
    for (int i = 0; i < count; ++i) rotation.packages.push_back({static_cast<ERotationIAPPackage>(i % 4), EConcept::CC1, {}});
    return rotation;
}

// Two lookups treat an index past the end differently: GetIndexAvailable wraps it, so 9 in a list
// of 4 gives 1, while GetPackageAtIndex does not wrap and returns null for the same 9. A negative
// index, or any index tried on the empty list, comes back unchanged and finds no package.
TEST(RotationIAPRandomConfigTest, PositionsWrapAndTheNextIndexKeepsTheSumsSign) {
    const RotationIAPRandomConfig four = Rotation(4);
    const RotationIAPRandomConfig empty = Rotation(0);
    const struct {
        const RotationIAPRandomConfig* rotation;
        int index;
        int available;
        bool found;
    } positions[] = {
        {&four, 0, 0, true},  {&four, 3, 3, true},  {&four, 4, 0, false}, {&four, 9, 1, false},
        {&four, -1, -1, false}, {&empty, 5, 5, false}, {&empty, 0, 0, false},
    };
    for (const auto& c : positions) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.rotation->GetIndexAvailable(c.index), c.available);
        EXPECT_EQ(c.rotation->GetPackageAtIndex(c.index) != nullptr, c.found);
    }
    // The next index is the remainder of index plus step, with C++'s sign: 1 - 6 = -5 and -5 % 4 =
    // -1. A start of -1 stays -1 although -1 + 2 would give 1, and the empty list returns the bare
    // sum, 2 + 3 = 5. The last row needs a 64-bit sum: 3 + 2147483647 leaves 2, where a wrapped
    // 32-bit sum would leave -2.
    const struct {
        const RotationIAPRandomConfig* rotation;
        int index;
        int step;
        int next;
    } steps[] = {
        {&four, 3, 2, 1}, {&four, 0, -1, -1}, {&four, 1, -6, -1}, {&four, 2, 1, 3},
        {&four, -1, 2, -1}, {&empty, 2, 3, 5}, {&four, 3, 2147483647, static_cast<int>((3LL + 2147483647) % 4)},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(std::to_string(c.index) + " step " + std::to_string(c.step));
        // No row expects 99, so a call that failed to write its out parameter would show up here.
        int32_t next = 99;
        const RotationIAPPackage* package = c.rotation->GetNextPackageAtIndex(c.index, c.step, next);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(c.rotation->GetNextIndexOfIndex(c.index, c.step), c.next);
        // Compared by address: the lookup must hand out the element inside the list, not a copy,
        // and null when the computed index lies outside it, as with -1 or with 5 on the empty
        // list.
        EXPECT_EQ(package, c.next >= 0 && c.next < static_cast<int>(c.rotation->packages.size())
                               ? &c.rotation->packages[static_cast<size_t>(c.next)]
                               : nullptr);
    }
}

// Tier D stands in both entries and must resolve to "low", the first in list order, so reordering
// the entries of a package can change what a player is offered.
TEST(RotationIAPRandomConfigTest, TheEarlierTierEntryWins) {
    RotationIAPPackage package;
    package.rewardsByTier = {
        {"low", 1, 2, 22, {Tier::F, Tier::D}, {}},
        {"rest", 2, 2, 22, {Tier::C, Tier::B, Tier::A, Tier::S, Tier::SS, Tier::D}, {}},
    };
    const struct {
        Tier tier;
        const char* name;
    } cases[] = {{Tier::B, "rest"}, {Tier::D, "low"}, {Tier::F, "low"}, {Tier::SS, "rest"}};
    for (const auto& c : cases) {
        const auto* entry = package.GetRewardByUserSegment(c.tier);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->packageName, c.name);
    }
    package.rewardsByTier.pop_back();
    // With "rest" removed no entry lists tier S. The lookup then answers null and does not fall
    // back to "low", so callers have to test the result.
    EXPECT_EQ(package.GetRewardByUserSegment(Tier::S), nullptr);
}

// The culture and the catalogue service are process-wide, so this fixture remembers the one and
// resets the other on both sides of a test; otherwise a German culture or a test catalogue would
// reach the tests that follow.
class RotationVariantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        IAPRewardCatalogService::ResetInstanceForTests();
        // Kept as a pointer to the culture in force before the test, which TearDown hands back to
        // SetCurrentCulture.
        previousCulture = &platform::CultureInfo::CurrentCulture();
    }
    void TearDown() override {
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::CultureInfo::SetCurrentCulture(*previousCulture);
        engine.reset();
    }
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    const platform::CultureInfo* previousCulture = nullptr;
};

// German writes a decimal comma, so under de-DE a culture-dependent formatter would give "19,99".
// The expected texts keep the point, add no thousands separator (1234.5) and drop an empty
// fraction (5).
TEST_F(RotationVariantTest, ValueTextsAreEnUsAndPackNamesComeFromTheCatalogue) {
    const platform::CultureInfo* german = platform::CultureInfo::Find("de-DE");
    ASSERT_NE(german, nullptr);
    platform::CultureInfo::SetCurrentCulture(*german);
    RewardRotationPackage variant;
    const struct {
        float value;
        const char* text;
    } cases[] = {{19.99f, "19.99"}, {5.f, "5"}, {4.99f, "4.99"}, {1234.5f, "1234.5"}};
    for (const auto& c : cases) {
        variant.dollarValue = variant.trueValue = c.value;
        EXPECT_EQ(variant.GetDollarValueString(), c.text);
        EXPECT_EQ(variant.GetTrueValueString(), c.text);
    }

    IAPRewardCatalogSO catalog;
    IAPRewardCatalogSO::Entry entry;
    entry.productId = "pack.lucky1";
    entry.packName = "lucky_chance_1";
    catalog.entries = {entry};
    IAPRewardCatalogService service;
    service.Init(&catalog);
    // Capturing starts after Init, so the count below covers the two name lookups alone.
    platform::ScopedLogCapture log;
    variant.productIapId = "pack.lucky1";
    EXPECT_EQ(variant.GetPackageName(), "lucky_chance_1");
    // An id missing from the catalogue gives an empty name and a single logged message, not a
    // failure.
    variant.productIapId = "pack.unknown";
    EXPECT_EQ(variant.GetPackageName(), "");
    EXPECT_EQ(log->CountContaining("[IAPManager] Unknown productId: pack.unknown"), 1);
}

// The shipped asset fills both rotations and gives every tier of every package an entry.
TEST(RotationIAPRandomConfigAssetTest, EveryPackageServesEveryTier) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    // Points the engine at the real resources; the config, the store catalogue and the reward
    // catalogue below are all read after this engine exists.
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    const RotationIAPRandomServiceConfig* config = RotationIAPRandomServiceConfig::Instance();
    ASSERT_NE(config, nullptr);
    for (const RotationIAPRandomConfig* rotation : {&config->oddFailureRandomConfig, &config->evenFailureRandomConfig}) {
        ASSERT_FALSE(rotation->packages.empty());
        for (const RotationIAPPackage& package : rotation->packages) {
            for (Tier tier : {Tier::F, Tier::D, Tier::C, Tier::B, Tier::A, Tier::S, Tier::SS}) {
                const auto* entry = package.GetRewardByUserSegment(tier);
                // Fatal on purpose, since entry is dereferenced next; the check that rewards is
                // not empty guards front() in the same way.
                ASSERT_NE(entry, nullptr) << static_cast<int>(tier);
                EXPECT_GT(entry->EventDurationHours(), 0);
                ASSERT_FALSE(entry->rewards.empty());
                EXPECT_FALSE(entry->rewards.front().productIapId.empty());
            }
        }
    }
    EXPECT_EQ(config->oddFailureRandomConfig.packages[1].Concept(), EConcept::CC2);
    EXPECT_EQ(config->evenFailureRandomConfig.packages[0].PackageType(), ERotationIAPPackage::SurpriseBoost);

    // Each list alternates its rotation's two types (the start and step rule skips by index), and
    // every product is one the store sells and the purchase manager knows, without catalogue
    // amounts (the rotation grants the pack itself): an unknown product could never be granted.
    const struct {
        const RotationIAPRandomConfig* rotation;
        ERotationIAPPackage even, odd;
    } lists[] = {{&config->oddFailureRandomConfig, ERotationIAPPackage::LuckyChance,
                  ERotationIAPPackage::SamePriceBiggerPrize},
                 {&config->evenFailureRandomConfig, ERotationIAPPackage::SurpriseBoost, ERotationIAPPackage::HappyHour}};
    // Drops a default catalogue that an earlier test may have loaded, so LoadDefault reads under
    // this engine.
    platform::ProductCatalog::ResetDefaultForTests();
    const platform::ProductCatalog& store = platform::ProductCatalog::LoadDefault();
    IAPRewardCatalogSO::EnsureRegistered();
    auto* catalogue = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(catalogue, nullptr);
    for (const auto& list : lists) {
        for (size_t i = 0; i < list.rotation->packages.size(); ++i) {
            const RotationIAPPackage& package = list.rotation->packages[i];
            EXPECT_EQ(package.PackageType(), i % 2 == 0 ? list.even : list.odd) << i;
            for (const UserSegmentRewardRotationPackage& entry : package.rewardsByTier) {
                // A ladder sells one product per step and has three steps, so fewer than three
                // products would leave a step with nothing to sell. More than three are accepted.
                if (package.PackageType() == ERotationIAPPackage::SamePriceBiggerPrize) {
                    EXPECT_GE(entry.rewards.size(), 3u) << entry.packageName;
                }
                for (const RewardRotationPackage& product : entry.rewards) {
                    EXPECT_NE(store.Find(product.productIapId), nullptr) << product.productIapId;
                    IAPRewardCatalogSO::Entry known;
                    ASSERT_TRUE(catalogue->TryGet(product.productIapId, known)) << product.productIapId;
                    // Amounts in the reward catalogue must stay empty for these products while the
                    // rotation's own rewards, checked next, must be present and filled.
                    EXPECT_TRUE(known.rewards.empty()) << product.productIapId;
                    ASSERT_TRUE(product.rewards.rewards);
                    EXPECT_FALSE(product.rewards.rewards->empty()) << product.productIapId;
                }
            }
        }
    }
    // Comes after the last use of store, which refers to the default catalogue, and keeps that
    // catalogue from reaching later tests.
    platform::ProductCatalog::ResetDefaultForTests();
    engine.reset();
}

}  // namespace
