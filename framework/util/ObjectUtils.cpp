/*
 * Measures scene objects by their renderers or colliders, copies rigidbody settings and lays items
 * out in rows. The named bounds methods pick a component type and pass on to the GetBounds
 * template. DistributeTransforms relies on the renderer form: first to choose a row width, then to
 * place each item, and last to centre the block on the parent.
 */
#include "framework/util/ObjectUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

// The first matching type decides. Null or a component of another type fails each cast and gives
// default bounds.
platform::Bounds ObjectUtils::DefaultMeasure(const platform::Component* component) {
    if (auto* collider = dynamic_cast<const platform::Collider*>(component)) return collider->bounds();
    if (auto* collider2D = dynamic_cast<const platform::Collider2D*>(component)) return collider2D->bounds();
    if (auto* renderer = dynamic_cast<const platform::Renderer*>(component)) return renderer->bounds();
    return {};
}

bool ObjectUtils::IsDisabled(const platform::Component* component) {
    // Colliders, 2D colliders and renderers are behaviours here, so one check covers all four.
    auto* behaviour = dynamic_cast<const platform::Behaviour*>(component);
    // Null, or a component that is no behaviour, counts as not disabled.
    return behaviour && !behaviour->enabled();
}

platform::Bounds ObjectUtils::GetRendererBounds(const platform::GameObject* go, bool includeInactive) {
    return GetBounds<platform::Renderer>(go, includeInactive);
}

platform::Bounds ObjectUtils::GetColliderBounds(const platform::GameObject* go, bool includeInactive) {
    return GetBounds<platform::Collider>(go, includeInactive);
}

platform::Bounds ObjectUtils::GetCollider2DBounds(const platform::GameObject* go, bool includeInactive) {
    return GetBounds<platform::Collider2D>(go, includeInactive);
}

platform::Bounds ObjectUtils::GetBounds(const std::vector<platform::Vector3>& vs) {
    if (vs.empty()) return {};
    // Starting from the first point keeps the origin out of the box: points at 2 and 3 span 2..3,
    // not 0..3.
    platform::Vector3 lo = vs.front(), hi = vs.front();
    for (const auto& v : vs) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return platform::Bounds::FromMinMax(lo, hi);
}

void ObjectUtils::CopyRigidbody(const platform::Rigidbody* from, platform::Rigidbody* to) {
    // If either body is not alive, nothing is copied. Velocities and position are not among the
    // settings passed on.
    if (!platform::IsAlive(from) || !platform::IsAlive(to)) return;
    to->SetMass(from->mass());
    to->SetDrag(from->drag());
    to->SetAngularDrag(from->angularDrag());
    to->SetConstraints(from->constraints());
    to->SetFreezeRotation(from->freezeRotation());
    to->SetUseGravity(from->useGravity());
    to->SetIsKinematic(from->isKinematic());
    to->SetCollisionDetectionMode(from->collisionDetectionMode());
}

void ObjectUtils::DistributeTransforms(const std::vector<platform::Transform*>& items, platform::Transform* parent,
                                       platform::Vector2 spacing, float minRowX) {
    auto widthOf = [&](platform::Transform* t) {
        return 2.f * GetRendererBounds(&t->gameObject(), true).extents.x + spacing.x;
    };
    float total = 0;
    for (auto* t : items) total += widthOf(t);
    // Nine items of width 1, spacing included, sum to 9, so a row is 3 wide and holds three;
    // minRowX is the lower limit.
    const float rowWidth = std::max(std::sqrt(total), minRowX);

    float x = 0, y = 0, rowHeight = 0;
    for (auto* t : items) {
        const platform::Bounds b = GetRendererBounds(&t->gameObject(), true);
        const float width = 2.f * b.extents.x + spacing.x;
        // An item wider than the whole row also wraps, and is then placed at x 0 and sticks out.
        if (x + width > rowWidth) {
            x = 0;
            y = y + rowHeight + spacing.y;
            rowHeight = 0;
        }
        const platform::Vector3 lo = b.min();
        // This moves the low corner of the bounds, not the pivot, to (x, y, 0), so items with
        // differing pivots still line up. With x 2 and lo.x 5 the item moves by -3.
        t->SetPosition(t->position() + platform::Vector3(x - lo.x, y - lo.y, -lo.z));
        rowHeight = std::max(rowHeight, 2.f * b.extents.y);
        x += width;
    }

    if (!platform::IsAlive(parent)) return;
    // Measured only after the loop, since the items have new places by then. The shift goes to the
    // items; the parent's own position is not set.
    const platform::Bounds block = GetRendererBounds(&parent->gameObject(), true);
    const platform::Vector3 shift = parent->position() - block.center;
    for (auto* t : items) t->SetPosition(t->position() + shift);
}
