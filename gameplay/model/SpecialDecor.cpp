/*
 * Keeps a decoration still until its host's stack reports its last layer cleared, then turns it
 * into a physics body and throws it. Awake detaches it from the host and freezes it, and the bus
 * subscription lasts only while it is enabled. React picks out the message meant for this host and
 * calls Drop, which builds the throw from the positions of the model, the host and the decoration.
 */
#include "gameplay/model/SpecialDecor.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/model/DecorationThrow.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using platform::Vector3;

namespace {

// The throws draw from a generator of their own: a decoration shipped on a level must not move
// the engine's generator, which deals the level's box colours and boosters.
platform::RandomGenerator& ThrowRandom() {
    // One generator shared by all decorations and seeded once, so each throw depends on how many
    // came before it.
    static platform::RandomGenerator generator(0x5EC1A1u);
    return generator;
}

}  // namespace

void SpecialDecor::Awake() {
    // Resolved before the re-parenting below: afterwards the host is no longer above this object
    // and the search would miss it.
    if (!hostPart) {
        if (platform::Transform* parent = transform().parent())
            hostPart = parent->GetComponentInParent<RuviPart>(true);
    }
    if (RuviPart* host = hostPart.Get()) {
        transform().SetParent(host->transform().parent(), true);
    } else {
        platform::Debug::LogWarning("SpecialDecor '" + gameObject().name() +
                                    "' sits on no piece: it never drops");
    }
    _collider = GetComponent<platform::Collider>();
    rb = GetComponent<platform::Rigidbody>();
    // Kinematic until Drop, so gravity and contacts cannot move it off the model.
    if (auto* body = rb.Get()) body->SetIsKinematic(true);
}

void SpecialDecor::Start() {
    if (GameManager* manager = GameManager::Instance()) rootModelPart = manager->targetModelTransform;
}

void SpecialDecor::OnEnable() {
    platform::Bus::Subscribe<RuviLastLayerCleared>(this);
}

void SpecialDecor::OnDisable() {
    platform::Bus::Unsubscribe<RuviLastLayerCleared>(this);
}

void SpecialDecor::React(const RuviLastLayerCleared& message) {
    platform::Debug::Log("React to RuviLastLayerCleared");
    RuviPart* host = hostPart.Get();
    // Every enabled decoration hears every cleared stack; only the one whose host is the cleared
    // piece's ancestor goes on.
    if (!host || !message.ruviPart || message.ruviPart->ancestor.Get() != host) return;
    Drop();
}

void SpecialDecor::Drop() {
    platform::Debug::Log("Special Decor Drop");
    GameManager* manager = GameManager::Instance();
    // Second chance for when no manager existed at Start.
    if (!rootModelPart && manager) rootModelPart = manager->targetModelTransform;
    transform().SetParent(manager ? manager->decorationRoot.Get() : nullptr, true);
    // As a trigger it passes through other colliders on its way out.
    if (auto* collider = _collider.Get()) collider->SetIsTrigger(true);

    const Vector3 here = transform().position();
    const platform::Transform* model = rootModelPart.Get();
    const Vector3 centre = model ? model->position() : Vector3(0, 0, 0);
    const Vector3 up = model ? model->up() : Vector3(0, 1, 0);
    const Vector3 a = decoration_throw::Direction(centre, here);
    RuviPart* host = hostPart.Get();
    const Vector3 b = host ? decoration_throw::Direction(host->transform().position(), here) : Vector3(0, 0, 0);

    if (!rb) rb = GetComponent<platform::Rigidbody>();
    if (!rb) rb = gameObject().AddComponent<platform::Rigidbody>();
    platform::Rigidbody* body = rb.Get();
    body->SetIsKinematic(false);
    body->SetDrag(1.5f);
    body->SetAngularDrag(1.5f);
    body->SetUseGravity(true);

    Vector3 axis{0, 0, 0};
    Vector3 d = decoration_throw::BaseDirection(a, b, up, axis);
    platform::RandomGenerator& random = ThrowRandom();
    d = decoration_throw::Spread(d, axis, static_cast<float>(random.Range(-5, 5)));
    body->AddForce(d * launchForce, platform::ForceMode::Impulse);
    body->AddTorque(random.OnUnitSphere() * random.Range(0.5f, 2.f), platform::ForceMode::Impulse);

    // A repeated Drop pushes the body again, but the flag keeps it to one off-screen watch.
    if (!isDropping) {
        isDropping = true;
        decoration_throw::StartOffScreenWatch(*this, margin, 1.f);
    }
}
