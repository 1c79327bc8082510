#pragma once
// Renderers: what would be drawn, kept as data. A renderer holds its material
// slots (shared materials, or its own instance copies), property blocks for the
// whole renderer or per slot, sorting values and its bounds; nothing is drawn.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace platform {

class Renderer : public Behaviour {
  public:
    // The first slot; none when the renderer has no material.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(std::vector<Material*> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // The renderer's own copy of its first material, made on first use from the
    // shared one (named "<name> (Instance)") and set in its slot; later calls answer
    // the same copy. Copies belong to the renderer and go when it is destroyed.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    std::vector<Material*> materials();
    void SetMaterials(std::vector<Material*> materials) { SetSharedMaterials(std::move(materials)); }

    // Copies the renderer's block (or the slot's) into dest, which is cleared first.
    void GetPropertyBlock(MaterialPropertyBlock& dest) const;
    void GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const;
    // Keeps a copy; nullptr clears it.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void SetPropertyBlock(std::nullptr_t);
    void SetPropertyBlock(std::nullptr_t, int materialIndex);
    bool HasPropertyBlock() const;

    // What a draw of the slot would use: the slot's block, else the renderer's
    // block, else the slot's material (its value or its shader's default), else zero.
    float ResolveFloat(int id, int materialIndex = 0) const;
    Vector4 ResolveVector(int id, int materialIndex = 0) const;
    Color ResolveColor(int id, int materialIndex = 0) const;
    std::string ResolveTexture(int id, int materialIndex = 0) const;

    // World-space axis-aligned bounds, and the bounds in the object's own space.
    virtual Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    bool forceRenderingOff() const { return forceRenderingOff_; }
    void SetForceRenderingOff(bool off) { forceRenderingOff_ = off; }

    void OnDestroy() override;

  private:
    const PropertySheet::Value* BlockValue(int id, int materialIndex) const;
    Material* SlotMaterial(int materialIndex) const;
    bool OwnsInstance(const Material* material) const;

    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> instances_;
    std::optional<MaterialPropertyBlock> block_;
    std::vector<std::optional<MaterialPropertyBlock>> slotBlocks_;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool forceRenderingOff_ = false;
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
  public:
    Bounds localBounds() const override;
};

class SpriteRenderer : public Renderer {
  public:
    Sprite* sprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    Bounds localBounds() const override;

  private:
    Ref<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
};

// A polyline through its points, in world space or in the object's space.
class LineRenderer : public Renderer {
  public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the origin, or cuts the tail.
    void SetPositionCount(int count);
    // An index outside the list is logged and ignored (reads answer zero).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float w) { widthMultiplier_ = w; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    const Gradient& colorGradient() const { return gradient_; }
    void SetColorGradient(Gradient g) { gradient_ = std::move(g); }

    Bounds bounds() const override;
    Bounds localBounds() const override;

  private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true, loop_ = false;
    float widthMultiplier_ = 1, startWidth_ = 1, endWidth_ = 1;
    Color startColor_ = Color::white(), endColor_ = Color::white();
    Gradient gradient_;
};

}  // namespace platform
