// The level catalogue the game ships: resources/Levels/Level<id>.json and the order tables of
// Configs/GeneralConfig, as made by the level generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "support/TempDir.h"

namespace {

using platform::Vector3;

// Reads in binary mode so the texts compare byte for byte, with no newline translation on any
// platform. A file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects names into a sorted set, so two folders compare equal whatever order the directory
// iterator returns. It does not descend into subfolders, and the iterator throws if the folder
// does not exist.
std::set<std::string> LevelFiles(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // With a start position of 0, rfind can match only at the front of the name, so this is a
        // "starts with" test. Level12.json is kept; Level12.json.bak and MyLevel12.json are not.
        if (name.rfind("Level", 0) == 0 && entry.path().extension() == ".json") names.insert(name);
    }
    return names;
}

std::string LevelPath(int32_t id) {
    return std::string(LevelTemplates::Prefix) + std::to_string(id);
}

// Runs the whole generator into a temporary folder and compares the result with the resource
// folder. The write is an ASSERT because all the later checks read what it produced; the
// comparisons are EXPECTs, so one run names all the files that differ.
TEST(ShippedLevelsTest, CommittedFilesAreWhatTheGeneratorMakes) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(LevelGenerator::WriteAll(dir.path(), error)) << error;
    const std::filesystem::path shipped = TANGLORY_RESOURCE_DIR;

    const std::set<std::string> made = LevelFiles(dir.path() / "Levels");
    EXPECT_EQ(made.size(), static_cast<size_t>(LevelGenerator::LevelCount));
    // No level in the resource folder that the generator does not make, nor the other way round.
    EXPECT_EQ(LevelFiles(shipped / "Levels"), made);
    // Comparing inside EXPECT_TRUE keeps a failure down to the file name and the hint; EXPECT_EQ
    // would print both JSON texts in full.
    for (const std::string& name : made)
        EXPECT_TRUE(ReadFile(shipped / "Levels" / name) == ReadFile(dir.path() / "Levels" / name))
            << name << " differs from the generator's; run levelgen";
    const std::set<std::string> nightmares = LevelFiles(dir.path() / "LevelNightmares");
    EXPECT_EQ(nightmares.size(), static_cast<size_t>(LevelGenerator::NightmareCount));
    EXPECT_EQ(LevelFiles(shipped / "LevelNightmares"), nightmares);
    for (const std::string& name : nightmares)
        EXPECT_TRUE(ReadFile(shipped / "LevelNightmares" / name) == ReadFile(dir.path() / "LevelNightmares" / name))
            << name << " differs from the generator's; run levelgen";
    EXPECT_TRUE(ReadFile(shipped / "Configs" / "GeneralConfig.json") ==
                ReadFile(dir.path() / "Configs" / "GeneralConfig.json"))
        << "Configs/GeneralConfig.json differs from the generator's; run levelgen";
    EXPECT_TRUE(ReadFile(shipped / "LevelPrefabManifest.json") == ReadFile(dir.path() / "LevelPrefabManifest.json"))
        << "LevelPrefabManifest.json differs from the generator's; run levelgen";
}

// The radius of the sphere around a mesh's vertices (pucks are centred on their origin).
float MeshRadius(const platform::Mesh& mesh) {
    float r = 0;
    // Measures from the centre of the bounds, not from the mesh origin, because the placement
    // check below transforms that same centre into world space. A mesh without vertices gives 0.
    for (const Vector3& v : mesh.vertices()) r = std::max(r, glm::length(v - mesh.bounds().center));
    return r;
}

