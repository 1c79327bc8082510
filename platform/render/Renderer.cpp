/*
 * Answers which material, property values and bounds a draw of a slot would use. Asking for
 * material() or materials() replaces shared materials in the slots with copies, which are also
 * listed in instances_ so that OnDestroy can destroy them. The Resolve methods try the slot's
 * block, then the renderer's block, then the slot's material. World bounds come from localBounds,
 * which the subclasses override, carried through the object's transform; a line whose points are
 * already in world space skips that step.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"

namespace platform {

// ---------------------------------------------------------------- materials

Material* Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    // Slot 0 is created if the list is empty; other slots keep their materials.
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = material;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (auto& m : materials_) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    materials_.assign(materials.begin(), materials.end());
}

// Entries stay in instances_ after their slot is given another material, so a copy that is put
// back later is recognised and not copied again.
bool Renderer::OwnsInstance(const Material* material) const {
    return material && std::any_of(instances_.begin(), instances_.end(),
                                   [&](const Ref<Material>& m) { return m.Get() == material; });
}

Material* Renderer::material() {
    Material* current = sharedMaterial();
    // An empty slot answers null, and a slot already holding a copy answers that copy, which is
    // why repeated calls do not pile up copies. Past this line materials_ has at least one entry,
    // so the write to slot 0 is in range.
    if (!current || OwnsInstance(current)) return current;
    Material* copy = Material::Create(current);
    copy->SetName(current->name() + " (Instance)");
    // Recorded as owned before use: without this entry the next call would copy the copy, and
    // OnDestroy would not destroy it.
    instances_.push_back(copy);
    materials_[0] = copy;
    return copy;
}

std::vector<Material*> Renderer::materials() {
    // Slots are handled one by one, so two slots sharing one material end up with two separate
    // copies. A slot already converted by material() is left as it is.
    for (auto& slot : materials_) {
        Material* current = slot.Get();
        if (!current || OwnsInstance(current)) continue;
        Material* copy = Material::Create(current);
        copy->SetName(current->name() + " (Instance)");
        instances_.push_back(copy);
        slot = copy;
    }
    return sharedMaterials();
}

void Renderer::OnDestroy() {
    // Only the copies are destroyed; shared materials may be in use by other renderers.
    for (auto& m : instances_) Object::Destroy(m.Get());
    instances_.clear();
}

// ---------------------------------------------------------------- property blocks

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const {
    // Copied into the caller's block (its storage kept), as a tween frame reads it every frame.
    if (block_)
        dest = *block_;
    else
        dest.Clear();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const {
    // A slot outside the list counts as having no block. The renderer-wide block is not used as a
    // fallback here, unlike in BlockValue.
    if (materialIndex >= 0 && materialIndex < static_cast<int>(slotBlocks_.size()) &&
        slotBlocks_[static_cast<size_t>(materialIndex)]) {
        dest = *slotBlocks_[static_cast<size_t>(materialIndex)];
    } else {
        dest.Clear();
    }
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    // Must come before the casts below, which would turn -1 into a huge size.
    if (materialIndex < 0) {
        Debug::LogError("Renderer: property block for slot " + std::to_string(materialIndex) + " ignored");
        return;
    }
    // The block list grows on demand and is independent of the material count: setting slot 3 on
    // an empty list makes four entries, with 0 to 2 unset.
    if (static_cast<size_t>(materialIndex) >= slotBlocks_.size())
        slotBlocks_.resize(static_cast<size_t>(materialIndex) + 1);
    slotBlocks_[static_cast<size_t>(materialIndex)] = block;
}

void Renderer::SetPropertyBlock(std::nullptr_t) {
    block_.reset();
}

void Renderer::SetPropertyBlock(std::nullptr_t, int materialIndex) {
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < slotBlocks_.size())
        slotBlocks_[static_cast<size_t>(materialIndex)].reset();
}

bool Renderer::HasPropertyBlock() const {
    // A block that is set but holds no values does not count.
    return (block_ && !block_->isEmpty()) ||
           std::any_of(slotBlocks_.begin(), slotBlocks_.end(), [](auto& b) { return b && !b->isEmpty(); });
}

// The fallback works per property, not per block: if the slot's block sets one id only, other ids
// are still looked up in the renderer-wide block.
const PropertySheet::Value* Renderer::BlockValue(int id, int materialIndex) const {
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < slotBlocks_.size())
        if (auto& slot = slotBlocks_[static_cast<size_t>(materialIndex)])
            if (auto* v = slot->sheet().Find(id)) return v;
    if (block_)
        if (auto* v = block_->sheet().Find(id)) return v;
    return nullptr;
}

Material* Renderer::SlotMaterial(int materialIndex) const {
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials_.size()) return nullptr;
    return materials_[static_cast<size_t>(materialIndex)].Get();
}

// A block value counts only when its kind is Float, and is kept in the x component. A value of
// another kind under the same id sends the lookup to the slot's material.
float Renderer::ResolveFloat(int id, int materialIndex) const {
    if (auto* v = BlockValue(id, materialIndex); v && v->kind == PropertySheet::Kind::Float)
        return v->vector.x;
    auto* m = SlotMaterial(materialIndex);
    return m ? m->GetFloat(id) : 0.f;
}

Vector4 Renderer::ResolveVector(int id, int materialIndex) const {
    if (auto* v = BlockValue(id, materialIndex); v && v->kind == PropertySheet::Kind::Vector)
        return v->vector;
    auto* m = SlotMaterial(materialIndex);
    return m ? m->GetVector(id) : Vector4(0);
}

Color Renderer::ResolveColor(int id, int materialIndex) const {
    // Colours share the vector lookup, with x, y, z, w read as r, g, b, a.
    Vector4 v = ResolveVector(id, materialIndex);
    return {v.x, v.y, v.z, v.w};
}

std::string Renderer::ResolveTexture(int id, int materialIndex) const {
    if (auto* v = BlockValue(id, materialIndex); v && v->kind == PropertySheet::Kind::Texture)
        return v->texture;
    auto* m = SlotMaterial(materialIndex);
    return m ? m->GetTexture(id) : std::string();
}

// ---------------------------------------------------------------- bounds

Bounds Renderer::bounds() const {
    // The call to localBounds is virtual, so a subclass needs to supply only its own-space box.
    return TransformBounds(transform().localToWorldMatrix(), localBounds());
}

Bounds MeshRenderer::localBounds() const {
    // The filter is looked up on every call, so a changed mesh shows at once; with no filter or no
    // mesh the box is the default one.
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    return mesh ? mesh->bounds() : Bounds();
}

Bounds SpriteRenderer::localBounds() const {
    Sprite* s = sprite_.Get();
    return s ? s->bounds() : Bounds();
}

// ---------------------------------------------------------------- lines

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; cast directly, it would ask for a huge size.
    positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: position " + std::to_string(index) + " is outside 0.." +
                        std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

namespace {
Bounds PointsBounds(const std::vector<Vector3>& points, float width) {
    if (points.empty()) return {};
    // Starts as a zero-size box on the first point, so the result covers the points alone and is
    // not stretched to the origin.
    Bounds b(points[0], Vector3(0));
    for (auto& p : points) b.Encapsulate(p);
    b.Expand(width);
    return b;
}
}  // namespace

Bounds LineRenderer::localBounds() const {
    // The wider end decides for the whole line: start 1, end 3 and multiplier 0.5 give 1.5.
    float width = std::max(startWidth_, endWidth_) * widthMultiplier_;
    if (!useWorldSpace_) return PointsBounds(positions_, width);
    Matrix4x4 toLocal = transform().worldToLocalMatrix();
    std::vector<Vector3> local;
    local.reserve(positions_.size());
    // The w of 1 makes the matrix's translation apply to the point.
    for (auto& p : positions_) local.push_back(Vector3(toLocal * Vector4(p, 1.f)));
    return PointsBounds(local, width);
}

Bounds LineRenderer::bounds() const {
    float width = std::max(startWidth_, endWidth_) * widthMultiplier_;
    if (useWorldSpace_) {
        // With no points the box sits at the object's position, where PointsBounds would return a
        // default box.
        if (positions_.empty()) return Bounds(transform().position(), Vector3(0));
        // World-space points are boxed directly. Going to local space and back would box an
        // already boxed shape, which can come out larger when the object is rotated.
        return PointsBounds(positions_, width);
    }
    return Renderer::bounds();
}

}  // namespace platform
