// Every JSON asset the game ships, read through the game's own loader: it must load without an
// error or a warning (a warning is a fallback or a value that did not fit its field), hold the
// entries the game needs, and name only things that exist (products the store sells, templates,
// clips, level files, event ids). One row per asset; an asset without a row fails the coverage
// case, so a new asset gets its check when it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/RvTicketConfigSO.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/audio/OdeeoSettings.h"
#include "boot/FeatureWiring.h"
#include "events/EventCycleConfigSO.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardConfig.h"
#include "platform/render/SpriteAtlas.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "events/seasonal/ThanksGivingConfig.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/GameConfig.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/KeyToken.h"
#include "gameplay/model/RuviColorDatabase.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/profile/ProfileConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/json/Json.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "platform/services/store/ProductCatalog.h"
#include "player_data/record/ProfileTypes.h"
#include "remote_config/CV_RemoteConfig.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "events/streaks/streak_assist/StreakAssistConfig.h"
#include "events/streaks/win_streak/WinStreakConfig.h"
#include "platform/render/Sprite.h"
#include "home/theme/GameThemeData.h"
#include "home/theme/GameThemeResolver.h"
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/chain_offer/EndlessOfferConfig.h"
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/rotation/RotationIAPRandomConfig.h"
#include "shop/offers/seasonal/SummerOffer1Config.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/secret_deal/SecretDealConfig.h"
#include "shop/offers/starter_pack/StarterPackIapConfig.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/special_deal/SpecialDealConfig.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "support/TempDir.h"
#include "ui_kit/audio/AudioDefaultSO.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/widgets/BoosterIconAnim.h"
#include "ui_kit/widgets/LabelFonts.h"

namespace {

namespace fs = std::filesystem;

// The checks that look at the disk join their paths to this folder. Such paths keep their
// extension, while the literal paths given to Resources::Load in this file carry none:
// "Sprites/GameplayBackground" for the loader, "Sprites/GameplayBackground.json" for the row that
// covers it.
fs::path ShippedRoot() {
    return platform::Resources::DefaultRoot();
}

// A sprite asset that covers its whole texture, whose picture file ships beside it.
void ExpectShippedPicture(const std::string& path) {
    // Takes the asset's path without ".json", as the loader does. The picture is then looked up
    // through the texture name stored in the sprite, so an asset that loads but names a picture
    // that is not there still fails.
    auto* sprite = platform::Resources::Load<platform::Sprite>(path);
    // A failed ASSERT leaves only this helper, not the test that called it. The theme row relies
    // on that: when its home background is broken, its loading background is still checked.
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_GT(sprite->rect().width, 0.f) << path;
    EXPECT_GT(sprite->rect().height, 0.f) << path;
    EXPECT_TRUE(fs::exists(ShippedRoot() / "Textures" / (sprite->texture() + ".png"))) << sprite->texture();
}

// Reads the raw JSON of an asset, past the game's own loader, for checks that need the text as it
// stands in the file. The function returns a value, so it cannot use ASSERT: a file that cannot be
// read or parsed is recorded as a failure of the running test and the caller goes on with an empty
// document.
platform::JsonDocument ReadShipped(const std::string& asset) {
    std::string error;
    const auto text = platform::detail::ReadTextFile(ShippedRoot() / asset, &error);
    if (!text) {
        ADD_FAILURE() << asset << ": " << error;
        return {};
    }
    auto doc = platform::TryParseJson(*text, &error);
    if (!doc) ADD_FAILURE() << asset << ": " << error;
    return doc ? *doc : platform::JsonDocument{};
}

// Shared by the four channel rows. The channel types are registered on each call, so a row run on
// its own does not depend on another row having done it first.
Observer::IntEvent* LoadIntChannel(const char* path) {
    Observer::EnsureChannelTypesRegistered();
    return platform::Resources::Load<Observer::IntEvent>(path);
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for any byte above 127 where char is signed. Used for matching only: the text
// that reaches a failure message is the original one.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Every non-empty string under a key that names a store product ("productId", "productIapId",
// "IAPProductId", "productIdFirstPack", ...), anywhere in the document.
void CollectProductIds(const platform::JsonDocument& node, std::vector<std::string>& out) {
    // Walks the document depth first and appends to the caller's list, so ids come in document
    // order and an id named twice is listed twice. Numbers, strings and nulls end the walk.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = Lower(it.key());
            // Both searches are needed. "IAPProductId" becomes "iapproductid" and
            // "productIdFirstPack" becomes "productidfirstpack", which both hold "productid";
            // "productIapId" becomes "productiapid", which does not and is found by the second
            // search alone.
            const bool namesProduct =
                key.find("productid") != std::string::npos || key.find("productiapid") != std::string::npos;
            // Only a string that is the key's own value counts. An empty one is skipped, so a pack
            // without a product does not fail the check against the store.
            if (namesProduct && it->is_string() && !it->get<std::string>().empty())
                out.push_back(it->get<std::string>());
            // The walk goes down whether or not the key matched, so a product id nested under a
            // matching key is found too.
            CollectProductIds(*it, out);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) CollectProductIds(element, out);
    }
}

// Gives the values that occur more than once, each of them once: {a, b, a, a} gives {a}. An empty
// result therefore means that the list is unique. The element type needs an ordering, as std::set
// keeps both the seen and the repeated values.
template <class T>
std::set<T> Duplicates(const std::vector<T>& values) {
    // insert().second is false when the value was already in the set, and only then does the value
    // go to the repeated ones.
    std::set<T> seen, twice;
    for (const T& v : values)
        if (!seen.insert(v).second) twice.insert(v);
    return twice;
}

// A database that does not load gives an empty set, and an empty slot in it is passed over. The
// rollback rows then fail on the count of their event id instead of dereferencing a null; the
// database's own row is the one that reports the null entry.
std::set<std::string> DatabaseEventIds() {
    std::set<std::string> ids;
    if (EventCycleDatabaseSO* db = EventCycleDatabaseSO::Load())
        for (const auto& e : db->events)
            if (e) ids.insert(e->eventId);
    return ids;
}

// A stage reward the claim can grant: something, in positive amounts, and an avatar or frame the
// profile knows.
void ExpectGrantable(const std::vector<Reward>& rewards) {
    // These are EXPECTs, so one run reports every bad reward of a stage. An optional reward list
    // is passed as value_or of an empty list by some callers, which makes an absent list fail here
    // with the same message as an empty one.
    EXPECT_FALSE(rewards.empty()) << "a stage that pays nothing";
    for (const Reward& reward : rewards) {
        // Holds for avatars and frames as well. Their amount is not a quantity but the id that is
        // looked up below, so an id of 0 fails here whatever the profile says of it.
        EXPECT_GT(reward.amount, 0) << static_cast<int>(reward.type);
        if (reward.type == Reward::Type::Avatar) {
            EXPECT_TRUE(IsDefinedAvatarType(reward.amount)) << reward.amount;
        }
        if (reward.type == Reward::Type::Frame) {
            EXPECT_TRUE(IsDefinedFrameType(reward.amount)) << reward.amount;
        }
    }
}

