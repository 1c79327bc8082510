/*
 * Checks how JSON level files become level objects, by writing level text into a temporary
 * resource folder and building from it through the engine. Most tests start from one sample level,
 * kLevel, and either use it whole or change a single detail by text replacement, then compare the
 * built objects and the captured log with what that detail should cause. Resources::Load gives an
 * asset, while platform::Instantiate with a path gives a scene level, and only the latter draws on
 * the pieces waiting in InnerLayerPool. That pool is static state shared between tests, so the
 * fixture empties it at the end. The last test leaves objects aside and sends level data through
 * Write and Parse.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviDecoration.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/tutorials/TutorialTargetMarker.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "support/TempDir.h"

namespace {

using platform::Vector3;

// Two stacks' worth of Crimson (a surface piece over a Fixed and a Random layer, the pool giving
// the Random one), three Coral pieces on the other sides of a sphere of radius 2.
constexpr const char* kLevel = R"({
    "format": 1,
    "holder": {
        "boxSpawnThresholds": [30, 30, 20, 10],
        "randomColorEntries": [{"color": 5, "count": 1}],
        "phases": [{"PhaseId": 0, "RuviCount": 3, "Difficults": [0, 1]}, {"PhaseId": 1, "RuviCount": 3, "Difficults": [2]}]
    },
    "model": {"name": "Ball", "position": [0, 0.5, 0], "surface": {"kind": "sphere", "radius": 2}, "coreRadius": 1.8},
    "shapes": {
        "big": {"kind": "puck", "radius": 0.5, "height": 0.2, "segments": 12},
        "small": {"kind": "puck", "radius": 0.3, "height": 0.1}
    },
    "pieces": [
        {"initColor": 5, "totalInnerCount": 2, "innerColorTypes": [1, 0], "innerFixedColors": [5, 999], "shape": "big", "position": [0, 2, 0]},
        {"initColor": 3, "shape": "small", "position": [2, 0, 0], "rotation": [0, 0, -0.7071068, 0.7071068], "popUpTime": 0.1, "decorations": [{"position": [0, 0.05, 0], "scale": 0.2}]},
        {"initColor": 3, "shape": "big", "position": [0, 0, 2], "rotation": [0.7071068, 0, 0, 0.7071068], "tutorialMarker": {"category": 1, "order": 4}},
        {"initColor": 3, "shape": "big", "position": [0, 0, -2], "rotation": [-0.7071068, 0, 0, 0.7071068], "overrideRingCount": true, "overrideRingSampleCount": 24}
    ]
})";

// Gives each test its own folder, log capture and engine. The destructor body runs before the
// members are destroyed, so the pool is cleared while the engine still exists.
class LevelTemplatesTest : public ::testing::Test {
  protected:
    // The folder member is already constructed when this body runs, so its path can go into the
    // engine options. The Levels folder has to be created here because an ofstream opens files but
    // makes no directories.
    LevelTemplatesTest() {
        platform::EngineOptions options;
        options.resourceDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        LevelTemplates::Register();
        std::filesystem::create_directories(dir.path() / "Levels");
    }
    // The pieces kept for a next level are this engine's.
    ~LevelTemplatesTest() override { InnerLayerPool::Clear(); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete on return. Opening truncates, so writing the same name again replaces the
    // earlier level, which the rebuild tests rely on. Binary mode keeps the bytes as given on
    // every platform.
    void WriteLevel(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / "Levels" / (name + ".json"), std::ios::binary) << text;
    }
    // Swaps only the first occurrence, so a pattern must be long enough to hit the intended place
    // first. A pattern that isn't found fails the test at once; otherwise a later edit to kLevel
    // could leave a case running on unchanged text. The argument is taken by value, so the source
    // text stays intact for the next case.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // The tolerance is needed because the file's quaternions carry 0.7071068 for the sine and
    // cosine of 45 degrees, so a rotated axis comes out a hair off a whole number.
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    // Keeps the holder's order, so index 1 here is pieces[1] of the file. The raw pointers do not
    // keep anything alive; a test that destroys a level has to hold Refs to learn what survived.
    static std::vector<RuviPart*> Pieces(const LevelRuviInfoHolder& holder) {
        std::vector<RuviPart*> pieces;
        for (const auto& ref : holder.allBaseRuviParts) pieces.push_back(ref.Get());
        return pieces;
    }

    // Declaration order matters for these three: members are built top down and destroyed bottom
    // up. The folder exists before the engine is pointed at it, and the engine is gone before the
    // log capture ends and the folder goes.
    test::TempDir dir;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

// Walks the whole unmodified sample once. Finding no warnings as well as no errors shows the
// sample is balanced: Crimson has one surface piece, one Fixed layer and one pool colour, making
// 3, and Coral has three surface pieces. Later tests can therefore put any new warning down to
// their own edit.
TEST_F(LevelTemplatesTest, BuildsTheHolderTheModelAndItsPiecesFromTheFile) {
    WriteLevel("Level7", kLevel);
    auto* root = platform::Resources::Load<platform::GameObject>("Levels/Level7");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    EXPECT_EQ(root->name(), "Level7");

    auto* holder = root->GetComponent<LevelRuviInfoHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->RuviPrefabName(), "Level7");
    EXPECT_EQ(holder->boxSpawnThresholds, (std::vector<int32_t>{30, 30, 20, 10}));
    EXPECT_EQ(holder->randomColorEntries, (std::vector<ColorCountEntry>{{RuviColor::Crimson, 1}}));
    ASSERT_EQ(holder->phases.size(), 2u);
    EXPECT_EQ(holder->phases[1].PhaseId, 1);
    EXPECT_EQ(holder->phases[1].RuviCount, 3);
    EXPECT_EQ(holder->phases[0].Difficults,
              (std::vector<PhaseDiffcult>{PhaseDiffcult::VeryEasy, PhaseDiffcult::EasyA}));
    // Inner layers count although they are not objects yet: 4 surface pieces plus the first one's
    // totalInnerCount of 2 make 6, while the model below still has 4 children. The two phases of 3
    // add up to the same number.
    EXPECT_EQ(holder->totalRuviPartCount, 6);
    auto* spawner = root->GetComponent<RuviPartLayerSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->levelInfo.Get(), holder);

    // The model is the first child, carrying the core on the pieces' layer.
    ASSERT_GE(root->transform().childCount(), 1);
    platform::GameObject& model = root->transform().GetChild(0)->gameObject();
    EXPECT_EQ(model.name(), "Ball");
    EXPECT_NE(model.GetComponent<RuviModel>(), nullptr);
    ExpectNear(model.transform().localPosition(), {0, 0.5f, 0});
    auto* core = model.GetComponent<platform::SphereCollider>();
    ASSERT_NE(core, nullptr);
    EXPECT_FLOAT_EQ(core->radius(), 1.8f);
    EXPECT_EQ(model.layer(), LevelTemplates::PieceLayer);

    // The surface pieces lie under the model in file order, each its own stack's ancestor.
    const std::vector<RuviPart*> pieces = Pieces(*holder);
    ASSERT_EQ(pieces.size(), 4u);
    ASSERT_EQ(model.transform().childCount(), 4);
    // Names count from one, so index 0 is Piece001 and index 3 is Piece004.
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_NE(pieces[i], nullptr);
        EXPECT_EQ(&pieces[i]->transform(), model.transform().GetChild(static_cast<int>(i)));
        EXPECT_EQ(pieces[i]->gameObject().name(), "Piece00" + std::to_string(i + 1));
        EXPECT_EQ(pieces[i]->ancestor.Get(), pieces[i]);
        EXPECT_EQ(pieces[i]->layerIndex, 1);
        EXPECT_EQ(pieces[i]->gameObject().layer(), LevelTemplates::PieceLayer);
        EXPECT_NE(pieces[i]->GetComponent<platform::MeshRenderer>(), nullptr);
        auto* collider = pieces[i]->GetComponent<platform::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        // Collider and filter share one mesh, so the area that takes a tap is the shape that is
        // drawn.
        EXPECT_EQ(collider->sharedMesh(), pieces[i]->GetComponent<platform::MeshFilter>()->sharedMesh());
    }
    EXPECT_EQ(pieces[0]->initColor, RuviColor::Crimson);
    EXPECT_EQ(pieces[0]->totalInnerCount, 2);
    EXPECT_EQ(pieces[0]->innerColorTypes,
              (std::vector<InnerColorType>{InnerColorType::Fixed, InnerColorType::Random}));
    // The two lists run in parallel, one entry for each inner layer. Entry 0 is Fixed and needs
    // its colour 5; entry 1 is Random, so its 999 is accepted and reads back as None.
    EXPECT_EQ(pieces[0]->innerFixedColors, (std::vector<RuviColor>{RuviColor::Crimson, RuviColor::None}));
    EXPECT_EQ(pieces[1]->initColor, RuviColor::Coral);
    EXPECT_EQ(pieces[1]->totalInnerCount, 0);
    EXPECT_FLOAT_EQ(pieces[1]->popUpTime, 0.1f);
    EXPECT_FLOAT_EQ(pieces[0]->popUpTime, 0.05f);  // the default where the file says nothing
    EXPECT_TRUE(pieces[3]->overrideRingCount);
    EXPECT_EQ(pieces[3]->overrideRingSampleCount, 24);
    ExpectNear(pieces[1]->transform().localPosition(), {2, 0, 0});
    // Each piece's outer face (its up) points out of the sphere.
    ExpectNear(pieces[1]->transform().localRotation() * Vector3(0, 1, 0), {1, 0, 0});
    // The file lists a quaternion as x, y, z, w. [0.7071068, 0, 0, 0.7071068] is a quarter turn
    // about x, which takes up (0, 1, 0) to (0, 0, 1), the same direction as this piece's position
    // (0, 0, 2).
    ExpectNear(pieces[2]->transform().localRotation() * Vector3(0, 1, 0), {0, 0, 1});

    // One mesh per shape, sized by it.
    platform::Mesh* big = pieces[0]->GetComponent<platform::MeshFilter>()->sharedMesh();
    ASSERT_NE(big, nullptr);
    // Pointer equality is the point here: pieces 0 and 2 both name "big" and must share one mesh
    // object, not hold two equal ones.
    EXPECT_EQ(pieces[2]->GetComponent<platform::MeshFilter>()->sharedMesh(), big);
    EXPECT_NE(pieces[1]->GetComponent<platform::MeshFilter>()->sharedMesh(), big);
    // Extents are half sizes: the radius 0.5 across, and half of the height 0.2 upwards.
    ExpectNear(big->bounds().extents, {0.5f, 0.1f, 0.5f});

    // The decoration is a child of its piece and listed on it.
    ASSERT_EQ(pieces[1]->decorations.size(), 1u);
    RuviDecoration* deco = pieces[1]->decorations[0].Get();
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->transform().parent(), &pieces[1]->transform());
    // The file gives a decoration's scale as a single number, which is spread over the three axes.
    ExpectNear(deco->transform().localScale(), {0.2f, 0.2f, 0.2f});
    EXPECT_TRUE(pieces[0]->decorations.empty());

    // A tutorial marker only where the file places one.
    auto* marker = pieces[2]->GetComponent<TutorialTargetMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->category, MarkerCategory::PreviewLayer);
    EXPECT_EQ(marker->order, 4);
    EXPECT_EQ(pieces[0]->GetComponent<TutorialTargetMarker>(), nullptr);
}

// Loads the asset first and then copies it, so references inside the level have to be redirected
// to the copy. The raycasts afterwards show that the copied colliders really take part in physics.
TEST_F(LevelTemplatesTest, ACopyInTheSceneTakesTapsOnItsOwnPieces) {
    WriteLevel("Level7", kLevel);
    auto* asset = platform::Resources::Load<platform::GameObject>("Levels/Level7");
    ASSERT_NE(asset, nullptr);
    platform::GameObject* level = platform::Instantiate(asset);
    ASSERT_NE(level, nullptr);
    engine->Tick();
    auto* holder = level->GetComponent<LevelRuviInfoHolder>();
    ASSERT_NE(holder, nullptr);
    const std::vector<RuviPart*> pieces = Pieces(*holder);
    ASSERT_EQ(pieces.size(), 4u);
    // The copy's holder lists the copy's pieces, not the asset's.
    for (RuviPart* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->gameObject().IsAsset());
        // Guards against a copied holder whose list still points at the asset: its pieces would
        // exist but would not hang under this level's root.
        EXPECT_TRUE(piece->transform().IsChildOf(&level->transform()));
    }

    // Raycast takes a bit mask, not a layer number, so the layer is shifted into place.
    const int32_t mask = 1 << LevelTemplates::PieceLayer;
    platform::RaycastHit hit;
    // From above onto the top piece's outer face (model at y 0.5, piece at 2, half height 0.1).
    ASSERT_TRUE(platform::Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 100.f, mask));
    EXPECT_EQ(hit.collider->GetComponent<RuviPart>(), pieces[0]);
    EXPECT_NEAR(hit.distance, 10.f - 2.6f, 1e-3f);
    // The ray runs at y 0.5 because the piece's position (2, 0, 0) is relative to the model, which
    // itself sits at y 0.5.
    ASSERT_TRUE(platform::Physics::Raycast(Vector3(10, 0.5f, 0), Vector3(-1, 0, 0), hit, 100.f, mask));
    EXPECT_EQ(hit.collider->GetComponent<RuviPart>(), pieces[1]);
    // Where no piece sits the core stops the ray: the piece on the far side (whose inner face looks
    // this way) is not reached.
    ASSERT_TRUE(platform::Physics::Raycast(Vector3(-10, 0.5f, 0), Vector3(1, 0, 0), hit, 100.f, mask));
    // The hit is real but carries no RuviPart, and that is how a blocked tap can be told from a
    // tap on a piece. The core has to be on the piece layer for this; with the mask above, a core
    // on another layer would let the ray through to piece 1.
    EXPECT_EQ(hit.collider->GetComponent<RuviPart>(), nullptr);
    EXPECT_EQ(&hit.collider->gameObject(), &level->transform().GetChild(0)->gameObject());

    // The layer spawner copies a piece for its inner layers: the copy has the same shape.
    platform::GameObject* copy =
        platform::Instantiate(&pieces[0]->gameObject(), pieces[0]->transform().parent());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<RuviPart>(), nullptr);
    EXPECT_EQ(copy->GetComponent<platform::MeshCollider>()->sharedMesh(),
              pieces[0]->GetComponent<platform::MeshFilter>()->sharedMesh());
    EXPECT_EQ(copy->layer(), LevelTemplates::PieceLayer);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// Each case spoils one thing in the good level and must yield no template plus an error naming the
// cause. The reason is matched as a part of the message, and for bad values it is mostly the path
// to the value, such as pieces[1].position, so a level author can find the place.
TEST_F(LevelTemplatesTest, ABrokenOrMissingFileGivesNoTemplate) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::string good = kLevel;
    // The big shape with a bake whose first ring holds a good point and the given one.
    const auto bake = [&](const std::string& point) {
        // The pattern takes in the shape's closing brace, so the new text must give it back: the
        // final two braces close the bake and then the shape. The good point sits at index 0,
        // which puts the given one at rings[0][1].
        return Replaced(good, "\"segments\": 12}",
                        "\"segments\": 12, \"ropeBakeData\": {\"uv2MinY\": 0, \"uv2MaxY\": 1, \"vertexCount\": 1, "
                        "\"triCount\": 1, \"uv2Count\": 1, \"rings\": [[[0, 0, 0], " +
                            point + "]]}}");
    };
    // Some cases lean on the sample's exact layout. "[999, 999]" fails at entry 0 alone, since
    // that layer is Fixed and the Random one may go without a colour. A coreRadius of 2.5 exceeds
    // the surface radius of 2. The last bake case closes its ring early: "[0, 0, 1]], 5, [[0, 0,
    // 2]" turns into three entries of which the middle one is the number 5, so the error names
    // rings[1].
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"a list", "[1, 2]", "expected an object"},
        {"newer format", Replaced(good, "\"format\": 1", "\"format\": 2"), "file.format"},
        {"no holder", Replaced(good, "\"holder\"", "\"holdr\""), "missing \"holder\""},
        {"three thresholds", Replaced(good, "[30, 30, 20, 10]", "[30, 30, 20]"), "at least 4"},
        {"no colour", Replaced(good, "\"initColor\": 5", "\"initColor\": 999"), "pieces[0].initColor"},
        {"rainbow pool", Replaced(good, "{\"color\": 5,", "{\"color\": 1000,"),
         "randomColorEntries[0].color"},
        {"short type list", Replaced(good, "\"innerColorTypes\": [1, 0]", "\"innerColorTypes\": [1]"),
         "pieces[0].innerColorTypes: has 1 entries for totalInnerCount 2"},
        {"short fixed list", Replaced(good, "\"innerFixedColors\": [5, 999]", "\"innerFixedColors\": [5]"),
         "pieces[0].innerFixedColors: has 1"},
        {"fixed layer without colour", Replaced(good, "[5, 999]", "[999, 999]"),
         "pieces[0].innerFixedColors[0]"},
        {"inner count as text", Replaced(good, "\"totalInnerCount\": 2", "\"totalInnerCount\": \"2\""),
         "expected an integer"},
        {"negative inner count", Replaced(good, "\"totalInnerCount\": 2", "\"totalInnerCount\": -1"),
         "totalInnerCount"},
        {"unknown shape", Replaced(good, "\"shape\": \"small\"", "\"shape\": \"tiny\""),
         "no shape named \"tiny\""},
        {"flat position", Replaced(good, "[2, 0, 0]", "[2, 0]"), "pieces[1].position"},
        {"zero rotation", Replaced(good, "[0, 0, -0.7071068, 0.7071068]", "[0, 0, 0, 0]"),
         "pieces[1].rotation"},
        {"core through the surface", Replaced(good, "\"coreRadius\": 1.8", "\"coreRadius\": 2.5"),
         "coreRadius"},
        {"unknown surface", Replaced(good, "\"kind\": \"sphere\"", "\"kind\": \"torus\""), "unknown surface"},
        {"marker of no category", Replaced(good, "{\"category\": 1,", "{\"category\": 2,"),
         "pieces[2].tutorialMarker.category"},
        {"marker without order", Replaced(good, ", \"order\": 4}", "}"), "missing \"order\""},
        {"no pieces", good.substr(0, good.find("\"pieces\"")) + "\"pieces\": []}", "at least one piece"},
        // A bad number among many is named by its place.
        {"position far out", Replaced(good, "[2, 0, 0]", "[2, 1e9, 0]"),
         "pieces[1].position[1]: out of range"},
        {"pop time as text", Replaced(good, "\"popUpTime\": 0.1", "\"popUpTime\": \"0.1\""),
         "pieces[1].popUpTime: expected a number"},
        {"too many segments", Replaced(good, "\"segments\": 12", "\"segments\": 99"),
         "shapes.big.segments: out of range"},
        {"bake point of two numbers", bake("[1, 2]"),
         "shapes.big.ropeBakeData.rings[0][1]: expected a list of 3 numbers"},
        {"bake point with text", bake("[1, \"2\", 3]"),
         "shapes.big.ropeBakeData.rings[0][1][1]: expected a number"},
        {"bake point far out", bake("[1, 2, 1e9]"), "shapes.big.ropeBakeData.rings[0][1][2]: out of range"},
        {"bake ring of a number", bake("[0, 0, 1]], 5, [[0, 0, 2]"),
         "shapes.big.ropeBakeData.rings[1]: expected a list"},
    };
    // Raised before use, so names start at Level101. A name of its own for each case means that no
    // result can come from a file kept for an earlier one.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Level" + std::to_string(++id);
        WriteLevel(name, c.text);
        // Without this an error left by an earlier case could satisfy the check, as several
        // reasons share words.
        log->Clear();
        EXPECT_EQ(platform::Resources::Load<platform::GameObject>("Levels/" + name), nullptr);
        EXPECT_TRUE(log->Contains(platform::LogType::Error, c.reason))
            << (log->Entries().empty() ? "" : log->Entries().back().message);
    }

    log->Clear();
    EXPECT_EQ(platform::Resources::Load<platform::GameObject>("Levels/Level999"), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no level file"));
    // Set suffixes come from remote values: nothing may lead out of the level folder.
    for (const char* path : {"Levels/Level1/../../Configs/GeneralConfig", "Levels/Level", "Levels/LevelA"}) {
        log->Clear();
        // These paths must be turned down for their form, with another message than a well-formed
        // path whose file is absent. "Levels/Level" lacks a number, "Levels/LevelA" has a letter
        // in its place, and the first has a number but goes on after it.
        EXPECT_EQ(platform::Resources::Load<platform::GameObject>(path), nullptr) << path;
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "not a level path")) << path;
    }
}

// Separates findings that stop a build from those that are only reported. The three edits are
// stacked in one text, so the test also shows that one warning does not keep the others from being
// told.
TEST_F(LevelTemplatesTest, SoftFindingsAreWarningsAndTheLevelStillBuilds) {
    // An unknown key (a newer field), a colour short of a whole box and a pool one short.
    std::string text = Replaced(kLevel, "\"popUpTime\": 0.1", "\"popUpTime\": 0.1, \"sparkle\": true");
    // Recolouring the third piece upsets two colours at once: Coral drops from 3 to 2 and Green
    // appears with 1. The pattern reaches as far as the position because three pieces start with
    // initColor 3.
    text = Replaced(text, "{\"initColor\": 3, \"shape\": \"big\", \"position\": [0, 0, 2]",
                    "{\"initColor\": 9, \"shape\": \"big\", \"position\": [0, 0, 2]");
    // The Random inner layer of the first piece remains, so the pool now offers 0 colours for 1
    // layer.
    text = Replaced(text, "\"randomColorEntries\": [{\"color\": 5, \"count\": 1}]",
                    "\"randomColorEntries\": []");
    WriteLevel("Level8", text);
    ASSERT_NE(platform::Resources::Load<platform::GameObject>("Levels/Level8"), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "pieces[1]: unknown key \"sparkle\""));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Coral has 2 pieces"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Green has 1 pieces"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "pool holds 0 colours for 1 random inner layers"));
}

// A level is built again on every retry, and its file is read once and kept: each build must
// still be of the file as it stands, with its warnings told again.
TEST_F(LevelTemplatesTest, EveryBuildIsOfTheFileAsItStandsNow) {
    const std::string soft = Replaced(kLevel, "\"popUpTime\": 0.1", "\"popUpTime\": 0.1, \"sparkle\": true");
    // Returns -1 when there is no level, no holder or no second piece. No expected value in this
    // test is negative, so a failed build shows up as a plain mismatch instead of a crash.
    auto popUpTimeOfSecondPiece = [](platform::GameObject* root) {
        auto* holder = root ? root->GetComponent<LevelRuviInfoHolder>() : nullptr;
        return holder && holder->allBaseRuviParts.size() > 1 ? holder->allBaseRuviParts[1]->popUpTime : -1.f;
    };
    WriteLevel("Level9", soft);
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        // Cleared for each round so that the second build has to tell the warning itself; the
        // first round's entry would otherwise hide a build that stays silent because the file was
        // already read.
        log->Clear();
        EXPECT_FLOAT_EQ(popUpTimeOfSecondPiece(platform::Instantiate("Levels/Level9")), 0.1f);
        EXPECT_TRUE(log->Contains(platform::LogType::Warning, "unknown key \"sparkle\""));
    }

    // The new text is exactly as long as the old one, as only 0.1 turns into 0.3. A check for
    // changes that looked at the file size alone would miss it and build 0.1 again.
    WriteLevel("Level9", Replaced(soft, "\"popUpTime\": 0.1", "\"popUpTime\": 0.3"));
    EXPECT_FLOAT_EQ(popUpTimeOfSecondPiece(platform::Instantiate("Levels/Level9")), 0.3f);

    // A file that turns bad must fail even though good content was built from the same path just
    // before; falling back to the kept level would hide the damage.
    WriteLevel("Level9", soft.substr(0, soft.size() / 2));
    log->Clear();
    EXPECT_EQ(platform::Instantiate("Levels/Level9"), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "not JSON"));
    EXPECT_NE(LevelTemplates::LastBuildError().find("not JSON"), std::string::npos);

    // Going back to the good text must build again and leave LastBuildError empty, so neither the
    // failure nor its message may stick to the path.
    WriteLevel("Level9", soft);
    EXPECT_FLOAT_EQ(popUpTimeOfSecondPiece(platform::Instantiate("Levels/Level9")), 0.1f);
    EXPECT_TRUE(LevelTemplates::LastBuildError().empty());
}

// The rope bakes come from the file once it is read: the shape's for its pieces, a piece's own for
// that piece, the same objects on every build of that text, and new ones once the file changes.
TEST_F(LevelTemplatesTest, RopeBakesAreThoseOfTheFileAsItStandsNow) {
    // Makes the bake as a bare key and value without the brace of the object around it, so the
    // same text fits into a shape and into a piece.
    const auto bake = [](const std::string& point) {
        return "\"ropeBakeData\": {\"uv2MinY\": 0, \"uv2MaxY\": 1, \"vertexCount\": 1, \"triCount\": 1, "
               "\"uv2Count\": 1, \"rings\": [[" + point + "]]}";
    };
    // The first swap removes and restores the closing brace of "big"; the second needs no brace,
    // since it only adds a key after overrideRingSampleCount in the fourth piece.
    const auto text = [&](const std::string& shapePoint, const std::string& ownPoint) {
        std::string level = Replaced(kLevel, "\"segments\": 12}", "\"segments\": 12, " + bake(shapePoint) + "}");
        return Replaced(level, "\"overrideRingSampleCount\": 24", "\"overrideRingSampleCount\": 24, " + bake(ownPoint));
    };
    // Piece 0 and 3 are big (3 with its own bake), 1 small (no bake), 2 big.
    const auto ringPointOf = [](const RuviPart* piece) {
        // Falls back to (-1, -1, -1) for a missing piece, bake, ring or point. The points written
        // in this test are all positive, so the fallback cannot pass for one of them.
        return piece && piece->ropeBakeData && !piece->ropeBakeData->rings.empty() &&
                       !piece->ropeBakeData->rings[0].points.empty()
                   ? piece->ropeBakeData->rings[0].points[0]
                   : Vector3(-1, -1, -1);
    };
    WriteLevel("Level5", text("[1, 2, 3]", "[4, 5, 6]"));
    platform::GameObject* first = platform::Instantiate("Levels/Level5");
    ASSERT_NE(first, nullptr);
    const std::vector<RuviPart*> a = Pieces(*first->GetComponent<LevelRuviInfoHolder>());
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(ringPointOf(a[0]), Vector3(1, 2, 3));
    // The "small" shape has no bake and this piece brings none, so the pointer stays null; a bake
    // is not borrowed from another shape.
    EXPECT_EQ(a[1]->ropeBakeData, nullptr);
    EXPECT_EQ(a[2]->ropeBakeData, a[0]->ropeBakeData) << "one bake for the shape";
    EXPECT_EQ(ringPointOf(a[3]), Vector3(4, 5, 6));

    platform::GameObject* second = platform::Instantiate("Levels/Level5");
    ASSERT_NE(second, nullptr);
    const std::vector<RuviPart*> b = Pieces(*second->GetComponent<LevelRuviInfoHolder>());
    ASSERT_EQ(b.size(), 4u);
    // Compares pointers, not points, because equal values would also come from parsing the bake a
    // second time. The first level is still alive here, so a new object could not turn up at the
    // old address by chance.
    EXPECT_EQ(b[0]->ropeBakeData, a[0]->ropeBakeData);
    EXPECT_EQ(b[3]->ropeBakeData, a[3]->ropeBakeData);

    // Only the shape's point changes, and once more the text keeps its length.
    WriteLevel("Level5", text("[7, 8, 9]", "[4, 5, 6]"));
    platform::GameObject* changed = platform::Instantiate("Levels/Level5");
    ASSERT_NE(changed, nullptr);
    const std::vector<RuviPart*> c = Pieces(*changed->GetComponent<LevelRuviInfoHolder>());
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(ringPointOf(c[0]), Vector3(7, 8, 9));
    EXPECT_EQ(ringPointOf(c[3]), Vector3(4, 5, 6));
    // Reading the file again must bring new bake objects and leave the old ones as they are;
    // writing over them would change levels already in play.
    EXPECT_EQ(ringPointOf(a[0]), Vector3(1, 2, 3)) << "a built level keeps the bake it was built with";
}

// Everything of a level's pieces a player or the game can meet: each object under the root in
// order with its placement, its live components and their state, then the pieces in the order the
// searches by type meet them.
std::string DescribeLevel(const platform::GameObject& root) {
    std::ostringstream out;
    // Descriptions are compared as whole strings, so the number format is pinned. Four decimals
    // also swallow float noise too small to matter.
    out << std::fixed << std::setprecision(4);
    // Held in a std::function so that the lambda can call itself by name through its reference
    // capture.
    std::function<void(const platform::Transform&, const std::string&)> walk =
        [&](const platform::Transform& t, const std::string& path) {
            const platform::GameObject& o = t.gameObject();
            const Vector3 p = t.localPosition(), s = t.localScale();
            const platform::Quaternion r = t.localRotation();
            out << path << " active=" << o.activeSelf() << " layer=" << o.layer() << " tag=" << o.tag() << " at "
                << p.x << "," << p.y << "," << p.z << " turn " << r.w << "," << r.x << "," << r.y << "," << r.z
                << " scale " << s.x << "," << s.y << "," << s.z << "\n";
            for (const auto& c : o.components()) {
                // A component can still stand in the list when it is no longer alive; printing it
                // would make a reused object look different from a new one.
                if (!c->IsAlive()) continue;
                // Bound to a reference so that typeid yields the component's runtime type. The
                // name it prints depends on the compiler, so a description is good only for
                // comparison within one run.
                const platform::Component& component = *c;
                out << "  " << typeid(component).name();
                if (const auto* behaviour = platform::As<platform::Behaviour>(c.get()))
                    out << " enabled=" << behaviour->enabled();
                if (const auto* renderer = platform::As<platform::MeshRenderer>(c.get())) {
                    out << " block=" << renderer->HasPropertyBlock() << " off=" << renderer->forceRenderingOff()
                        << " on=" << renderer->enabled() << " materials";
                    for (platform::Material* m : renderer->sharedMaterials()) out << " " << (m ? m->name() : "-");
                }
                if (const auto* collider = platform::As<platform::MeshCollider>(c.get()))
                    out << " on=" << collider->enabled() << " trigger=" << collider->isTrigger()
                        << " mesh=" << (collider->sharedMesh() ? collider->sharedMesh()->name() : "-");
                // The ancestor and the child part are printed as yes or no, not as addresses,
                // because two builds of the same level have different objects at different
                // addresses.
                if (const auto* piece = platform::As<RuviPart>(c.get()))
                    out << " colour=" << static_cast<int>(piece->CurrentColor()) << " init="
                        << static_cast<int>(piece->initColor) << " inner=" << piece->totalInnerCount
                        << " layer=" << piece->layerIndex << " own=" << (piece->ancestor.Get() == piece)
                        << " decorations=" << piece->decorations.size() << " child=" << bool(piece->childPart)
                        << " holding=" << piece->isHolding << " dissolve=" << piece->DissolveProgress()
                        << " pop=" << piece->popUpTime;
                out << "\n";
            }
            for (int32_t i = 0; i < t.childCount(); ++i)
                walk(*t.GetChild(i), path + "/" + t.GetChild(i)->gameObject().name());
        };
    walk(root.transform(), root.name());
    out << "met:";
    // Searches by type, not under the root, so pieces of other levels would be listed too. Destroy
    // an earlier level before describing the next one.
    for (RuviPart* piece : platform::FindObjectsOfType<RuviPart>(true)) out << " " << piece->gameObject().name();
    return out.str();
}

// A retry builds the same level again: its plain pieces are the last build's, set back to a new
// build, and what the pool cannot set back (a decoration, a tutorial marker, a tween still running)
// is left to go with its level.
TEST_F(LevelTemplatesTest, ALevelBuiltAgainReusesItsPlainPiecesAsNewBuilds) {
    WriteLevel("Level7", kLevel);
    platform::GameObject* first = platform::Instantiate("Levels/Level7");
    ASSERT_NE(first, nullptr);
    engine->Tick();
    // Taken before anything is altered, so this text stands for a new build and is what the reused
    // level has to match in full.
    const std::string fresh = DescribeLevel(*first);
    const std::vector<RuviPart*> pieces = Pieces(*first->GetComponent<LevelRuviInfoHolder>());
    ASSERT_EQ(pieces.size(), 4u);
    // Refs, unlike the raw pointers in pieces, can be asked after the level is destroyed whether
    // their object still exists.
    std::vector<platform::Ref<platform::GameObject>> objects;
    for (RuviPart* piece : pieces) objects.emplace_back(&piece->gameObject());

    // The first life marks the plain piece everywhere the pool keeps, and keeps a tween on another.
    platform::GameObject& played = pieces[0]->gameObject();
    played.SetTag("Picked");
    played.SetLayer(0);
    played.transform().SetLocalScale({3, 3, 3});
    played.GetComponent<platform::MeshCollider>()->SetEnabled(false);
    pieces[0]->ApplyColor(RuviColor::Green);
    pieces[0]->SetTransparent();
    pieces[0]->isHolding = true;
    // Piece 3 is destroyed along with the first level, so a link kept through the pool would point
    // at a dead piece in the next one.
    pieces[0]->childPart = pieces[3];
    // The long duration keeps the tween running when the level is handed back. Piece 3 has no
    // decoration or marker, so the tween alone keeps it out of the pool.
    platform::DOScale(&pieces[3]->transform(), {2, 2, 2}, 10.f);
    engine->Tick();

    // Must come before the destruction, since it is what lets a piece outlive its level. One piece
    // is left waiting: 1 has a decoration, 2 a marker and 3 a running tween, so only 0 qualifies.
    InnerLayerPool::TakeBack(*first);
    EXPECT_EQ(InnerLayerPool::IdleCount(), 1u);
    platform::Object::DestroyImmediate(first);
    engine->Tick();
    EXPECT_TRUE(objects[0]) << "the plain piece waits";
    for (size_t i : {1u, 2u, 3u}) EXPECT_FALSE(objects[i]) << "piece " << i << " went with its level";

    platform::GameObject* again = platform::Instantiate("Levels/Level7");
    ASSERT_NE(again, nullptr);
    engine->Tick();
    EXPECT_EQ(InnerLayerPool::IdleCount(), 0u);
    // First proves that the very same object came back; the comparison after it then shows that
    // none of the marks set above came along. Either check alone would pass for a wrong pool, one
    // that hands out pieces unreset or one that is not used at all.
    EXPECT_EQ(&Pieces(*again->GetComponent<LevelRuviInfoHolder>())[0]->gameObject(), objects[0].Get());
    EXPECT_EQ(DescribeLevel(*again), fresh);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// Asset builds (a level read for its data, then copied) never take the pool's scene objects.
TEST_F(LevelTemplatesTest, ALevelAssetTakesNoWaitingPiece) {
    WriteLevel("Level7", kLevel);
    platform::GameObject* played = platform::Instantiate("Levels/Level7");
    ASSERT_NE(played, nullptr);
    engine->Tick();
    InnerLayerPool::TakeBack(*played);
    platform::Object::DestroyImmediate(played);
    // Two this time, pieces 0 and 3, because no tween runs on piece 3. The count is asserted so
    // that the asset build below really has something it could take by mistake.
    ASSERT_EQ(InnerLayerPool::IdleCount(), 2u);
    auto* asset = platform::Resources::Load<platform::GameObject>("Levels/Level7");
    ASSERT_NE(asset, nullptr);
    for (RuviPart* piece : Pieces(*asset->GetComponent<LevelRuviInfoHolder>()))
        EXPECT_TRUE(piece->gameObject().IsAsset());
    // The waiting count alone could look right if a piece were taken and put back, so the number
    // handed out is checked as well.
    EXPECT_EQ(InnerLayerPool::IdleCount(), 2u);
    EXPECT_EQ(InnerLayerPool::HandedOutCount(), 0u);
}

TEST_F(LevelTemplatesTest, WrittenTextReadsBackToTheSameLevel) {
    // A generated level with every kind of content: Random and Fixed layers, a pool, decorations.
    const LevelTemplateData level = LevelGenerator::Generate(60);
    // Checks the input, not the result: if the generator stopped giving Random layers or
    // decorations at level 60, the round trip would still pass while covering less.
    ASSERT_GT(level.RandomLayerCount(), 0);
    bool decorated = false;
    for (const LevelPieceData& piece : level.pieces) decorated = decorated || !piece.decorations.empty();
    ASSERT_TRUE(decorated);

    const std::string text = LevelTemplates::Write(level);
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<LevelTemplateData> read = LevelTemplates::Parse(text, error, &warnings);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(warnings.empty());
    // Comparing the texts covers the fields that Write puts out without listing them here. It
    // cannot notice a field that Write leaves out, as both texts would lack it, so the next checks
    // go back to the generated level.
    EXPECT_EQ(LevelTemplates::Write(*read), text);
    EXPECT_EQ(read->pieces.size(), level.pieces.size());
    EXPECT_EQ(read->TotalPieceCount(), level.TotalPieceCount());
    EXPECT_EQ(read->ColorCounts(), level.ColorCounts());

    // Optional fields away from their defaults survive as well.
    LevelTemplateData custom = *read;
    custom.pieces[0].popScaleFactor = 1.2f;
    custom.pieces[0].lastLayerKeyThreshold = 0.25f;
    custom.pieces[0].scale = Vector3(1.5f, 1.f, 1.5f);
    // Quotes inside the name have to be escaped on writing and restored on reading; left bare they
    // would end the JSON string early.
    custom.model.name = "Ball \"A\"";
    custom.pieces[1].tutorialMarker = LevelTutorialMarkerData{1, 7};
    const std::optional<LevelTemplateData> again =
        LevelTemplates::Parse(LevelTemplates::Write(custom), error);
    ASSERT_TRUE(again) << error;
    EXPECT_FLOAT_EQ(again->pieces[0].popScaleFactor, 1.2f);
    EXPECT_FLOAT_EQ(again->pieces[0].lastLayerKeyThreshold, 0.25f);
    EXPECT_EQ(again->pieces[0].scale, Vector3(1.5f, 1.f, 1.5f));
    EXPECT_EQ(again->model.name, "Ball \"A\"");
    ASSERT_TRUE(again->pieces[1].tutorialMarker);
    EXPECT_EQ(again->pieces[1].tutorialMarker->category, 1);
    EXPECT_EQ(again->pieces[1].tutorialMarker->order, 7);
    // An optional part that is absent must stay absent, and not come back as a marker filled with
    // default values.
    EXPECT_FALSE(again->pieces[0].tutorialMarker);
}

}  // namespace
