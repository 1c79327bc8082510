#include "gameplay/model/RuviColorManager.h"

#include <filesystem>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

using platform::Debug;
using platform::Material;

const platform::Shader* RuviColorManager::RuviShader() {
    static const platform::Shader* shader = platform::Shader::Register(
        "Tanglory/Ruvi",
        {platform::ShaderProperty::OfColor("_Color"), platform::ShaderProperty::OfFloat("_Dissolve", 1.f)});
    return shader;
}

RuviColorManager* RuviColorManager::Instance() {
    if (instance_) return instance_.Get();
    instance_ = platform::FindObjectOfType<RuviColorManager>();
    if (!instance_) {
        // Pieces can be shown without a play scene (tools, previews); they still get the shipped
        // colours rather than none.
        auto* host = platform::GameObject::Create("RuviColorManager");
        auto* manager = host->AddComponent<RuviColorManager>();
        // A resource folder of its own (a tool, a test) may lack the shipped asset.
        const bool shipped =
            std::filesystem::exists(platform::Resources::FileFor(RuviColorDatabase::ResourcePath));
        RuviColorDatabase* db = shipped ? RuviColorDatabase::Load() : nullptr;
        // The colours never change in play, and every level's manager asks for them anew: read
        // once an engine, not again after each clean-up that follows the scene that held them.
        if (db) db->SetDontUnloadUnusedAsset(true);
        if (!db) {
            if (!builtIn_) builtIn_ = RuviColorDatabase::CreateBuiltIn();
            db = builtIn_.Get();
        }
        manager->colorDatabase = db;
        instance_ = manager;
    }
    return instance_.Get();
}

void RuviColorManager::OnEnable() {
    instance_ = this;
}

void RuviColorManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

RuviColorDatabase* RuviColorManager::Database() {
    RuviColorDatabase* db = colorDatabase.Get();
    if (!db) Debug::LogError("RuviManager: thiếu RuviColorDatabase!");
    return db;
}

Material* RuviColorManager::GetRuviMaterial(RuviColor color) {
    RuviColorDatabase* db = Database();
    if (!db) return nullptr;
    Material* material = db->GetMaterial(color);
    // A piece asking for a colour the database cannot show keeps its old look; say why.
    if (!material)
        Debug::LogError("RuviColorManager: no ruvi material for colour " +
                        std::to_string(static_cast<int32_t>(color)) + " (" + RuviColorName(color) + ")");
    return material;
}

Material* RuviColorManager::GetBasketMaterial(RuviColor color) {
    RuviColorDatabase* db = Database();
    return db ? db->GetMaterialBasket(color) : nullptr;
}

Material* RuviColorManager::GetSlotStringMaterial(RuviColor color) {
    RuviColorDatabase* db = Database();
    return db ? db->GetMaterialSlotString(color) : nullptr;
}

Material* RuviColorManager::GetTransparentMaterial() {
    RuviColorDatabase* db = Database();
    if (!db) return nullptr;
    Material* material = db->transparentMaterial.Get();
    if (!material) Debug::LogError("Thiếu transparentMaterial trong database!");
    return material;
}

bool RuviColorManager::TryGetColorFromMaterial(const Material* material, RuviColor& color) {
    color = RuviColor::Blue;
    RuviColorDatabase* db = colorDatabase.Get();
    return db ? db->TryGetColor(material, color) : false;
}