// The remote answer the shipped files make (each laid over the one before), fetched as the host's
// service fetches it. Every value has a row in the table of defaults (the game cannot read a key
// without one) and fits the row's type.
std::map<std::string, std::string> FetchShippedAnswer(const std::vector<std::string>& files) {
    // Registers the table's type before loading it, since this helper may be the first user of the
    // table in the process. Failures are recorded with ADD_FAILURE and an empty map is returned,
    // because ASSERT cannot be used in a function that returns a value; a caller that goes on to
    // read keys has to check for the empty map first.
    CV_RemoteConfig::EnsureRegistered();
    auto* table = platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path);
    if (!table) {
        ADD_FAILURE() << "no table of defaults";
        return {};
    }
    // The service gets a temporary folder of its own, apart from the fixture's data folder, so an
    // answer stored by another test cannot be mixed into this one.
    test::TempDir data;
    platform::EmbeddedRemoteConfigService service(data.path());
    std::vector<fs::path> paths;
    // The order of the files is kept, and it matters: a later file is laid over the earlier ones,
    // so the cohort's file has to come after "live.json" for its values to win.
    for (const std::string& file : files) paths.push_back(ShippedRoot() / "RemoteConfig" / file);
    service.SetBaseValuesFiles(paths);
    auto fetch = service.FetchAsync(std::chrono::seconds(0));
    // The fetch completes while the engine is run, so the fixture's engine must exist. The success
    // test comes second: it is only asked once RunUntil has reported the fetch as completed within
    // its limit of 100.
    if (!platform::Engine::Current()->RunUntil([&] { return fetch.IsCompleted(); }, 100) ||
        !fetch.IsCompletedSuccessfully()) {
        ADD_FAILURE() << "the fetch did not succeed";
        return {};
    }
    auto values = service.FetchedValues();
    EXPECT_FALSE(values.empty());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        // The key is handed to the lambda as a named reference because a structured binding cannot
        // be captured directly before C++20. Names are compared exactly, case included.
        const auto row = std::find_if(table->Data().begin(), table->Data().end(),
                                      [&key = key](const RemoteConfigData& r) { return r.VariableName == key; });
        if (row == table->Data().end()) {
            ADD_FAILURE() << "a remote value the game never reads";
            continue;
        }
        // A fetched boolean must be in lower case as it stands, which is stricter than the check
        // of the table's defaults, where the text is lowered first.
        if (row->Type == RemoteConfigData::DATA_TYPE::BOOLEAN) {
            EXPECT_TRUE(value == "true" || value == "false") << value;
        }
        if (row->Type == RemoteConfigData::DATA_TYPE::NUMBER) {
            // Looks for the first character that is neither a digit nor a minus sign. "15" has
            // none and passes; "1.5" fails on its point, since the row's type is read as a whole
            // number.
            EXPECT_EQ(value.find_first_not_of("-0123456789"), std::string::npos) << value;
        }
    }
    return values;
}

// One entry of the table that drives the parameterised test. The path serves four purposes: the
// file must exist, its product ids are collected, the test's name is made from it, and the
// coverage case looks it up. Both strings are kept as pointers, so they must outlive the row, as
// string literals do.
struct AssetRow {
    const char* asset;   // path under resources/, the file (or folder) the row covers
    const char* loader;  // the game's loader the row reads it through
    // Runs inside the test body, with the engine up and the log captured, and not when the table
    // is built. A failed ASSERT in it leaves only this function: the log check and the product
    // check after it still run.
    std::function<void()> loadAndCheck;
};

// GoogleTest finds this function by its name and argument type when it prints a parameter. Without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const AssetRow& row, std::ostream* out) {
    *out << row.asset << " (" << row.loader << ")";
}

// A shipped level file reads without warnings into a level the game can clear: pieces to tap, and
// colour counts the boxes (three of a colour) can take, as one off by one soft-locks the level.
void CheckLevelFile(const fs::path& path) {
    // The file is read as text and given to the parser directly, so this works for both level
    // folders, whether or not the manifest lists the level. The callers set a trace with the
    // file's name, since the messages here do not carry it.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::vector<std::string> warnings;
    const auto level = LevelTemplates::Parse(text.str(), error, &warnings);
    // Needed before the level is dereferenced. Only this helper is left on a failure, so the
    // caller's loop goes on and one run reports every broken level file.
    ASSERT_TRUE(level.has_value()) << error;
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_GT(level->TotalPieceCount(), 0);
    // With 9 pieces of a colour three boxes take them all and 9 % 3 is 0; with 10 one piece is
    // left that no box can complete, and the check fails with 1.
    for (int32_t count : level->ColorCounts()) EXPECT_EQ(count % 3, 0);
}

// Checks the link between folder and manifest in one direction, from each file to the list. The
// manifest's own row checks the other, from each listed name to its file, so the two together
// require the same set of levels on both sides.
void CheckLevelFiles() {
    LevelPrefabManifest::EnsureLoaded();
    ASSERT_TRUE(LevelPrefabManifest::IsAvailable());
    int levels = 0;
    for (const auto& file : fs::directory_iterator(ShippedRoot() / "Levels")) {
        const std::string stem = file.path().stem().string();
        // rfind with position 0 can match only at the start, so this is a prefix test. Files of
        // other kinds, and JSON files not named "Level...", are left out and are not counted.
        if (file.path().extension() != ".json" || stem.rfind("Level", 0) != 0) continue;
        ++levels;
        SCOPED_TRACE(stem);
        CheckLevelFile(file.path());
        EXPECT_TRUE(LevelPrefabManifest::Contains(stem)) << "a level file the manifest does not list";
    }
    // Without this a folder with no level files would pass, because the loop would have had
    // nothing to check.
    EXPECT_GT(levels, 0);
}

// The leaderboard event's levels: LevelNightmare1 .. LevelNightmare50, each a level file the game
// can clear, none in the manifest of the catalogue (no remote override names one).
void CheckNightmareLevelFiles() {
    // The manifest is needed here only to show that it does not hold these names. Each file found
    // is checked before the names are compared, so a set with gaps still gets its files read.
    LevelPrefabManifest::EnsureLoaded();
    std::set<std::string> found;
    for (const auto& file : fs::directory_iterator(ShippedRoot() / "LevelNightmares")) {
        if (file.path().extension() != ".json") continue;
        const std::string stem = file.path().stem().string();
        found.insert(stem);
        SCOPED_TRACE(stem);
        CheckLevelFile(file.path());
        EXPECT_FALSE(LevelPrefabManifest::Contains(stem));
    }
    // Comparing whole sets reports a gap and an extra file alike: a folder without LevelNightmare7
    // fails, and so does one with LevelNightmare51. Sets also make the order of the directory
    // listing, which is unspecified, irrelevant.
    std::set<std::string> expected;
    for (int n = 1; n <= 50; ++n) expected.insert("LevelNightmare" + std::to_string(n));
    EXPECT_EQ(found, expected);
}

// A rollback configuration: it names its own event, rolls back, and the event has a cycle.
AssetRow RollbackRow(const char* asset, const char* eventId) {
    // Builds a row whose check captures the two pointers by value. The lambda runs long after this
    // function has returned, so the arguments must be string literals or live as long.
    return {asset, "Resources::Load<EventCycleRollbackConfigSO>", [asset, eventId] {
                EventCycleRollbackConfigSO::EnsureRegistered();
                std::string path = asset;
                // Cuts the last five characters, so "Configs/EventCycleRollback/win_streak.json"
                // is loaded as "Configs/EventCycleRollback/win_streak". The path passed to
                // RollbackRow must therefore end in ".json".
                path.resize(path.size() - 5);  // ".json"
                auto* config = platform::Resources::Load<EventCycleRollbackConfigSO>(path);
                ASSERT_NE(config, nullptr);
                EXPECT_EQ(config->eventId, eventId);
                EXPECT_TRUE(config->enableRollback);
                EXPECT_TRUE(DatabaseEventIds().count(config->eventId)) << "rolls back an event without a cycle";
            }};
}

