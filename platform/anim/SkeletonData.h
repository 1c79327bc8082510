#pragma once
// 2D skeletal animation data: the animations of a skeleton (names, durations,
// named events on their timelines), its skins, its slots and the bounds of its
// setup pose. Nothing is drawn, so no bones or meshes are kept: a pose is
// "which animations are applied at which time and weight" (see Skeleton).
//
// A template builder describes a skeleton in a plain struct (or a JSON asset
// names it) and makes a shared SkeletonDataAsset of it once:
//
//   {
//     "name": "chest",                                optional, used in logs
//     "scale": 1,                                     the asset's import scale
//     "bounds": {"x": -60, "y": 0, "width": 120, "height": 140},
//     "skins": ["default", "gold"],                   "default" always exists
//     "slots": [{"name": "lid", "attachment": "lid_closed", "color": [1, 1, 1, 1]}],
//     "animations": [
//       {"name": "Born", "duration": 0.5,
//        "events": [{"name": "Rut", "time": 0.3, "int": 0, "float": 0, "string": ""}]},
//       {"name": "Loop", "duration": 1.2}
//     ],
//     "defaultMix": 0,                                mix seconds between any two animations
//     "mixes": [{"from": "Born", "to": "Loop", "duration": 0.2}]
//   }
//
// Mistakes (duplicate names, negative durations, mixes of unknown animations)
// are logged as errors and the faulty entry is left out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

struct SkeletonDescription {
    struct EventKey {
        std::string name;
        float time = 0;
        int32_t intValue = 0;
        float floatValue = 0;
        std::string stringValue;

        EventKey() = default;
        EventKey(std::string name_, float time_, int32_t intValue_ = 0, float floatValue_ = 0,
                 std::string stringValue_ = {})
            : name(std::move(name_)),
              time(time_),
              intValue(intValue_),
              floatValue(floatValue_),
              stringValue(std::move(stringValue_)) {}
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<EventKey> events;

        Animation() = default;
        Animation(std::string name_, float duration_, std::vector<EventKey> events_ = {})
            : name(std::move(name_)), duration(duration_), events(std::move(events_)) {}
    };
    struct Slot {
        std::string name;
        std::string attachment;
        Color color = Color::white();

        Slot() = default;
        Slot(std::string name_, std::string attachment_ = {}, Color color_ = Color::white())
            : name(std::move(name_)), attachment(std::move(attachment_)), color(color_) {}
    };
    struct Mix {
        std::string from;
        std::string to;
        float duration = 0;

        Mix() = default;
        Mix(std::string from_, std::string to_, float duration_)
            : from(std::move(from_)), to(std::move(to_)), duration(duration_) {}
    };

    std::string name;
    float scale = 1;
    float x = 0, y = 0, width = 0, height = 0;  // setup-pose bounds
    std::vector<std::string> skins;
    std::vector<Slot> slots;
    std::vector<Animation> animations;
    float defaultMix = 0;
    std::vector<Mix> mixes;
};

// A named event an animation fires as its playback passes `time`.
struct SkeletonEvent {
    std::string name;
    float time = 0;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonAnimationData {
  public:
    SkeletonAnimationData(std::string name, float duration, std::vector<SkeletonEvent> events)
        : name_(std::move(name)), duration_(duration), events_(std::move(events)) {}
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    // Sorted by time.
    const std::vector<SkeletonEvent>& events() const { return events_; }

  private:
    std::string name_;
    float duration_;
    std::vector<SkeletonEvent> events_;
};

class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

struct SlotData {
    std::string name;
    std::string attachment;  // shown in the setup pose
    Color color = Color::white();
};

class SkeletonData {
  public:
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<const SkeletonAnimationData>>& animations() const {
        return animations_;
    }
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    const std::vector<std::unique_ptr<const Skin>>& skins() const { return skins_; }
    const Skin* FindSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return skins_.front().get(); }
    const std::vector<SlotData>& slots() const { return slots_; }
    int FindSlotIndex(std::string_view name) const;
    float x() const { return x_; }
    float y() const { return y_; }
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    friend class SkeletonDataAsset;
    std::string name_;
    std::vector<std::unique_ptr<const SkeletonAnimationData>> animations_;
    std::vector<std::unique_ptr<const Skin>> skins_;
    std::vector<SlotData> slots_;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// Mix durations between animations, used when one replaces another on a track.
class AnimationStateData {
  public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> skeletonData)
        : skeletonData_(std::move(skeletonData)) {}
    const SkeletonData* skeletonData() const { return skeletonData_.get(); }
    float defaultMix() const { return defaultMix_; }
    void SetDefaultMix(float seconds) { defaultMix_ = seconds; }
    // Unknown names log an error and change nothing.
    void SetMix(std::string_view fromName, std::string_view toName, float duration);
    void SetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to, float duration);
    float GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;

  private:
    struct Entry {
        const SkeletonAnimationData* from;
        const SkeletonAnimationData* to;
        float duration;
    };
    std::shared_ptr<const SkeletonData> skeletonData_;
    float defaultMix_ = 0;
    std::vector<Entry> mixes_;
};

// The shared asset a skeleton component is given: the data, its scale and its mixes.
class SkeletonDataAsset {
  public:
    static std::shared_ptr<SkeletonDataAsset> Create(const SkeletonDescription& description);
    // Reads the JSON form; none (and a logged error) when the text is not one.
    static std::shared_ptr<SkeletonDataAsset> FromJson(std::string_view json);
    // Loads resources/<path>.json through the resource cache; none when missing or broken.
    static std::shared_ptr<SkeletonDataAsset> Load(const std::string& path);
    // The JSON form into a description; throws ArgumentException on a malformed text.
    static SkeletonDescription ParseDescription(std::string_view json);

    const std::string& name() const { return data_->name(); }
    float scale() const { return scale_; }
    const SkeletonData* GetSkeletonData() const { return data_.get(); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    const std::shared_ptr<AnimationStateData>& GetAnimationStateData() const { return stateData_; }

  private:
    float scale_ = 1;
    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<AnimationStateData> stateData_;
};

}  // namespace platform