TEST(ShippedLevelsTest, EveryCatalogueLevelLoadsAndCanBeCleared) {
    // Declared before the engine, so it is destroyed after it and also captures what is logged
    // while the engine starts. The counts at the end of the test cover all the levels loaded in
    // between.
    platform::ScopedLogCapture log;
    platform::Engine engine;
    LevelTemplates::Register();
    GeneralConfig* config = GeneralConfig::Current();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->TotalLevel(), LevelGenerator::LevelCount);
    ASSERT_EQ(config->GetCountTotalLevel(), LevelGenerator::LevelCount);

    // Walks 1-based catalogue positions and takes the level id from the order table, so a wrong
    // entry in that table shows up here as well as a bad level file.
    for (int32_t position = 1; position <= config->TotalLevel(); ++position) {
        const int32_t id = config->GetRealLevelByOrder(position);
        SCOPED_TRACE("level " + std::to_string(id));
        ASSERT_NE(config->GetLevelData(id), nullptr);
        EXPECT_EQ(config->GetLevelData(id)->levelModeType, LevelGenerator::PlanFor(id).levelModeType);
        platform::GameObject* root = platform::Resources::Load<platform::GameObject>(LevelPath(id));
        ASSERT_NE(root, nullptr);
        auto* holder = root->GetComponent<LevelRuviInfoHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(root->GetComponent<RuviPartLayerSpawner>(), nullptr);
        // The spawned pieces are expected to hang directly under this first child; the placement
        // checks below compare their parent with it and measure their local positions from its
        // origin.
        platform::Transform& model = *root->transform().GetChild(0);
        ASSERT_NE(model.gameObject().GetComponent<RuviModel>(), nullptr);
        const std::string text = ReadFile(platform::Resources::FileFor(LevelPath(id)));
        std::string error;
        // The file is parsed a second time, apart from the loaded template, to get the surface
        // radius the pieces are measured against.
        const std::optional<LevelTemplateData> data = LevelTemplates::Parse(text, error);
        ASSERT_TRUE(data) << error;
        const float radius = data->model.surfaceRadius;

        // Counts: the holder's total, whole boxes per colour, one pool colour per Random layer.
        int32_t total = 0, randomLayers = 0, pool = 0;
        // Indexed by the colour's enum value, with room for the real colours alone. Random is a
        // layer type, not a colour, so such layers are counted separately and reach this tally
        // through the pool entries.
        std::vector<int32_t> perColor(RuviRealColorCount, 0);
        for (const auto& ref : holder->allBaseRuviParts) {
            RuviPart* piece = ref.Get();
            ASSERT_NE(piece, nullptr);
            // A base piece stands for its whole stack: with totalInnerCount 4 it adds 5 to the
            // total, one for itself and four for the layers under it.
            total += piece->totalInnerCount + 1;
            ++perColor[static_cast<size_t>(piece->initColor)];
            // The two lists run in parallel, one entry per inner layer, and the loop below reads
            // both with the same index.
            ASSERT_EQ(piece->innerColorTypes.size(), static_cast<size_t>(piece->totalInnerCount));
            ASSERT_EQ(piece->innerFixedColors.size(), static_cast<size_t>(piece->totalInnerCount));
            for (size_t k = 0; k < piece->innerColorTypes.size(); ++k) {
                if (piece->innerColorTypes[k] == InnerColorType::Random) {
                    ++randomLayers;
                } else {
                    // Must come before the next line, which uses the colour as an index into a
                    // table sized for real colours.
                    ASSERT_TRUE(IsRealRuviColor(piece->innerFixedColors[k]));
                    ++perColor[static_cast<size_t>(piece->innerFixedColors[k])];
                }
            }
        }
        // Pool colours join the same tally as the visible and fixed ones, so the box check holds
        // whichever Random layer each colour is dealt to. For example, 4 outer pieces, 1 fixed
        // layer and 1 pool entry of a colour make 6, two whole boxes.
        for (const ColorCountEntry& entry : holder->randomColorEntries) {
            pool += entry.count;
            perColor[static_cast<size_t>(entry.color)] += entry.count;
        }
        EXPECT_EQ(holder->totalRuviPartCount, total);
        // A box takes three pieces of one colour, so a remainder would leave pieces that can never
        // be cleared. A colour the level does not use counts 0 and passes.
        for (int32_t c = 0; c < RuviRealColorCount; ++c)
            EXPECT_EQ(perColor[static_cast<size_t>(c)] % 3, 0) << RuviColorName(static_cast<RuviColor>(c));
        // Too small a pool would leave a Random layer without a colour, and too large a one would
        // leave colours undealt and upset the per-colour totals.
        EXPECT_EQ(pool, randomLayers);
        if (id < LevelGenerator::FirstRandomLevel) {
            EXPECT_EQ(randomLayers, 0);
        }
        // An ASSERT because the sum below reads the first four entries through begin() + 4.
        ASSERT_GE(holder->boxSpawnThresholds.size(), 4u);
        // The stage widths leave room for the last stage, which offers every colour.
        EXPECT_LT(std::accumulate(holder->boxSpawnThresholds.begin(), holder->boxSpawnThresholds.begin() + 4, 0), 100)
            << "level " << id;
        // The phases together must account for all the pieces, buried layers included, not just
        // the stacks on the surface.
        int32_t phased = 0;
        for (const PhaseInfo& phase : holder->phases) phased += phase.RuviCount;
        EXPECT_EQ(phased, total);

        // Placement: on the sphere, facing out of it, and no two pieces' shapes can meet (the
        // spheres around their meshes are apart).
        std::vector<Vector3> centres;
        std::vector<float> radii;
        for (const auto& ref : holder->allBaseRuviParts) {
            RuviPart* piece = ref.Get();
            const platform::Transform& t = piece->transform();
            EXPECT_EQ(t.parent(), &model);
            EXPECT_NEAR(glm::length(t.localPosition()), radius, 2e-3f);
            // Both vectors have length 1, so the dot product is the cosine of the angle between
            // the piece's up axis and the outward direction; 0.9999 allows a tilt of about 0.8
            // degrees.
            EXPECT_GT(glm::dot(t.localRotation() * Vector3(0, 1, 0), glm::normalize(t.localPosition())),
                      0.9999f);
            auto* collider = piece->GetComponent<platform::MeshCollider>();
            ASSERT_NE(collider, nullptr);
            ASSERT_NE(collider->sharedMesh(), nullptr);
            const Vector3 scale = t.lossyScale();
            centres.push_back(t.TransformPoint(collider->sharedMesh()->bounds().center));
            // Scales by the largest axis so the sphere still encloses the mesh under uneven
            // scaling. Centre and radius are then both in world units and can be compared across
            // pieces.
            radii.push_back(MeshRadius(*collider->sharedMesh()) * std::max({scale.x, scale.y, scale.z}));
        }
        // Starting j at i + 1 tests each pair once. The test is strict: radii of 0.5 and 0.25 need
        // centres more than 0.75 apart. It can reject shapes that would not quite touch, but it
        // does not accept ones that overlap.
        for (size_t i = 0; i < centres.size(); ++i)
            for (size_t j = i + 1; j < centres.size(); ++j)
                ASSERT_GT(glm::length(centres[i] - centres[j]), radii[i] + radii[j])
                    << "pieces " << i << ", " << j;

        // Only what this test keeps alive: the next level's build starts from a small table.
        platform::Resources::UnloadAsset(root);
    }
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

