/*
 * Holds the materials for each colour in three lists (pieces, baskets, slot strings) and answers
 * lookups between colours and materials. The lists are filled either from JSON by the registered
 * reader or in code by CreateBuiltIn, and BuildLookup then turns them into hash maps, which the
 * getters read. Materials created along the way are recorded in ownedMaterials_ and destroyed with
 * the database; those loaded by resource path are not recorded there. A change to the lists shows
 * in the lookups only after another BuildLookup.
 */
#include "gameplay/model/RuviColorDatabase.h"

#include <stdexcept>

#include "gameplay/model/RuviColorManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"

using platform::Debug;
using platform::Material;

// Reads the asset file (see the header for its form). A pair whose colour cannot be read is left
// out with a logged error, so one bad entry does not cost the whole table; a material that cannot
// be had leaves its pair without one.
struct RuviColorDatabaseReader {
    RuviColorDatabase& db;

    // Takes a colour as its number or its exact, case-sensitive name. On false the caller's color
    // is untouched. A number written as 3.0 is not an integer in JSON terms and is refused.
    static bool ReadColor(const nlohmann::json& value, RuviColor& color) {
        if (value.is_number_integer()) {
            // Compared in 64 bits, because narrowing first would turn 4294967296 into 0 and read
            // it as Blue.
            auto n = value.get<int64_t>();
            for (RuviColor c : RuviColorKeys())
                if (static_cast<int64_t>(c) == n) return color = c, true;
            // RuviColorKeys leaves None out, so it needs its own test here and in the name branch.
            if (n == static_cast<int64_t>(RuviColor::None)) return color = RuviColor::None, true;
            return false;
        }
        if (value.is_string()) {
            auto name = value.get<std::string>();
            for (RuviColor c : RuviColorKeys())
                if (RuviColorName(c) == name) return color = c, true;
            if (name == "None") return color = RuviColor::None, true;
        }
        return false;
    }

    // Answers null without a message when the file leaves the material open (null or an empty
    // path), and logs the other cases that end in null. The where text only serves those messages.
    Material* ReadMaterial(const nlohmann::json& value, const std::string& where) {
        if (value.is_null()) return nullptr;
        if (value.is_string()) {
            auto path = value.get<std::string>();
            if (path.empty()) return nullptr;
            // Not added to ownedMaterials_, so destroying the database leaves a loaded resource
            // alone.
            auto* material = platform::Resources::Load<Material>(path);
            if (!material) Debug::LogError("RuviColorDatabase: " + where + ": no material at '" + path + "'");
            return material;
        }
        if (value.is_object()) {
            const auto* entry = platform::TypeRegistry::Find(platform::TypeName<Material>());
            std::string name = value.value("name", std::string());
            auto* material = Material::Create(platform::Shader::Find("Standard"), name);
            try {
                if (entry && entry->reader) entry->reader(value.dump(), *material);
            } catch (const std::exception& e) {
                Debug::LogError("RuviColorDatabase: " + where + ": broken material: " + e.what());
                // The material is not yet in ownedMaterials_, so neither OnDestroy nor the cleanup
                // in Read would reach it; it has to go here.
                platform::Object::Destroy(material);
                return nullptr;
            }
            db.ownedMaterials_.emplace_back(material);
            return material;
        }
        Debug::LogError("RuviColorDatabase: " + where + ": a material is a resource path or an object");
        return nullptr;
    }

    // A missing or null key leaves the list as it was, while an array, even an empty one, replaces
    // it. Anything else throws and ends the whole read, unlike a bad entry inside the array.
    void ReadPairs(const nlohmann::json& doc, const char* key, std::vector<ColorMaterialPair>& out) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) return;
        if (!it->is_array())
            throw platform::ArgumentException(std::string("\"") + key + "\" is not an array");
        out.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& item = (*it)[i];
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            RuviColor color = RuviColor::Blue;
            // The object test comes first because value() throws on other JSON types. An absent
            // colour arrives as null, which ReadColor refuses.
            if (!item.is_object() || !ReadColor(item.value("color", nlohmann::json()), color)) {
                Debug::LogError("RuviColorDatabase: " + where + " has no readable colour; left out");
                continue;
            }
            ColorMaterialPair pair;
            pair.color = color;
            // The pair is kept even when the material is null; BuildLookup passes over it.
            if (auto m = item.find("material"); m != item.end()) pair.material = ReadMaterial(*m, where);
            out.push_back(pair);
        }
    }

    void Read(std::string_view text) {
        try {
            ReadAll(text);
        } catch (...) {
            // The asset is thrown away: so are the materials made for it.
            for (auto& material : db.ownedMaterials_)
                if (material) platform::Object::Destroy(material.Get());
            db.ownedMaterials_.clear();
            // Passed on after the cleanup, so the caller still learns that the read failed.
            throw;
        }
    }

    void ReadAll(std::string_view text) {
        // Throws on malformed text; Read catches that like any other failure.
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw platform::ArgumentException("a colour database is a JSON object");
        ReadPairs(doc, "colorMaterialPairs", db.colorMaterialPairs);
        ReadPairs(doc, "basketColorMaterialPairs", db.basketColorMaterialPairs);
        ReadPairs(doc, "slotStringColorMaterialPairs", db.slotStringColorMaterialPairs);
        if (auto t = doc.find("transparentMaterial"); t != doc.end())
            db.transparentMaterial = ReadMaterial(*t, "transparentMaterial");
    }
};

