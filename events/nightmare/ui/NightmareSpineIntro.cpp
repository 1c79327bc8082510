#include "events/nightmare/ui/NightmareSpineIntro.h"

namespace NightmareSpineIntro {
void Play(platform::SkeletonGraphic*, const std::string&, const std::string&) {}
void Hide(platform::SkeletonGraphic*) {}
}  // namespace NightmareSpineIntro
