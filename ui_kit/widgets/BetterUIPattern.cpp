/*
 * Keeps a material of its own in step with the pattern settings and the rectangle, and builds the
 * quad it is drawn on. Setters store a value, push all eight shader values and mark the material
 * dirty; the texture skips the push, since it is not one of them. A push first tries to create the
 * material, so a shader registered late is picked up on a later frame. Size changes are found by
 * comparing the rectangle after each update.
 */
#include "ui_kit/widgets/BetterUIPattern.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/RectTransform.h"

using platform::Material;
using platform::Shader;
using platform::ShaderProperty;
using platform::Vector2;
using platform::Vector4;

namespace {

// A property renamed here has to be renamed in RegisterShader too.
struct PropertyIds {
    int rectSize = Shader::PropertyToID("_RectSize");
    int tileSize = Shader::PropertyToID("_TileSize");
    int spacing = Shader::PropertyToID("_Spacing");
    int patternOffset = Shader::PropertyToID("_PatternOffset");
    int horizontalAnchor = Shader::PropertyToID("_HorizontalAnchor");
    int verticalAnchor = Shader::PropertyToID("_VerticalAnchor");
    int staggerMode = Shader::PropertyToID("_StaggerMode");
    int staggerRatio = Shader::PropertyToID("_StaggerRatio");
};

// The function-local static delays the name lookups until the first push and makes them once for
// all patterns.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// Rounds to nearest instead of truncating: 0.5 gives 127.5 and so 128, while 1.2 is clamped and
// gives 255.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

}  // namespace

// The defaults mirror the component's own: tiles of 128, left (0) and top (2) anchors, no stagger,
// ratio 0.5.
const Shader* BetterUIPattern::RegisterShader() {
    return Shader::Register(ShaderName,
                            {ShaderProperty::OfTexture("_MainTex"), ShaderProperty::OfColor("_Color"),
                             ShaderProperty::OfVector("_RectSize", {100, 100, 0, 0}),
                             ShaderProperty::OfVector("_TileSize", {128, 128, 0, 0}),
                             ShaderProperty::OfVector("_Spacing"), ShaderProperty::OfVector("_PatternOffset"),
                             ShaderProperty::OfFloat("_HorizontalAnchor", 0),
                             ShaderProperty::OfFloat("_VerticalAnchor", 2), ShaderProperty::OfFloat("_StaggerMode", 0),
                             ShaderProperty::OfFloat("_StaggerRatio", 0.5f)},
                            3000);
}

// ---------------------------------------------------------------- settings

void BetterUIPattern::SetTexture(std::string value) {
    if (texture == value) return;
    texture = std::move(value);
    SetMaterialDirty();
}

void BetterUIPattern::SetTileSize(Vector2 value) {
    // The floor keeps zero and negative sizes out of the shader: {0, 64} is stored as {0.01, 64}.
    tileSize = {std::max(value.x, 0.01f), std::max(value.y, 0.01f)};
    ApplyProperties();
    SetMaterialDirty();
}

void BetterUIPattern::SetSpacing(Vector2 value) {
    spacing = value;
    ApplyProperties();
    SetMaterialDirty();
}

void BetterUIPattern::SetOffset(Vector2 value) {
    offset = value;
    ApplyProperties();
    SetMaterialDirty();
}

void BetterUIPattern::SetAnchor(HorizontalAnchor horizontal, VerticalAnchor vertical) {
    horizontalAnchor = horizontal;
    verticalAnchor = vertical;
    ApplyProperties();
    SetMaterialDirty();
}

void BetterUIPattern::SetStagger(StaggerMode mode, float ratio) {
    staggerMode = mode;
    staggerRatio = std::clamp(ratio, 0.f, 1.f);
    ApplyProperties();
    SetMaterialDirty();
}

void BetterUIPattern::ApplyProperties() {
    CreateMaterial();
    UpdateMaterialProperties();
}

void BetterUIPattern::UpdateMaterial() {
    ApplyProperties();
    // The toolkit's own material step has nothing to redo headless.
}

// ---------------------------------------------------------------- drawing

