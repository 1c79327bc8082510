#pragma once
// A cuttable 2D rope of physics nodes joined by hinges, drawn by one line renderer or by each
// node's sprite. A cut through a node splits the rope in two: the rope object is copied, the
// original keeps the nodes after the cut and the copy the nodes up to it; the piece that lost its
// anchor to the world fades (its nodes grow light and fall). Gap colliders (`StretchBridge`) can
// fill the space between joined nodes so a swipe between two nodes still hits the rope.
//
// Not the thread from the model to a slot (gameplay/model/Rope.h): scenes use this one through its
// settings and per-frame callbacks only.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace platform {
class CapsuleCollider2D;
class Collider2D;
class Joint2D;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace Rope2D {

class StretchBridge;

class RopeNode : public platform::Behaviour {
  public:
    platform::Ref<platform::Rigidbody2D> rb;
    platform::Ref<platform::Collider2D> col;
    platform::Ref<platform::SpriteRenderer> rend;
    // Length along the node's own x axis, before its scale.
    float nodeLength = 1.f;
    platform::Ref<StretchBridge> stretchBridge;

    // The node's sprite shows only without line rendering.
    void SetUseLineRenderer(bool useLine);
    // A cut through the node at the world point: the side is the sign of the point's x in the
    // node's own space. Logs "No rope to manage the cut" when no rope is on the node or above it.
    void CutByMouse(platform::Vector3 worldPoint, bool isLastElement);
    // How the node is held to the world by its first enabled anchored joint without a connected
    // body: 1 fixed, 2 hinged, 0 free.
    int GetFixedType() const;

    void Awake() override;
};

// A capsule between a node's left end and the joined node's right end.
class StretchBridge : public platform::Behaviour {
  public:
    platform::Ref<platform::Joint2D> joint;
    platform::Ref<platform::CapsuleCollider2D> capCol;
    platform::Ref<RopeNode> thisNode;
    platform::Ref<RopeNode> thatNode;

    // Places the capsule; a bridge whose nodes or joint are gone removes itself (and its capsule).
    void UpdateBridge();
    void LateUpdate() override { UpdateBridge(); }
};

class Rope : public platform::Behaviour {
  public:
    platform::Ref<platform::LineRenderer> lr;
    bool generateStrechBridgeColliders = false;
    bool useLineRenderer = true;
    float lineWidthMultiplier = 0.5f;
    int32_t shortestNodeCount = 1;
    float nodeLineLengthFactor = 0.5f;
    bool isSubCut = false;
    bool isFadingOut = false;
    bool IsComplete = false;
    // Shown until the first cut.
    platform::Ref<platform::GameObject> hand;
    bool isCutRope = false;
    // Kept for the scene's data; no operation of the rope uses it.
    platform::Ref<platform::GameObject> handPrefab;

    // One block for every rope's line ("_RopeLength").
    static platform::MaterialPropertyBlock& SharedBlock();

    // The node components below the rope in hierarchy order; collected again only when the cache is
    // empty or holds a destroyed node.
    const std::vector<platform::Ref<RopeNode>>& GetNodes();
    void RefreshVisuals();
    void UpdateLineRenderer();
    void SetLineWidth(float f);
    void GenerateStrechBridgeColliders();
    virtual void SplitRopeAt(RopeNode* node, bool before, bool isLastElement);
    // Removes places 0 .. index (leftside) or index + 1 .. last (otherwise); the rope object goes
    // when no node is left.
    void TrimRope(int32_t index, bool leftside);
    // Once: the nodes become light (mass 0.01). Duration and delay are not used.
    void FadeOut(float duration, float delay);
    void CopyInstanceData(const Rope& other) { isFadingOut = other.isFadingOut; }
    void OnNodesCreated() { RefreshVisuals(); }
    // The first disable of an uncut rope with a hand hides the hand.
    void OnDisabled();

    void Start() override;
    void LateUpdate() override { UpdateLineRenderer(); }

  protected:
    // The component of a copy (a subclass answers its own kind).
    virtual Rope* AddCopyComponent(platform::GameObject& go) const { return go.AddComponent<Rope>(); }
    // A copy of the rope object under the same parent: its settings, its line, its nodes with their
    // bodies, colliders, sprites and joints (joints between nodes join the copied nodes). The hand
    // stays with the original.
    Rope* CopyRopeObject();
    bool UsesLine() const;

  private:
    void HideHand();
    std::vector<platform::Ref<RopeNode>> _cachedNodes;
};

}  // namespace Rope2D
