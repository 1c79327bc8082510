/*
 * Runs a rope made of jointed nodes: it draws the rope as a line or as node sprites, fills the
 * gaps between nodes with capsule colliders, and cuts the rope in two. A cut enters at
 * RopeNode::CutByMouse, which picks the side of the node and calls Rope::SplitRopeAt. That builds
 * a full second rope with CopyRopeObject, then trims opposite ends off the two, so the original
 * keeps the later nodes and the copy the earlier ones. The cached node list, in order along the
 * rope, is what drawing, cutting and trimming share.
 */
#include "gameplay/level_data/Rope2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/Debug.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

using platform::Vector2;
using platform::Vector3;

namespace Rope2D {

namespace {

int RopeLengthId() {
    static const int id = platform::Shader::PropertyToID("_RopeLength");
    return id;
}

// Circle, box and capsule colliders are rebuilt on the target; for another kind nothing is added.
// The settings common to the three are applied once at the end through the base pointer.
void CopyCollider(const platform::Collider2D& from, platform::GameObject& to) {
    platform::Collider2D* made = nullptr;
    if (const auto* circle = dynamic_cast<const platform::CircleCollider2D*>(&from)) {
        auto* c = to.AddComponent<platform::CircleCollider2D>();
        c->SetRadius(circle->radius());
        made = c;
    } else if (const auto* box = dynamic_cast<const platform::BoxCollider2D*>(&from)) {
        auto* c = to.AddComponent<platform::BoxCollider2D>();
        c->SetSize(box->size());
        made = c;
    } else if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider2D*>(&from)) {
        auto* c = to.AddComponent<platform::CapsuleCollider2D>();
        c->SetSize(capsule->size());
        c->SetDirection(capsule->direction());
        made = c;
    }
    if (!made) return;
    made->SetOffset(from.offset());
    made->SetIsTrigger(from.isTrigger());
    made->SetEnabled(from.enabled());
}

// Velocities are not part of this copy; SplitRopeAt transfers them once the whole second rope
// exists.
void CopyBody(const platform::Rigidbody2D& from, platform::Rigidbody2D& to) {
    to.SetBodyType(from.bodyType());
    to.SetSimulated(from.simulated());
    to.SetMass(from.mass());
    to.SetGravityScale(from.gravityScale());
    to.SetDrag(from.drag());
    to.SetAngularDrag(from.angularDrag());
    to.SetConstraints(from.constraints());
}

void CopySprite(const platform::SpriteRenderer& from, platform::SpriteRenderer& to) {
    to.SetSprite(from.sprite());
    to.SetColor(from.color());
    to.SetFlipX(from.flipX());
    to.SetFlipY(from.flipY());
    to.SetSharedMaterials(from.sharedMaterials());
    to.SetSortingOrder(from.sortingOrder());
    to.SetSortingLayerName(from.sortingLayerName());
    to.SetEnabled(from.enabled());
}

void CopyLine(const platform::LineRenderer& from, platform::LineRenderer& to) {
    to.SetSharedMaterials(from.sharedMaterials());
    to.SetUseWorldSpace(from.useWorldSpace());
    to.SetLoop(from.loop());
    to.SetWidthMultiplier(from.widthMultiplier());
    to.SetStartWidth(from.startWidth());
    to.SetEndWidth(from.endWidth());
    to.SetStartColor(from.startColor());
    to.SetEndColor(from.endColor());
    to.SetColorGradient(from.colorGradient());
    to.SetPositions(from.positions());
    to.SetSortingOrder(from.sortingOrder());
    to.SetSortingLayerName(from.sortingLayerName());
    to.SetEnabled(from.enabled());
}

// A joint of the same kind and settings on `to`, joined to the body the map gives for the
// original's connected body (a body outside the rope stays; none stays none).
void CopyJoint(const platform::Joint2D& from, platform::GameObject& to,
               const std::map<const platform::Rigidbody2D*, platform::Rigidbody2D*>& bodies) {
    platform::AnchoredJoint2D* made = nullptr;
    if (const auto* hinge = dynamic_cast<const platform::HingeJoint2D*>(&from)) {
        auto* j = to.AddComponent<platform::HingeJoint2D>();
        j->SetUseLimits(hinge->useLimits());
        j->SetLimits(hinge->limits());
        j->SetUseMotor(hinge->useMotor());
        made = j;
    } else if (const auto* fixed = dynamic_cast<const platform::FixedJoint2D*>(&from)) {
        auto* j = to.AddComponent<platform::FixedJoint2D>();
        j->SetDampingRatio(fixed->dampingRatio());
        j->SetFrequency(fixed->frequency());
        made = j;
    }
    if (!made) return;
    // The cast holds because a non-null `made` means `from` matched the hinge or the fixed type,
    // and both derive from AnchoredJoint2D.
    const auto& anchored = static_cast<const platform::AnchoredJoint2D&>(from);
    platform::Rigidbody2D* connected = from.connectedBody();
    // A body that isn't in the map stays as it is, so a joint to something outside the rope still
    // holds the copy to that same object.
    if (auto it = bodies.find(connected); it != bodies.end()) connected = it->second;
    if (connected) made->SetConnectedBody(connected);
    made->SetAnchor(anchored.anchor());
    made->SetConnectedAnchor(anchored.connectedAnchor());
    made->SetAutoConfigureConnectedAnchor(anchored.autoConfigureConnectedAnchor());
    made->SetEnableCollision(from.enableCollision());
    made->SetBreakForce(from.breakForce());
    made->SetEnabled(from.enabled());
}

// Tells a generated gap capsule from a node's own collider by pointer. CopyRopeObject leaves the
// gap capsules out because the copy generates its own; copying them too would leave extra capsules
// with no bridge to resize them.
bool IsBridgeCollider(const platform::Collider2D* c, const platform::GameObject& go) {
    for (StretchBridge* bridge : go.GetComponents<StretchBridge>())
        if (bridge->capCol.Get() == c) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- node

void RopeNode::Awake() {
    // Fills just the references that are still empty, so those assigned beforehand are kept.
    if (!rb) rb = GetComponent<platform::Rigidbody2D>();
    if (!col) col = GetComponent<platform::Collider2D>();
    if (!rend) rend = GetComponent<platform::SpriteRenderer>();
}

void RopeNode::SetUseLineRenderer(bool useLine) {
    if (platform::SpriteRenderer* sprite = rend.Get()) sprite->SetEnabled(!useLine);
}

void RopeNode::CutByMouse(Vector3 worldPoint, bool isLastElement) {
    Rope* rope = GetComponentInParent<Rope>(true);
    if (!rope) {
        platform::Debug::LogError("No rope to manage the cut");
        return;
    }
    // In the node's own space a negative x lies towards its start. A hit at x = -0.2 therefore
    // cuts between this node and the previous one, and a hit at 0.2 between this node and the
    // next.
    const bool before = transform().InverseTransformPoint(worldPoint).x < 0.f;
    rope->SplitRopeAt(this, before, isLastElement);
}

// Reports how the node is pinned to the world: 1 for a fixed joint, 2 for a hinge, 0 for neither.
// An enabled joint without a connected body counts as a pin; the first match in component order
// decides.
int RopeNode::GetFixedType() const {
    for (platform::Joint2D* joint : GetComponents<platform::Joint2D>()) {
        auto* anchored = dynamic_cast<platform::AnchoredJoint2D*>(joint);
        if (!anchored || !anchored->enabled() || anchored->connectedBody()) continue;
        if (dynamic_cast<platform::FixedJoint2D*>(anchored)) return 1;
        if (dynamic_cast<platform::HingeJoint2D*>(anchored)) return 2;
    }
    return 0;
}

// ---------------------------------------------------------------- bridge

void StretchBridge::UpdateBridge() {
    RopeNode* self = thisNode.Get();
    RopeNode* other = thatNode.Get();
    platform::CapsuleCollider2D* capsule = capCol.Get();
    // A bridge has meaning only while both nodes, the joint and the capsule exist. Once one is
    // gone, as when a trim destroys the joint, the bridge removes itself and its capsule.
    if (!self || !other || !joint || !capsule) {
        if (capsule) platform::Object::Destroy(capsule);
        platform::Object::Destroy(this);
        return;
    }
    const platform::Transform& own = self->transform();
    // The gap runs from this node's left end to the other node's right end, both in this node's
    // space. With two unrotated nodes of length 1 and the other centred at x = -1.2, the ends are
    // -0.5 and -0.7, giving an offset of -0.6 and a width of 0.2. The capsule's height is left
    // alone.
    const Vector3 left(-self->nodeLength / 2.f, 0.f, 0.f);
    const Vector3 otherRight =
        own.InverseTransformPoint(other->transform().TransformPoint(Vector3(other->nodeLength / 2.f, 0.f, 0.f)));
    capsule->SetOffset(Vector2((left.x + otherRight.x) / 2.f, (left.y + otherRight.y) / 2.f));
    capsule->SetSize(Vector2(std::fabs(otherRight.x - left.x), capsule->size().y));
}

// ---------------------------------------------------------------- rope

platform::MaterialPropertyBlock& Rope::SharedBlock() {
    static platform::MaterialPropertyBlock block;
    return block;
}

void Rope::Start() {
    RefreshVisuals();
    if (generateStrechBridgeColliders) GenerateStrechBridgeColliders();
    isCutRope = false;
    // These settings belong to the physics engine as a whole, not to this rope. The max raises a
    // lower count to 5 and leaves a higher one: 3 becomes 5, 8 stays 8.
    platform::Physics2D::SetVelocityIterations(std::max(5, platform::Physics2D::velocityIterations()));
    platform::Physics2D::SetPositionIterations(std::max(5, platform::Physics2D::positionIterations()));
}

const std::vector<platform::Ref<RopeNode>>& Rope::GetNodes() {
    // The list is rebuilt when it is empty or holds a dead node. A node added while the cached
    // ones are all alive isn't noticed, so code that changes the set of nodes must update
    // _cachedNodes itself, as TrimRope does.
    const bool stale = _cachedNodes.empty() ||
                       std::any_of(_cachedNodes.begin(), _cachedNodes.end(), [](const auto& n) { return !n; });
    if (stale) {
        _cachedNodes.clear();
        for (RopeNode* node : GetComponentsInChildren<RopeNode>(true))
            if (platform::IsAlive(node)) _cachedNodes.emplace_back(node);
    }
    return _cachedNodes;
}

bool Rope::UsesLine() const {
    return lr && useLineRenderer;
}

void Rope::RefreshVisuals() {
    // Node sprites are hidden only if there is a line to replace them; with useLineRenderer set
    // but no line renderer, the sprites stay visible.
    const bool line = UsesLine();
    for (auto& node : GetNodes())
        if (node) node->SetUseLineRenderer(line);
    if (platform::LineRenderer* line_ = lr.Get()) line_->SetEnabled(useLineRenderer);
    UpdateLineRenderer();
}

void Rope::UpdateLineRenderer() {
    platform::LineRenderer* line = lr.Get();
    if (!line) return;
    if (!useLineRenderer) {
        line->SetPositionCount(0);
        return;
    }
    const std::vector<platform::Ref<RopeNode>>& nodes = GetNodes();
    const platform::Transform& own = transform();
    // The points below are in the rope's local space, so the line must not read them as world
    // positions.
    line->SetUseWorldSpace(false);
    std::vector<Vector3> points;
    // One node gives one point, which draws no line, so two are made around its centre. With
    // nodeLength 1 and a factor of 0.8 they lie 0.4 to either side along the node's right axis.
    if (nodes.size() == 1) {
        const platform::Transform& t = nodes[0]->transform();
        const Vector3 half = t.right() * (nodes[0]->nodeLength * 0.5f * nodeLineLengthFactor);
        points = {own.InverseTransformPoint(t.position() - half), own.InverseTransformPoint(t.position() + half)};
    } else {
        points.reserve(nodes.size());
        // The nodes' places in the rope's space (their local positions when they are its children).
        for (const auto& node : nodes) points.push_back(own.InverseTransformPoint(node->transform().position()));
    }
    line->SetPositions(points);
    // The shader gets the number of segments rather than nodes: 5 nodes give 4. The floor of 2
    // makes a single node count as one segment, matching its two points. The block is shared
    // between ropes, so the value is written right before the block is handed to this line.
    SharedBlock().SetFloat(RopeLengthId(), static_cast<float>(std::max<size_t>(nodes.size(), 2) - 1));
    line->SetPropertyBlock(SharedBlock());
}

void Rope::SetLineWidth(float f) {
    if (platform::LineRenderer* line = lr.Get()) line->SetWidthMultiplier(lineWidthMultiplier * f);
}

void Rope::GenerateStrechBridgeColliders() {
    const std::vector<platform::Ref<RopeNode>> nodes = GetNodes();
    for (const auto& ref : nodes) {
        RopeNode* node = ref.Get();
        if (!node) continue;
        // A bridge is made for a joint whose connected body belongs to another node of this rope;
        // joints to the world or to outside bodies get none. With several such joints on a node,
        // stretchBridge ends up holding the last bridge.
        for (platform::Joint2D* joint : node->GetComponents<platform::Joint2D>()) {
            platform::Rigidbody2D* body = joint->connectedBody();
            if (!body) continue;
            RopeNode* other = nullptr;
            for (const auto& candidate : nodes)
                if (candidate && candidate.Get() != node && candidate->rb.Get() == body) other = candidate.Get();
            if (!other) continue;
            auto* bridge = node->gameObject().AddComponent<StretchBridge>();
            auto* capsule = node->gameObject().AddComponent<platform::CapsuleCollider2D>();
            // A starting size: UpdateBridge later sets the width from the gap but keeps this 0.1
            // height.
            capsule->SetSize({0.1f, 0.1f});
            capsule->SetDirection(platform::CapsuleDirection2D::Horizontal);
            capsule->SetIsTrigger(false);
            bridge->capCol = capsule;
            bridge->joint = joint;
            bridge->thisNode = node;
            bridge->thatNode = other;
            node->stretchBridge = bridge;
            // The capsule reaches to the ends of both nodes, so without these exclusions it would
            // collide with the very nodes it joins.
            if (node->col) platform::Physics2D::IgnoreCollision(capsule, node->col.Get());
            if (other->col) platform::Physics2D::IgnoreCollision(capsule, other->col.Get());
        }
    }
}

void Rope::HideHand() {
    // The flag makes this a one-time step. Without a hand it stays false.
    if (isCutRope || !hand) return;
    isCutRope = true;
    hand->SetActive(false);
}

void Rope::OnDisabled() {
    HideHand();
}

void Rope::SplitRopeAt(RopeNode* node, bool before, bool isLastElement) {
    // A piece that is fading out can't be cut again.
    if (isFadingOut) return;
    const std::vector<platform::Ref<RopeNode>> nodes = GetNodes();
    if (nodes.empty()) {
        platform::Debug::LogError("Nodes is null. Skip splitting rope.");
        return;
    }
    HideHand();
    const auto count = static_cast<int32_t>(nodes.size());
    // Both halves need shortestNodeCount nodes: with a minimum of 2, a rope of 3 is left whole.
    // The hand has been hidden by then, even if no cut follows. This check also keeps the lower
    // clamp bound below from exceeding the upper one, which std::clamp requires.
    if (count < 2 * shortestNodeCount) return;
    int32_t place = -1;
    for (int32_t i = 0; i < count; ++i)
        if (nodes[static_cast<size_t>(i)].Get() == node) place = i;
    // A node of another rope has no place here; it cuts like one outside the rope's span.
    int32_t k = place < 0 ? -1 : (before ? place - 1 : place);
    // Here one half would be empty, so the cut is dropped unless the caller marks the last
    // element. In that case the shortest allowed piece comes off the end: 6 nodes with a minimum
    // of 2 give k = 3, leaving nodes 4 and 5.
    if (k < 0 || k >= count - 1) {
        if (!isLastElement) return;
        k = count - shortestNodeCount - 1;
    }

    // The copy has to be taken while the rope is still whole, since each of the two then loses the
    // part that the other keeps.
    Rope* copy = CopyRopeObject();
    if (!copy) return;
    const std::vector<platform::Ref<RopeNode>> copied = copy->GetNodes();
    // The copy's tree is built in the same child order, so equal indexes mean matching nodes.
    // Without the velocities the copied half would start from rest in mid-swing. Constraints are
    // cleared on the original's bodies after CopyBody has read them.
    for (size_t i = 0; i < nodes.size() && i < copied.size(); ++i) {
        platform::Rigidbody2D* from = nodes[i] ? nodes[i]->rb.Get() : nullptr;
        platform::Rigidbody2D* to = copied[i] ? copied[i]->rb.Get() : nullptr;
        if (!from || !to) continue;
        to->SetVelocity(from->velocity());
        to->SetAngularVelocity(from->angularVelocity());
        from->SetConstraints(platform::RigidbodyConstraints2D::None);
    }
    // Has to be read before the trim, which destroys node 0 of this rope.
    const bool firstAnchored = nodes[0] && nodes[0]->GetFixedType() != 0;
    // Moves a cut near an end inwards until both halves are long enough. With 10 nodes and a
    // minimum of 3 the range is 2 to 6, so k = 0 becomes 2 and splits the rope into 3 and 7.
    const int32_t c = std::clamp(k, shortestNodeCount - 1, count - shortestNodeCount - 1);
    TrimRope(c, true);
    copy->TrimRope(c, false);
    // The anchored first node now lives on in the copy, so this rope is the part cut off from that
    // anchor, and it is the one that fades.
    if (firstAnchored) FadeOut(0.f, 0.f);
    isSubCut = true;
    IsComplete = true;
}

// Removes nodes 0 to index when leftside is set, otherwise those after index. With 6 nodes and
// index 2, that is 0 to 2 or 3 to 5. An index past the end removes everything on the left side and
// nothing on the right.
void Rope::TrimRope(int32_t index, bool leftside) {
    // Called to refresh the cache, which the code below reads directly.
    GetNodes();
    const auto count = static_cast<int32_t>(_cachedNodes.size());
    if (count == 0) return;
    const int32_t last = count - 1;
    int32_t from = 0, to = -1;
    if (leftside) {
        to = std::min(index, last);
    } else {
        from = std::min(index, last) + 1;
        to = last;
    }
    std::vector<platform::Ref<RopeNode>> removed, kept;
    for (int32_t i = 0; i < count; ++i)
        (i >= from && i <= to ? removed : kept).push_back(_cachedNodes[static_cast<size_t>(i)]);
    std::vector<const platform::Rigidbody2D*> removedBodies;
    for (auto& node : removed)
        if (node && node->rb) removedBodies.push_back(node->rb.Get());
    for (auto& node : kept) {
        if (!node) continue;
        // Joints that lead from a kept node to a removed one must go: a joint left without a
        // connected body is what GetFixedType takes for a pin to the world. Joints on removed
        // nodes go with their objects.
        for (platform::Joint2D* joint : node->GetComponents<platform::Joint2D>()) {
            const platform::Rigidbody2D* body = joint->connectedBody();
            if (body && std::find(removedBodies.begin(), removedBodies.end(), body) != removedBodies.end())
                platform::Object::Destroy(joint);
        }
    }
    for (auto& node : removed)
        if (node) platform::Object::Destroy(&node->gameObject());
    // Storing the kept nodes here gives later callers the trimmed list without another search. A
    // rope with no nodes left destroys its own object.
    _cachedNodes = std::move(kept);
    if (_cachedNodes.empty()) platform::Object::Destroy(&gameObject());
}

void Rope::FadeOut(float /*duration*/, float /*delay*/) {
    if (isFadingOut) return;
    // Besides guarding against a second call, this flag makes SplitRopeAt refuse the rope. The
    // nodes' mass drops to 0.01, so they barely pull on what they touch.
    isFadingOut = true;
    for (auto& node : GetNodes())
        if (node && node->rb) node->rb->SetMass(0.01f);
}

Rope* Rope::CopyRopeObject() {
    using platform::GameObject;
    using platform::Transform;
    const GameObject& source = gameObject();
    GameObject* root = GameObject::Create(source.name() + "(Clone)", transform().parent());
    Transform& rt = root->transform();
    rt.SetLocalPosition(transform().localPosition());
    rt.SetLocalRotation(transform().localRotation());
    rt.SetLocalScale(transform().localScale());
    root->SetLayer(source.layer());

    Rope* copy = AddCopyComponent(*root);
    copy->generateStrechBridgeColliders = generateStrechBridgeColliders;
    copy->useLineRenderer = useLineRenderer;
    copy->lineWidthMultiplier = lineWidthMultiplier;
    copy->shortestNodeCount = shortestNodeCount;
    copy->nodeLineLengthFactor = nodeLineLengthFactor;
    copy->isSubCut = isSubCut;
    copy->IsComplete = IsComplete;
    copy->isCutRope = isCutRope;
    copy->handPrefab = handPrefab;
    copy->CopyInstanceData(*this);
    // A line on the rope's own object is rebuilt on the new root, so the two halves draw
    // separately.
    if (platform::LineRenderer* line = lr.Get(); line && &line->gameObject() == &source) {
        auto* copiedLine = root->AddComponent<platform::LineRenderer>();
        CopyLine(*line, *copiedLine);
        copy->lr = copiedLine;
    } else {
        copy->lr = lr;
    }

    // The tree below the rope, object for object; node objects get their parts, joints after all
    // bodies exist.
    std::map<const platform::Rigidbody2D*, platform::Rigidbody2D*> bodies;
    std::vector<std::pair<const RopeNode*, RopeNode*>> pairs;
    // The lambda takes itself as a parameter because a lambda can't name itself in its own body.
    // It goes depth first and fills `bodies` and `pairs`, which the joint pass below depends on.
    const auto copyTree = [&](auto& self, const Transform& from, Transform& to) -> void {
        for (Transform* child : from.children()) {
            const GameObject& go = child->gameObject();
            // The hand is not duplicated; it stays with the original rope.
            if (!platform::IsAlive(&go) || &go == hand.Get()) continue;
            GameObject* made = GameObject::Create(go.name(), &to);
            Transform& mt = made->transform();
            mt.SetLocalPosition(child->localPosition());
            mt.SetLocalRotation(child->localRotation());
            mt.SetLocalScale(child->localScale());
            made->SetLayer(go.layer());
            if (const RopeNode* node = go.GetComponent<RopeNode>(); platform::IsAlive(node)) {
                // Body and colliders are added before the RopeNode, so they are already there for
                // its Awake to look up.
                auto* body = node->rb ? made->AddComponent<platform::Rigidbody2D>() : nullptr;
                if (body) {
                    CopyBody(*node->rb, *body);
                    bodies[node->rb.Get()] = body;
                }
                for (platform::Collider2D* c : go.GetComponents<platform::Collider2D>())
                    if (!IsBridgeCollider(c, go)) CopyCollider(*c, *made);
                platform::SpriteRenderer* sprite = nullptr;
                if (node->rend) {
                    sprite = made->AddComponent<platform::SpriteRenderer>();
                    CopySprite(*node->rend, *sprite);
                }
                auto* copiedNode = made->AddComponent<RopeNode>();
                copiedNode->nodeLength = node->nodeLength;
                copiedNode->rb = body;
                copiedNode->col = made->GetComponent<platform::Collider2D>();
                copiedNode->rend = sprite;
                pairs.emplace_back(node, copiedNode);
            }
            made->SetActive(go.activeSelf());
            self(self, *child, mt);
        }
    };
    copyTree(copyTree, transform(), rt);
    // CopyJoint keeps a connected body it can't find in the map. Run during the walk, it would
    // miss nodes not yet copied and tie the new rope to the original's bodies.
    for (auto& [from, to] : pairs)
        for (platform::Joint2D* joint : from->GetComponents<platform::Joint2D>())
            CopyJoint(*joint, to->gameObject(), bodies);
    // The copy's own Start adds its gap colliders when the rope asks for them.
    return copy;
}

}  // namespace Rope2D
