/*
 * Swaps a text's font material for a runtime copy with its own outline and dilation values, shared
 * through a reference-counted cache. Setters store a value and call Reapply, which runs Apply only
 * while the component is enabled. Apply finds the text, settles the source material, builds a key
 * from source and settings, then keeps the copy it holds or releases it and acquires another.
 * activeKey_, hasActiveKey_ and currentMaterial_ together stand for one counted reference, so they
 * must change together. Disabling or destroying gives the reference back and restores the original
 * material.
 */
#include "ui_kit/widgets/OutlineModifier.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/Text.h"

using platform::Color;
using platform::Material;
using platform::Text;

namespace {

struct PropertyIds {
    int outlineColor = platform::Shader::PropertyToID("_OutlineColor");
    int outlineWidth = platform::Shader::PropertyToID("_OutlineWidth");
    int outlineSoftness = platform::Shader::PropertyToID("_OutlineSoftness");
    int faceDilate = platform::Shader::PropertyToID("_FaceDilate");
};

const PropertyIds& Ids() {
    // Built on the first call, so the shader property ids are not looked up during static
    // initialization.
    static const PropertyIds ids;
    return ids;
}

// Exact equality with NaN equal to NaN (and 0 equal to -0), the key's float comparison.
bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Consistent with SameFloat: one hash for every NaN and for both zeros.
uint32_t FloatHash(float value) {
    if (std::isnan(value)) return 0x7FC00000u;
    if (value == 0) return 0;
    return std::bit_cast<uint32_t>(value);
}

uint32_t ColorHash(Color c) {
    // The shifts differ per channel because equal values would otherwise cancel: with plain
    // exclusive or, a colour of four equal channels would hash to 0.
    return FloatHash(c.r) ^ (FloatHash(c.g) << 2) ^ (FloatHash(c.b) >> 2) ^ (FloatHash(c.a) >> 1);
}

// The engine's approximate float comparison.
bool Approximately(float a, float b) {
    // The tolerance scales with the larger value: 0.25 and 0.2500001 differ by about 1e-7, under
    // 2.5e-7, and count as equal. The tiny floor lets 0 equal 0 under the strict comparison, and a
    // NaN equals nothing.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// The engine's colour equality: a squared distance under 1e-10.
bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

float Clamp01(float v) {
    // Both tests are false for a NaN, so it passes through unclamped; the cache key can cope with
    // it.
    return v < 0 ? 0.f : (v > 1 ? 1.f : v);
}

float ClampSigned(float v) {
    return v < -1 ? -1.f : (v > 1 ? 1.f : v);
}

bool IsRuntimeCopy(const Material& material) {
    // The suffix AcquireMaterial puts in the name is the mark, so a copy made by another modifier
    // is recognised too, not just the one held here.
    return material.name().find(OutlineModifier::RuntimeMaterialNameSuffix) != std::string::npos;
}

void RefreshText(Text* text) {
    text->UpdateMeshPadding();
    text->SetVerticesDirty();
    text->SetMaterialDirty();
}

}  // namespace

// ---------------------------------------------------------------- key and cache

bool OutlineModifier::CacheKey::operator==(const CacheKey& o) const {
    return sourceMaterialId == o.sourceMaterialId && ModifyOutlineColor == o.ModifyOutlineColor &&
           SameFloat(OutlineColor.r, o.OutlineColor.r) && SameFloat(OutlineColor.g, o.OutlineColor.g) &&
           SameFloat(OutlineColor.b, o.OutlineColor.b) && SameFloat(OutlineColor.a, o.OutlineColor.a) &&
           ModifyOutlineWidth == o.ModifyOutlineWidth && SameFloat(OutlineWidth, o.OutlineWidth) &&
           ModifyOutlineSoftness == o.ModifyOutlineSoftness && SameFloat(OutlineSoftness, o.OutlineSoftness) &&
           ModifyDilate == o.ModifyDilate && SameFloat(Dilate, o.Dilate);
}

size_t OutlineModifier::CacheKey::Hash() const {
    // 32-bit wrap-around arithmetic, as the fold is defined.
    uint32_t h = static_cast<uint32_t>(sourceMaterialId);
    // With a running value of 2 and a true flag, 2 * 397 = 794, and 794 ^ 1 = 795. The
    // multiplication makes the order of the folds count.
    auto fold = [&h](uint32_t field) { h = (h * 397u) ^ field; };
    fold(ModifyOutlineColor ? 1u : 0u);
    fold(ColorHash(OutlineColor));
    fold(ModifyOutlineWidth ? 1u : 0u);
    fold(FloatHash(OutlineWidth));
    fold(ModifyOutlineSoftness ? 1u : 0u);
    fold(FloatHash(OutlineSoftness));
    fold(ModifyDilate ? 1u : 0u);
    fold(FloatHash(Dilate));
    return h;
}

Material* OutlineModifier::LabelFontMaterial() {
    static platform::Ref<Material> shared;
    // The Ref turns false once the material is destroyed, and then a new one is made below; a
    // shader found by name is reused, not registered twice.
    if (shared) return shared.Get();
    const platform::Shader* shader = platform::Shader::Find(LabelShaderName);
    if (!shader) {
        using platform::ShaderProperty;
        shader = platform::Shader::Register(LabelShaderName, {ShaderProperty::OfColor("_FaceColor"),
                                                              ShaderProperty::OfColor("_OutlineColor", Color::black()),
                                                              ShaderProperty::OfFloat("_OutlineWidth"),
                                                              ShaderProperty::OfFloat("_OutlineSoftness"),
                                                              ShaderProperty::OfFloat("_FaceDilate")},
                                            3000);
    }
    Material* material = Material::Create(shader, LabelMaterialName);
    shared = material;
    return material;
}

OutlineModifier* OutlineModifier::OutlineTitle(Text& title) {
    // Comes before AddComponent, because a modifier enabled there at once runs Apply and needs a
    // source material on the text.
    if (!title.fontSharedMaterial()) title.SetFontSharedMaterial(LabelFontMaterial());
    auto* outline = title.gameObject().AddComponent<OutlineModifier>();
    // Through the setters: a title built awake applies each change at once.
    outline->SetModifyFlags(true, true, false, true);
    // The softness flag is off, so this 0 never reaches the material: the source's own softness
    // stays.
    outline->SetOutline(TitleOutlineColor, TitleOutlineWidth, 0.f);
    outline->SetDilateValue(TitleDilate);
    return outline;
}

OutlineModifier::Cache& OutlineModifier::MaterialCache() {
    static Cache cache;
    return cache;
}

// ---------------------------------------------------------------- settings

void OutlineModifier::SetModifyOutlineColor(bool value) {
    if (modifyOutlineColor == value) return;
    modifyOutlineColor = value;
    Reapply();
}

void OutlineModifier::SetModifyOutlineWidth(bool value) {
    if (modifyOutlineWidth == value) return;
    modifyOutlineWidth = value;
    Reapply();
}

void OutlineModifier::SetModifyOutlineSoftness(bool value) {
    if (modifyOutlineSoftness == value) return;
    modifyOutlineSoftness = value;
    Reapply();
}

void OutlineModifier::SetModifyDilate(bool value) {
    if (modifyDilate == value) return;
    modifyDilate = value;
    Reapply();
}

void OutlineModifier::SetOutlineColor(Color value) {
    if (SameColor(outlineColor, value)) return;
    outlineColor = value;
    Reapply();
}

void OutlineModifier::SetOutlineWidth(float value) {
    // Clamped before the comparison, so asking for 1.5 when the width is already 1 changes
    // nothing.
    value = Clamp01(value);
    if (Approximately(outlineWidth, value)) return;
    outlineWidth = value;
    Reapply();
}

void OutlineModifier::SetOutlineSoftness(float value) {
    value = Clamp01(value);
    if (Approximately(outlineSoftness, value)) return;
    outlineSoftness = value;
    Reapply();
}

void OutlineModifier::SetDilate(float value) {
    value = ClampSigned(value);
    if (Approximately(dilate, value)) return;
    dilate = value;
    Reapply();
}

void OutlineModifier::SetOutline(Color color, float width, float softness) {
    outlineColor = color;
    outlineWidth = Clamp01(width);
    outlineSoftness = Clamp01(softness);
    // No change test is needed here: Apply finds an unchanged key by itself and keeps the copy.
    Reapply();
}

void OutlineModifier::SetDilateValue(float value) {
    dilate = ClampSigned(value);
    Reapply();
}

void OutlineModifier::SetModifyFlags(bool color, bool width, bool softness) {
    modifyOutlineColor = color;
    modifyOutlineWidth = width;
    modifyOutlineSoftness = softness;
    Reapply();
}

void OutlineModifier::SetModifyFlags(bool color, bool width, bool softness, bool dilateFlag) {
    modifyOutlineColor = color;
    modifyOutlineWidth = width;
    modifyOutlineSoftness = softness;
    modifyDilate = dilateFlag;
    Reapply();
}

void OutlineModifier::SetSourceMaterial(Material* material) {
    sourceMaterialOverride = material;
    originalFontMaterial = material;
    Reapply();
}

void OutlineModifier::Reapply() {
    if (isActiveAndEnabled()) Apply();
}

// ---------------------------------------------------------------- lifecycle

void OutlineModifier::Awake() {
    CacheTarget();
}

void OutlineModifier::OnEnable() {
    Apply();
}

void OutlineModifier::OnDisable() {
    ReleaseCurrentMaterial(true);
}

void OutlineModifier::OnDestroy() {
    // OnDisable may have released already; hasActiveKey_ is false by then, so the count is not
    // lowered twice.
    ReleaseCurrentMaterial(true);
}

// ---------------------------------------------------------------- applying

void OutlineModifier::CacheTarget() {
    if (uiText && worldText) return;
    for (Text* text : gameObject().GetComponents<Text>()) {
        const bool onCanvas = text->canvas() != nullptr;
        // The first text of each kind wins, and a reference that is already set is left alone.
        if (onCanvas && !uiText) uiText = text;
        if (!onCanvas && !worldText) worldText = text;
    }
}

Text* OutlineModifier::TargetText() {
    CacheTarget();
    return uiText ? uiText.Get() : worldText.Get();
}

Material* OutlineModifier::ResolveSourceMaterial(Text* target) {
    if (sourceMaterialOverride) {
        originalFontMaterial = sourceMaterialOverride;
        return sourceMaterialOverride.Get();
    }
    Material* shared = target ? target->fontSharedMaterial() : nullptr;
    // Another modifier's copy (or ours) is never taken for the text's own material.
    if (shared && shared != currentMaterial_.Get() && !IsRuntimeCopy(*shared)) originalFontMaterial = shared;
    // While the text carries a runtime copy, the material remembered earlier stays the source, so
    // repeated calls do not stack copies of copies.
    return originalFontMaterial ? originalFontMaterial.Get() : shared;
}

OutlineModifier::CacheKey OutlineModifier::BuildKey(const Material& source) const {
    CacheKey key;
    key.sourceMaterialId = source.GetInstanceID();
    key.ModifyOutlineColor = modifyOutlineColor;
    key.OutlineColor = modifyOutlineColor ? outlineColor : Color(0, 0, 0, 0);
    key.ModifyOutlineWidth = modifyOutlineWidth;
    // With the flag off, widths 0.2 and 0.4 both become 0 and give one key. The flag itself stays
    // in the key because a switched-on width of 0 overrides the source while a switched-off one
    // keeps the source's width.
    key.OutlineWidth = modifyOutlineWidth ? outlineWidth : 0.f;
    key.ModifyOutlineSoftness = modifyOutlineSoftness;
    key.OutlineSoftness = modifyOutlineSoftness ? outlineSoftness : 0.f;
    key.ModifyDilate = modifyDilate;
    key.Dilate = modifyDilate ? dilate : 0.f;
    return key;
}

void OutlineModifier::Apply() {
    Text* target = TargetText();
    Material* source = ResolveSourceMaterial(target);
    if (!target || !source) {
        ReleaseCurrentMaterial(false);
        return;
    }
    const CacheKey key = BuildKey(*source);
    // Same values and a living copy: the reference is kept and its count untouched, but the copy
    // is assigned again in case something else replaced the text's material.
    if (hasActiveKey_ && activeKey_ == key && currentMaterial_) {
        AssignMaterial(target, currentMaterial_.Get());
        return;
    }
    // Gives up the old reference without restoring, as the text gets its new material a few lines
    // down. If this was the last user, the old copy is destroyed here.
    ReleaseCurrentMaterial(false);
    Material* material = AcquireMaterial(key, *source);
    currentMaterial_ = material;
    activeKey_ = key;
    hasActiveKey_ = true;
    AssignMaterial(target, material);
}

Material* OutlineModifier::AcquireMaterial(const CacheKey& key, Material& source) {
    Cache& cache = MaterialCache();
    auto it = cache.find(key);
    // An entry whose copy went away with its engine (a scene torn down without disabling its
    // texts) is made afresh rather than handed out dead.
    if (it != cache.end() && it->second.Material) {
        ++it->second.ReferenceCount;
        return it->second.Material.Get();
    }
    Material* copy = Material::Create(&source);
    copy->SetName(source.name() + " (" + RuntimeMaterialNameSuffix + ")");
    copy->SetHideFlags(platform::HideFlags::HideAndDontSave);
    const PropertyIds& ids = Ids();
    // Values come from the fields rather than the key, so the key must be built from the same
    // settings just before, as Apply does. Properties the shader lacks are skipped.
    if (modifyOutlineColor && copy->HasProperty(ids.outlineColor)) copy->SetColor(ids.outlineColor, outlineColor);
    if (modifyOutlineWidth && copy->HasProperty(ids.outlineWidth)) copy->SetFloat(ids.outlineWidth, outlineWidth);
    if (modifyOutlineSoftness && copy->HasProperty(ids.outlineSoftness))
        copy->SetFloat(ids.outlineSoftness, outlineSoftness);
    if (modifyDilate && copy->HasProperty(ids.faceDilate)) copy->SetFloat(ids.faceDilate, dilate);
    // Also overwrites an entry whose copy is gone, starting its count again at 1.
    cache[key] = CacheEntry{copy, 1};
    return copy;
}

void OutlineModifier::ReleaseMaterial(const CacheKey& key, const Material* held) {
    Cache& cache = MaterialCache();
    auto it = cache.find(key);
    if (it == cache.end()) return;
    Material* material = it->second.Material.Get();
    // A holder of a copy that has gone away never counts down the fresh copy made since.
    if (material != held) {
        if (!material) cache.erase(it);
        return;
    }
    // Three titles on one copy bring the count to 3; two releases leave 1 and return here, and the
    // third reaches 0, drops the entry and destroys the copy.
    if (--it->second.ReferenceCount > 0) return;
    cache.erase(it);
    if (material) platform::Object::Destroy(material);
}

void OutlineModifier::AssignMaterial(Text* target, Material* material) {
    if (!target || !material) return;
    if (target->fontSharedMaterial() != material) target->SetFontSharedMaterial(material);
    RefreshText(target);
}

void OutlineModifier::ReleaseCurrentMaterial(bool restore) {
    if (hasActiveKey_) {
        // Reads currentMaterial_ before it is reset, since ReleaseMaterial uses it to tell this
        // holder's copy from a newer one under the same key.
        ReleaseMaterial(activeKey_, currentMaterial_.Get());
        hasActiveKey_ = false;
    }
    currentMaterial_.Reset();
    if (!restore) return;
    Text* target = TargetText();
    if (target && originalFontMaterial && originalFontMaterial.Get() != target->fontSharedMaterial()) {
        target->SetFontSharedMaterial(originalFontMaterial.Get());
        RefreshText(target);
    }
}
