/*
 * Holds one instance's mutable state on top of shared, read-only skeleton data: slots started from
 * their setup values, the chosen skin, and the animations last applied. SetTrackPose keeps that
 * list in ascending track order, and PoseOfTrack filters it by track. Going back to the setup pose
 * empties the list and resets the slots, but leaves the skin alone.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    slots_.reserve(data_->slots().size());
    // Each slot keeps the address of its SlotData, which stays valid because data_ shares
    // ownership of the list.
    for (auto& slot : data_->slots()) slots_.emplace_back(slot);
}

void Skeleton::SetSkin(std::string_view skinName) {
    const Skin* skin = data_->FindSkin(skinName);
    if (!skin) {
        Debug::LogError("Skeleton '" + data_->name() + "': skin not found: " + std::string(skinName));
        return;
    }
    skin_ = skin;
}

void Skeleton::SetSkin(const Skin* skin) {
    if (skin) {
        bool ours = false;
        // Compared by address, not name, since skin_ does not own the skin and must point into
        // data_.
        for (auto& s : data_->skins()) ours = ours || s.get() == skin;
        if (!ours) {
            Debug::LogError("Skeleton '" + data_->name() + "': skin '" + skin->name() +
                            "' belongs to another skeleton");
            return;
        }
    }
    skin_ = skin;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& slot : slots_)
        if (slot.name() == name) return &slot;
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    pose_.clear();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) slot.SetToSetupPose();
}

std::vector<Skeleton::AppliedAnimation> Skeleton::PoseOfTrack(int track) const {
    std::vector<AppliedAnimation> out;
    for (auto& layer : pose_)
        if (layer.track == track) out.push_back(layer);
    return out;
}

void Skeleton::SetTrackPose(int track, const std::vector<AppliedAnimation>& layers) {
    std::erase_if(pose_, [&](const AppliedAnimation& a) { return a.track == track; });
    // Inserting before the first higher track keeps the order: setting track 1 on tracks 0, 0, 2
    // gives 0, 0, 1, 2. Empty layers just remove the track.
    auto at =
        std::find_if(pose_.begin(), pose_.end(), [&](const AppliedAnimation& a) { return a.track > track; });
    pose_.insert(at, layers.begin(), layers.end());
}

}  // namespace platform
