#pragma once
// Plays an intro animation, then a looping idle one, on a skeletal-animation graphic, with the
// first pose shown in the same frame; and hides the graphic. Shared by the lose and win popups.
#include <string>

namespace platform {
class SkeletonGraphic;
}

namespace NightmareSpineIntro {
void Play(platform::SkeletonGraphic* skeleton, const std::string& startAnimation, const std::string& idleAnimation);
void Hide(platform::SkeletonGraphic* skeleton);
}  // namespace NightmareSpineIntro
