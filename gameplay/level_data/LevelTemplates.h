#pragma once
// The level templates the game ships: "Levels/Level" + id + set suffix. Each is a data file
// resources/Levels/Level<id><suffix>.json (format in resources/Levels/README.md) that the builder
// registered here turns into scene objects:
//
//   Level12                 LevelRuviInfoHolder, RuviPartLayerSpawner, ModelDragRotate
//   └─ Model                RuviModel, a sphere collider for the core
//      ├─ Piece001          MeshFilter, MeshRenderer, MeshCollider, RuviPart
//      │  ├─ Decoration1    RuviDecoration (when the file places one)
//      │  └─ SpecialDecor1  SpecialDecor (when the file places one; it moves to the model when it
//      │                    wakes, and stays until the whole stack under its piece is cleared)
//      └─ ...
//
// Each surface piece is itself built from a piece template ("Levels/Pieces/..." named after its
// shape), so the layer spawner can copy it for the inner layers; a plain piece of that shape kept
// from an earlier level (InnerLayerPool) stands in for a new build. A missing or broken file logs
// an error and gives no template.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level/PhaseInfo.h"
#include "gameplay/model/RopeRingBakeData.h"
#include "gameplay/model/RuviColor.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

// The shape of a piece's mesh: a puck (a short cylinder standing on its local y axis, the outer
// face up), given by its radius, height and number of sides.
struct LevelPieceShape {
    std::string kind = "puck";
    float radius = 0.25f;
    float height = 0.08f;
    int32_t segments = 16;
    // The rope rings of the shape's mesh at the default ring count, baked by the level generator;
    // every piece of the shape gets them unless it carries its own.
    std::optional<RopeRingBakeData> ropeBakeData;
};

// The mesh data of a shape, as its piece template builds it. The second UVs run up the piece: v is
// 0 on the bottom face and 1 on the top face (the rope rings are levels of v, so a thread's end
// runs from the top rim down as the piece dissolves); u goes round it.
struct LevelPieceGeometry {
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector3> normals;
    std::vector<platform::Vector2> uv2;
    std::vector<int32_t> triangles;
};

// A decoration object on a surface piece, placed in the piece's local space.
struct LevelDecorationData {
    platform::Vector3 position{0, 0, 0};
    float scale = 0.1f;
    // The placement was picked for the level's look (the generator writes it; the game reads past).
    bool chosen = false;
};

// A tutorial marker on a surface piece: the level tutorials find the pieces they point at by it.
// `category` is the marker's category (0 fill wool, 1 preview layer); `order` ranks the markers of
// a level (lowest first).
struct LevelTutorialMarkerData {
    int32_t category = 0;
    int32_t order = 0;
};

// One surface piece: the RuviPart template fields, the shape and the local placement on the model.
struct LevelPieceData {
    RuviColor initColor = RuviColor::Blue;
    int32_t totalInnerCount = 0;
    std::vector<InnerColorType> innerColorTypes;
    // The colour of each Fixed inner layer; None at the entries of Random layers.
    std::vector<RuviColor> innerFixedColors;
    std::string shape;
    platform::Vector3 position{0, 0, 0};
    // As written in the file; normalised when built.
    platform::Quaternion rotation{1, 0, 0, 0};
    platform::Vector3 scale{1, 1, 1};
    std::vector<LevelDecorationData> decorations;
    // Decorations that stay on the model until the piece's whole stack is cleared.
    std::vector<LevelDecorationData> specialDecorations;
    bool overrideRingCount = false;
    int32_t overrideRingSampleCount = 10;
    // The piece's own rope bake, for a piece whose ring count differs from its shape's bake.
    std::optional<RopeRingBakeData> ropeBakeData;
    float lastLayerKeyThreshold = 0.5f;
    float popUpTime = 0.05f;
    float popDownTime = 0.05f;
    float popScaleFactor = 1.05f;
    // Set on the pieces a level tutorial points at; the builder adds a TutorialTargetMarker.
    std::optional<LevelTutorialMarkerData> tutorialMarker;
};

// The model root: its name and placement under the level root, the sphere its pieces sit on, and
// the radius of the core collider that keeps taps from reaching pieces on the far side through
// the gaps (0: no core).
struct LevelModelData {
    std::string name = "Model";
    platform::Vector3 position{0, 0, 0};
    platform::Quaternion rotation{1, 0, 0, 0};
    platform::Vector3 scale{1, 1, 1};
    float surfaceRadius = 1.f;
    float coreRadius = 0.f;
};

struct LevelTemplateData {
    static constexpr int32_t Format = 1;

    // ---- holder fields ----
    std::vector<int32_t> boxSpawnThresholds{20, 40, 15, 25};
    std::vector<ColorCountEntry> randomColorEntries;
    std::vector<PhaseInfo> phases;

    LevelModelData model;
    std::map<std::string, LevelPieceShape> shapes;
    std::vector<LevelPieceData> pieces;

    // The sum of totalInnerCount + 1 over the pieces.
    int32_t TotalPieceCount() const;
    // Per real colour (index = colour value): surface pieces, Fixed inner layers and pool entries.
    std::vector<int32_t> ColorCounts() const;
    int32_t RandomLayerCount() const;
    int32_t RandomPoolCount() const;
};

class LevelTemplates {
  public:
    static constexpr const char* Prefix = "Levels/Level";
    // The leaderboard event's own levels: "LevelNightmares/LevelNightmare" + number, in their own
    // folder and of the same format.
    static constexpr const char* NightmarePrefix = "LevelNightmares/LevelNightmare";
    static constexpr const char* PiecePrefix = "Levels/Pieces/";
    // The physics layer of the pieces and the core (named "RuviPart" by Register when unnamed).
    static constexpr int32_t PieceLayer = 8;

    // Registers the "Levels/Level" and "LevelNightmares/LevelNightmare" template families
    // (idempotent).
    static void Register();

    // Reads a level file's text. Answers none, with the reason in `error`, for text that is not a
    // level of this format: malformed JSON, a missing or mistyped field, a colour outside the real
    // colours, inner lists whose length is not totalInnerCount, an unknown shape, no pieces.
    // Unknown keys are allowed (`warnings` lists them), so newer fields do not break older builds.
    static std::optional<LevelTemplateData> Parse(const std::string& text, std::string& error,
                                                  std::vector<std::string>* warnings = nullptr);
    // The file text of a level: stable and byte-exact for the same data (one line per piece;
    // optional piece fields only when they differ from their defaults).
    static std::string Write(const LevelTemplateData& data);

    // Builds the level at `path` ("Levels/Level" + id + suffix, or a nightmare level's path) into
    // the root. False, with a logged error, when the path is not a level path or its file is
    // missing or broken.
    static bool Build(const std::string& path, platform::GameObject& root);
    // Why the last Build gave no level ("no level file ...", the parse error and the file), for
    // the level manager's report; empty after a Build that succeeded.
    static const std::string& LastBuildError();

    // The piece template key of a shape ("Levels/Pieces/puck-<radius>-<height>-<segments>"),
    // registered on first use.
    static std::string PieceTemplateKey(const LevelPieceShape& shape);
    // The mesh data the piece template of that shape gets.
    static LevelPieceGeometry PieceGeometry(const LevelPieceShape& shape);
};