// The table is built on the first call and kept, so its callers share one list. It is built before
// any fixture has made an engine, which is why a row may touch the game's loaders only inside its
// function. A new row needs the path exactly as it is under the resource root, with forward
// slashes, or the coverage case will not match it.
const std::vector<AssetRow>& Rows() {
    static const std::vector<AssetRow> rows{
        {"IAPProductCatalog.json", "ProductCatalog::LoadDefault",
         [] {
             // This is the same default catalogue that the product check after each row looks ids
             // up in, so a catalogue that does not load here makes the rows that name products
             // fail as well.
             const auto& catalog = platform::ProductCatalog::LoadDefault();
             ASSERT_FALSE(catalog.allProducts.empty());
             std::vector<std::string> ids;
             for (const auto& item : catalog.allProducts) ids.push_back(item.id);
             EXPECT_TRUE(Duplicates(ids).empty());
         }},
        {"Configs/IAPRewardCatalogSO.json", "Resources::Load<IAPRewardCatalogSO>",
         [] {
             IAPRewardCatalogSO::EnsureRegistered();
             auto* catalog = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
             ASSERT_NE(catalog, nullptr);
             ASSERT_FALSE(catalog->entries.empty());
             // Packs share a logic id (the variants of an offer); a product has one entry.
             std::vector<std::string> ids;
             for (const auto& entry : catalog->entries) ids.push_back(entry.productId);
             EXPECT_TRUE(Duplicates(ids).empty());
         }},
        {"LevelPrefabManifest.json", "LevelPrefabManifest::EnsureLoaded",
         [] {
             LevelPrefabManifest::EnsureLoaded();
             ASSERT_TRUE(LevelPrefabManifest::IsAvailable());
             EXPECT_TRUE(LevelPrefabManifest::Contains("Level1"));
             // The names are read from the file itself, as one text with white space between them:
             // "Level1 Level2" gives two names. This is the direction that CheckLevelFiles leaves
             // out, from a listed name to its file.
             std::istringstream names(ReadShipped("LevelPrefabManifest.json").value("text", ""));
             for (std::string name; names >> name;)
                 EXPECT_TRUE(fs::exists(ShippedRoot() / "Levels" / (name + ".json"))) << name << " has no file";
         }},
        {"Levels", "LevelTemplates::Parse", CheckLevelFiles},
        {"LevelNightmares", "LevelTemplates::Parse", CheckNightmareLevelFiles},
        {"Configs/GeneralConfig.json", "GeneralConfig::Current",
         [] {
             GeneralConfig* config = GeneralConfig::Current();
             ASSERT_NE(config, nullptr);
             ASSERT_GT(config->TotalLevel(), 0);
             // Positions count from 1 and the last one is included. The level's id is a separate
             // number that the configuration gives for the position, and it is the id, not the
             // position, that names the level data and the file.
             for (int32_t position = 1; position <= config->TotalLevel(); ++position) {
                 const int32_t id = config->GetRealLevelByOrder(position);
                 SCOPED_TRACE(position);
                 EXPECT_NE(config->GetLevelData(id), nullptr);
                 EXPECT_TRUE(LevelPrefabManifest::Contains("Level" + std::to_string(id)));
             }
         }},
        {"Configs/LevelRuviInfoConfig.json", "LevelRuviInfoConfig::Current",
         [] {
             LevelRuviInfoConfig* config = LevelRuviInfoConfig::Current();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->boxSpawnThresholdsInfosEasy.empty());
             EXPECT_FALSE(config->phaseInfosEasy.empty());
         }},
        {"Configs/GameConfig.json", "Resources::Load<GameConfig>",
         [] {
             GameConfig::EnsureRegistered();
             auto* config = platform::Resources::Load<GameConfig>(GameConfig::Path);
             ASSERT_NE(config, nullptr);
             // A maximum equal to the starting count is allowed; it is a level that starts with
             // all its slots. The next check then keeps both numbers above 0.
             EXPECT_GE(config->maxWaitingSlots, config->initialSlotCount);
             EXPECT_GT(config->initialSlotCount, 0);
         }},
        {"Configs/RuviColorDatabase.json", "RuviColorDatabase::Load",
         [] {
             RuviColorDatabase* db = RuviColorDatabase::Load();
             ASSERT_NE(db, nullptr);
             EXPECT_FALSE(db->colorMaterialPairs.empty());
             EXPECT_FALSE(db->basketColorMaterialPairs.empty());
         }},
        {"Configs/HomeFlowProfile.json", "HomeFlowSteps::LoadProfile",
         [] {
             // Unknown step names log an error while the profile resolves them.
             HomeFlowProfile* profile = HomeFlowSteps::LoadProfile();
             ASSERT_NE(profile, nullptr);
             EXPECT_FALSE(profile->steps.empty());
         }},
        {"Configs/EventCycleDatabaseSO.json", "EventCycleDatabaseSO::Load",
         [] {
             // Being filled by the live-ops work: load and sound entries only.
             EventCycleDatabaseSO* db = EventCycleDatabaseSO::Load();
             ASSERT_NE(db, nullptr);
             std::vector<std::string> ids;
             for (const auto& entry : db->events) {
                 // An ASSERT and not an EXPECT, because the entry is dereferenced on the following
                 // lines. The first null entry ends the row's function.
                 ASSERT_NE(entry, nullptr);
                 EXPECT_FALSE(entry->eventId.empty());
                 EXPECT_NE(entry->schedule, nullptr) << entry->eventId << " has no schedule";
                 ids.push_back(entry->eventId);
             }
             EXPECT_TRUE(Duplicates(ids).empty());
         }},
        RollbackRow("Configs/EventCycleRollback/win_streak.json", "win_streak"),
        RollbackRow("Configs/EventCycleRollback/ca2_cardtreasures.json", "ca2_cardtreasures"),
        RollbackRow("Configs/EventCycleRollback/chain_offer.json", "chain_offer"),
        {"Configs/MasterPassConfigManagement.json", "MasterPassConfigManagement::Instance",
         [] {
             // Being rewritten: load and initialise only.
             MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
             ASSERT_NE(config, nullptr);
             // No values are expected here, yet the call is a check: the log is captured around
             // the row, so an error or warning that Init logs fails the test.
             config->Init();
         }},
        {"Configs/HalloweenConfig.json", "HalloweenConfig::Instance",
         [] {
             HalloweenConfig* config = HalloweenConfig::Instance();
             ASSERT_NE(config, nullptr);
             // Init is called before the stage count and the two tables are read, so that they are
             // checked in the state that the game uses.
             config->Init();
             ASSERT_GT(config->GetMaxStage(), 0);
             // Stage 0 is the start and needs nothing; then one pumpkin per stage number without
             // gaps, as many in a card season, each paying what its claim grants.
             for (const auto* table : {&config->ActiveStages(), &config->CardAlbumStages()}) {
                 // The extra entry is stage 0: a maximum stage of 3 needs four entries, numbered 0
                 // to 3. Both tables are held to the same size, so a player's stage number is
                 // valid in either one when a card season starts or ends.
                 ASSERT_EQ(table->size(), static_cast<size_t>(config->GetMaxStage()) + 1);
                 for (size_t i = 0; i < table->size(); ++i) {
                     const HalloweenStageEntry& entry = (*table)[i];
                     SCOPED_TRACE(entry.stage);
                     // The stage's own number must equal its place, so the table can be indexed by
                     // stage. Two entries that were swapped would have the right size and still
                     // fail here.
                     EXPECT_EQ(entry.stage, static_cast<int32_t>(i));
                     if (i == 0) {
                         EXPECT_EQ(entry.tokenRequired, 0);
                         continue;
                     }
                     EXPECT_GT(entry.tokenRequired, 0);
                     ExpectGrantable(entry.rewardPreview.rewards);
                 }
             }
         }},
        // The boards' own rules (gifts inside, apart, each board completable) are checked with the
        // board's tests; here: what the service loads and what each stage pays.
        {"Configs/AnniversaryConfig.json", "AnniversaryService::Config",
         [] {
             const AnniversaryConfig* config = AnniversaryService::Config();
             ASSERT_NE(config, nullptr);
             ASSERT_GT(config->GetMaxStage(), 0);
             for (const AnniversaryStageEntry& stage : config->stages) ExpectGrantable(stage.rewardPreview.rewards);
         }},
        {"Configs/AnniversaryLayoutConfig.json", "AnniversaryService::LayoutConfig",
         [] {
             const AnniversaryConfig* config = AnniversaryService::Config();
             const AnniversaryLayoutConfig* layouts = AnniversaryService::LayoutConfig();
             // Both pointers are needed before the loop: the stage count comes from one
             // configuration and the boards from the other. The stages are counted from 0 here, up
             // to one below the maximum.
             ASSERT_TRUE(config && layouts);
             // One board per stage in the set a new board record uses.
             for (int32_t stage = 0; stage < config->GetMaxStage(); ++stage)
                 EXPECT_NE(layouts->GetLayout(0, stage), nullptr) << stage;
         }},
        // The boards' geometry is checked with the mini-game's configuration tests; here: what
        // the singletons load, what each stage pays, and a stage for every board of every set.
        {"Configs/WinterTrinketsConfig.json", "WinterTrinketsConfig::Instance",
         [] {
             const WinterTrinketsConfig* config = WinterTrinketsConfig::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_GT(WinterTrinketsConfig::GetMaxStage(), 0);
             for (const WinterTrinketsStageEntry& stage : config->stages) {
                 // The rewards are an optional that is dereferenced on the next line, so an absent
                 // one must end the row first.
                 ASSERT_TRUE(stage.rewardPreview.rewards.has_value()) << stage.name;
                 ExpectGrantable(*stage.rewardPreview.rewards);
             }
         }},
        {"Configs/WinterTrinketsLayoutConfig.json", "WinterTrinketsLayoutConfig::Instance",
         [] {
             const WinterTrinketsLayoutConfig* layouts = WinterTrinketsLayoutConfig::Instance();
             ASSERT_NE(layouts, nullptr);
             ASSERT_GT(layouts->SetCount(), 0);
             // A set may hold fewer boards than there are stages, but not more: with five stages a
             // set of four passes and a set of six fails, as its last board would have no stage to
             // pay for it.
             for (const WinterTrinketsLayoutSet& set : layouts->winterTrinketsLayoutSet)
                 EXPECT_LE(set.winterTrinketsLayouts.size(), static_cast<size_t>(WinterTrinketsConfig::GetMaxStage()))
                     << set.name;
         }},
        {"Configs/TokenCollectionConfig.json", "TokenCollectionConfig::Instance",
         [] {
             TokenCollectionConfig* config = TokenCollectionConfig::Instance();
             ASSERT_NE(config, nullptr);
             config->Init();
             ASSERT_FALSE(config->KeyTypes().empty());
             std::vector<int32_t> ids;
             for (size_t i = 0; i < config->KeyTypes().size(); ++i) {
                 const KeyType& key = config->KeyTypes()[i];
                 SCOPED_TRACE(key.id);
                 ids.push_back(key.id);
                 // The key type is picked by its place in the list and its pictures and pool by
                 // its id: the two must agree.
                 EXPECT_EQ(key.id, static_cast<int32_t>(i));
                 EXPECT_FALSE(config->GetKeyIcon(key.id, KeyIconType::Single).empty());
                 EXPECT_FALSE(config->GetKeyIcon(key.id, KeyIconType::Double).empty());
                 EXPECT_NE(platform::Resources::Load<KeyToken>(key.tokenPrefab), nullptr)
                     << "token template '" << key.tokenPrefab << "' has no key token";
                 // This effect is optional: an empty name is accepted, but a name that is given
                 // must be a known template.
                 if (!key.vfxHomePrefab.empty()) {
                     EXPECT_TRUE(platform::Templates::Has(key.vfxHomePrefab)) << key.vfxHomePrefab;
                 }
             }
             EXPECT_TRUE(Duplicates(ids).empty());
             // Every stage pays one reward or a chest; the card-album list keeps the thresholds, so
             // the album opening mid-cycle moves no one's progress.
             const std::vector<int32_t> thresholds = config->Thresholds();
             ASSERT_FALSE(thresholds.empty());
             for (const auto* list : {&config->GetActiveStages(), &config->CardAlbumStages()}) {
                 // The sizes are compared with an ASSERT because the loop uses the same index for
                 // the list and for the thresholds.
                 ASSERT_EQ(list->size(), thresholds.size());
                 int32_t total = 0;
                 for (size_t i = 0; i < list->size(); ++i) {
                     const TokenStageEntry& entry = (*list)[i];
                     SCOPED_TRACE(entry.stage);
                     // Stages are numbered from 1 while the list is indexed from 0, so the entry
                     // at index 0 must be stage 1.
                     EXPECT_EQ(entry.stage, static_cast<int32_t>(i) + 1);
                     EXPECT_GT(entry.tokenRequired, 0);
                     // Each entry holds what its own stage needs, and the thresholds hold the
                     // running sum. Needs of 5, 10 and 15 must give thresholds of 5, 15 and 30.
                     // Adding inside the macro is sound, since GoogleTest evaluates each argument
                     // exactly once.
                     EXPECT_EQ(total += entry.tokenRequired, thresholds[i]);
                     const RewardPreview preview = entry.rewardPreview.Preview();
                     EXPECT_TRUE(preview.IsChest() || preview.IsSingle());
                     ExpectGrantable(entry.rewardPreview.rewards);
                 }
             }
         }},
        {"Configs/BoosterIconAnimConfig.json", "BoosterIconAnimConfig::Instance",
         [] {
             BoosterIconAnimConfig* config = BoosterIconAnimConfig::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_FALSE(config->entries.empty());
             for (const auto& entry : config->entries)
                 EXPECT_TRUE(platform::Templates::Has(entry.prefab)) << "no template '" << entry.prefab << "'";
         }},
        {"Configs/ThanksGivingConfig.json", "ThanksGivingConfig::Instance",
         [] {
             const ThanksGivingConfig* config = ThanksGivingConfig::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_GT(config->StageCount(), 0);
             // The counters run over the whole edition: a kind's target in a later stage must be
             // higher, or that mission is done before its stage opens.
             std::map<MissionType, int32_t> lastTarget;
             // A kind that has not been seen yet starts at 0, because the map creates the missing
             // value on first access. Its first target must then be above 0. After a target of 10
             // in one stage, 25 in a later one passes, and 10 again fails.
             for (const ThanksGivingStage& stage : config->stages) {
                 SCOPED_TRACE(stage.Id);
                 EXPECT_FALSE(stage.GameMission.empty());
                 for (const auto& mission : stage.GameMission) {
                     EXPECT_GT(mission->targetAmount, lastTarget[mission->missionType]) << mission->missionId;
                     lastTarget[mission->missionType] = mission->targetAmount;
                 }
                 // An absent reward list is turned into an empty one, so a stage without rewards
                 // is reported by ExpectGrantable instead of dereferencing an empty optional.
                 ExpectGrantable(stage.reward.rewards.value_or(std::vector<Reward>{}));
             }
             ExpectGrantable(config->finalReward.rewards.value_or(std::vector<Reward>{}));
             // The card-album set pays something for every stage, and the grand prize too.
             ASSERT_EQ(config->stagesWhenStartCardAlbum.size(), config->stages.size());
             for (int32_t stage = 0; stage < config->StageCount(); ++stage)
                 EXPECT_TRUE(config->HasCardAlbumRewardForStage(stage)) << stage;
             EXPECT_TRUE(config->HasCardAlbumFinalReward());
             EXPECT_FALSE(config->cardConfigAsset.empty()) << "the card-album set would never apply";
             // The wired game asks the card collection itself.
             ASSERT_TRUE(ThanksGivingConfig::cardCollectionFeatureProbe);
             const CardConfigSO* cards = CardConfig::Config();
             ASSERT_NE(cards, nullptr);
             // The two answers are compared with each other and not with true, so the row holds
             // whether the card collection is switched on or off.
             EXPECT_EQ(config->IsCardCollectionFeatureActive(), cards->IsCardCollectionFeature());
         }},
        {"Configs/UmbrellaConfigSO.json", "UmbrellaConfigSO::Instance",
         [] {
             const UmbrellaConfigSO* config = UmbrellaConfigSO::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_GT(config->StageCount(), 0);
             // The tracked event is what the loader made of the path in the file; the path is
             // printed when nothing came of it. The four channel rows below load such assets
             // directly, so a broken channel also shows up under its own name.
             for (const UmbrellaMissionDefinition& mission : config->globalMissions)
                 EXPECT_TRUE(mission.trackEvent) << mission.trackEventPath;
             for (const UmbrellaStageConfig& stage : config->stages)
                 ExpectGrantable(stage.reward.rewards.value_or(std::vector<Reward>{}));
             ExpectGrantable(config->finalReward.rewards.value_or(std::vector<Reward>{}));
         }},
        {"Umbrella/Channels/CoinsEarned.json", "Resources::Load<IntEvent>",
         [] { EXPECT_NE(LoadIntChannel(UmbrellaConfigSO::CoinChannelPath), nullptr); }},
        {"Umbrella/Channels/HardLevelsWon.json", "Resources::Load<IntEvent>",
         [] { EXPECT_NE(LoadIntChannel(UmbrellaConfigSO::HardLevelChannelPath), nullptr); }},
        {"Umbrella/Channels/CardsCollected.json", "Resources::Load<IntEvent>",
         [] { EXPECT_NE(LoadIntChannel(UmbrellaConfigSO::CardChannelPath), nullptr); }},
        {"Umbrella/Channels/PickaxesSpent.json", "Resources::Load<IntEvent>",
         [] { EXPECT_NE(LoadIntChannel(UmbrellaConfigSO::AnniversaryChannelPath), nullptr); }},
        {"Configs/WelcomeBackConfig.json", "WelcomeBackConfigSO::Instance",
         [] {
             const WelcomeBackConfigSO* config = WelcomeBackConfigSO::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_EQ(config->longGifts.size(), 3u) << "one gift per day of a long cycle";
             ExpectGrantable(config->shortGift.Rewards(false));
             for (const WelcomeBackGift& gift : config->longGifts) ExpectGrantable(gift.Rewards(false));
         }},
        {"Configs/DizivUdedaruveRewardConfig.json", "DizivUdedaruveRewardConfig::Instance",
         [] {
             const DizivUdedaruveRewardConfig* config = DizivUdedaruveRewardConfig::Instance();
             ASSERT_NE(config, nullptr);
             // The sizes are compared with the constants that the reward code counts by, so a
             // milestone or a tier added in the file alone fails here.
             EXPECT_EQ(config->Milestones().size(), size_t(DizivUdedaruveRewards::MilestoneCount));
             EXPECT_EQ(config->RankTiers().size(), size_t(DizivUdedaruveRewards::RankTierCount));
             EXPECT_TRUE(DizivUdedaruveRewardConfig::UncoveredRanks(config->RankTiers()).empty());
             for (const auto& milestone : config->Milestones()) ExpectGrantable(milestone.rewards);
             // Asks for each rank in turn, from 1 to 50, through the function that turns a rank
             // into rewards. That tests the borders between tiers as well as the tiers, and a rank
             // that falls in no tier shows up as a rank that pays nothing.
             for (int32_t rank = 1; rank <= 50; ++rank) ExpectGrantable(DizivUdedaruveRewards::GetRankRewards(rank));
         }},
        {"Configs/PopupAnimationConfig.json", "PopupAnimationConfig::Instance",
         [] {
             // The shared instance is reset before the check, so that it is not one left behind by
             // an earlier test, and again at the end, so that this one is not left for the next.
             // An ASSERT that fails skips the second reset, which is one more reason for the
             // first.
             PopupAnimationConfig::ResetForTests();
             PopupAnimationConfig* config = PopupAnimationConfig::Instance();
             ASSERT_NE(config, nullptr);
             // The popups the level and home roads open most, each with its animation.
             for (const char* name : {"WinPopup", "LosePopup", "ContinuePopup", "AdsBreakPopup", "DailyPopup",
                                      "SettingHomePopup", "NoAdsPopup", "ShopPopup"}) {
                 const PopupAnimationStyle* style = config->Find(name);
                 ASSERT_NE(style, nullptr) << name;
                 EXPECT_NE(style->kind, PopupAnimationKind::None) << name;
                 EXPECT_GT(style->duration, 0.f) << name;
             }
             PopupAnimationConfig::ResetForTests();
         }},
        {"Configs/CardConfigSO.json", "CardConfig::Config",
         [] {
             CardConfigSO* config = CardConfig::Config();
             ASSERT_NE(config, nullptr);
             // The bound is inclusive: ten pack types, 0 to 9, each need data of their own. A type
             // added to the enum beyond 9 has to be added here too.
             for (int32_t type = 0; type <= 9; ++type)
                 EXPECT_NE(config->GetPackCardData(static_cast<CardPackType>(type)), nullptr) << type;
             // Every card's sprite is in its set's atlas, in both seasons (the atlases' own row).
             for (const CardAlbumData& set : config->cardCollectionAlbum.cardAlbums) {
                 for (const std::string& path : {set.atlasSetPath, set.atlasSeason2SetPath}) {
                     platform::SpriteAtlas* atlas = platform::SpriteAtlas::Load(path);
                     ASSERT_NE(atlas, nullptr) << path;
                     for (const CardUnitData& card : set.cardUnitDatas) {
                         // The sprite name has to belong to the same season as the atlas, and the
                         // season is told by comparing the path with the first season's path.
                         // Looking a name up in the other season's atlas would fail for any
                         // picture that the two do not share.
                         const std::string& name =
                             path == set.atlasSetPath ? card.spriteResourceName : card.spriteResourceNameSeasonNew;
                         EXPECT_NE(atlas->GetSprite(name), nullptr) << path << " " << name;
                     }
                 }
             }
             // Every set's and card's name is a term of the base language, in both seasons (the
             // language rows then hold every language to it).
             const platform::JsonDocument english = ReadShipped("Localization/English.json");
             // Set names and card names are both looked up as keys of the "terms" object, not as
             // displayed texts. The English file is read directly, so this check does not need a
             // localization manager.
             for (const CardAlbumData& set : config->cardCollectionAlbum.cardAlbums) {
                 for (const std::string& term : {set.cardSetOld.albumName, set.cardSetNew.albumName})
                     EXPECT_TRUE(english["terms"].contains(term)) << term;
                 for (const CardUnitData& card : set.cardUnitDatas)
                     for (const std::string& term : {card.keyName, card.keyNameSeasonNew})
                         EXPECT_TRUE(english["terms"].contains(term)) << term;
             }
         }},
        {"Configs/GameplayUIOptionConfig.json", "GameplayUIOptionConfig::Instance",
         [] {
             GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->btnBoosterNewSprite.empty());
         }},
        {"Configs/ProfileConfig.json", "ProfileConfig::Instance",
         [] {
             ProfileConfig* config = ProfileConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->listAvatarRewards.empty());
             EXPECT_FALSE(config->listFrameRewards.empty());
             EXPECT_FALSE(config->listBadgeRewards.empty());
         }},
        {"Configs/StampCardConfigSO.json", "StampCardConfig::Load",
         [] {
             StampCardConfig* config = StampCardConfig::Load();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->ActiveWeeks().empty());
             for (StampCardTier tier : {StampCardTier::Tier1, StampCardTier::Tier2, StampCardTier::Tier3})
                 EXPECT_GT(config->GetMaxStamps(tier), 0);
         }},
        {"Configs/RvTicketConfig.json", "RvTicketConfigSO::Load",
         [] {
             RvTicketConfigSO* config = RvTicketConfigSO::Load();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->icon.empty());
         }},
        {"Configs/NoAdsVipPassConfig.json", "NoAdsVipPassConfigSO::Load",
         [] {
             NoAdsVipPassConfigSO* config = NoAdsVipPassConfigSO::Load();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->packs.empty());
         }},
        {"Configs/PiggyBankConfig.json", "PiggyBankConfig::Instance",
         [] {
             PiggyBankConfig* config = PiggyBankConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->stages.empty());
         }},
        {"Configs/SecretDealConfig.json", "SecretDealConfig::Instance",
         [] {
             ASSERT_NE(SecretDealConfig::Instance(), nullptr);
             EXPECT_FALSE(SecretDealConfig::Instance()->Packages.empty());
         }},
        {"Configs/SpecialDealConfig.json", "SpecialDealConfig::Instance",
         [] {
             ASSERT_NE(SpecialDealConfig::Instance(), nullptr);
             EXPECT_FALSE(SpecialDealConfig::Instance()->NewPackages.empty());
         }},
        {"Configs/StarterPackIapConfig.json", "StarterPackIapConfig::Instance",
         [] {
             StarterPackIapConfig* config = StarterPackIapConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->firstPack.empty());
             EXPECT_FALSE(config->secondPack.empty());
             EXPECT_FALSE(config->thirdPack.empty());
         }},
        {"Configs/SummerOffer1Config.json", "SummerOffer1Config::Instance",
         [] {
             ASSERT_NE(SummerOffer1Config::Instance(), nullptr);
             EXPECT_FALSE(SummerOffer1Config::Instance()->Packages.empty());
         }},
        {"Configs/SummerOffer2Config.json", "SummerOffer2Config::Instance",
         [] {
             ASSERT_NE(SummerOffer2Config::Instance(), nullptr);
             EXPECT_FALSE(SummerOffer2Config::Instance()->Packages.empty());
         }},
        {"Configs/WomenDayConfig.json", "WomenDayConfig::Instance",
         [] {
             ASSERT_NE(WomenDayConfig::Instance(), nullptr);
             EXPECT_FALSE(WomenDayConfig::Instance()->womenDayPackages.empty());
         }},
        {"Configs/Recurring1Plus1Config.json", "Recurring1Plus1Config::Instance",
         [] {
             ASSERT_NE(Recurring1Plus1Config::Instance(), nullptr);
             EXPECT_FALSE(Recurring1Plus1Config::Instance()->recurring1Plus1Packages.empty());
         }},
        {"Configs/RecurringOneOrAllConfig.json", "RecurringOneOrAllConfig::Instance",
         [] {
             const RecurringOneOrAllConfig* config = RecurringOneOrAllConfig::Instance();
             ASSERT_NE(config, nullptr);
             ASSERT_FALSE(config->Packages.empty());
             // The service picks a card-album package at the same position.
             EXPECT_GE(config->PackagesCA.size(), config->Packages.size());
             // The offer's own configuration only names products; what a purchase grants and which
             // feature handles it is in the reward catalogue, so the two are read together here.
             IAPRewardCatalogSO::EnsureRegistered();
             auto* catalog = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
             ASSERT_NE(catalog, nullptr);
             for (const auto* list : {&config->Packages, &config->PackagesCA})
                 for (const RecurringOneOrAllPackage& package : *list) {
                     // The trace names the package, which the checks on its packs do not print
                     // themselves. Each package of both lists has four products to verify, one for
                     // each pack and one for the three together.
                     SCOPED_TRACE(package.packageName);
                     EXPECT_FALSE(package.firstPack.empty());
                     EXPECT_FALSE(package.secondPack.empty());
                     EXPECT_FALSE(package.thirdPack.empty());
                     // Each buy button's purchase must reach the offer's route, which grants the pack.
                     for (const auto type : {OneOrAllPackType::FirstPack, OneOrAllPackType::SecondPack,
                                             OneOrAllPackType::ThirdPack, OneOrAllPackType::FullPack}) {
                         IAPRewardCatalogSO::Entry entry;
                         ASSERT_TRUE(catalog->TryGet(package.GetProductId(type), entry))
                             << package.GetProductId(type) << " has no catalogue entry";
                         // It is not enough that the product has a catalogue entry. An entry with
                         // another offer's logic id would be found all the same, and its purchase
                         // would go to that other offer.
                         EXPECT_EQ(entry.logicId, IapLogicId::RecurringOneOrAll) << entry.productId;
                     }
                 }
         }},
        {"Configs/RotationIAPRandomServiceConfig.json", "RotationIAPRandomServiceConfig::Instance",
         [] {
             RotationIAPRandomServiceConfig* config = RotationIAPRandomServiceConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->oddFailureRandomConfig.packages.empty());
             EXPECT_FALSE(config->evenFailureRandomConfig.packages.empty());
         }},
        {"Configs/CardGuaranteedPackServiceConfig.json", "CardGuaranteedPackServiceConfig::Instance",
         [] {
             CardGuaranteedPackServiceConfig* config = CardGuaranteedPackServiceConfig::Instance();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->goldPackConfig.rewardsByTier.empty());
             EXPECT_FALSE(config->rainbowPackConfig.rewardsByTier.empty());
         }},
        {"Configs/DazzlingDropConfig.json", "DazzlingDropConfig::Instance",
         [] {
             ASSERT_NE(DazzlingDropConfig::Instance(), nullptr);
             EXPECT_FALSE(DazzlingDropConfig::Instance()->Stages.empty());
         }},
        {"Configs/EndlessOfferConfig.json", "EndlessOfferConfig::EnlessOfferInstance",
         [] {
             EndlessOfferConfig* config = EndlessOfferConfig::EnlessOfferInstance();
             ASSERT_NE(config, nullptr);
             ASSERT_FALSE(config->Stages.empty());
             // The loop must start at a stage that exists: with 10 stages the highest start
             // allowed is 9. The size is cast to a signed type so that both sides of the
             // comparison are signed.
             EXPECT_LT(config->LoopStart, static_cast<int32_t>(config->Stages.size()));
         }},
        {"Anniversary1Plus2/Anniversary1Plus2Configs.json", "Anniversary1Plus2Configs::Load",
         [] {
             Anniversary1Plus2Configs* config = Anniversary1Plus2Configs::Load();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->Strategies().empty());
             // A player whose segment has no strategy of its own depends on this one, so it must
             // be there as well as the list being non-empty.
             EXPECT_NE(config->GetStrategyBySegment(Anniversary1Plus2Configs::FallbackSegment), nullptr);
         }},
        {"Sprites/GameplayBackground.json", "the gameplay scene's backdrop",
         [] {
             // The whole picture of its texture, whose file ships beside it.
             auto* sprite = platform::Resources::Load<platform::Sprite>("Sprites/GameplayBackground");
             ASSERT_NE(sprite, nullptr);
             EXPECT_GT(sprite->rect().width, 0.f);
             EXPECT_GT(sprite->rect().height, 0.f);
             EXPECT_TRUE(fs::exists(ShippedRoot() / "Textures" / (sprite->texture() + ".png"))) << sprite->texture();
         }},
        {"GameTheme/Themes/theme_autumn.json", "GameThemeResolver::LoadTheme",
         [] {
             // Complete under its own id, and both pictures are sprites that ship with their textures.
             const GameThemeData* theme = GameThemeResolver::LoadTheme("theme_autumn");
             ASSERT_NE(theme, nullptr);
             EXPECT_EQ(theme->themeType, GameThemeType::AutumnTheme);
             // The theme names its pictures without a folder, so "Sprites/" is put in front. The
             // two sprites also have rows of their own, which check the files; this loop checks
             // that the theme's names lead to sprites.
             for (const std::string& name : {theme->homeBackground, theme->loadingBackground})
                 ExpectShippedPicture("Sprites/" + name);
         }},
        {"Sprites/AutumnTheme_Home_BGR.json", "the autumn theme's home background",
         [] { ExpectShippedPicture("Sprites/AutumnTheme_Home_BGR"); }},
        {"Sprites/AutumnTheme_Loading_BGR.json", "the autumn theme's loading background",
         [] { ExpectShippedPicture("Sprites/AutumnTheme_Loading_BGR"); }},
        {"WinStreak/WinStreakConfig.json", "WinStreakConfig::Load",
         [] {
             WinStreakConfig* config = WinStreakConfig::Load();
             ASSERT_NE(config, nullptr);
             const WinStreakStrategySO* normal = config->GetStrategyById(1);
             ASSERT_NE(normal, nullptr);
             ASSERT_GT(normal->MilestoneCount(), 0);
             // Rising milestones up to the maximum, at least one checkpoint, a usable card-album
             // table, and reward ids of their own (none of an older table's).
             EXPECT_EQ(normal->GetBaseMilestone(normal->MilestoneCount() - 1).streakRequired, normal->MaxStreak());
             EXPECT_TRUE(normal->HasValidCardAlbumMilestones());
             // The first set gathers every reward id of the two older tables, one of which keeps
             // its ids in three lists. The second collects the ids of the current tables as they
             // are walked.
             std::set<std::string> legacy, ids;
             for (const auto& m : WinStreakU87ProgressMigration::LegacyMilestones())
                 legacy.insert(m.reclaimableRewardIds.begin(), m.reclaimableRewardIds.end());
             for (const auto& m : WinStreakOct26ProgressMigration::LegacyMilestones())
                 for (const auto* list : {&m.BaseRewardIds, &m.CardAlbumRewardIds, &m.PermanentRewardIds})
                     legacy.insert(list->begin(), list->end());
             int checkpoints = 0, previous = 0;
             // The previous streak starts again at 0 for each table, as each rises on its own. The
             // ids and the checkpoint count are not reset: an id may appear only once across both
             // tables, and one checkpoint in either is enough.
             for (const auto* table : {&normal->milestones, &normal->cardAlbumMilestones}) {
                 previous = 0;
                 for (const WSMilestone& milestone : *table) {
                     EXPECT_GT(milestone.streakRequired, previous);
                     previous = milestone.streakRequired;
                     // Adds 1 for a checkpoint and 0 otherwise, as a bool converts to a number.
                     checkpoints += milestone.isCheckpoint;
                     for (const WSReward& reward : milestone.rewards) {
                         EXPECT_TRUE(WinStreakStrategySO::IsRewardUsable(reward)) << reward.rewardId;
                         // The insertion reports whether the id was new, so the check and the
                         // bookkeeping are one step.
                         EXPECT_TRUE(ids.insert(reward.rewardId).second) << reward.rewardId << " twice";
                         EXPECT_FALSE(legacy.count(reward.rewardId)) << reward.rewardId;
                     }
                 }
             }
             EXPECT_GT(checkpoints, 0);
         }},
        {"StreakAssist/StreakAssistConfig.json", "StreakAssistConfig::Load",
         [] {
             StreakAssistConfig* config = StreakAssistConfig::Load();
             ASSERT_NE(config, nullptr);
             // The two options the remote value may choose; steps rising from level 1 up to the
             // threshold, each granting at least one known booster.
             for (int32_t id : {1, 2}) {
                 SCOPED_TRACE(id);
                 const StreakAssistStrategySO* strategy = config->GetStrategyById(id);
                 ASSERT_NE(strategy, nullptr);
                 ASSERT_FALSE(strategy->stepConfigs.empty());
                 // With the last step tied to the threshold below and the rising order in the
                 // loop, no step can lie outside that range. For a threshold of 3, steps at 1, 2,
                 // 3 and at 1, 3 both pass; 1, 2 fails because the threshold itself has no step.
                 EXPECT_EQ(strategy->stepConfigs.front().streakLevel, 1);
                 EXPECT_EQ(strategy->stepConfigs.back().streakLevel, strategy->streakThreshold);
                 int32_t previous = 0;
                 for (const StreakAssistStepConfig& step : strategy->stepConfigs) {
                     EXPECT_GT(step.streakLevel, previous);
                     previous = step.streakLevel;
                     EXPECT_FALSE(step.iconResourcePath.empty());
                     EXPECT_FALSE(step.bonusItems.empty()) << step.streakLevel;
                     for (const BonusItem& item : step.bonusItems) {
                         // The enum is compared as a number because a value converted from a
                         // number need not match any of its names. The accepted range is 0 to 2,
                         // both included.
                         EXPECT_GE(static_cast<int32_t>(item.type), 0);
                         EXPECT_LE(static_cast<int32_t>(item.type), 2);
                         EXPECT_GE(item.count, 1);
                     }
                 }
             }
         }},
        {"PurchaseBonus/PurchaseBonusConfigs.json", "PurchaseBonusConfigs::Load",
         [] {
             PurchaseBonusConfigs* config = PurchaseBonusConfigs::Load();
             ASSERT_NE(config, nullptr);
             EXPECT_FALSE(config->Strategies().empty());
             // The chest icons the reward stages name are the sprites under PurchaseBonus/Chest.
             for (const PurchaseBonusStrategy& strategy : config->Strategies())
                 for (const PurchaseBonusRewardStage* stage : strategy.RewardStagesInOrder())
                     if (!stage->ChestIconResourcePath().empty()) {
                         // Only a stage that names an icon is asked for one, as an empty path is
                         // allowed. The coverage case leaves the folder of chest sprites out and
                         // counts on this line.
                         EXPECT_NE(stage->ChestIcon(), nullptr) << stage->ChestIconResourcePath();
                     }
         }},
        {"AudioDefaultSOVer3.json", "AudioDefaultSO::Instance",
         [] {
             AudioDefaultSO* table = AudioDefaultSO::Instance();
             ASSERT_NE(table, nullptr);
             ASSERT_FALSE(table->lstAudioClip.empty());
             for (const AudioInfo& info : table->lstAudioClip)
                 if (!info.audioClip.empty()) {
                     // An entry without a clip name is accepted. A name that is given must be in
                     // the audio table, which has its own row for the table file.
                     EXPECT_TRUE(platform::AudioTable::Has(info.audioClip)) << "no clip '" << info.audioClip << "'";
                 }
         }},
        {"Audio/AudioTable.json", "AudioTable::Reload",
         [] {
             // The table is read again inside the row, so what the loader logs about the file
             // falls within the captured log even when an earlier test had already used the table.
             platform::AudioTable::Reload();
             const auto names = platform::AudioTable::Names();
             EXPECT_FALSE(names.empty());
             EXPECT_TRUE(Duplicates(names).empty());
         }},
        {"Fonts/LabelFonts.json", "LabelFonts::RegisterFromResources",
         [] { EXPECT_GT(LabelFonts::RegisterFromResources(), 0); }},
        {"OdeeoSettings.json", "OdeeoSettings::Instance",
         [] {
             // Asked first because Instance() returns a reference, which has no null to show that
             // nothing was loaded. The name check then ties the object to the asset that was
             // meant.
             EXPECT_TRUE(OdeeoSettings::HasAsset());
             const OdeeoSettings& settings = OdeeoSettings::Instance();
             EXPECT_EQ(settings.name, OdeeoSettings::ResourceName);
             EXPECT_FALSE(settings.placements.empty());
         }},
        {"RemoteConfig/RemoteConfigData.json", "Resources::Load<CV_RemoteConfig>",
         [] {
             CV_RemoteConfig::EnsureRegistered();
             auto* table = platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path);
             ASSERT_NE(table, nullptr);
             ASSERT_FALSE(table->Data().empty());
             std::vector<std::string> names;
             for (const RemoteConfigData& row : table->Data()) {
                 SCOPED_TRACE(row.VariableName);
                 names.push_back(row.VariableName);
                 if (row.Type == RemoteConfigData::DATA_TYPE::NUMBER) {
                     // A number default that is not a whole number makes every read of the key fail.
                     size_t used = 0;
                     // stoll stops at the first character that is not part of the number and
                     // reports how many it used. "12.5" gives 12 with 2 characters used of 4, so
                     // the size check fails it; text without a leading number, an empty string and
                     // a number too large for the type all throw.
                     EXPECT_NO_THROW((void)std::stoll(row.DefaultValue, &used));
                     EXPECT_EQ(used, row.DefaultValue.size());
                 } else if (row.Type == RemoteConfigData::DATA_TYPE::BOOLEAN) {
                     // The default is lowered before the comparison, so "True" and "FALSE" are
                     // accepted here. The fetched values in FetchShippedAnswer get no such
                     // treatment.
                     const std::string value = Lower(row.DefaultValue);
                     EXPECT_TRUE(value == "true" || value == "false") << row.DefaultValue;
                 }
             }
             EXPECT_TRUE(Duplicates(names).empty());
         }},
        {"RemoteConfig/live.json", "EmbeddedRemoteConfigService::SetBaseValuesFile",
         [] { (void)FetchShippedAnswer({"live.json"}); }},
        {"RemoteConfig/cohort_classic_ads.json", "EmbeddedRemoteConfigService::SetBaseValuesFiles",
         [] {
             // The map is a non-const copy because operator[] is used on it below. A key that is
             // not there then gives an empty string, which fails its comparison and shows which
             // value was expected.
             auto values = FetchShippedAnswer({"live.json", "cohort_classic_ads.json"});
             ASSERT_FALSE(values.empty());
             EXPECT_EQ(values["enable_new_sdk_v4"], "false");
             EXPECT_EQ(values["ad_choice_option"], "true");
             // The fetched value is text, so the option is compared through its number written
             // out. Renumbering the enum without changing the shipped file would fail here.
             EXPECT_EQ(values["ads_interval_option"], std::to_string(int(AdsIntervalOption::Geography)));
             // The tables read as the game's pacing reads them: every listed country in one tier
             // that has an interval, and the country the headless ad network reports among them, so
             // the group's device paces by its tier rather than by the fallback.
             AdsTierIntervals tiers;
             // Both tables are filled by the parsers below and must both parse before the loop,
             // which looks each country's tier up in the table of intervals.
             AdsCountryTiers countries;
             ASSERT_TRUE(AdsIntervalConfigParser::TryParseTierIntervals(values[AdsIntervalResolver::GeoBasedKey], tiers));
             ASSERT_TRUE(AdsIntervalConfigParser::TryParseCountryTiers(values[AdsIntervalResolver::GeoTierListKey], countries));
             for (const auto& [country, tier] : countries) {
                 // An empty tier is how the parsed table marks a country that was listed twice, so
                 // the message names that cause.
                 EXPECT_FALSE(tier.empty()) << country << " is listed under two tiers";
                 EXPECT_TRUE(tiers.contains(tier)) << country << ": " << tier << " has no interval";
             }
             EXPECT_TRUE(countries.contains(platform::EmbeddedMediationService::kDefaultCountryCode));
             // The last argument, -1, is the value for a country that the tables do not resolve. A
             // result above 0 can therefore not be that value and must have come from the tier's
             // interval.
             EXPECT_GT(AdsIntervalResolver::ResolveGeography(platform::EmbeddedMediationService::kDefaultCountryCode,
                                                            &tiers, &countries, -1),
                       0);
         }},
    };
    return rows;
}

