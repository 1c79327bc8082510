#pragma once
// The colour database: which render material shows each ruvi colour on a piece of the model, on a
// box (basket) and on the string that runs to a slot, which colour a piece material stands for,
// and the transparent material of the hold preview.
//
// A configuration asset. The shipped one is resources/Configs/RuviColorDatabase.json:
//   {"colorMaterialPairs": [{"color": "Blue", "material": <material>}, ...],
//    "basketColorMaterialPairs": [...], "slotStringColorMaterialPairs": [...],
//    "transparentMaterial": <material>}
// where a colour is its name or its number, and a material is either the resource path of a
// material asset (shared by everyone who loads that path) or a material written in place in the
// material asset form plus an optional "name"; a material written in place belongs to this
// database and goes with it. A pair without a material (absent or null) is kept without one.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/render/Material.h"

struct ColorMaterialPair {
    RuviColor color = RuviColor::Blue;
    // May be empty.
    platform::Ref<platform::Material> material;
};

class RuviColorDatabase : public platform::ScriptableObject {
  public:
    // The database the game ships.
    static constexpr const char* ResourcePath = "Configs/RuviColorDatabase";

    std::vector<ColorMaterialPair> colorMaterialPairs;
    std::vector<ColorMaterialPair> basketColorMaterialPairs;
    std::vector<ColorMaterialPair> slotStringColorMaterialPairs;
    platform::Ref<platform::Material> transparentMaterial;

    // Makes the resource folder able to read this type (idempotent; Load does it itself).
    static void EnsureRegistered();
    // The asset at the path (cached by the resource folder); none, with a logged error, when the
    // path holds no readable database.
    static RuviColorDatabase* Load(const std::string& path = ResourcePath);
    // The standard colours made in code, for a resource folder without the shipped asset (tools and
    // previews that show pieces with a folder of their own). A new asset owned by the engine.
    static RuviColorDatabase* CreateBuiltIn();

    // Makes the four lookups anew from the three arrays. Runs whenever the asset is enabled, so
    // after changing the arrays in code call it again.
    void BuildLookup();
    // BuildLookup when a piece lookup is missing.
    void EnsureLookup();

    // The piece material of the colour, or none; builds the lookups first when one is missing.
    platform::Material* GetMaterial(RuviColor color);
    // The colour of a piece material. An empty material answers false with Blue; an unknown one
    // false (colour Blue too). The first colour given a material is its colour.
    bool TryGetColor(const platform::Material* material, RuviColor& color);
    // The box and string materials; these use the lookups as they are and never rebuild them.
    platform::Material* GetMaterialBasket(RuviColor color) const;
    platform::Material* GetMaterialSlotString(RuviColor color) const;

    void OnEnable() override;
    void OnDestroy() override;

  private:
    friend struct RuviColorDatabaseReader;
    using ColorMap = std::unordered_map<RuviColor, platform::Ref<platform::Material>>;
    // Rebuilt from the arrays, never saved. Keyed by instance id: a freed material's address may
    // be handed to a new one.
    std::optional<ColorMap> _colorToMat;
    std::optional<std::unordered_map<int32_t, RuviColor>> _matToColor;
    std::optional<ColorMap> _colorToMatBasket;
    std::optional<ColorMap> _colorToMatSlotString;
    // Materials written in place in the asset file; freed with the database.
    std::vector<platform::Ref<platform::Material>> ownedMaterials_;
};