// The leaderboard event's levels: every one builds from its file without a warning, can be
// cleared, starts with at most 50 pieces (a won run's tokens are its pieces, doubled during the
// boost, and the service caps a run at 100), and is hard: most pieces buried in deep stacks, and
// many Random layers.
TEST(ShippedLevelsTest, EveryNightmareLevelLoadsIsHardAndStartsWithAtMostFiftyPieces) {
    platform::ScopedLogCapture log;
    platform::Engine engine;
    LevelTemplates::Register();
    for (int32_t number = 1; number <= LevelGenerator::NightmareCount; ++number) {
        const std::string path = std::string(LevelTemplates::NightmarePrefix) + std::to_string(number);
        SCOPED_TRACE(path);
        platform::GameObject* root = platform::Resources::Load<platform::GameObject>(path);
        ASSERT_NE(root, nullptr);
        auto* holder = root->GetComponent<LevelRuviInfoHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(root->GetComponent<RuviPartLayerSpawner>(), nullptr);
        // Rules out an empty level, which would pass the upper limit and the divisibility checks
        // below.
        EXPECT_GT(holder->totalRuviPartCount, 0);
        EXPECT_LE(holder->totalRuviPartCount, LevelGenerator::NightmareMaxPieces);

        int32_t deepest = 0, randomLayers = 0, pool = 0;
        std::vector<int32_t> perColor(RuviRealColorCount, 0);
        for (const auto& ref : holder->allBaseRuviParts) {
            RuviPart* piece = ref.Get();
            ASSERT_NE(piece, nullptr);
            deepest = std::max(deepest, piece->totalInnerCount);
            ++perColor[static_cast<size_t>(piece->initColor)];
            for (size_t k = 0; k < piece->innerColorTypes.size(); ++k) {
                if (piece->innerColorTypes[k] == InnerColorType::Random)
                    ++randomLayers;
                else
                    ++perColor[static_cast<size_t>(piece->innerFixedColors[k])];
            }
        }
        for (const ColorCountEntry& entry : holder->randomColorEntries) {
            pool += entry.count;
            perColor[static_cast<size_t>(entry.color)] += entry.count;
        }
        for (int32_t count : perColor) EXPECT_EQ(count % 3, 0);
        EXPECT_EQ(pool, randomLayers);
        // Counted after the pool has been added, so a colour that appears only in Random layers
        // still counts as one of the five.
        const auto colors = std::count_if(perColor.begin(), perColor.end(), [](int32_t n) { return n > 0; });
        EXPECT_GE(colors, 5);
        // The depth leaves out the surface piece, so 3 means at least one stack of four.
        EXPECT_GE(deepest, 3);
        // The base list holds the surface pieces, so twice its size being below the total means
        // more pieces are buried than visible. With 48 pieces, 16 stacks pass (32 < 48) and 24 do
        // not (48 < 48 is false).
        EXPECT_LT(2 * static_cast<int32_t>(holder->allBaseRuviParts.size()), holder->totalRuviPartCount)
            << "more than half the pieces lie under others";
        EXPECT_GE(randomLayers, 8);
        int32_t phased = 0;
        for (const PhaseInfo& phase : holder->phases) phased += phase.RuviCount;
        EXPECT_FALSE(holder->phases.empty()) << "a nightmare level plays with the phase pacing";
        EXPECT_EQ(phased, holder->totalRuviPartCount) << "the phases hand out every piece";
        platform::Resources::UnloadAsset(root);
    }
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

// Takes four levels through the steps of a level load: instantiate, fill the colour pool, build
// the piece index, then spawn the layers. The pool and the holder must be set before
// BuildAllPartData, which draws on them.
TEST(ShippedLevelsTest, LevelsPlayWithThePieceIndexAndTheLayerSpawner) {
    platform::ScopedLogCapture log;
    platform::Engine engine;
    LevelTemplates::Register();
    // A fixed seed makes the random choices repeat from run to run, so a failure can be
    // reproduced.
    platform::Random::InitState(7);
    // One manager serves all four levels, which is why its pool is cleared and its holder replaced
    // in each round.
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The first level, the first with Random layers, a VeryHard one and the last.
    for (int32_t id : {1, LevelGenerator::FirstRandomLevel, 150, LevelGenerator::LevelCount}) {
        SCOPED_TRACE("level " + std::to_string(id));
        platform::GameObject* level = platform::Instantiate(LevelPath(id));
        ASSERT_NE(level, nullptr);
        engine.Tick();
        auto* holder = level->GetComponent<LevelRuviInfoHolder>();
        ASSERT_NE(holder, nullptr);
        // As the level load fills it: one pool colour per entry count.
        manager->RandomColorPool.clear();
        for (const ColorCountEntry& entry : holder->randomColorEntries)
            manager->RandomColorPool.insert(manager->RandomColorPool.end(), static_cast<size_t>(entry.count),
                                            entry.color);
        manager->levelHolder = holder;
        manager->BuildAllPartData();
        EXPECT_FALSE(manager->LevelLoadBroken());
        // An empty pool afterwards shows that the build used up all the colours it was given, in
        // line with the first catalogue test's match of pool size to Random layers.
        EXPECT_TRUE(manager->RandomColorPool.empty());
        // The index has an entry per piece, counting those under others, although the buried
        // layers have not been spawned by Init at this point.
        EXPECT_EQ(manager->GetAllPartInfos().size(), static_cast<size_t>(holder->totalRuviPartCount));
        // Whatever the pool dealt, every colour ends in whole boxes.
        EXPECT_TRUE(manager->GetUnsolvableColors().empty());

        auto* spawner = level->GetComponent<RuviPartLayerSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(RuviPartLayerSpawner::Instance(), spawner);
        spawner->Init();
        for (const auto& ref : holder->allBaseRuviParts) {
            RuviPart* piece = ref.Get();
            ASSERT_NE(piece, nullptr);
            // A piece with nothing under it must get no child, and there is nothing further to
            // check on it.
            if (piece->totalInnerCount == 0) {
                EXPECT_FALSE(piece->childPart);
                continue;
            }
            RuviPart* child = piece->childPart.Get();
            ASSERT_NE(child, nullptr);
            // The first layer below a base piece has index 2 however deep the stack is; deeper
            // layers are not looked at here.
            EXPECT_EQ(child->layerIndex, 2);
            EXPECT_EQ(child->ancestor.Get(), piece);
            // Compares pointers: the child must share its base piece's mesh object, not hold an
            // equal copy.
            EXPECT_EQ(child->GetComponent<platform::MeshCollider>()->sharedMesh(),
                      piece->GetComponent<platform::MeshCollider>()->sharedMesh());
        }
        // The level is destroyed and a frame is run before the next one is made, since the next
        // round expects Instance() to return its own spawner.
        platform::Object::Destroy(level);
        engine.Tick();
    }
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// Works on the generator's data directly, without an engine or resource files; the byte comparison
// in the first test ties these results to the shipped levels.
TEST(ShippedLevelsTest, DifficultyGrowsAlongTheCatalogue) {
    struct Band {
        double stacks = 0, depth = 0, colors = 0;
    };
    // Averages over an inclusive range of ids, so bands of different length can be compared:
    // band(1, 20) divides by 20 and band(100, 120) by 21.
    auto band = [](int32_t from, int32_t to) {
        Band b;
        for (int32_t id = from; id <= to; ++id) {
            const LevelTemplateData level = LevelGenerator::Generate(id);
            int32_t depth = 0;
            std::set<RuviColor> colors;
            // Takes the deepest stack of the level, so a band's depth is the average of those
            // maxima, not the average depth of all stacks.
            for (const LevelPieceData& piece : level.pieces) depth = std::max(depth, piece.totalInnerCount);
            const std::vector<int32_t> counts = level.ColorCounts();
            b.stacks += static_cast<double>(level.pieces.size());
            b.depth += depth;
            b.colors += static_cast<double>(
                std::count_if(counts.begin(), counts.end(), [](int32_t n) { return n > 0; }));
        }
        // Held as a double so that the averages keep their fractions.
        const double n = to - from + 1;
        return Band{b.stacks / n, b.depth / n, b.colors / n};
    };
    const Band early = band(1, 20), middle = band(100, 120), late = band(200, 220);
    EXPECT_LT(early.stacks, middle.stacks);
    EXPECT_LT(middle.stacks, late.stacks);
    EXPECT_LT(early.depth, middle.depth);
    EXPECT_LT(middle.depth, late.depth);
    EXPECT_LT(early.colors, middle.colors);
    EXPECT_LT(middle.colors, late.colors);

    // The first level is the smallest: nine pieces of three colours, nothing underneath.
    const LevelTemplateData first = LevelGenerator::Generate(1);
    EXPECT_EQ(first.pieces.size(), 9u);
    // The total also counts buried layers, so nine pieces in nine stacks means nothing lies
    // underneath.
    EXPECT_EQ(first.TotalPieceCount(), 9);
    const std::vector<int32_t> firstCounts = first.ColorCounts();
    EXPECT_EQ(std::count_if(firstCounts.begin(), firstCounts.end(), [](int32_t n) { return n > 0; }), 3);
    // Its first box is Coral, so Coral shows on the surface.
    EXPECT_EQ(firstCounts[static_cast<size_t>(RuviColor::Coral)], 3);
    // Late levels: many stacks, deep stacks, many colours.
    EXPECT_GE(late.stacks, 60);
    // Over the 21 levels of the late band the deepest stacks must add up to at least 95: ten
    // levels at 4 and eleven at 5 give 95 / 21, about 4.52.
    EXPECT_GE(late.depth, 4.5);
    EXPECT_GE(late.colors, 10);
}

}  // namespace