void RuviColorDatabase::EnsureRegistered() {
    // The static makes the registration happen once, however often this is called.
    static const bool registered = [] {
        platform::TypeRegistry::Register<RuviColorDatabase>(
            [](std::string_view json, platform::Object& target) {
                // The piece materials of the file name the ruvi shader.
                RuviColorManager::RuviShader();
                RuviColorDatabaseReader{static_cast<RuviColorDatabase&>(target)}.Read(json);
            });
        return true;
    }();
    (void)registered;
}

RuviColorDatabase* RuviColorDatabase::Load(const std::string& path) {
    // Goes first so that the reader for this type is in the registry by the time the resource is
    // loaded.
    EnsureRegistered();
    return platform::Resources::Load<RuviColorDatabase>(path);
}

namespace {

// Tints of the 21 real colours, in enumeration order; the shipped asset uses the same.
constexpr platform::Color kTints[RuviRealColorCount] = {
    {0.20f, 0.45f, 0.90f, 1.f},  // Blue
    {0.50f, 0.32f, 0.18f, 1.f},  // Brown
    {0.22f, 0.23f, 0.25f, 1.f},  // Charcoal
    {0.98f, 0.50f, 0.45f, 1.f},  // Coral
    {0.98f, 0.94f, 0.80f, 1.f},  // Cream
    {0.75f, 0.08f, 0.20f, 1.f},  // Crimson
    {0.10f, 0.15f, 0.45f, 1.f},  // Deep
    {0.13f, 0.40f, 0.20f, 1.f},  // Forest
    {0.55f, 0.55f, 0.57f, 1.f},  // Gray
    {0.25f, 0.70f, 0.30f, 1.f},  // Green
    {0.70f, 0.90f, 0.20f, 1.f},  // Lime
    {0.85f, 0.15f, 0.65f, 1.f},  // Magenta
    {0.98f, 0.55f, 0.10f, 1.f},  // Orange
    {0.98f, 0.65f, 0.78f, 1.f},  // Pink
    {0.55f, 0.25f, 0.45f, 1.f},  // Plum
    {0.50f, 0.25f, 0.80f, 1.f},  // Purple
    {0.50f, 0.80f, 0.98f, 1.f},  // Sky
    {0.97f, 0.97f, 0.99f, 1.f},  // Snow
    {0.40f, 0.50f, 0.60f, 1.f},  // Steel
    {0.10f, 0.60f, 0.60f, 1.f},  // Teal
    {0.98f, 0.85f, 0.15f, 1.f},  // Yellow
};

}  // namespace