platform::Rect BetterUIPattern::PixelAdjustedRect() const {
    // Headless canvases draw at whole units already, so the adjusted rectangle is the rectangle.
    const platform::RectTransform* rt = rectTransform();
    return rt ? rt->rect() : platform::Rect{};
}

void BetterUIPattern::OnPopulateMesh(Mesh& mesh) const {
    mesh.vertices.clear();
    mesh.indices.clear();
    const platform::Rect r = PixelAdjustedRect();
    const platform::Color c = color();
    auto add = [&](float x, float y, Vector2 uv) {
        Vertex v;
        v.position = {x, y, 0};
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        v.uv = uv;
        mesh.vertices.push_back(v);
    };
    add(r.xMin(), r.yMin(), {0, 0});
    add(r.xMin(), r.yMax(), {0, 1});
    add(r.xMax(), r.yMax(), {1, 1});
    add(r.xMax(), r.yMin(), {1, 0});
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so these
    // indices depend on the order of the four add calls above.
    mesh.indices = {0, 1, 2, 2, 3, 0};
}

void BetterUIPattern::OnRectTransformDimensionsChange() {
    ApplyProperties();
    SetVerticesDirty();
    SetMaterialDirty();
}

// ---------------------------------------------------------------- material

void BetterUIPattern::CreateMaterial() {
    // Does nothing while a material is alive. Without the shader material_ stays empty, so the
    // next call tries again.
    if (material_) return;
    const Shader* shader = Shader::Find(ShaderName);
    if (!shader) {
        platform::Debug::LogError("BetterUIPattern (" + gameObject().name() + "): the shader '" +
                                  std::string(ShaderName) + "' cannot be found");
        return;
    }
    Material* material = Material::Create(shader, gameObject().name() + "_BetterPattern_Material");
    material->SetHideFlags(platform::HideFlags::HideAndDontSave);
    material_ = material;
    // The graphic takes the material by name; material_ keeps the object for pushing values and
    // destroying it.
    SetMaterial(material->name());
    UpdateMaterialProperties();
}

void BetterUIPattern::UpdateMaterialProperties() {
    Material* m = material_.Get();
    if (!m) return;
    const PropertyIds& ids = Ids();
    const platform::Rect r = rectTransform() ? rectTransform()->rect() : platform::Rect{};
    m->SetVector(ids.rectSize, Vector4(r.width, r.height, 0, 0));
    m->SetVector(ids.tileSize, Vector4(tileSize.x, tileSize.y, 0, 0));
    m->SetVector(ids.spacing, Vector4(spacing.x, spacing.y, 0, 0));
    m->SetVector(ids.patternOffset, Vector4(offset.x, offset.y, 0, 0));
    // The enums travel as floats, so the shader receives their numeric values: Center is 1, Top is
    // 2.
    m->SetFloat(ids.horizontalAnchor, static_cast<float>(horizontalAnchor));
    m->SetFloat(ids.verticalAnchor, static_cast<float>(verticalAnchor));
    m->SetFloat(ids.staggerMode, static_cast<float>(staggerMode));
    m->SetFloat(ids.staggerRatio, staggerRatio);
}

// ---------------------------------------------------------------- lifecycle

void BetterUIPattern::Awake() {
    CreateMaterial();
}

void BetterUIPattern::OnEnable() {
    CreateMaterial();
    SetVerticesDirty();
    SetMaterialDirty();
}

void BetterUIPattern::LateUpdate() {
    // No size-change notice reaches a component here, so the step after the update notices it.
    const platform::RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->rect().size() : Vector2(0, 0);
    // The first pass has nothing to compare with, so it just records the size and pushes the
    // values. A later change from 200 × 100 to 300 × 100 takes this branch, which also marks the
    // vertices dirty; it returns early because the handler has already pushed.
    if (rectSeen_ && size != lastRectSize_) {
        lastRectSize_ = size;
        OnRectTransformDimensionsChange();
        return;
    }
    rectSeen_ = true;
    lastRectSize_ = size;
    ApplyProperties();
}

void BetterUIPattern::OnDestroy() {
    // The component made this material at runtime, so it also destroys it; there is none if the
    // shader was not found.
    if (Material* m = material_.Get()) platform::Object::Destroy(m);
    material_.Reset();
}
