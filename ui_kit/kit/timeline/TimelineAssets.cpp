/*
 * Decides which clips and which bound objects each track kind takes, by testing the run-time type
 * of what it is offered. The two transform tracks share the position, rotation and scale clips and
 * differ in the rest.
 */
#include "ui_kit/kit/timeline/TimelineAssets.h"

namespace {

template <class... Kinds>
bool IsOneOf(const platform::PlayableAsset& asset) {
    // The fold stops at the first match, and a class derived from a listed kind matches too.
    return ((dynamic_cast<const Kinds*>(&asset) != nullptr) || ...);
}

}  // namespace

using namespace kit::Timeline;

bool ImageTrack::AcceptsClip(const platform::PlayableAsset& asset) const {
    return IsOneOf<ImgFillAmount, ImgColor>(asset);
}
bool ImageTrack::AcceptsBinding(const platform::Object& object) const {
    return dynamic_cast<const platform::Image*>(&object) != nullptr;
}

bool RectTransformTrack::AcceptsClip(const platform::PlayableAsset& asset) const {
    return IsOneOf<RTAnchor, RTAnchorPosition, RTSizeDelta, TPosition, TLocalPosition, TRotate, TLocalRotate,
                   TScale>(asset);
}
bool RectTransformTrack::AcceptsBinding(const platform::Object& object) const {
    return dynamic_cast<const platform::RectTransform*>(&object) != nullptr;
}

bool TransformTrack::AcceptsClip(const platform::PlayableAsset& asset) const {
    // TActive is taken here but not by RectTransformTrack.
    return IsOneOf<TPosition, TLocalPosition, TRotate, TLocalRotate, TScale, TActive>(asset);
}
bool TransformTrack::AcceptsBinding(const platform::Object& object) const {
    return dynamic_cast<const platform::Transform*>(&object) != nullptr;
}