// One row per language file, each loaded beside the base language only, so one broken file fails
// its own row. A language the game offers has a text for every term of the base language.
std::vector<AssetRow> LanguageRows() {
    // Static, like the file list below, so the row functions can use it without capturing it and
    // it still exists when they run.
    static const char* const base = "Localization/English.json";
    std::vector<AssetRow> rows;
    static const char* const files[] = {"Localization/English.json", "Localization/French.json",
                                        "Localization/German.json", "Localization/Spanish.json",
                                        "Localization/Vietnamese.json"};
    for (const char* file : files) {
        rows.push_back({file, "LocalizationManager::LoadFrom", [file] {
                            // Each row has its own folder with at most two files in it, so what
                            // the manager loads depends only on the base language and the language
                            // under test.
                            test::TempDir folder;
                            // In the English row both names are the same file. The option to skip
                            // existing files makes the second copy do nothing; without it
                            // copy_file would throw.
                            for (const char* copy : {base, file})
                                fs::copy_file(ShippedRoot() / copy, folder.path() / fs::path(copy).filename(),
                                              fs::copy_options::skip_existing);
                            platform::LocalizationManager manager;
                            // The manager reports how many languages it loaded: 1 in the English
                            // row, where the folder holds a single file, and 2 in the others. The
                            // names are compared as strings, since comparing the pointers would
                            // not compare the text.
                            ASSERT_EQ(manager.LoadFrom(folder.path()), std::string(file) == base ? 1u : 2u);
                            const std::string name = fs::path(file).stem().string();
                            const platform::LanguageInfo* language = manager.FindLanguage(name);
                            ASSERT_NE(language, nullptr);
                            // A language that is switched off must still load and be found, but
                            // may lack texts. The return leaves only the row's function, so its
                            // log is still checked for errors and warnings.
                            if (!manager.IsLanguageEnabled(name)) return;
                            // Kept in a named variable because the loop walks a view of this
                            // document; a temporary would be gone before the first step.
                            const platform::JsonDocument baseTable = ReadShipped(base);
                            for (const auto& [term, text] : baseTable["terms"].items())
                                EXPECT_TRUE(manager.HasTranslation(term, name)) << name << " lacks " << term;
                        }});
    }
    return rows;
}

