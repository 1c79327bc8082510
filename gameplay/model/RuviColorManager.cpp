#include "gameplay/model/RuviColorManager.h"

#include <array>

#include "platform/engine/Debug.h"

namespace {

// Tints of the 21 real colours, in enumeration order.
constexpr std::array<platform::Color, RuviRealColorCount> kTints = {{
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
}};

}  // namespace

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
        // The fixed table needs no scene data, so a level without a manager still gets its colours.
        auto* host = platform::GameObject::Create("RuviColorManager");
        instance_ = host->AddComponent<RuviColorManager>();
    }
    return instance_.Get();
}

void RuviColorManager::OnEnable() {
    instance_ = this;
}

void RuviColorManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

platform::Material* RuviColorManager::GetRuviMaterial(RuviColor color) {
    if (!IsRealRuviColor(color)) {
        platform::Debug::LogError("RuviColorManager: no ruvi material for colour " +
                                  std::to_string(static_cast<int32_t>(color)) + " (" + RuviColorName(color) +
                                  ")");
        return nullptr;
    }
    auto& slot = materials_[color];
    if (!slot) {
        auto* material = platform::Material::Create(RuviShader(), "Ruvi_" + RuviColorName(color));
        material->SetColor(kTints[static_cast<size_t>(color)]);
        slot = material;
    }
    return slot.Get();
}

platform::Material* RuviColorManager::GetTransparentMaterial() {
    if (!transparent_) {
        auto* material = platform::Material::Create(RuviShader(), "Ruvi_Transparent");
        material->SetColor({1.f, 1.f, 1.f, 0.35f});
        material->SetRenderQueue(3000);
        transparent_ = material;
    }
    return transparent_.Get();
}
