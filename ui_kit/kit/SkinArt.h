#pragma once
// One image of a skinned screen takes its new sprite (and, for most, the sprite's own size). An
// image the template lacks is left out, so one missing piece does not keep the others old.
#include <string>

#include "platform/ui/Image.h"

namespace skin_art {

inline void Apply(platform::Image* image, const std::string& sprite, bool nativeSize) {
    if (!image) return;
    image->SetSprite(sprite);
    if (nativeSize) image->SetNativeSize();
}

}  // namespace skin_art
