/*
 * Checks how a RuviColor becomes a material for pieces, boxes and strings, how a piece material
 * leads back to its colour, and which colours count as look-alikes. Database tests either fill the
 * pair arrays by hand and call BuildLookup, or load an asset from the shipped or a temporary
 * resource folder, and then query it. Manager tests work one layer up: they give the scene
 * component a database and see what it hands out, what it logs as an error, and which manager or
 * database survives a change of scene. Wherever engine objects are involved, the Engine is built
 * before the first of them. The look-alike pairs are plain tables and need no engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "gameplay/model/RuviColorDatabase.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviSimilarColorPairs.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

namespace {

using platform::Material;

// Each call makes a material of its own, even for a name already used, so tests can tell materials
// apart by pointer. The manager fixture relies on this: it makes two called "piece" and maps each
// back to a different colour.
Material* NewMaterial(const std::string& name) {
    return Material::Create(platform::Shader::Find("Standard"), name);
}

// The caller fills the pair arrays after creation, so it must run BuildLookup itself before it
// asks for box or string materials.
RuviColorDatabase* NewDatabase() {
    return platform::ScriptableObject::CreateInstance<RuviColorDatabase>();
}

// ---------------------------------------------------------------- colour database

TEST(RuviColorDatabaseTest, PieceLookupKeepsTheFirstColourOfASharedMaterialAndSkipsEmptyPairs) {
    platform::Engine engine;
    Material* shared = NewMaterial("shared");
    Material* blue = NewMaterial("blue");
    RuviColorDatabase* db = NewDatabase();
    // Covers both kinds of repeat: two colours on one material, and one colour listed twice with
    // the second entry empty.
    db->colorMaterialPairs = {{RuviColor::Pink, shared},
                              {RuviColor::Coral, shared},
                              {RuviColor::Blue, blue},
                              {RuviColor::Blue, nullptr}};  // an empty pair keeps Blue's material
    db->BuildLookup();

    EXPECT_EQ(db->GetMaterial(RuviColor::Pink), shared);
    EXPECT_EQ(db->GetMaterial(RuviColor::Coral), shared);
    EXPECT_EQ(db->GetMaterial(RuviColor::Blue), blue);
    // Teal has no pair at all, which answers null just as an empty pair would.
    EXPECT_EQ(db->GetMaterial(RuviColor::Teal), nullptr);

    RuviColor color = RuviColor::None;
    // Going from material to colour is ambiguous for `shared`. Its first pair is Pink, its second
    // Coral, and the first one listed stays.
    EXPECT_TRUE(db->TryGetColor(shared, color));
    EXPECT_EQ(color, RuviColor::Pink);
    EXPECT_TRUE(db->TryGetColor(blue, color));
    EXPECT_EQ(color, RuviColor::Blue);

    // Set back to None so the next check can see the write: a failed lookup still stores Blue in
    // the out parameter. A caller must therefore go by the returned bool, since Blue is also a
    // real match.
    color = RuviColor::None;
    EXPECT_FALSE(db->TryGetColor(nullptr, color));
    EXPECT_EQ(color, RuviColor::Blue);
    color = RuviColor::None;
    EXPECT_FALSE(db->TryGetColor(NewMaterial("unknown"), color));
    EXPECT_EQ(color, RuviColor::Blue);
}

TEST(RuviColorDatabaseTest, BoxAndStringLookupsUseTheTablesAsLastBuilt) {
    platform::Engine engine;
    Material* basket = NewMaterial("basket");
    Material* later = NewMaterial("later");
    Material* string = NewMaterial("string");
    RuviColorDatabase* db = NewDatabase();
    // Lime is listed twice, both times with a material. The later pair wins here, while the search
    // from piece material to colour keeps the first.
    db->basketColorMaterialPairs = {{RuviColor::Lime, basket}, {RuviColor::Lime, later}};
    db->slotStringColorMaterialPairs = {{RuviColor::Lime, string}, {RuviColor::Rainbow, nullptr}};

    // The arrays changed after the asset was enabled: the box and string queries do not rebuild.
    EXPECT_EQ(db->GetMaterialBasket(RuviColor::Lime), nullptr);
    EXPECT_EQ(db->GetMaterialSlotString(RuviColor::Lime), nullptr);

    // From here on the tables reflect the arrays as they now stand, so the same two queries that
    // gave null find their materials.
    db->BuildLookup();
    EXPECT_EQ(db->GetMaterialBasket(RuviColor::Lime), later);
    EXPECT_EQ(db->GetMaterialSlotString(RuviColor::Lime), string);
    EXPECT_EQ(db->GetMaterialSlotString(RuviColor::Rainbow), nullptr);
    // The piece table is a separate one.
    EXPECT_EQ(db->GetMaterial(RuviColor::Lime), nullptr);
}

// The database the game ships: every real colour shows on pieces, boxes and strings with its own
// material, the magic box has its look, and every piece material maps back to its colour.
TEST(RuviColorDatabaseTest, ShippedDatabaseCoversEveryColour) {
    platform::Engine engine;
    platform::ScopedLogCapture log;
    // Called without a path, Load reads the asset the game itself uses.
    RuviColorDatabase* db = RuviColorDatabase::Load();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);

    // Sets drop repeats, so a size of 21 at the end means that no two colours share a material
    // within one use. A single null would also count as an entry, hence the separate checks for
    // null after the loop.
    std::set<Material*> pieces, baskets, strings;
    // The real colours are the values from 0 up to RuviRealColorCount - 1. Rainbow and None lie
    // outside that range and are checked by hand below.
    for (int32_t c = 0; c < RuviRealColorCount; ++c) {
        auto color = static_cast<RuviColor>(c);
        SCOPED_TRACE(RuviColorName(color));
        Material* piece = db->GetMaterial(color);
        // Must stop the test here, because the next line reads through the pointer.
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->shader(), RuviColorManager::RuviShader());
        // None is not a colour this loop visits, so a match below can only come from the lookup
        // having written it.
        RuviColor back = RuviColor::None;
        EXPECT_TRUE(db->TryGetColor(piece, back));
        EXPECT_EQ(back, color);
        pieces.insert(piece);
        baskets.insert(db->GetMaterialBasket(color));
        strings.insert(db->GetMaterialSlotString(color));
    }
    EXPECT_EQ(pieces.size(), 21u);
    EXPECT_EQ(baskets.size(), 21u);
    EXPECT_EQ(strings.size(), 21u);
    EXPECT_FALSE(baskets.count(nullptr));
    EXPECT_FALSE(strings.count(nullptr));

    // Rainbow is a look for boxes and strings only. It has no piece material, so code that colours
    // pieces must not expect one.
    EXPECT_NE(db->GetMaterialBasket(RuviColor::Rainbow), nullptr);
    EXPECT_NE(db->GetMaterialSlotString(RuviColor::Rainbow), nullptr);
    EXPECT_EQ(db->GetMaterial(RuviColor::Rainbow), nullptr);
    EXPECT_EQ(db->GetMaterial(RuviColor::None), nullptr);
    ASSERT_NE(db->transparentMaterial.Get(), nullptr);
    EXPECT_LT(db->transparentMaterial->color().a, 1.f);
}

// The colours made in code for a resource folder without the asset look as the shipped ones do.
TEST(RuviColorDatabaseTest, BuiltInColoursMatchTheShippedAsset) {
    platform::Engine engine;
    RuviColorDatabase* shipped = RuviColorDatabase::Load();
    RuviColorDatabase* builtIn = RuviColorDatabase::CreateBuiltIn();
    ASSERT_NE(shipped, nullptr);
    // Compares by look and not by pointer, so the two databases need not share a material. A
    // failed ASSERT leaves only this lambda: a missing material is reported for its colour and the
    // loop carries on with the next. Two nulls do not count as equal.
    auto same = [](const Material* a, const Material* b) {
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->name(), b->name());
        EXPECT_EQ(a->shader(), b->shader());
        EXPECT_EQ(a->color(), b->color());
        EXPECT_EQ(a->mainTexture(), b->mainTexture());
        EXPECT_EQ(a->renderQueue(), b->renderQueue());
    };
    for (RuviColor color : RuviColorKeys()) {
        SCOPED_TRACE(RuviColorName(color));
        // Rainbow has no piece material in the shipped database, and `same` would fail on the
        // null.
        if (color != RuviColor::Rainbow) same(shipped->GetMaterial(color), builtIn->GetMaterial(color));
        same(shipped->GetMaterialBasket(color), builtIn->GetMaterialBasket(color));
        same(shipped->GetMaterialSlotString(color), builtIn->GetMaterialSlotString(color));
    }
    same(shipped->transparentMaterial.Get(), builtIn->transparentMaterial.Get());
}

// Asset files in a resource folder of the test's own.
class RuviColorDatabaseFileTest : public ::testing::Test {
  protected:
    // Each test writes its files first and then builds its own Engine from these options, so the
    // engine starts with the folder already filled.
    platform::EngineOptions Options() const {
        platform::EngineOptions options;
        options.resourceDir = dir.path();
        return options;
    }
    // Takes a resource path without its extension, as Load does: "Materials/Shared" ends up in
    // Materials/Shared.json below the test's folder.
    void Write(const std::string& path, const std::string& text) {
        auto file = dir.path() / (path + ".json");
        // An output stream does not create folders, so a path such as "Materials/Shared" needs its
        // parent made first.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // written out before an engine reads it.
        std::ofstream(file) << text;
    }
    // Belongs to the fixture, so it outlives the Engine that each test body holds as a local and
    // that reads from this folder.
    test::TempDir dir;
};

TEST_F(RuviColorDatabaseFileTest, ReadsPathAndInPlaceMaterialsAndLeavesOutUnreadableColours) {
    Write("Materials/Shared", R"({"shader": "Standard", "properties": {"_Color": [0, 1, 0, 1]}})");
    // Six piece entries cover the accepted forms: a colour given by name or by number, and a
    // material given by path, written in place or left out. Number 10 reads as Lime. "Mauve" is no
    // known name, and 21 is one past the last real colour, which is 20.
    Write("Db", R"({
        "colorMaterialPairs": [
            {"color": "Green", "material": "Materials/Shared"},
            {"color": 10, "material": "Materials/Shared"},
            {"color": "Mauve", "material": "Materials/Shared"},
            {"color": 21, "material": "Materials/Shared"},
            {"color": "Pink", "material": {"name": "Ruvi_Pink", "shader": "Tanglory/Ruvi",
                                           "properties": {"_Color": [1, 0.6, 0.7, 1]}}},
            {"color": "Blue"}
        ],
        "basketColorMaterialPairs": [{"color": "Rainbow", "material": "Materials/Missing"}],
        "transparentMaterial": null
    })");
    platform::Engine engine(Options());
    platform::ScopedLogCapture log;
    RuviColorDatabase* db = RuviColorDatabase::Load("Db");
    ASSERT_NE(db, nullptr);

    // Six entries less the two unreadable ones leave four. The Blue entry is kept although it has
    // no material: only an unreadable colour drops a pair.
    ASSERT_EQ(db->colorMaterialPairs.size(), 4u);  // Mauve and 21 are not colours
    EXPECT_EQ(log->CountContaining("has no readable colour"), 2);
    // Loading the same path again yields the very object the pairs refer to, so Green and Lime can
    // be compared with it by pointer.
    Material* shared = platform::Resources::Load<Material>("Materials/Shared");
    EXPECT_EQ(db->GetMaterial(RuviColor::Green), shared);
    EXPECT_EQ(db->GetMaterial(RuviColor::Lime), shared);
    Material* pink = db->GetMaterial(RuviColor::Pink);
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(pink->name(), "Ruvi_Pink");
    EXPECT_EQ(pink->shader(), RuviColorManager::RuviShader());
    EXPECT_EQ(db->GetMaterial(RuviColor::Blue), nullptr);
    // A missing material asset leaves its pair without one.
    EXPECT_TRUE(log->Contains("no material at 'Materials/Missing'"));
    EXPECT_EQ(db->GetMaterialBasket(RuviColor::Rainbow), nullptr);
    EXPECT_EQ(db->transparentMaterial.Get(), nullptr);

    // Materials written in place go with the database; shared material assets stay.
    // Held by reference: a freed material must not be read through a raw pointer.
    platform::Ref<Material> pinkHeld(pink);
    platform::Ref<Material> sharedHeld(shared);
    platform::Resources::UnloadAsset(db);
    engine.Tick();
    EXPECT_FALSE(pinkHeld);
    EXPECT_TRUE(sharedHeld);
}

TEST_F(RuviColorDatabaseFileTest, BrokenFileGivesNoDatabase) {
    // Three ways to end up without a database: text that breaks off and is not valid JSON, valid
    // JSON with an object where the array of pairs belongs, and no file at all.
    Write("NotJson", "{ colorMaterialPairs: ");
    Write("NotArray", R"({"colorMaterialPairs": {"color": "Blue"}})");
    platform::Engine engine(Options());
    platform::ScopedLogCapture log;
    EXPECT_EQ(RuviColorDatabase::Load("NotJson"), nullptr);
    EXPECT_EQ(RuviColorDatabase::Load("NotArray"), nullptr);
    EXPECT_EQ(RuviColorDatabase::Load("Absent"), nullptr);
    // One error for each failed load, so a caller that gets null need not log the reason again.
    EXPECT_EQ(log->Count(platform::LogType::Error), 3);
}

// ---------------------------------------------------------------- colour manager

class RuviColorManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every colour gets a different material for each use, so a getter that read the wrong
        // table would return a pointer that does not match. Rainbow has a piece material here,
        // unlike in the shipped database.
        for (RuviColor c : {RuviColor::Orange, RuviColor::Rainbow}) {
            piece[c] = NewMaterial("piece");
            basket[c] = NewMaterial("basket");
            string[c] = NewMaterial("string");
            db->colorMaterialPairs.push_back({c, piece[c]});
            db->basketColorMaterialPairs.push_back({c, basket[c]});
            db->slotStringColorMaterialPairs.push_back({c, string[c]});
        }
        db->transparentMaterial = transparent;
        // Has to follow the filling of the arrays, since box and string queries do not rebuild the
        // tables.
        db->BuildLookup();
        manager = platform::GameObject::Create("Colors")->AddComponent<RuviColorManager>();
        // Points the manager at the tables built above, so its answers can be compared with the
        // fixture's maps.
        manager->colorDatabase = db;
    }

    // Must stay the first member. Members are built in order of declaration, and the initialisers
    // of `db` and `transparent` already create engine objects. It is also destroyed last.
    platform::Engine engine;
    RuviColorDatabase* db = NewDatabase();
    Material* transparent = NewMaterial("transparent");
    std::map<RuviColor, Material*> piece, basket, string;
    RuviColorManager* manager = nullptr;
};

TEST_F(RuviColorManagerTest, GettersHandOutTheDatabaseMaterialsPerColour) {
    // Adding the component was enough to make it the instance; asking for it creates no second
    // manager.
    ASSERT_EQ(RuviColorManager::Instance(), manager);
    for (RuviColor c : {RuviColor::Orange, RuviColor::Rainbow}) {
        SCOPED_TRACE(RuviColorName(c));
        EXPECT_EQ(manager->GetRuviMaterial(c), piece[c]);
        EXPECT_EQ(manager->GetBasketMaterial(c), basket[c]);
        EXPECT_EQ(manager->GetSlotStringMaterial(c), string[c]);
        RuviColor back = RuviColor::None;
        EXPECT_TRUE(manager->TryGetColorFromMaterial(piece[c], back));
        EXPECT_EQ(back, c);
    }
    EXPECT_EQ(manager->GetTransparentMaterial(), transparent);

    // A piece without a material keeps its old look, which is worth a line in the log; boxes and
    // strings ask for None and Rainbow in the ordinary run of play.
    platform::ScopedLogCapture log;
    // None and Sky have no pair in this fixture, so both answers are null. The error count is
    // taken before the piece query because that one does log.
    EXPECT_EQ(manager->GetBasketMaterial(RuviColor::None), nullptr);
    EXPECT_EQ(manager->GetSlotStringMaterial(RuviColor::Sky), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    // The same missing colour is an error for a piece. The message carries both the number and the
    // name of the colour.
    EXPECT_EQ(manager->GetRuviMaterial(RuviColor::Sky), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no ruvi material for colour 16 (Sky)"));
}

TEST_F(RuviColorManagerTest, WithoutADatabaseEveryGetterLogsAndAnswersNone) {
    manager->colorDatabase.Reset();
    platform::ScopedLogCapture log;
    EXPECT_EQ(manager->GetRuviMaterial(RuviColor::Orange), nullptr);
    EXPECT_EQ(manager->GetBasketMaterial(RuviColor::Orange), nullptr);
    EXPECT_EQ(manager->GetSlotStringMaterial(RuviColor::Orange), nullptr);
    EXPECT_EQ(manager->GetTransparentMaterial(), nullptr);
    // One message from each of the four getters above.
    EXPECT_EQ(log->CountContaining("RuviManager: thiếu RuviColorDatabase!"), 4);
    RuviColor back = RuviColor::None;
    // The way back from material to colour keeps the database's rule for a failed lookup: false,
    // with Blue written to the out parameter.
    EXPECT_FALSE(manager->TryGetColorFromMaterial(piece[RuviColor::Orange], back));
    EXPECT_EQ(back, RuviColor::Blue);

    // The second kind of gap: the database is there but has no transparent material. The answer is
    // again null, with a message that tells the two cases apart.
    manager->colorDatabase = db;
    db->transparentMaterial.Reset();
    EXPECT_EQ(manager->GetTransparentMaterial(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Thiếu transparentMaterial trong database!"));
}

TEST_F(RuviColorManagerTest, InstanceIsTheManagerLastEnabled) {
    // Two managers are now alive, and the newer one takes over as soon as it is added.
    auto* second = platform::GameObject::Create("Colors2")->AddComponent<RuviColorManager>();
    EXPECT_EQ(RuviColorManager::Instance(), second);
    // Switching the object off and on enables the first manager anew, which makes it the latest.
    manager->gameObject().SetActive(false);
    manager->gameObject().SetActive(true);
    EXPECT_EQ(RuviColorManager::Instance(), manager);
    // With the current instance destroyed, the next request has to look for another live manager
    // instead of returning the old pointer.
    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(RuviColorManager::Instance(), second);  // found in the scene
}

// A manager made on demand lives in the scene that asked, but its colours outlive it: the next
// scene's manager gets the same database, not one read (or made) again, even after a clean-up of
// unused assets came between. With the shipped asset and with the built-in colours.
TEST(RuviColorManagerOnDemandTest, TheNextScenesManagerGetsTheSameDatabase) {
    // Each round has an engine of its own, so nothing kept from the first round can help the
    // second.
    for (const bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "shipped asset" : "built-in colours");
        // Holds no files, so a manager made on demand finds no asset and takes the built-in
        // colours. Declared before the engine, and so removed only after the engine is gone.
        test::TempDir empty;
        platform::EngineOptions options;
        if (!shipped) options.resourceDir = empty.path();
        platform::Engine engine(options);

        // No manager has been placed in the scene, so the request itself makes one, database
        // included.
        RuviColorManager* first = RuviColorManager::Instance();
        ASSERT_NE(first, nullptr);
        RuviColorDatabase* colors = first->colorDatabase.Get();
        ASSERT_NE(colors, nullptr);
        EXPECT_NE(colors->GetMaterial(RuviColor::Orange), nullptr);
        // Only ids are kept: a reference held here would itself keep the asset from the clean-up.
        const int32_t id = colors->GetInstanceID();
        const int32_t firstManager = first->GetInstanceID();

        // The order matters: the manager is destroyed and a frame passes before the clean-up, so
        // no manager is left holding the database when unused assets are looked for.
        platform::Object::Destroy(&first->gameObject());
        engine.Tick();
        platform::Resources::UnloadUnusedAssets();
        // Only the shipped asset is cached under its path. The built-in colours never came from
        // there, so they must be kept alive in some other way, which the equal id below confirms.
        EXPECT_EQ(platform::Resources::IsCached(RuviColorDatabase::ResourcePath), shipped);

        RuviColorManager* second = RuviColorManager::Instance();
        ASSERT_NE(second, nullptr);
        // A new id shows that this is another manager; the unchanged database id below shows that
        // the colours were not made again. Ids serve better than addresses here, as a new object
        // may be given the address of a freed one.
        EXPECT_NE(second->GetInstanceID(), firstManager);
        ASSERT_TRUE(second->colorDatabase);
        EXPECT_EQ(second->colorDatabase->GetInstanceID(), id);
    }
}

// ---------------------------------------------------------------- similar colour pairs

TEST(RuviSimilarColorPairsTest, TheTwentyFourPairsInTheirOrder) {
    using C = RuviColor;
    // The position in this list is the pair's index, which the lookups below take and return.
    // Moving an entry changes the meaning of every index after it: {Lime, Green} is pair 14, for
    // example.
    const std::vector<std::pair<C, C>> expected = {
        {C::Blue, C::Forest},    {C::Blue, C::Teal},    {C::Coral, C::Brown},  {C::Brown, C::Crimson},
        {C::Coral, C::Magenta},  {C::Coral, C::Pink},   {C::Coral, C::Plum},   {C::Cream, C::Snow},
        {C::Cream, C::Yellow},   {C::Plum, C::Crimson}, {C::Deep, C::Blue},    {C::Gray, C::Snow},
        {C::Steel, C::Gray},     {C::Green, C::Forest}, {C::Lime, C::Green},   {C::Green, C::Teal},
        {C::Pink, C::Magenta},   {C::Plum, C::Magenta}, {C::Orange, C::Coral}, {C::Plum, C::Purple},
        {C::Crimson, C::Purple}, {C::Sky, C::Green},    {C::Sky, C::Blue},     {C::Teal, C::Forest},
    };
    // The loop runs over the expected list, so the count must be known to agree before the two
    // tables are indexed.
    ASSERT_EQ(RuviSimilarColorPairs::PairCount, 24);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RuviSimilarColorPairs::FirstColors[i], expected[i].first);
        EXPECT_EQ(RuviSimilarColorPairs::SecondColors[i], expected[i].second);
    }
}

TEST(RuviSimilarColorPairsTest, TryGetPartner) {
    struct Case {
        int32_t index;
        RuviColor color;
        bool found;
        RuviColor partner;
    };
    // Pair 14 is {Lime, Green}: either colour answers with the other, while Blue is in neither
    // place and finds nothing. Valid indices run from 0 to 23, so -1 and 24 find nothing either,
    // even for a colour that has pairs elsewhere.
    const Case cases[] = {
        {14, RuviColor::Lime, true, RuviColor::Green}, {14, RuviColor::Green, true, RuviColor::Lime},
        {14, RuviColor::Blue, false, RuviColor::None}, {24, RuviColor::Blue, false, RuviColor::None},
        {-1, RuviColor::Blue, false, RuviColor::None}, {0, RuviColor::Forest, true, RuviColor::Blue},
        {23, RuviColor::None, false, RuviColor::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << RuviColorName(c.color));
        // Rainbow is not expected by any case, so a partner of None proves that a failed lookup
        // writes to the out parameter too.
        RuviColor partner = RuviColor::Rainbow;
        EXPECT_EQ(RuviSimilarColorPairs::TryGetPartner(c.index, c.color, partner), c.found);
        EXPECT_EQ(partner, c.partner);
    }
}

TEST(RuviSimilarColorPairsTest, CollectPairIndicesWithWaitingPartner) {
    using C = RuviColor;
    // `boxes` holds the colours that have a box waiting, and `expected` the pair indices in rising
    // order.
    struct Case {
        C color;
        std::unordered_set<C> boxes;
        std::vector<int32_t> expected;
    };
    // Coral is in pairs 2, 4, 5, 6 and 18, but with only Pink and Plum waiting, just 5 and 6
    // qualify. Green is the first colour of pairs 13 and 15 and the second of 14 and 21, so the
    // search has to look at both sides. Charcoal belongs to no pair.
    const std::vector<Case> cases = {
        {C::Coral, {C::Pink, C::Plum}, {5, 6}},
        {C::Coral, {}, {}},
        {C::Green, {C::Forest, C::Lime, C::Teal, C::Sky, C::Green}, {13, 14, 15, 21}},
        {C::Blue, {C::Blue}, {}},  // a colour is not its own look-alike
        {C::Charcoal, {C::Blue, C::Gray}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RuviColorName(c.color));
        std::vector<int32_t> results = {99};  // emptied first
        RuviSimilarColorPairs::CollectPairIndicesWithWaitingPartner(c.color, c.boxes, results);
        EXPECT_EQ(results, c.expected);
    }
    std::vector<int32_t> results = {99};
    // A null set of boxes is accepted and means that nothing waits. The old content of `results`
    // must still be cleared.
    RuviSimilarColorPairs::CollectPairIndicesWithWaitingPartner(C::Coral, nullptr, results);
    EXPECT_TRUE(results.empty());
}

}  // namespace
