#pragma once
// Gives one text its own outline colour, width, softness and face dilation without touching the
// shared font material: a runtime copy of the source material carries the values, and every text
// asking for the same source and the same values shares that copy. The copy is counted by its
// users and destroyed when the last one lets go; each user then gets its original material back.
//
// Targets: the text on the object that a canvas draws (the user-interface text), else one outside
// any canvas (a world-space text).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Material;
class Text;
}  // namespace platform

class OutlineModifier : public platform::Behaviour {
  public:
    // What a runtime copy is made of. A value whose flag is off is kept as 0, so texts that differ
    // only in switched-off values share a copy.
    struct CacheKey {
        int32_t sourceMaterialId = 0;
        bool ModifyOutlineColor = false;
        platform::Color OutlineColor{0, 0, 0, 0};
        bool ModifyOutlineWidth = false;
        float OutlineWidth = 0;
        bool ModifyOutlineSoftness = false;
        float OutlineSoftness = 0;
        bool ModifyDilate = false;
        float Dilate = 0;

        // Floats compare exactly, a NaN equal to a NaN (so a NaN value still finds its copy).
        bool operator==(const CacheKey& other) const;
        // The fields folded in order: running value × 397, exclusive or the field's hash.
        size_t Hash() const;
    };
    struct CacheKeyHash {
        size_t operator()(const CacheKey& key) const { return key.Hash(); }
    };
    struct CacheEntry {
        platform::Ref<platform::Material> Material;
        int32_t ReferenceCount = 0;
    };
    using Cache = std::unordered_map<CacheKey, CacheEntry, CacheKeyHash>;

    static constexpr const char* RuntimeMaterialNameSuffix = "OutlineModifier Runtime";
    // The distance-field text shader the labels are drawn with: face colour and the four values a
    // modifier sets (outline colour, width, softness, face dilation).
    static constexpr const char* LabelShaderName = "UI/TextDistanceField";
    static constexpr const char* LabelMaterialName = "Label Font Material";
    // The labels' shared font material, made once (and again after its engine went away).
    static platform::Material* LabelFontMaterial();
    // Outlines a popup's title with the titles' one look (a dark outline and a little dilation), on
    // the label font material when the text has none: every title shares one runtime copy.
    static OutlineModifier* OutlineTitle(platform::Text& title);
    static constexpr platform::Color TitleOutlineColor{0.12f, 0.14f, 0.30f, 1.f};
    static constexpr float TitleOutlineWidth = 0.25f;
    static constexpr float TitleDilate = 0.1f;
    // Shared by every modifier; main thread only.
    static Cache& MaterialCache();

    // Settings (the editor's).
    platform::Ref<platform::Text> uiText;
    platform::Ref<platform::Text> worldText;
    platform::Ref<platform::Material> sourceMaterialOverride;
    bool modifyOutlineColor = true;
    platform::Color outlineColor{0, 0, 0, 1};
    bool modifyOutlineWidth = true;
    float outlineWidth = 0;  // 0..1
    bool modifyOutlineSoftness = true;
    float outlineSoftness = 0;  // 0..1
    bool modifyDilate = true;
    float dilate = 0;  // -1..1
    platform::Ref<platform::Material> originalFontMaterial;

    // A changed value is stored and applied; an unchanged one does nothing.
    bool ModifyOutlineColor() const { return modifyOutlineColor; }
    void SetModifyOutlineColor(bool value);
    bool ModifyOutlineWidth() const { return modifyOutlineWidth; }
    void SetModifyOutlineWidth(bool value);
    bool ModifyOutlineSoftness() const { return modifyOutlineSoftness; }
    void SetModifyOutlineSoftness(bool value);
    bool ModifyDilate() const { return modifyDilate; }
    void SetModifyDilate(bool value);
    platform::Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(platform::Color value);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value);
    float OutlineSoftness() const { return outlineSoftness; }
    void SetOutlineSoftness(float value);
    float Dilate() const { return dilate; }
    void SetDilate(float value);

    // Store and apply without a change test.
    void SetOutline(platform::Color color, float width, float softness);
    void SetDilateValue(float value);
    void SetModifyFlags(bool color, bool width, bool softness);
    void SetModifyFlags(bool color, bool width, bool softness, bool dilate);
    // Both the source of the copies and the material given back on release.
    void SetSourceMaterial(platform::Material* material);

    platform::Text* TargetText();
    platform::Material* CurrentMaterial() const { return currentMaterial_.Get(); }

    // Runs on enable and after every change while enabled.
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void CacheTarget();
    platform::Material* ResolveSourceMaterial(platform::Text* target);
    CacheKey BuildKey(const platform::Material& source) const;
    platform::Material* AcquireMaterial(const CacheKey& key, platform::Material& source);
    static void ReleaseMaterial(const CacheKey& key, const platform::Material* held);
    static void AssignMaterial(platform::Text* target, platform::Material* material);
    void ReleaseCurrentMaterial(bool restore);
    // A change made while disabled is kept for the next enable: a disabled modifier holds no copy.
    void Reapply();

    CacheKey activeKey_;
    bool hasActiveKey_ = false;
    platform::Ref<platform::Material> currentMaterial_;
};
