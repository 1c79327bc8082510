#pragma once
// 3D colliders: shapes on scene objects that ray casts can hit. A collider takes
// its world placement from its object's transform chain, scale included. Only
// colliders that are enabled, on active objects of loaded scenes, take part.
// Colliders answer queries only: bodies do not collide with one another.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Mesh.h"

namespace platform {

class Collider;
class Rigidbody;

// Where a collider lies: its local-to-world matrix, the inverse of its linear
// part, and a sphere around the shape in world space.
struct ColliderPose {
    Matrix4x4 localToWorld{1};
    glm::mat3 worldToLocal{1};
    Vector3 boundCenter{0, 0, 0};
    float boundRadius = 0;
};

// One hit of a ray cast. The collider pointer is valid within the frame.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    // The hit triangle of a mesh collider; -1 for other shapes.
    int triangleIndex = -1;

    Rigidbody* rigidbody() const;
    // The body's transform when the collider belongs to a body, else the collider's.
    Transform* transform() const;
};

class Collider : public Behaviour {
  public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // The body on this object or its nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero size at the origin) while the
    // collider is disabled or its object inactive.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }
    // This collider alone, whatever its layer; false while it is disabled or inactive.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // The current placement. Kept between queries and recomputed only when a
    // transform of the chain (or the chain itself) or the shape has changed since.
    const ColliderPose& pose() const;
    // The placement pose() made last, unchecked: for the physics queries, which check the world's
    // versions instead when they know nothing moved since every collider's pose was made.
    const ColliderPose& keptPose() const { return pose_.pose; }

    // The shape in world space. A ray starting inside a solid shape does not hit it.
    virtual bool CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose,
                         RaycastHit& hit) const = 0;
    virtual Bounds WorldBounds(const Matrix4x4& localToWorld) const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Shape setters call this, so the kept pose is remade.
    void ShapeChanged() {
        ++shapeVersion_;
        ++anyShapeVersion_;
    }
    virtual uint64_t ShapeStamp() const { return shapeVersion_; }

  public:
    // Whether the shape comes through a mesh filter's read hook, which may change it at any read
    // without any version telling.
    virtual bool ShapeReadsThroughHook() const { return false; }

  protected:

  private:
    // The transform chain the kept pose was made from, with the local values each
    // level had: a query compares them instead of composing matrices again.
    struct PoseCache {
        static constexpr int kMaxDepth = 8;
        struct Level {
            const Transform* transform;
            const Transform* parent;
            Vector3 position;
            Quaternion rotation;
            Vector3 scale;
        };
        const Transform* leaf = nullptr;
        int depth = 0;  // 0: nothing kept
        uint64_t stamp = 0;
        ColliderPose pose;
        Level levels[kMaxDepth];

        bool Matches(uint64_t shapeStamp) const;
        void Compute(const Collider& collider, uint64_t shapeStamp);
    };
    uint64_t shapeVersion_ = 0;
    bool isTrigger_ = false;

  public:
    // Grows whenever any collider's own shape changes.
    static uint64_t anyShapeVersion() { return anyShapeVersion_; }

  private:
    static inline uint64_t anyShapeVersion_ = 1;
    mutable PoseCache pose_;
};

class SphereCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        ShapeChanged();
    }
    // Scaled by the largest of the object's three world scale factors.
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

    bool CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose, RaycastHit& hit) const override;
    Bounds WorldBounds(const Matrix4x4& localToWorld) const override;

  private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        ShapeChanged();
    }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) {
        size_ = s;
        ShapeChanged();
    }

    bool CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose, RaycastHit& hit) const override;
    Bounds WorldBounds(const Matrix4x4& localToWorld) const override;

  private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

class CapsuleCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    // End to end, caps included.
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    // The axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }

    bool CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose, RaycastHit& hit) const override;
    Bounds WorldBounds(const Matrix4x4& localToWorld) const override;

  private:
    // World-space end points of the core segment and the world radius.
    void WorldShape(const Matrix4x4& m, Vector3& a, Vector3& b, float& r) const;
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f, height_ = 2.f;
    int direction_ = 1;
};

// The triangles of a mesh (front faces only, unless Physics::queriesHitBackfaces);
// a convex collider, or a mesh without triangles, is its mesh's bounding box.
// Without a mesh of its own it uses the MeshFilter's mesh on the same object.
class MeshCollider : public Collider {
  public:
    Mesh* sharedMesh() const;
    void SetSharedMesh(Mesh* mesh) {
        mesh_ = mesh;
        ShapeChanged();
    }
    bool convex() const { return convex_; }
    void SetConvex(bool convex) {
        convex_ = convex;
        ShapeChanged();
    }

    bool CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose, RaycastHit& hit) const override;
    Bounds WorldBounds(const Matrix4x4& localToWorld) const override;

    bool ShapeReadsThroughHook() const override;

  protected:
    uint64_t ShapeStamp() const override;

  private:
    Ref<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace platform
