#pragma once
// Clip assets of the engine's playable timeline, one per behaviour kind, and the three track
// kinds that accept them. Each playback gets a copy of the asset's template behaviour, so the
// remembered start values live as long as that playback.
#include <memory>

#include "platform/anim/PlayableTimeline.h"
#include "ui_kit/kit/timeline/Behaviours.h"

namespace kit::Timeline {

class BaseAsset : public platform::PlayableAsset {
  public:
    // No blending, looping, extrapolation or speed change.
    static constexpr int clipCaps = 0;
};

template <class T>
class BaseAssetOf : public BaseAsset {
  public:
    T behaviour;
    std::unique_ptr<platform::PlayableBehaviour> CreatePlayable() const override {
        return std::make_unique<T>(behaviour);
    }
};

template <class T>
class RTAsset : public BaseAssetOf<T> {};

class ImgColor : public RTAsset<Color> {};
class ImgFillAmount : public RTAsset<Amount> {};
class RTAnchor : public RTAsset<Anchor> {};
class RTAnchorPosition : public RTAsset<AnchorPosition> {};
class RTSizeDelta : public RTAsset<SizeDelta> {};
class TActive : public RTAsset<Active> {};
// Event clips belong to no track kind; they play only in a KitTimeline.
class TEvent : public RTAsset<Event> {};
class TLocalPosition : public RTAsset<LocalPosition> {};
class TLocalRotate : public RTAsset<LocalRotate> {};
class TPosition : public RTAsset<Position> {};
class TRotate : public RTAsset<Rotate> {};
class TScale : public RTAsset<Scale> {};

}  // namespace kit::Timeline

class ImageTrack : public platform::TrackAsset {
  public:
    bool AcceptsClip(const platform::PlayableAsset& asset) const override;
    bool AcceptsBinding(const platform::Object& object) const override;
};

class RectTransformTrack : public platform::TrackAsset {
  public:
    bool AcceptsClip(const platform::PlayableAsset& asset) const override;
    bool AcceptsBinding(const platform::Object& object) const override;
};

class TransformTrack : public platform::TrackAsset {
  public:
    bool AcceptsClip(const platform::PlayableAsset& asset) const override;
    bool AcceptsBinding(const platform::Object& object) const override;
};