// Copies the shared table, so adding the language rows leaves the original as it was. The test
// registration and the coverage case both take their rows from here, so neither can know an asset
// that the other does not.
std::vector<AssetRow> AllRows() {
    std::vector<AssetRow> rows = Rows();
    for (AssetRow& row : LanguageRows()) rows.push_back(std::move(row));
    return rows;
}

// Gives each row a fresh engine with the features wired and the process-wide caches emptied, so a
// row reads its asset itself and does not pass on what another one loaded. The folder is declared
// before the engine because members are destroyed in reverse order: the engine goes first, while
// its data folder still exists.
class ShippedAssetsTest : public ::testing::TestWithParam<AssetRow> {
  protected:
    // The engine is made first, as the later steps work with one in place. The caches are emptied
    // before the features are wired, so the wiring does not start from objects that an earlier
    // test had loaded.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        ResetCaches();
        WireFeatures();
        GameplayScene::RegisterTemplates();
    }
    // Undoes SetUp with the engine still alive and drops the engine last. The features, the label
    // fonts and the caches are kept outside the fixture, so what is not taken back here would
    // reach the next test in the process.
    void TearDown() override {
        UnwireFeatures();
        LabelFonts::UnregisterAll();
        ResetCaches();
        engine.reset();
    }
    // Called both before and after a test: before, for what was left by tests outside this
    // fixture; after, so the fixture leaves nothing behind. A loader that keeps its result for the
    // whole process belongs in this list, or its row may pass on an old copy.
    static void ResetCaches() {
        platform::ProductCatalog::ResetDefaultForTests();
        LevelPrefabManifest::Invalidate();
        OdeeoSettings::SetInstanceForTesting(std::nullopt);
        AudioDefaultSO::ReloadCachedInstance();
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
};

