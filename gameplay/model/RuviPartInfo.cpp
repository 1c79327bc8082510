/*
 * Links nodes to their parents, moves them from board to queue to box, and ranks them by the
 * on-board nodes above.
 */
#include "gameplay/model/RuviPartInfo.h"

RuviPartInfo::RuviPartInfo(RuviColor color, int32_t layer, RuviPartInfo* parent)
    : color_(color), layerIndex_(layer), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
    ++changes_;
}

void RuviPartInfo::Reset(RuviColor color, int32_t layer, RuviPartInfo* parent) {
    color_ = color;
    layerIndex_ = layer;
    state_ = PartState::OnBoard;
    parent_ = parent;
    // Only this node's own list is emptied; a former parent's list and former children's parent
    // links are not touched here.
    children_.clear();
    if (parent_) parent_->children_.push_back(this);
    ++changes_;
}

int32_t RuviPartInfo::Priority() const {
    switch (state_) {
        case PartState::InBox:
            return -1;
        case PartState::InQueue:
            return 0;
        case PartState::OnBoard:
            break;
    }
    int32_t priority = 1;
    // A third-layer node under two on-board nodes gets 3; once the surface node is queued, the
    // walk stops there and gives 2.
    for (const RuviPartInfo* up = parent_; up && up->state_ == PartState::OnBoard; up = up->parent_)
        ++priority;
    return priority;
}

void RuviPartInfo::MarkPickedToQueue() {
    if (state_ == PartState::OnBoard) state_ = PartState::InQueue;
    ++changes_;
}

void RuviPartInfo::MarkFilledIntoBox() {
    state_ = PartState::InBox;
    ++changes_;
}
