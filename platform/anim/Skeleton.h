#pragma once
// A skeleton instance: its skin, its slots (attachment and colour), its colour,
// placement and flip, and its pose. Nothing is drawn, so the pose is kept as
// plain data: per track, the animations the animation state last applied, at
// which animation time and with which weight. Tracks that were cleared keep the
// pose they had until the setup pose is restored.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace platform {

class Slot {
  public:
    explicit Slot(const SlotData& data) : data_(&data) { SetToSetupPose(); }
    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    const std::string& attachmentName() const { return attachment_; }
    void SetAttachmentName(std::string name) { attachment_ = std::move(name); }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetToSetupPose() {
        attachment_ = data_->attachment;
        color_ = data_->color;
    }

  private:
    const SlotData* data_;
    std::string attachment_;
    Color color_;
};

class Skeleton {
  public:
    // One animation applied to the skeleton: a track's current entry, or an
    // entry it is mixing out of (weight falling as the mix goes on).
    struct AppliedAnimation {
        int track = 0;
        std::string animation;
        float time = 0;  // animation time, looped or clamped
        float alpha = 1;
        friend bool operator==(const AppliedAnimation&, const AppliedAnimation&) = default;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    const Skin* skin() const { return skin_; }
    // The skin by name; an unknown name logs an error and keeps the current skin.
    void SetSkin(std::string_view skinName);
    // A skin of this skeleton's data, or none for the default skin.
    void SetSkin(const Skin* skin);

    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Slot* FindSlot(std::string_view name);

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float a() const { return color_.a; }
    void SetA(float alpha) { color_.a = alpha; }
    float x() const { return x_; }
    void SetX(float x) { x_ = x; }
    float y() const { return y_; }
    void SetY(float y) { y_ = y; }
    float scaleX() const { return scaleX_; }
    void SetScaleX(float scale) { scaleX_ = scale; }
    float scaleY() const { return scaleY_; }
    void SetScaleY(float scale) { scaleY_ = scale; }

    // Bones and slots back to the setup pose.
    void SetToSetupPose();
    // The animated pose is dropped (every track at the setup pose).
    void SetBonesToSetupPose();
    // Every slot back to its setup attachment and colour.
    void SetSlotsToSetupPose();

    // What the animation state last applied, by track order.
    const std::vector<AppliedAnimation>& pose() const { return pose_; }
    // The pose of one track (empty when the track is at the setup pose).
    std::vector<AppliedAnimation> PoseOfTrack(int track) const;
    // Used by the animation state when it applies a track.
    void SetTrackPose(int track, const std::vector<AppliedAnimation>& layers);

  private:
    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Slot> slots_;
    Color color_ = Color::white();
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
    std::vector<AppliedAnimation> pose_;
};

}  // namespace platform
