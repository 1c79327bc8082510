#pragma once
// The model node of one piece of one layer. The nodes of one stack form a chain from the surface
// piece (layer 1) down to its innermost layer; the level manager's index owns them.
#include <cstdint>
#include <vector>

#include "gameplay/model/RuviColor.h"

class RuviPartInfo {
  public:
    // Appends the new node to the parent's children when there is a parent.
    RuviPartInfo(RuviColor color, int32_t layer, RuviPartInfo* parent);
    RuviPartInfo(const RuviPartInfo&) = delete;
    RuviPartInfo& operator=(const RuviPartInfo&) = delete;
    // Made again in place as the constructor makes a node, for the index's next level (the child
    // list keeps its room).
    void Reset(RuviColor color, int32_t layer, RuviPartInfo* parent);

    RuviColor Color() const { return color_; }
    int32_t LayerIndex() const { return layerIndex_; }
    PartState State() const { return state_; }
    RuviPartInfo* Parent() const { return parent_; }
    std::vector<RuviPartInfo*>& Children() { return children_; }
    const std::vector<RuviPartInfo*>& Children() const { return children_; }

    // InBox -1; InQueue 0; OnBoard 1 + the consecutive OnBoard ancestors going up from the parent.
    int32_t Priority() const;

    // OnBoard becomes InQueue; any other state stays.
    void MarkPickedToQueue();
    // InBox from any state.
    void MarkFilledIntoBox();
    void ChangeColor(RuviColor color) {
        color_ = color;
        ++changes_;
    }
    // Re-linking by the index when a node is taken out of its chain.
    void SetParent(RuviPartInfo* parent) {
        parent_ = parent;
        ++changes_;
    }

    // Grows with every change of any node's state, colour or parent (and every node made): what
    // is derived from the nodes (a priority, who is on the surface) is still true while it stays.
    static uint64_t Changes() { return changes_; }

  private:
    static inline uint64_t changes_ = 0;
    RuviColor color_;
    int32_t layerIndex_;
    PartState state_ = PartState::OnBoard;
    RuviPartInfo* parent_;
    std::vector<RuviPartInfo*> children_;
};
