/*
 * Builds a ready-to-use object from a built-in mesh: the mesh supplies the name and the rendered
 * shape, and the type picks the collider, all within one construction scope that lasts until the
 * function returns.
 */
#include "platform/physics/Primitives.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace platform {

GameObject* CreatePrimitive(PrimitiveType type) {
    Mesh* mesh = Mesh::Builtin(type);
    GameObject* go = GameObject::Create(mesh->name());
    ConstructionScope scope;  // the parts are filled in before they wake
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    switch (type) {
        case PrimitiveType::Sphere:
            go->AddComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
        // A cylinder shares the capsule's collider, so its physical ends are round while its drawn
        // ends are flat.
        case PrimitiveType::Cylinder:
            go->AddComponent<CapsuleCollider>();
            break;
        case PrimitiveType::Cube:
            go->AddComponent<BoxCollider>();
            break;
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            // The collider takes the very mesh that is drawn.
            go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
            break;
    }
    return go;
}

}  // namespace platform
