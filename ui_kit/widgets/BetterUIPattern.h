#pragma once
// A graphic that draws one quad over its rectangle with a runtime material of the shader
// "UI/BetterPattern"; the shader lays the texture out as tiles from the eight values pushed after
// every frame's update. Without the shader the graphic keeps the default UI material and every
// attempt to make the material (each frame) logs an error again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Material;
class Shader;
}  // namespace platform

class BetterUIPattern : public platform::Graphic {
  public:
    enum class HorizontalAnchor : int32_t { Left = 0, Center = 1, Right = 2 };
    enum class VerticalAnchor : int32_t { Bottom = 0, Center = 1, Top = 2 };
    enum class StaggerMode : int32_t { None = 0, Row = 1, Column = 2 };

    static constexpr const char* ShaderName = "UI/BetterPattern";
    // The toolkit's texture for a graphic without one.
    static constexpr const char* DefaultWhiteTexture = "DefaultWhite";
    // Registers the shader asset with the eight values it reads (idempotent). The game's start-up
    // owns shipping it; until something calls this the pattern logs its missing shader.
    static const platform::Shader* RegisterShader();

    // One corner of the quad: position (z 0), the graphic's colour in 8-bit channels, texture
    // coordinate.
    struct Vertex {
        platform::Vector3 position{0, 0, 0};
        uint8_t color[4] = {255, 255, 255, 255};
        platform::Vector2 uv{0, 0};
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    // Settings (the editor's); change them through the setters so the material follows.
    std::string texture;  // empty: none
    platform::Vector2 tileSize{128, 128};
    platform::Vector2 spacing{0, 0};
    platform::Vector2 offset{0, 0};
    HorizontalAnchor horizontalAnchor = HorizontalAnchor::Left;
    VerticalAnchor verticalAnchor = VerticalAnchor::Top;
    StaggerMode staggerMode = StaggerMode::None;
    float staggerRatio = 0.5f;  // 0..1

    // The texture drawn: the set one, else the default white texture.
    std::string mainTexture() const { return texture.empty() ? std::string(DefaultWhiteTexture) : texture; }
    void SetTexture(std::string value);
    // Each component at least 0.01.
    void SetTileSize(platform::Vector2 value);
    void SetSpacing(platform::Vector2 value);
    void SetOffset(platform::Vector2 value);
    void SetAnchor(HorizontalAnchor horizontal, VerticalAnchor vertical);
    // The ratio clamped to 0..1.
    void SetStagger(StaggerMode mode, float ratio);

    // Makes sure the material exists and pushes the values.
    void ApplyProperties();
    void UpdateMaterial();
    // The quad over the rectangle: bottom-left, top-left, top-right, bottom-right; two triangles.
    void OnPopulateMesh(Mesh& mesh) const;
    void OnRectTransformDimensionsChange();

    platform::Material* runtimeMaterial() const { return material_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override {}
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void CreateMaterial();
    void UpdateMaterialProperties();
    platform::Rect PixelAdjustedRect() const;

    platform::Ref<platform::Material> material_;
    platform::Vector2 lastRectSize_{0, 0};
    bool rectSeen_ = false;
};