TEST_P(ShippedAssetsTest, LoadsCleanlyAndHoldsWhatTheGameNeeds) {
    const AssetRow& row = GetParam();
    SCOPED_TRACE(std::string(row.asset) + " through " + row.loader);
    // Stops a row whose path is mistyped or whose file was renamed before its loader is tried. It
    // holds for the two folder rows too, as exists() accepts a directory.
    ASSERT_TRUE(fs::exists(ShippedRoot() / row.asset));
    {
        // The capture covers the row's function and the reading of its entries, and ends with this
        // block. Messages from the product check below are therefore not counted against the
        // asset. Anything logged at a level other than plain Log fails the row, even when all its
        // expectations passed.
        platform::ScopedLogCapture log;
        row.loadAndCheck();
        for (const auto& entry : log->Entries())
            EXPECT_TRUE(entry.type == platform::LogType::Log)
                << platform::LogTypeName(entry.type) << ": " << entry.message;
    }
    // Whatever product the asset names, the store sells.
    if (fs::is_regular_file(ShippedRoot() / row.asset)) {
        std::vector<std::string> products;
        CollectProductIds(ReadShipped(row.asset), products);
        const auto& catalog = platform::ProductCatalog::LoadDefault();
        for (const std::string& id : products) EXPECT_NE(catalog.Find(id), nullptr) << id << " is not sold";
    }
}