RuviColorDatabase* RuviColorDatabase::CreateBuiltIn() {
    auto* db = platform::ScriptableObject::CreateInstance<RuviColorDatabase>();
    // Every built-in material is made through this, so each one is recorded as owned and destroyed
    // with the database.
    auto make = [db](const platform::Shader* shader, const std::string& name, platform::Color color) {
        Material* material = Material::Create(shader, name);
        material->SetColor(color);
        db->ownedMaterials_.emplace_back(material);
        return material;
    };
    const platform::Shader* ruvi = RuviColorManager::RuviShader();
    const platform::Shader* standard = platform::Shader::Find("Standard");
    const platform::Shader* unlit = platform::Shader::Find("Unlit/Color");
    // The loop value serves both as the colour and as the index into kTints, so the tint table
    // must keep the order of the enumeration.
    for (int32_t c = 0; c < RuviRealColorCount; ++c) {
        auto color = static_cast<RuviColor>(c);
        const std::string name = RuviColorName(color);
        db->colorMaterialPairs.push_back({color, make(ruvi, "Ruvi_" + name, kTints[c])});
        db->basketColorMaterialPairs.push_back({color, make(standard, "Basket_" + name, kTints[c])});
        db->slotStringColorMaterialPairs.push_back({color, make(unlit, "SlotString_" + name, kTints[c])});
    }
    // Only these two lists get a Rainbow entry. The piece list has none, so GetMaterial answers
    // null for Rainbow here.
    for (auto* pairs : {&db->basketColorMaterialPairs, &db->slotStringColorMaterialPairs}) {
        const char* prefix = pairs == &db->basketColorMaterialPairs ? "Basket_Rainbow" : "SlotString_Rainbow";
        Material* rainbow = make(standard, prefix, platform::Color{1.f, 1.f, 1.f, 1.f});
        rainbow->SetMainTexture("rainbow");
        pairs->push_back({RuviColor::Rainbow, rainbow});
    }
    Material* transparent = make(ruvi, "Ruvi_Transparent", platform::Color{1.f, 1.f, 1.f, 0.35f});
    transparent->SetRenderQueue(3000);
    // Kept outside the colour lists, so TryGetColor finds no colour for it.
    db->transparentMaterial = transparent;
    // Has to follow the filling of the lists: maps built while they were empty would count as
    // built, and EnsureLookup would not refresh them.
    db->BuildLookup();
    return db;
}

void RuviColorDatabase::OnEnable() {
    BuildLookup();
}

void RuviColorDatabase::OnDestroy() {
    // An entry may already have been destroyed elsewhere, hence the test. Clearing the list makes
    // a second call harmless.
    for (auto& material : ownedMaterials_)
        if (material) platform::Object::Destroy(material.Get());
    ownedMaterials_.clear();
}

// Each emplace() replaces the old map with an empty one, so a rebuild leaves no outdated entries.
void RuviColorDatabase::BuildLookup() {
    _colorToMat.emplace();
    _matToColor.emplace();
    _colorToMatBasket.emplace();
    _colorToMatSlotString.emplace();
    for (const auto& pair : colorMaterialPairs) {
        Material* material = pair.material.Get();
        if (!material) continue;
        (*_colorToMat)[pair.color] = material;
        // The first colour wins here, while the last material wins for a repeated colour above.
        // With the pairs (Blue, A) and (Green, A), both colours give A, but A gives Blue.
        _matToColor->try_emplace(material->GetInstanceID(), pair.color);
    }
    for (const auto& pair : basketColorMaterialPairs)
        if (pair.material) (*_colorToMatBasket)[pair.color] = pair.material;
    for (const auto& pair : slotStringColorMaterialPairs)
        if (pair.material) (*_colorToMatSlotString)[pair.color] = pair.material;
}

// Checks only whether the maps exist, not whether the lists have changed since.
void RuviColorDatabase::EnsureLookup() {
    if (!_colorToMat || !_matToColor) BuildLookup();
}

namespace {

// Null can mean that the map was never built, that the colour has no entry, or that the reference
// no longer yields a material.
Material* Find(const std::optional<std::unordered_map<RuviColor, platform::Ref<Material>>>& map,
               RuviColor color) {
    if (!map) return nullptr;
    auto it = map->find(color);
    return it == map->end() ? nullptr : it->second.Get();
}

}  // namespace

Material* RuviColorDatabase::GetMaterial(RuviColor color) {
    EnsureLookup();
    return Find(_colorToMat, color);
}

// On false color is Blue, which is also a valid answer, so callers must look at the return value.
// Materials are matched by instance ID, so a copy with an ID of its own is not recognised.
bool RuviColorDatabase::TryGetColor(const Material* material, RuviColor& color) {
    color = RuviColor::Blue;
    if (!platform::IsAlive(material)) return false;
    EnsureLookup();
    auto it = _matToColor->find(material->GetInstanceID());
    if (it == _matToColor->end()) return false;
    color = it->second;
    return true;
}

// Being const, this cannot build the lookup; it reads what the last BuildLookup made and answers
// null before the first one. GetMaterialSlotString works the same way.
Material* RuviColorDatabase::GetMaterialBasket(RuviColor color) const {
    return Find(_colorToMatBasket, color);
}

Material* RuviColorDatabase::GetMaterialSlotString(RuviColor color) const {
    return Find(_colorToMatSlotString, color);
}
