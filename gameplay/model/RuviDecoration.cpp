#include "gameplay/model/RuviDecoration.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/model/DecorationThrow.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

using platform::Vector3;

void RuviDecoration::Awake() {
    if (!parentPart) parentPart = GetComponentInParent<RuviPart>(true);
    if (!rb) rb = GetComponent<platform::Rigidbody>();
    // Resting on the model, it moves with its piece until it is thrown.
    if (auto* body = rb.Get()) body->SetIsKinematic(true);
}

void RuviDecoration::Drop() {
    ++dropCount_;
    GameManager* manager = GameManager::Instance();
    if (!rootModelPart && manager) rootModelPart = manager->targetModelTransform;

    // Off the piece, which hides as it dissolves; the level root's decoration folder is emptied at
    // every load. Without one it goes to the scene's root.
    transform().SetParent(manager ? manager->decorationRoot.Get() : nullptr, true);

    if (!rb) rb = GetComponent<platform::Rigidbody>();
    if (!rb) rb = gameObject().AddComponent<platform::Rigidbody>();
    platform::Rigidbody* body = rb.Get();
    body->SetIsKinematic(false);
    body->SetDrag(1.36f);
    body->SetAngularDrag(1.36f);

    const Vector3 here = transform().position();
    const platform::Transform* model = rootModelPart.Get();
    const Vector3 centre = model ? model->position() : Vector3(0, 0, 0);
    const Vector3 up = model ? model->up() : Vector3(0, 1, 0);
    const Vector3 a = decoration_throw::Direction(centre, here);
    RuviPart* piece = parentPart.Get();
    Vector3 b = piece ? decoration_throw::Direction(piece->transform().position(), here) : Vector3(0, 0, 0);
    // A piece-outward direction that points into the model would throw the decoration through it.
    if (glm::dot(a, b) < 0.f) b = a;

    Vector3 axis{0, 0, 0};
    Vector3 d = decoration_throw::BaseDirection(a, b, up, axis);
    d = decoration_throw::Spread(d, axis, platform::Random::Range(-spreadAngle, spreadAngle));
    body->AddForce(d * platform::Random::Range(minEjectionForce, maxEjectionForce), platform::ForceMode::Impulse);
    body->AddTorque(platform::Random::onUnitSphere() * platform::Random::Range(0.5f, 2.f),
                    platform::ForceMode::Impulse);

    if (!isDropping) {
        isDropping = true;
        decoration_throw::StartOffScreenWatch(*this, margin, 0.5f);
    }
}