// The rows are turned into tests before any fixture exists, so building the table must not need an
// engine. The function at the end gives each test its name, which GoogleTest requires to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAssetsTest, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<AssetRow>& info) {
                             std::string name = info.param.asset;
                             // "Configs/GameConfig.json" becomes "Configs/GameConfig" here and
                             // "Configs_GameConfig" after the loop below. The size test keeps a
                             // name that is only the extension from becoming empty. Two paths that
                             // differ only in such replaced characters would collide.
                             if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The level files are two rows ("Levels", "LevelNightmares") and the chest sprites go with the
// purchase bonus; every other JSON file of the resource folder has its own.
TEST(ShippedAssetsCoverageTest, EveryShippedJsonAssetHasARow) {
    // Needs no engine and no fixture, since it only compares paths: the rows' functions are not
    // run.
    std::set<std::string> covered;
    for (const AssetRow& row : AllRows()) covered.insert(row.asset);
    const fs::path root = ShippedRoot();
    // An empty root would make the directory iterator throw, so the case stops here with a clearer
    // failure.
    ASSERT_FALSE(root.empty());
    for (const auto& file : fs::recursive_directory_iterator(root)) {
        if (!file.is_regular_file() || file.path().extension() != ".json") continue;
        // The path is made relative to the root and written with forward slashes on every
        // platform, because it is compared as text with the paths in the rows.
        const std::string asset = fs::relative(file.path(), root).generic_string();
        // The slash at the end of each prefix matters: "LevelPrefabManifest.json" and other files
        // beside these folders are not skipped and need their row.
        if (asset.rfind("Levels/", 0) == 0 || asset.rfind("LevelNightmares/", 0) == 0) continue;
        // The purchase bonus's chest sprites are checked by its row, through the stages naming them.
        if (asset.rfind("PurchaseBonus/Chest/", 0) == 0) continue;
        // The card atlases are checked by the card configuration's row, through the sets naming them.
        if (asset.rfind("Cards/Atlases/", 0) == 0) continue;
        // An EXPECT, so one run lists every asset without a row. The opposite case, a row whose
        // file is gone, is caught by that row's own test.
        EXPECT_TRUE(covered.count(asset)) << asset << " has no row";
    }
}

}  // namespace
