#pragma once
// Makes the scene objects of inner layers lazily and shows them: at level load the first inner
// layer of every stack, prepared hidden; on a tap the layer under the tapped piece (revealed at its
// spawn scale inside the piece that goes away) and the one under that (hidden, for the hold
// preview); when the tapped piece has dissolved, the revealed layer grows to its full size.
//
// Scales are relative to the local scale of the stack's surface piece: layer L is revealed at
// initialInnerScale × growScale^(L − 1) and grows to growScale^(L − 1).
//
// Lives on the level template's root beside the holder, for one level.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"

class LevelRuviInfoHolder;
class RuviPart;
class RuviPartInfo;

class RuviPartLayerSpawner : public platform::Behaviour {
  public:
    // The spawner of the current level.
    static RuviPartLayerSpawner* Instance() { return instance_.Get(); }

    // The level's holder (the one on this object when not set).
    platform::Ref<LevelRuviInfoHolder> levelInfo;
    // Copied from the level manager's GameConfig at creation.
    float initialInnerScale = 0.8f;
    float growScale = 0.96f;
    float growDuration = 0.3f;

    // Prepares the hidden first inner layer of every surface piece with inner layers, in template
    // order. Called by the level manager once the piece index is built.
    void Init();

    // A copy of the source piece's object for layer `layer` of its stack, linked to its node,
    // returned hidden. Without a node given, the node is the source node's first child of that
    // layer. None when there is no such node or the object cannot be copied.
    RuviPart* SpawnInnerLayer(RuviPart* source, int32_t layer, RuviPartInfo* info);
    // The scene object of any node: made from the object of the top of its chain. None when that
    // top has no object.
    RuviPart* SpawnForInfo(RuviPartInfo* info);
    // Reveals the layer under a tapped (or taken) piece and prepares the one under it.
    void SpawnInnerOnClick(RuviPart* clicked);
    // Of the nodes on the model, the one with the lowest layer (the earliest on equal layers).
    static RuviPartInfo* FindFirstOnBoardChild(const std::vector<RuviPartInfo*>& nodes);
    // Grows the dissolved piece's revealed layer to its full size.
    void HandleLayerDissolved(RuviPart* dissolved);

    // initialInnerScale × growScale^(layer − 1).
    float ComputeSpawnScale(RuviPart* root, int32_t layer) const;
    // growScale^(layer − 1).
    float ComputeGrowScale(RuviPart* root, int32_t layer) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    // The node's scene object, made from `source` when the node has none yet.
    RuviPart* ObjectFor(RuviPartInfo* info, RuviPart* source);

    static inline platform::Ref<RuviPartLayerSpawner> instance_;
};
